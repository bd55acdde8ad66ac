#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "formats/fake_drops.h"

namespace formats_test {

// A column whose window is set by time and which interpolates a value at a time, as the drops' columns do;
// a missing record on either side of the time gives the missing value.
class CTimedColumn : public CVectorWrapper {
 public:
  CTimedColumn(std::vector<double> values, std::vector<double> times)
      : CVectorWrapper(values, times), values(values), times(times) {}
  CDataWrapper* Clone() const override { return new CTimedColumn(*this); }
  bool SetWindowStart(const double* time) override {
    unsigned i = 0;
    while (i + 1 < times.size() && times[i] < *time) ++i;
    SetWindowIndices(i, GetWindowEndIndex());
    return true;
  }
  bool SetWindowEnd(const double* time) override {
    unsigned i = static_cast<unsigned>(times.size() - 1);
    while (i > 0 && times[i] > *time) --i;
    SetWindowIndices(GetWindowStartIndex(), i);
    return true;
  }
  double GetValueAtTime(const double* time) const override {
    for (std::size_t i = 0; i + 1 < times.size(); ++i) {
      if (*time < times[i] || *time > times[i + 1]) continue;
      if (values[i] == GetMissingValue() || values[i + 1] == GetMissingValue()) return GetMissingValue();
      return values[i] + (*time - times[i]) / (times[i + 1] - times[i]) * (values[i + 1] - values[i]);
    }
    return GetMissingValue();
  }

 private:
  std::vector<double> values, times;
};

inline void SetColumn(CFakeDrop& drop, int channel, std::vector<double> values, std::vector<double> times) {
  drop.channels[channel] = std::make_unique<CTimedColumn>(std::move(values), std::move(times));
}

// The drop of the NMEA and binary golden files (data/profile_drop.py models it): 82 records 0.1 s apart, at
// the surface until the launch at record 2, then 0.5 m deeper per record; temperature 20 - 0.01 d with record
// 22 missing, sound velocity 1500 + 0.1 d with record 42 missing; terminal depth 30 m.
inline std::shared_ptr<CFakeDrop> ProfileDrop(std::vector<int> trueAttributes) {
  auto drop = std::make_shared<CFakeDrop>("T7_00042");
  for (int id : {2000, 2001, 2002, 2003, 2004, 2005}) drop->bools[id] = false;
  for (int id : trueAttributes) drop->bools[id] = true;
  std::vector<double> time, depth, temperature, soundVelocity;
  for (int j = 0; j < 82; ++j) {
    const double d = j < 2 ? 0.0 : 0.5 * (j - 2);
    time.push_back(0.1 * j);
    depth.push_back(d);
    temperature.push_back(j == 22 ? InvalidValue : 20.0 - 0.01 * d);
    soundVelocity.push_back(j == 42 ? InvalidValue : 1500.0 + 0.1 * d);
  }
  SetColumn(*drop, 0, time, time);
  SetColumn(*drop, 5, depth, time);
  SetColumn(*drop, 9, temperature, time);
  SetColumn(*drop, 11, soundVelocity, time);
  drop->ints[1009] = 2;
  drop->ints[1010] = 81;
  drop->doubles[1008] = 30.0;
  return drop;
}

}  // namespace formats_test
