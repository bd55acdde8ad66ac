#pragma once
#include <string>

#include "foundation/error.h"

// The socket layer's failures. The classes with a code take errno when constructed without one, so
// construct them right after the failing call.
class CTCPIPSocketError : public CSocketError {
 public:
  CTCPIPSocketError() = default;
  explicit CTCPIPSocketError(int code) : CSocketError(code) {}
  virtual std::string GetDescription() const { return "tcpip socket communications error"; }

 protected:
  void AddOwnMessages() const override;
};

// Most take errno when constructed; the receive and send errors can also be given the code.
#define PELAGON_TCPIP_SOCKET_ERROR(Name, text)                     \
  class Name : public CTCPIPSocketError {                          \
   public:                                                         \
    Name() = default;                                              \
    std::string GetDescription() const override { return text; }  \
  };

#define PELAGON_TCPIP_SOCKET_ERROR_WITH_CODE(Name, text)           \
  class Name : public CTCPIPSocketError {                          \
   public:                                                         \
    Name() = default;                                              \
    explicit Name(int code) : CTCPIPSocketError(code) {}           \
    std::string GetDescription() const override { return text; }  \
  };

// Given the code recorded when the event could not be made (0 when it failed for another reason).
class CSocketEventCreateError : public CTCPIPSocketError {
 public:
  explicit CSocketEventCreateError(int code) : CTCPIPSocketError(code) {}
  std::string GetDescription() const override { return "event create"; }
};
PELAGON_TCPIP_SOCKET_ERROR(CSocketEventSelectError, "select socket event")
PELAGON_TCPIP_SOCKET_ERROR(CSocketEventResetError, "reset socket event error")
PELAGON_TCPIP_SOCKET_ERROR(CSocketEventSetError, "set socket event error")
PELAGON_TCPIP_SOCKET_ERROR(CSocketListenCloseError, "socket closed while listening for connection")
PELAGON_TCPIP_SOCKET_ERROR(CSocketListenNotAcceptedError, "no accept event while listening for connection")
PELAGON_TCPIP_SOCKET_ERROR(CSocketListenWaitFailedError, "listen wait failed")
PELAGON_TCPIP_SOCKET_ERROR(CSocketConnectWaitFailedError, "connect wait failed")
PELAGON_TCPIP_SOCKET_ERROR(CSocketConnectWaitAbortedError, "connect wait aborted")
PELAGON_TCPIP_SOCKET_ERROR(CSocketInvalidWriteAddressError, "udp write ip address not yet set")
PELAGON_TCPIP_SOCKET_ERROR(CSocketEnumEventsError, "enum events")
PELAGON_TCPIP_SOCKET_ERROR(CSocketWrongEventError, "wrong event")
PELAGON_TCPIP_SOCKET_ERROR(CSocketAcceptError, "socket accept error")
PELAGON_TCPIP_SOCKET_ERROR(CSocketWaitError, "socket wait for event error")
PELAGON_TCPIP_SOCKET_ERROR(CSocketListenError, "socket listen error")
PELAGON_TCPIP_SOCKET_ERROR(CRecvFailedError, "recv failed")
PELAGON_TCPIP_SOCKET_ERROR(CClearReadBufferRecvFailedError, "clear read buffer recv failed")
PELAGON_TCPIP_SOCKET_ERROR_WITH_CODE(CWSARecvFailedError, "wsa recv failed")
PELAGON_TCPIP_SOCKET_ERROR_WITH_CODE(CWSASendFailedError, "wsa send failed")
PELAGON_TCPIP_SOCKET_ERROR(CReadSocketWaitFailedError, "read socket wait failed")
PELAGON_TCPIP_SOCKET_ERROR(CWriteSocketWaitFailedError, "write socket wait failed")

#undef PELAGON_TCPIP_SOCKET_ERROR
#undef PELAGON_TCPIP_SOCKET_ERROR_WITH_CODE

// The loss told beside the text of a send or receive that failed because the peer reset the connection (or
// it broke): what was sent on it is not known to have arrived. Sent is every byte this connection handed to
// the system, unacknowledged the part of them the peer's system never confirmed; what the peer's program had
// not yet read when it reset is lost as well, so the device can vouch for none of the sent bytes.
std::string ResetLossLine(unsigned long long sent, unsigned long long unacknowledged);

// The failure E of that send or receive, with the loss line after E's own lines.
template <class E>
class CSocketConnectionResetError : public E {
 public:
  CSocketConnectionResetError(int code, unsigned long long sent, unsigned long long unacknowledged)
      : E(code), sent_(sent), unacknowledged_(unacknowledged) {}

 protected:
  void AddOwnMessages() const override {
    E::AddOwnMessages();
    this->AddMessage(ResetLossLine(sent_, unacknowledged_));
  }

 private:
  unsigned long long sent_;
  unsigned long long unacknowledged_;
};

// The attempt to connect failed (refused, unreachable, timed out): recoverable, with the attempt's code.
class CSocketNetworkEventsError : public CNonFatalSocketError {
 public:
  explicit CSocketNetworkEventsError(int code) : CNonFatalSocketError(code) {}

 protected:
  void AddOwnMessages() const override;
};

class CSocketInvalidError : public CError {
 protected:
  void AddOwnMessages() const override { AddMessage("socket error: invalid handle"); }
};
class CLocalSocketClosedError : public CError {
 protected:
  void AddOwnMessages() const override { AddMessage("socket error: local socket closing"); }
};
class CRemoteSocketClosedError : public CError {
 protected:
  void AddOwnMessages() const override { AddMessage("socket error: remote socket closed"); }
};

class CReadSocketWaitTimeoutError : public CNonFatalError {
 protected:
  void AddOwnMessages() const override { AddMessage("socket error: read socket wait timeout"); }
};
class CWriteSocketWaitTimeoutError : public CNonFatalError {
 protected:
  void AddOwnMessages() const override { AddMessage("socket error: write socket wait timeout"); }
};

// A socket configured with a port that is not set (9999999) or beyond 65535, or with port 0 where a peer
// must be named, is refused before any socket is made.
class CSocketPortError : public CError {
 public:
  explicit CSocketPortError(long long port) : port_(port) {}

 protected:
  void AddOwnMessages() const override;

 private:
  long long port_;
};
