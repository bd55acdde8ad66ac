/*
 * Gives tests local peers to talk to: free loopback ports, a UDP sender with a chosen source
 * address, and a pair of linked pseudo-terminals run by a socat child process. A pair keeps its
 * paths for life, while Spawn and Stop start and end the process behind them. A positive pid_
 * means there is a child still to be reaped, and every path that reaps it resets pid_ to -1.
 * Failures are kept as state for the test to ask about, not thrown.
 */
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
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/test_home.h"

extern char** environ;

namespace pelagon_test {

namespace {
// The port in the zeroed address is 0, which asks the kernel to choose one; getsockname then reads
// the choice back. Closing the socket releases the port for the caller to bind.
std::uint16_t FreeLoopbackPort(int type) {
  const int fd = ::socket(AF_INET, type, 0);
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
}  // namespace

std::uint16_t FreeUdpPort() { return FreeLoopbackPort(SOCK_DGRAM); }
std::uint16_t FreeTcpPort() { return FreeLoopbackPort(SOCK_STREAM); }

// The local port stays 0, so the kernel picks it and only the source address is fixed. If the bind
// fails, fd_ goes back to -1, which SendTo and the destructor check.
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
  // True means the kernel took the whole datagram, not that anyone received it.
  return ::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
         static_cast<ssize_t>(datagram.size());
}

namespace {

// A file that cannot be opened reads as an empty string, so the log can be polled before socat has
// written to it.
std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Together with the stop limit this bounds Restart: roughly 10 s to stop plus 20 s to become
// ready, 30 s at worst.
constexpr auto kSocatReadyLimit = std::chrono::seconds(20);
constexpr auto kSocatStopLimit = std::chrono::seconds(10);

}  // namespace

PtyPair::PtyPair() {
  const std::string dir = MakeTempDir("pty");
  deviceEnd_ = dir + "/device";
  peerEnd_ = dir + "/peer";
  log_ = dir + "/socat.log";
  Spawn();
}

bool PtyPair::Restart() {
  Stop();
  // Spawn only ever sets ok_ to true, so an earlier success has to be cleared here or a failed
  // restart would report it.
  ok_ = false;
  problem_.clear();
  // Links a stopped socat left behind would pass for the new ones.
  ::unlink(deviceEnd_.c_str());
  ::unlink(peerEnd_.c_str());
  Spawn();
  return ok_;
}

void PtyPair::Spawn() {
  // raw and echo=0 let bytes through unchanged and not sent back to the writer. Both strings must
  // outlive the spawn call, since argv points into them.
  const std::string a = "pty,raw,echo=0,link=" + deviceEnd_;
  const std::string b = "pty,raw,echo=0,link=" + peerEnd_;
  // -d -d: socat's notices, among them the one that it has entered its transfer loop, go to the log.
  const char* argv[] = {"socat", "-d", "-d", a.c_str(), b.c_str(), nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // O_TRUNC empties the log at each start; otherwise a restart would find the previous run's
  // "starting data transfer loop" and report ready too early.
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // A signal mask or handler of the test's thread must not keep SIGTERM from ending socat.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, term;
  sigemptyset(&none);
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &term);
  // Without these flags the mask and default-signal sets above are ignored.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const int spawned =
      posix_spawnp(&pid_, "socat", &files, &attributes, const_cast<char**>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawnp returns the error number itself, so the message is made from that and not from
  // errno.
  if (spawned != 0) {
    pid_ = -1;
    problem_ = "socat could not be started: " + std::string(std::strerror(spawned));
    return;
  }
  const auto end = std::chrono::steady_clock::now() + kSocatReadyLimit;
  for (;;) {
    struct stat st {};
    const bool links = ::stat(deviceEnd_.c_str(), &st) == 0 && ::stat(peerEnd_.c_str(), &st) == 0;
    if (links && ReadSmallFile(log_).find("starting data transfer loop") != std::string::npos) {
      ok_ = true;
      return;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has reaped the child, and its number may be reused, so Stop must not signal it any
      // more.
      pid_ = -1;
      problem_ = "socat ended before its pseudo-terminals were ready; it said: " + ReadSmallFile(log_);
      return;
    }
    if (std::chrono::steady_clock::now() >= end) {
      // The child still runs here and pid_ is kept, so Stop can end it later.
      problem_ = "socat's pseudo-terminals were not ready (links made, transfer loop started) within " +
                 std::to_string(kSocatReadyLimit.count()) + " s; socat said: " + ReadSmallFile(log_);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

PtyPair::~PtyPair() { Stop(); }

void PtyPair::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Bounded: a socat that does not end on SIGTERM is killed, and the test's log says so.
  const auto end = std::chrono::steady_clock::now() + kSocatStopLimit;
  int status = 0;
  // 0 means the child is still running; its pid means it has ended and been reaped.
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= end) {
      std::fprintf(stderr, "socat (pid %d) did not end within %lld s of SIGTERM; killed. It said: %s\n",
                   static_cast<int>(pid_), static_cast<long long>(kSocatStopLimit.count()),
                   ReadSmallFile(log_).c_str());
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
}

}  // namespace pelagon_test
