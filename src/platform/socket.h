#pragma once
#include <cstdint>
#include <netinet/in.h>
#include <string>

namespace platform {

// IPv4 sockets, always non-blocking and close-on-exec. Every call returns 0 or the errno value of the failure,
// read right after the failing call.

inline constexpr std::uint32_t kAddressNone = 0xFFFFFFFFu;  // "no address": what a text that is not one gives

// A dotted IPv4 address in network order, or kAddressNone for a text that is no dotted address.
std::uint32_t ParseIPv4(const std::string& text);
// The dotted text of an address in network order.
std::string IPv4Text(std::uint32_t networkAddress);
// An AF_INET address record from a text and a host-order port.
sockaddr_in MakeAddress(const std::string& text, std::uint16_t port);

int CreateSocket(int type, int& fd);  // type SOCK_STREAM or SOCK_DGRAM
void CloseSocket(int fd);             // no shutdown first; -1 is ignored

// 0 when connected at once, EINPROGRESS while the connection is under way, else the failure.
int StartConnect(int fd, const sockaddr_in& remote);
// The outcome of a finished connection attempt (SO_ERROR): 0 or the failure.
int TakeSocketError(int fd, int& error);

int BindSocket(int fd, const sockaddr_in& local);
int ListenSocket(int fd, int backlog);
// Accepts one pending connection as a non-blocking descriptor.
int AcceptSocket(int fd, sockaddr_in& remote, int& accepted);
int LocalAddressOf(int fd, sockaddr_in& local);
// Bytes waiting to be received.
int BytesReadable(int fd, unsigned& count);
// Bytes of a TCP connection's stream that the peer has acknowledged (still known after a reset).
int BytesAcknowledged(int fd, unsigned long long& count);

}  // namespace platform
