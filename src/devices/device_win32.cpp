/*
 * Runs a non-blocking descriptor between two parties: callers of Write, who send what the line
 * takes at once, and a reader thread, whose DoWork waits for a stop, for input or for room to
 * write. Unsent bytes sit in pending_ under mutex_, and both parties drain them through
 * ContinueWrite, which keeps their order. writeWake_ calls the reader to unfinished output;
 * writeDone_ tells waiting writers that the queue is empty. Errors and texts are stored first, and
 * the owner is posted a message after the lock is released.
 */
#include "devices/device_win32.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "devices/comm_io.h"
#include "devices/device_queued.h"
#include "devices/device_winapi.h"
#include "platform/clock.h"

// With no parser given, the device is its own: the inherited Parse accepts all bytes and does
// nothing with them. writeDone_ starts set because nothing is pending yet.
CWin32Device::CWin32Device() : thread_(*this), parseBuffer_(this) { writeDone_.Set(); }

CWin32Device::CWin32Device(CParser* parser) : thread_(*this), parseBuffer_(parser) { writeDone_.Set(); }

// The derived part is already gone here, yet DoWork calls its GetHandle, so a derived class must
// stop the thread in its own destructor.
CWin32Device::~CWin32Device() { StopThread(); }

void CWin32Device::StartThread() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    readFailed_ = false;
    writeError_ = 0;
  }
  thread_.Start();
}

void CWin32Device::StopThread() {
  // Stopped before the lock is taken, since the reader locks mutex_ itself.
  thread_.Stop();
  std::size_t discarded = 0;
  CMessageHandlerToken owner;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    discarded = pending_.size() - written_;
    pending_.clear();
    written_ = 0;
    if (discarded != 0) writeError_ = ECANCELED;  // a writer still waiting for them hears they failed
    writtenTotal_ = queuedTotal_;                  // and later writes wait only for their own bytes
    writeDone_.Set();
    if (discarded == 0) return;
    // The writers of these bytes were told they went out: untold, their loss would show nowhere.
    texts_.push_back("communication closed: " + std::to_string(discarded) + " queued bytes not sent were discarded");
    owner = owner_;
  }
  owner.Post(DEVICE_MSG_TEXT);
}

bool CWin32Device::GetNextText(std::string& text) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (texts_.empty()) return false;
  text = std::move(texts_.front());
  texts_.pop_front();
  return true;
}

void CWin32Device::OnThreadStart() { parseBuffer_.Clear(); }

void CWin32Device::SetNotificationTarget(const CMessageHandlerToken& token) {
  std::lock_guard<std::mutex> guard(mutex_);
  owner_ = token;
}

bool CWin32Device::GetNextError(std::shared_ptr<CError>& error) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (!readError_) return false;
  error = std::move(readError_);
  readError_.reset();
  return true;
}

// Unlike the error, which GetNextError hands out once, the failed state lasts until the next
// StartThread; state is left untouched when there is no failure.
bool CWin32Device::GetState(int& state) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (!readFailed_) return false;
  state = DEVICE_STATE_ERROR;
  return true;
}

// CReadFileError takes errno at construction, so the error is raised through ThrowErrno and caught
// here, then copied into the CError that is stored.
void CWin32Device::ReportReadFailure(int err) {
  try {
    ThrowErrno<CReadFileError>(err);
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    ReportFailure(std::make_shared<CError>(*error));
  }
}

void CWin32Device::ReportFailure(std::shared_ptr<CError> error) {
  CMessageHandlerToken owner;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // One error is kept: a newer one replaces an error not yet fetched.
    readError_ = std::move(error);
    readFailed_ = true;
    owner = owner_;
  }
  owner.Post(DEVICE_MSG_ERROR);
}

void CWin32Device::NotifyOwner(std::uint32_t message, std::uint32_t wParam) {
  CMessageHandlerToken owner;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    owner = owner_;
  }
  owner.Post(message, wParam);
}

// The lock is held for the whole loop, so writer and reader never send the same bytes twice. With
// 10 bytes pending and 4 taken, written_ is 4 and the next attempt starts there. True also covers
// a failure, so callers must look at writeError_.
bool CWin32Device::ContinueWrite(int fd) {
  std::lock_guard<std::mutex> guard(mutex_);
  while (written_ < pending_.size()) {
    const ssize_t n = ::write(fd, pending_.data() + written_, pending_.size() - written_);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) return false;
      writeError_ = errno;
      writtenTotal_ = queuedTotal_;  // what is left is lost: nobody waits for it any more
      break;
    }
    written_ += static_cast<std::size_t>(n);
    writtenTotal_ += static_cast<unsigned long long>(n);
  }
  pending_.clear();
  written_ = 0;
  writeDone_.Set();
  return true;
}

