#pragma once
#include <cstdint>

class CLog;

// Writes "Measurements received = " and the running count to the unit's log every interval records.
// GUI thread.
class CZR40MeasurementCounter {
 public:
  explicit CZR40MeasurementCounter(CLog& log) : log_(log) {}
  void Increment();
  // interval must be positive; one below 1 counts as 1, since a line at every multiple of 0 divides by zero
  // and ends the program.
  void Reset(std::int32_t interval) {
    count_ = 0;
    interval_ = interval > 0 ? interval : 1;
  }

 private:
  CLog& log_;
  std::int32_t count_ = 0;
  std::int32_t interval_ = 10;
};
