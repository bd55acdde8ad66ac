#pragma once
#include <memory>
#include <string>

#include "acquisition/xbp_probe_drop_device.h"
#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "foundation/event.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_acquisition.h"
#include "probes/probe_drop_column_cache.h"
#include "probes/probe_drop_information.h"
#include "probes/probe_unit_drop_acquisition.h"
#include "probes/probe_unit_link.h"
#include "probes/xbp/probe_xbp_configuration.h"
#include "probes/xbp/probe_xbp_processing.h"

// Drop attributes of the XBP family.
namespace XBPAttribute {
inline constexpr int FallRateCoefficientA = 1021;  // to 1023; 1024 answers 0
inline constexpr int Sensitivity = 5100;
}  // namespace XBPAttribute

// A stored or live XBP drop: deceleration and voltage against depth. It holds its own copy of the XBP
// configuration, its information and its processing over that copy, and hands out the columns of the full
// and of the reduced records. GUI thread only.
class CXBPProbeDrop : public virtual CProbeDrop {
 public:
  CXBPProbeDrop(CVerudUvizezApplication* application, const CXBPProbeConfiguration& configuration);
  ~CXBPProbeDrop() override;

  // The calibration dialog on the drop's configuration; true when accepted.
  virtual bool EditCalibration();
  // The dialog, then, when accepted, every record processed anew and the displays told.
  virtual bool EditCalibrationAndReprocess();
  // The depth equation dialog, then the same.
  virtual bool EditConfigurationAndReprocess();

  void SetInformation(CProbeDropFile& reader) override;
  // Above the default capacity (five minutes of every sample at 16,000 a second: 4,800,000); a file of more
  // rows would take, with its messages, more memory than the program may use.
  std::uint32_t GetMaximumStoredRows() const override { return 5000000; }
  CElementFrame* CreateFrame() override;
  CDataWrapper* NewDataWrapper(int dataId) override;
  CDataWrapper* GetDataWrapper(int dataId) override;
  void GetAttributeDouble(int id, double* out) override;
  void GetAttributeBool(int id, bool* out) override;
  // The launch and termination indexes count the rows the drop shows and writes (views, message formats,
  // SetLaunchRecord): the reduced records. A full-record index would point ten times too far into those rows,
  // past the end of most of them, and the messages would start and stop at the wrong depth. -1 while unset.
  void GetAttributeInt(int id, int* out) override;

  const CProbeConfiguration& GetProbeConfiguration() const override { return *configuration; }
  const CProbeDropProcessing& GetProcessing() const override { return processing; }
  const CProbeDropInformation& GetInformation() const override { return information; }
  CProbeConfiguration& GetProbeConfiguration() override { return *configuration; }
  CProbeDropProcessing& GetProcessing() override { return processing; }
  CProbeDropInformation& GetInformation() override { return information; }
  // The typed accessors stand for the family's own, a read-only and a modifiable form each: they answer the
  // same members as the base's, so nothing overrides them and they are no virtuals.
  CXBPProbeConfiguration& GetXBPConfiguration() { return *configuration; }
  const CXBPProbeConfiguration& GetXBPConfiguration() const { return *configuration; }
  CXBPProcessing& GetXBPProcessing() { return processing; }
  const CXBPProcessing& GetXBPProcessing() const { return processing; }

  static constexpr const char* kFrameKind = "XBPProbeDrop";

 private:
  CProbeDropInformation information;
  std::unique_ptr<CXBPProbeConfiguration> configuration;
  CXBPProcessing processing;
  CProbeDropColumnCache columns;
};

class CXBPProbeDropAcquisition;

// What the unit's XBP task tells a live drop.
class CXBPAcquisitionBridgeImpl : public CXBPAcquisitionBridge {
 public:
  explicit CXBPAcquisitionBridgeImpl(CXBPProbeDropAcquisition* acquisition) : acquisition(acquisition) {}
  void SetLinkBroken(bool broken) override;
  void AddLostRecords(std::uint32_t count) override;
  void AddRecordGap(std::uint32_t count, std::uint32_t bound) override;
  void AddPacket(const CXBPRawRecord& packet) override;
  void AddProbeLoadPhase(std::string text) override;
  void TerminateWithMessage(std::string text) override;
  bool IsEnded() override;
  bool HasLaunched() override;
  void SetStateSpentCanister() override;
  void SetStateLoadProbe() override;
  void SetStateWaitingForLaunch() override;
  void SetStateInProgress() override;
  void SetStateTerminated() override;
  void SetDeviceInformation(std::string name, std::string typeName, std::string partNumber,
                            std::string serialNumber) override;

 private:
  CXBPProbeDropAcquisition* acquisition;  // the drop that owns this bridge
};

// The XBP family's calls of its unit.
using XBPUnitCalls =
    CProbeUnitCalls<CXBPProbeDropDevice, CXBPAcquisitionBridge, &CVerudUvizezDataAcquisitionDevices::SelectXBPDevice,
                    &CVerudUvizezDataAcquisitionDevices::SelectXBPDevice, &CVerudUvizezDataAcquisitionDevices::FindXBPDevice,
                    &CXBPProbeDropDevice::CheckReadyForXBPProbeDrop, &CXBPProbeDropDevice::StartXBPProbeDrop>;

// The live XBP drop: the calibration dialog before the start, the unit's XBP task through the bridge, every
// packet into the processing, the operator's launch ("Start Probe Drop"), and the end at the terminal depth,
// when the store of the longest acquisition is full (launched or not), by the operator, or when the unit's
// task fails (its reason as the drop's message).
class CXBPProbeDropAcquisition
    : public CProbeUnitDropAcquisition<CXBPProbeDropAcquisition, CXBPProbeDrop, XBPUnitCalls, CXBPAcquisitionBridgeImpl> {
 public:
  CXBPProbeDropAcquisition(CVerudUvizezApplication* application, const CXBPProbeConfiguration& configuration,
                           const CProbeDropConfiguration& dropConfiguration);

  // AddPacket is this class's own; the load phases and the end with a message are the live drop base's, which
  // every family's bridge reaches alike.
  virtual void AddPacket(const CXBPRawRecord& packet);
  // The operator's launch at the newest record. It answers whether the launch was set now, because the live
  // frame may retire its button only then: an XBP drop has no other launch, so a press before the first data
  // that retired it would leave the drop unable to launch and its profile never taken.
  bool StartDropManually();

  // Launch and termination as rows of the reduced table, as the drop gives them: a sample index is no row.
  void GetAttributeInt(int id, int* out) override;
  // The calibration dialog: the drop starts only when the operator accepts it.
  bool CanStart() override;
  void PollProcessing() override;
  // Also forgets the stored launch: a restarted acquisition would otherwise take the run before's launch.
  void ResetProcessing() override;


 private:
};
