#pragma once
#include <memory>
#include <string>

#include "acquisition/xcp_probe_drop_device.h"
#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "foundation/event.h"
#include "geomag/magnetic_field.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_acquisition.h"
#include "probes/probe_drop_column_cache.h"
#include "probes/probe_drop_information.h"
#include "probes/probe_unit_drop_acquisition.h"
#include "probes/probe_unit_link.h"
#include "probes/xcp/probe_xcp_configuration.h"
#include "probes/xcp/probe_xcp_processing.h"

// Drop attributes of the XCP family.
namespace XCPAttribute {
inline constexpr int DepthCoefficient1 = 1021;  // to 1023; 1024 answers 0
inline constexpr int HorizontalIntensity = 4100;  // tesla
inline constexpr int VerticalIntensity = 4101;    // tesla
inline constexpr int DeclinationReal = 4102;
inline constexpr int DeclinationImaginary = 4103;
inline constexpr int TemperatureCoefficient1 = 4104;  // to 4109, then the calibration's gains to 4134
inline constexpr int ProbeArea = 4134;
inline constexpr int ProbeKindXCP = 2003;
inline constexpr int TiltCorrection = 4200;
inline constexpr int TrueNorth = 4201;
}  // namespace XCPAttribute

// A stored or live XCP drop: temperature and the two current components against depth. It holds its own
// copy of the XCP configuration (with the probe's calibration), its information, the geomagnetic field at
// its position and its processing over those, and hands out the columns of its records. Sea and air drops
// differ only by the class of that configuration, which the drop's copy keeps, so one drop class serves both
// platforms and the platform names below are this class. GUI thread only.
class CXCPProbeDrop : public virtual CProbeDrop {
 public:
  // A live drop works on a copy of the configuration that made it; a stored drop starts from the defaults of
  // that configuration's class and takes what its file gives.
  enum class Settings { Copy, Defaults };
  CXCPProbeDrop(CVerudUvizezApplication* application, const CXCPProbeConfiguration& configuration,
                Settings settings);
  ~CXCPProbeDrop() override;

  // The calibration dialog on the drop's configuration; when accepted the calibration's probe serial number
  // (when it has one) becomes the drop's, and every record is processed anew. A drop whose file held only
  // processed values keeps them after this step, the field step and the configuration's, and the operator
  // is told.
  virtual bool EditCalibration();
  // The field at the drop's position, confirmed by the operator; the position the dialog leaves becomes the
  // drop's when the field has one (components typed by hand have none and leave the drop's position alone).
  // Nothing is reprocessed.
  virtual bool EditGeomagneticField();
  // The same, then every record processed anew and the displays told.
  virtual bool EditGeomagneticFieldAndReprocess();
  bool Configure() override;
  bool EditProbeConfiguration() override { return Configure(); }
  // The probe serial number is the calibration's: shown, never edited here. At the start the sequence number
  // can still be changed; later neither can.
  bool EditInformationAtStart() override { return GetInformation().ShowEditDialogSerialNumberFixed(); }
  bool EditInformation() override { return GetInformation().ShowEditDialogSerialAndSequenceNumberFixed(); }
  // A drop of stored processed values keeps its launch and values; the operator is told.
  void ResetLaunch() override;
  void SetLaunchRecord(int index) override;

  // Loads the drop from a stored file. A field that cannot be computed for the file's position and date, or
  // for a file without a position, is told to the operator: the drop still opens, its velocities missing
  // until the field is set.
  void SetInformation(CProbeDropFile& reader) override;
  // An XCP record holds several times an XBT record's values.
  std::uint32_t GetMaximumStoredRows() const override { return 1000000; }
  CElementFrame* CreateFrame() override;
  // The drop as the older ZR12A unit's XCP log; false when the file could not be written.
  bool WriteZR12aDataFile(const std::string& path) const;
  CDataWrapper* NewDataWrapper(int dataId) override;
  // Ids 3 and 5 (depth, depth by custom coefficients) answer one and the same column.
  CDataWrapper* GetDataWrapper(int dataId) override;
  void GetAttributeDouble(int id, double* out) override;
  void GetAttributeBool(int id, bool* out) override;

  const CProbeConfiguration& GetProbeConfiguration() const override { return *configuration; }
  const CXCPProcessing& GetProcessing() const override { return processing; }
  const CProbeDropInformation& GetInformation() const override { return information; }
  CProbeConfiguration& GetProbeConfiguration() override { return *configuration; }
  CXCPProcessing& GetProcessing() override { return processing; }
  CProbeDropInformation& GetInformation() override { return information; }
  // The XCP-typed configuration accessors (read-only and writable) are GetXCPConfiguration: the live drop,
  // which this class is also the base of, has GetConfiguration already, for its drop configuration.
  const CProbeDropInformation& GetXCPInformation() const { return information; }
  CXCPProbeConfiguration& GetXCPConfiguration() { return *configuration; }
  const CXCPProbeConfiguration& GetXCPConfiguration() const { return *configuration; }
  CXCPProcessing& GetXCPProcessing() { return processing; }
  const CXCPProcessing& GetXCPProcessing() const { return processing; }
  CMagneticField& GetMagneticField() { return field; }
  const CMagneticField& GetMagneticField() const { return field; }

