#pragma once
#include <functional>

// Height of the geoid above the WGS-84 ellipsoid in metres at a latitude and longitude in degrees (north and
// east positive). Until a grid model is installed every position answers 0.0, the same answer the grid gives
// when its file is missing, so heights above the ellipsoid then equal altitudes.
double GeoidSeparation(double latitude, double longitude);

using GeoidSeparationModel = std::function<double(double latitude, double longitude)>;
// Installs the model that GeoidSeparation asks; an empty function puts the zero answer back.
void SetGeoidSeparationModel(GeoidSeparationModel model);
