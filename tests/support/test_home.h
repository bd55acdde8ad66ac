#pragma once
#include <string>

namespace pelagon_test {

// Points HOME at a fresh temporary folder and clears XDG_* so that nothing a test writes reaches the
// real user's files. Called once by every test main; the folder is removed at exit.
void UseTemporaryHome();

// The temporary HOME of this process (ends without "/").
const std::string& TemporaryHome();

// A new empty folder below the temporary HOME (ends without "/").
std::string MakeTempDir(const std::string& prefix = "t");

// Folder of checked-in test data (tests/), from PELAGON_TEST_DATA.
std::string TestDataDir();

}  // namespace pelagon_test
