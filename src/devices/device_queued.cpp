#include "devices/device_queued.h"

#include <exception>

CQueuedDevice::CQueuedDevice(CParser* parser) : parser_(parser ? parser : this), thread_(*this) {}

CQueuedDevice::~CQueuedDevice() { thread_.Stop(); }

bool CQueuedDevice::Open() {
  if (open_.load()) return true;
  // A worker that stopped by itself has ended or is ending: it is joined before a new one starts.
  thread_.Stop();
  DiscardQueued();
  overflow_.store(false);
  bytesQueued_.store(0);
  bytesRead_ = 0;
  bytesWritten_ = 0;
  ResetWriteRequest();
  {
    CLockSentinel guard(lock_);
    open_.store(true);
  }
  thread_.Start();
  if (thread_.IsRunning()) return true;
  open_.store(false);
  return false;
}

void CQueuedDevice::Close() {
  {
    CLockSentinel guard(lock_);
    open_.store(false);
  }
  thread_.Stop();
  // Queued strings are dropped and reported, not kept: a reopen must never send old bytes to a new peer.
  DiscardQueued();
}

void CQueuedDevice::RewindPartialString() {
  CLockSentinel guard(lock_);
  started_ = 0;
  if (writeOffset_ > 0 && writeOffset_ < current_.size()) writeOffset_ = 0;
}

void CQueuedDevice::DiscardQueued() {
  std::size_t discarded = 0;
  {
    CLockSentinel guard(lock_);
    if (writeOffset_ < current_.size()) discarded += current_.size() - writeOffset_;
    for (const std::string& queued : writeQueue_) discarded += queued.size();
    writeQueue_.clear();
    queuedBytes_ = 0;
    current_.clear();
    writeOffset_ = 0;
    started_ = 0;
  }
  if (discarded == 0) return;
  // Told, since Send answered true for these bytes: silent, they would read as sent.
  bytesDiscarded_.fetch_add(discarded);
  QueueText("communication closed: " + std::to_string(discarded) + " queued bytes not sent were discarded");
}

bool CQueuedDevice::Write(const char* data, unsigned count, bool, unsigned) {
  return Send(std::string(data, count));
}

bool CQueuedDevice::WriteAndWaitReply(const char* data, unsigned count, const platform::EventHandle&, unsigned) {
  return Send(std::string(data, count));
}

void CQueuedDevice::SetWriteQueueLimit(std::size_t bytes) {
  CLockSentinel guard(lock_);
  writeQueueLimit_ = bytes;
}

void CQueuedDevice::DropOverflowingConnection() {
  std::size_t limit = 0;
  {
    CLockSentinel guard(lock_);
    limit = writeQueueLimit_;
    overflow_.store(false);
  }
  const unsigned long long before = bytesDiscarded_.load();
  DiscardQueued();
  ThrowError<CDeviceWriteQueueFullError>(limit, static_cast<std::size_t>(bytesDiscarded_.load() - before));
}

bool CQueuedDevice::Send(const std::string& bytes) {
  if (bytes.empty()) return false;
  CLockSentinel guard(lock_);
  if (!open_.load()) return false;
  if (writeQueueLimit_ > 0) {
    const std::size_t waiting = queuedBytes_ + (writeOffset_ < current_.size() ? current_.size() - writeOffset_ : 0);
    if (overflow_.load() || waiting + bytes.size() > writeQueueLimit_) {
      // Refused, and the worker drops the connection at its next turn.
      overflow_.store(true);
      SetWriteRequest();
      return false;
    }
  }
  writeQueue_.push_back(bytes);
  queuedBytes_ += bytes.size();
  SetWriteRequest();  // when this raises, the string stays queued for the next Send to signal
  bytesQueued_.fetch_add(static_cast<unsigned>(bytes.size()));
  return true;
}

bool CQueuedDevice::GetNextError(std::shared_ptr<CError>& error) {
  CLockSentinel guard(lock_);
  if (errorQueue_.empty()) return false;
  error = std::move(errorQueue_.front());
  errorQueue_.pop_front();
  return true;
}

bool CQueuedDevice::GetNextText(std::string& text) {
  CLockSentinel guard(lock_);
  if (textQueue_.empty()) return false;
  text = std::move(textQueue_.front());
  textQueue_.pop_front();
  return true;
}

bool CQueuedDevice::GetState(int& state) {
  state = state_;
  return true;
}

void CQueuedDevice::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t) {
  switch (message) {
    case DEVICE_MSG_STATE:
      state_ = static_cast<int>(wParam);
      owner_.Post(DEVICE_MSG_STATE, wParam, 0);
      break;
    case DEVICE_MSG_ERROR:
      state_ = DEVICE_STATE_ERROR;
      owner_.Post(DEVICE_MSG_ERROR, 0, 0);
      break;
    case DEVICE_MSG_BYTES_READ:
      bytesRead_ += wParam;
      owner_.Post(DEVICE_MSG_BYTES_READ, wParam, static_cast<std::int32_t>(bytesRead_));
      break;
    case DEVICE_MSG_BYTES_WRITTEN:
      bytesWritten_ += wParam;
      owner_.Post(DEVICE_MSG_BYTES_WRITTEN, wParam, static_cast<std::int32_t>(bytesWritten_));
      break;
    case DEVICE_MSG_TEXT:
      owner_.Post(DEVICE_MSG_TEXT, 0, 0);
      break;
    default:
      break;
  }
}

void CQueuedDevice::QueueText(const std::string& text) {
  {
    CLockSentinel guard(lock_);
    textQueue_.push_back(text);
  }
  PostSelf(DEVICE_MSG_TEXT);
}

void CQueuedDevice::QueueStateText(int state) {
  std::string text;
  AppendDeviceStateText(state, text);
  QueueText(text);
}

void CQueuedDevice::QueueError(std::shared_ptr<CError> error) {
  {
    CLockSentinel guard(lock_);
    errorQueue_.push_back(std::move(error));
  }
  PostSelf(DEVICE_MSG_ERROR);
  PostState(DEVICE_STATE_ENDED);
}

void CQueuedDevice::DoWork() {
  struct Rewind {
    CQueuedDevice& device;
    ~Rewind() { device.RewindPartialString(); }
  } rewind{*this};
  try {
    RunConnection();
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    QueueError(std::make_shared<CError>(*error));
  } catch (const std::shared_ptr<CError>& error) {
    if (StopsOnError()) {
      // Closed before the owner hears of the error, so that no Send after it is taken: a stopped worker sends
      // nothing, and a string it took would be reported queued for a line that no longer runs.
      {
        CLockSentinel guard(lock_);
        open_.store(false);
      }
      RequestStop();
    }
    QueueError(error);
  } catch (const std::exception& e) {
    // Queued like any error: uncaught it would end the program, and ignored a connection it ended would
    // start again with no word of why.
    QueueError(std::make_shared<CDeviceWorkerError>(e.what()));
  } catch (...) {
    QueueError(std::make_shared<CDeviceWorkerError>("unknown exception"));
  }
}

void CQueuedDevice::OnThreadEnd() {
  {
    CLockSentinel guard(lock_);
    open_.store(false);
  }
  DiscardQueued();
  Report(DEVICE_STATE_DISABLED);
}

std::shared_ptr<CError> DeviceErrorOf(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    return std::make_shared<CError>(*error);
  } catch (const std::shared_ptr<CError>& error) {
    return error;
  } catch (const std::exception& e) {
    return std::make_shared<CDeviceWorkerError>(e.what());
  } catch (...) {
    return std::make_shared<CDeviceWorkerError>("unknown exception");
  }
}
