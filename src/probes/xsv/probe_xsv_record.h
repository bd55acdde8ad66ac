#pragma once
#include <cstdint>

#include "probes/frequency/probe_frequency_record.h"

class CAveragingBasic;
class CXSVProbeConfiguration;

// One processed XSV sample: the frequency record's place in the drop and depths, and the sound velocity as
// computed, noise-reduced and averaged. A stored drop's sound velocity (no frequency) is kept apart, so that
// processing the records again reproduces it.
class CXSVRecord : public CFrequencyRecord {
 public:
  CXSVRecord() = default;
  explicit CXSVRecord(const CFrequencyRawRecord& raw) : CFrequencyRecord(raw) {}

  void Reset() { *this = CXSVRecord(); }
  void ComputeSoundVelocity(const CXSVProbeConfiguration& configuration);
  void SetSoundVelocity(double value) { soundVelocity = value; }
  // A sound velocity a stored drop gave without frequency; taken again whenever the record is processed, as
  // a file of sound velocities only would otherwise lose its whole profile at the first configuration edit.
  void SetStoredSoundVelocity(double value) { storedSoundVelocity = value; }
  // The depth a stored drop gave for this row (metres): it stands for the depth in use (DepthCustom) once the
  // row has its drop index, as the depth from the built-in fall rate would be wrong in every row of a drop
  // taken with its own coefficients where its file does not bring them back. Depth stays the standard one;
  // processing anew computes both again.
  void SetStoredDepth(double value) { storedDepth = value; }
  void SetDropIndex(std::uint32_t index, CXSVProbeConfiguration& configuration);
  void AcceptSoundVelocity(const double& reference, const CXSVProbeConfiguration& configuration);
  void SetSoundVelocityAveraged(const CAveragingBasic& averager);

  bool IsFrequencyInWindow(const CXSVProbeConfiguration& configuration) const;

  double GetSoundVelocity() const { return soundVelocity; }
  double GetSoundVelocityNoiseReduced() const { return soundVelocityNoiseReduced; }
  double GetSoundVelocityAveraged() const { return soundVelocityAveraged; }
  double GetStoredSoundVelocity() const { return storedSoundVelocity; }

 private:
  double soundVelocity = InvalidValue;
  double soundVelocityNoiseReduced = InvalidValue;
  double soundVelocityAveraged = InvalidValue;
  double storedSoundVelocity = InvalidValue;
  double storedDepth = InvalidValue;
};
