#pragma once
#include <memory>

#include "units/formatter.h"

// The formatter for a stored format id (2 to 31); any other id, 32 and 33 included, gives the
// one-decimal layout, which reports 4. Never fails.
std::unique_ptr<CFormatter> CreateFormatter(int id);
