/*
 * Drives a Hayes-command modem over a serial port, from the dial to the hang-up. Dial opens the
 * port, sends the number and reads the reply lines itself; once "CONNECT" comes it starts the
 * device's thread, and received bytes then run through the line watch to the parser. HangUp stops
 * that thread before it reads replies again, so the two do not compete for the modem's answers.
 * Bytes read but not yet used wait in pending_, which is cleared where old bytes must not count as
 * an answer.
 */
#include "devices/comm_modem_device.h"

#include <cerrno>
#include <mutex>
#include <poll.h>
#include <unistd.h>

#include "devices/comm_io.h"
#include "platform/async_io.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

namespace {

constexpr const char* kNoCarrier = "NO CARRIER";
constexpr const char* kFailures[] = {"NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE", "ERROR"};

std::mutex& TimingsMutex() {
  static std::mutex mutex;
  return mutex;
}

// Callers hold TimingsMutex while they use the reference.
CModemTimings& Timings() {
  static CModemTimings timings;
  return timings;
}

bool ModemReplyStartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

CModemTimings GetModemTimings() {
  std::lock_guard<std::mutex> guard(TimingsMutex());
  return Timings();
}

void SetModemTimings(const CModemTimings& timings) {
  std::lock_guard<std::mutex> guard(TimingsMutex());
  Timings() = timings;
}

bool IsDialableNumber(const std::string& number) {
  if (number.empty()) return false;
  // "0,555 12" passes; "555;H" is refused at the semicolon, and so is a carriage return, which
  // would end the dial command early.
  for (char c : number)
    if (!((c >= '0' && c <= '9') || std::string(" *#,+WPTwpt!@").find(c) != std::string::npos)) return false;
  return true;
}

unsigned CModemLineWatch::Parse(const char* data, unsigned count) {
  std::string seen = tail_;
  seen.append(data, count);
  if (seen.find(kNoCarrier) != std::string::npos) hungUp_.store(true);
  // Keeps 9 characters, one fewer than "NO CARRIER" has: "NO CAR" at the end of one read and
  // "RIER" at the start of the next are found together, while a text already found does not fit in
  // the tail and cannot count twice.
  const std::size_t keep = std::string(kNoCarrier).size() - 1;
  tail_ = seen.size() > keep ? seen.substr(seen.size() - keep) : seen;
  return target_ ? target_->Parse(data, count) : count;
}

void CModemLineWatch::Reset() {
  tail_.clear();
  hungUp_.store(false);
}

// The engine hands what it reads to the watch, which passes it on to the parser (or drops it).
CModem::CModem(const CModemConfiguration& configuration)
    : CWin32Device(&watch_), watch_(nullptr), own_(configuration), modems_(ListModems()) {}
CModem::CModem(CParser* parser, const CModemConfiguration& configuration)
    : CWin32Device(&watch_), watch_(parser), own_(configuration), modems_(ListModems()) {}

bool CModem::HasHungUp() {
  int state = 0;
  return watch_.HungUp() || GetState(state);
}

// Close passes over a port that is open without a connection, so ClosePort follows. The thread has
// to stop here, because the base class outlives watch_, to which it was given a pointer.
CModem::~CModem() {
  Close();
  ClosePort();
}

std::string CModem::GetLastResult() const {
  std::lock_guard<std::mutex> guard(resultMutex_);
  return lastResult_;
}

bool CModem::CanDial() const {
  const std::uint32_t modem = own_.GetModem();
  return modem != kCommUnset && modems_.count(modem) != 0 && IsDialableNumber(own_.GetPhoneNumber());
}

bool CModem::Open() { return Dial(GetModemTimings().dialWaitMs); }

void CModem::Close() {
  if (!IsOpen()) return;
  HangUp();
}

bool CModem::Dial(std::uint32_t waitMs) {
  if (IsOpen()) return true;
  ClosePort();  // a call the far end ended leaves the port open until now
  {
    std::lock_guard<std::mutex> guard(resultMutex_);
    lastResult_.clear();
  }
  if (!CanDial()) return false;
  int fd = -1;
  if (platform::OpenSerialPort(platform::ComPortPath(static_cast<int>(own_.GetModem())), fd) != 0) return false;
  if (platform::ApplySerialSettings(fd, platform::SerialLineSettings()) != 0) {
    platform::CloseSerialPort(fd);
    return false;
  }
  platform::FlushSerial(fd, true, true);
  // Stored before the first command, because SendCommand and ReadResultLine take the port from
  // fd_.
  fd_.store(fd);
  pending_.clear();
  watch_.Reset();
  SendCommand("ATD" + own_.GetPhoneNumber() + "\r");
  // Taken once, so the wait covers the whole dial: of 45000 ms, an echo after 2000 leaves 43000
  // for the result.
  const std::uint32_t start = platform::GetTickCount();
  for (;;) {
    const std::string line = ReadResultLine(start, waitMs);
    if (line.empty()) break;  // the wait ran out
    if (ModemReplyStartsWith(line, "CONNECT")) {
      {
        std::lock_guard<std::mutex> guard(resultMutex_);
        lastResult_ = line;
      }
      // Data that came right behind the result line (after its line end) goes first.
      if (!pending_.empty() && pending_[0] == '\n') pending_.erase(0, 1);
      // Parsed before the thread starts, so these bytes reach the parser ahead of what the thread
      // reads.
      if (!pending_.empty()) watch_.Parse(pending_.data(), static_cast<unsigned>(pending_.size()));
      pending_.clear();
      connected_.store(true);
      StartThread();
      return true;
    }
    for (const char* failure : kFailures) {
      if (ModemReplyStartsWith(line, failure)) {
        {
          std::lock_guard<std::mutex> guard(resultMutex_);
          lastResult_ = line;
        }
        ClosePort();
        return false;
      }
    }
    // The echo of the command and other lines are passed over.
  }
  // No answer: a modem still dialling takes the first character it gets as the end of the dial and drops it,
  // so an "ATH" sent alone would lose its "A" and leave the line engaged. Then hang up as Close does.
  SendCommand("\r");
  HangUp();
  return false;
}

// Cuts pending_ at the first CR or LF and skips empty lines: from "\r\nBUSY\r\n" two empty lines
// are dropped, "BUSY" is returned and "\n" stays for the next call. Buffered lines are served
// before the clock is looked at. An empty result means that the time ran out, the input ended or
// the read failed.
std::string CModem::ReadResultLine(std::uint32_t start, std::uint32_t waitMs) {
  const int fd = fd_.load();
  for (;;) {
    const std::size_t end = pending_.find_first_of("\r\n");
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (!line.empty()) return line;
      continue;
    }
    const std::uint32_t left = CommRemainingMs(start, waitMs);
    if (left == 0) return "";
    if (!platform::PollReady(fd, POLLIN, static_cast<int>(left))) return "";
    char chunk[256];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) return "";
    pending_.append(chunk, static_cast<std::size_t>(n));
  }
}

