/*
 * Joins an XBP drop's configuration, information and processing to the general drop interface, and
 * carries the unit's calls into a live drop. Stored rows enter through SetInformation and live
 * samples through the bridge, and both end in the same processing object, which computes with the
 * drop's own configuration. Columns and attributes are read back from that object, with launch and
 * termination turned from record positions into table rows. A live drop asks for its calibration
 * first, takes packets, and gets its launch from the operator once records exist.
 */
#include "probes/xbp/probe_xbp_drop.h"

#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "dropfiles/probe_drop_file.h"
#include "framework/veruduvizez_application.h"
#include "probes/probe_drop_errors.h"
#include "probes/xbp/probe_xbp_record_wrappers.h"

// The processing keeps a bare pointer to the cloned configuration, so configuration must stay
// declared before it: members are built in that order and destroyed in reverse.
CXBPProbeDrop::CXBPProbeDrop(CVerudUvizezApplication* application, const CXBPProbeConfiguration& source)
    : CProbeDrop(application), configuration(source.CloneXBP()), processing(configuration.get()) {}

CXBPProbeDrop::~CXBPProbeDrop() = default;

bool CXBPProbeDrop::EditCalibration() { return configuration->EditCalibration(); }

bool CXBPProbeDrop::EditCalibrationAndReprocess() {
  if (!EditCalibration()) return false;
  Reprocess();
  return true;
}

bool CXBPProbeDrop::EditConfigurationAndReprocess() {
  if (!configuration->EditFallRateEquation()) return false;
  Reprocess();
  return true;
}

void CXBPProbeDrop::SetInformation(CProbeDropFile& reader) {
  CProbeDrop::SetInformation(reader);
  // The configuration comes before the processing, which places the file's rows by its sample
  // rate, reduction step and capacity. The duration is read last because loading sets the
  // termination record; without records it is 0.0.
  configuration->CopyFromDropFile(reader);
  processing.LoadFromDropFile(reader);
  information.SetLaunchTimeFromOffset(processing.GetDropDuration());
}

CElementFrame* CXBPProbeDrop::CreateFrame() {
  if (CElementFrame* frame = CreateRegisteredFrame(kFrameKind)) return frame;
  return CProbeDrop::CreateFrame();
}

CDataWrapper* CXBPProbeDrop::NewDataWrapper(int dataId) {
  // The row gap goes by address, pointing at the processing's own member, which lives as long as
  // this drop.
  return VerudUvizez::XBP::Wrappers::NewColumn(dataId, processing.GetRecordList(), processing.GetReducedRecordList(),
                                               &processing.GetRowGap());
}

CDataWrapper* CXBPProbeDrop::GetDataWrapper(int dataId) {
  return columns.Get(dataId, [this](int id) { return NewDataWrapper(id); });
}

void CXBPProbeDrop::GetAttributeDouble(int id, double* out) {
  if (GetFallRateAttribute(id, out)) return;
  switch (id) {
    case XBPAttribute::Sensitivity: *out = configuration->GetSensitivity(); break;
    default: CProbeDrop::GetAttributeDouble(id, out); break;
  }
}

void CXBPProbeDrop::GetAttributeBool(int id, bool* out) {
  if (id == ProbeDropAttribute::ProbeKindXBP)
    *out = true;
  else
    CProbeDrop::GetAttributeBool(id, out);
}

void CXBPProbeDrop::GetAttributeInt(int id, int* out) {
  const bool launch = id == ProbeDropAttribute::LaunchIndex;
  if (!launch && id != ProbeDropAttribute::TerminationIndex) return CProbeDrop::GetAttributeInt(id, out);
  const std::int32_t index = launch ? processing.GetLaunchIndex() : processing.GetTerminationIndex();
  const auto rows = static_cast<std::int64_t>(processing.GetReducedRecordList().size());
  // Held in 64 bits so that rounding up a launch index near the 32-bit limit cannot overflow.
  const std::int64_t step = configuration->GetReductionStep();
  *out = -1;
  if (index < 0 || rows == 0) return;
  if (processing.EachRecordIsARow()) {
    // Such rows go into both lists together, so a record's position is already its row.
    if (index < rows) *out = index;
    return;
  }
  // The first reduced row at or after the launch; the last at or before the termination.
  const std::int64_t row = launch ? (index + step - 1) / step : index / step;
  // With a step of 10 and records 0 to 25, the rows are records 0, 10 and 20. A termination at 25
  // gives row 2; a launch at 25 rounds up to row 3, which does not exist, so the answer stays -1.
  if (row < rows) *out = static_cast<int>(row);
  else if (!launch) *out = static_cast<int>(rows - 1);
}

// ---- Bridge

