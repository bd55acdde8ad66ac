#pragma once
#include <complex>
#include <cstdint>

#include "acquisition/xcp_raw_record.h"

class CMagneticField;
class CXCPCalibration;
class CXCPProbeConfiguration;

// One processed XCP sample: the raw record as delivered, the smoothed record at that moment and what follows
// from them: times, depth, temperature, sound velocity, density, the calibration's gains at the rotation
// frequency, the effective area, the horizontal velocity (real part north-south, imaginary part east-west,
// m/s) and its error. A stored drop's records are built from stored values instead. Plain value; copied
// whole.
class CXCPRecord {
 public:
  using Complex = std::complex<double>;

  CXCPRecord();
  CXCPRecord(const CXCPRawRecord& raw, const CXCPRawRecord& smoothed);
  // A stored record: drop index n, depth (0-100000 m), temperature (-5-100 °C), velocities and error (m/s),
  // rotation (Hz); values outside their ranges or invalid stay invalid.
  CXCPRecord(std::int32_t n, double depth, double temperature, double northSouth, double eastWest,
             double velocityError, double rotation, const CXCPProbeConfiguration& configuration);

  void Reset();
  // A sample lost between the unit and the drop: it keeps its place in time (its index, times and depth)
  // and carries no measurement, raw or smoothed.
  void MarkLost();
  bool IsLost() const { return Lost; }
  void SetRecords(const CXCPRawRecord& raw, const CXCPRawRecord& smoothed);
  void SetRecordIndex(std::int32_t n, const CXCPProbeConfiguration& configuration);

  void ComputeTemperature(const CXCPProbeConfiguration& configuration);
  void ComputeProfile(std::int32_t n, const CMagneticField& field, const CXCPProbeConfiguration& configuration);
  bool AcceptTemperature(const CXCPProbeConfiguration& configuration);
  static double TemperatureFromFrequency(double frequency, const CXCPCalibration& calibration);
  static double CorrectTemperature(double temperature, double depth, const CXCPCalibration& calibration);

  bool HasDropIndex() const { return DropIndex != -1; }
  bool HasMinimumRotation(const CXCPProbeConfiguration& configuration) const;
  bool ReachedTerminalDepth(CXCPProbeConfiguration& configuration) const;
  static bool IsInvalid(double x);
  bool IsBefore(double t) const { return AcquisitionTime < t; }

  std::int32_t GetRecordIndex() const { return RecordIndex; }
  std::int32_t GetDropIndex() const { return DropIndex; }
  double GetAcquisitionTime() const { return AcquisitionTime; }
  double GetDropTime() const { return DropTime; }
  double GetDepth() const { return Depth; }
  double GetUncorrectedTemperature() const { return UncorrectedTemperature; }
  double GetTemperature() const { return Temperature; }
  double GetTemperatureNoiseReduced() const { return TemperatureNoiseReduced; }
  double GetTemperatureAveraged() const { return TemperatureAveraged; }
  double GetSoundVelocity() const { return SoundVelocity; }
  double GetSalinity() const { return Salinity; }
  double GetDensity() const { return Density; }
  double GetGcca() const { return Gcca; }
  double GetGccp() const { return Gccp; }
  double GetGefa() const { return Gefa; }
  double GetGefp() const { return Gefp; }
  double GetGcora() const { return Gcora; }
  double GetGcorp() const { return Gcorp; }
  double GetEffectiveArea() const { return EffectiveArea; }
  double GetAreaRatio() const { return AreaRatio; }
  double GetEFieldPhase() const { return EFieldPhase; }
  double GetCorrectionPhase() const { return CorrectionPhase; }
  double GetFallRate() const { return FallRate; }
  double GetVelocityError() const { return VelocityError; }
  Complex GetVelocity() const { return Velocity; }
  Complex GetEFieldVector() const { return EFieldVector; }
  Complex GetCorrectionVector() const { return CorrectionVector; }
  Complex GetVerticalVector() const { return VerticalVector; }
  double GetVelocityNorthSouth() const;
  double GetVelocityEastWest() const;
  double GetRotation() const;
  const CXCPRawRecord& GetRawRecord() const { return RawRecord; }
  const CXCPRawRecord& GetSmoothedRecord() const { return SmoothedRecord; }

 private:
  std::int32_t RecordIndex;
  std::int32_t DropIndex;
  double AcquisitionTime;
  double DropTime;
  double Depth;
  double UncorrectedTemperature;
  double Temperature;
  double TemperatureNoiseReduced;
  double TemperatureAveraged;
  double SoundVelocity;
  double Salinity;
  double Density;
  double Gcca, Gccp, Gefa, Gefp, Gcora, Gcorp;
  double EffectiveArea;
  double AreaRatio;
  double EFieldPhase;
  double CorrectionPhase;
  double FallRate;
  double VelocityError;
  double StoredRotation;
  double StoredVelocityNorthSouth;
  double StoredVelocityEastWest;
  CXCPRawRecord RawRecord;
  CXCPRawRecord SmoothedRecord;
  Complex EFieldVector;
  Complex CorrectionVector;
  Complex VerticalVector;
  Complex Velocity;
  bool Lost = false;
};
