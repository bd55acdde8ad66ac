#pragma once
#include <string>

namespace platform {

// Code that only some runs need, loaded when it is first asked for: a library the program does not link
// costs its start nothing (the dynamic loader binds every symbol of a library linked with -z now before
// main). A module stays loaded until the process ends.

// The address of SYMBOL in the shared library at PATH (a name without "/" is looked up as the dynamic loader
// looks up libraries), loading the library at the first call; nullptr, with the loader's reason in error,
// when the library cannot be loaded or lacks the symbol.
void* LoadModuleSymbol(const std::string& path, const char* symbol, std::string& error);

}  // namespace platform
