/*
 * Finds the modems a configuration can choose from and stores the choice with a phone number.
 * Constructing a configuration fills its list through ListModems, which uses an installed
 * enumerator or else probes the serial ports one after another. Reading a saved configuration
 * comes after that, because a saved modem is accepted only if it is already in the list. The
 * enumerator is shared by all configurations and guarded by a mutex.
 */
#include "devices/comm_modem_configuration.h"

#include <cerrno>
#include <mutex>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "devices/comm_io.h"
#include "devices/comm_modem_device.h"
#include "devices/device.h"
#include "foundation/met_file_io.h"
#include "platform/async_io.h"
#include "platform/clock.h"
#include "platform/event.h"
#include "platform/serial_port.h"

namespace {

constexpr int kHighestModemPort = 36;

std::mutex& EnumeratorMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<CModemList()>& Enumerator() {
  static std::function<CModemList()> enumerator;
  return enumerator;
}

// Whether a data modem answers on the port, and the name it gives itself: a Hayes modem answers the
// identification command "ATI" with its name and "OK" (the echo of the command comes first); any other
// device, or none, gives no "OK" within the wait.
bool AskModemName(const std::string& path, std::uint32_t waitMs, std::string& name) {
  int fd = -1;
  if (platform::OpenSerialPort(path, fd) != 0) return false;
  bool answered = false;
  // Nothing sets this event, so only waitMs can end a write that finds no room.
  platform::Event never(platform::EventMode::ManualReset);
  const std::string command = "ATI\r";
  const bool asked =
      platform::ApplySerialSettings(fd, platform::SerialLineSettings()) == 0 && platform::FlushSerial(fd, true, true) == 0 &&
      CommWriteAll(fd, command.data(), static_cast<unsigned>(command.size()), waitMs, never, CommWriteKind::Stream);
  if (asked) {
    // The reply gets a full waitMs of its own, counted from after the write.
    const std::uint32_t start = platform::GetTickCount();
    std::string pending;
    std::string reported;
    for (;;) {
      // Either character ends a line, so "\r\n" also yields an empty line, which is skipped:
      // "ATI\r\r\nModel 5\r\nOK\r\n" gives "ATI", "", "Model 5", "" and "OK", and the name becomes
      // "Model 5".
      const std::size_t end = pending.find_first_of("\r\n");
      if (end != std::string::npos) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (line == "OK") {
          answered = true;
          break;
        }
        if (line == "ERROR") break;
        if (!line.empty() && line.rfind("AT", 0) != 0 && reported.empty()) reported = line;
        continue;
      }
      // A device that keeps talking without ever answering is bounded by the wait, as a silent one.
      const std::uint32_t left = CommRemainingMs(start, waitMs);
      if (left == 0 || pending.size() > 4096 || !platform::PollReady(fd, POLLIN, static_cast<int>(left))) break;
      char chunk[256];
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      // Going round again recomputes the time left from start, so retries do not extend the wait.
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) break;
      pending.append(chunk, static_cast<std::size_t>(n));
    }
    name = reported;
  }
  platform::CloseSerialPort(fd);
  return answered;
}

}  // namespace

CModemList EnumerateSystemModems() {
  CModemList modems;
  const std::uint32_t waitMs = GetModemTimings().probeWaitMs;
  for (int port = 1; port <= kHighestModemPort; ++port) {
    const std::string path = platform::ComPortPath(port);
    struct stat info {};
    // Ports without a character device are passed over before anything is opened, which saves
    // their probe wait.
    if (stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) continue;
    std::string name;
    if (!AskModemName(path, waitMs, name)) continue;
    // A modem that answers "OK" without naming itself is still listed, for example as "COM3" for
    // port 3.
    modems.emplace(static_cast<std::uint32_t>(port), name.empty() ? "COM" + std::to_string(port) : name);
  }
  return modems;
}

void SetModemEnumerator(std::function<CModemList()> enumerator) {
  std::lock_guard<std::mutex> guard(EnumeratorMutex());
  Enumerator() = std::move(enumerator);
}

CModemConfiguration::CModemConfiguration() { EnumerateModems(); }

CModemList ListModems() {
  std::function<CModemList()> enumerator;
  {
    std::lock_guard<std::mutex> guard(EnumeratorMutex());
    // The enumerator is copied under the lock and called after its release, so a slow one blocks
    // nobody and it may itself call SetModemEnumerator without deadlock.
    enumerator = Enumerator();
  }
  return enumerator ? enumerator() : EnumerateSystemModems();
}

void CModemConfiguration::EnumerateModems() {
  for (const auto& [id, name] : ListModems()) AddModem(id, name);
}

void CModemConfiguration::SetModem(std::uint32_t modem) {
  // An id not in the list leaves the current selection as it was.
  if (modems_.count(modem) != 0) modem_ = modem;
}

void CModemConfiguration::AddModem(std::uint32_t modem, const std::string& name) {
  modems_[modem] = name;
  // Each added modem becomes the selected one, so after enumeration the last one listed is the
  // default.
  modem_ = modem;
}

void CModemConfiguration::Read(std::istream& in) {
  // Stays at this value when the input has no modem entry; SetModem then keeps the enumerated
  // default unless that id is listed.
  std::uint32_t modem = kCommUnset;
  MetFileIO::CFileReader reader;
  reader.AddElement<std::string>("MODEMPHNUM", &phoneNumber_);
  reader.AddElement<unsigned>("MODEMACTIV", &modem);
  reader.Read(in);
  SetModem(modem);
}

void CModemConfiguration::Write(std::ostream& out) {
  MetFileIO::WriteElement<std::string>(out, phoneNumber_, "MODEMPHNUM");
  MetFileIO::WriteElement<unsigned>(out, modem_, "MODEMACTIV");
}

CDevice* CModemConfiguration::CreateDevice() { return new CModem(*this); }
CDevice* CModemConfiguration::CreateDevice(CParser* parser) { return new CModem(parser, *this); }
std::string CModemConfiguration::GetTypeName() { return DeviceTexts::kTypeModem; }
std::string CModemConfiguration::GetTag() { return DeviceTexts::kTagModem; }

std::string CModemConfiguration::GetDescription() {
  if (modems_.empty()) return "<No modems installed on this PC>";
  const auto modem = modems_.find(modem_);
  const std::string name = modem == modems_.end() ? std::string() : modem->second;
  return "Modem: " + name + "  Phone Number: " + phoneNumber_;
}
