#include "hostremote/hostremote_messaging.h"

#include "devices/device.h"
#include "devices/device_configuration.h"
#include "devices/device_queued.h"
#include "devices/device_socket_configuration.h"
#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_configuration_settings.h"
#include "hostremote/hostremote_devices.h"
#include "hostremote/hostremote_error.h"
#include "hostremote/hostremote_parser.h"
#include "hostremote/hostremote_response.h"
#include "hostremote/hostremote_screens.h"
#include "hostremote/hostremote_state.h"

CHostRemoteMessaging::CHostRemoteMessaging(CHostRemoteApplication& application, CDataSetManager* dataSetManager)
    : timer_(*this),
      dataSetManager_(dataSetManager),
      ring_(kTaskCapacity),
      application_(application),
      configuration_(*this) {
  state_ = std::make_shared<CHostRemoteStartupState>(*this);
}

CHostRemoteMessaging::~CHostRemoteMessaging() {
  DestroyWindow();
  timer_.Stop();
  // The device's worker feeds the parser, which uses the command set: it goes first.
  device_.reset();
  parser_.reset();
  commandSet_.reset();
  {
    CLockSentinel sentinel(lock_);
    ring_.clear();
  }
  // The queued tasks, then the current state; the configuration follows as a member.
  state_.reset();
}

// ---- Element ----

void CHostRemoteMessaging::OnCreated() {
  if (timer_.IsRunning()) return;
  configuration_.EnsureProbeDropConfiguration();
  log_.Open(CSystemElement::GetName(), 100);
  if (configuration_.IsCommunicationEnabledAtStartup()) TryEnableCommunication();
  timer_.Start();
}

bool CHostRemoteMessaging::Configure() {
  if (CHostRemoteScreens* screens = GetHostRemoteScreens()) screens->RunConfigurationFrame(*this);
  return true;
}

CElementFrame* CHostRemoteMessaging::CreateFrame() {
  CHostRemoteScreens* screens = GetHostRemoteScreens();
  return screens ? screens->CreateStatusFrame(*this) : nullptr;
}

void CHostRemoteMessaging::WriteTo(std::ostream& stream) {
  CSystemElement::WriteTo(stream);
  WriteHostRemoteConfiguration(stream, configuration_);
}

void CHostRemoteMessaging::ReadFrom(std::istream& stream) {
  CSystemElement::ReadFrom(stream);
  ReadHostRemoteConfiguration(stream, configuration_);
  OnCreated();
}

// ---- Session ----

void CHostRemoteMessaging::SendSentence(const std::string& text) {
  if (!device_) return;
  device_->Send(text);
  Log(text);
}

void CHostRemoteMessaging::SendResponse(CHostRemoteResponse& reply) {
  if (!device_ || !commandSet_) return;
  SendSentence(reply.BuildSentence(*commandSet_));
}

void CHostRemoteMessaging::HandleHostRemoteError(const std::shared_ptr<CHostRemoteError>& error) {
  if (!error) return;
  error->SendReply(*this);
  LogError(log_, *error);
}

void CHostRemoteMessaging::HandleError(const std::shared_ptr<CError>& error) {
  if (error) LogError(log_, *error);
}

void CHostRemoteMessaging::LogHostRemoteError(const CHostRemoteError& error) { LogError(log_, error); }

void CHostRemoteMessaging::Refresh() { RefreshFrame(); }

void CHostRemoteMessaging::ConfigurationChanged() {
  // The configuration is built before the first state: its defaults reach no state.
  if (state_) state_->OnConfigurationChanged();
  Refresh();
}

void CHostRemoteMessaging::Log(const std::string& text) {
  log_.Write(text);
  ++loggedLines_;
  NotifyFrameUpdated();
}

void CHostRemoteMessaging::GetStateName(std::string& name) {
  if (state_) name = state_->GetName();
}

bool CHostRemoteMessaging::IsDeviceOpen() { return device_ && device_->IsOpen(); }

void CHostRemoteMessaging::ChangeState(std::shared_ptr<CHostRemoteState> state) {
  if (!state) return;
  log_.Write("state change -> old state = " + (state_ ? state_->GetName() : std::string()) +
             ", new state = " + state->GetName());
  state_ = std::move(state);
}

void CHostRemoteMessaging::Tick() {
  if (!state_) return;
  // What a state's tick raises is written to the log; nothing is sent, the state stays and the next tick
  // comes as usual. The last three catches go beyond the two error kinds: let through, such an error would
  // reach the GUI boundary's message box at every tick, and since the timer keeps ticking inside each modal
  // box the boxes would nest without end until the stack overflows (a crash). Their log line is then the
  // failure's only trace.
  try {
    ChangeState(state_->OnTick());
  } catch (const std::shared_ptr<CHostRemoteError>& error) {
    if (error) LogError(log_, *error);
  } catch (const std::shared_ptr<CError>& error) {
    if (error) LogError(log_, *error);
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    if (error) LogError(log_, *error);
  } catch (const std::exception& error) {
    log_.Write(std::string("host remote -> tick failed: ") + error.what());
  } catch (...) {
    log_.Write("host remote -> tick failed");
  }
}

