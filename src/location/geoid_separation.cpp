#include "location/geoid_separation.h"

#include <utility>

namespace {
GeoidSeparationModel& Model() {
  static GeoidSeparationModel model;
  return model;
}
}  // namespace

double GeoidSeparation(double latitude, double longitude) {
  const GeoidSeparationModel& model = Model();
  return model ? model(latitude, longitude) : 0.0;
}

void SetGeoidSeparationModel(GeoidSeparationModel model) { Model() = std::move(model); }
