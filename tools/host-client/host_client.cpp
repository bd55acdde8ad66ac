/*
 * Talks to a service as its host in checksummed, comma-separated sentences, over TCP or a serial
 * line, and takes it through one whole drop. Bytes from the link gather in pending_, are cut into
 * lines and parsed into history_, and the waits move one cursor, next_, through that history. A
 * reply passed over by one wait is gone for the later ones, so waits must follow the order in
 * which the replies come. RunDrop builds on Announce and these waits, and each step starts only
 * when the one before it was answered.
 */
#include "host_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace hostclient {

// XOR of all bytes as two upper-case hex digits: "A,B" is 41 ^ 2C ^ 42 = 2F. An empty text gives
// "00".
std::string Checksum(const std::string& text) {
  unsigned value = 0;
  for (unsigned char c : text) value ^= c;
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", value & 0xFFu);
  return digits;
}

// The checksum covers the talker, its comma and the body, but neither '$' nor '*'; ParseReply cuts
// out the same span.
std::string HostSentence(const std::string& body, const std::string& talker) {
  const std::string covered = talker + "," + body;
  return "$" + covered + "*" + Checksum(covered) + "\r\n";
}

// Without a '*' only the raw line is kept. A wrong checksum merely clears checksumOk; talker and
// body are still filled. A line without '$' has no talker split off and goes whole into body,
// which is how RunDrop tells stored records from other replies.
Reply ParseReply(const std::string& line) {
  Reply reply;
  reply.line = line;
  const std::size_t star = line.rfind('*');
  if (star == std::string::npos) return reply;
  const std::size_t start = (!line.empty() && line[0] == '$') ? 1 : 0;
  const std::string covered = line.substr(start, star - start);
  reply.checksumOk = line.size() >= star + 3 && line.substr(star + 1, 2) == Checksum(covered);
  if (start == 1) {
    const std::size_t comma = covered.find(',');
    reply.talker = covered.substr(0, comma);
    reply.body = comma == std::string::npos ? std::string() : covered.substr(comma + 1);
  } else {
    reply.body = covered;
  }
  return reply;
}

// Starts with one empty field, so even an empty body has a front() for Word(). Empty fields are
// kept: "A,,B" gives three.
std::vector<std::string> Reply::Fields() const {
  std::vector<std::string> fields(1);
  for (char c : body) {
    if (c == ',')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

std::string Reply::Word() const { return Fields().front(); }

namespace {
// A write may take only part of the bytes, so it goes on from done. On a non-blocking descriptor a
// full buffer gives EAGAIN; each such wait for room lasts at most a second.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 1000) <= 0) return false;
      continue;
    }
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// True means the link can still be used, not that bytes came: a timeout or an interrupted call
// returns true with nothing added.
bool ReadSome(int fd, std::string& into, int timeoutMs) {
  if (fd < 0) return false;
  pollfd p{fd, POLLIN, 0};
  const int ready = ::poll(&p, 1, timeoutMs);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  // Readable but with zero bytes is the end of the stream: the other side has closed.
  if (n == 0) return false;
  into.append(buffer, static_cast<std::size_t>(n));
  return true;
}
}  // namespace

// Nothing is thrown on failure: fd_ is set only by a connect that succeeded, and Write and Read
// return false on a negative one. The 200 tries with 25 ms pauses may end before a long timeoutMs
// does.
TcpLink::TcpLink(const std::string& address, std::uint16_t port, int timeoutMs, const std::string& source) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The service may not listen yet: a bounded number of tries until the deadline, and always the first (a
  // thread held off its core past a short deadline would not try at all).
  for (int attempt = 0; attempt < 200 && (attempt == 0 || std::chrono::steady_clock::now() < deadline); ++attempt) {
    // Each try needs a new socket, as the state of one whose connect failed is unspecified.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // The port stays 0, so the system picks one. A failed bind ends the tries at once.
    if (!source.empty()) {
      sockaddr_in from{};
      from.sin_family = AF_INET;
      ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
      if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
        ::close(fd);
        return;
      }
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
      fd_ = fd;
      return;
    }
    ::close(fd);
    ::usleep(25000);
  }
}

TcpLink::~TcpLink() {
  if (fd_ >= 0) ::close(fd_);
}

bool TcpLink::Write(const std::string& bytes) { return fd_ >= 0 && WriteAll(fd_, bytes); }
bool TcpLink::Read(std::string& into, int timeoutMs) { return ReadSome(fd_, into, timeoutMs); }

SerialLink::SerialLink(const std::string& path) {
  // O_NOCTTY keeps the port from becoming the controlling terminal; O_NONBLOCK keeps the open from
  // waiting for a carrier.
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return;
  termios t{};
  // Raw mode stops the terminal layer from echoing, buffering by line or translating CR and LF.
  if (::tcgetattr(fd_, &t) == 0) {
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    ::tcsetattr(fd_, TCSANOW, &t);
  }
}

SerialLink::~SerialLink() {
  if (fd_ >= 0) ::close(fd_);
}

bool SerialLink::Write(const std::string& bytes) { return fd_ >= 0 && WriteAll(fd_, bytes); }
bool SerialLink::Read(std::string& into, int timeoutMs) { return ReadSome(fd_, into, timeoutMs); }

// An unfinished line stays in pending_ for the next call: "AB\r\nCD" adds "AB" to the history and
// keeps "CD". Blank lines are dropped.
bool HostClient::ReadMore(int timeoutMs) {
  if (!link_.Read(pending_, timeoutMs)) return false;
  std::size_t end;
  while ((end = pending_.find('\n')) != std::string::npos) {
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) history_.push_back(ParseReply(line));
  }
  return true;
}

