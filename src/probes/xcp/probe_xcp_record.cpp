/*
 * Turns one XCP sample, raw and smoothed, into time, temperature, depth and a horizontal current
 * held as a complex number, north-south in the real part and east-west in the imaginary. Every
 * derived value starts as InvalidValue and keeps it when its step is skipped, so later steps and
 * readers test for it. The index is set first for the time, ComputeTemperature gives a value
 * without a depth, and ComputeProfile, once the launch is known, adds depth and current and
 * replaces that temperature. Records of stored values skip the computation, and the getters fall
 * back on what the file gave.
 */
#include "probes/xcp/probe_xcp_record.h"

#include <algorithm>
#include <cmath>

#include "foundation/invalid_value.h"
#include "geomag/magnetic_field.h"
#include "probes/seawater.h"
#include "probes/xcp/probe_xcp_calibration.h"
#include "probes/xcp/probe_xcp_configuration.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kMaximumEffectiveArea = 0.0625;
const CXCPRecord::Complex kInvalidComplex{InvalidValue, InvalidValue};

double Polynomial(double c1, double c2, double c3, double f) { return c1 + c2 * f + c3 * f * f; }
}  // namespace

CXCPRecord::CXCPRecord() { Reset(); }

CXCPRecord::CXCPRecord(const CXCPRawRecord& raw, const CXCPRawRecord& smoothed) { SetRecords(raw, smoothed); }

// A stored profile starts at its launch, so drop index and record index are the same and drop time
// equals acquisition time. A depth outside 0 to 100000 or a temperature outside -5 to 100 stays
// invalid, and without both there is no sound velocity or density.
CXCPRecord::CXCPRecord(std::int32_t n, double depth, double temperature, double northSouth, double eastWest,
                       double velocityError, double rotation, const CXCPProbeConfiguration& configuration) {
  Reset();
  DropIndex = n;
  SetRecordIndex(n, configuration);
  DropTime = AcquisitionTime;
  if (!IsInvalid(depth) && depth >= 0.0 && depth <= 100000.0) Depth = depth;
  if (!IsInvalid(temperature) && temperature >= -5.0 && temperature <= 100.0) Temperature = temperature;
  if (!IsInvalid(northSouth)) StoredVelocityNorthSouth = northSouth;
  if (!IsInvalid(eastWest)) StoredVelocityEastWest = eastWest;
  if (!IsInvalid(velocityError)) VelocityError = velocityError;
  if (!IsInvalid(rotation)) StoredRotation = rotation;
  Salinity = configuration.GetSalinity();
  if (!IsInvalid(Temperature) && !IsInvalid(Depth)) {
    SoundVelocity = ComputeSoundVelocityChenMillero(Temperature, Depth, Salinity);
    Density = ComputeDensityEOS80(Temperature, Depth, Salinity);
  }
}

void CXCPRecord::Reset() {
  RecordIndex = DropIndex = -1;
  // A double missing from this list would keep its old value through a reset. The raw and smoothed
  // records are not cleared here; callers that need them changed assign them afterwards.
  for (double* field : {&AcquisitionTime, &DropTime, &Depth, &UncorrectedTemperature, &Temperature,
                        &TemperatureNoiseReduced, &TemperatureAveraged, &SoundVelocity, &Salinity, &Density, &Gcca,
                        &Gccp, &Gefa, &Gefp, &Gcora, &Gcorp, &EffectiveArea, &AreaRatio, &EFieldPhase,
                        &CorrectionPhase, &FallRate, &VelocityError, &StoredRotation, &StoredVelocityNorthSouth,
                        &StoredVelocityEastWest}) {
    *field = InvalidValue;
  }
  EFieldVector = CorrectionVector = VerticalVector = Velocity = kInvalidComplex;
  Lost = false;
}

void CXCPRecord::MarkLost() {
  Reset();
  RawRecord = SmoothedRecord = CXCPRawRecord::Missing();
  // Set after Reset, which clears the flag.
  Lost = true;
}

void CXCPRecord::SetRecords(const CXCPRawRecord& raw, const CXCPRawRecord& smoothed) {
  Reset();
  RawRecord = raw;
  SmoothedRecord = smoothed;
}

// The index must not be negative: the unsigned cast would turn -1 into about 4.29 billion samples.
void CXCPRecord::SetRecordIndex(std::int32_t n, const CXCPProbeConfiguration& configuration) {
  RecordIndex = n;
  AcquisitionTime = static_cast<std::uint32_t>(n) / configuration.GetSampleRate();
}

bool CXCPRecord::IsInvalid(double x) { return IsInvalidValue(x); }

