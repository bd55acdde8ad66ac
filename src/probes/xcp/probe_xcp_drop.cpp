#include "probes/xcp/probe_xcp_drop.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <cstdint>

#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "dropfiles/probe_drop_file.h"
#include "foundation/invalid_value.h"
#include "foundation/user_interaction.h"
#include "framework/veruduvizez_application.h"
#include "geomag/magnetic_field_error.h"
#include "probes/probe_drop_errors.h"
#include "probes/xcp/probe_xcp_record_wrappers.h"
#include "probes/xcp/probe_xcp_zr12a_log.h"

namespace {

std::unique_ptr<CXCPProbeConfiguration> DropSettings(const CXCPProbeConfiguration& source,
                                                     CXCPProbeDrop::Settings settings) {
  std::unique_ptr<CXCPProbeConfiguration> copy = source.CloneXCP();
  if (settings == CXCPProbeDrop::Settings::Defaults) {
    copy->SetDefaults();
    copy->GetCalibration() = CXCPCalibration();
  }
  return copy;
}


}  // namespace

CXCPProbeDrop::CXCPProbeDrop(CVerudUvizezApplication* application, const CXCPProbeConfiguration& source,
                             Settings settings)
    : CProbeDrop(application), configuration(DropSettings(source, settings)), processing(*configuration, field) {}

CXCPProbeDrop::~CXCPProbeDrop() = default;

void CXCPProbeDrop::ReprocessAndNotify(const std::string& change) {
  processing.ProcessNewRecords();
  NotifyChanged();
  TellIfStoredValuesKept(change);
}

// A file of processed values keeps them through every rebuild (see HoldsStoredValues): the operator must not
// take the drop's currents for ones computed with what was just changed.
void CXCPProbeDrop::TellIfStoredValuesKept(const std::string& change) {
  if (!processing.HoldsStoredValues()) return;
  ShowMessage("The currents of the drop \"" + GetName() + "\" could not be computed anew with the new " + change +
              ": its file holds the processed values without the unit's raw channels. The drop keeps the values "
              "its file stored.");
}

void CXCPProbeDrop::ResetLaunch() {
  CProbeDrop::ResetLaunch();
  TellIfStoredValuesKept("launch time");
}

void CXCPProbeDrop::SetLaunchRecord(int index) {
  CProbeDrop::SetLaunchRecord(index);
  TellIfStoredValuesKept("launch time");
}

bool CXCPProbeDrop::Configure() {
  if (!configuration->Configure()) return false;
  ReprocessAndNotify("probe configuration");
  return true;
}

bool CXCPProbeDrop::EditCalibration() {
  CXCPCalibration& calibration = configuration->GetCalibration();
  if (!calibration.ShowDialog()) return false;
  if (!calibration.ProbeSerialNumber.empty() && calibration.ProbeSerialNumber != information.GetProbeSerialNumber())
    information.SetProbeSerialNumber(calibration.ProbeSerialNumber);
  ReprocessAndNotify("calibration");
  return true;
}

bool CXCPProbeDrop::EditGeomagneticField() {
  GivePositionToField();
  if (!field.ShowDialog()) return false;
  TakePositionFromField();
  return true;
}

// The field is for the drop's own position, or for none: a drop without a fix gives it none (copying its
// missing coordinates would put the field at 0 N 0 E).
void CXCPProbeDrop::GivePositionToField() {
  const double latitude = information.GetLatitude(), longitude = information.GetLongitude();
  if (field.HasPosition() && field.GetLatitude() == latitude && field.GetLongitude() == longitude) return;
  field.SetLatitude(latitude);
  field.SetLongitude(longitude);
}

// Components typed by hand belong to no place: such a field clears its position, and copying that
// would move the drop to 0 N 0 E. Only a field that has a position gives it to the drop.
bool CXCPProbeDrop::TakePositionFromField() {
  if (!field.HasPosition()) return false;
  information.SetPosition(field.GetLatitude(), field.GetLongitude());
  return true;
}

bool CXCPProbeDrop::EditGeomagneticFieldAndReprocess() {
  if (!EditGeomagneticField()) return false;
  TakePositionFromField();
  ReprocessAndNotify("geomagnetic field");
  return true;
}

