#pragma once
#include <memory>
#include <string>

#include "acquisition/xbt_probe_drop_device.h"
#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "foundation/event.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_acquisition.h"
#include "probes/probe_drop_column_cache.h"
#include "probes/probe_drop_errors.h"
#include "probes/probe_drop_information.h"
#include "probes/probe_unit_drop_acquisition.h"
#include "probes/probe_unit_link.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbt/probe_xbt_processing.h"

// Drop attributes of the XBT family.
namespace XBTAttribute {
inline constexpr int FallRateCoefficientA = 1021;  // to 1023
inline constexpr int FallRateCoefficientC = 1023;
inline constexpr int Unused1024 = 1024;
inline constexpr int Unused1025 = 1025;
inline constexpr int Salinity = 1026;
inline constexpr int TemperatureCalibrationA = 1101;  // to 1103
inline constexpr int ResistanceCalibrationA = 1205;   // to 1207
inline constexpr int LoopResistanceFailed = 1403;
inline constexpr int LoopResistanceFailedToo = 1404;
}  // namespace XBTAttribute

// A stored or live XBT drop of one model: its own copy of the model's configuration, its information and
// its processing over that configuration. Every model's drop holds the same three, so they live here once
// rather than in each model's class; the stored drops below and the live drop derive from it. GUI thread
// only.
class CXBTModelProbeDrop : public virtual CProbeDrop {
 public:
  // The dialogs a drop runs on a working copy of its configuration; the screens install them. Each answers
  // whether the operator accepted. Without one the dialog is not shown and the answer is false.
  using CalibrationEditor = bool (*)(CXBTModelProbeDrop& drop, CXBTModelProbeConfiguration& workingCopy,
                                     int lookupResult);
  static void SetCalibrationEditor(CalibrationEditor editor);

  CXBTModelProbeDrop(CVerudUvizezApplication* application, CXBTModelProbeConfiguration& configuration);
  ~CXBTModelProbeDrop() override;

  const CProbeConfiguration& GetProbeConfiguration() const override { return *modelConfiguration; }
  const CProbeDropProcessing& GetProcessing() const override { return processing; }
  const CProbeDropInformation& GetInformation() const override { return information; }
  CProbeConfiguration& GetProbeConfiguration() override { return *modelConfiguration; }
  CProbeDropProcessing& GetProcessing() override { return processing; }
  CProbeDropInformation& GetInformation() override { return information; }
  const CXBTModelProbeConfiguration& GetXBTConfiguration() const { return *modelConfiguration; }
  CXBTModelProbeConfiguration& GetXBTConfiguration() { return *modelConfiguration; }
  CProbeDropInformation& GetXBTInformation() { return information; }
  const CProbeDropInformation& GetXBTInformation() const { return information; }
  CXBTProcessing& GetXBTProcessing() { return processing; }
  const CXBTProcessing& GetXBTProcessing() const { return processing; }

  // The full configuration dialog (name and settings), the drop-mode settings dialog and the thermistor
  // calibration form: each edits a working copy that replaces the drop's configuration only when accepted,
  // and then the records are processed anew. Edited in place, a cancelled "Set Defaults" would stay in the
  // configuration while the records still showed the settings before it.
  bool Configure() override;
  virtual bool EditProcessingSettings();
  virtual bool EditThermistorCalibration();
  // The calibration form after a failed look-up in the calibration file; nothing is processed anew.
  virtual bool EditThermistorCalibrationWithError(int lookupResult);

  void SetInformation(CProbeDropFile& reader) override;
  // The XBT view (the live one for a live drop) once the screens register it, else the common drop view.
  CElementFrame* CreateFrame() override;
  void GetAttributeDouble(int id, double* out) override;
  void GetAttributeBool(int id, bool* out) override;
  // Columns over the processing's records by data element id; null for an id the family lacks.
  CDataWrapper* NewDataWrapper(int dataId) override;
  CDataWrapper* GetDataWrapper(int dataId) override;

 private:
  bool CommitWorkingCopy(bool accepted, CXBTModelProbeConfiguration& workingCopy);

  // The columns go last, after the processing, the information and the configuration they read.
  CProbeDropColumnCache columns;
  std::unique_ptr<CXBTModelProbeConfiguration> modelConfiguration;
  CProbeDropInformation information;
  CXBTProcessing processing;
};

using CXBTProbeDrop = CXBTModelProbeDrop;

// The stored drop of one built-in model, a class of its own per model: the models differ only in their row
// of the model table, which the drop's configuration already holds, so one template serves all ten and each
// alias below names one model's class. The model's configuration makes these when a stored drop is opened.
template <const XBTModel& Model>
class CXBTStoredProbeDrop final : public CXBTModelProbeDrop {
 public:
  static const XBTModel& GetStoredModel() { return Model; }

  CXBTStoredProbeDrop(CVerudUvizezApplication* application, CXBTModelProbeConfiguration& configuration)
      : CProbeDrop(application), CXBTModelProbeDrop(application, configuration) {}
};

