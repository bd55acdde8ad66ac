#pragma once
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>

#include "devices/device.h"
#include "foundation/lock.h"
#include "foundation/message_handler.h"
#include "foundation/thread.h"

// What the two device engines share: the owner's side (queues of strings to send, of errors and of texts,
// the state and the byte counters, the notifications forwarded to the owner) and the worker thread that
// runs one connection after another. The engines supply the connection itself (RunConnection).
// It stands for the part of CWinAPIDevice and CWinAPISocketDevice that each would otherwise hold as its own
// copy on CDevice, CParser, CMultiThreaded and CMessageHandler: written once, so that the two cannot drift
// apart. Hence its bases' order and the four engine hooks (RunConnection to ResetWriteRequest) coming before
// each engine's own virtuals; only the engines call those hooks.
//
// Constructed and destroyed on the GUI thread. The most-derived device class calls Close in its own
// destructor, before anything the worker uses (its virtual operations included) is gone.
//
// The write queue belongs to one opening: Close, and a worker that stops by itself, discard what is still
// queued and say how much in a text. A connection that ends halfway through a string sends that string again
// whole on the next one, so that no peer receives the tail of a string whose head went elsewhere.
//
// The write queue can be given a limit: a Send that would take the bytes not yet sent beyond it is refused,
// and the connection is dropped with CDeviceWriteQueueFullError (its queue discarded): unbounded, the queue of
// a peer that does not read grows until memory runs out. No limit unless the owner sets one.
class CQueuedDevice : public CDevice, public CParser, public CMessageHandler, public CMultiThreaded {
 public:
  ~CQueuedDevice() override;

  // Starts the worker (again, when it stopped by itself on an error). False when no thread could be made:
  // true would report open a device whose worker never runs, and its Sends queued for nobody to send.
  bool Open() override;
  void Close() override;
  // False from Close on, and once the worker has stopped by itself (an error it cannot recover from).
  bool IsOpen() override { return open_.load(); }
  bool Write(const char* data, unsigned count, bool wait, unsigned timeoutMs) override;
  bool WriteAndWaitReply(const char* data, unsigned count, const platform::EventHandle& reply,
                         unsigned timeoutMs) override;
  bool Send(const std::string& bytes) override;
  void Reserved1() override {}
  void Reserved2() override {}
  bool GetNextError(std::shared_ptr<CError>& error) override;
  bool GetNextText(std::string& text) override;
  bool GetState(int& state) override;
  void GetStateText(int state, std::string& text) override { AppendDeviceStateText(state, text); }
  void SetNotificationTarget(const CMessageHandlerToken& token) override { owner_ = token; }
  unsigned GetParseBufferData() override { return 0; }
  unsigned GetBytesRead() override { return bytesRead_; }
  unsigned GetBytesWritten() override { return bytesWritten_; }
  unsigned GetBytesQueued() override { return bytesQueued_.load(); }

  // Bytes of strings that were queued but never sent, discarded at a Close or at the worker's end. Read only
  // by the tests: it stands for the counts the discard texts tell the owner, summed.
  unsigned long long GetBytesDiscarded() const { return bytesDiscarded_.load(); }
  // The most bytes that may wait to be sent; 0 (the default) for no limit.
  void SetWriteQueueLimit(std::size_t bytes);

  // Its own parser part: the received bytes are counted and dropped.
  unsigned Parse(const char* data, unsigned count) override { return count; }
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

  void OnThreadStart() override {}
  void DoWork() override;
  void OnThreadEnd() override;
  std::uint32_t GetPeriod() override { return DeviceReconnectPeriodMs(); }

 protected:
  explicit CQueuedDevice(CParser* parser);

  // One connection, from creating its channel to its end. Raises what ends it with an error.
  virtual void RunConnection() = 0;
  // Whether an error (not a recoverable one) stops the worker rather than ending one connection.
  virtual bool StopsOnError() const = 0;
  virtual void SetWriteRequest() = 0;
  virtual void ResetWriteRequest() = 0;

