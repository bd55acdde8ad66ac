#pragma once

#include "devices/device_winapi_socket.h"

// A TCP stream socket with one receive and one send in flight at a time. The client connects to the
// configured address and port; the host listens there and serves exactly one peer at a time: it stops
// listening once it accepted a peer it admits.
// OpenListener, the accept-error rules, the backlog and AdoptConnection also serve the host remote links.
class CWinAPITCPSocket : public CWinAPISocketCommon {
 public:
  CWinAPITCPSocket(const std::string& addressText, long long port);
  // The host serves one peer at a time: one connection waits in the listen queue.
  static constexpr int kTCPHostBacklog = 1;

  // Connects to the remote address. After a failure the unconnected socket stays held until Close.
  void Connect(const platform::EventHandle& stopEvent);
  // Listens at the local address and takes the first peer. After a failure the listening socket stays held
  // until Close.
  void Accept(const platform::EventHandle& stopEvent);
  // A listening socket at local, bound as Accept binds it; raises as Accept does.
  static int OpenListener(const sockaddr_in& local);
  // Whether a failed accept only lost a peer that gave up (the listening socket goes on).
  static bool IsPassingAcceptError(int err);
  // Whether an accept found nothing to take after all, so that the host only waits again; every other
  // failure, a peer that gave up included, raises CSocketAcceptError.
  static bool IsRetriedAcceptError(int err);

  void StartRead() override;
  bool GetReadResult(unsigned& count) override;
  bool IsClosedByPeer() override;
  sockaddr_in& GetRemoteAddress() override { return remote_; }
  sockaddr_in& GetLocalAddress() override { return local_; }

 protected:
  ssize_t SendOnce(const char* data, std::size_t length) override;
  // Serves the connection accepted (taking it over) from peer; one already open keeps it and the new one is
  // closed.
  void AdoptConnection(int accepted, const sockaddr_in& peer);

 private:
  // Waits on the listening socket fd for a peer that is admitted; raises what ends the wait otherwise.
  void WaitForPeer(const platform::EventHandle& stopEvent, int fd, int& accepted, sockaddr_in& peer);

  long long port_;
  sockaddr_in remote_{};
  sockaddr_in local_{};
};

class CWinAPITCPClientSocket : public CWinAPITCPSocket {
 public:
  using CWinAPITCPSocket::CWinAPITCPSocket;
  void Open(const platform::EventHandle& stopEvent) override { Connect(stopEvent); }
  std::string GetTypeName() override;
  std::string GetAddressText() override { return FormatSocketAddress(GetRemoteAddress()); }
};

class CWinAPITCPHostSocket : public CWinAPITCPSocket {
 public:
  using CWinAPITCPSocket::CWinAPITCPSocket;
  void Open(const platform::EventHandle& stopEvent) override { Accept(stopEvent); }
  std::string GetTypeName() override;
  std::string GetAddressText() override { return FormatSocketAddress(GetLocalAddress()); }
};
