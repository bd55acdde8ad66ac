#include "probes/probe_drop_acquisition.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <string>

#include "framework/veruduvizez_application.h"
#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "foundation/invalid_value.h"
#include "platform/clock.h"
#include "location/location_input.h"
#include "probes/probe_configuration.h"
#include "probes/probe_drop_configuration_manager.h"
#include "probes/probe_drop_errors.h"
#include "probes/probe_drop_information.h"
#include "probes/probe_drop_processing.h"
#include "probes/probe_drop_state_texts.h"

namespace A = ProbeDropAttribute;

CProbeDropAcquisition::CProbeDropAcquisition(CVerudUvizezApplication* application,
                                             const CProbeDropConfiguration& configuration)
    : CProbeDrop(application), configuration(application, configuration), application(application), timer(*this) {
  ResetState();
  this->configuration.ApplyGlobalSettings();
}

CProbeDropAcquisition::~CProbeDropAcquisition() = default;

namespace {
CProbeDropNaming* NamingOf(CVerudUvizezApplication* application) {
  CProbeDropConfigurationManager* manager = application ? application->GetProbeDropConfigurationManager() : nullptr;
  return manager ? &manager->GetNaming() : nullptr;
}
}  // namespace

void CProbeDropAcquisition::ResetState() {
  state = StateIdle;
  terminationCode = kTerminationCodeNone;
}

void CProbeDropAcquisition::SetInitializingState() {
  state = StateInitializing;
  terminationCode = kTerminationCodeNone;
}

void CProbeDropAcquisition::StartTimer() { timer.Start(kTickPeriodMs); }

bool CProbeDropAcquisition::Start(bool askInformation) {
  if (timer.IsRunning()) return false;
  PrepareDropInformation();
  if (askInformation && !EditInformationAtStart()) return false;
  CaptureLocation();
  if (!CanStart()) return false;
  if (!ConnectConfiguredDevice()) return false;
  ApplyDropName();
  ResetProcessing();
  SetInitializingState();
  StartTimer();
  CaptureLocation();
  return true;
}

void CProbeDropAcquisition::StartWithConfiguredDevice() {
  if (timer.IsRunning()) ThrowError<CProbeDropAlreadyStartedError>();
  ConnectNamedDeviceOrThrow(configuration.GetDeviceName());
  configuration.SetInteractive(false);
  PrepareDropInformation();
  ApplyDropName();
  ResetProcessing();
  SetInitializingState();
  StartTimer();
}

void CProbeDropAcquisition::PrepareDropInformation() {
  if (prepared) return;
  CProbeDropInformation& information = GetInformation();
  CProbeDropConfigurationManager* manager = application ? application->GetProbeDropConfigurationManager() : nullptr;
  if (manager && &information.GetCustomFields() != &manager->GetCustomFields())
    information.GetCustomFields() = manager->GetCustomFields();
  information.ResetCustomFieldValues();
  if (CProbeDropNaming* naming = NamingOf(application)) {
    const std::string sequenceNumber = naming->FormatSequenceNumber();
    if (naming->IsIncrementAtInitiation()) naming->IncrementSequenceNumber();
    information.SetSequenceNumber(sequenceNumber);
  }
  information.SetMemoLines(configuration.GetMemoLines());
  information.SetOperatorName(configuration.GetOperatorName());
  information.SetProbeSerialNumber(configuration.GetProbeSerialNumber());
  information.SetProbeTypeName(GetProbeConfiguration().GetTypeName());
  information.SetProbePartNumber(GetProbeConfiguration().GetPartNumberText());
  if (configuration.UsesDefaultLocationEntry())
    information.SetPositionAndDepth(configuration.GetDefaultLatitude(), configuration.GetDefaultLongitude(),
                                    configuration.GetDefaultOceanDepth(), 0.0);
  information.SetDropTimeNow();
  prepared = true;
}

void CProbeDropAcquisition::ApplyDropName() {
  CProbeDropInformation& information = GetInformation();
  CProbeDropNaming* naming = NamingOf(application);
  if (!naming) return;
  const std::string name = naming->BuildProbeDropName(*this, information.GetSequenceNumber());
  information.SetFileName(name);
  SetName(name);
}

std::string CProbeDropAcquisition::ComposeDropName() {
  CProbeDropNaming* naming = NamingOf(application);
  return naming ? naming->BuildProbeDropName(*this, std::string()) : GetName();
}