bool CWin32Device::Write(const char* data, unsigned count, bool wait, unsigned timeoutMs) {
  if (!IsOpen()) return false;
  const int fd = GetHandle();
  unsigned long long target;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    writeError_ = 0;  // an earlier unwaited write's failure is that write's, not this one's
    pending_.append(data, count);
    queuedTotal_ += count;
    // The running total marks the end of this write: with 100 bytes queued before and 50 now, it
    // is done at 150, whatever others add later.
    target = queuedTotal_;
    // Reset before ContinueWrite runs, which sets the event again once the queue is empty; the
    // other way round, that signal would be lost.
    writeDone_.Reset();
  }
  if (!ContinueWrite(fd)) writeWake_.Set();  // the reader thread finishes it
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // A write that failed at once answers false, also unwaited: true would report lost bytes as sent.
    if (writeError_ != 0) {
      writeError_ = 0;
      return false;
    }
    if (writtenTotal_ >= target || !wait) return true;
  }
  const std::uint32_t start = platform::GetTickCount();
  for (;;) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms.
    const std::uint32_t elapsed = platform::GetTickCount() - start;
    // After a time-out the bytes stay queued and may still go out, so false does not mean that
    // nothing was sent.
    if (timeoutMs != platform::kInfinite && elapsed >= timeoutMs) return false;
    const std::uint32_t left = timeoutMs == platform::kInfinite ? platform::kInfinite : timeoutMs - elapsed;
    if (!thread_.WaitForHandle(platform::Waitable::ForEvent(writeDone_), left)) return false;
    std::lock_guard<std::mutex> guard(mutex_);
    if (writeError_ != 0) {
      writeError_ = 0;
      return false;
    }
    if (writtenTotal_ >= target) return true;
  }
}

bool CWin32Device::WriteAndWaitReply(const char* data, unsigned count, const platform::EventHandle& reply,
                                     unsigned timeoutMs) {
  // Taken before the write, so that a write lasting 300 of 1000 ms leaves about 700 for the reply.
  const std::uint32_t start = platform::GetTickCount();
  if (!Write(data, count, true, timeoutMs)) return false;
  return thread_.WaitForHandle(reply, CommRemainingMs(start, timeoutMs));
}

void CWin32Device::DoWork() {
  const int fd = GetHandle();
  // A parser that takes none of a full buffer would leave no room to read into: its bytes are dropped.
  if (parseBuffer_.GetFreeSpace() == 0) parseBuffer_.Clear();
  readOverlapped_.SetPending(fd, POLLIN);
  for (;;) {
    bool writing;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      writing = written_ < pending_.size();
    }
    // Room to write is waited for only while bytes are pending; an idle line is nearly always
    // writable and would wake the loop without end.
    const platform::Waitable writeWait =
        writing ? platform::Waitable::ForFd(fd, POLLOUT) : platform::Waitable::ForEvent(writeWake_);
    const int result = platform::WaitAny({platform::Waitable::ForHandle(thread_.GetStopEvent().GetHandle()),
                                          readOverlapped_.GetWaitable(), writeWait},
                                         platform::kInfinite);
    if (result == 0) return;
    if (result == 2) {
      // A wake through writeWake_ needs no action: the next round sees the pending bytes and waits
      // for POLLOUT.
      if (writing) ContinueWrite(fd);
      continue;
    }
    if (result != 1) {
      ReportReadFailure(errno);
      thread_.RequestStop();
      return;
    }
    ssize_t n;
    do {
      n = ::read(fd, parseBuffer_.GetWritePointer(), parseBuffer_.GetFreeSpace());
    } while (n < 0 && errno == EINTR);
    if (n < 0 && errno == EAGAIN) continue;
    if (n <= 0) {
      // A read of 0 bytes is an end of file and sets no errno, so EIO stands in for it.
      ReportReadFailure(n == 0 ? EIO : errno);
      thread_.RequestStop();
      return;
    }
    readOverlapped_.Clear();
    parseBuffer_.Commit(static_cast<unsigned>(n));
    try {
      parseBuffer_.Parse();
    } catch (...) {
      // Nothing the parser throws leaves this thread: it is the device's error, and reading ends.
      parseBuffer_.Clear();
      ReportFailure(DeviceErrorOf(std::current_exception()));
      thread_.RequestStop();
    }
    return;
  }
}
