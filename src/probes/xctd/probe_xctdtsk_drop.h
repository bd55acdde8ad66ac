#pragma once
#include <memory>
#include <string>

#include <boost/date_time/posix_time/posix_time_types.hpp>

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

// The XCTD family's drop, stored or live: the XCTD attributes, the cached columns over the processing's
// records, the drop view, the filling from a stored-drop reader and the calibration edit. The model classes
// hold the configuration copy, the information and the processing and answer the typed accessors on them.
// GUI thread only.
class CXCTDTSKProbeDrop : public virtual CProbeDrop {
 public:
  explicit CXCTDTSKProbeDrop(CVerudUvizezApplication* application);
  ~CXCTDTSKProbeDrop() override;

  // The calibration dialog on the drop's configuration; when accepted every record is processed anew.
  virtual bool EditProbeCalibration();
  void SetInformation(CProbeDropFile& reader) override;
  CElementFrame* CreateFrame() override;
  CDataWrapper* NewDataWrapper(int dataId) override;
  CDataWrapper* GetDataWrapper(int dataId) override;
  void GetIndexedAttributeInt(int id, int index, int* out) override;
  void GetAttributeDouble(int id, double* out) override;
  void GetAttributeBool(int id, bool* out) override;
  virtual const CProbeDropInformation& GetXCTDInformation() const = 0;
  virtual const CXCTDTSKProbeConfiguration& GetXCTDConfiguration() const = 0;
  virtual const CXCTDTSKProcessing& GetXCTDProcessing() const = 0;
  virtual CProbeDropInformation& GetXCTDInformation() = 0;
  virtual CXCTDTSKProbeConfiguration& GetXCTDConfiguration() = 0;
  virtual CXCTDTSKProcessing& GetXCTDProcessing() = 0;

  bool IsAirLaunched() const { return &XCTDTSKModelOf(GetXCTDConfiguration()) == &XCTDTSKModels::XCTD01Air; }

 private:
  CProbeDropColumnCache columns;
};

// What a model class, stored or live, embeds: the copy of the configuration it was made from (of the
// configuration's own class), its information and its processing over that copy, built in this order and
// destroyed in reverse; and the accessors of CProbeDrop and of the family drop on them, with its own six.
#define XCTDTSK_MODEL_DROP_PARTS(Configuration, Processing)                                                            \
 public:                                                                                                               \
  const CProbeConfiguration& GetProbeConfiguration() const override { return GetOwnConfiguration(); }                  \
  const CProbeDropProcessing& GetProcessing() const override { return GetOwnProcessing(); }                            \
  const CProbeDropInformation& GetInformation() const override { return GetOwnInformation(); }                         \
  CProbeConfiguration& GetProbeConfiguration() override { return GetOwnConfiguration(); }                              \
  CProbeDropProcessing& GetProcessing() override { return GetOwnProcessing(); }                                        \
  CProbeDropInformation& GetInformation() override { return GetOwnInformation(); }                                     \
  const CProbeDropInformation& GetXCTDInformation() const override { return GetOwnInformation(); }                     \
  const CXCTDTSKProbeConfiguration& GetXCTDConfiguration() const override { return GetOwnConfiguration(); }            \
  const CXCTDTSKProcessing& GetXCTDProcessing() const override { return GetOwnProcessing(); }                          \
  CProbeDropInformation& GetXCTDInformation() override { return GetOwnInformation(); }                                 \
  CXCTDTSKProbeConfiguration& GetXCTDConfiguration() override { return GetOwnConfiguration(); }                        \
  CXCTDTSKProcessing& GetXCTDProcessing() override { return GetOwnProcessing(); }                                      \
  virtual const CProbeDropInformation& GetOwnInformation() const { return information; }                               \
  virtual const Configuration& GetOwnConfiguration() const {                                                           \
    return static_cast<const Configuration&>(*configurationCopy);                                                      \
  }                                                                                                                    \
  virtual const Processing& GetOwnProcessing() const { return processing; }                                            \
  virtual CProbeDropInformation& GetOwnInformation() { return information; }                                           \
  virtual Configuration& GetOwnConfiguration() { return static_cast<Configuration&>(*configurationCopy); }             \
  virtual Processing& GetOwnProcessing() { return processing; }                                                        \
                                                                                                                       \
 private:                                                                                                              \
  /* a copy by the configuration's own Clone; a test device given as an XCTD-01 configuration stays one */             \
  std::unique_ptr<CXCTDTSKProbeConfiguration> configurationCopy;                                                       \
  CProbeDropInformation information;                                                                                   \
  Processing processing;                                                                                               \
                                                                                                                       \
 public:

