#pragma once
#include <string>

#include "support/test_home.h"

namespace geomag_test {

// The shipped model files, read from the repository's data folder.
inline std::string ShippedModelFolder() { return pelagon_test::TestDataDir() + "/../data/geomag/"; }

}  // namespace geomag_test
