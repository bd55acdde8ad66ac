#pragma once
#include <memory>
#include <string>

#include "acquisition/xctd_air_probe_drop_device.h"
#include "acquisition/xctd_probe_drop_device.h"
#include "foundation/event.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_acquisition.h"
#include "probes/probe_drop_column_cache.h"
#include "probes/probe_drop_errors.h"
#include "probes/probe_drop_information.h"
#include "probes/probe_unit_link.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"
#include "probes/xctd/probe_xctdtsk_processing.h"

// Drop attributes of the XCTD family.
namespace XCTDAttribute {
inline constexpr int RawFrame = 200;                // indexed by record
inline constexpr int FallRateCoefficientA = 1021;   // to 1023; 1024 is depth D
inline constexpr int TemperatureCoefficientA = 1101;  // to 1104
inline constexpr int ConductivityCoefficientA = 1201;  // to 1204
inline constexpr int CalibrationFailed = 1405;      // indexed by termination code
inline constexpr int ProbeKindXCTD = 2002;
}  // namespace XCTDAttribute

// A stored or live XCTD drop of one model: its own copy of the model's configuration (the probe's EEPROM
// coefficients go only there), its information, and the model's processing (sea or air) over that copy.
// One class serves the five models: the copy's model class and its row give all that differs, the sea or
// air processing included, so the model names below are this class. GUI thread only.
// The test device's configuration accessors too return the copy the processing uses: an object of their own
// would take an edit of the drop's configuration (its calibration, its terminal depth) that its records never see.
class CXCTDTSKProbeDrop : public virtual CProbeDrop {
 public:
  CXCTDTSKProbeDrop(CVerudUvizezApplication* application, const CXCTDTSKProbeConfiguration& configuration);
  ~CXCTDTSKProbeDrop() override;

  const CProbeConfiguration& GetProbeConfiguration() const override { return *configuration; }
  const CProbeDropProcessing& GetProcessing() const override { return *processing; }
  const CProbeDropInformation& GetInformation() const override { return information; }
  CProbeConfiguration& GetProbeConfiguration() override { return *configuration; }
  CProbeDropProcessing& GetProcessing() override { return *processing; }
  CProbeDropInformation& GetInformation() override { return information; }
  CXCTDTSKProbeConfiguration& GetXCTDConfiguration() { return *configuration; }
  CXCTDTSKProcessing& GetXCTDProcessing() { return *processing; }
  const CXCTDTSKProcessing& GetXCTDProcessing() const { return *processing; }
  bool IsAirLaunched() const { return &XCTDTSKModelOf(*configuration) == &XCTDTSKModels::XCTD01Air; }

  // The calibration dialog on the drop's configuration; when accepted every record is processed anew.
  virtual bool EditProbeCalibration();

  void SetInformation(CProbeDropFile& reader) override;
  CElementFrame* CreateFrame() override;
  CDataWrapper* NewDataWrapper(int dataId) override;
  CDataWrapper* GetDataWrapper(int dataId) override;
  void GetIndexedAttributeInt(int id, int index, int* out) override;
  void GetAttributeDouble(int id, double* out) override;
  void GetAttributeBool(int id, bool* out) override;

 private:
  CProbeDropColumnCache columns;
  std::unique_ptr<CXCTDTSKProbeConfiguration> configuration;
  CProbeDropInformation information;
  std::unique_ptr<CXCTDTSKProcessing> processing;
};

using CXCTDTSK01ProbeDrop = CXCTDTSKProbeDrop;
using CXCTDTSKTestDeviceProbeDrop = CXCTDTSKProbeDrop;
using CXCTDTSK02ProbeDrop = CXCTDTSKProbeDrop;
using CXCTDTSK03ProbeDrop = CXCTDTSKProbeDrop;
using CXCTDTSK01AirProbeDrop = CXCTDTSKProbeDrop;

class CXCTDTSKProbeDropAcquisition;

// A raw XCTD file that could not be read or held no word.
class CXCTDTSKRawFileEmptyError : public CProbeDropError {
 protected:
  void AddOwnMessages() const override;
};

