/*
 * Gives device tests their observing and peer sides. Recorder queries scan the notifications an
 * owner received, CollectingParser gathers bytes under a mutex, and the Take functions empty a
 * device's queues. The socket helpers play the remote end: they wait with poll before accepting or
 * reading, so a silent device costs a test its time limit instead of hanging it. Descriptors they
 * hand out belong to the caller, who ends them with CloseFd.
 */
#include "device_test_support.h"

#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "support/test_home.h"

namespace device_test {

std::vector<std::uint32_t> Recorder::States() const {
  std::vector<std::uint32_t> states;
  for (const auto& m : messages)
    if (m.message == DEVICE_MSG_STATE) states.push_back(m.wParam);
  return states;
}

std::size_t Recorder::Count(std::uint32_t message) const {
  std::size_t n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& m : messages) n += m.message == message;
  return n;
}

std::int32_t Recorder::LastTotal(std::uint32_t message) const {
  // Later matches overwrite earlier ones, and -1 survives only without a match, so "never told"
  // stays distinct from a reported total of 0.
  std::int32_t total = -1;
  for (const auto& m : messages)
    if (m.message == message) total = m.lParam;
  return total;
}

::testing::AssertionResult AllWrittenWithoutError(platform::HeadlessDriver& driver, CDevice& device,
                                                  const Recorder& owner, std::size_t total, int timeoutMs) {
  // The device's own counter must reach the total first; only then are the recorded notifications
  // compared, so each failure names the stage that went wrong.
  if (!driver.RunUntil([&] { return device.GetBytesWritten() == total; }, timeoutMs))
    return ::testing::AssertionFailure() << device.GetBytesWritten() << " of " << total << " bytes written";
  if (owner.LastTotal(DEVICE_MSG_BYTES_WRITTEN) != static_cast<std::int32_t>(total))
    return ::testing::AssertionFailure() << "the owner was told " << owner.LastTotal(DEVICE_MSG_BYTES_WRITTEN);
  if (owner.Count(DEVICE_MSG_ERROR) != 0) return ::testing::AssertionFailure() << "an error was raised";
  return ::testing::AssertionSuccess();
}

unsigned CollectingParser::Parse(const char* data, unsigned count) {
  // The same mutex guards Bytes and Calls, so a test can read while the worker is still parsing;
  // each getter returns a copy made under the lock.
  std::lock_guard<std::mutex> guard(mutex_);
  bytes_.append(data, count);
  ++calls_;
  // Returning count reports the whole block as consumed.
  return count;
}

std::string CollectingParser::Bytes() {
  std::lock_guard<std::mutex> guard(mutex_);
  return bytes_;
}

std::size_t CollectingParser::Calls() {
  std::lock_guard<std::mutex> guard(mutex_);
  return calls_;
}

std::vector<std::string> TakeTexts(CDevice& device) {
  std::vector<std::string> texts;
  // GetNextText returning false ends the loop, so a later call yields only what was queued since.
  for (std::string text; device.GetNextText(text);) texts.push_back(text);
  return texts;
}

std::vector<std::string> TakeErrorLines(CDevice& device) {
  std::vector<std::string> lines;
  for (std::shared_ptr<CError> error; device.GetNextError(error);)
    for (const auto& line : *error) lines.push_back(line);
  return lines;
}

namespace {

sockaddr_in Loopback(std::uint16_t port, const char* address = "127.0.0.1") {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  // Port and address are stored in network byte order. Port 0 makes bind choose a free port.
  a.sin_port = htons(port);
  inet_pton(AF_INET, address, &a.sin_addr);
  return a;
}

bool WaitFd(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  // Hang-up and error conditions also make poll return above 0, so the read that follows is what
  // tells data from a closed peer.
  return ::poll(&p, 1, timeoutMs) > 0;
}

}  // namespace

LoopbackListener::LoopbackListener() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(0);
  ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(fd_, 4);
  socklen_t length = sizeof a;
  // The socket was bound to port 0, so only the kernel knows the real number. Since the socket
  // already listens, a peer can connect before Accept is called.
  getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
  port_ = ntohs(a.sin_port);
}

LoopbackListener::~LoopbackListener() { CloseFd(fd_); }

int LoopbackListener::Accept(int timeoutMs) {
  if (!WaitFd(fd_, POLLIN, timeoutMs)) return -1;
  return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

std::uint16_t FreeLoopbackPort(int type) {
  // The type is a plain socket type such as SOCK_STREAM or SOCK_DGRAM. The socket is closed before
  // returning so that the device can bind the port itself.
  const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(0);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t length = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  ::close(fd);
  return ntohs(a.sin_port);
}

bool UdpPortIsFree(std::uint16_t port) {
  // Read from the kernel's table rather than probed with a bind of our own, which would make a device that
  // binds at that moment fail.
  std::ifstream table("/proc/net/udp");
  std::string line;
  char wanted[8];
  // The table writes ports as four upper-case hex digits after the address: port 5000 becomes
  // ":1388" and matches a local field of "0100007F:1388".
  std::snprintf(wanted, sizeof wanted, ":%04X", port);
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local;
    fields >> slot >> local;
    if (local.size() >= 5 && local.compare(local.size() - 5, 5, wanted) == 0) return false;
  }
  return true;
}

int ConnectLoopback(std::uint16_t port, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Tries at least once, even with a time limit of 0, and retries every 20 ms because the device
  // may not be listening yet. Each attempt takes a new socket, as one whose connect failed can't
  // be relied on for another.
  do {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return -1;
}

int UdpSocket(const std::string& address) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(0, address.c_str());
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // One send may accept only part of the bytes, so the loop resumes at done. MSG_NOSIGNAL turns
    // a closed peer into a false result instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ReceiveAtLeast(int fd, std::size_t want, int timeoutMs) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got.size() < want) {
    // The wait shrinks to what remains of the overall limit: if 4 of 10 bytes come after 300 of
    // 1000 ms, the next wait is at most 700 ms. The result can be shorter than want after a
    // timeout or close, or longer, since a read takes whatever has arrived up to the buffer size.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !WaitFd(fd, POLLIN, static_cast<int>(left.count()))) break;
    char buffer[8192];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

std::string ReceiveDatagram(int fd, int timeoutMs) {
  if (!WaitFd(fd, POLLIN, timeoutMs)) return {};
  char buffer[8192];
  const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
  // A datagram without payload gives the same empty text as a timeout.
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

void CloseFd(int fd) {
  // Accepts the -1 that Accept and ConnectLoopback return on failure.
  if (fd >= 0) ::close(fd);
}

std::vector<std::string> SttyWords(const std::string& path) {
  // Bounded: a stty that hangs on the terminal ends after 10 s with no words, which the test reports.
  const std::string command = "timeout 10 stty -F '" + path + "' -a 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  ::pclose(pipe);
  std::vector<std::string> words;
  std::string word;
  // The added blank flushes the last word. "speed 9600 baud; rows 0;" gives speed, 9600, baud,
  // rows, 0, as the empty word between ";" and a blank is dropped.
  for (char c : out + " ") {
    if (c == ' ' || c == ';' || c == '\n' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

}  // namespace device_test