// The history is searched before the clock is looked at, so replies already read are found even
// with a timeout of 0. The accept function sees each reply once and may collect as it goes.
bool HostClient::WaitFor(const std::function<bool(const Reply&)>& accept, int timeoutMs, Reply* found) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    while (next_ < history_.size()) {
      const Reply& reply = history_[next_++];
      if (accept(reply)) {
        if (found) *found = reply;
        return true;
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (!ReadMore(static_cast<int>(std::min<long long>(left.count(), 100)))) return false;
  }
}

bool HostClient::WaitForBody(const std::string& prefix, int timeoutMs, Reply* found) {
  return WaitFor([&](const Reply& r) { return r.body.compare(0, prefix.size(), prefix) == 0; }, timeoutMs, found);
}

// Reads without moving next_, so the replies taken in here are still there for the next wait.
void HostClient::Drain(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline)
    if (!ReadMore(20)) return;
}

bool Announce(HostClient& client, int timeoutMs, int announcements) {
  if (!client.Send("SSU,1") || !client.WaitForBody("STA,LOADLAUNCH,1", timeoutMs)) return false;
  // The SSU is answered by an LLS as well. A service that already took this host (its IHR came just after the
  // link was seen) sends no RCA but an LLS every interval, so a second LLS says the host is taken.
  int lls = 0;
  Reply cue;
  if (!client.WaitFor(
          [&](const Reply& r) { return r.body == "RCA" || (r.Word() == "LLS" && ++lls == 2); }, timeoutMs, &cue))
    return false;
  if (cue.Word() == "LLS") return true;
  // The first round skips the wait because cue was already an RCA. A CER answer leads to another
  // round, which waits for a new RCA before repeating the IHR.
  for (int announcement = 0; announcement < announcements; ++announcement) {
    if ((announcement > 0 && !client.WaitFor([](const Reply& r) { return r.body == "RCA"; }, timeoutMs)) ||
        !client.Send("IHR"))
      return false;
    // The RCAs sent before the IHR was taken come before its answer and are passed over here.
    Reply answer;
    if (!client.WaitFor([](const Reply& r) { return r.body.rfind("STA,ALL,", 0) == 0 || r.Word() == "CER"; },
                        timeoutMs, &answer))
      return false;
    if (answer.Word() == "STA") return true;
  }
  return false;
}

DropRun RunDrop(HostClient& client, double depthInterval, int timeoutMs) {
  DropRun run;
  auto fail = [&](const std::string& what) {
    run.failure = what;
    return run;
  };
  // Announce and start: a started drop answers with STA PROBE, the unit's status and the drop's LLS.
  for (int start = 0;; ++start) {
    if (!Announce(client, timeoutMs)) return fail("not taken: no RCA, or no STA ALL after IHR");
    // The interval is set once; a repeated start only announces again and sends IPD.
    if (start == 0) {
      char sds[64];
      std::snprintf(sds, sizeof sds, "SDS,0,%g", depthInterval);
      if (!client.Send(sds) || !client.WaitForBody("STA,DROP,", timeoutMs)) return fail("no STA DROP after SDS");
    }
    if (!client.Send("IPD,1")) return fail("IPD not sent");
    Reply answer;
    if (!client.WaitFor(
            [](const Reply& r) { return r.body.rfind("STA,PROBE,", 0) == 0 || r.Word() == "OER" || r.Word() == "CER"; },
            timeoutMs, &answer))
      return fail("no answer to IPD");
    if (answer.Word() == "STA") break;
    // OER ends the run at once, while CER is tried again until the third start.
    if (answer.Word() == "OER" || start == 2) return fail("IPD refused: " + answer.line);
  }
  if (!client.WaitForBody("LLS,", timeoutMs)) return fail("no LLS after the drop's start");
  // Records while the drop runs, until the end is reported.
  Reply end;
  // The timeout covers the whole drop, not the gap between two records.
  if (!client.WaitFor(
          [&](const Reply& r) {
            if (r.Word() == "RTD") run.rtd.push_back(r);
            return r.body == "PDS,TERMINATED" || r.Word() == "OER";
          },
          timeoutMs, &end))
    return fail("the drop did not end");
  if (end.Word() == "OER") return fail("the drop failed: " + end.line);
  if (!client.WaitForBody("DRA,", timeoutMs, &run.dra)) return fail("no DRA");
  if (!client.WaitForBody("LLS,", timeoutMs)) return fail("no LLS after DRA");
  // Stored records, then goodbye.
  const std::vector<std::string> dra = run.dra.Fields();
  // Field 0 is the word itself, so "DRA,412" gives "412".
  const std::string count = dra.size() > 1 ? dra[1] : "0";
  if (count == "0") return fail("DRA names no records");
  if (!client.Send("TDR,1," + count) || !client.WaitForBody("PTD,", timeoutMs)) return fail("no PTD");
  const std::size_t wanted = static_cast<std::size_t>(std::stoul(count));
  // The result is not needed: after a timeout the size check below finds too few records.
  client.WaitFor(
      [&](const Reply& r) {
        if (r.talker.empty()) run.records.push_back(r);
        return run.records.size() >= wanted;
      },
      timeoutMs);
  if (run.records.size() != wanted) return fail("stored records missing");
  if (!client.Send("SHR") || !client.WaitForBody("RCA", timeoutMs)) return fail("no RCA after SHR");
  run.ok = true;
  return run;
}

}  // namespace hostclient
