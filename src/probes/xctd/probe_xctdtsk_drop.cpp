#include "probes/xctd/probe_xctdtsk_drop.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/date_time/posix_time/time_formatters.hpp>

#include "framework/veruduvizez_application.h"
#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "dropfiles/probe_drop_file.h"
#include "foundation/paths.h"
#include "foundation/user_interaction.h"
#include "probes/xctd/probe_xctdtsk_record_wrappers.h"

namespace {
std::unique_ptr<CXCTDTSKProcessing> NewProcessing(CXCTDTSKProbeConfiguration* configuration) {
  if (&XCTDTSKModelOf(*configuration) == &XCTDTSKModels::XCTD01Air)
    return std::make_unique<CXCTDTSKAirProcessing>(configuration);
  return std::make_unique<CXCTDTSKSeaProcessing>(configuration);
}
}  // namespace

const char* const CXCTDTSKProbeDropAcquisition::kCalibrationQuestion =
    "There were problems acquiring calibration data from the XCTD probe.\n\nTry initializing probe again?";
const char* const CXCTDTSKProbeDropAcquisition::kLaunchQuestion =
    "               The time given to launch the XCTD probe has expired.\n"
    " The probe may still be launched, but the battery inside the probe may\n"
    "die before the probe can reach terminal depth, resulting in loss of data.\n\n"
    "                     Proceed with launching the probe anyway?\n";

CXCTDTSKProbeDrop::CXCTDTSKProbeDrop(CVerudUvizezApplication* application,
                                     const CXCTDTSKProbeConfiguration& source)
    : CProbeDrop(application), configuration(source.CloneXCTDTSK()), processing(NewProcessing(configuration.get())) {}

CXCTDTSKProbeDrop::~CXCTDTSKProbeDrop() = default;

bool CXCTDTSKProbeDrop::EditProbeCalibration() {
  if (!configuration->EditCalibration()) return false;
  processing->Reprocess();
  NotifyChanged();
  return true;
}

void CXCTDTSKProbeDrop::SetInformation(CProbeDropFile& reader) {
  CProbeDropFile::CProgressDisplay& progress = reader.GetProgressDisplay();
  CProbeDrop::SetInformation(reader);
  configuration->LoadFromProbeDropFile(reader);
  const bool raw = reader.HasRawXCTDFrames() && reader.AreXCTDFramesSynchronized();
  // A raw file that did not open, or holds no word, would otherwise open as an empty drop.
  if (raw && reader.GetPointCount() == 0) ThrowError<CXCTDTSKRawFileEmptyError>();
  if (raw)
    processing->Initialize();
  else
    information.CopyFrom(reader);
  processing->LoadFromDropFile(reader, progress);
  if (raw) {
    information.SetFileName(reader.GetFileName());
    information.SetProbeSerialNumber(processing->GetEEPROMImage().GetSerialNumber());
    information.SetProbeTypeName(configuration->GetTypeName());
    information.SetProbePartNumber(configuration->GetPartNumber());
    SetName(GetFileNameOfPath(reader.GetFileName()));
  } else {
    information.SetLaunchTimeFromOffset(processing->GetDropDuration());
  }
}

CElementFrame* CXCTDTSKProbeDrop::CreateFrame() {
  if (CElementFrame* frame = CreateRegisteredFrame("XCTDProbeDrop")) return frame;
  return CProbeDrop::CreateFrame();
}

CDataWrapper* CXCTDTSKProbeDrop::NewDataWrapper(int dataId) {
  return VerudUvizez::XCTDTSK::Wrappers::NewColumn(dataId == 20 ? 11 : dataId, processing->GetRecordList());
}

CDataWrapper* CXCTDTSKProbeDrop::GetDataWrapper(int dataId) {
  const int key = dataId == 20 ? 11 : dataId;  // both read the plain sound velocity
  return columns.Get(key, [this](int id) { return NewDataWrapper(id); });
}

