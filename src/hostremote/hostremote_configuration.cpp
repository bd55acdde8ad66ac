#include "hostremote/hostremote_configuration.h"

#include <arpa/inet.h>

#include <algorithm>

#include "devices/device_configuration.h"
#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_error.h"
#include "hostremote/hostremote_session.h"

CHostRemoteConfiguration::CHostRemoteConfiguration(CHostRemoteSession& session) : session_(session) {
  CreateHostRemoteLinkConfigurations(udp_, tcpHost_, tcpClient_, comPort_);
}

CHostRemoteConfiguration::~CHostRemoteConfiguration() = default;

void CHostRemoteConfiguration::Changed() { session_.ConfigurationChanged(); }

CDeviceConfiguration* CHostRemoteConfiguration::GetDeviceConfiguration(std::uint32_t type) const {
  switch (type) {
    case kUDP:
      return udp_.get();
    case kTCPHost:
      return tcpHost_.get();
    case kTCPClient:
      return tcpClient_.get();
    case kCOMPort:
      return comPort_.get();
    default:
      return nullptr;
  }
}

CDeviceConfiguration* CHostRemoteConfiguration::GetCommunicationDeviceConfiguration() const {
  return GetDeviceConfiguration(communicationType_);
}

bool CHostRemoteConfiguration::SetCommunicationType(std::uint32_t type) {
  if (type != kNone && !GetDeviceConfiguration(type)) return false;
  communicationType_ = type;
  Changed();
  return true;
}

bool CHostRemoteConfiguration::SetProtocolVersion(std::uint32_t version) {
  static const std::uint32_t kVersions[] = {15, 16, 17, 20, 30, 31};
  if (std::find(std::begin(kVersions), std::end(kVersions), version) == std::end(kVersions)) return false;
  protocolVersion_ = version;
  Changed();
  return true;
}

void CHostRemoteConfiguration::SetChecksumEnabled(bool on) {
  checksumEnabled_ = on;
  Changed();
}
void CHostRemoteConfiguration::SetCommunicationEnabledAtStartup(bool on) {
  enableAtStartup_ = on;
  Changed();
}
void CHostRemoteConfiguration::SetMinimizeMainWindowAtStartup(bool on) {
  minimizeAtStartup_ = on;
  Changed();
}

bool CHostRemoteConfiguration::SetLaunchInterval(std::uint32_t seconds) {
  if (seconds > 9999) return false;
  launchInterval_ = seconds;
  Changed();
  return true;
}

bool CHostRemoteConfiguration::SetWaitInterval(double seconds) {
  if (!(seconds >= 0.0 && seconds <= 9999.0)) return false;
  waitInterval_ = seconds;
  Changed();
  return true;
}

bool CHostRemoteConfiguration::SetTransferDelay(std::uint32_t value) {
  if (value > 9999) return false;
  transferDelay_ = value;
  Changed();
  return true;
}

bool CHostRemoteConfiguration::SetRCAInterval(std::uint32_t seconds) {
  if (seconds >= 300) return false;
  rcaInterval_ = seconds;
  Changed();
  return true;
}

bool CHostRemoteConfiguration::SetDepthInterval(double metres) {
  if (!(metres >= 0.0 && metres < 10000.0)) return false;
  depthInterval_ = metres;
  Changed();
  return true;
}

void CHostRemoteConfiguration::SetEnglishUnits() {
  englishUnits_ = true;
  Changed();
}
void CHostRemoteConfiguration::SetMetricUnits() {
  englishUnits_ = false;
  Changed();
}

void CHostRemoteConfiguration::SetProbeDropConfigurationName(const std::string& name) {
  dropConfigurationName_ = name;
  Changed();
}

void CHostRemoteConfiguration::EnsureProbeDropConfiguration() {
  if (dropConfigurationName_.empty()) SetProbeDropConfigurationName(session_.GetName());
  CHostRemoteApplication& application = session_.GetApplication();
  if (!application.ProbeDropConfigurationExists(dropConfigurationName_))
    application.CreateProbeDropConfiguration(dropConfigurationName_);
}

std::string CHostRemoteConfiguration::GetDeviceName() {
  std::string name;
  session_.GetApplication().GetDeviceName(dropConfigurationName_, name);
  return name;
}

std::string CHostRemoteConfiguration::GetProbeConfigurationName() {
  std::string name;
  session_.GetApplication().GetProbeConfigurationName(dropConfigurationName_, name);
  return name;
}

std::string CHostRemoteConfiguration::MakeHostProbeConfiguration(const std::string& probeTypeName) {
  CHostRemoteApplication& application = session_.GetApplication();
  const std::string current = GetProbeConfigurationName();
  std::string type = probeTypeName;
  if (type.empty() && !application.GetProbeTypeName(current, type))
    throw std::shared_ptr<CHostRemoteError>(new CHostRemoteOperationalError(100, 1));
  const std::string name = dropConfigurationName_ + "-" + type;
  if (!application.CreateProbeConfiguration(name, type))
    throw std::shared_ptr<CHostRemoteError>(new CHostRemoteOperationalError(100, 1));
  if (current != name && !application.SetProbeConfigurationName(dropConfigurationName_, name))
    throw std::shared_ptr<CHostRemoteError>(new CHostRemoteOperationalError(100, 2));
  return name;
}

void CHostRemoteConfiguration::SetAllowedHosts(std::vector<std::string> hosts) {
  allowedHosts_ = std::move(hosts);
  Changed();
}

bool CHostRemoteConfiguration::IsHostAllowed(const std::string& address) const {
  return allowedHosts_.empty() ||
         std::find(allowedHosts_.begin(), allowedHosts_.end(), address) != allowedHosts_.end();
}

bool ParseHostRemoteAllowedHosts(const std::string& text, std::vector<std::string>& hosts, std::string& refused) {
  std::vector<std::string> parsed;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(", \t", at);
    if (start == std::string::npos) break;
    std::size_t end = text.find_first_of(", \t", start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    in_addr address{};
    if (inet_pton(AF_INET, entry.c_str(), &address) != 1) {
      refused = entry;
      return false;
    }
    // Written back as the peer's address is compared: "10.0.0.1", never a spelling of it.
    char canonical[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, canonical, sizeof canonical);
    if (std::find(parsed.begin(), parsed.end(), canonical) == parsed.end()) parsed.emplace_back(canonical);
    at = end;
  }
  hosts = std::move(parsed);
  return true;
}

std::string HostRemoteAllowedHostsText(const std::vector<std::string>& hosts) {
  std::string text;
  for (const std::string& host : hosts) text += (text.empty() ? "" : ", ") + host;
  return text;
}
