#pragma once
#include <memory>

#include "units/data_conversion.h"

// The unit for a stored unit id (1-18, 20-26, 100-108); any other id gives a default CNoConversion
// (id 0, empty name and label). Never fails.
std::unique_ptr<CDataConversion> CreateDataConversion(int id);
