#include "acquisition/zr40.h"

#include "acquisition/frequency_probe_drop_task.h"
#include "acquisition/xbp_probe_drop_task.h"
#include "acquisition/xbt_probe_drop_task.h"
#include "acquisition/xcp_probe_drop_task.h"
#include "acquisition/xctd_air_probe_drop_task.h"
#include "acquisition/xctd_probe_drop_task.h"
#include "acquisition/zr40_errors.h"
#include "acquisition/zr40_selftest_xbt.h"
#include "acquisition/zr40_task_ack.h"
#include "acquisition/zr40_task_dsp.h"
#include "acquisition/zr40_task_firmwareupdate_pelagon.h"
#include "acquisition/zr40_task_selftest_nonxbt.h"
#include "acquisition/zr40_task_idle.h"
#include "acquisition/zr40_task_switch.h"
#include "acquisition/zr40_task_systeminfo_pelagon.h"
#include "acquisition/zr40_timing.h"
#include "foundation/met_file_io.h"

// ---- settings

void CZR40Impl::WriteTo(std::ostream& stream) {
  CSystemElement::WriteTo(stream);
  MetFileIO::WriteElementInformation(stream, information_, "ZR40INFO__");
  MetFileIO::WriteElement<std::uint32_t>(stream, firmwareCheck_ ? 1u : 0u, "ZR40VERFRM");
  MetFileIO::WriteElement<std::uint32_t>(stream, selfTestsAtConnect_ ? 1u : 0u, "ZR40SLFTST");
}

void CZR40Impl::ReadFrom(std::istream& stream) {
  CSystemElement::ReadFrom(stream);
  std::uint32_t firmwareCheck = 0;
  std::uint32_t selfTests = 0;
  MetFileIO::CFileReader reader;
  reader.AddElement<std::uint32_t>("ZR40VERFRM", &firmwareCheck);
  reader.AddElement<std::uint32_t>("ZR40SLFTST", &selfTests);
  reader.AddElement(std::make_unique<MetFileIO::CFileElementInformation<CZR40Information>>("ZR40INFO__", &information_));
  reader.Read(stream);
  SetFirmwareCheckEnabled(firmwareCheck == 1);
  SetSelfTestOnConnect(selfTests == 1);
  OpenLog();
}

void CZR40Impl::OpenLog() {
  if (log_.IsOpen()) return;
  log_.Open(GetName(), kLogDisplayLines);
  log_.OpenFile();
  log_.WriteSoftwareVersion();
}

// ---- communication

bool CZR40Impl::EnableCommunication() {
  if (!GetTaskController().IsRunning()) {
    established_ = false;
    identityRead_ = false;
    xbtSelfTest_ = nonXbtSelfTest_ = SelfTestNotRun;
    GetTaskController().Start();
  }
  OpenLog();
  return true;
}

void CZR40Impl::DisableCommunication() {
  GetTaskController().Stop();
  identityRetryTimer_.Stop();
  established_ = false;
  identityRead_ = false;
  xbtSelfTest_ = nonXbtSelfTest_ = SelfTestNotRun;
}

std::string CZR40Impl::GetCommunicationText() {
  return IsCommunicationEnabled() ? "Communication enabled" : "Communication disabled";
}

std::string CZR40Impl::GetReadinessText() {
  if (!IsCommunicationEstablished()) return "Not ready - no communication";
  // Two refusals of the readiness check that no other text tells: "Ready" would be a plainly wrong answer.
  if (!IsIdentityRead() && !IsForegroundTaskActive()) return "Not ready - unit identity not read";
  if (firmwareUpdateIncomplete_ && !IsForegroundTaskActive()) return "Not ready - firmware update incomplete";
  return IsForegroundTaskActive() ? "Probe drop in progress" : "Ready to perform probe drop";
}