void CXCTDTSKProbeDrop::GetIndexedAttributeInt(int id, int index, int* out) {
  if (id != XCTDAttribute::RawFrame) return CProbeDrop::GetIndexedAttributeInt(id, index, out);
  std::uint32_t frame = static_cast<std::uint32_t>(*out);
  processing->GetRecordRawFrame(index, frame);
  *out = static_cast<int>(frame);
}

void CXCTDTSKProbeDrop::GetAttributeDouble(int id, double* out) {
  CXCTDTSKProbeConfiguration& c = *configuration;
  switch (id) {
    case 1021: *out = c.GetFallRateCoefficientA(); break;
    case 1022: *out = c.GetFallRateCoefficientB(); break;
    case 1023: *out = c.GetFallRateCoefficientC(); break;
    case 1024: *out = c.GetProbeDepthCoefficientD(); break;
    case 1101: *out = c.GetProbeTemperatureCoefficientA(); break;
    case 1102: *out = c.GetProbeTemperatureCoefficientB(); break;
    case 1103: *out = c.GetProbeTemperatureCoefficientC(); break;
    case 1104: *out = c.GetProbeTemperatureCoefficientD(); break;
    case 1201: *out = c.GetProbeConductivityCoefficientA(); break;
    case 1202: *out = c.GetProbeConductivityCoefficientB(); break;
    case 1203: *out = c.GetProbeConductivityCoefficientC(); break;
    case 1204: *out = c.GetProbeConductivityCoefficientD(); break;
    default: CProbeDrop::GetAttributeDouble(id, out); break;
  }
}

void CXCTDTSKProbeDrop::GetAttributeBool(int id, bool* out) {
  if (id == XCTDAttribute::ProbeKindXCTD || id == XCTDTSKModelOf(*configuration).modelId)
    *out = true;
  else
    CProbeDrop::GetAttributeBool(id, out);
}

void CXCTDTSKRawFileEmptyError::AddOwnMessages() const {
  AddMessage("The file cannot be read or holds no raw XCTD words.");
}

// ---- Bridge

void CXCTDTSKAcquisitionBridgeImpl::AddRawWord(std::uint32_t word) { acquisition->AddRawWord(word); }
void CXCTDTSKAcquisitionBridgeImpl::SetLinkBroken(bool broken) { acquisition->SetLinkBroken(broken); }

void CXCTDTSKAcquisitionBridgeImpl::AddLostRecords(std::uint32_t count) { acquisition->AddLostRecords(count); }
void CXCTDTSKAcquisitionBridgeImpl::AddRecordGap(std::uint32_t count, std::uint32_t) {
  acquisition->GetXCTDProcessing().AddLostFrames(count);
}