// What the unit's XCTD tasks (sea, test device and air) tell a live drop. One bridge serves sea and air
// because the one drop class it forwards to serves both: the air calls are simply never made at sea.
class CXCTDTSKAcquisitionBridgeImpl : public CXCTDTSKAirAcquisitionBridge, public CXCTDTSKLinkReports {
 public:
  explicit CXCTDTSKAcquisitionBridgeImpl(CXCTDTSKProbeDropAcquisition* acquisition) : acquisition(acquisition) {}
  void AddRawWord(std::uint32_t word) override;
  void AddProbeLoadPhase(std::string text) override;
  void TerminateWithMessage(std::string text) override;
  bool IsEnded() override;
  bool IsWaitingForLaunch() override;
  bool IsInProgress() override;
  void SetStateIdle() override;
  void SetStateSpentCanister() override;
  void SetStateLoadProbe() override;
  void SetStateInitializing() override;
  void SetStateWaitingForData() override;
  void SetStateWaitingForLaunch() override;
  void SetStateInProgress() override;
  void SetStateTerminated() override;
  std::string GetDropText() override;
  void SetDeviceInformation(std::string name, std::string typeName, std::string partNumber,
                            std::string serialNumber) override;
  void SetStateAirInitializing() override;
  void OnThresholdsTransferred() override {}
  void OnThresholdTransferFailed() override;
  void SetStateAirWaitingForLaunch() override;
  bool SetLaunchDetected() override;
  bool HasCalibrationData() override;
  unsigned GetInitialSignalLevel() override;
  unsigned GetLaunchReductionFactor() override;
  unsigned GetLaunchTone() override;

  void AddLostRecords(std::uint32_t count) override;
  void AddRecordGap(std::uint32_t count, std::uint32_t bound) override;
  void SetLinkBroken(bool broken) override;

 private:
  CXCTDTSKProbeDropAcquisition* acquisition;  // the drop that owns this bridge
};
using CXCTDTSKAirAcquisitionBridgeImpl = CXCTDTSKAcquisitionBridgeImpl;

// The live XCTD drop (sea, test device or air by its model): starts the unit's XCTD task through the
// bridge, hands it every word, copies the probe's serial number, ends the drop when the calibration data
// did not come, at the launch time limit (sea), when the unit sends nothing, or when the word store is full.
// One class serves sea, test device and air, which it tells apart by the model; the names after the class
// are this class.
class CXCTDTSKProbeDropAcquisition : public CXCTDTSKProbeDrop, public CProbeDropAcquisition {
 public:
  static constexpr int kCalibrationFailure = 10001;
  static constexpr int kThresholdTransferFailure = 10000;
  static constexpr int kLaunchTimeLimitSeconds = 300;
  static constexpr int kNoDataTickLimit = 600;
  // How long after a drop ended at its launch time limit the operator is asked whether to go on.
  static constexpr std::uint32_t kLaunchQuestionDelayMs = 5000;
  static constexpr const char* kBusyText = CProbeUnitBusyError::kText;
  static constexpr const char* kThresholdText = "Failed to transfer XCTD Air signal thresholds";
  static constexpr const char* kCalibrationText = "XCTD calibration data not acquired";
  static const char* const kCalibrationQuestion;
  static const char* const kLaunchQuestion;

  CXCTDTSKProbeDropAcquisition(CVerudUvizezApplication* application, const CXCTDTSKProbeConfiguration& configuration,
                               const CProbeDropConfiguration& dropConfiguration);

  void AddRawWord(std::uint32_t word);
  bool IsCalibrationAcquired();
  // Air: the launch the operator sees; sea: nothing.
  void ManualLaunch();
  void TerminateThresholdTransferFailed() { TerminateWithCode(kThresholdTransferFailure); }
  std::string GetErrorText();
  // In whole seconds.
  static int GetLaunchTimeLimit() { return kLaunchTimeLimitSeconds; }
  // Whole seconds left before the launch time limit (negative past it) and the same as "hh:mm:ss".
  void GetRemainingLaunchTime(int& seconds, std::string& text) const {
    seconds = GetRemainingLaunchSeconds();
    text = GetRemainingLaunchTimeText();
  }
  int GetRemainingLaunchSeconds() const { return GetLaunchTimeLimit() - launchWaitTicks; }
  std::string GetRemainingLaunchTimeText() const;
  // The question whether to go on past the launch time limit is still to come.
  bool IsLaunchQuestionPending() const { return launchQuestion.IsArmed(); }

