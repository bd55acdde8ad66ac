#pragma once
#include "probes/frequency/probe_frequency_processing.h"
#include "probes/xsv/probe_xsv_configuration.h"
#include "probes/xsv/probe_xsv_record.h"

// The XSV profile: sound velocity from each record's frequency, the launch at the first record inside the
// frequency window, the noise test against the running median of the sound velocities (100 m/s by
// default) and the running mean of those that passed. A stored drop's rows without frequency carry their
// sound velocity, which is kept with the record and taken again whenever the records are processed anew;
// its launch (the file's, or one the operator chose since) stays too, until the launch is reset.
class CXSVProcessing : public CFrequencyProcessing<CXSVRecord, CXSVProbeConfiguration> {
 public:
  explicit CXSVProcessing(CXSVProbeConfiguration& configuration) : CFrequencyProcessing(configuration) { Clear(); }

  // A stored row with a sound velocity and no frequency: launches without the window test.
  void ProcessRecordWithSoundVelocity(const CFrequencyRawRecord& raw, double soundVelocity);
  // The stored drop's rows, launched at the file's first depth, each at the depth the file gives: a row with
  // a frequency as a raw record, else one with a sound velocity (from feet where the file is in feet) as that
  // velocity, else an empty record; ends the profile at the last row.
  void LoadFromDropFile(CProbeDropFile& reader) override;

 protected:
  void ComputeMeasurement(CXSVRecord& record) override { record.ComputeSoundVelocity(configuration); }
  double GetMedianInput(const CXSVRecord& record) const override { return record.GetSoundVelocity(); }
  void TestNoise(CXSVRecord& record, double median) override { record.AcceptSoundVelocity(median, configuration); }
  double GetAveragerInput(const CXSVRecord& record) const override { return record.GetSoundVelocityNoiseReduced(); }
  void Finish(CXSVRecord& record, const CAveragingBasic& averager) override { record.SetSoundVelocityAveraged(averager); }
  void Replay(const CXSVRecord& record) override;
  bool HasNoRecord() const override { return GetRecordQueue().empty(); }
};