// The stored drops, one class a model; each model configuration creates its own when a drop is opened.
class CXCTDTSK01ProbeDrop : public CXCTDTSKProbeDrop {
 public:
  static constexpr int kModelId = 2112;
  CXCTDTSK01ProbeDrop(CVerudUvizezApplication* application, const CXCTDTSK01ProbeConfiguration& configuration);
  ~CXCTDTSK01ProbeDrop() override;
  void GetAttributeBool(int id, bool* out) override;
  XCTDTSK_MODEL_DROP_PARTS(CXCTDTSK01ProbeConfiguration, CXCTDTSKSeaProcessing)
};

class CXCTDTSK02ProbeDrop : public CXCTDTSKProbeDrop {
 public:
  static constexpr int kModelId = 2113;
  CXCTDTSK02ProbeDrop(CVerudUvizezApplication* application, const CXCTDTSK02ProbeConfiguration& configuration);
  ~CXCTDTSK02ProbeDrop() override;
  void GetAttributeBool(int id, bool* out) override;
  XCTDTSK_MODEL_DROP_PARTS(CXCTDTSK02ProbeConfiguration, CXCTDTSKSeaProcessing)
};

class CXCTDTSK03ProbeDrop : public CXCTDTSKProbeDrop {
 public:
  static constexpr int kModelId = 2114;
  CXCTDTSK03ProbeDrop(CVerudUvizezApplication* application, const CXCTDTSK03ProbeConfiguration& configuration);
  ~CXCTDTSK03ProbeDrop() override;
  void GetAttributeBool(int id, bool* out) override;
  XCTDTSK_MODEL_DROP_PARTS(CXCTDTSK03ProbeConfiguration, CXCTDTSKSeaProcessing)
};

class CXCTDTSK01AirProbeDrop : public CXCTDTSKProbeDrop {
 public:
  static constexpr int kModelId = 2116;
  CXCTDTSK01AirProbeDrop(CVerudUvizezApplication* application,
                         const CXCTDTSK01AirProbeConfiguration& configuration);
  ~CXCTDTSK01AirProbeDrop() override;
  void GetAttributeBool(int id, bool* out) override;
  XCTDTSK_MODEL_DROP_PARTS(CXCTDTSK01AirProbeConfiguration, CXCTDTSKAirProcessing)
};

class CXCTDTSKTestDeviceProbeDrop : public CXCTDTSKProbeDrop {
 public:
  static constexpr int kModelId = 2117;
  CXCTDTSKTestDeviceProbeDrop(CVerudUvizezApplication* application,
                              const CXCTDTSKTestDeviceProbeConfiguration& configuration);
  ~CXCTDTSKTestDeviceProbeDrop() override;
  void GetAttributeBool(int id, bool* out) override;
  XCTDTSK_MODEL_DROP_PARTS(CXCTDTSKTestDeviceProbeConfiguration, CXCTDTSKSeaProcessing)
};

class CXCTDTSKProbeDropAcquisition;

class CXCTDTSKAirProbeDropAcquisition;

// What the sea and the air bridge hand on alike to their live drop (Drop), the link's reports included.
template <class Interface, class Drop>
class CXCTDTSKAcquisitionBridgeImplOf : public Interface, public CXCTDTSKLinkReports {
 public:
  explicit CXCTDTSKAcquisitionBridgeImplOf(Drop* acquisition) : acquisition(acquisition) {}
  void AddRawWord(std::uint32_t word) override;
  void AddProbeLoadPhase(std::string text) override;
  void TerminateWithMessage(std::string text) override;
  bool IsEnded() override;
  void SetStateIdle() override;
  void SetStateSpentCanister() override;
  void SetStateLoadProbe() override;
  void SetStateInitializing() override;
  void SetStateWaitingForData() override;
  void SetStateWaitingForLaunch() override;
  void SetStateInProgress() override;
  void SetStateTerminated() override;
  void SetDeviceInformation(std::string name, std::string typeName, std::string partNumber,
                            std::string serialNumber) override;

