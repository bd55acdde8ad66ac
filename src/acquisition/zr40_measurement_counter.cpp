/*
 * Counts each record before testing, so by default it logs at 10, 20, 30.
 */
#include "acquisition/zr40_measurement_counter.h"

#include <string>

#include "foundation/log.h"

void CZR40MeasurementCounter::Increment() {
  ++count_;
  if (count_ % interval_ == 0) log_.Write("Measurements received = " + std::to_string(count_));
}