  CElementFrame* CreateFrame() override;
  std::string GetTerminationCodeText() override { return GetErrorText(); }
  void GetIndexedAttributeBool(int id, int index, bool* out) override;
  void GetAttributeBool(int id, bool* out) override;

  bool ConnectSelectedDevice() override;
  bool ConnectNamedDevice(std::string name) override;
  void ConnectNamedDeviceOrThrow(std::string name) override;
  void DisconnectDevice() override;
  // A restart: sea drops reconnect the unit they ran on, without its launcher checks.
  bool ConnectDevice() override;
  void PollProcessing() override;
  void CopyProbeSerialNumber();
  void ResetProcessing() override;

  // One processing and one configuration serve sea and air, told apart by the model: the sea and air
  // accessors are the XCTD ones.
  CXCTDTSKProcessing& GetSeaProcessing() { return GetXCTDProcessing(); }
  const CXCTDTSKProcessing& GetSeaProcessing() const { return GetXCTDProcessing(); }
  CXCTDTSKProcessing& GetAirProcessing() { return GetXCTDProcessing(); }
  const CXCTDTSKProcessing& GetAirProcessing() const { return GetXCTDProcessing(); }
  CXCTDTSKProbeConfiguration& GetAirConfiguration() { return GetXCTDConfiguration(); }

  bool IsConnected() const { return unit.IsConnected(); }
  bool IsTestDevice() { return &XCTDTSKModelOf(GetXCTDConfiguration()) == &XCTDTSKModels::TestDevice; }

 private:
  // False, with the operator told, when no unit took the drop.
  bool Connect(CXCTDTSKProbeDropDevice* seaDevice, CXCTDTSKAirProbeDropDevice* airDevice, std::uint8_t restart,
               bool throwWhenBusy);
  void CheckLaunchTime();
  void AskToProceedPastLaunchLimit();

  // Asks the launch question once, a while after the drop ended, so that the operator first sees it end.
  class CLaunchQuestion : public CTimerTarget {
   public:
    explicit CLaunchQuestion(CXCTDTSKProbeDropAcquisition& drop) : drop(drop), timer(*this) {}
    void Arm() { timer.Start(kLaunchQuestionDelayMs); }
    bool IsArmed() const { return timer.IsRunning(); }
    void OnTimer() override {
      timer.Stop();
      drop.AskToProceedPastLaunchLimit();
    }

   private:
    CXCTDTSKProbeDropAcquisition& drop;
    CTimerWithTarget timer;
  };

  CProbeUnitLink<CXCTDTSKAcquisitionBridgeImpl> unit;  // ends the unit's task when the drop goes
  bool serialCopied = false;
  int launchWaitTicks = 0;
  CLaunchQuestion launchQuestion{*this};
  std::uint32_t lastRawCount = 0;
  int noGrowthTicks = 0;
};

using CXCTDTSKSeaProbeDropAcquisition = CXCTDTSKProbeDropAcquisition;
using CXCTDTSKAirProbeDropAcquisition = CXCTDTSKProbeDropAcquisition;
using CXCTDTSK01ProbeDropAcquisition = CXCTDTSKProbeDropAcquisition;
using CXCTDTSKTestDeviceProbeDropAcquisition = CXCTDTSKProbeDropAcquisition;
using CXCTDTSK02ProbeDropAcquisition = CXCTDTSKProbeDropAcquisition;
using CXCTDTSK03ProbeDropAcquisition = CXCTDTSKProbeDropAcquisition;
using CXCTDTSK01AirProbeDropAcquisition = CXCTDTSKProbeDropAcquisition;
