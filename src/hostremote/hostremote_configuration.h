#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDeviceConfiguration;
class CHostRemoteSession;

// The four link settings of a new configuration: UDP, TCP host, TCP client and COM port. The two that bind
// take 127.0.0.1: listening on every interface, a service the operator just made would take drop starts and
// probe settings from any computer that reaches the port, a peer nobody checked; it listens on the network
// only when the operator gives it that address.
void CreateHostRemoteLinkConfigurations(std::unique_ptr<CDeviceConfiguration>& udp,
                                        std::unique_ptr<CDeviceConfiguration>& tcpHost,
                                        std::unique_ptr<CDeviceConfiguration>& tcpClient,
                                        std::unique_ptr<CDeviceConfiguration>& comPort);

// The settings of one host remote service: the link (communication type and one device configuration for
// each of the four kinds, so that every link keeps its settings across a change of type), the protocol
// version, the checksum switch, the intervals, the units and the probe drop configuration the host drives.
// The interval, delay, units and probe setters tell the session of the change; the others do not.
class CHostRemoteConfiguration {
 public:
  enum : std::uint32_t { kNone = 0, kUDP = 11, kTCPHost = 12, kTCPClient = 13, kCOMPort = 14 };

  explicit CHostRemoteConfiguration(CHostRemoteSession& session);
  ~CHostRemoteConfiguration();
  // Every setting but the probe drop configuration name and the device configurations.
  void SetDefaults();
  CHostRemoteConfiguration(const CHostRemoteConfiguration&) = delete;
  CHostRemoteConfiguration& operator=(const CHostRemoteConfiguration&) = delete;

  std::uint32_t GetCommunicationType() const { return communicationType_; }
  void SetCommunicationType(std::uint32_t type);
  // The device configuration of the current type; null for type 0. This and the four getters below have one
  // const form that gives a changeable device configuration, standing for a changeable and a read-only form:
  // the device configurations are owned objects apart from the settings here, which the status frame and
  // the replies only read and the configuration frame and the settings reader change in place.
  CDeviceConfiguration* GetCommunicationDeviceConfiguration() const;
  // The device configuration of a type; null for one that is none of the four. Public only for the tests,
  // which give each link a loopback port; the program reaches a link through the current type.
  CDeviceConfiguration* GetDeviceConfiguration(std::uint32_t type) const;

  std::uint32_t GetProtocolVersion() const { return protocolVersion_; }
  // Takes 15, 16, 17, 20, 30 and 31 only.
  void SetProtocolVersion(std::uint32_t version);
  bool IsChecksumEnabled() const { return checksumEnabled_; }
  void SetChecksumEnabled(bool on);
  bool IsCommunicationEnabledAtStartup() const { return enableAtStartup_; }
  void SetCommunicationEnabledAtStartup(bool on);
  bool IsMinimizeMainWindowAtStartup() const { return minimizeAtStartup_; }
  void SetMinimizeMainWindowAtStartup(bool on);

  // Seconds; each setter takes 0 to 9999 and refuses the rest.
  std::uint32_t GetLaunchInterval() const { return launchInterval_; }
  void SetLaunchInterval(std::uint32_t seconds);
  std::int32_t GetWaitInterval() const { return static_cast<std::int32_t>(waitInterval_); }
  void SetWaitInterval(std::uint32_t seconds);
  std::uint32_t GetTransferDelay() const { return transferDelay_; }
  void SetTransferDelay(std::uint32_t value);
  // The RCA interval setting, 0 to 299 seconds; it is kept and reported, and no state reads it.
  std::uint32_t GetRCAInterval() const { return rcaInterval_; }
  void SetRCAInterval(std::uint32_t seconds);
  // Metres between two real-time records; 0 sends none. Takes any number below 10000.
  double GetDepthInterval() const { return depthInterval_; }
  void SetDepthInterval(double metres);
  bool IsEnglishUnits() const { return units_ == 1; }
  // What the older protocol's full status shows after the probe type: ALL (0), OPTIONS (1) or NONE (2).
  // No host command changes it and it is not saved.
  void SetStatusModeAll() { statusMode_ = 0; }
  void SetStatusModeOptions() { statusMode_ = 1; }
  void SetStatusModeNone() { statusMode_ = 2; }
  bool IsStatusModeAll() const { return statusMode_ == 0; }
  bool IsStatusModeOptions() const { return statusMode_ == 1; }
  // The number the older protocol's full status shows after the status mode; 0 from the defaults, and
  // nothing changes or stores it.
  std::uint32_t GetLegacyStatusValue() const { return legacyStatusValue_; }
  void SetEnglishUnits();
  void SetMetricUnits();

  std::string GetProbeDropConfigurationName() const { return dropConfigurationName_; }
  // Stores the name and has the application create a probe drop configuration of that name when none
  // exists.
  void SetProbeDropConfigurationName(const std::string& name);
  // Names the service's own probe drop configuration when none is named, and has the application create
  // it when it does not exist.
  void EnsureProbeDropConfiguration();
  // The acquisition unit chosen in the probe drop configuration; empty when it has none.
  std::string GetDeviceName();
  // The probe configuration chosen in the probe drop configuration; empty when it has none.
  std::string GetProbeConfigurationName();

