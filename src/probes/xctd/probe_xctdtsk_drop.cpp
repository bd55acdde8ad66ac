/*
 * Ties XCTD drops, both stored and live, to their configuration, their processing and, when live,
 * to an acquisition device. The device talks to a bridge, which passes raw words and state changes
 * to the live drop; the words go on to the processing, and each poll then copies the probe's
 * serial number, checks the calibration and counts the wait for launch. Each concrete model owns a
 * cloned configuration and a processing built on it, which the shared classes reach through
 * getters. Sea and air drops differ in how they connect, in the launch countdown and in how a
 * launch is signalled.
 */
#include "probes/xctd/probe_xctdtsk_drop.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/date_time/posix_time/time_formatters.hpp>

#include "framework/veruduvizez_application.h"
#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "dropfiles/probe_drop_file.h"
#include "foundation/paths.h"
#include "foundation/user_interaction.h"
#include "probes/xctd/probe_xctdtsk_record_wrappers.h"

// PollProcessing asks this after it has already ended the drop, so a yes has to restart it.
const char* const CXCTDTSKProbeDropAcquisition::kCalibrationQuestion =
    "There were problems acquiring calibration data from the XCTD probe.\n\nTry initializing probe again?";
// The leading spaces are part of the layout: they push the shorter lines towards the middle of the
// longer ones.
const char* const CXCTDTSKProbeDropAcquisition::kLaunchQuestion =
    "               The time given to launch the XCTD probe has expired.\n"
    " The probe may still be launched, but the battery inside the probe may\n"
    "die before the probe can reach terminal depth, resulting in loss of data.\n\n"
    "                     Proceed with launching the probe anyway?\n";

CXCTDTSKProbeDrop::CXCTDTSKProbeDrop(CVerudUvizezApplication* application) : CProbeDrop(application) {}

CXCTDTSKProbeDrop::~CXCTDTSKProbeDrop() = default;

// An edit that returns false leaves the records alone. Otherwise they are reprocessed before the
// notification, so that whoever reacts to it reads values that match the new coefficients.
bool CXCTDTSKProbeDrop::EditProbeCalibration() {
  if (!GetXCTDConfiguration().EditCalibration()) return false;
  GetXCTDProcessing().Reprocess();
  NotifyChanged();
  return true;
}

// Fills the drop from a file in one of two ways. With synchronised raw frames the processing
// starts afresh and the probe's identity is taken from the EEPROM image and the configuration;
// without them the stored information is copied as it stands. The configuration is loaded first
// because the processing works with it.
void CXCTDTSKProbeDrop::SetInformation(CProbeDropFile& reader) {
  CXCTDTSKProbeConfiguration& configuration = GetXCTDConfiguration();
  CProbeDropInformation& information = GetXCTDInformation();
  CXCTDTSKProcessing& processing = GetXCTDProcessing();
  CProbeDrop::SetInformation(reader);
  configuration.LoadFromProbeDropFile(reader);
  // Both conditions are needed: a file with raw frames that are not synchronised is treated like
  // one without them.
  const bool raw = reader.HasRawXCTDFrames() && reader.AreXCTDFramesSynchronized();
  if (raw)
    processing.Initialize();
  else
    information.CopyFrom(reader);
  // Has to run after Initialize, and before the lines below read the serial number or the drop
  // duration from the processing.
  processing.LoadFromDropFile(reader);
  if (raw) {
    information.SetFileName(reader.GetFileName());
    information.SetProbeSerialNumber(processing.GetEEPROMImage().GetSerialNumber());
    information.SetProbeTypeName(configuration.GetTypeName());
    information.SetProbePartNumber(configuration.GetPartNumber());
    SetName(GetFileNameOfPath(reader.GetFileName()));
  } else {
    // The duration comes from the processing, so the launch time can only be worked out once the
    // file is loaded.
    information.SetLaunchTimeFromOffset(processing.GetDropDuration());
  }
}

// A frame registered under this name wins; when none is created, the general drop frame is used.
CElementFrame* CXCTDTSKProbeDrop::CreateFrame() {
  if (CElementFrame* frame = CreateRegisteredFrame("XCTDProbeDrop")) return frame;
  return CProbeDrop::CreateFrame();
}

// Maps 20 to 11 itself as well, so a caller that skips GetDataWrapper still gets the same column.
CDataWrapper* CXCTDTSKProbeDrop::NewDataWrapper(int dataId) {
  return VerudUvizez::XCTDTSK::Wrappers::NewColumn(dataId == 20 ? 11 : dataId, GetXCTDProcessing().GetRecordList());
}