  void AddLostRecords(std::uint32_t count) override;
  void AddRecordGap(std::uint32_t count, std::uint32_t bound) override;
  void SetLinkBroken(bool broken) override;

 protected:
  Drop* acquisition;  // the drop that owns this bridge
};

// What the unit's XCTD tasks for probes and for the test device tell a sea drop.
class CXCTDTSKAcquisitionBridgeImpl
    : public CXCTDTSKAcquisitionBridgeImplOf<CXCTDTSKAcquisitionBridge, CXCTDTSKProbeDropAcquisition> {
 public:
  using CXCTDTSKAcquisitionBridgeImplOf::CXCTDTSKAcquisitionBridgeImplOf;
  bool IsWaitingForLaunch() override;
  bool IsInProgress() override;
  std::string GetDropText() override;
};

// What the unit's air XCTD task tells an air drop; the drop text stays the interface's empty one.
class CXCTDTSKAirAcquisitionBridgeImpl
    : public CXCTDTSKAcquisitionBridgeImplOf<CXCTDTSKAirAcquisitionBridge, CXCTDTSKAirProbeDropAcquisition> {
 public:
  using CXCTDTSKAcquisitionBridgeImplOf::CXCTDTSKAcquisitionBridgeImplOf;
  bool IsWaitingForLaunch() override { return false; }
  bool IsInProgress() override { return false; }
  void SetStateAirInitializing() override;
  void OnThresholdsTransferred() override {}
  void OnThresholdTransferFailed() override;
  void SetStateAirWaitingForLaunch() override;
  bool SetLaunchDetected() override;
  bool HasCalibrationData() override;
  unsigned GetInitialSignalLevel() override;
  unsigned GetLaunchReductionFactor() override;
  unsigned GetLaunchTone() override;
};

// The live part of every XCTD drop: hands each word of the unit's XCTD task to the processing, copies the
// probe's serial number, ends the drop when the calibration data did not come or at the launch time limit.
// Abstract: the sea and air classes connect it to a
// unit, the model classes below them complete it. Every class of the tree derives its parent virtually, so
// that the most derived class builds the one CProbeDrop, CXCTDTSKProbeDrop and CProbeDropAcquisition.
// The live drop base's operations keep the names that base gives them, where it is defined: ConnectSelectedDevice
// is the default-device connect, ConnectNamedDeviceOrThrow the unattended one, GetTerminationCodeText the error
// text.
class CXCTDTSKProbeDropAcquisition : public virtual CXCTDTSKProbeDrop, public virtual CProbeDropAcquisition {
 public:
  static constexpr int kCalibrationFailure = 10001;
  static constexpr int kThresholdTransferFailure = 10000;
  static constexpr int kLaunchTimeLimitSeconds = 300;
  // How long after a drop ended at its launch time limit the operator is asked whether to go on.
  static constexpr std::uint32_t kLaunchQuestionDelayMs = 5000;
  static constexpr const char* kThresholdText = "Failed to transfer XCTD Air signal thresholds";
  static const char* const kCalibrationQuestion;
  static const char* const kLaunchQuestion;

  // The drop configuration goes to CProbeDropAcquisition, which the most derived class builds.
  CXCTDTSKProbeDropAcquisition(CVerudUvizezApplication* application, const CProbeDropConfiguration& dropConfiguration);
  ~CXCTDTSKProbeDropAcquisition() override;

  virtual void AddRawWord(std::uint32_t word);
  virtual void AddProbeLoadPhase(const std::string& text);
  void TerminateWithMessage(const std::string& text) override;
  CElementFrame* CreateFrame() override;
  virtual bool IsCalibrationAcquired();
  void GetIndexedAttributeBool(int id, int index, bool* out) override;
  void GetAttributeBool(int id, bool* out) override;
  virtual boost::posix_time::time_duration GetLaunchTimeLimit();
  // Nothing here; the air drop's launch the operator sees.
  virtual void ManualLaunch();
  void ResetProcessing() override;
  void PollProcessing() override;
  virtual void CheckLaunchTime();