void CXCPProbeDrop::SetInformation(CProbeDropFile& reader) {
  CProbeDropFile::CProgressDisplay& progress = reader.GetProgressDisplay();
  const double latitude = reader.GetLatitude();
  const double longitude = reader.GetLongitude();
  std::uint32_t year = 0, month = 0, day = 0;
  if (!reader.GetDropDate(year, month, day)) year = month = day = 0;
  std::string fieldFailure;
  // A file without a position gives no place to compute the field at (0 N 0 E is not one).
  if (IsInvalidValue(latitude) || IsInvalidValue(longitude)) {
    fieldFailure = "the drop has no position.";
  } else {
    try {
      field.Calculate(latitude, longitude, 0.0, static_cast<int>(year),
                      static_cast<int>(month), static_cast<int>(day));
    } catch (const CMagneticFieldError& error) {
      fieldFailure = error.GetMessage();
    }
  }
  CProbeDrop::SetInformation(reader);
  configuration->LoadFromProbeDropFile(reader);
  processing.LoadFromDropFile(reader);
  information.SetLaunchTimeFromOffset(processing.GetDropDuration());
  // A zero field gives no velocities: the drop opens, but the operator must hear why its currents are missing.
  // A file of processed values shows its own, which no field changes. A drop the operator cancelled does
  // not open.
  if (!fieldFailure.empty() && progress.ShouldContinue())
    ShowMessage("The geomagnetic field of the drop \"" + GetName() + "\" could not be computed: " + fieldFailure +
                (processing.HoldsStoredValues()
                     ? " The drop shows the currents its file stored."
                     : " The velocities stay missing until the field is set with \"Edit Geomagnetic Field...\"."));
}

CElementFrame* CXCPProbeDrop::CreateFrame() {
  if (CElementFrame* frame = CreateRegisteredFrame(kFrameKind)) return frame;
  return CProbeDrop::CreateFrame();
}

bool CXCPProbeDrop::WriteZR12aDataFile(const std::string& path) const {
  CXCPZR12aDataFile file(*this);
  return file.Write(path);
}

CDataWrapper* CXCPProbeDrop::NewDataWrapper(int dataId) {
  return VerudUvizez::XCP::Wrappers::NewColumn(dataId, processing.GetRecords());
}

CDataWrapper* CXCPProbeDrop::GetDataWrapper(int dataId) {
  const int key = dataId == 5 ? 3 : dataId;
  return columns.Get(key, [this](int id) { return NewDataWrapper(id); });
}

void CXCPProbeDrop::GetAttributeDouble(int id, double* out) {
  const CXCPCalibration& c = configuration->GetCalibration();
  // The calibration's temperature polynomial, its correction and the gains, in attribute order from 4104.
  const double gains[] = {c.TemperatureCoefficient1, c.TemperatureCoefficient2, c.TemperatureCoefficient3,
                          c.TemperatureCoefficient4, c.TemperatureCoefficient5, c.TemperatureCoefficient6,
                          c.TemperatureCorrection1,  c.TemperatureCorrection2,  c.Gcca1,
                          c.Gcca2,                   c.Gcca3,                   c.Gccp1,
                          c.Gccp2,                   c.Gccp3,                   c.Gefa1,
                          c.Gefa2,                   c.Gefa3,                   c.Gefp1,
                          c.Gefp2,                   c.Gefp3,                   c.Gcora1,
                          c.Gcora2,                  c.Gcora3,                  c.Gcorp1,
                          c.Gcorp2,                  c.Gcorp3,                  c.Gcvfa,
                          c.Gcvfp,                   c.Gevfa,                   c.Gevfp,
                          c.ProbeArea};
  static_assert(sizeof gains / sizeof gains[0] == XCPAttribute::ProbeArea - XCPAttribute::TemperatureCoefficient1 + 1);
  if (id >= XCPAttribute::TemperatureCoefficient1 && id <= XCPAttribute::ProbeArea) {
    *out = gains[id - XCPAttribute::TemperatureCoefficient1];
    return;
  }
  switch (id) {
    case XCPAttribute::DepthCoefficient1: *out = c.DepthCoefficient1; break;
    case XCPAttribute::DepthCoefficient1 + 1: *out = c.DepthCoefficient2; break;
    case XCPAttribute::DepthCoefficient1 + 2: *out = c.DepthCoefficient3; break;
    case XCPAttribute::DepthCoefficient1 + 3: *out = 0.0; break;
    case XCPAttribute::HorizontalIntensity: *out = field.GetHorizontalIntensity() * 1e-9; break;
    case XCPAttribute::VerticalIntensity: *out = field.GetVerticalIntensity() * 1e-9; break;
    case XCPAttribute::DeclinationReal: *out = field.GetDeclination().real(); break;
    case XCPAttribute::DeclinationImaginary: *out = field.GetDeclination().imag(); break;
    default: CProbeDrop::GetAttributeDouble(id, out); break;
  }
}

void CXCPProbeDrop::GetAttributeBool(int id, bool* out) {
  switch (id) {
    case XCPAttribute::ProbeKindXCP: *out = true; break;
    case XCPAttribute::TiltCorrection: *out = configuration->IsTiltCorrectionEnabled(); break;
    case XCPAttribute::TrueNorth: *out = configuration->UsesTrueNorth(); break;
    default: CProbeDrop::GetAttributeBool(id, out); break;
  }
}

// ---- Bridge

void CXCPAcquisitionBridgeImpl::AddRecord(const CXCPRawRecord& record) { acquisition->AddRecord(record); }
void CXCPAcquisitionBridgeImpl::SetLinkBroken(bool broken) { acquisition->SetLinkBroken(broken); }