  static constexpr const char* kFrameKind = "XCPProbeDrop";

 private:
  // Every record processed anew after the named change, and the displays told.
  void ReprocessAndNotify(const std::string& change);
  void TellIfStoredValuesKept(const std::string& change);
  void GivePositionToField();
  bool TakePositionFromField();

  std::unique_ptr<CXCPProbeConfiguration> configuration;
  CProbeDropInformation information;
  CMagneticField field;
  CXCPProcessing processing;
  CProbeDropColumnCache columns;
};

using CXCPProbeDropSea = CXCPProbeDrop;
using CXCPProbeDropAir = CXCPProbeDrop;

class CXCPProbeDropAcquisition;

// What the unit's XCP task tells a live drop.
class CXCPAcquisitionBridgeImpl : public CXCPAcquisitionBridge {
 public:
  explicit CXCPAcquisitionBridgeImpl(CXCPProbeDropAcquisition* acquisition) : acquisition(acquisition) {}
  void SetLinkBroken(bool broken) override;
  void AddLostRecords(std::uint32_t count) override;
  void AddRecordGap(std::uint32_t count, std::uint32_t bound) override;
  void AddRecord(const CXCPRawRecord& record) override;
  void AddProbeLoadPhase(std::string text) override;
  void TerminateWithMessage(std::string text) override;
  bool IsEnded() override;
  bool HasLaunched() override;
  void SetDeviceInformation(std::string name, std::string typeName, std::string partNumber,
                            std::string serialNumber) override;

 private:
  CXCPProbeDropAcquisition* acquisition;  // the drop that owns this bridge
};

// The XCP family's calls of its unit.
using XCPUnitCalls =
    CProbeUnitCalls<CXCPProbeDropDevice, CXCPAcquisitionBridge, &CVerudUvizezDataAcquisitionDevices::SelectXCPDevice,
                    &CVerudUvizezDataAcquisitionDevices::SelectXCPDevice, &CVerudUvizezDataAcquisitionDevices::FindXCPDevice,
                    &CXCPProbeDropDevice::CheckReadyForXCPProbeDrop, &CXCPProbeDropDevice::StartXCPProbeDrop>;

// The live XCP drop: the calibration and geomagnetic-field dialogs before the start, the unit's XCP task
// through the bridge, every sample into the processing, and the end at the terminal depth, when the probe's
// signal is lost, or by the operator. A confirmed launch advances the drop naming's sequence like every
// other family's, so successive XCP drops get names of their own. AddRecord, AddProbeLoadPhase (the
// acquisition base's) and CreateAcquisitionFrame stand for the family's own virtuals: nothing derives from
// this class, and the bridge and the unit calls reach them through the template's type, not a table.
class CXCPProbeDropAcquisition
    : public CProbeUnitDropAcquisition<CXCPProbeDropAcquisition, CXCPProbeDrop, XCPUnitCalls, CXCPAcquisitionBridgeImpl> {
 public:
  CXCPProbeDropAcquisition(CVerudUvizezApplication* application, const CXCPProbeConfiguration& configuration,
                           const CProbeDropConfiguration& dropConfiguration);

  void AddRecord(const CXCPRawRecord& record);

  // The calibration, then the geomagnetic field: both must be confirmed.
  bool CanStart() override;
  // The start without questions (a host computer's): nobody confirms a field, so the drop takes the one the
  // shipped models give at its position and date, as the dialog would offer it, and follows the position
  // the drop takes up to the launch.
  void StartWithConfiguredDevice() override;
  void CaptureLocation() override;
  void PollProcessing() override;
  void ResetProcessing() override;
  // The live frame: the one the frame registry holds for the XCP drop.
  CElementFrame* CreateAcquisitionFrame() { return CreateFrame(); }

 private:
  void ComputeFieldAtDropPosition();

  bool launchAnnounced = false;
  bool fieldFollowsPosition = false;  // a start without questions: the field is computed, not confirmed
  bool fieldTried = false;            // the field was computed (or failed) at the position below
  double fieldLatitude = 0.0, fieldLongitude = 0.0;
};

using CXCPProbeDropAcquisitionSea = CXCPProbeDropAcquisition;
using CXCPProbeDropAcquisitionAir = CXCPProbeDropAcquisition;
