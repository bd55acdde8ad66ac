/*
 * Holds the settings of one host remote session: link, protocol version, intervals, units and the
 * list of allowed hosts. Setters with a range ignore a value outside it, and many setters notify
 * the session through Changed. Probe settings are not kept here: only the name of a probe drop
 * configuration is, and the probe methods follow it through the application to the probe
 * configuration. Depth and equation setters go by way of HostProbeConfigurationName, which first
 * replaces a built-in by the host's own configuration. The free functions at the end convert the
 * host list from and to text.
 */
#include "hostremote/hostremote_configuration.h"

#include <arpa/inet.h>

#include <algorithm>

#include "devices/device_configuration.h"
#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_error.h"
#include "hostremote/hostremote_session.h"
#include "probes/probe_configuration.h"
#include "probes/probe_configuration_types.h"

CHostRemoteConfiguration::CHostRemoteConfiguration(CHostRemoteSession& session) : session_(session) {
  CreateHostRemoteLinkConfigurations(udp_, tcpHost_, tcpClient_, comPort_);
  SetDefaults();
}

// The fields are assigned directly, past their setters, so they raise no notice one by one. The
// link configurations, the probe drop configuration name and the allowed hosts are not reset.
void CHostRemoteConfiguration::SetDefaults() {
  SetMetricUnits();
  SetStatusModeAll();
  legacyStatusValue_ = 0;
  rcaInterval_ = 5;
  launchInterval_ = 0;
  transferDelay_ = 0;
  depthInterval_ = 0.0;
  waitInterval_ = 0.0;
  communicationType_ = kNone;
  protocolVersion_ = 31;
  checksumEnabled_ = true;
  enableAtStartup_ = false;
  minimizeAtStartup_ = false;
}

CHostRemoteConfiguration::~CHostRemoteConfiguration() = default;

// Also while the configuration is being built: the service is then without a state, and its notice reaches
// none.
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

void CHostRemoteConfiguration::SetCommunicationType(std::uint32_t type) {
  // kNone has no device configuration and is let through explicitly. Any other type without one is
  // ignored, and the previous type stays.
  if (type != kNone && !GetDeviceConfiguration(type)) return;
  communicationType_ = type;
}

void CHostRemoteConfiguration::SetProtocolVersion(std::uint32_t version) {
  static const std::uint32_t kVersions[] = {15, 16, 17, 20, 30, 31};
  // These are the numbers CreateHostRemoteCommandSet has a case for, so a version stored here does
  // not lead to a null command set.
  if (std::find(std::begin(kVersions), std::end(kVersions), version) == std::end(kVersions)) return;
  protocolVersion_ = version;
}

void CHostRemoteConfiguration::SetChecksumEnabled(bool on) { checksumEnabled_ = on; }
void CHostRemoteConfiguration::SetCommunicationEnabledAtStartup(bool on) { enableAtStartup_ = on; }
void CHostRemoteConfiguration::SetMinimizeMainWindowAtStartup(bool on) { minimizeAtStartup_ = on; }

void CHostRemoteConfiguration::SetLaunchInterval(std::uint32_t seconds) {
  // A value out of range is dropped silently: the old one stays and no notice goes out. The type
  // is unsigned, so a negative number converted on the way in becomes a huge one and is refused
  // too.
  if (seconds > 9999) return;
  launchInterval_ = seconds;
  Changed();
}

void CHostRemoteConfiguration::SetWaitInterval(std::uint32_t seconds) {
  if (seconds > 9999) return;
  waitInterval_ = seconds;
  Changed();
}

void CHostRemoteConfiguration::SetTransferDelay(std::uint32_t value) {
  if (value > 9999) return;
  transferDelay_ = value;
  Changed();
}

void CHostRemoteConfiguration::SetRCAInterval(std::uint32_t seconds) {
  // 299 is the highest value kept. Unlike the intervals above, a change here raises no notice.
  if (seconds >= 300) return;
  rcaInterval_ = seconds;
}

void CHostRemoteConfiguration::SetDepthInterval(double metres) {
  // The negated comparison also refuses NaN, for which metres < 10000.0 is false; metres >=
  // 10000.0 would let it through.
  if (!(metres < 10000.0)) return;
  depthInterval_ = metres;
  Changed();
}

