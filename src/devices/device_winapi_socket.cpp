#include "devices/device_winapi_socket.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>

#include "devices/device_winapi.h"
#include "devices/device_winapi_socket_errors.h"
#include "devices/device_serial_errors.h"
#include "platform/clock.h"
#include "platform/socket.h"

CWinAPISocketEvent::CWinAPISocketEvent() {
  try {
    event_ = std::make_unique<platform::Event>(platform::EventMode::ManualReset);
  } catch (...) {
    creationError_ = errno != 0 ? errno : EMFILE;
  }
}

std::unique_ptr<platform::Event> CWinAPISocketEvent::Release() {
  selectedFd_ = -1;
  return std::move(event_);
}

platform::EventHandle CWinAPISocketEvent::GetHandle() const {
  return event_ ? event_->Handle() : platform::EventHandle();
}

void CWinAPISocketEvent::Select(int fd, unsigned networkEvents) {
  if (!event_) ThrowError<CSocketEventCreateError>(creationError_);
  if (fd < 0) ThrowErrno<CSocketEventSelectError>(EBADF);
  short events = 0;
  if (networkEvents & SOCKET_FD_CONNECT) events |= POLLOUT;
  if (networkEvents & SOCKET_FD_ACCEPT) events |= POLLIN;
  if (networkEvents & SOCKET_FD_CLOSE) events |= POLLRDHUP;
  selectedFd_ = fd;
  pollEvents_ = events;
}

void CWinAPISocketEvent::Set() {
  if (!event_) ThrowErrno<CSocketEventSetError>(EBADF);
  event_->Set();
}

void CWinAPISocketEvent::Reset() {
  if (!event_) ThrowErrno<CSocketEventResetError>(EBADF);
  event_->Reset();
}

platform::Waitable CWinAPISocketEvent::GetWaitable() const {
  if (!event_) return platform::Waitable::ForHandle(platform::EventHandle());
  if (selectedFd_ >= 0 && !event_->IsSet()) return platform::Waitable::ForFd(selectedFd_, pollEvents_);
  return platform::Waitable::ForEvent(*event_);
}

std::string FormatSocketAddress(const sockaddr_in& address) {
  std::string text = "ip address: ";
  if (address.sin_addr.s_addr == platform::kAddressNone) {
    text += "<unspecified>";
  } else {
    text += platform::IPv4Text(address.sin_addr.s_addr);
  }
  return text + " port: " + std::to_string(ntohs(address.sin_port));
}

void CheckSocketPort(long long port, bool allowAny) {
  // Taken as its low 16 bits, 9999999 or 70000 would reach another port than the operator set, and a peer
  // at port 0 does not exist.
  if (port < 0 || port > 65535 || (port == 0 && !allowAny)) ThrowError<CSocketPortError>(port);
}

CSocketGuard::~CSocketGuard() { platform::CloseSocket(fd_); }

CWinAPISocketCommon::~CWinAPISocketCommon() { platform::CloseSocket(fd_); }

int CWinAPISocketCommon::Close() {
  if (fd_ < 0) return -1;
  closeEvent_.Deselect();
  readOverlapped_.Clear();
  writeOverlapped_.Clear();
  const int result = ::close(fd_) == 0 ? 0 : -1;
  fd_ = -1;
  return result;
}

int CWinAPISocketCommon::ReleaseSocket() {
  const int fd = fd_;
  fd_ = -1;
  closeEvent_.Deselect();
  return fd;
}

void CWinAPISocketCommon::CheckSocket() const {
  if (fd_ < 0) ThrowError<CSocketInvalidError>();
}

bool CWinAPISocketCommon::CheckCompletion(CWinAPISocketOverlapped& record, unsigned& count) {
  count = record.GetState() == platform::AsyncRecord::State::Completed ? record.Count() : 0;
  record.Clear();
  return true;
}

template <class E>
bool CWinAPISocketCommon::ContinueSend() {
  unsigned done = writeOverlapped_.Progress();
  const unsigned length = writeBuffer_.GetLength();
  while (done < length) {
    const ssize_t n = SendOnce(writeBuffer_.GetData() + done, length - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) break;
      if (errno == ECONNRESET || errno == EPIPE) ThrowReset<E>(errno);
      ThrowError<E>(errno);
    }
    done += static_cast<unsigned>(n);
    sent_ += static_cast<unsigned long long>(n);
  }
  writeOverlapped_.SetProgress(done);
  return done == length;
}

void CWinAPISocketCommon::StartWrite(const char* data, unsigned count) {
  CheckSocket();
  BeforeSend();
  writeBuffer_.SetData(data, count);
  writeOverlapped_.SetPending(fd_, POLLOUT);
  if (ContinueSend<CWSASendFailedError>()) writeOverlapped_.SetCompleted(writeBuffer_.GetLength());
}

bool CWinAPISocketCommon::GetWriteResult(unsigned& count) {
  CheckSocket();
  if (writeOverlapped_.IsPending()) {
    if (!ContinueSend<CReadOverlappedIOFailedError>()) return false;
    writeOverlapped_.SetCompleted(writeBuffer_.GetLength());
  }
  return CheckCompletion(writeOverlapped_, count);
}

// A reset is raised as such, not as the failed receive or send: the bytes this connection reported as sent
// that the peer may never have had are then told (how many, and how many were never acknowledged), where
// the send's error alone would leave them counted as sent and their loss told nowhere.
unsigned long long CWinAPISocketCommon::UnacknowledgedBytes() {
  unsigned long long acknowledged = 0;
  if (fd_ < 0 || platform::BytesAcknowledged(fd_, acknowledged) != 0) acknowledged = 0;
  // The count includes the handshake's sequence number on some systems: never more than was sent.
  acknowledged = std::min(acknowledged, sent_);
  return sent_ - acknowledged;
}

void CWinAPISocketCommon::AddNote(const std::string& note) {
  // Dropped data is told in the log: untold, bytes a peer sent would vanish without a trace.
  // A flood of unwanted data would otherwise give a note per datagram: a few a second, then a count.
  constexpr unsigned kNotesPerSecond = 10;
  const std::uint32_t now = platform::GetTickCount();
  if (now - noteSecondStart_ >= 1000) {
    noteSecondStart_ = now;
    notesThisSecond_ = 0;
    if (notesHeld_ > 0) {
      const unsigned held = notesHeld_;
      notesHeld_ = 0;
      AddNote(std::to_string(held) + " more notes about dropped data not shown");
    }
  }
  if (notesThisSecond_ >= kNotesPerSecond) {
    ++notesHeld_;
    return;
  }
  ++notesThisSecond_;
  if (noteSink_) {
    noteSink_(note);
    return;
  }
  // A flood of unwanted datagrams keeps only the latest notes.
  constexpr std::size_t kMaxNotes = 100;
  if (notes_.size() == kMaxNotes) notes_.pop_front();
  notes_.push_back(note);
}

bool CWinAPISocketCommon::TakeNote(std::string& note) {
  if (notes_.empty()) return false;
  note = std::move(notes_.front());
  notes_.pop_front();
  return true;
}
