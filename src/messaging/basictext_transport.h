#pragma once
#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "devices/device.h"
#include "devices/device_configuration.h"
#include "foundation/event.h"
#include "foundation/lock.h"
#include "foundation/log.h"
#include "foundation/message_handler.h"
#include "messaging/basictext_record.h"

class CMessagingTransport;

// What a port tells the frame that shows it; called on the GUI thread only.
class CTransportsFrameInterface {
 public:
  virtual ~CTransportsFrameInterface() = default;
  virtual void UpdateTransportStatus(CMessagingTransport& port) = 0;
  virtual void UpdateTransportCounters(CMessagingTransport& port) = 0;
  virtual void UpdateTransportQueued(CMessagingTransport& port) = 0;
  virtual void UpdateTransportLaunches(CMessagingTransport& port) = 0;
};

namespace TransportTexts {
inline constexpr const char* kPortDisabled = "port disabled";
inline constexpr const char* kPortEnabled = "port enabled";
inline constexpr const char* kPortError = "port not enabled: error";
inline constexpr const char* kPeerUnreachable = "peer unreachable";
inline constexpr const char* kCannotConfigure = "The configuration of this port cannot be changed while transmitting data.";
inline constexpr const char* kChangesLater =
    "Any changes to the port configuration will take effect\nafter disabling, and then re-enabling the port.";
}  // namespace TransportTexts

// One outgoing channel of a messaging service: a named serial, TCP/IP client or UDP connection over which
// records are sent byte for byte. An enabled port runs one worker thread that opens its own device from a
// copy of the configuration and writes the queued records one at a time, with an optional pause after each.
//
// Threads: every public operation runs on the GUI thread. The worker shares with it only the locked queue,
// the delay and the configuration (held apart from the port, so that a worker still finishing a write can
// outlive it) and reports by messages posted to the port. A write that fails is counted, reported with the
// record it concerned, and the device is reopened before the next record, which waits in the queue until the
// peer is back; while it retries, the port's state reads "peer unreachable" and the log says so once. The
// reopen is there because a failed write mostly means a dead link (a TCP peer that closed or restarted, a
// serial adapter pulled): every later write on that device would fail too, and the whole queue would drain
// into the failed count and be lost until the operator disabled and enabled the port by hand.
// The queue holds at most MessagingTiming::MaxBytesQueued(): with the peer away for a long voyage leg the
// records keep coming, and an unbounded queue would grow until the program ran out of memory (and its 32-bit
// byte count wrapped); a record beyond the bound is dropped and logged by number instead. A port destroyed
// with records still queued logs how many it lost. Disable never waits long for a blocked write: the worker
// is left to end by itself within its write limit, and what it reports then no longer touches a port that
// was enabled again.
class CMessagingTransport : public CMessageHandler {
 public:
  enum Message : std::uint32_t {
    kOpened = 1124,        // wParam: the worker's generation
    kClosed = 1125,        // wParam: the worker's generation
    kOpenFailed = 1126,    // wParam: the worker's generation
    kSent = 1127,          // records, bytes
    kFailed = 1128,        // records, bytes
    kReceived = 1129,      // bytes
    kRecordFailed = 1130,  // a description of the failed record waits in the shared state
    kReopened = 1131,      // the device was opened again after a failure
    kUnreachable = 1132,   // wParam: the worker's generation; the device could not be opened again
  };
  static constexpr std::uint32_t kMaxTXDelay = 5000;


  explicit CMessagingTransport(CLog& log);
  virtual ~CMessagingTransport();

  void SetName(const std::string& name) { name_ = name; }
  const std::string& GetName() const { return name_; }
  static bool MatchTransportName(const std::shared_ptr<CMessagingTransport>& port, const std::string& name);

  void SetAutoUse() { autoUse_ = true; }
  void ClearAutoUse() { autoUse_ = false; }
  bool GetAutoUse() const { return autoUse_; }
  std::string GetStatusMessage() const { return status_; }