void CHostRemoteConfiguration::SetEnglishUnits() {
  units_ = 1;
  Changed();
}
void CHostRemoteConfiguration::SetMetricUnits() {
  units_ = 0;
  Changed();
}

// The empty name (no probe drop configuration chosen) is only stored: a configuration without a name would
// be made.
void CHostRemoteConfiguration::SetProbeDropConfigurationName(const std::string& name) {
  dropConfigurationName_ = name;
  if (name.empty()) return;
  CHostRemoteApplication& application = session_.GetApplication();
  if (!application.ProbeDropConfigurationExists(dropConfigurationName_))
    application.CreateProbeDropConfiguration(dropConfigurationName_);
}

void CHostRemoteConfiguration::EnsureProbeDropConfiguration() {
  // Without a chosen name the session's own name is used. With one, the call still has an effect:
  // it makes the configuration again if it no longer exists.
  SetProbeDropConfigurationName(dropConfigurationName_.empty() ? session_.GetName() : dropConfigurationName_);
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

std::string CHostRemoteConfiguration::GetProbeTypeName() {
  std::string type;
  const std::string probe = GetProbeConfigurationName();
  if (!probe.empty()) session_.GetApplication().GetProbeTypeName(probe, type);
  return type;
}

void CHostRemoteConfiguration::SetProbeType(const std::string& probeTypeName) {
  CHostRemoteApplication& application = session_.GetApplication();
  // Checked first, so that an unknown type is refused before anything is created. The pointer is
  // thrown as a shared_ptr to the base class because a handler for that type would not catch a
  // shared_ptr to a derived one.
  if (!application.IsProbeTypeName(probeTypeName))
    throw std::shared_ptr<CHostRemoteError>(new CHostRemoteInvalidArgsError());
  EnsureProbeDropConfiguration();
  // Drop configuration "Remote" and type "XCTD-3" give "Remote-XCTD-3", so each type gets its own
  // configuration under a drop configuration. The second error value tells the failed step: 1 for
  // making it, 2 for assigning it. What was made before the failure stays.
  const std::string name = dropConfigurationName_ + "-" + probeTypeName;
  if (!application.CreateProbeConfiguration(name, probeTypeName))
    throw std::shared_ptr<CHostRemoteError>(new CHostRemoteOperationalError(100, 1));
  if (!application.SetProbeConfigurationName(dropConfigurationName_, name))
    throw std::shared_ptr<CHostRemoteError>(new CHostRemoteOperationalError(100, 2));
}

std::string CHostRemoteConfiguration::HostProbeConfigurationName() {
  const std::string current = GetProbeConfigurationName();
  // A built-in is a read-only template that every new configuration of its type is cloned from: changed by a
  // host, each one the operator makes next would carry the host's equation and depth unseen. The host's own
  // configuration of the type takes its place first; any other configuration is changed where it is.
  const bool builtIn = std::any_of(kBuiltInProbeTypes.begin(), kBuiltInProbeTypes.end(),
                                   [&current](const ProbeTypeRow& row) { return row.name == current; });
  if (current.empty() || !builtIn) return current;
  std::string type;
  if (!session_.GetApplication().GetProbeTypeName(current, type))
    throw std::shared_ptr<CHostRemoteError>(new CHostRemoteOperationalError(100, 1));
  // The XCTD-3's given-back name is not one a host may send; its accepted spelling names the same type.
  if (type == "XCTD-03") type = "XCTD-3";
  // This makes and assigns the host's own configuration, so current is out of date and the name is
  // read again below. An error raised here ends the calling setter before it changes anything.
  SetProbeType(type);
  return GetProbeConfigurationName();
}

void CHostRemoteConfiguration::DisableTermination() {
  // No termination is a special depth in the same setting that SetTerminalDepth writes, so a later
  // depth replaces it. The name is resolved before the change and the notice; if that raises,
  // neither happens. The setters below follow the same order.
  session_.GetApplication().SetTerminalDepth(HostProbeConfigurationName(), kNoTerminationDepth);
  Changed();
}

void CHostRemoteConfiguration::UseStandardTerminalDepth() {
  session_.GetApplication().UseStandardTerminalDepth(HostProbeConfigurationName());
  Changed();
}

void CHostRemoteConfiguration::SetTerminalDepth(double depth) {
  session_.GetApplication().SetTerminalDepth(HostProbeConfigurationName(), depth);
  Changed();
}

void CHostRemoteConfiguration::GetTerminalDepth(double& depth) {
  // Reads through GetProbeConfigurationName, not HostProbeConfigurationName, so that a query
  // neither creates nor reassigns a configuration. The fall-rate getters do the same.
  session_.GetApplication().GetTerminalDepth(GetProbeConfigurationName(), depth);
}

void CHostRemoteConfiguration::GetFallRateEquation(std::int32_t& kind) {
  session_.GetApplication().GetFallRateEquation(GetProbeConfigurationName(), kind);
}

void CHostRemoteConfiguration::SetOriginalFallRateEquation() {
  session_.GetApplication().SetOriginalFallRateEquation(HostProbeConfigurationName());
  Changed();
}

void CHostRemoteConfiguration::SetIGOSSFallRateEquation() {
  session_.GetApplication().SetIGOSSFallRateEquation(HostProbeConfigurationName());
  Changed();
}

void CHostRemoteConfiguration::SetDefaultFallRateEquation() {
  session_.GetApplication().SetDefaultFallRateEquation(HostProbeConfigurationName());
  Changed();
}

void CHostRemoteConfiguration::SetCustomFallRateEquation(double a, double b, double c) {
  session_.GetApplication().SetCustomFallRateEquation(HostProbeConfigurationName(), a, b, c);
  Changed();
}

void CHostRemoteConfiguration::GetFallRateCoefficients(double& a, double& b, double& c) {
  session_.GetApplication().GetFallRateCoefficients(GetProbeConfigurationName(), a, b, c);
}

bool CHostRemoteConfiguration::IsDefaultFallRateEquation(std::int32_t kind) {
  // The meaning of kind is left to the application, so nothing in this class depends on its
  // numbers.
  return session_.GetApplication().IsDefaultFallRateEquation(kind);
}

bool CHostRemoteConfiguration::IsOriginalFallRateEquation(std::int32_t kind) {
  return session_.GetApplication().IsOriginalFallRateEquation(kind);
}

bool CHostRemoteConfiguration::IsIGOSSFallRateEquation(std::int32_t kind) {
  return session_.GetApplication().IsIGOSSFallRateEquation(kind);
}

std::string CHostRemoteConfiguration::GetProtocolVersionText() const { return HostRemoteProtocolText(protocolVersion_); }

void CHostRemoteConfiguration::SetAllowedHosts(std::vector<std::string> hosts) {
  // Entries need the spelling that ParseHostRemoteAllowedHosts writes, because IsHostAllowed
  // compares them as text.
  allowedHosts_ = std::move(hosts);
  Changed();
}

bool CHostRemoteConfiguration::IsHostAllowed(const std::string& address) const {
  // An empty list admits every address; with the first entry, only listed addresses are admitted.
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
    // Only dotted IPv4 addresses pass. A host name or an IPv6 address stops the parse and is
    // handed back in refused.
    if (inet_pton(AF_INET, entry.c_str(), &address) != 1) {
      refused = entry;
      return false;
    }
    // Written back as the peer's address is compared: "10.0.0.1", never a spelling of it.
    char canonical[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, canonical, sizeof canonical);
    // A repeated address is kept once, at its first place; since the canonical form is compared,
    // the spelling does not matter.
    if (std::find(parsed.begin(), parsed.end(), canonical) == parsed.end()) parsed.emplace_back(canonical);
    at = end;
  }
  hosts = std::move(parsed);
  return true;
}

std::string HostRemoteAllowedHostsText(const std::vector<std::string>& hosts) {
  std::string text;
  // Comma and space are both separators to the parser, so a list that came from it can be written
  // out and parsed back unchanged.
  for (const std::string& host : hosts) text += (text.empty() ? "" : ", ") + host;
  return text;
}
