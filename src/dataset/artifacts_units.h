#pragma once
// The units of measure, formats and axis locators that the data channels offer.
#include "units/data_conversion.h"
#include "units/formatter.h"
#include "units/formatter_factory.h"
#include "units/locator.h"
#include "units/unit_factory.h"
#include "units/units_length.h"
#include "units/units_sea_water.h"
#include "units/units_speed.h"