void CZR40Impl::OnCommunicationOpened() {
  log_.Write("Communication opened");
  established_ = true;
  // Who answers now is told anew: the unit may have been swapped while the link was down.
  identityRead_ = false;
  identityRetryTimer_.Stop();
  Queue(std::make_shared<CPelagonCheckRunProgramSwitchTask>(this));
  Queue(std::make_shared<CDezodorOystemInfoTask>(this));
  if (selfTestsAtConnect_) {
    Queue(std::make_shared<CDezodorOelfTestNonXBTTask>(this));
    Queue(std::make_shared<CDezodorOelfTestXBTTask>(this));
  }
  EndIdleForForegroundTask();
  RefreshFrame();
}

void CZR40Impl::OnCommunicationClosed() {
  log_.Write("Communication closed");
  established_ = false;
  identityRead_ = false;
  identityRetryTimer_.Stop();
  xbtSelfTest_ = nonXbtSelfTest_ = SelfTestNotRun;
  RefreshFrame();
}

void CZR40Impl::OnTaskError(std::uint32_t sequence) {
  LogError(log_, std::shared_ptr<const CError>(GetTaskController().GetTaskError(sequence)));
  // The unit reads each entry once; kept, the table would grow without end while a unit out of reach records
  // one error every 5 s retry of the open, for as long as the program runs.
  GetTaskController().RemoveTaskError(sequence);
  RefreshFrame();
}

void CZR40Impl::SetCurrentTaskName(std::string name) {
  currentTaskName_ = std::move(name);
  RefreshFrame();
}

void CZR40Impl::ClearCurrentTaskName(std::shared_ptr<CZR40Task>) {
  currentTaskName_.clear();
  if (!GetTaskController().IsTaskRunning()) StartIdleTask();
  RefreshFrame();
}

void CZR40Impl::OnIdentityRead() {
  identityRetryTimer_.Stop();
  if (!established_) return;
  identityRead_ = true;
  std::vector<std::function<void()>> untold;
  untold.swap(untoldDeviceInformation_);
  for (const auto& tell : untold) tell();
  RefreshFrame();
}

void CZR40Impl::OnIdentityReadFailed() {
  // The drops that waited for it are refused by the controller.
  untoldDeviceInformation_.clear();
  // A read dropped by a stop or a lost link is made when communication opens again.
  if (!established_ || identityRead_ || !IsCommunicationEnabled()) return;
  // Read again after a pause: a unit refused for drops while its identity is unread would otherwise stay
  // refused after one failed read until someone disabled and enabled it, though it answers. The failed read
  // is in the log already (its task error) and the readiness text says why the unit is not ready.
  identityRetryTimer_.Start(ZR40Timing::Wait(kIdentityRetryPauseMs));
  RefreshFrame();
}

void CZR40Impl::CIdentityRetryTarget::OnTimer() {
  unit.identityRetryTimer_.Stop();
  if (unit.established_ && !unit.identityRead_ && unit.IsCommunicationEnabled()) unit.QueueSystemInfoTask();
}

// ---- switch and self tests

void CZR40Impl::SetSwitchModeRun() {
  switchMode_ = SwitchRun;
  RefreshFrame();
}

void CZR40Impl::SetSwitchModeProgram() {
  switchMode_ = SwitchProgram;
  RefreshFrame();
}

void CZR40Impl::SetSwitchModeUnknown() {
  switchMode_ = SwitchUnknown;
  RefreshFrame();
}

void CZR40Impl::SetSelfTestXBTResult(bool passed) { xbtSelfTest_ = passed ? SelfTestPassed : SelfTestFailed; }
void CZR40Impl::SetSelfTestNonXBTResult(bool passed) { nonXbtSelfTest_ = passed ? SelfTestPassed : SelfTestFailed; }

// ---- task mode

bool CZR40Impl::Queue(std::shared_ptr<CZR40Task> task) {
  if (!task) return false;
  return GetTaskController().AddTask(std::move(task));
}