void CXCTDTSKAcquisitionBridgeImpl::AddProbeLoadPhase(std::string text) { acquisition->AddProbeLoadPhase(text); }
void CXCTDTSKAcquisitionBridgeImpl::TerminateWithMessage(std::string text) { acquisition->TerminateWithMessage(text); }
bool CXCTDTSKAcquisitionBridgeImpl::IsEnded() { return !acquisition->IsActive(); }
bool CXCTDTSKAcquisitionBridgeImpl::IsWaitingForLaunch() {
  return !acquisition->IsAirLaunched() && acquisition->GetState() == StateWaitingForLaunch;
}
bool CXCTDTSKAcquisitionBridgeImpl::IsInProgress() {
  return !acquisition->IsAirLaunched() && acquisition->GetState() == StateInProgress;
}
void CXCTDTSKAcquisitionBridgeImpl::SetStateIdle() { acquisition->ResetState(); }
void CXCTDTSKAcquisitionBridgeImpl::SetStateSpentCanister() { acquisition->SetSpentCanisterState(); }
void CXCTDTSKAcquisitionBridgeImpl::SetStateLoadProbe() { acquisition->SetLoadProbeState(); }
void CXCTDTSKAcquisitionBridgeImpl::SetStateInitializing() { acquisition->SetInitializingState(); }
void CXCTDTSKAcquisitionBridgeImpl::SetStateWaitingForData() { acquisition->SetWaitingForDataState(); }
void CXCTDTSKAcquisitionBridgeImpl::SetStateWaitingForLaunch() { acquisition->SetWaitingForLaunchState(); }
void CXCTDTSKAcquisitionBridgeImpl::SetStateInProgress() { acquisition->SetInProgressState(); }
void CXCTDTSKAcquisitionBridgeImpl::SetStateTerminated() { acquisition->SetTerminatedState(); }
std::string CXCTDTSKAcquisitionBridgeImpl::GetDropText() {
  return acquisition->IsAirLaunched() ? std::string() : acquisition->GetXCTDConfiguration().GetNameWithPartNumber();
}
void CXCTDTSKAcquisitionBridgeImpl::SetDeviceInformation(std::string name, std::string typeName,
                                                         std::string partNumber, std::string serialNumber) {
  CProbeDropInformation& information = acquisition->GetInformation();
  information.SetDeviceName(name);
  information.SetDeviceTypeName(typeName);
  information.SetDevicePartNumber(partNumber);
  information.SetDeviceSerialNumber(serialNumber);
}
void CXCTDTSKAcquisitionBridgeImpl::SetStateAirInitializing() { acquisition->SetInitializingState(); }
void CXCTDTSKAcquisitionBridgeImpl::OnThresholdTransferFailed() {
  acquisition->TerminateThresholdTransferFailed();
}
void CXCTDTSKAcquisitionBridgeImpl::SetStateAirWaitingForLaunch() { acquisition->SetWaitingForLaunchState(); }
bool CXCTDTSKAcquisitionBridgeImpl::SetLaunchDetected() {
  auto* air = dynamic_cast<CXCTDTSKAirProcessing*>(&acquisition->GetXCTDProcessing());
  return air != nullptr && (air->SignalLaunch() || air->IsLaunchSignalled());
}
bool CXCTDTSKAcquisitionBridgeImpl::HasCalibrationData() {
  return !acquisition->GetXCTDProcessing().IsEEPROMIncomplete();
}
namespace {
const CXCTDTSK01AirProbeConfiguration* AirConfiguration(CXCTDTSKProbeDropAcquisition* acquisition) {
  return dynamic_cast<const CXCTDTSK01AirProbeConfiguration*>(&acquisition->GetXCTDConfiguration());
}
}  // namespace
unsigned CXCTDTSKAcquisitionBridgeImpl::GetInitialSignalLevel() {
  const auto* air = AirConfiguration(acquisition);
  return air ? air->GetInitialSignalLevel() : 5;
}
unsigned CXCTDTSKAcquisitionBridgeImpl::GetLaunchReductionFactor() {
  const auto* air = AirConfiguration(acquisition);
  return air ? air->GetLaunchReductionFactor() : 100;
}
unsigned CXCTDTSKAcquisitionBridgeImpl::GetLaunchTone() {
  const auto* air = AirConfiguration(acquisition);
  return air ? air->GetLaunchTone() : 5;
}

// ---- Live drop

CXCTDTSKProbeDropAcquisition::CXCTDTSKProbeDropAcquisition(CVerudUvizezApplication* application,
                                                           const CXCTDTSKProbeConfiguration& configuration,
                                                           const CProbeDropConfiguration& dropConfiguration)
    : CProbeDrop(application),
      CXCTDTSKProbeDrop(application, configuration),
      CProbeDropAcquisition(application, dropConfiguration) {}

void CXCTDTSKProbeDropAcquisition::AddRawWord(std::uint32_t word) { GetXCTDProcessing().AddFrameWord(word); }

bool CXCTDTSKProbeDropAcquisition::IsCalibrationAcquired() {
  return IsAirLaunched() || GetXCTDProcessing().GetFrameState() != CXCTDTSKProcessing::EEPROMFailed;
}