using CXBTT4ProbeDrop = CXBTStoredProbeDrop<XBTModels::T4>;
using CXBTT5ProbeDrop = CXBTStoredProbeDrop<XBTModels::T5>;
using CXBTT5_20ProbeDrop = CXBTStoredProbeDrop<XBTModels::T5_20>;
using CXBTT6ProbeDrop = CXBTStoredProbeDrop<XBTModels::T6>;
using CXBTT7ProbeDrop = CXBTStoredProbeDrop<XBTModels::T7>;
using CXBTT10ProbeDrop = CXBTStoredProbeDrop<XBTModels::T10>;
using CXBTT11ProbeDrop = CXBTStoredProbeDrop<XBTModels::T11>;
using CXBTGreyKelpProbeDrop = CXBTStoredProbeDrop<XBTModels::GreyKelp>;
using CXBTLowTideProbeDrop = CXBTStoredProbeDrop<XBTModels::LowTide>;
using CXBTEnhancedGreyKelpProbeDrop = CXBTStoredProbeDrop<XBTModels::EnhancedGreyKelp>;

class CXBTProbeDropAcquisition;

// What the unit's XBT drop task tells a live drop, forwarded to that drop, its processing and information.
class CXBTAcquisitionBridgeImpl : public CXBTAcquisitionBridge {
 public:
  explicit CXBTAcquisitionBridgeImpl(CXBTProbeDropAcquisition* acquisition) : acquisition(acquisition) {}
  void AddSample(double value) override;
  void AddProbeLoadPhase(std::string text) override;
  void TerminateWithMessage(std::string text) override;
  bool IsEnded() override;
  bool HasLaunched() override;
  void SetStateInitializing() override;
  void SetStateSpentCanister() override;
  void SetStateLoadProbe() override;
  void SetStateTestingProbe() override;
  void SetStateWaitingForLaunch() override;
  void SetStateInProgress() override;
  void SetStateTerminated() override;
  void SetLoopResistance(double ohms) override;
  std::string GetDropText() override;
  void SetDeviceInformation(std::string name, std::string typeName, std::string partNumber,
                            std::string serialNumber) override;
  void AddLostRecords(std::uint32_t count) override;
  void AddRecordGap(std::uint32_t count, std::uint32_t bound) override;
  void SetLinkBroken(bool broken) override;

 private:
  CXBTProbeDropAcquisition* acquisition;  // the drop that owns this bridge
};

// The XBT family's calls of its unit.
using XBTUnitCalls =
    CProbeUnitCalls<CXBTProbeDropDevice, CXBTAcquisitionBridge, &CVerudUvizezDataAcquisitionDevices::SelectXBTDevice,
                    &CVerudUvizezDataAcquisitionDevices::SelectXBTDevice, &CVerudUvizezDataAcquisitionDevices::FindXBTDevice,
                    &CXBTProbeDropDevice::CheckReadyForXBTProbeDrop, &CXBTProbeDropDevice::StartXBTProbeDrop>;

// The live XBT drop: starts the unit's XBT drop task through the bridge, ends it when acquisition ends or
// the drop goes, and fails the drop when the probe fails its loop-resistance test. One class serves every
// model: a live drop asks its configuration's model for what differs (the Enhanced Grey Kelp's calibration
// look-up), so the model names after the class are this class.
class CXBTProbeDropAcquisition
    : public CProbeUnitDropAcquisition<CXBTProbeDropAcquisition, CXBTModelProbeDrop, XBTUnitCalls, CXBTAcquisitionBridgeImpl> {
 public:
  static constexpr int kLoopResistanceFailure = 2000;

  CXBTProbeDropAcquisition(CVerudUvizezApplication* application, CXBTModelProbeConfiguration& configuration,
                           const CProbeDropConfiguration& dropConfiguration);

  // The live view: the same frame serves the navigator element and the XBT drop.
  CElementFrame* CreateAcquisitionFrame() { return CreateFrame(); }
  std::string GetErrorText();
  std::string GetTerminationCodeText() override { return GetErrorText(); }
  void FailLoopResistanceTest();
  void GetIndexedAttributeBool(int id, int index, bool* out) override;
  bool Start(bool askInformation) override;
  bool CanStart() override;
};

using CXBTT4ProbeDropAcquisition = CXBTProbeDropAcquisition;
using CXBTT5ProbeDropAcquisition = CXBTProbeDropAcquisition;
using CXBTT5_20ProbeDropAcquisition = CXBTProbeDropAcquisition;
using CXBTT6ProbeDropAcquisition = CXBTProbeDropAcquisition;
using CXBTT7ProbeDropAcquisition = CXBTProbeDropAcquisition;
using CXBTT10ProbeDropAcquisition = CXBTProbeDropAcquisition;
using CXBTT11ProbeDropAcquisition = CXBTProbeDropAcquisition;
using CXBTGreyKelpProbeDropAcquisition = CXBTProbeDropAcquisition;
using CXBTLowTideProbeDropAcquisition = CXBTProbeDropAcquisition;
using CXBTEnhancedGreyKelpProbeDropAcquisition = CXBTProbeDropAcquisition;