  // Whole seconds left before the launch time limit (negative past it) and the same as "hh:mm:ss".
  void GetRemainingLaunchTime(int& seconds, std::string& text) {
    seconds = GetRemainingLaunchSeconds();
    text = GetRemainingLaunchTimeText();
  }
  int GetRemainingLaunchSeconds();
  std::string GetRemainingLaunchTimeText();
  // The question whether to go on past the launch time limit is still to come.
  bool IsLaunchQuestionPending() const { return launchQuestion.IsArmed(); }
  void CopyProbeSerialNumber();
  // The sea or air part holds a unit.
  bool IsConnected();
  bool IsTestDevice() { return &XCTDTSKModelOf(GetXCTDConfiguration()) == &XCTDTSKModels::TestDevice; }

 private:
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

  bool serialCopied = false;
  int launchWaitTicks = 0;
  CLaunchQuestion launchQuestion{*this};
};

// XCTD drops from a ship (and on the test device): the unit's XCTD probe-drop device, and the check that the
// probe's calibration data came. The test device reaches its unit through the same four operations, with the
// test device's look-ups and start.
class CXCTDTSKSeaProbeDropAcquisition : public virtual CXCTDTSKProbeDropAcquisition {
 public:
  CXCTDTSKSeaProbeDropAcquisition(CVerudUvizezApplication* application,
                                  const CProbeDropConfiguration& dropConfiguration);
  ~CXCTDTSKSeaProbeDropAcquisition() override;

  bool ConnectSelectedDevice() override;
  bool ConnectNamedDevice(std::string name) override;
  void ConnectNamedDeviceOrThrow(std::string name) override;
  // A restart: the unit the drop ran on, without its launcher checks.
  bool ConnectDevice() override;
  void DisconnectDevice() override;
  bool IsCalibrationAcquired() override;
  virtual const CXCTDTSKSeaProcessing& GetSeaProcessing() const = 0;
  virtual CXCTDTSKSeaProcessing& GetSeaProcessing() = 0;

  bool IsConnected() const { return unit.IsConnected(); }

 private:
  // The unit's start with a new bridge on this drop; false when no unit was found.
  bool Connect(CXCTDTSKProbeDropDevice* device, std::uint8_t restart);

  // The unit task's end event and the drop's only owning reference to its bridge; ends the task when the drop
  // disconnects or goes.
  CProbeUnitLink<CXCTDTSKAcquisitionBridgeImpl> unit;
};

// Air-launched XCTD drops: the unit's air probe-drop device, the signal-threshold failure and its error text,
// the manual launch, and no launch time limit.
class CXCTDTSKAirProbeDropAcquisition : public virtual CXCTDTSKProbeDropAcquisition {
 public:
  static constexpr int kAirModelId = 2116;

  CXCTDTSKAirProbeDropAcquisition(CVerudUvizezApplication* application,
                                  const CProbeDropConfiguration& dropConfiguration);
  ~CXCTDTSKAirProbeDropAcquisition() override;

  bool ConnectSelectedDevice() override;
  bool ConnectNamedDevice(std::string name) override;
  void ConnectNamedDeviceOrThrow(std::string name) override;
  void DisconnectDevice() override;
  virtual void TerminateThresholdTransferFailed();
  std::string GetTerminationCodeText() override;
  void GetAttributeBool(int id, bool* out) override;
  void CheckLaunchTime() override;
  void ManualLaunch() override;
  virtual const CXCTDTSKAirProcessing& GetAirProcessing() const = 0;
  virtual CXCTDTSKAirProcessing& GetAirProcessing() = 0;
  virtual const CXCTDTSK01AirProbeConfiguration& GetAirConfiguration() const = 0;
  virtual CXCTDTSK01AirProbeConfiguration& GetAirConfiguration() = 0;

  bool IsConnected() const { return unit.IsConnected(); }

 private:
  // The unit's start with a new bridge on this drop; false when no unit was found.
  bool Connect(CXCTDTSKAirProbeDropDevice* device);

  // The unit task's end event and the drop's only owning reference to its bridge; ends the task when the drop
  // disconnects or goes.
  CProbeUnitLink<CXCTDTSKAirAcquisitionBridgeImpl> unit;
};

