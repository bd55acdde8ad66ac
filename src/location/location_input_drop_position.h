#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "location/location_input.h"
#include "probes/drop_position_source.h"

// The location input as the position source of live drops: switched on while its device is open, and the
// position of the latest fix while that position is younger than the age the drop allows.
class CLocationInputDropPosition : public CDropPositionSource {
 public:
  explicit CLocationInputDropPosition(CLocationInput& input) : input(input) {}

  bool IsEnabled() override { return input.IsEnabled(); }
  bool GetPosition(double& latitude, double& longitude, double& oceanDepth, double& depthOffset,
                   double maxAgeSeconds) override {
    if (!(maxAgeSeconds > 0)) return false;
    const auto age = static_cast<std::int32_t>(std::min(std::ceil(maxAgeSeconds), 2147483647.0));
    return input.GetPosition(latitude, longitude, oceanDepth, depthOffset, age);
  }
  double GetFixAgeSeconds() override { return input.GetFixAgeSeconds(); }

 private:
  CLocationInput& input;
};