double CXCPRecord::TemperatureFromFrequency(double f, const CXCPCalibration& c) {
  if (IsInvalid(f)) return InvalidValue;
  return c.TemperatureCoefficient1 +
         f * (c.TemperatureCoefficient2 +
              f * (c.TemperatureCoefficient3 +
                   f * (c.TemperatureCoefficient4 + f * (c.TemperatureCoefficient5 + f * c.TemperatureCoefficient6))));
}

// An offset plus a term growing with depth: with corrections 0.02 and 0.0001, 10 degrees at depth
// 500 becomes 10.07. Without a depth the temperature passes unchanged.
double CXCPRecord::CorrectTemperature(double t, double z, const CXCPCalibration& c) {
  if (IsInvalid(t)) return InvalidValue;
  if (IsInvalid(z)) return t;
  return t + c.TemperatureCorrection1 + c.TemperatureCorrection2 * z;
}

void CXCPRecord::ComputeTemperature(const CXCPProbeConfiguration& configuration) {
  if (Lost) return;
  if (!SmoothedRecord.HasTemperatureSignal(configuration.GetMinimumSignalPower())) return;
  UncorrectedTemperature =
      TemperatureFromFrequency(SmoothedRecord.GetFrequencyTemperature(), configuration.GetCalibration());
  Temperature = UncorrectedTemperature;
  Salinity = configuration.GetSalinity();
}

void CXCPRecord::ComputeProfile(std::int32_t n, const CMagneticField& field,
                                const CXCPProbeConfiguration& configuration) {
  const CXCPCalibration& cal = configuration.GetCalibration();
  DropIndex = n;
  const double t = static_cast<std::uint32_t>(n) / configuration.GetSampleRate();
  DropTime = t;
  Depth = Polynomial(cal.DepthCoefficient1, cal.DepthCoefficient2, cal.DepthCoefficient3, t);
  // The derivative of the depth polynomial. With coefficients 4, 4.5 and -0.0002, t = 100 gives
  // depth 452 and fall rate 4.46. Both are set before the lost test because the terminal depth is
  // also checked on lost records.
  FallRate = 2.0 * cal.DepthCoefficient3 * t + cal.DepthCoefficient2;
  const double w = FallRate;
  if (Lost) return;  // its place in the profile only: nothing was measured there

  if (SmoothedRecord.HasTemperatureSignal(configuration.GetMinimumSignalPower())) {
    UncorrectedTemperature = TemperatureFromFrequency(SmoothedRecord.GetFrequencyTemperature(), cal);
    Temperature = CorrectTemperature(UncorrectedTemperature, Depth, cal);
    Salinity = configuration.GetSalinity();
    SoundVelocity = ComputeSoundVelocityChenMillero(Temperature, Depth, Salinity);
    Density = ComputeDensityEOS80(Temperature, Depth, Salinity);
  }

  const double f = SmoothedRecord.GetFrequencyHField();
  // Too slow a turn leaves only the current and its error invalid; depth and temperature above are
  // kept.
  if (configuration.GetMinimumProbeRotation() > f) return;
  // The smoothed channels lag behind the probe: in the first sample after the field signals are lost they still
  // pass the rotation test while mixing signal and silence, and would give a current the probe never measured.
  // A sample whose own field channels carry no signal has no current.
  if (!RawRecord.HasFieldSignals(configuration.GetMinimumSignalPower())) return;

  const double f0 = CXCPCalibration::GetGainReferenceFrequency();
  const double p = cal.PhaseGainCorrection1 + cal.PhaseGainCorrection2 * (f - f0);
  const double k = kPi / 180.0;
  Gcca = Polynomial(cal.Gcca1, cal.Gcca2, cal.Gcca3, f) *
         (cal.AmplitudeGainCorrection1 + cal.AmplitudeGainCorrection2 * std::fabs(f - f0));
  // The calibration's phase polynomials are in degrees and are converted here; p is added after
  // the conversion, so it must already be in radians.
  Gccp = Polynomial(cal.Gccp1, cal.Gccp2, cal.Gccp3, f) * k + p;
  Gefa = Polynomial(cal.Gefa1, cal.Gefa2, cal.Gefa3, f);
  Gefp = Polynomial(cal.Gefp1, cal.Gefp2, cal.Gefp3, f) * k + p;
  Gcora = Polynomial(cal.Gcora1, cal.Gcora2, cal.Gcora3, f);
  Gcorp = Polynomial(cal.Gcorp1, cal.Gcorp2, cal.Gcorp3, f) * k + p;

  // Nanotesla to tesla: 50000 becomes 5e-5.
  const double fh = field.GetHorizontalIntensity() * 1e-9;
  const double fz = field.GetVerticalIntensity() * 1e-9;
  const double sigmaE = SmoothedRecord.GetDeviationEField();
  const double sigmaH = SmoothedRecord.GetDeviationHField();
  const double j = cal.Gcvfa * Gcca * fh * 2.0 * kPi * f;
  // Without a horizontal field j is 0 and the area stays invalid, which also leaves the tilt
  // correction out below. A computed area of 0.08 is cut to 0.0625.
  if (j != 0.0) {
    EffectiveArea = std::min(sigmaH / j, kMaximumEffectiveArea);
    AreaRatio = EffectiveArea / cal.AmplitudeMean;
  }

  const double scale = cal.GetElectricFieldScale();
  const double c1 = cal.GetElectricFieldFactor();
  const double c2 = cal.GetFallRateFactor();
  const double l1 = cal.Gevfa * Gefa * (1.0 + c1) * scale * fz;
  const double l2 = cal.Gcvfa * Gcca * Gefa * (1.0 + c1) * scale * fz;
  const double l3 = (1.0 + c1) * fz;
  // These are the divisors of the three terms. A vertical field of zero makes all of them zero,
  // and the record then keeps an invalid current.
  if (l1 == 0.0 || l2 == 0.0 || l3 == 0.0) return;
  const double k1 = -sigmaE / l1;
  const double k2 = Gcora * sigmaH / l2;
  const double k3 = (1.0 + c2) * fh * w / l3;

  // Done before both phases are formed, so the half turn reverses the electric field and
  // correction vectors alike but not the fall term. Gefp is computed afresh on each call, so the
  // turns do not add up.
  if (configuration.IsReverseCoilFixEnabled()) Gefp += kPi;
  EFieldPhase = SmoothedRecord.GetPhaseAngle() - Gefp;
  CorrectionPhase = Gcorp - Gccp - Gefp;
  EFieldVector = k1 * Complex(-std::cos(EFieldPhase), std::sin(EFieldPhase));
  CorrectionVector = k2 * Complex(-std::cos(CorrectionPhase), std::sin(CorrectionPhase));
  VerticalVector = Complex(k3, 0.0);
  // The invalid value is a positive number: a ratio never computed must not scale the vector.
  if (configuration.IsTiltCorrectionEnabled() && !IsInvalid(AreaRatio) && AreaRatio > 0.0) {
    VerticalVector *= AreaRatio;
  }
  Velocity = EFieldVector + CorrectionVector + VerticalVector;
  // The declination is a complex factor, so the product turns the whole current vector from
  // magnetic to true north.
  if (configuration.UsesTrueNorth()) Velocity *= field.GetDeclination();
  const double rho = SmoothedRecord.GetCorrectionPower();
  // The error grows as the correlation falls: rho = 0.8 gives 0.35 * 0.5, or 17.5 % of the speed,
  // and rho = 1 gives none. The floor of 0.25 limits it to about 61 % and keeps the division away
  // from zero.
  VelocityError = 0.35 * std::abs(Velocity) * std::sqrt(std::fabs(1.0 / std::max(rho, 0.25) - 1.0));
  AcceptTemperature(configuration);
}