void CModem::SendCommand(const std::string& command) {
  // Nothing sets this event, so it cannot cut the write short.
  platform::Event never(platform::EventMode::ManualReset);
  CommWriteAll(fd_.load(), command.data(), static_cast<unsigned>(command.size()), kCommUnwaitedWriteLimitMs, never,
               CommWriteKind::Stream);
}

void CModem::HangUp() {
  if (fd_.load() == -1) return;
  StopThread();
  const CModemTimings timings = GetModemTimings();
  // The escape is only for a modem in data mode: after a far-end hang-up, or a dial that never
  // connected, "ATH" goes out directly.
  if (connected_.load() && !HasHungUp()) {
    // Back to command mode: a quiet time, the escape, another quiet time.
    platform::SleepMs(timings.escapeGuardMs);
    SendCommand("+++");
    platform::SleepMs(timings.escapeGuardMs);
    pending_.clear();
    const std::uint32_t start = platform::GetTickCount();
    while (!ModemReplyStartsWith(ReadResultLine(start, timings.hangUpWaitMs), "OK") &&
           CommRemainingMs(start, timings.hangUpWaitMs) > 0) {
    }
  }
  connected_.store(false);
  SendCommand("ATH\r");
  pending_.clear();
  const std::uint32_t start = platform::GetTickCount();
  for (;;) {
    const std::string line = ReadResultLine(start, timings.hangUpWaitMs);
    if (line.empty() || ModemReplyStartsWith(line, "OK")) break;
  }
  platform::SleepMs(timings.settleMs);
  ClosePort();
}

void CModem::ClosePort() {
  if (fd_.load() == -1) return;
  // Stops before the close, since the system may give the same descriptor number to another open
  // while the thread still uses it.
  StopThread();
  platform::CloseSerialPort(fd_.load());
  fd_.store(-1);
  connected_.store(false);
}
