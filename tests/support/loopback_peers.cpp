#include "support/loopback_peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/test_home.h"

extern char** environ;

namespace pelagon_test {

std::uint16_t FreeUdpPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  std::uint16_t port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

UdpSender::UdpSender(const std::string& address) {
  fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, address.c_str(), &local.sin_addr);
  if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

UdpSender::~UdpSender() {
  if (fd_ >= 0) ::close(fd_);
}

bool UdpSender::SendTo(std::uint16_t port, const std::string& datagram) {
  if (fd_ < 0) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  return ::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
         static_cast<ssize_t>(datagram.size());
}

PtyPair::PtyPair() {
  const std::string dir = MakeTempDir("pty");
  deviceEnd_ = dir + "/device";
  peerEnd_ = dir + "/peer";
  const std::string a = "pty,raw,echo=0,link=" + deviceEnd_;
  const std::string b = "pty,raw,echo=0,link=" + peerEnd_;
  const char* argv[] = {"socat", a.c_str(), b.c_str(), nullptr};
  if (posix_spawnp(&pid_, "socat", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    pid_ = -1;
    return;
  }
  // Bounded: socat makes both links within a few milliseconds, or not at all.
  for (int i = 0; i < 250 && !ok_; ++i) {
    struct stat st {};
    ok_ = ::stat(deviceEnd_.c_str(), &st) == 0 && ::stat(peerEnd_.c_str(), &st) == 0;
    if (!ok_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

PtyPair::~PtyPair() { Stop(); }

void PtyPair::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
}

}  // namespace pelagon_test