// The models. Each embeds the drop's configuration copy, information and processing, answers its model id and
// gives the typed views of them.
class CXCTDTSK01ProbeDropAcquisition : public virtual CXCTDTSKSeaProbeDropAcquisition {
 public:
  static constexpr int kModelId = 2112;
  CXCTDTSK01ProbeDropAcquisition(CVerudUvizezApplication* application,
                                 const CXCTDTSK01ProbeConfiguration& configuration,
                                 const CProbeDropConfiguration& dropConfiguration);
  ~CXCTDTSK01ProbeDropAcquisition() override;
  const CXCTDTSKSeaProcessing& GetSeaProcessing() const override;
  CXCTDTSKSeaProcessing& GetSeaProcessing() override;
  void GetAttributeBool(int id, bool* out) override;
  XCTDTSK_MODEL_DROP_PARTS(CXCTDTSK01ProbeConfiguration, CXCTDTSKSeaProcessing)
};

// The test device's configuration accessors return the copy its processing uses, as the other models' do: an
// object of their own would take an edit of the drop's configuration (its calibration, its terminal depth) that
// its records never see.
class CXCTDTSKTestDeviceProbeDropAcquisition : public virtual CXCTDTSK01ProbeDropAcquisition {
 public:
  static constexpr int kModelId = 2117;
  CXCTDTSKTestDeviceProbeDropAcquisition(CVerudUvizezApplication* application,
                                         const CXCTDTSKTestDeviceProbeConfiguration& configuration,
                                         const CProbeDropConfiguration& dropConfiguration);
  ~CXCTDTSKTestDeviceProbeDropAcquisition() override;
  // Straight to the XCTD answers: a test device drop is no XCTD-01 drop (2112).
  void GetAttributeBool(int id, bool* out) override;
};

class CXCTDTSK02ProbeDropAcquisition : public virtual CXCTDTSKSeaProbeDropAcquisition {
 public:
  static constexpr int kModelId = 2113;
  CXCTDTSK02ProbeDropAcquisition(CVerudUvizezApplication* application,
                                 const CXCTDTSK02ProbeConfiguration& configuration,
                                 const CProbeDropConfiguration& dropConfiguration);
  ~CXCTDTSK02ProbeDropAcquisition() override;
  const CXCTDTSKSeaProcessing& GetSeaProcessing() const override;
  CXCTDTSKSeaProcessing& GetSeaProcessing() override;
  void GetAttributeBool(int id, bool* out) override;
  XCTDTSK_MODEL_DROP_PARTS(CXCTDTSK02ProbeConfiguration, CXCTDTSKSeaProcessing)
};

class CXCTDTSK03ProbeDropAcquisition : public virtual CXCTDTSKSeaProbeDropAcquisition {
 public:
  static constexpr int kModelId = 2114;
  CXCTDTSK03ProbeDropAcquisition(CVerudUvizezApplication* application,
                                 const CXCTDTSK03ProbeConfiguration& configuration,
                                 const CProbeDropConfiguration& dropConfiguration);
  ~CXCTDTSK03ProbeDropAcquisition() override;
  const CXCTDTSKSeaProcessing& GetSeaProcessing() const override;
  CXCTDTSKSeaProcessing& GetSeaProcessing() override;
  void GetAttributeBool(int id, bool* out) override;
  XCTDTSK_MODEL_DROP_PARTS(CXCTDTSK03ProbeConfiguration, CXCTDTSKSeaProcessing)
};

// Its model id is the air class's answer.
class CXCTDTSK01AirProbeDropAcquisition : public virtual CXCTDTSKAirProbeDropAcquisition {
 public:
  CXCTDTSK01AirProbeDropAcquisition(CVerudUvizezApplication* application,
                                    const CXCTDTSK01AirProbeConfiguration& configuration,
                                    const CProbeDropConfiguration& dropConfiguration);
  ~CXCTDTSK01AirProbeDropAcquisition() override;
  const CXCTDTSKAirProcessing& GetAirProcessing() const override;
  CXCTDTSKAirProcessing& GetAirProcessing() override;
  const CXCTDTSK01AirProbeConfiguration& GetAirConfiguration() const override;
  CXCTDTSK01AirProbeConfiguration& GetAirConfiguration() override;
  XCTDTSK_MODEL_DROP_PARTS(CXCTDTSK01AirProbeConfiguration, CXCTDTSKAirProcessing)
};