bool CProbeDropAcquisition::ConnectConfiguredDevice() {
  const std::string name = configuration.GetDeviceName();
  if (name.empty()) return ConnectSelectedDevice();
  // A unit renamed or removed since the configuration named it is the family's to tell: its choice by name
  // asks whether to pick another unit.
  return ConnectNamedDevice(name);
}

void CProbeDropAcquisition::Restart() {
  timer.Stop();
  DisconnectDevice();
  bool connected = false;
  try {
    connected = ConnectDevice();
  } catch (...) {
    // Reported by whoever asked for the restart. The timer is stopped and the unit released: left as it is,
    // the drop would read as running for good.
    EndFailedRestart();
    throw;
  }
  if (!connected) {
    EndFailedRestart();
    return;
  }
  ResetProcessing();
  SetInitializingState();
  StartTimer();
  CaptureLocation();
  RefreshFrame();
}

void CProbeDropAcquisition::EndFailedRestart() {
  // The unit could not be had again. Ended with no reason and no code, the drop would read as one that
  // ended without a failure, and the host would report it so. An earlier end's reason and code stay: they
  // already report the failure, and the first cause is the one worth keeping.
  GetProcessing().TerminateAtLastRecord();
  GetInformation().SetTerminatedAcquisitionError();
  if (terminationCode == 0) terminationCode = kTerminationCodeAcquisitionError;
  SetTerminatedState();
  RefreshFrame();
  NotifyChanged();
}

void CProbeDropAcquisition::CaptureLocation() {
  if (configuration.UsesDefaultLocationEntry()) return;
  if (!IsPrelaunch()) return;
  CLocationInput* input = application ? application->GetLocationInput() : nullptr;
  if (!input || !input->IsEnabled()) return;
  double latitude = 0.0, longitude = 0.0, oceanDepth = 0.0, depthOffset = 0.0;
  if (input->GetPosition(latitude, longitude, oceanDepth, depthOffset,
                         static_cast<std::int32_t>(kMaximumFixAgeSeconds))) {
    GetInformation().SetPositionAndDepth(latitude, longitude, oceanDepth, depthOffset);
  } else {
    // No position rather than a position that looks real (0°N 0°E): outputs show it as missing.
    GetInformation().SetPositionAndDepth(InvalidValue, InvalidValue, InvalidValue, InvalidValue);
  }
}

void CProbeDropAcquisition::OnTick() {
  GetInformation().SetLaunchTimeNow();
  if (!configuration.UsesDeploymentLocationEntry()) CaptureLocation();
  PollProcessing();
  NotifyUpdated();
}

void CProbeDropAcquisition::PollProcessing() {
  const CProbeDropProcessing& processing = GetProcessing();
  const int phase = processing.GetState();
  switch (phase) {
    case CProbeDropProcessing::PhaseNoRecord:
      // Counted from the start on every tick without any record; the drop ends once the limit is passed.
      if (processing.GetRecordCount() == 0 && processing.GetRawRecordCount() == 0 &&
          ++noDataTicks > kNoDataTickLimit)
        TerminateNoData();
      break;
    case CProbeDropProcessing::PhaseAwaitingLaunch: SetWaitingForLaunchState(); break;
    case CProbeDropProcessing::PhaseVerifyingLaunch: SetVerifyingLaunchState(); break;
    case CProbeDropProcessing::PhaseLaunched: SetInProgressState(); break;
    case CProbeDropProcessing::PhaseTerminated: TerminateAtTerminalDepth(); break;
    default: break;
  }
  if (lastProcessingPhase < CProbeDropProcessing::PhaseLaunched && phase == CProbeDropProcessing::PhaseLaunched)
    OnLaunchDetected();
  lastProcessingPhase = phase;
}

void CProbeDropAcquisition::ResetProcessing() {
  GetProcessing().Clear();
  noDataTicks = 0;
}

void CProbeDropAcquisition::OnLaunchDetected() {
  CProbeDropNaming* naming = NamingOf(application);
  if (naming && naming->IsIncrementAtLaunch()) naming->IncrementSequenceNumber();
}

void CProbeDropAcquisition::EndAcquisition() {
  if (!timer.IsRunning()) return;
  timer.Stop();
  GetProcessing().TerminateAtLastRecord();
  DisconnectDevice();
  linkBroken = false;
  SetTerminatedState();
  RefreshFrame();
  NotifyChanged();
}