void CHostRemoteMessaging::OnIHR() {
  if (state_) ChangeState(state_->OnIHR());
}
void CHostRemoteMessaging::OnSHR() {
  if (state_) ChangeState(state_->OnSHR());
}
void CHostRemoteMessaging::OnIPD() {
  if (state_) ChangeState(state_->OnIPD());
}
void CHostRemoteMessaging::OnTPD() {
  if (state_) ChangeState(state_->OnTPD());
}
void CHostRemoteMessaging::RequestDataTransfer(std::int32_t first, std::int32_t last) {
  if (state_) state_->OnDataTransferRequest(first, last);
}

bool CHostRemoteMessaging::StartProbeDrop(std::int32_t& dropId) {
  std::shared_ptr<CHostRemoteError> failure;
  try {
    std::int32_t status = HostRemoteUnitStatus::kUnknown;
    if (!application_.GetDeviceStatus(configuration_.GetDeviceName(), status))
      failure = std::make_shared<CHostRemoteOperationalError>(116, 0);
    else if (application_.IsDeviceBusy(status))
      failure = std::make_shared<CHostRemoteOperationalError>(120, 0);
    else if (!application_.IsDeviceReady(status))
      failure = std::make_shared<CHostRemoteOperationalError>(121, 0);
    else {
      if (commandSet_) {
        commandSet_->SendSTAProbeCfgAtStart(*this);
        commandSet_->SendSTADeviceStatus(*this);
      }
      application_.StartProbeDrop(configuration_.GetProbeDropConfigurationName(), dropId);
      if (commandSet_) commandSet_->SendProbeDropLLS(*this, dropId);
      return true;
    }
  } catch (const std::shared_ptr<CHostRemoteError>& error) {
    failure = error ? std::make_shared<CHostRemoteOperationalError>(121, 1, *error)
                    : std::make_shared<CHostRemoteOperationalError>(121, 1);
  } catch (const std::shared_ptr<CError>& error) {
    failure = error ? std::make_shared<CHostRemoteOperationalError>(121, 2, *error)
                    : std::make_shared<CHostRemoteOperationalError>(121, 2);
  } catch (...) {
    failure = std::make_shared<CHostRemoteOperationalError>(121, 3);
  }
  HandleHostRemoteError(failure);
  return false;
}

std::uint32_t CHostRemoteMessaging::GetBytesRead() { return device_ ? device_->GetBytesRead() : 0; }
std::uint32_t CHostRemoteMessaging::GetBytesWritten() { return device_ ? device_->GetBytesWritten() : 0; }
std::uint32_t CHostRemoteMessaging::GetBytesQueued() { return device_ ? device_->GetBytesQueued() : 0; }

// ---- Task queue ----

void CHostRemoteMessaging::QueueTask(std::shared_ptr<CHostRemoteTask> task) {
  CLockSentinel sentinel(lock_);
  // A full ring drops the task unrun and unanswered.
  if (ring_.full()) return;
  ring_.push_back(std::move(task));
  Post(kRunTaskMessage);
}

void CHostRemoteMessaging::RunNextTask() {
  std::shared_ptr<CHostRemoteTask> task;
  {
    CLockSentinel sentinel(lock_);
    if (ring_.empty()) return;
    task = std::move(ring_.front());
    ring_.pop_front();
  }
  // A task answers the errors of the protocol itself; anything else goes on to the GUI thread's boundary,
  // which shows it, and the host's sentence stays unanswered.
  task->Run(*this, application_);
}

void CHostRemoteMessaging::ReportDeviceError() {
  if (!device_) return;
  std::shared_ptr<CError> error;
  if (!device_->GetNextError(error) || !error) return;
  LogError(log_, *error);
  RefreshFrame();
}

void CHostRemoteMessaging::ReportDeviceText() {
  if (!device_) return;
  std::string text;
  if (device_->GetNextText(text)) log_.Write(text);
}

void CHostRemoteMessaging::HandleWindowMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) {
  switch (message) {
    case WM_TIMER:
      Tick();
      RefreshFrame();
      break;
    case DEVICE_MSG_STATE:
      RefreshFrame();
      break;
    case DEVICE_MSG_ERROR:
      ReportDeviceError();
      break;
    case DEVICE_MSG_BYTES_READ:
    case DEVICE_MSG_BYTES_WRITTEN:
      NotifyFrameUpdated();
      break;
    case DEVICE_MSG_TEXT:
      ReportDeviceText();
      break;
    case kRunTaskMessage:
      RunNextTask();
      break;
    default:
      break;
  }
  CMessageHandler::HandleMessage(message, wParam, lParam);
}