void CXBPAcquisitionBridgeImpl::AddPacket(const CXBPRawRecord& packet) { acquisition->AddPacket(packet); }
void CXBPAcquisitionBridgeImpl::SetLinkBroken(bool broken) { acquisition->SetLinkBroken(broken); }
void CXBPAcquisitionBridgeImpl::AddLostRecords(std::uint32_t count) { acquisition->AddLostRecords(count); }
void CXBPAcquisitionBridgeImpl::AddRecordGap(std::uint32_t count, std::uint32_t bound) {
  // Records without values fill the gap, since a later sample's time follows from its position: at
  // 16,000 samples a second, leaving out 80 would shift the rest by 5 ms.
  acquisition->GetXBPProcessing().AddLostSamples(count);
  acquisition->AddLostRecordBound(bound, 1.0 / acquisition->GetXBPConfiguration().GetSampleRate());
}

void CXBPAcquisitionBridgeImpl::AddProbeLoadPhase(std::string text) { acquisition->AddProbeLoadPhase(text); }
void CXBPAcquisitionBridgeImpl::TerminateWithMessage(std::string text) { acquisition->TerminateWithMessage(text); }
bool CXBPAcquisitionBridgeImpl::IsEnded() { return !acquisition->IsActive(); }
// Stays true after the termination, unlike the processing's IsLaunched.
bool CXBPAcquisitionBridgeImpl::HasLaunched() { return acquisition->GetXBPProcessing().HasLaunchRecord(); }
void CXBPAcquisitionBridgeImpl::SetStateSpentCanister() { acquisition->SetSpentCanisterState(); }
void CXBPAcquisitionBridgeImpl::SetStateLoadProbe() { acquisition->SetLoadProbeState(); }
void CXBPAcquisitionBridgeImpl::SetStateWaitingForLaunch() { acquisition->SetWaitingForLaunchState(); }
void CXBPAcquisitionBridgeImpl::SetStateInProgress() { acquisition->SetInProgressState(); }
void CXBPAcquisitionBridgeImpl::SetStateTerminated() { acquisition->SetTerminatedState(); }
void CXBPAcquisitionBridgeImpl::SetDeviceInformation(std::string name, std::string typeName, std::string partNumber,
                                                     std::string serialNumber) {
  CProbeDropInformation& information = acquisition->GetInformation();
  information.SetDeviceName(name);
  information.SetDeviceTypeName(typeName);
  information.SetDevicePartNumber(partNumber);
  information.SetDeviceSerialNumber(serialNumber);
}

// ---- Live drop

CXBPProbeDropAcquisition::CXBPProbeDropAcquisition(CVerudUvizezApplication* application,
                                                   const CXBPProbeConfiguration& configuration,
                                                   const CProbeDropConfiguration& dropConfiguration)
    : CProbeDrop(application), CProbeUnitDropAcquisition(application, dropConfiguration, configuration) {}

void CXBPProbeDropAcquisition::AddPacket(const CXBPRawRecord& packet) { GetXBPProcessing().AddPacket(packet); }

bool CXBPProbeDropAcquisition::StartDropManually() {
  CXBPProcessing& processing = GetXBPProcessing();
  if (processing.GetState() != CProbeDropProcessing::PhaseAwaitingLaunch) return false;
  // With 500 records the launch becomes index 499, and the next sample, record 500, gets drop
  // index 1.
  processing.StartAtLastRecord();
  SetInProgressState();
  return true;
}

void CXBPProbeDropAcquisition::GetAttributeInt(int id, int* out) {
  // Other ids skip CXBPProbeDrop's version, which would pass them straight to CProbeDrop and past
  // the live drop's own answers.
  if (id == ProbeDropAttribute::LaunchIndex || id == ProbeDropAttribute::TerminationIndex)
    CXBPProbeDrop::GetAttributeInt(id, out);
  else
    CProbeDropAcquisition::GetAttributeInt(id, out);
}

// Each packet is converted with the settings of that moment, and finished records keep their
// values until reprocessed, so the calibration is settled before the first one.
bool CXBPProbeDropAcquisition::CanStart() { return EditCalibration(); }

void CXBPProbeDropAcquisition::PollProcessing() {
  CXBPProcessing& processing = GetXBPProcessing();
  // The store of the longest acquisition is full, launched or not: the drop ends there instead of running
  // on without taking anything, for the maximum duration: "probe has exceeded terminal depth" would be
  // stored for a probe that never reached it.
  if (processing.IsFull()) {
    // Leaves a termination already set by the last sample as it is.
    processing.TerminateAtLastRecord();
    TerminateAtMaximumDuration();
    return;
  }
  CProbeDropAcquisition::PollProcessing();
}

void CXBPProbeDropAcquisition::ResetProcessing() {
  // Must precede the base's reset: Clear copies the stored launch back into the current one. A
  // launch kept at 499 would give the new run's first sample drop index -499.
  GetXBPProcessing().ForgetLaunch();
  CProbeDropAcquisition::ResetProcessing();
}