  void PostSelf(std::uint32_t message, std::uint32_t wParam = 0) { Post(message, wParam); }
  void PostState(int state) { PostSelf(DEVICE_MSG_STATE, static_cast<std::uint32_t>(state)); }
  void QueueText(const std::string& text);
  // Queues the error of a connection: the owner sees 1125, then the state "ended".
  void QueueError(std::shared_ptr<CError> error);
  // "communication " and the state's word, queued as a text.
  void QueueStateText(int state);
  // Posts the state and queues its text.
  void Report(int state) {
    PostState(state);
    QueueStateText(state);
  }
  // Takes a completed write of the channel (reporting its bytes, when there are any) and starts the next
  // piece of what is queued. Nothing while a write still runs. A new connection calls it once at its start,
  // so that what was queued before goes out without waiting for the next Send.
  template <class Channel>
  void ContinueWriting(Channel& channel) {
    if (overflow_.load()) DropOverflowingConnection();
    unsigned count = 0;
    if (!channel.GetWriteResult(count)) return;
    TakeStartedWrite();
    PostWritten(count);
    StartNextWrite(channel);
  }
  // The worker's wait failed: the worker stops, and the error E (taking errno) ends the connection.
  template <class E>
  [[noreturn]] void FailWait() {
    // Closed as a stopped worker is: left open, each later Send would answer true for bytes no worker sends,
    // and Open would answer true and start none, so an owner that reopens the device keeps a dead one.
    const int err = errno;
    {
      CLockSentinel guard(lock_);
      open_.store(false);
    }
    RequestStop();
    errno = err;
    ThrowError<E>();
  }
  // The stop event, so that waits of the worker end when the device closes.
  platform::EventHandle StopHandle() { return thread_.GetStopEvent().GetHandle(); }
  void RequestStop() { thread_.RequestStop(); }

  CParser* parser_;

 private:
  // Starts the next piece of the queued strings, at most one buffer: the rest of a string goes out before the
  // next string, so that no byte is lost (a string cut to one buffer would lose its tail).
  template <class Channel>
  void StartNextWrite(Channel& channel) {
    CLockSentinel guard(lock_);
    if (writeOffset_ >= current_.size()) {
      if (writeQueue_.empty()) return;
      current_ = std::move(writeQueue_.front());
      writeQueue_.pop_front();
      queuedBytes_ -= current_.size();
      writeOffset_ = 0;
    }
    const std::size_t count = std::min<std::size_t>(current_.size() - writeOffset_, kDeviceBufferSize);
    channel.StartWrite(current_.data() + writeOffset_, static_cast<unsigned>(count));
    // Counted as sent only once it completes: a connection that ends first discards it with the rest.
    started_ = count;
  }
  // A started write completed: its bytes are past.
  void TakeStartedWrite() {
    CLockSentinel guard(lock_);
    writeOffset_ += started_;
    started_ = 0;
  }
  void PostWritten(unsigned count) {
    if (count > 0) PostSelf(DEVICE_MSG_BYTES_WRITTEN, count);
  }
  // After a connection: a string it sent only part of is sent again from its start on the next one.
  void RewindPartialString();
  // Drops what is still queued; a text says how many bytes were never sent.
  void DiscardQueued();
  // A Send went beyond the limit: discards the queue and raises CDeviceWriteQueueFullError.
  [[noreturn]] void DropOverflowingConnection();

  CThread thread_;
  CLock lock_;
  std::deque<std::string> writeQueue_;
  std::string current_;  // the string being sent, taken from the write queue
  std::size_t writeOffset_ = 0;
  std::size_t started_ = 0;          // bytes past writeOffset_ that a started write is sending
  std::size_t queuedBytes_ = 0;      // of the strings in writeQueue_
  std::size_t writeQueueLimit_ = 0;  // 0: none
  std::atomic<bool> overflow_{false};
  std::deque<std::shared_ptr<CError>> errorQueue_;
  std::deque<std::string> textQueue_;
  CMessageHandlerToken owner_;
  unsigned bytesRead_ = 0;
  unsigned bytesWritten_ = 0;
  std::atomic<unsigned> bytesQueued_{0};
  std::atomic<unsigned long long> bytesDiscarded_{0};
  std::atomic<bool> open_{false};  // changed under lock_, so that Send sees it with the queue
  int state_ = DEVICE_STATE_DISABLED;
};

// The peer let more than the limit of bytes wait to be sent: its connection was dropped.
class CDeviceWriteQueueFullError : public CError {
 public:
  CDeviceWriteQueueFullError(std::size_t limit, std::size_t discarded) : limit_(limit), discarded_(discarded) {}

 protected:
  void AddOwnMessages() const override {
    AddMessage("communication dropped: the peer does not read what is sent (more than " + std::to_string(limit_) +
               " bytes waiting; " + std::to_string(discarded_) + " bytes discarded)");
  }

 private:
  std::size_t limit_;
  std::size_t discarded_;
};

// An exception of another kind ended a device's connection: its text.
class CDeviceWorkerError : public CError {
 public:
  explicit CDeviceWorkerError(std::string what) : what_(std::move(what)) {}

 protected:
  void AddOwnMessages() const override { AddMessage("unexpected device error: " + what_); }

 private:
  std::string what_;
};

// What a parser (or other code a device's thread calls) threw, as the device's error: an error of the
// system keeps its lines, anything else becomes CDeviceWorkerError.
std::shared_ptr<CError> DeviceErrorOf(std::exception_ptr failure);
