#pragma once
// Included once by each test main. CTest cannot hand a discovered test more than one environment variable
// reliably, so the sanitizer options and the test folders are built into every test program instead; a
// variable set in the environment still wins.
#include <cstdlib>

#define PELAGON_SANITIZER_DEFAULT(name, text) \
  extern "C" __attribute__((visibility("default"), used)) const char* name() { return text; }

PELAGON_SANITIZER_DEFAULT(__asan_default_options, "detect_leaks=1:abort_on_error=0:strict_string_checks=1")
PELAGON_SANITIZER_DEFAULT(__lsan_default_options, "suppressions=" PELAGON_LSAN_SUPPRESSIONS ":print_suppressions=0")
PELAGON_SANITIZER_DEFAULT(__ubsan_default_options, "print_stacktrace=1:halt_on_error=1")
PELAGON_SANITIZER_DEFAULT(__tsan_default_options, "halt_on_error=1:second_deadlock_stack=1")
#undef PELAGON_SANITIZER_DEFAULT

namespace pelagon_test {
inline void SetDefaultTestFolders() {
  setenv("PELAGON_TEST_DATA", PELAGON_TEST_DATA_DIR, 0);
  setenv("PELAGON_TOOLS_DIR", PELAGON_TOOLS_BUILD_DIR, 0);
}
}  // namespace pelagon_test