void CXCTDTSKProbeDropAcquisition::ManualLaunch() {
  if (!IsAirLaunched()) return;
  static_cast<CXCTDTSKAirProcessing&>(GetXCTDProcessing()).SignalLaunch();
  RefreshFrame();
  NotifyChanged();
}

std::string CXCTDTSKProbeDropAcquisition::GetErrorText() {
  switch (GetTerminationCode()) {
    case kThresholdTransferFailure: return IsAirLaunched() ? kThresholdText : std::string();
    case kCalibrationFailure: return kCalibrationText;
    default: return {};
  }
}

std::string CXCTDTSKProbeDropAcquisition::GetRemainingLaunchTimeText() const {
  return boost::posix_time::to_simple_string(boost::posix_time::seconds(GetRemainingLaunchSeconds()));
}

CElementFrame* CXCTDTSKProbeDropAcquisition::CreateFrame() { return CXCTDTSKProbeDrop::CreateFrame(); }

void CXCTDTSKProbeDropAcquisition::GetIndexedAttributeBool(int id, int index, bool* out) {
  if (id == XCTDAttribute::CalibrationFailed)
    *out = index == kCalibrationFailure;
  else
    CProbeDropAcquisition::GetIndexedAttributeBool(id, index, out);
}

void CXCTDTSKProbeDropAcquisition::GetAttributeBool(int id, bool* out) { CXCTDTSKProbeDrop::GetAttributeBool(id, out); }

bool CXCTDTSKProbeDropAcquisition::Connect(CXCTDTSKProbeDropDevice* seaDevice, CXCTDTSKAirProbeDropDevice* airDevice,
                                           std::uint8_t restart, bool throwWhenBusy) {
  if (seaDevice == nullptr && airDevice == nullptr) return false;
  const bool testDevice = IsTestDevice();
  return unit.Connect(
      this,
      [&](const std::shared_ptr<CXCTDTSKAcquisitionBridgeImpl>& bridge) {
        if (airDevice != nullptr) return airDevice->StartXCTDAirProbeDrop(bridge);
        if (testDevice) return seaDevice->StartXCTDTestDeviceDrop(bridge, restart);
        return seaDevice->StartXCTDProbeDrop(bridge, restart);
      },
      throwWhenBusy);
}

bool CXCTDTSKProbeDropAcquisition::ConnectSelectedDevice() {
  CVerudUvizezDataAcquisitionDevices* devices = GetApplication()->GetDataAcquisitionDeviceList();
  if (devices == nullptr) return false;
  if (IsAirLaunched()) return Connect(nullptr, devices->SelectXCTDAirDevice(), 0, false);
  return Connect(IsTestDevice() ? devices->SelectXCTDTestDevice() : devices->SelectXCTDDevice(), nullptr, 0, false);
}

bool CXCTDTSKProbeDropAcquisition::ConnectNamedDevice(std::string name) {
  CVerudUvizezDataAcquisitionDevices* devices = GetApplication()->GetDataAcquisitionDeviceList();
  if (devices == nullptr) return false;
  if (IsAirLaunched()) return Connect(nullptr, devices->SelectXCTDAirDevice(name), 0, false);
  return Connect(IsTestDevice() ? devices->SelectXCTDTestDevice(name) : devices->SelectXCTDDevice(name), nullptr, 0,
                 false);
}

void CXCTDTSKProbeDropAcquisition::ConnectNamedDeviceOrThrow(std::string name) {
  CVerudUvizezDataAcquisitionDevices* devices = GetApplication()->GetDataAcquisitionDeviceList();
  if (IsAirLaunched()) {
    CXCTDTSKAirProbeDropDevice* device = devices != nullptr ? devices->FindXCTDAirDevice(name) : nullptr;
    if (device == nullptr) ThrowError<CProbeDropDeviceNotFoundError>(name);
    device->CheckReadyForXCTDAirProbeDrop();
    Connect(nullptr, device, 0, true);
    return;
  }
  CXCTDTSKProbeDropDevice* device = nullptr;
  if (devices != nullptr) device = IsTestDevice() ? devices->FindXCTDTestDevice(name) : devices->FindXCTDDevice(name);
  if (device == nullptr) ThrowError<CProbeDropDeviceNotFoundError>(name);
  device->CheckReadyForXCTDProbeDrop();
  Connect(device, nullptr, 0, true);
}