void CZR40Impl::StartIdleTask() {
  if (taskMode_ == IdleTaskActive) return;
  idleEndToken_.Signal();
  auto idle = std::make_shared<CZR40IdleTask>(this);
  idleEndToken_ = CEventToken(idle->GetEndEvent());
  Queue(idle);
  taskMode_ = IdleTaskActive;
}

void CZR40Impl::StopIdleTask() {
  idleEndToken_.Signal();
  taskMode_ = IdleTaskStopped;
}

void CZR40Impl::EndIdleForForegroundTask() {
  idleEndToken_.Signal();
  taskMode_ = ForegroundTaskActive;
}

// ---- readiness and starts

void CZR40Impl::CheckReadyForProbeDrop() {
  if (!IsCommunicationEnabled()) ThrowError<CZR40ErrorCommNotEnabled>();
  if (!IsCommunicationEstablished()) ThrowError<CZR40ErrorCommNotEstablished>();
  if (IsForegroundTaskActive()) ThrowError<CZR40ErrorDropInProgress>();
  // Unread, the identity would leave the drop stored without the serial number the unit has: which unit
  // measured it would be lost.
  if (!IsIdentityRead()) ThrowError<CZR40ErrorIdentityNotRead>();
  // A unit whose update broke off runs a partly written program: a drop would record whatever it sends.
  if (firmwareUpdateIncomplete_) ThrowError<CZR40ErrorFirmwareUpdateIncomplete>();
  if (IsFirmwareCheckEnabled() && !HasCurrentFirmware()) ThrowError<CZR40ErrorOldFirmware>();
  if (IsSwitchInProgram()) ThrowError<CZR40ErrorInProgramMode>();
}

CEventToken CZR40Impl::StartXBTProbeDrop(std::weak_ptr<CXBTAcquisitionBridge> bridge) {
  return StartDrop(std::move(bridge), [this](auto b) {
    return std::make_shared<CPelagonXBTProbeDropTask>(std::move(b), &GetLog());
  });
}

CEventToken CZR40Impl::StartXSVProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge) {
  return StartDrop(std::move(bridge), [this](auto b) { return CreateXSVProbeDropTask(std::move(b)); });
}

CEventToken CZR40Impl::StartXBTAirProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge) {
  return StartDrop(std::move(bridge), [this](auto b) {
    return std::make_shared<CPelagonXBTAirProbeDropTask>(std::move(b), &GetLog());
  });
}

CEventToken CZR40Impl::StartXCPProbeDrop(std::weak_ptr<CXCPAcquisitionBridge> bridge) {
  return StartDrop(std::move(bridge), [this](auto b) { return CreateXCPProbeDropTask(std::move(b)); });
}

CEventToken CZR40Impl::StartXBPProbeDrop(std::weak_ptr<CXBPAcquisitionBridge> bridge) {
  return StartDrop(std::move(bridge), [this](auto b) {
    return std::make_shared<CPelagonXBPProbeDropTask>(std::move(b), &GetLog());
  });
}

CEventToken CZR40Impl::StartXCTDProbeDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                          std::uint8_t skipLauncherChecks) {
  return StartDrop(std::weak_ptr<CXCTDTSKAcquisitionBridge>(bridge), [&](auto b) {
    return std::make_shared<CPelagonXCTDTSKProbeDropTaskForProbes>(std::move(b), &GetLog(),
                                                                   skipLauncherChecks != 0);
  });
}

CEventToken CZR40Impl::StartXCTDTestDeviceDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                               std::uint8_t skipLauncherChecks) {
  return StartDrop(std::weak_ptr<CXCTDTSKAcquisitionBridge>(bridge), [&](auto b) {
    return std::make_shared<CPelagonXCTDTSKProbeDropTaskForTestDevice>(std::move(b), &GetLog(),
                                                                       skipLauncherChecks != 0);
  });
}