void CProbeDropAcquisition::Terminate(const int* code) {
  // The reason stays the first one given; the code is the last one set, also after the end.
  if (code) terminationCode = *code;
  EndAcquisition();
}

void CProbeDropAcquisition::TerminateNoData() {
  GetInformation().SetTerminatedNoData();
  Terminate(nullptr);
}

void CProbeDropAcquisition::TerminateAcquisitionError() {
  GetInformation().SetTerminatedAcquisitionError();
  const int code = kTerminationCodeAcquisitionError;
  Terminate(&code);
}

void CProbeDropAcquisition::TerminateWithCode(int code) {
  GetInformation().SetTerminatedAcquisitionError();
  Terminate(&code);
}

void CProbeDropAcquisition::TerminateWithMessage(const std::string& text) {
  GetInformation().SetTerminatedWithMessage(text);
  const int code = kTerminationCodeMessage;
  Terminate(&code);
}

void CProbeDropAcquisition::TerminateByOperator() {
  GetInformation().SetTerminatedByOperator();
  Terminate(nullptr);
}

void CProbeDropAcquisition::TerminateAtTerminalDepth() {
  GetInformation().SetTerminatedTerminalDepth();
  Terminate(nullptr);
}

void CProbeDropAcquisition::TerminateAtMaximumDuration() {
  GetInformation().SetTerminatedMaxDuration();
  Terminate(nullptr);
}

void CProbeDropAcquisition::TerminateLaunchTimeExpired() {
  GetInformation().SetTerminatedLaunchTimeExpired();
  const int code = kTerminationCodeMessage;
  Terminate(&code);
}

void CProbeDropAcquisition::GetAttributeInt(int id, int* out) {
  switch (id) {
    case A::ProcessingState: *out = state; break;
    case A::TerminationCode: *out = terminationCode; break;
    case A::AcquisitionStatus: *out = IsActive() ? 4 : 5; break;
    default: CProbeDrop::GetAttributeInt(id, out); break;
  }
}

void CProbeDropAcquisition::GetIndexedAttributeBool(int id, int index, bool* out) {
  switch (id) {
    case A::WaitingForData: *out = IsPrelaunchState(index); break;
    case A::Launched: *out = IsCollectingState(index); break;
    case 1303: *out = IsIdleState(index); break;
    case 1304: *out = IsInitializingState(index); break;
    case 1305: *out = IsLoadProbeState(index); break;
    case 1306: *out = IsTestingState(index); break;
    case 1307: *out = IsAwaitingLaunchState(index); break;
    case 1308: *out = IsCollectingState(index); break;
    case A::Terminated: *out = IsEndedState(index); break;
    case 1310: *out = IsFailedState(index); break;
    case A::NoFailure: *out = terminationCode == kTerminationCodeNone; break;
    case A::LaunchLocationEntry: *out = configuration.UsesLaunchLocationEntry(); break;
    default: CProbeDrop::GetIndexedAttributeBool(id, index, out); break;
  }
}

void CProbeDropAcquisition::AddProbeLoadPhase(const std::string& text) {
  GetInformation().AddProbeLoadPhase(text);
  RefreshFrame();
}

void CProbeDropAcquisition::SetLinkBroken(bool broken) {
  if (broken == linkBroken) return;
  linkBroken = broken;
  GetInformation().AddProbeLoadPhase(broken ? "link to the unit lost, trying again" : "link to the unit back");
}

void CProbeDropAcquisition::AddLostRecords(std::uint32_t count) {
  if (count == 0) return;
  GetInformation().AddLostRecords(count);
  // While the drop runs its next tick puts the count on the state line. A whole redraw of the window for
  // each report (one per block the host ring could not take) held the GUI thread so long that the ring
  // overran again: one stall of the window turned into losing most of a fast drop.
  if (!timer.IsRunning()) RefreshFrame();
}

void CProbeDropAcquisition::AddLostRecordBound(std::uint32_t bound, double recordSeconds) {
  if (bound == 0) return;
  GetInformation().AddLostTimeBound(bound * recordSeconds);
  if (!timer.IsRunning()) RefreshFrame();  // as AddLostRecords
}

std::string CProbeDropAcquisition::GetLostRecordsNote() { return GetLostRecordsNoteOf(GetInformation()); }
