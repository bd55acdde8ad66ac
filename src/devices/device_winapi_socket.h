#pragma once
#include <array>
#include <deque>
#include <cstdint>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <string>

#include "devices/device_overlapped.h"
#include "devices/device_winapi_socket_errors.h"
#include "platform/async_io.h"
#include "platform/event.h"

// The network events a socket event can be selected for.
enum ESocketNetworkEvent : unsigned { SOCKET_FD_CONNECT = 1, SOCKET_FD_ACCEPT = 2, SOCKET_FD_CLOSE = 4 };

// A manual-reset event, created not set, that can be selected for network events of one socket: while
// selected, a wait on it ends when the socket shows one of those events.
class CWinAPISocketEvent {
 public:
  CWinAPISocketEvent();
  bool IsValid() const { return event_ != nullptr; }
  // The event itself, handed to the caller (who owns it from then on); null after the first Release.
  std::unique_ptr<platform::Event> Release();
  platform::EventHandle GetHandle() const;

  void Select(int fd, unsigned networkEvents);
  void SelectConnect(int fd) { Select(fd, SOCKET_FD_CONNECT); }
  void SelectClose(int fd) { Select(fd, SOCKET_FD_CLOSE); }
  // Deselect, IsSelected, IsSet and GetWaitable stand for the selection the system keeps with an event
  // elsewhere: here it is the socket to poll, held beside the event, so it is forgotten, asked and waited on
  // here. Forgets the selection: from now on only Set ends a wait on the event.
  void Deselect() { selectedFd_ = -1; }
  bool IsSelected() const { return selectedFd_ >= 0; }
  void Set();
  void Reset();
  bool IsSet() const { return event_ && event_->IsSet(); }

  // What to wait on: the socket's readiness while selected and not set, else the event.
  platform::Waitable GetWaitable() const;

 private:
  std::unique_ptr<platform::Event> event_;
  int creationError_ = 0;
  int selectedFd_ = -1;
  short pollEvents_ = 0;
};

// The record of one direction of overlapped socket I/O, and the buffer of one receive or send.
using CWinAPISocketOverlapped = COverlapped;
using CWinAPISocketBuffer = CDeviceBuffer;

// "ip address: " and the dotted address (or "<unspecified>" for 255.255.255.255), " port: " and the port.
std::string FormatSocketAddress(const sockaddr_in& address);

// Refuses the port of a socket configuration that was never set (9999999), one beyond 65535 or a negative
// one, and port 0 where a peer must be named (allowAny false); raises CSocketPortError.
void CheckSocketPort(long long port, bool allowAny);

// The socket object of one connection of the socket device engine.
class CWinAPISocket {
 public:
  virtual ~CWinAPISocket() = default;
  // Establishes the socket (connected, or for UDP with its peer known); waits until then or until the stop
  // event is set. Raises on every failure; a socket made before the failure stays held until Close.
  virtual void Open(const platform::EventHandle& stopEvent) = 0;
  virtual int Close() = 0;
  virtual void StartRead() = 0;
  virtual void StartWrite(const char* data, unsigned count) = 0;
  virtual bool GetReadResult(unsigned& count) = 0;
  virtual bool GetWriteResult(unsigned& count) = 0;
  virtual bool IsClosedByPeer() = 0;
  virtual int GetSocket() = 0;
  virtual int ReleaseSocket() = 0;
  virtual std::string GetTypeName() = 0;
  virtual std::string GetAddressText() = 0;
  virtual sockaddr_in& GetRemoteAddress() = 0;
  virtual sockaddr_in& GetLocalAddress() = 0;
  // The events of the overlapped records. They stand for the records' CWinAPISocketEvent objects: a
  // record's completion sets the platform's event it carries, so that event is the one to wait on; a socket
  // event of its own would be a second event that no completion ever sets.
  virtual platform::Event& GetReadEvent() = 0;
  virtual platform::Event& GetWriteEvent() = 0;
  virtual CWinAPISocketEvent& GetCloseEvent() = 0;
  virtual CWinAPISocketBuffer& GetReadBuffer() = 0;
  virtual CWinAPISocketBuffer& GetWriteBuffer() = 0;
  virtual CWinAPISocketOverlapped& GetReadOverlapped() = 0;
  virtual CWinAPISocketOverlapped& GetWriteOverlapped() = 0;
  // A line about received data the socket dropped (an oversized datagram, a peer the host remote filter
  // refused); false when there is none. Without these two, dropped data would vanish without a trace: the
  // device's log is the only place it is told.
  virtual bool TakeNote(std::string& note) { return false; }
  // Where notes go as they arise (the device's texts), so that those of a long Open reach the log while it
  // still waits: a refusal during an Open that waits for good would otherwise never be told.
  virtual void SetNoteSink(std::function<void(const std::string&)> sink) {}
};

