#pragma once
#include "devices/device_winapi_socket.h"

// A UDP socket bound to the configured local address and port that treats the sender of the first datagram
// as its one partner: every send goes to it, and only datagrams from its address are delivered. A datagram
// from another address, or one longer than the buffer, is dropped with a note, and receiving goes on.
class CWinAPIUDPSocket : public CWinAPISocketCommon {
 public:
  CWinAPIUDPSocket(const std::string& addressText, long long port);
  ~CWinAPIUDPSocket() override { Close(); }

  // Binds and waits for the first datagram, which the first GetReadResult then delivers.
  void Open(const platform::EventHandle& stopEvent) override;
  int Close() override;
  void StartRead() override;
  bool GetReadResult(unsigned& count) override;
  bool IsClosedByPeer() override;
  std::string GetTypeName() override;
  std::string GetAddressText() override { return FormatSocketAddress(bound_); }
  sockaddr_in& GetRemoteAddress() override { return peer_; }
  sockaddr_in& GetLocalAddress() override { return bound_; }

 protected:
  ssize_t SendOnce(const char* data, std::size_t length) override;
  void BeforeSend() override;
  // A datagram from source, which is not the peer, was dropped during the session: silently here.
  virtual void NoteNotThePeer(const sockaddr_in& source);

 private:
  enum class Datagram { None, Taken, Dropped };
  // Receives one datagram into the read buffer and its sender into from.
  Datagram ReceiveOne(sockaddr_in& from, unsigned& count, bool fromPeerOnly);

  long long port_;
  sockaddr_in bound_{};
  sockaddr_in sender_{};
  sockaddr_in peer_{};
};