void CXCPAcquisitionBridgeImpl::AddLostRecords(std::uint32_t count) { acquisition->AddLostRecords(count); }
void CXCPAcquisitionBridgeImpl::AddRecordGap(std::uint32_t count, std::uint32_t) {
  acquisition->GetXCPProcessing().AddLostRecords(count);
}

void CXCPAcquisitionBridgeImpl::AddProbeLoadPhase(std::string text) { acquisition->AddProbeLoadPhase(text); }
void CXCPAcquisitionBridgeImpl::TerminateWithMessage(std::string text) { acquisition->TerminateWithMessage(text); }
bool CXCPAcquisitionBridgeImpl::IsEnded() { return !acquisition->IsActive(); }
bool CXCPAcquisitionBridgeImpl::HasLaunched() { return acquisition->GetXCPProcessing().GetLaunchIndex() >= 0; }
void CXCPAcquisitionBridgeImpl::SetDeviceInformation(std::string name, std::string typeName, std::string partNumber,
                                                     std::string serialNumber) {
  CProbeDropInformation& information = acquisition->GetInformation();
  information.SetDeviceName(name);
  information.SetDeviceTypeName(typeName);
  information.SetDevicePartNumber(partNumber);
  information.SetDeviceSerialNumber(serialNumber);
}

// ---- Live drop

CXCPProbeDropAcquisition::CXCPProbeDropAcquisition(CVerudUvizezApplication* application,
                                                   const CXCPProbeConfiguration& configuration,
                                                   const CProbeDropConfiguration& dropConfiguration)
    : CProbeDrop(application), CProbeUnitDropAcquisition(application, dropConfiguration, configuration, Settings::Copy) {}

void CXCPProbeDropAcquisition::AddRecord(const CXCPRawRecord& record) { GetXCPProcessing().ProcessRecord(record); }

bool CXCPProbeDropAcquisition::CanStart() {
  fieldFollowsPosition = false;
  return EditCalibration() && EditGeomagneticField();
}

void CXCPProbeDropAcquisition::StartWithConfiguredDevice() {
  // A start without the dialogs has no field the operator confirmed: without one computed at the drop's
  // position the drop would measure no current at all.
  CProbeDropAcquisition::StartWithConfiguredDevice();
  fieldFollowsPosition = true;
  fieldTried = false;
  ComputeFieldAtDropPosition();
}

void CXCPProbeDropAcquisition::CaptureLocation() {
  CProbeDropAcquisition::CaptureLocation();
  if (fieldFollowsPosition && GetXCPProcessing().GetLaunchIndex() < 0) ComputeFieldAtDropPosition();
}

void CXCPProbeDropAcquisition::ComputeFieldAtDropPosition() {
  const CProbeDropInformation& information = GetInformation();
  const double latitude = information.GetLatitude(), longitude = information.GetLongitude();
  if (IsInvalidValue(latitude) || IsInvalidValue(longitude)) return;  // no position yet: no field
  if (fieldTried && latitude == fieldLatitude && longitude == fieldLongitude) return;
  fieldTried = true;
  fieldLatitude = latitude;
  fieldLongitude = longitude;
  boost::posix_time::ptime when = information.GetDropTime();
  if (when.is_special()) when = boost::posix_time::second_clock::universal_time();
  const boost::gregorian::date day = when.date();
  try {
    GetMagneticField().Calculate(latitude, longitude, 0.0, day.year(),
                                 day.month(), day.day());
  } catch (const CMagneticFieldError& error) {
    // A start without questions shows no dialog: without this text a drop that measures no current because
    // it has no field would say why nowhere.
    GetInformation().AddProbeLoadPhase("The geomagnetic field could not be computed: " + error.GetMessage());
  }
}

void CXCPProbeDropAcquisition::PollProcessing() {
  const CXCPProcessing& processing = GetXCPProcessing();
  // No wait count for missing data and no verifying state (a launch being verified leaves the state as it
  // was): the processing's own rules end the profile.
  if (processing.GetState() == CProbeDropProcessing::PhaseAwaitingLaunch)
    SetWaitingForLaunchState();
  else if (processing.GetState() == CProbeDropProcessing::PhaseLaunched)
    SetInProgressState();
  // The confirmed launch advances the naming's sequence number as every other family's does: with the naming
  // set to advance at launch, an XCP drop that left it would hand its number, and so its name and its
  // files' names, to the next drop.
  if (!launchAnnounced && processing.GetLaunchIndex() >= 0) {
    launchAnnounced = true;
    OnLaunchDetected();
  }
  switch (processing.GetTerminationReason()) {
    case CXCPProcessing::kEndedAtLastRecord: TerminateByOperator(); break;
    case CXCPProcessing::kEndedAtTerminalDepth: TerminateAtTerminalDepth(); break;
    case CXCPProcessing::kEndedNoSignal: TerminateNoData(); break;
    default: break;
  }
}

void CXCPProbeDropAcquisition::ResetProcessing() {
  CProbeDropAcquisition::ResetProcessing();
  launchAnnounced = false;
  GetInformation().SetProbeSerialNumber(GetXCPConfiguration().GetCalibration().ProbeSerialNumber);
}