  void SetDefaultSerialConfiguration();
  void SetDefaultTCPIPConfiguration();
  void SetDefaultUDPConfiguration();
  void SetDeviceConfiguration(const std::shared_ptr<CDeviceConfiguration>& configuration);
  std::shared_ptr<CDeviceConfiguration> GetDeviceConfiguration() const;
  std::string GetCommunicationSettingsText() const;
  void Configure();

  void SetTXDelay(std::uint32_t ms);
  std::uint32_t GetTXDelay() const;
  std::string GetTXDelayText() const { return std::to_string(GetTXDelay()); }

  void Enable();
  // Stops the worker; waits for it only briefly, so that a write blocked on a peer never holds the screen.
  void Disable();
  bool IsEnabled() const { return thread_.joinable(); }

  // Never waits for the device. The launch names the session whose record it is (for failure reports).
  void QueueRecord(const std::string& bytes, const std::string& launch = std::string());
  void QueueRecords(const std::deque<CBasicTextRecord>& records, const std::string& launch = std::string());
  void ClearQueue();
  bool HasQueuedData() const;
  std::uint32_t GetBytesQueued() const;

  std::int32_t GetRecordsSent() const { return recordsSent_; }
  std::int32_t GetBytesSent() const { return bytesSent_; }
  std::int32_t GetRecordsFailed() const { return recordsFailed_; }
  std::int32_t GetBytesFailed() const { return bytesFailed_; }
  std::int32_t GetRecordsQueued() const { return recordsQueued_; }
  std::int32_t GetBytesQueuedTotal() const { return bytesQueuedTotal_; }
  std::int32_t GetBytesReceived() const { return bytesReceived_; }
  // Records refused because the queue was full.
  std::int32_t GetRecordsDropped() const { return recordsDropped_; }
  std::uint32_t GetRecordsInQueue() const;
  // When its service lets it go (the log belongs to the service and may be gone by the port's own end): logs
  // the records still queued, which are lost.
  void LogLostRecords();
  // At the program's end: logs what is still queued; answers the bytes.
  std::uint32_t LogUnsentAtExit();

  void AddLaunch(const std::string& name);
  void RemoveLaunch(const std::string& name);
  std::size_t GetLaunchCount() const { return launches_.size(); }
  std::string GetLaunchesText() const;

  void SetTransportsFrame(CTransportsFrameInterface* frame) { frame_ = frame; }
  void ClearTransportsFrame() { frame_ = nullptr; }
  CTransportsFrameInterface* GetTransportsFrame() const { return frame_; }

  void WriteSettings(std::ostream& stream);
  void ReadSettings(std::istream& stream);

  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

  // Workers of disabled or destroyed ports that are still finishing (tests and shut-down wait for them).
  static int RunningWorkers();

  struct Shared;
  struct Run;

 private:
  void LogOpened();
  void LogOpenFailed();
  void LogClosed();
  void LogSettings();
  void LogSettingsChanged(CDeviceConfiguration* oldConfiguration, CDeviceConfiguration* newConfiguration);
  void LogTXDelayChanged(std::uint32_t oldDelay, std::uint32_t newDelay);
  void Wake();
  void EndWorker(std::uint32_t generation);
  // False, with the record counted and logged as dropped, when it does not fit in the queue.
  bool Fits(std::uint32_t size, const std::string& launch);

  bool autoUse_ = false;
  std::string name_;
  std::string status_;
  CLog& log_;
  std::shared_ptr<Shared> shared_;
  std::vector<std::string> launches_;
  std::shared_ptr<Run> run_;
  std::thread thread_;
  std::uint32_t generation_ = 0;
  CTransportsFrameInterface* frame_ = nullptr;
  std::int32_t recordsSent_ = 0;
  std::int32_t bytesSent_ = 0;
  std::int32_t recordsFailed_ = 0;
  std::int32_t bytesFailed_ = 0;
  std::int32_t recordsQueued_ = 0;
  std::int32_t bytesQueuedTotal_ = 0;
  std::int32_t bytesReceived_ = 0;
  std::int32_t recordsDropped_ = 0;
  std::uint32_t nextRecordNumber_ = 1;
};
