/*
 * Resolves one symbol from a library loaded at run time.
 */
#include "platform/shared_module.h"

#include <dlfcn.h>

namespace platform {

void* LoadModuleSymbol(const std::string& path, const char* symbol, std::string& error) {
  // Clears an older error, so a reason read below belongs to this call.
  dlerror();
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* reason = dlerror();
    error = reason ? reason : path + ": cannot be loaded";
    return nullptr;
  }
  void* address = dlsym(module, symbol);
  if (!address) {
    const char* reason = dlerror();
    error = reason ? reason : path + ": no " + symbol;
    // The reason is copied first, as dlclose may overwrite it.
    dlclose(module);
    return nullptr;
  }
  return address;
}

}  // namespace platform