  // The host remote probe type name of the chosen probe configuration; empty when there is none.
  std::string GetProbeTypeName();
  // Makes the host's own probe configuration of a type, "<probe drop configuration>-<type>" (the service's
  // name stands in for an empty probe drop configuration name), when it does not exist, and chooses it. No
  // notice. Raises CHostRemoteInvalidArgsError for a name that is no probe type, changing nothing;
  // CHostRemoteOperationalError (100, 1) when it cannot be made, (100, 2) when it cannot be chosen.
  void SetProbeType(const std::string& probeTypeName);

  // The probe settings of the chosen probe configuration, through the application. Each setter sends the
  // notice; what the probe configuration refuses it keeps, without a report. A getter leaves its output as
  // it was when there is no chosen probe configuration. The setters raise as SetProbeType when the chosen
  // one is a built-in and they must first make the host's own probe configuration (see
  // HostProbeConfigurationName).
  // DisableTermination sets the probe configurations' no-termination depth: that depth is what switching
  // termination off means to a probe configuration, and the application interface offers no operation of
  // its own for it.
  void DisableTermination();
  // The host's SPT sends "DEFAULT" for the model's standard terminal depth; this is the step it takes.
  void UseStandardTerminalDepth();
  void SetTerminalDepth(double depth);
  void GetTerminalDepth(double& depth);
  void GetFallRateEquation(std::int32_t& kind);
  void SetOriginalFallRateEquation();
  void SetIGOSSFallRateEquation();
  void SetDefaultFallRateEquation();
  void SetCustomFallRateEquation(double a, double b, double c);
  void GetFallRateCoefficients(double& a, double& b, double& c);
  bool IsDefaultFallRateEquation(std::int32_t kind);
  bool IsOriginalFallRateEquation(std::int32_t kind);
  bool IsIGOSSFallRateEquation(std::int32_t kind);
  // "1.5" … "3.1" for the versions a command set serves; empty for any other number.
  std::string GetProtocolVersionText() const;
  CDeviceConfiguration* GetUDPDeviceConfiguration() const { return udp_.get(); }
  CDeviceConfiguration* GetTCPHostDeviceConfiguration() const { return tcpHost_.get(); }
  CDeviceConfiguration* GetTCPClientDeviceConfiguration() const { return tcpClient_.get(); }
  CDeviceConfiguration* GetSerialDeviceConfiguration() const { return comPort_.get(); }

  // Host addresses (dotted IPv4) that may drive the service over TCP or UDP. The protocol has no login, so a
  // link open to the network would take drop starts and probe settings from any machine that reaches its port
  // (a peer left unchecked); the list is how the operator names the host computers. Empty, the default, lets
  // every peer in.
  const std::vector<std::string>& GetAllowedHosts() const { return allowedHosts_; }
  void SetAllowedHosts(std::vector<std::string> hosts);
  bool IsHostAllowed(const std::string& address) const;

 private:
  void Changed();
  // The probe configuration whose settings a host may change: the chosen one, unless it is a built-in, which
  // the host's own ("<probe drop configuration>-<probe type>") replaces first; empty when none is chosen.
  std::string HostProbeConfigurationName();

  std::uint32_t units_ = 0;  // 0 metric, 1 English
  std::uint32_t legacyStatusValue_ = 0;
  std::uint32_t rcaInterval_ = 5;
  std::uint32_t statusMode_ = 0;
  std::uint32_t transferDelay_ = 0;
  std::uint32_t launchInterval_ = 0;
  std::uint32_t protocolVersion_ = 31;
  std::uint32_t communicationType_ = kNone;
  double depthInterval_ = 0.0;
  double waitInterval_ = 0.0;
  bool checksumEnabled_ = true;
  bool enableAtStartup_ = false;
  bool minimizeAtStartup_ = false;
  std::string dropConfigurationName_;
  // Made UDP, COM port, TCP host, TCP client; destroyed the other way round.
  std::unique_ptr<CDeviceConfiguration> udp_;
  std::unique_ptr<CDeviceConfiguration> comPort_;
  std::unique_ptr<CDeviceConfiguration> tcpHost_;
  std::unique_ptr<CDeviceConfiguration> tcpClient_;
  CHostRemoteSession& session_;
  std::vector<std::string> allowedHosts_;
};

// The allowed hosts as the operator types them: dotted IPv4 addresses separated by commas or blanks; an
// empty text lets every host in. False, with the first entry that is no such address in refused, when one
// is not; hosts then is left as it was.
bool ParseHostRemoteAllowedHosts(const std::string& text, std::vector<std::string>& hosts, std::string& refused);
// The list as the operator reads it: the addresses joined with ", ".
std::string HostRemoteAllowedHostsText(const std::vector<std::string>& hosts);
