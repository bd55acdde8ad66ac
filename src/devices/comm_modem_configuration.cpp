#include "devices/comm_modem_configuration.h"

#include <mutex>
#include <sys/stat.h>

#include "devices/comm_modem_device.h"
#include "devices/device.h"
#include "foundation/met_file_io.h"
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

}  // namespace

CModemList EnumerateSystemModems() {
  CModemList modems;
  for (int port = 1; port <= kHighestModemPort; ++port) {
    const std::string path = platform::ComPortPath(port);
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode))
      modems.emplace(static_cast<std::uint32_t>(port), "COM" + std::to_string(port) + " (" + path + ")");
  }
  return modems;
}

void SetModemEnumerator(std::function<CModemList()> enumerator) {
  std::lock_guard<std::mutex> guard(EnumeratorMutex());
  Enumerator() = std::move(enumerator);
}

CModemConfiguration::CModemConfiguration() { EnumerateModems(); }

void CModemConfiguration::EnumerateModems() {
  std::function<CModemList()> enumerator;
  {
    std::lock_guard<std::mutex> guard(EnumeratorMutex());
    enumerator = Enumerator();
  }
  for (const auto& [id, name] : enumerator ? enumerator() : EnumerateSystemModems()) AddModem(id, name);
}

void CModemConfiguration::SetModem(std::uint32_t modem) {
  if (modems_.count(modem) != 0) modem_ = modem;
}

void CModemConfiguration::AddModem(std::uint32_t modem, const std::string& name) {
  modems_[modem] = name;
  modem_ = modem;
}

void CModemConfiguration::Read(std::istream& in) {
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