// ---- Communication ----

void CHostRemoteMessaging::EnableCommunication() {
  if (IsCommunicationEnabled()) throw std::shared_ptr<CError>(new CHostRemoteCommAlreadyEnabledError());
  CDeviceConfiguration* deviceConfiguration = configuration_.GetCommunicationDeviceConfiguration();
  if (!deviceConfiguration) throw std::shared_ptr<CError>(new CHostRemoteCommInvalidCfgError());
  loggedLines_ = 0;
  std::unique_ptr<CHostRemoteCommandSet> commandSet =
      CreateHostRemoteCommandSet(configuration_.GetProtocolVersion(), *this);
  auto parser = std::make_unique<CHostRemoteParser>(*this, commandSet.get());
  // The socket devices are made here, not by their configuration. The TCP host and UDP ones check each peer
  // against the operator's allowed hosts: without that, any machine that reaches a port opened to the network
  // could start drops and change the probe settings, input from a peer left unchecked (an empty list, the
  // default, lets every peer in, as the configuration's own device does). Both TCP ones keep their peer
  // alive: a host that vanished without closing would otherwise hold the only session for good, and no host
  // could reach the service again until it is disabled.
  std::unique_ptr<CDevice> device;
  const std::vector<std::string>& allowed = configuration_.GetAllowedHosts();
  auto* socket = dynamic_cast<CSocketConfiguration*>(deviceConfiguration);
  if (socket && deviceConfiguration->GetTypeId() == CHostRemoteConfiguration::kTCPHost)
    device = std::make_unique<CHostRemoteTCPHostDevice>(*socket, parser.get(), allowed);
  else if (socket && deviceConfiguration->GetTypeId() == CHostRemoteConfiguration::kTCPClient)
    device = std::make_unique<CHostRemoteTCPClientDevice>(*socket, parser.get());
  else if (socket && deviceConfiguration->GetTypeId() == CHostRemoteConfiguration::kUDP)
    device = std::make_unique<CHostRemoteUDPDevice>(*socket, parser.get(), allowed);
  else
    device.reset(deviceConfiguration->CreateDevice(parser.get()));
  if (!device) throw std::shared_ptr<CError>(new CHostRemoteCommInvalidDeviceError());
  if (auto* queued = dynamic_cast<CQueuedDevice*>(device.get())) queued->SetWriteQueueLimit(writeQueueLimit_);
  // A serial port opens on its device's worker, so Open has succeeded by then: a port that cannot be opened
  // raises no error here but is told by the device's own error (to the log) and its state, and the device
  // stays installed so that its error and state reach the service at all.
  if (!device->Open()) throw std::shared_ptr<CError>(new CHostRemoteCommCannotOpenError());
  device->SetNotificationTarget(GetToken());
  device_.reset();
  device_ = std::move(device);
  parser_ = std::move(parser);
  commandSet_ = std::move(commandSet);
  RefreshFrame();
}

void CHostRemoteMessaging::AttachDevice(std::unique_ptr<CDevice> device) {
  loggedLines_ = 0;
  std::unique_ptr<CHostRemoteCommandSet> commandSet =
      CreateHostRemoteCommandSet(configuration_.GetProtocolVersion(), *this);
  auto parser = std::make_unique<CHostRemoteParser>(*this, commandSet.get());
  device_.reset();
  device_ = std::move(device);
  parser_ = std::move(parser);
  commandSet_ = std::move(commandSet);
}

void CHostRemoteMessaging::TryEnableCommunication() {
  try {
    EnableCommunication();
  } catch (const std::shared_ptr<CHostRemoteError>& error) {
    if (error) LogError(log_, *error);
  } catch (const std::shared_ptr<CError>& error) {
    if (error) LogError(log_, *error);
  }
}

void CHostRemoteMessaging::DisableCommunication() {
  if (!device_) return;
  device_->Close();
  RefreshFrame();
}

std::int32_t CHostRemoteMessaging::GetCommunicationStatus() {
  int state = DEVICE_STATE_DISABLED;
  if (device_) device_->GetState(state);
  return state;
}

bool CHostRemoteMessaging::IsCommunicationEnabled() {
  return device_ && GetCommunicationStatus() != DEVICE_STATE_DISABLED;
}

bool CHostRemoteMessaging::IsCommunicationUp() { return device_ && GetCommunicationStatus() == DEVICE_STATE_STARTED; }

std::string CHostRemoteMessaging::GetCommunicationStatusText() {
  if (!device_) return DeviceTexts::kDisabled;
  std::string text;
  device_->GetStateText(GetCommunicationStatus(), text);
  return text;
}

std::string CHostRemoteMessaging::GetCommunicationDescription() {
  CDeviceConfiguration* deviceConfiguration = configuration_.GetCommunicationDeviceConfiguration();
  return deviceConfiguration ? deviceConfiguration->GetDescription() : std::string();
}
