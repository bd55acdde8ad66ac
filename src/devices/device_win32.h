#pragma once
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "devices/device.h"
#include "devices/device_overlapped.h"
#include "foundation/thread.h"
#include "platform/event.h"

// The device of a descriptor opened for non-blocking I/O (the serial port and modem devices of the
// communication configurations supply it): a reader thread keeps one read outstanding into the parse buffer
// and hands what arrives to the parser; writes are copied at once, so the caller's buffer is free when Write
// returns, and go out in order, finished by the reader thread when the line cannot take them at once.
// A failed read, or a parser that throws, stops the reader and is reported: GetNextError gives it, GetState
// gives "error", and the owner's window gets 1125; unreported, the owner would go on with a port that
// silently receives nothing. Stopping the thread (at Close) discards what was not
// yet written and says how much in a text (GetNextText; 1128 to the owner), so a reopened port never sends
// old bytes.
class CWin32Device : public CDevice, public CParser, public CMultiThreaded {
 public:
  CWin32Device();
  explicit CWin32Device(CParser* parser);
  ~CWin32Device() override;

  bool Write(const char* data, unsigned count, bool wait, unsigned timeoutMs) override;
  // timeoutMs bounds the write and the wait for the reply together: a write without a time-out would hold the
  // caller for good on a line held off by CTS or Xoff.
  bool WriteAndWaitReply(const char* data, unsigned count, const platform::EventHandle& reply,
                         unsigned timeoutMs) override;
  void Reserved1() override {}
  void Reserved2() override {}
  bool GetNextError(std::shared_ptr<CError>& error) override;
  bool GetNextText(std::string& text) override;
  bool GetState(int& state) override;
  void SetNotificationTarget(const CMessageHandlerToken& token) override;
  unsigned GetParseBufferData() override { return parseBuffer_.GetLength(); }

  unsigned Parse(const char* data, unsigned count) override { return count; }
  virtual int GetHandle() = 0;

  void OnThreadStart() override;
  void DoWork() override;
  void OnThreadEnd() override {}
  std::uint32_t GetPeriod() override { return 0; }

 protected:
  void StartThread();
  void StopThread();
  // Makes error the device's error (GetNextError, GetState "error") and tells the owner (1125).
  void ReportFailure(std::shared_ptr<CError> error);
  // Posts a notification to the owner's window.
  void NotifyOwner(std::uint32_t message, std::uint32_t wParam = 0);

 private:
  // Writes what is pending; false when the line takes no more now. Records a failure.
  bool ContinueWrite(int fd);
  void ReportReadFailure(int err);

  CThread thread_;
  COverlapped readOverlapped_;
  CParseBuffer parseBuffer_;
  std::mutex mutex_;  // guards what follows
  std::string pending_;
  std::size_t written_ = 0;       // of pending_
  unsigned long long queuedTotal_ = 0;
  unsigned long long writtenTotal_ = 0;
  int writeError_ = 0;
  std::shared_ptr<CError> readError_;
  bool readFailed_ = false;
  std::deque<std::string> texts_;
  CMessageHandlerToken owner_;
  platform::Event writeWake_{platform::EventMode::AutoReset};   // a write waits for the reader to finish it
  platform::Event writeDone_{platform::EventMode::ManualReset};  // set while nothing is pending
};