// What the TCP and UDP sockets share: the descriptor, the close event, the buffers and records of the two
// directions, the sends that go out in parts, and the notes about dropped data.
class CWinAPISocketCommon : public CWinAPISocket {
 public:
  ~CWinAPISocketCommon() override;

  int Close() override;
  void StartWrite(const char* data, unsigned count) override;
  bool GetWriteResult(unsigned& count) override;
  int GetSocket() override { return fd_; }
  int ReleaseSocket() override;
  platform::Event& GetReadEvent() override { return readOverlapped_.GetEvent(); }
  platform::Event& GetWriteEvent() override { return writeOverlapped_.GetEvent(); }
  CWinAPISocketEvent& GetCloseEvent() override { return closeEvent_; }
  CWinAPISocketBuffer& GetReadBuffer() override { return readBuffer_; }
  CWinAPISocketBuffer& GetWriteBuffer() override { return writeBuffer_; }
  CWinAPISocketOverlapped& GetReadOverlapped() override { return readOverlapped_; }
  CWinAPISocketOverlapped& GetWriteOverlapped() override { return writeOverlapped_; }
  bool TakeNote(std::string& note) override;
  void SetNoteSink(std::function<void(const std::string&)> sink) override { noteSink_ = std::move(sink); }

 protected:
  CWinAPISocketCommon() { readBuffer_.SetLengthToCapacity(); }

  void CheckSocket() const;
  // A completed operation taken from its record: true with the count; the record is idle again (an idle
  // record counts as completed with 0 bytes).
  static bool CheckCompletion(CWinAPISocketOverlapped& record, unsigned& count);
  // Sends what the write buffer still holds; errno of a failure, EAGAIN when the socket is full.
  virtual ssize_t SendOnce(const char* data, std::size_t length) = 0;
  // Checks before a send; raises when it cannot go.
  virtual void BeforeSend() {}
  // Whether a peer that connects (TCP host) or first sends (UDP) is served. A refused one is dropped and
  // the socket goes on waiting for the next at once, so that a stranger who keeps trying never holds the
  // port while a peer that is let in waits.
  virtual bool AdmitPeer(const sockaddr_in& peer) { return true; }
  void AddNote(const std::string& note);
  // The connection was reset (err ECONNRESET or EPIPE): raises the failure E of the send or receive with
  // what was sent on it told beside its text.
  template <class E>
  [[noreturn]] void ThrowReset(int err) {
    ThrowError<CSocketConnectionResetError<E>>(err, sent_, UnacknowledgedBytes());
  }
  unsigned long long UnacknowledgedBytes();

  int fd_ = -1;
  unsigned long long sent_ = 0;  // bytes this connection handed to the system
  CWinAPISocketEvent closeEvent_;
  CWinAPISocketBuffer readBuffer_;
  CWinAPISocketBuffer writeBuffer_;
  CWinAPISocketOverlapped readOverlapped_;
  CWinAPISocketOverlapped writeOverlapped_;

 private:
  // Sends what is left; true when all of it went out; raises E on a failure.
  template <class E>
  bool ContinueSend();
  std::deque<std::string> notes_;
  std::function<void(const std::string&)> noteSink_;
  std::uint32_t noteSecondStart_ = 0;
  unsigned notesThisSecond_ = 0;
  unsigned notesHeld_ = 0;
};

// Closes a descriptor on every way out unless it was handed over.
class CSocketGuard {
 public:
  explicit CSocketGuard(int fd) : fd_(fd) {}
  ~CSocketGuard();
  CSocketGuard(const CSocketGuard&) = delete;
  CSocketGuard& operator=(const CSocketGuard&) = delete;
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};