CEventToken CZR40Impl::StartXCTDAirProbeDrop(std::shared_ptr<CXCTDTSKAirAcquisitionBridge> bridge) {
  return StartDrop(std::weak_ptr<CXCTDTSKAirAcquisitionBridge>(bridge), [this](auto b) {
    return std::make_shared<CPelagonXCTDTSKAirProbeDropTask>(std::move(b), &GetLog());
  });
}

std::shared_ptr<CZR40Task> CZR40Impl::CreateXSVProbeDropTask(std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge) {
  return std::make_shared<CPelagonXSVProbeDropTask>(std::move(bridge), &GetLog());
}

std::shared_ptr<CZR40Task> CZR40Impl::CreateXCPProbeDropTask(std::weak_ptr<CXCPAcquisitionBridge> bridge) {
  return std::make_shared<CPelagonXCPProbeDropTask>(std::move(bridge), &GetLog());
}

void CZR40Impl::SetFirmwareUpdateIncomplete(bool on) {
  firmwareUpdateIncomplete_ = on;
  RefreshFrame();
}

// ---- maintenance requests

void CZR40Impl::LampRequest(std::shared_ptr<CZR40Task> task) {
  if (IsForegroundTaskActive()) return;
  Queue(std::move(task));
  StopIdleTask();
  RefreshFrame();
}

void CZR40Impl::EnableReloadLamp() { LampRequest(std::make_shared<CEnableReloadLampTask>()); }
void CZR40Impl::DisableReloadLamp() { LampRequest(std::make_shared<CDisableReloadLampTask>()); }
void CZR40Impl::EnableLaunchLamp() { LampRequest(std::make_shared<CEnableLaunchLampTask>()); }
void CZR40Impl::DisableLaunchLamp() { LampRequest(std::make_shared<CDisableLaunchLampTask>()); }
void CZR40Impl::DisableAllLamps() { LampRequest(std::make_shared<CDisableAllLampsTask>()); }

bool CZR40Impl::SelfTestRequest(std::shared_ptr<CZR40Task> task) {
  if (IsForegroundTaskActive()) return false;
  // A test the controller refused never runs: true would report it started, and holding the unit for it
  // would refuse every later request with "Probe drop in progress" while nothing runs.
  if (!Queue(std::move(task))) return false;
  EndIdleForForegroundTask();
  RefreshFrame();
  return true;
}

bool CZR40Impl::StartSelfTestXBT() {
  return SelfTestRequest(std::make_shared<CDezodorOelfTestXBTTask>(this));
}
bool CZR40Impl::StartSelfTestNonXBT() {
  return SelfTestRequest(std::make_shared<CDezodorOelfTestNonXBTTask>(this));
}

void CZR40Impl::FirmwareRequest(std::shared_ptr<CZR40Task> task) {
  if (IsForegroundTaskActive()) return;
  // Refused, the task never runs: holding the unit for it would refuse every later drop and request with
  // "Probe drop in progress" while nothing runs.
  if (!Queue(std::move(task))) return;
  EndIdleForForegroundTask();
}

void CZR40Impl::StartFirmwareUpdate() { FirmwareRequest(std::make_shared<CPelagonFirmwareUpdateTask>(this)); }
void CZR40Impl::StartFirmwareVerify() { FirmwareRequest(std::make_shared<CPelagonFirmwareVerifyTask>(this)); }

void CZR40Impl::ShortRequest(std::shared_ptr<CZR40Task> task) {
  Queue(std::move(task));
  // Ends a running idle task so that this one runs next. While the idle task was the unit's background
  // work, mark it stopped so that a new one is queued once this task has ended.
  if (taskMode_ == IdleTaskActive)
    StopIdleTask();
  else
    idleEndToken_.Signal();
}

void CZR40Impl::QueueSystemInfoTask() { ShortRequest(std::make_shared<CDezodorOystemInfoTask>(this)); }
void CZR40Impl::QueueAcknowledgementTask() { ShortRequest(std::make_shared<CPelagonAcknowledgementTask>(*this)); }