CDataWrapper* CXCTDTSKProbeDrop::GetDataWrapper(int dataId) {
  // Mapping before the lookup makes 20 and 11 share one entry in columns.
  const int key = dataId == 20 ? 11 : dataId;  // both read the plain sound velocity
  return columns.Get(key, [this](int id) { return NewDataWrapper(id); });
}

// The raw frame is a 32-bit pattern carried through an int, so one with its top bit set reaches
// the caller as a negative number; cast it back to unsigned to read the bits.
void CXCTDTSKProbeDrop::GetIndexedAttributeInt(int id, int index, int* out) {
  if (id != XCTDAttribute::RawFrame) return CProbeDrop::GetIndexedAttributeInt(id, index, out);
  // The caller's value is read first and handed on, so *out must be initialised; it comes back
  // unchanged if the lookup does not write to frame.
  std::uint32_t frame = static_cast<std::uint32_t>(*out);
  GetXCTDProcessing().GetRecordRawFrame(index, frame);
  *out = static_cast<int>(frame);
}

// The ids come in groups of four, with the last digit choosing A to D: 102x for fall rate and
// depth, 110x for temperature and 120x for conductivity. So 1103 is temperature coefficient C. The
// fourth of the first group, 1024, reads a depth coefficient and not a fall rate one. Other ids go
// to the base class.
void CXCTDTSKProbeDrop::GetAttributeDouble(int id, double* out) {
  CXCTDTSKProbeConfiguration& c = GetXCTDConfiguration();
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
  if (id == XCTDAttribute::ProbeKindXCTD)
    *out = true;
  else
    CProbeDrop::GetAttributeBool(id, out);
}

// ---- Stored drops

#define XCTDTSK_STORED_MODEL_DROP(Class, Configuration)                                                                \
  Class::Class(CVerudUvizezApplication* application, const Configuration& source)                                      \
      : CProbeDrop(application), CXCTDTSKProbeDrop(application), configurationCopy(source.CloneXCTDTSK()),             \
        processing(configurationCopy.get()) {}                                                                         \
  Class::~Class() = default;                                                                                           \
  void Class::GetAttributeBool(int id, bool* out) {                                                                    \
    if (id == kModelId)                                                                                                \
      *out = true;                                                                                                     \
    else                                                                                                               \
      CXCTDTSKProbeDrop::GetAttributeBool(id, out);                                                                    \
  }

// Each use defines the constructor, destructor and model test of one stored drop. The clone keeps
// changes made through this drop, such as loading a file, out of the source configuration. The
// processing receives a pointer into that clone, and members are initialised in the order of their
// declaration, so a class must declare configurationCopy before processing.
XCTDTSK_STORED_MODEL_DROP(CXCTDTSK01ProbeDrop, CXCTDTSK01ProbeConfiguration)
XCTDTSK_STORED_MODEL_DROP(CXCTDTSK02ProbeDrop, CXCTDTSK02ProbeConfiguration)
XCTDTSK_STORED_MODEL_DROP(CXCTDTSK03ProbeDrop, CXCTDTSK03ProbeConfiguration)
XCTDTSK_STORED_MODEL_DROP(CXCTDTSK01AirProbeDrop, CXCTDTSK01AirProbeConfiguration)
XCTDTSK_STORED_MODEL_DROP(CXCTDTSKTestDeviceProbeDrop, CXCTDTSKTestDeviceProbeConfiguration)

// ---- Bridges

