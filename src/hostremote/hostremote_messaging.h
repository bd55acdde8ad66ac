#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <boost/circular_buffer.hpp>

#include "foundation/lock.h"
#include "foundation/log.h"
#include "foundation/message_handler.h"
#include "foundation/timer.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_session.h"
#include "hostremote/hostremote_task.h"
#include "messaging/messaging.h"

class CDevice;
class CHostRemoteApplication;
class CHostRemoteCommandSet;
class CHostRemoteParser;
class CHostRemoteState;

// The host remote service: the messaging service through which a host computer runs probe drops over a
// serial, TCP or UDP link. It is the session that states, commands, tasks and replies talk to, the task
// processor that hands commands from the device's worker thread to the GUI thread, and the owner of the
// link. Everything runs on the GUI thread except QueueTask, which the worker calls; the lock guards the ring
// of queued tasks and nothing else.
class CHostRemoteMessaging : public CMessaging,
                             public CMessageHandler,
                             public CHostRemoteSession,
                             public CHostRemoteTaskProcessor,
                             public CHostRemoteCommunication {
 public:
  static int MessagingTypeId() { return 6005; }
  static std::string MessagingTypeName() { return "Pelagon Host Remote Protcol"; }
  static std::string MessagingFileType() { return ".msg_pelagonhostremote"; }
  static constexpr std::size_t kTaskCapacity = 25;
  // The service's own window messages.
  static constexpr std::uint32_t kRunTaskMessage = 2024;
  // The most reply bytes that may wait for a host that does not read; beyond it the link drops the host,
  // which could otherwise grow the program's memory without end. Far above the longest stored transfer,
  // which is queued at once.
  static constexpr std::size_t kWriteQueueLimit = 16u << 20;

  CHostRemoteMessaging(CHostRemoteApplication& application, CDataSetManager* dataSetManager);
  ~CHostRemoteMessaging() override;

  // Element and messaging service.
  void OnCreated() override;
  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  std::string GetFileExtension() override { return MessagingFileType(); }
  std::string GetTypeName() override { return MessagingTypeName(); }
  CDisplayViewFrame* CreateViewFrame() override { return nullptr; }
  CDisplayContainerView* CreateContainerFrame() override { return nullptr; }
  // The status frame, when the screens are registered, shown as a plain element's frame.
  CElementFrame* CreateFrame() override;
  void Show() override { CSystemElement::Show(); }
  void ShowFillingWorkspace() override { CSystemElement::ShowFillingWorkspace(); }
  CDataSetManager* GetDataSetManager() override { return dataSetManager_; }
  bool DescribePendingTransmissions(std::ostream&) override { return false; }
  std::string GetSavedMessagesExtension() { return ".txt"; }

  // Session.
  void SendSentence(const std::string& text) override;
  void SendResponse(CHostRemoteResponse& reply) override;
  void HandleHostRemoteError(const std::shared_ptr<CHostRemoteError>& error) override;
  void HandleError(const std::shared_ptr<CError>& error) override;
  void LogHostRemoteError(const CHostRemoteError& error) override;
  void Refresh() override;
  void ConfigurationChanged() override;
  void Log(const std::string& text) override;
  void GetStateName(std::string& name) override;
  bool IsDeviceOpen() override;
  void Tick() override;
  void OnIHR() override;
  void OnSHR() override;
  void OnIPD() override;
  bool StartProbeDrop(std::int32_t& dropId) override;
  void OnTPD() override;
  void RequestDataTransfer(std::int32_t first, std::int32_t last) override;
  std::uint32_t GetLoggedLineCount() override { return loggedLines_; }
  std::uint32_t GetBytesRead() override;
  std::uint32_t GetBytesWritten() override;
  std::uint32_t GetBytesQueued() override;
  // Both bases name the element: the const one stays callable beside this override.
  using CSystemElement::GetName;
  std::string GetName() override { return CSystemElement::GetName(); }
  CLog& GetLog() override { return log_; }
  CHostRemoteCommandSet* GetCommandSet() override { return commandSet_.get(); }
  CHostRemoteTaskProcessor& GetTaskProcessor() override { return *this; }
  CHostRemoteConfiguration& GetConfiguration() override { return configuration_; }
  CHostRemoteCommunication& GetCommunication() override { return *this; }
  CHostRemoteApplication& GetApplication() override { return application_; }
  std::uint32_t GetLastErrorCode() override { return lastErrorCode_; }
  std::uint32_t GetLastErrorValue() override { return lastErrorValue_; }

  // Task processor: any thread.
  void QueueTask(std::shared_ptr<CHostRemoteTask> task) override;

  // Communication.
  void EnableCommunication() override;
  void TryEnableCommunication() override;
  void DisableCommunication() override;
  bool IsCommunicationEnabled() override;
  bool IsCommunicationUp() override;
  std::int32_t GetCommunicationStatus() override;
  std::string GetCommunicationStatusText() override;
  std::string GetCommunicationDescription() override;

  // The service window's messages: the framework's HandleMessage is its HandleWindowMessage.
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override {
    HandleWindowMessage(message, wParam, lParam);
  }
  void HandleWindowMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam);
  void RunNextTask();
  void ReportDeviceError();
  void ReportDeviceText();

  void ChangeState(std::shared_ptr<CHostRemoteState> state);
  // Installs a device that is already open, with a new command set and parser as enabling makes them; the
  // caller feeds the parser. For tests that play the link themselves.
  void AttachDevice(std::unique_ptr<CDevice> device);
  // For tests: the parser of the link in place, which they feed a host's sentences as its device would.
  CHostRemoteParser* GetParser() const { return parser_.get(); }
  // For tests: the state machine's current state.
  CHostRemoteState* GetState() const { return state_.get(); }
  // For tests: the write queue limit given to the devices that later enables make.
  void SetWriteQueueLimit(std::size_t bytes) { writeQueueLimit_ = bytes; }

 private:
  std::uint32_t loggedLines_ = 0;
  std::size_t writeQueueLimit_ = kWriteQueueLimit;
  std::uint32_t lastErrorCode_ = 0;
  std::uint32_t lastErrorValue_ = 0;
  CLog log_;
  CLock lock_;
  std::unique_ptr<CDevice> device_;
  COneSecondTimer timer_;
  CDataSetManager* dataSetManager_;
  std::shared_ptr<CHostRemoteState> state_;
  boost::circular_buffer<std::shared_ptr<CHostRemoteTask>> ring_;
  std::unique_ptr<CHostRemoteParser> parser_;
  CHostRemoteApplication& application_;
  std::unique_ptr<CHostRemoteCommandSet> commandSet_;
  CHostRemoteConfiguration configuration_;
};