bool CXCTDTSKProbeDropAcquisition::ConnectDevice() {
  if (IsAirLaunched()) return ConnectConfiguredDevice();
  CVerudUvizezDataAcquisitionDevices* devices = GetApplication()->GetDataAcquisitionDeviceList();
  if (devices == nullptr) return false;
  const std::string name = GetInformation().GetDeviceName();
  CXCTDTSKProbeDropDevice* device = IsTestDevice() ? devices->FindXCTDTestDevice(name) : devices->FindXCTDDevice(name);
  return Connect(device, nullptr, 1, false);
}

void CXCTDTSKProbeDropAcquisition::DisconnectDevice() { unit.Disconnect(); }

void CXCTDTSKProbeDropAcquisition::ResetProcessing() {
  CProbeDropAcquisition::ResetProcessing();
  serialCopied = false;
  lastRawCount = 0;
  noGrowthTicks = 0;
  // The launch time runs on over a restart: the probe's battery has been draining since the first start.
}

void CXCTDTSKProbeDropAcquisition::CopyProbeSerialNumber() {
  if (serialCopied || !IsCalibrationAcquired()) return;
  const CXCTDTSKEEPROMImage& image = GetXCTDProcessing().GetEEPROMImage();
  if (!image.HasSerialNumber()) return;
  GetInformation().SetProbeSerialNumber(image.GetSerialNumber());
  serialCopied = true;
  RefreshFrame();  // the information panel shows it while the drop runs
}

void CXCTDTSKProbeDropAcquisition::PollProcessing() {
  const int phaseBefore = GetXCTDProcessing().GetState();
  // Before this poll may end the drop: records that came in a burst can bring the probe's calibration and the
  // terminal depth at once, and the ended drop would keep no serial number.
  CopyProbeSerialNumber();
  CProbeDropAcquisition::PollProcessing();
  if (!IsActive()) return;
  CXCTDTSKProcessing& processing = GetXCTDProcessing();

  // The word store holds the longest drop; a full store ends the drop instead of dropping words unseen.
  if (processing.IsFull()) {
    processing.TerminateAtLastRecord();
    TerminateAtMaximumDuration();
    return;
  }
  // A unit that stops sending ends the drop after the no-data limit, whatever the phase: a drop whose unit
  // went silent (cable pulled, unit restarted) would otherwise wait for ever with its records unsaved, and
  // the air drop has no launch time limit to end it.
  const std::uint32_t raw = processing.GetRawRecordCount();
  if (raw > lastRawCount) {
    lastRawCount = raw;
    noGrowthTicks = 0;
  } else if (++noGrowthTicks > kNoDataTickLimit) {
    processing.TerminateAtLastRecord();
    TerminateNoData();
    return;
  }

  if (!IsCalibrationAcquired()) {
    TerminateWithCode(kCalibrationFailure);
    if (GetConfiguration().IsInteractive() && ::AskYesNo(kCalibrationQuestion)) Restart();
    return;
  }
  if (!IsLoadProbeState(GetState()) && phaseBefore < CProbeDropProcessing::PhaseLaunched &&
      GetXCTDProcessing().GetState() < CProbeDropProcessing::PhaseLaunched)
    CheckLaunchTime();
}

void CXCTDTSKProbeDropAcquisition::CheckLaunchTime() {
  if (IsAirLaunched()) return;
  ++launchWaitTicks;
  if (GetRemainingLaunchSeconds() != 0 || !GetConfiguration().IsInteractive()) return;
  TerminateLaunchTimeExpired();
  launchQuestion.Arm();
}

void CXCTDTSKProbeDropAcquisition::AskToProceedPastLaunchLimit() {
  if (::AskYesNo(kLaunchQuestion)) Restart();
}