template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::AddRawWord(std::uint32_t word) {
  // The live drop passes the word straight to its processing; results show up only when the drop
  // is next polled.
  acquisition->AddRawWord(word);
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::AddProbeLoadPhase(std::string text) {
  acquisition->AddProbeLoadPhase(text);
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::TerminateWithMessage(std::string text) {
  acquisition->TerminateWithMessage(text);
}
template <class Interface, class Drop>
bool CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::IsEnded() {
  // The bridge keeps no flag of its own: the answer is the drop's state at the time of the call.
  return !acquisition->IsActive();
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::SetStateIdle() {
  // Idle has no setter of its own; it is reached by resetting the state.
  acquisition->ResetState();
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::SetStateSpentCanister() {
  acquisition->SetSpentCanisterState();
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::SetStateLoadProbe() {
  acquisition->SetLoadProbeState();
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::SetStateInitializing() {
  acquisition->SetInitializingState();
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::SetStateWaitingForData() {
  acquisition->SetWaitingForDataState();
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::SetStateWaitingForLaunch() {
  acquisition->SetWaitingForLaunchState();
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::SetStateInProgress() {
  acquisition->SetInProgressState();
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::SetStateTerminated() {
  acquisition->SetTerminatedState();
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::SetDeviceInformation(std::string name, std::string typeName,
                                                                            std::string partNumber,
                                                                            std::string serialNumber) {
  // Covers the device only. The probe's own serial number arrives later, from the EEPROM, through
  // CopyProbeSerialNumber.
  CProbeDropInformation& information = acquisition->GetInformation();
  information.SetDeviceName(name);
  information.SetDeviceTypeName(typeName);
  information.SetDevicePartNumber(partNumber);
  information.SetDeviceSerialNumber(serialNumber);
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::AddLostRecords(std::uint32_t count) {
  // Lost records are counted on the drop, while a record gap goes to the processing as lost
  // frames.
  acquisition->AddLostRecords(count);
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::AddRecordGap(std::uint32_t count, std::uint32_t) {
  // Only the size of the gap is used; the second argument is ignored.
  acquisition->GetXCTDProcessing().AddLostFrames(count);
}
template <class Interface, class Drop>
void CXCTDTSKAcquisitionBridgeImplOf<Interface, Drop>::SetLinkBroken(bool broken) {
  acquisition->SetLinkBroken(broken);
}

// The template bodies above exist only in this source file, so other files can link only to the
// pairs instantiated here. A new pairing of bridge and drop needs its own line, placed after the
// definitions.
template class CXCTDTSKAcquisitionBridgeImplOf<CXCTDTSKAcquisitionBridge, CXCTDTSKProbeDropAcquisition>;
template class CXCTDTSKAcquisitionBridgeImplOf<CXCTDTSKAirAcquisitionBridge, CXCTDTSKAirProbeDropAcquisition>;

bool CXCTDTSKAcquisitionBridgeImpl::IsWaitingForLaunch() {
  return acquisition->GetState() == StateWaitingForLaunch;
}
bool CXCTDTSKAcquisitionBridgeImpl::IsInProgress() { return acquisition->GetState() == StateInProgress; }
std::string CXCTDTSKAcquisitionBridgeImpl::GetDropText() {
  return acquisition->GetXCTDConfiguration().GetNameWithPartNumber();
}

// The air states share the setters of the sea states, so a screen or test that looks at the state
// sees no difference between the two.
void CXCTDTSKAirAcquisitionBridgeImpl::SetStateAirInitializing() { acquisition->SetInitializingState(); }
void CXCTDTSKAirAcquisitionBridgeImpl::OnThresholdTransferFailed() { acquisition->TerminateThresholdTransferFailed(); }
void CXCTDTSKAirAcquisitionBridgeImpl::SetStateAirWaitingForLaunch() { acquisition->SetWaitingForLaunchState(); }
// Reads the flag back after signalling instead of assuming success, so the device learns whether
// the processing now counts the probe as launched.
bool CXCTDTSKAirAcquisitionBridgeImpl::SetLaunchDetected() {
  CXCTDTSKAirProcessing& air = acquisition->GetAirProcessing();
  air.SignalLaunch();
  return air.IsLaunchSignalled();
}
// Turns the processing's answer round: calibration data is there as soon as the EEPROM is no
// longer incomplete.
bool CXCTDTSKAirAcquisitionBridgeImpl::HasCalibrationData() {
  return !acquisition->GetAirProcessing().IsEEPROMIncomplete();
}
// This value and the two below come from the configuration the drop holds, not from a setting of
// the device.
unsigned CXCTDTSKAirAcquisitionBridgeImpl::GetInitialSignalLevel() {
  return acquisition->GetAirConfiguration().GetInitialSignalLevel();
}
unsigned CXCTDTSKAirAcquisitionBridgeImpl::GetLaunchReductionFactor() {
  return acquisition->GetAirConfiguration().GetLaunchReductionFactor();
}
unsigned CXCTDTSKAirAcquisitionBridgeImpl::GetLaunchTone() {
  return acquisition->GetAirConfiguration().GetLaunchTone();
}

// ---- Live drop

CXCTDTSKProbeDropAcquisition::CXCTDTSKProbeDropAcquisition(CVerudUvizezApplication*, const CProbeDropConfiguration&) {}
CXCTDTSKProbeDropAcquisition::~CXCTDTSKProbeDropAcquisition() = default;

void CXCTDTSKProbeDropAcquisition::AddRawWord(std::uint32_t word) { GetXCTDProcessing().AddFrameWord(word); }

void CXCTDTSKProbeDropAcquisition::AddProbeLoadPhase(const std::string& text) {
  CProbeDropAcquisition::AddProbeLoadPhase(text);
}

void CXCTDTSKProbeDropAcquisition::TerminateWithMessage(const std::string& text) {
  CProbeDropAcquisition::TerminateWithMessage(text);
}

// Names the XCTD version outright, so a live drop opens the same registered frame as a stored one.
CElementFrame* CXCTDTSKProbeDropAcquisition::CreateFrame() { return CXCTDTSKProbeDrop::CreateFrame(); }

// With this default a poll never ends the drop over calibration. Sea drops replace it with a look
// at the frame state.
bool CXCTDTSKProbeDropAcquisition::IsCalibrationAcquired() { return true; }

// For this attribute the index is not a position but a termination code: the question is whether
// that code means a calibration failure.
void CXCTDTSKProbeDropAcquisition::GetIndexedAttributeBool(int id, int index, bool* out) {
  if (id == XCTDAttribute::CalibrationFailed)
    *out = index == kCalibrationFailure;
  else
    CProbeDropAcquisition::GetIndexedAttributeBool(id, index, out);
}

void CXCTDTSKProbeDropAcquisition::GetAttributeBool(int id, bool* out) {
  if (id == XCTDAttribute::ProbeKindXCTD)
    *out = true;
  else
    CProbeDrop::GetAttributeBool(id, out);
}

boost::posix_time::time_duration CXCTDTSKProbeDropAcquisition::GetLaunchTimeLimit() {
  return boost::posix_time::time_duration(0, 0, kLaunchTimeLimitSeconds);
}

// Does nothing unless a subclass supplies a launch, as the air drop does.
void CXCTDTSKProbeDropAcquisition::ManualLaunch() {}

// One tick stands for one second, though it is really one counted poll, so the figure is right
// only while polls come once a second. With a limit of 300 and 45 ticks, 255 remain. Once the
// limit has passed the result is negative.
int CXCTDTSKProbeDropAcquisition::GetRemainingLaunchSeconds() {
  return static_cast<int>(GetLaunchTimeLimit().total_seconds()) - launchWaitTicks;
}

// Gives hours, minutes and seconds: 90 seconds left reads 00:01:30, and a time past the limit gets
// a minus sign.
std::string CXCTDTSKProbeDropAcquisition::GetRemainingLaunchTimeText() {
  return boost::posix_time::to_simple_string(boost::posix_time::seconds(GetRemainingLaunchSeconds()));
}

// The connection lives in the sea and air classes, so the question is handed to whichever one this
// object is. Both must have an IsConnected of their own; without it the call would come straight
// back here and never end.
bool CXCTDTSKProbeDropAcquisition::IsConnected() {
  if (auto* sea = dynamic_cast<CXCTDTSKSeaProbeDropAcquisition*>(this)) return sea->IsConnected();
  if (auto* air = dynamic_cast<CXCTDTSKAirProbeDropAcquisition*>(this)) return air->IsConnected();
  return false;
}

void CXCTDTSKProbeDropAcquisition::ResetProcessing() {
  CProbeDropAcquisition::ResetProcessing();
  // Lets the serial number be copied again from the EEPROM data of the new run.
  serialCopied = false;
  // The launch time runs on over a restart: the probe's battery has been draining since the first start.
}

// Runs on every poll but does its work once per run, since serialCopied stops later calls and
// their frame refresh. While the image has no serial number it returns without setting the flag,
// so the next poll tries again.
void CXCTDTSKProbeDropAcquisition::CopyProbeSerialNumber() {
  if (serialCopied || !IsCalibrationAcquired()) return;
  const CXCTDTSKEEPROMImage& image = GetXCTDProcessing().GetEEPROMImage();
  if (!image.HasSerialNumber()) return;
  GetInformation().SetProbeSerialNumber(image.GetSerialNumber());
  serialCopied = true;
  // The information panel is drawn anew only when the frame is refreshed: left alone, it would show the serial
  // number as missing ("//") for the whole drop, though the drop holds it.
  RefreshFrame();
}

// The live drop's regular step. The base class polls first, so that the serial number, the
// calibration and the launch wait are judged on fresh results.
void CXCTDTSKProbeDropAcquisition::PollProcessing() {
  // Kept from before the base poll, because that poll can carry the processing past the launch. A
  // tick counts only if the phase was before launch both here and at the end, so neither the poll
  // that sees the launch nor one that began after it adds to the wait.
  const int phaseBefore = GetXCTDProcessing().GetState();
  CProbeDropAcquisition::PollProcessing();
  // Also when this poll has just ended the drop: records that came in a burst can bring the probe's calibration
  // and the terminal depth at once, and the ended drop keeps its serial number.
  CopyProbeSerialNumber();
  if (!IsCalibrationAcquired()) {
    // The drop is ended before the question is put, so it does not stay active behind an open
    // dialog. Without an interactive operator it just stays ended.
    TerminateWithCode(kCalibrationFailure);
    if (GetConfiguration().IsInteractive() && ::AskYesNo(kCalibrationQuestion)) Restart();
  }
  // The tick of a restart counts too: the probe's battery has drained through it.
  if (!IsLoadProbeState(GetState()) && phaseBefore < CProbeDropProcessing::PhaseLaunched &&
      GetXCTDProcessing().GetState() < CProbeDropProcessing::PhaseLaunched)
    CheckLaunchTime();
}

// Called for each poll spent waiting for launch, and ends the drop when the limit is reached.
void CXCTDTSKProbeDropAcquisition::CheckLaunchTime() {
  ++launchWaitTicks;
  // Tests for exactly zero, so it fires on a single tick. After a restart the count goes on to -1,
  // -2 and so on, and an operator who chose to proceed is not stopped again; a test for zero or
  // less would end the drop on every later tick. Without an operator the count runs on but never
  // ends the drop.
  if (GetRemainingLaunchSeconds() != 0 || !GetConfiguration().IsInteractive()) return;
  TerminateLaunchTimeExpired();
  // Only arms the question. Asking is left to AskToProceedPastLaunchLimit, so this poll is not
  // held up by a dialog.
  launchQuestion.Arm();
}

// No leaves the drop ended. Yes restarts it with the tick count kept, which is already past the
// limit.
void CXCTDTSKProbeDropAcquisition::AskToProceedPastLaunchLimit() {
  if (::AskYesNo(kLaunchQuestion)) Restart();
}

// ---- Sea drops

CXCTDTSKSeaProbeDropAcquisition::CXCTDTSKSeaProbeDropAcquisition(CVerudUvizezApplication*,
                                                                 const CProbeDropConfiguration&) {}
CXCTDTSKSeaProbeDropAcquisition::~CXCTDTSKSeaProbeDropAcquisition() = default;

// A null device, as from a failed search by name, counts as not connected. The unit supplies the
// bridge, and the device is started with it. The restart argument is 0 for a first connection and
// 1 when ConnectDevice takes the device up again.
bool CXCTDTSKSeaProbeDropAcquisition::Connect(CXCTDTSKProbeDropDevice* device, std::uint8_t restart) {
  if (device == nullptr) return false;
  const bool testDevice = IsTestDevice();
  return unit.Connect(
      this,
      [&](const std::shared_ptr<CXCTDTSKAcquisitionBridgeImpl>& bridge) {
        // The same IsTestDevice answer chooses the device in the callers and the start call here;
        // the two have to agree.
        if (testDevice) return device->StartXCTDTestDeviceDrop(bridge, restart);
        return device->StartXCTDProbeDrop(bridge, restart);
      });
}

bool CXCTDTSKSeaProbeDropAcquisition::ConnectSelectedDevice() {
  CVerudUvizezDataAcquisitionDevices* devices = GetApplication()->GetDataAcquisitionDeviceList();
  if (devices == nullptr) return false;
  return Connect(IsTestDevice() ? devices->SelectXCTDTestDevice() : devices->SelectXCTDDevice(), 0);
}

// Goes through the Select call with a name and reports failure as false, where
// ConnectNamedDeviceOrThrow uses Find and throws.
bool CXCTDTSKSeaProbeDropAcquisition::ConnectNamedDevice(std::string name) {
  CVerudUvizezDataAcquisitionDevices* devices = GetApplication()->GetDataAcquisitionDeviceList();
  if (devices == nullptr) return false;
  return Connect(IsTestDevice() ? devices->SelectXCTDTestDevice(name) : devices->SelectXCTDDevice(name), 0);
}

// For callers that need an error rather than false. A missing device list is treated like an
// unknown name, and a device that is not ready is meant to raise its own error before any bridge
// is made.
void CXCTDTSKSeaProbeDropAcquisition::ConnectNamedDeviceOrThrow(std::string name) {
  CVerudUvizezDataAcquisitionDevices* devices = GetApplication()->GetDataAcquisitionDeviceList();
  CXCTDTSKProbeDropDevice* device = nullptr;
  if (devices != nullptr) device = IsTestDevice() ? devices->FindXCTDTestDevice(name) : devices->FindXCTDDevice(name);
  // ThrowError must not return, as the next line uses the device.
  if (device == nullptr) ThrowError<CProbeDropDeviceNotFoundError>(name);
  device->CheckReadyForProbeDrop();
  Connect(device, 0);
}

// Takes up the device of this drop again, found by the name kept in the drop's information. If
// that name is no longer listed the search gives null and Connect returns false.
bool CXCTDTSKSeaProbeDropAcquisition::ConnectDevice() {
  CVerudUvizezDataAcquisitionDevices* devices = GetApplication()->GetDataAcquisitionDeviceList();
  if (devices == nullptr) return false;
  const std::string name = GetInformation().GetDeviceName();
  CXCTDTSKProbeDropDevice* device = IsTestDevice() ? devices->FindXCTDTestDevice(name) : devices->FindXCTDDevice(name);
  return Connect(device, 1);
}

void CXCTDTSKSeaProbeDropAcquisition::DisconnectDevice() { unit.Disconnect(); }

// Only an outright EEPROM failure counts against the probe. While the EEPROM is still being read
// the answer is true, otherwise the first poll would end every drop; that is why
// CopyProbeSerialNumber also asks whether a serial number is present.
bool CXCTDTSKSeaProbeDropAcquisition::IsCalibrationAcquired() {
  return GetSeaProcessing().GetFrameState() != CXCTDTSKProcessing::EEPROMFailed;
}

// ---- Air drops

CXCTDTSKAirProbeDropAcquisition::CXCTDTSKAirProbeDropAcquisition(CVerudUvizezApplication*,
                                                                 const CProbeDropConfiguration&) {}
CXCTDTSKAirProbeDropAcquisition::~CXCTDTSKAirProbeDropAcquisition() = default;

// Unlike the sea version it has no restart argument and no test device. Its bridge adds the
// threshold and launch calls that an air device needs.
bool CXCTDTSKAirProbeDropAcquisition::Connect(CXCTDTSKAirProbeDropDevice* device) {
  if (device == nullptr) return false;
  return unit.Connect(
      this,
      [&](const std::shared_ptr<CXCTDTSKAirAcquisitionBridgeImpl>& bridge) {
        return device->StartXCTDAirProbeDrop(bridge);
      });
}

bool CXCTDTSKAirProbeDropAcquisition::ConnectSelectedDevice() {
  CVerudUvizezDataAcquisitionDevices* devices = GetApplication()->GetDataAcquisitionDeviceList();
  // The null test comes first, so the list is not touched when there is none.
  return devices != nullptr && Connect(devices->SelectXCTDAirDevice());
}

bool CXCTDTSKAirProbeDropAcquisition::ConnectNamedDevice(std::string name) {
  CVerudUvizezDataAcquisitionDevices* devices = GetApplication()->GetDataAcquisitionDeviceList();
  return devices != nullptr && Connect(devices->SelectXCTDAirDevice(name));
}

void CXCTDTSKAirProbeDropAcquisition::ConnectNamedDeviceOrThrow(std::string name) {
  CVerudUvizezDataAcquisitionDevices* devices = GetApplication()->GetDataAcquisitionDeviceList();
  CXCTDTSKAirProbeDropDevice* device = devices != nullptr ? devices->FindXCTDAirDevice(name) : nullptr;
  // Covers both a missing list and an unknown name; as in the sea version, the code below relies
  // on this not returning.
  if (device == nullptr) ThrowError<CProbeDropDeviceNotFoundError>(name);
  device->CheckReadyForProbeDrop();
  Connect(device);
}

void CXCTDTSKAirProbeDropAcquisition::DisconnectDevice() { unit.Disconnect(); }

// Reached from the device through OnThresholdTransferFailed. The code set here is what
// GetTerminationCodeText later looks for.
void CXCTDTSKAirProbeDropAcquisition::TerminateThresholdTransferFailed() {
  TerminateWithCode(kThresholdTransferFailure);
}

// Only the threshold failure has a text here; every other code gives an empty string.
std::string CXCTDTSKAirProbeDropAcquisition::GetTerminationCodeText() {
  return GetTerminationCode() == kThresholdTransferFailure ? kThresholdText : std::string();
}

void CXCTDTSKAirProbeDropAcquisition::GetAttributeBool(int id, bool* out) {
  if (id == kAirModelId)
    *out = true;
  else
    CXCTDTSKProbeDropAcquisition::GetAttributeBool(id, out);
}

// Switches off the launch countdown: polls of an air drop add no ticks, so it is never ended for
// waiting too long.
void CXCTDTSKAirProbeDropAcquisition::CheckLaunchTime() {}

// Uses the same SignalLaunch as the device's own detection in SetLaunchDetected, then redraws the
// frame and notifies, so that the launch shows at once.
void CXCTDTSKAirProbeDropAcquisition::ManualLaunch() {
  GetAirProcessing().SignalLaunch();
  RefreshFrame();
  NotifyChanged();
}

// ---- Models

CXCTDTSK01ProbeDropAcquisition::CXCTDTSK01ProbeDropAcquisition(CVerudUvizezApplication* application,
                                                               const CXCTDTSK01ProbeConfiguration& configuration,
                                                               const CProbeDropConfiguration& dropConfiguration)
    : CProbeDrop(application),
      CXCTDTSKProbeDrop(application),
      CProbeDropAcquisition(application, dropConfiguration),
      CXCTDTSKProbeDropAcquisition(application, dropConfiguration),
      CXCTDTSKSeaProbeDropAcquisition(application, dropConfiguration),
      configurationCopy(configuration.CloneXCTDTSK()),
      processing(configurationCopy.get()) {}
CXCTDTSK01ProbeDropAcquisition::~CXCTDTSK01ProbeDropAcquisition() = default;
// The sea base class holds no processing; through this getter its checks, such as
// IsCalibrationAcquired, reach the one owned by the model.
const CXCTDTSKSeaProcessing& CXCTDTSK01ProbeDropAcquisition::GetSeaProcessing() const {
  return GetOwnProcessing();
}
CXCTDTSKSeaProcessing& CXCTDTSK01ProbeDropAcquisition::GetSeaProcessing() {
  return GetOwnProcessing();
}
// Answers for its own model id and leaves the rest to the common live drop, which knows the XCTD
// kind. The other live sea models follow the same pattern.
void CXCTDTSK01ProbeDropAcquisition::GetAttributeBool(int id, bool* out) {
  if (id == kModelId)
    *out = true;
  else
    CXCTDTSKProbeDropAcquisition::GetAttributeBool(id, out);
}

// Builds on the 01 drop, which holds the cloned configuration and the processing. The shared bases
// are named again because they are virtual: the most derived class initialises them, and the
// arguments given for them in the 01 constructor are ignored here.
CXCTDTSKTestDeviceProbeDropAcquisition::CXCTDTSKTestDeviceProbeDropAcquisition(
    CVerudUvizezApplication* application, const CXCTDTSKTestDeviceProbeConfiguration& configuration,
    const CProbeDropConfiguration& dropConfiguration)
    : CProbeDrop(application),
      CXCTDTSKProbeDrop(application),
      CProbeDropAcquisition(application, dropConfiguration),
      CXCTDTSKProbeDropAcquisition(application, dropConfiguration),
      CXCTDTSKSeaProbeDropAcquisition(application, dropConfiguration),
      CXCTDTSK01ProbeDropAcquisition(application, configuration, dropConfiguration) {}
CXCTDTSKTestDeviceProbeDropAcquisition::~CXCTDTSKTestDeviceProbeDropAcquisition() = default;
// Falls back to the common live drop and not to the 01 class it derives from, so the 01 model test
// is not consulted.
void CXCTDTSKTestDeviceProbeDropAcquisition::GetAttributeBool(int id, bool* out) {
  if (id == kModelId)
    *out = true;
  else
    CXCTDTSKProbeDropAcquisition::GetAttributeBool(id, out);
}

// Stands beside the 01 drop rather than deriving from it, so it needs its own clone and
// processing. The processing points into the clone, which therefore has to be declared first and
// to live as long.
CXCTDTSK02ProbeDropAcquisition::CXCTDTSK02ProbeDropAcquisition(CVerudUvizezApplication* application,
                                                               const CXCTDTSK02ProbeConfiguration& configuration,
                                                               const CProbeDropConfiguration& dropConfiguration)
    : CProbeDrop(application),
      CXCTDTSKProbeDrop(application),
      CProbeDropAcquisition(application, dropConfiguration),
      CXCTDTSKProbeDropAcquisition(application, dropConfiguration),
      CXCTDTSKSeaProbeDropAcquisition(application, dropConfiguration),
      configurationCopy(configuration.CloneXCTDTSK()),
      processing(configurationCopy.get()) {}
CXCTDTSK02ProbeDropAcquisition::~CXCTDTSK02ProbeDropAcquisition() = default;
const CXCTDTSKSeaProcessing& CXCTDTSK02ProbeDropAcquisition::GetSeaProcessing() const {
  return GetOwnProcessing();
}
CXCTDTSKSeaProcessing& CXCTDTSK02ProbeDropAcquisition::GetSeaProcessing() {
  return GetOwnProcessing();
}
void CXCTDTSK02ProbeDropAcquisition::GetAttributeBool(int id, bool* out) {
  if (id == kModelId)
    *out = true;
  else
    CXCTDTSKProbeDropAcquisition::GetAttributeBool(id, out);
}

// Built like the 02 drop; only the configuration and processing types are its own.
CXCTDTSK03ProbeDropAcquisition::CXCTDTSK03ProbeDropAcquisition(CVerudUvizezApplication* application,
                                                               const CXCTDTSK03ProbeConfiguration& configuration,
                                                               const CProbeDropConfiguration& dropConfiguration)
    : CProbeDrop(application),
      CXCTDTSKProbeDrop(application),
      CProbeDropAcquisition(application, dropConfiguration),
      CXCTDTSKProbeDropAcquisition(application, dropConfiguration),
      CXCTDTSKSeaProbeDropAcquisition(application, dropConfiguration),
      configurationCopy(configuration.CloneXCTDTSK()),
      processing(configurationCopy.get()) {}
CXCTDTSK03ProbeDropAcquisition::~CXCTDTSK03ProbeDropAcquisition() = default;
const CXCTDTSKSeaProcessing& CXCTDTSK03ProbeDropAcquisition::GetSeaProcessing() const {
  return GetOwnProcessing();
}
CXCTDTSKSeaProcessing& CXCTDTSK03ProbeDropAcquisition::GetSeaProcessing() {
  return GetOwnProcessing();
}
void CXCTDTSK03ProbeDropAcquisition::GetAttributeBool(int id, bool* out) {
  if (id == kModelId)
    *out = true;
  else
    CXCTDTSKProbeDropAcquisition::GetAttributeBool(id, out);
}

// Sits on the air base instead of the sea one, which gives it the air connection, the manual
// launch and no launch countdown. It has to supply the configuration as well as the processing,
// since the air bridge reads its signal settings there.
CXCTDTSK01AirProbeDropAcquisition::CXCTDTSK01AirProbeDropAcquisition(
    CVerudUvizezApplication* application, const CXCTDTSK01AirProbeConfiguration& configuration,
    const CProbeDropConfiguration& dropConfiguration)
    : CProbeDrop(application),
      CXCTDTSKProbeDrop(application),
      CProbeDropAcquisition(application, dropConfiguration),
      CXCTDTSKProbeDropAcquisition(application, dropConfiguration),
      CXCTDTSKAirProbeDropAcquisition(application, dropConfiguration),
      configurationCopy(configuration.CloneXCTDTSK()),
      processing(configurationCopy.get()) {}
CXCTDTSK01AirProbeDropAcquisition::~CXCTDTSK01AirProbeDropAcquisition() = default;
// Used for the launch signal and the EEPROM check of the air classes, so both act on the
// processing this model owns.
const CXCTDTSKAirProcessing& CXCTDTSK01AirProbeDropAcquisition::GetAirProcessing() const {
  return GetOwnProcessing();
}
CXCTDTSKAirProcessing& CXCTDTSK01AirProbeDropAcquisition::GetAirProcessing() {
  return GetOwnProcessing();
}
// Returns the drop's own clone, so the bridge hands the device the settings of this drop and not
// those of the configuration it was made from.
const CXCTDTSK01AirProbeConfiguration& CXCTDTSK01AirProbeDropAcquisition::GetAirConfiguration() const {
  return GetOwnConfiguration();
}
CXCTDTSK01AirProbeConfiguration& CXCTDTSK01AirProbeDropAcquisition::GetAirConfiguration() {
  return GetOwnConfiguration();
}
