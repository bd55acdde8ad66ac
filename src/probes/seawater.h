#pragma once

// Seawater formulas of the probe families' processing. Both take the temperature in °C as the processing
// delivers it (no conversion between temperature scales), the depth in metres (positive downwards) and the
// practical salinity, in that order, and derive the pressure from the depth each in its own way.

// In-situ density ρ(S, T, P) in kg/m³ by the international equation of state of seawater of 1980, with the
// pressure in bars taken as depth × 1.008 × 0.1. The invalid value when an argument is the invalid value or
// the salinity is negative (the equation has no answer there).
double ComputeDensityEOS80(const double& temperature, const double& depth, const double& salinity);

// Speed of sound in m/s by Chen and Millero (1977), with the pressure in bars taken as the depth in feet
// (× 3.2808) times 0.03048 bar per foot. The invalid value when an argument is the invalid value or the
// salinity is negative; a salinity of 0 is accepted.
double ComputeSoundVelocityChenMillero(const double& temperature, const double& depth, const double& salinity);
