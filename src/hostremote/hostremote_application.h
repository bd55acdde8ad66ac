#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

// The one way the host remote protocol reaches probe drops, probe and probe drop configurations,
// acquisition units, the computer clock and the main window. Operations return false when the named element
// or drop does not exist or the value is not available, and then leave their outputs as the caller set
// them; callers preset outputs to a value they read as none. StartProbeDrop alone throws (CError).
// Drops are named by their data set's run-time id and looked up afresh on every call. GUI thread only.
class CHostRemoteApplication {
 public:
  virtual ~CHostRemoteApplication() = default;

  // Drop control.
  virtual void StartProbeDrop(const std::string& dropConfigurationName, std::int32_t& dropId) = 0;
  virtual bool StopProbeDrop(std::int32_t dropId) = 0;
  virtual bool IsProbeDropEnded(std::int32_t dropId, bool& ended) = 0;
  virtual void CloseEndedProbeDrop(std::int32_t dropId) = 0;
  // Probe and probe drop configurations.
  virtual bool CreateProbeConfiguration(const std::string& name, const std::string& probeTypeName) = 0;
  virtual bool GetDefaultProbeDropConfigurationName(std::string& name) = 0;
  virtual bool CreateProbeDropConfiguration(const std::string& name) = 0;
  virtual bool AddProbeDropConfiguration(std::string& name) = 0;
  virtual bool EditProbeConfiguration(const std::string& name) = 0;
  virtual bool EditProbeDropConfiguration(const std::string& name) = 0;
  virtual bool ProbeConfigurationExists(const std::string& name) = 0;
  virtual bool ProbeDropConfigurationExists(const std::string& name) = 0;
  // Probe configuration settings.
  virtual bool GetProbeTypeName(const std::string& probeConfigurationName, std::string& probeTypeName) = 0;
  virtual bool GetProbeTypeId(const std::string& probeConfigurationName, std::int32_t& probeTypeId) = 0;
  virtual bool IsXBTProbeDrop(std::int32_t dropId, bool& is) = 0;
  virtual bool IsXSVProbeDrop(std::int32_t dropId, bool& is) = 0;
  virtual bool IsXCTDProbeDrop(std::int32_t dropId, bool& is) = 0;
  virtual bool IsXCPProbeDrop(std::int32_t dropId, bool& is) = 0;
  virtual bool IsXBPProbeDrop(std::int32_t dropId, bool& is) = 0;
  virtual bool GetProbeConfigurationDescription(const std::string& name, std::string& family,
                                                std::string& partNumber, std::string& terminalDepth,
                                                std::string& fallRateEquation) = 0;
  virtual bool UsesStandardTerminalDepth(const std::string& name, bool& uses) = 0;
  virtual bool UseStandardTerminalDepth(const std::string& name) = 0;
  virtual bool SetTerminalDepth(const std::string& name, double depth) = 0;
  virtual bool GetTerminalDepth(const std::string& name, double& depth) = 0;
  virtual bool IsDefaultFallRateEquation(std::int32_t kind) = 0;
  virtual bool IsOriginalFallRateEquation(std::int32_t kind) = 0;
  virtual bool IsIGOSSFallRateEquation(std::int32_t kind) = 0;
  virtual bool IsCustomFallRateEquation(std::int32_t kind) = 0;
  virtual bool GetFallRateEquation(const std::string& name, std::int32_t& kind) = 0;
  virtual bool SetOriginalFallRateEquation(const std::string& name) = 0;
  virtual bool SetIGOSSFallRateEquation(const std::string& name) = 0;
  virtual bool SetDefaultFallRateEquation(const std::string& name) = 0;
  virtual bool SetCustomFallRateEquation(const std::string& name, double a, double b, double c) = 0;
  virtual bool GetFallRateCoefficients(const std::string& name, double& a, double& b, double& c) = 0;
  // The probe configuration and unit chosen in a probe drop configuration.
  virtual bool SetProbeConfigurationName(const std::string& dropConfigurationName,
                                         const std::string& probeConfigurationName) = 0;
  virtual bool SetDeviceName(const std::string& dropConfigurationName, const std::string& deviceName) = 0;
  virtual bool GetProbeConfigurationName(const std::string& dropConfigurationName, std::string& name) = 0;
  virtual bool GetDeviceName(const std::string& dropConfigurationName, std::string& name) = 0;
  // Name lists.
  virtual void GetProbeDropConfigurationNames(std::list<std::string>& names) = 0;
  virtual void GetProbeTypeNames(std::list<std::string>& names) = 0;
  virtual void GetDeviceNames(std::list<std::string>& names) = 0;
  virtual bool IsProbeTypeName(const std::string& text) = 0;
  // Acquisition units: identity, status (1 I/O failure, 2 busy, 3 standby, 4 ready) and its tests.
  virtual bool DeviceExists(const std::string& name) = 0;
  virtual bool GetDeviceIdentity(const std::string& name, std::string& kind, std::string& partNumber,
                                 std::string& serialNumber) = 0;
  virtual bool GetDeviceStatus(const std::string& name, std::int32_t& status) = 0;
  virtual bool IsDeviceStatusUnknown(std::int32_t status) = 0;
  virtual bool IsDeviceIOFailure(std::int32_t status) = 0;
  virtual bool IsDeviceStandby(std::int32_t status) = 0;
  virtual bool IsDeviceReady(std::int32_t status) = 0;
  virtual bool IsDeviceBusy(std::int32_t status) = 0;
  // Drop status (stage 1 idle .. 8 failed) and records.
  virtual bool GetProbeDropStage(std::int32_t dropId, std::int32_t& stage) = 0;
  virtual bool GetProbeDropFailure(std::int32_t dropId, std::int32_t& code, std::int32_t& value) = 0;
  virtual bool GetRecordCount(std::int32_t dropId, std::int32_t& count) = 0;
  virtual bool GetFirstValidIndex(std::int32_t dropId, std::int32_t& index) = 0;
  virtual bool GetLastValidIndex(std::int32_t dropId, std::int32_t& index) = 0;
  virtual bool GetLaunchDate(std::int32_t dropId, std::int32_t& year, std::int32_t& month, std::int32_t& day) = 0;
  virtual bool GetLaunchTime(std::int32_t dropId, std::int32_t& hour, std::int32_t& minute,
                             std::int32_t& second) = 0;
  virtual bool GetDepth(std::int32_t dropId, std::int32_t index, double& depth) = 0;
  virtual bool GetConductivityRecord(std::int32_t dropId, std::int32_t index, double& depth, double& temperature,
                                     double& soundVelocity, double& conductivity) = 0;
  virtual bool GetXBTRecord(std::int32_t dropId, std::int32_t index, double& time, double& depth,
                            double& resistance, double& temperature, double& soundVelocity) = 0;
  virtual bool GetXSVRecord(std::int32_t dropId, std::int32_t index, double& time, double& depth,
                            double& frequency, double& soundVelocity) = 0;
  virtual bool GetXCTDRecord(std::int32_t dropId, std::int32_t index, std::int32_t& rawWord, double& time,
                             double& depth, double& temperature, double& conductivity, double& soundVelocity,
                             double& salinity, double& density) = 0;
  // Serial number, then attributes 1008, 1021-1024, 1101-1104 and 1201-1204. The twelve coefficients come as
  // one array in that order: the DXI reply writes them as one run of fields, and the drop's attribute ids
  // are read in one loop.
  virtual bool GetProbeDropInformation(std::int32_t dropId, std::string& serialNumber, double& terminalDepth,
                                       double coefficients[12]) = 0;
  // The computer.
  virtual std::string GetApplicationVersion() = 0;
  virtual bool SetSystemTime(int year, int month, int day, int hour, int minute, int second) = 0;
  virtual bool SetLocalTime(int year, int month, int day, int hour, int minute, int second) = 0;
  virtual bool GetSystemTime(int& year, int& month, int& day, int& hour, int& minute, int& second) = 0;
  virtual bool GetLocalTime(int& year, int& month, int& day, int& hour, int& minute, int& second) = 0;
  virtual void MinimizeMainWindow() = 0;
};

// Drop stages, unit states and fall-rate equation kinds carried by the interface.
namespace HostRemoteStage {
inline constexpr std::int32_t kIdle = 1, kInitializing = 2, kLoadProbe = 3, kTesting = 4, kAwaitingLaunch = 5,
                              kCollecting = 6, kEnded = 7, kFailed = 8;
}
namespace HostRemoteUnitStatus {
inline constexpr std::int32_t kUnknown = 0, kIOFailure = 1, kBusy = 2, kStandby = 3, kReady = 4;
}
namespace HostRemoteEquation {
inline constexpr std::int32_t kDefault = 0, kOriginal = 1, kIGOSS = 2, kCustom = 3;
}
