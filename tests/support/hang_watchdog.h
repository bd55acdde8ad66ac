#pragma once
#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace pelagon_test {

// What the running test waits for from now on; a hang report names it.
void Step(const std::string& what);

// Installed by the test mains: a test still running after the limit is a hang unless the process used a
// twentieth of a core meanwhile (a test that computes on a loaded machine goes on, for up to eight limits while
// it keeps computing). The process then says on stderr which test hung and what it was waiting for, and
// aborts, well before ctest's time-out would kill it with nothing in its log.
void InstallHangWatchdog(std::chrono::seconds limit = std::chrono::seconds(100));

}  // namespace pelagon_test
