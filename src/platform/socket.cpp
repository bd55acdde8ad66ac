/*
 * Wraps the IPv4 socket calls so that a failed call gives its errno value instead of -1. A client
 * creates a descriptor, starts the connection, waits until it is writable and then takes the
 * socket error; a server binds, listens and accepts. No state is kept here: the caller owns each
 * descriptor and closes it.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <linux/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

std::uint32_t ParseIPv4(const std::string& text) {
  in_addr addr{};
  if (inet_pton(AF_INET, text.c_str(), &addr) != 1) return kAddressNone;
  return addr.s_addr;
}

std::string IPv4Text(std::uint32_t networkAddress) {
  in_addr addr{};
  addr.s_addr = networkAddress;
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &addr, text, sizeof text);
  return text;
}

sockaddr_in MakeAddress(const std::string& text, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // A text that does not parse is not reported here; the record then holds kAddressNone.
  address.sin_addr.s_addr = ParseIPv4(text);
  address.sin_port = htons(port);
  return address;
}

int CreateSocket(int type, int& fd) {
  fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  return fd < 0 ? errno : 0;
}

void CloseSocket(int fd) {
  if (fd >= 0) ::close(fd);
}

int StartConnect(int fd, const sockaddr_in& remote) {
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0) return 0;
  return errno;
}

// There are two results: the return value says whether the query worked, error how the connection
// went. Reading SO_ERROR also clears it.
int TakeSocketError(int fd, int& error) {
  socklen_t length = sizeof error;
  error = 0;
  return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 ? 0 : errno;
}

int BindSocket(int fd, const sockaddr_in& local) {
  return ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 ? 0 : errno;
}

int ListenSocket(int fd, int backlog) { return ::listen(fd, backlog) == 0 ? 0 : errno; }

int AcceptSocket(int fd, sockaddr_in& remote, int& accepted) {
  socklen_t length = sizeof remote;
  // The flags are given here because Linux does not pass them on from the listening socket.
  accepted = ::accept4(fd, reinterpret_cast<sockaddr*>(&remote), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
  return accepted < 0 ? errno : 0;
}

int LocalAddressOf(int fd, sockaddr_in& local) {
  socklen_t length = sizeof local;
  return getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 ? 0 : errno;
}

int BytesReadable(int fd, unsigned& count) {
  int n = 0;
  if (ioctl(fd, FIONREAD, &n) != 0) return errno;
  count = n < 0 ? 0u : static_cast<unsigned>(n);
  return 0;
}

int BytesAcknowledged(int fd, unsigned long long& count) {
  tcp_info info{};
  socklen_t length = sizeof info;
  if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return errno;
  count = info.tcpi_bytes_acked;
  return 0;
}

}  // namespace platform