bool CXCPRecord::AcceptTemperature(const CXCPProbeConfiguration& configuration) {
  // Written as a negated comparison so that a NaN error is rejected too.
  if (IsInvalid(VelocityError) || !(VelocityError <= configuration.GetMaximumVelocityError())) return false;
  TemperatureNoiseReduced = Temperature;
  return true;
}

bool CXCPRecord::HasMinimumRotation(const CXCPProbeConfiguration& configuration) const {
  return SmoothedRecord.HasMinimumRotation(configuration.GetMinimumProbeRotation());
}

bool CXCPRecord::ReachedTerminalDepth(CXCPProbeConfiguration& configuration) const {
  // The invalid value, being positive, could otherwise pass for a depth beyond the terminal one
  // and end the profile.
  if (IsInvalid(Depth)) return false;
  return configuration.GetTerminalDepth() <= Depth;
}

double CXCPRecord::GetVelocityNorthSouth() const {
  // A computed component takes precedence. Where neither exists the result is the invalid value,
  // which callers must test.
  return IsInvalid(Velocity.real()) ? StoredVelocityNorthSouth : Velocity.real();
}

double CXCPRecord::GetVelocityEastWest() const {
  return IsInvalid(Velocity.imag()) ? StoredVelocityEastWest : Velocity.imag();
}

double CXCPRecord::GetRotation() const {
  // A smoothed frequency of exactly 0 stands for no measured rotation and selects the stored one.
  return SmoothedRecord.GetFrequencyHField() == 0.0 ? StoredRotation : SmoothedRecord.GetFrequencyHField();
}
