#pragma once
#include "probes/frequency/probe_frequency_processing.h"
#include "probes/xbtair/probe_xbtair_configuration.h"
#include "probes/xbtair/probe_xbtair_record.h"

// The air-launched XBT profile: temperature from each record's frequency, the launch at the first record
// inside the band, depth by the fall-rate equation, the noise test of each temperature against the running
// median (0.2 degrees), the running mean of those that passed, and sound velocity and density from them with
// the configured salinity. Each record's depths are the standard and the resolved one: the record's own
// description holds, with no depth by an IGOSS set (see CXBTAirRecord).
// HasLaunched stands in the frequency processing it derives from, which answers it alike for this family and
// the XSV; nothing answers it otherwise, so it is no virtual there.
class CXBTAirProcessing : public CFrequencyProcessing<CXBTAirRecord, CXBTAirProbeConfiguration> {
 public:
  explicit CXBTAirProcessing(CXBTAirProbeConfiguration& configuration) : CFrequencyProcessing(configuration) {
    Clear();
  }

  // The stored drop's rows as they were stored (depth, temperature, sound velocity); the launch at the
  // first row with a depth of 0 or more. Ends the profile at the last row.
  void LoadFromDropFile(CProbeDropFile& reader) override;
  // The newest finished record has reached the terminal depth; false without one.
  virtual bool IsAtTerminalDepth() const {
    return !GetRecordQueue().empty() && GetRecordQueue().back().ReachedTerminalDepth(configuration);
  }

 protected:
  void ComputeMeasurement(CXBTAirRecord& record) override { record.ComputeTemperature(configuration); }
  double GetMedianInput(const CXBTAirRecord& record) const override { return record.GetTemperature(); }
  void TestNoise(CXBTAirRecord& record, double median) override { record.AcceptTemperature(median, configuration); }
  double GetAveragerInput(const CXBTAirRecord& record) const override { return record.GetTemperatureNoiseReduced(); }
  void Finish(CXBTAirRecord& record, const CAveragingBasic& averager) override {
    record.SetTemperatureAveraged(averager);
    record.ComputeDerivedValues(configuration);
  }
  bool HasNoRecord() const override { return GetRawRecordCount() == 0; }
};
