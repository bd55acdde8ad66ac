#pragma once
#include <cstdint>
#include <memory>
#include <string>

class CError;
class CHostRemoteApplication;
class CHostRemoteCommandSet;
class CHostRemoteCommunication;
class CHostRemoteConfiguration;
class CHostRemoteError;
class CHostRemoteResponse;
class CHostRemoteTaskProcessor;
class CLog;

// How states, commands, tasks, replies, the parser, the errors and the configuration reach the host remote
// service. GUI thread only, except GetTaskProcessor and GetConfiguration, which the parser reads on the
// device's worker thread when it is made.
class CHostRemoteSession {
 public:
  virtual ~CHostRemoteSession() = default;

  // Queues a complete sentence (line end included) on the device and logs it; nothing without a device.
  virtual void SendSentence(const std::string& text) = 0;
  // Frames the reply with the command set's talker and checksum, queues and logs it; nothing without a
  // device or a command set.
  virtual void SendResponse(CHostRemoteResponse& reply) = 0;
  // Lets the error send its reply, then writes its lines to the log.
  virtual void HandleHostRemoteError(const std::shared_ptr<CHostRemoteError>& error) = 0;
  virtual void HandleError(const std::shared_ptr<CError>& error) = 0;
  virtual void LogHostRemoteError(const CHostRemoteError& error) = 0;
  virtual void Refresh() = 0;
  virtual void ConfigurationChanged() = 0;
  // One counted log line.
  virtual void Log(const std::string& text) = 0;
  virtual void GetStateName(std::string& name) = 0;
  virtual bool IsDeviceOpen() = 0;
  virtual void Tick() = 0;
  virtual void OnIHR() = 0;
  virtual void OnSHR() = 0;
  virtual void OnIPD() = 0;
  // Starts a drop of the configured probe drop configuration; answers the host itself. True with the
  // drop's id when it started.
  virtual bool StartProbeDrop(std::int32_t& dropId) = 0;
  virtual void OnTPD() = 0;
  // Hands a stored-record request (zero-based, from the first valid record) to the current state. Raises
  // CHostRemoteOutOfSequenceError where the state allows no transfer.
  virtual void RequestDataTransfer(std::int32_t first, std::int32_t last) = 0;
  virtual std::uint32_t GetLoggedLineCount() = 0;
  virtual std::uint32_t GetBytesRead() = 0;
  virtual std::uint32_t GetBytesWritten() = 0;
  virtual std::uint32_t GetBytesQueued() = 0;
  virtual std::string GetName() = 0;
  // The six parts below have one changeable form each: it serves the read-only callers too, as no caller
  // holds the session as const, so a read-only twin would have no caller.
  virtual CLog& GetLog() = 0;
  virtual CHostRemoteCommandSet* GetCommandSet() = 0;
  virtual CHostRemoteTaskProcessor& GetTaskProcessor() = 0;
  virtual CHostRemoteConfiguration& GetConfiguration() = 0;
  virtual CHostRemoteCommunication& GetCommunication() = 0;
  virtual CHostRemoteApplication& GetApplication() = 0;
  // The code and value that STA LASTERROR reports: 0 and 0 from the service's start, and never changed.
  virtual std::uint32_t GetLastErrorCode() = 0;
  virtual std::uint32_t GetLastErrorValue() = 0;
};

// Switches the link to the host on and off and reports its status. GUI thread.
class CHostRemoteCommunication {
 public:
  virtual ~CHostRemoteCommunication() = default;
  // Builds, opens and installs a new link; raises std::shared_ptr<CError> when it cannot.
  virtual void EnableCommunication() = 0;
  // As EnableCommunication, writing an error to the log instead of raising it.
  virtual void TryEnableCommunication() = 0;
  virtual void DisableCommunication() = 0;
  virtual bool IsCommunicationEnabled() = 0;
  virtual bool IsCommunicationUp() = 0;
  // The device's own status code (1 to 6), signed as the device layer gives it and passed on unchanged.
  virtual std::int32_t GetCommunicationStatus() = 0;
  virtual std::string GetCommunicationStatusText() = 0;
  virtual std::string GetCommunicationDescription() = 0;
};
