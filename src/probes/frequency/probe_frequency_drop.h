#pragma once
#include <memory>
#include <utility>

#include "dropfiles/probe_drop_file.h"
#include "foundation/invalid_value.h"
#include "probes/frequency_probe_drop_device.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_column_cache.h"
#include "probes/probe_drop_information.h"
#include "units/units_length.h"

// What the drops of both frequency-coded families (air-launched XBT, XSV) share: their own copy of the
// configuration that made them, their information, their processing over that copy and the columns they
// handed out; a stored drop's fall rate, records and launch time taken from its file. The family adds its
// columns, its attributes and its calls of the unit. GUI thread only.
template <class FamilyConfiguration, class FamilyProcessing>
class CFrequencyProbeDrop : public virtual CProbeDrop {
 public:
  using Configuration = FamilyConfiguration;

  const CProbeConfiguration& GetProbeConfiguration() const override { return *configuration; }
  const FamilyProcessing& GetProcessing() const override { return processing; }
  const CProbeDropInformation& GetInformation() const override { return information; }
  CProbeConfiguration& GetProbeConfiguration() override { return *configuration; }
  FamilyProcessing& GetProcessing() override { return processing; }
  CProbeDropInformation& GetInformation() override { return information; }

  // A stored drop: the file's terminal depth and coefficients B and C as the custom fall rate (all three or
  // none: a file without its terminal depth keeps the model's fall rate too), its rows, and the launch time
  // back from the drop's duration.
  void SetInformation(CProbeDropFile& reader) override {
    CProbeDrop::SetInformation(reader);
    double depth = reader.GetTerminalDepth();
    double b = reader.GetDepthCoefficientB();
    double c = reader.GetDepthCoefficientC();
    if (!IsInvalidValue(depth) && !IsInvalidValue(b) && !IsInvalidValue(c)) {
      if (reader.UsesImperialUnits()) {
        const CFeet feet;
        depth = feet.ConvertToBase(depth);
        b = feet.ConvertToBase(b);
        c = feet.ConvertToBase(c);
      }
      configuration->SetCustomTerminalDepth(depth);
      configuration->SetCustomCoefficientB(b);
      configuration->SetCustomCoefficientC(c);
    }
    processing.LoadFromDropFile(reader);
    // A profile without launch has no duration: the launch time stays as the file gave it.
    const double duration = processing.GetDropDuration();
    if (!IsInvalidOrAlternate(duration)) information.SetLaunchTimeFromOffset(duration);
  }

  CDataWrapper* GetDataWrapper(int dataId) override {
    return columns.Get(dataId, [this](int id) { return NewDataWrapper(id); });
  }
  void GetAttributeDouble(int id, double* out) override {
    if (!GetFallRateAttribute(id, out)) CProbeDrop::GetAttributeDouble(id, out);
  }

  // One record of the unit into the processing (ignored once it terminated).
  void AddRecord(const CFrequencyRawRecord& record) { processing.AddRawRecord(record); }

 protected:
  CFrequencyProbeDrop(CVerudUvizezApplication* application, std::unique_ptr<FamilyConfiguration> copy)
      : CProbeDrop(application), configuration(std::move(copy)), processing(*configuration) {}

  // After a dialog on the drop's configuration: when accepted, every record processed anew and the displays
  // told.
  bool Commit(bool accepted) {
    if (!accepted) return false;
    processing.Reprocess();
    NotifyChanged();
    return true;
  }

  // Built in this order, the processing over the configuration copy; destroyed the other way round.
  std::unique_ptr<FamilyConfiguration> configuration;
  CProbeDropInformation information;
  FamilyProcessing processing;

 private:
  CProbeDropColumnCache columns;
};
