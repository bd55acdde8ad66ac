/*
 * Exposes one application object through the abstract host remote interface, so that a caller
 * needs only the base class. Configurations and devices are addressed by name, while drops are
 * addressed by the number that StartProbeDrop hands back. Most answers travel in reference
 * parameters, and the bool return is separate from them. The exceptions are tests such as
 * IsDeviceReady or IsProbeTypeName, whose return value is the answer itself. Record calls take a
 * drop id together with a record index.
 */
#pragma once
#include "hostremote/hostremote_application.h"

// Forward declarations are enough here, because both classes appear only as references; the
// sources that call into them need the full definitions.
class CDataSet;
class CVerudUvizezApplication;

// The host remote application interface on top of the application object: every operation looks the named
// element up in the application's managers, or the drop up by its id, and forwards the call. No state.
class CVerudUvizezHostRemoteApplication : public CHostRemoteApplication {
 public:
  // Binds the reference and does nothing else, so the application need not be ready for calls yet,
  // but it must outlive this object.
  explicit CVerudUvizezHostRemoteApplication(CVerudUvizezApplication& application) : application_(application) {}

  // Returns nothing: dropId is the only result the signature carries, and it is the key for the
  // other calls that take a drop id.
  void StartProbeDrop(const std::string& dropConfigurationName, std::int32_t& dropId) override;
  bool StopProbeDrop(std::int32_t dropId) override;
  // Two separate results: the drop's state is in ended, so the return value must not be read as
  // "has ended".
  bool IsProbeDropEnded(std::int32_t dropId, bool& ended) override;
  void CloseEndedProbeDrop(std::int32_t dropId) override;
  bool CreateProbeConfiguration(const std::string& name, const std::string& probeTypeName) override;
  bool GetDefaultProbeDropConfigurationName(std::string& name) override;
  bool CreateProbeDropConfiguration(const std::string& name) override;
  // Unlike CreateProbeDropConfiguration, this takes the name by non-const reference. The call can
  // change it, so callers must pass a variable and use its content afterwards.
  bool AddProbeDropConfiguration(std::string& name) override;
  bool EditProbeConfiguration(const std::string& name) override;
  bool EditProbeDropConfiguration(const std::string& name) override;
  bool ProbeConfigurationExists(const std::string& name) override;
  bool ProbeDropConfigurationExists(const std::string& name) override;
  bool GetProbeTypeName(const std::string& probeConfigurationName, std::string& probeTypeName) override;
  bool GetProbeTypeId(const std::string& probeConfigurationName, std::int32_t& probeTypeId) override;
  // The five family tests differ only in the number they pass on. IsXCTDProbeDrop(7, is), for
  // example, becomes IsFamily(7, 2002, is). The verdict is in is, while the return value is
  // whatever IsFamily returns, so callers need to look at both.
  bool IsXBTProbeDrop(std::int32_t dropId, bool& is) override { return IsFamily(dropId, 2000, is); }
  bool IsXSVProbeDrop(std::int32_t dropId, bool& is) override { return IsFamily(dropId, 2001, is); }
  bool IsXCTDProbeDrop(std::int32_t dropId, bool& is) override { return IsFamily(dropId, 2002, is); }
  bool IsXCPProbeDrop(std::int32_t dropId, bool& is) override { return IsFamily(dropId, 2003, is); }
  bool IsXBPProbeDrop(std::int32_t dropId, bool& is) override { return IsFamily(dropId, 2004, is); }
  // All four results are texts, the terminal depth included; GetTerminalDepth gives the depth as a
  // number and GetFallRateEquation gives the equation as a code.
  bool GetProbeConfigurationDescription(const std::string& name, std::string& family, std::string& partNumber,
                                        std::string& terminalDepth, std::string& fallRateEquation) override;
  // One letter apart from the next method: this one reports through uses, while
  // UseStandardTerminalDepth has no output parameter.
  bool UsesStandardTerminalDepth(const std::string& name, bool& uses) override;
  bool UseStandardTerminalDepth(const std::string& name) override;
  bool SetTerminalDepth(const std::string& name, double depth) override;
  bool GetTerminalDepth(const std::string& name, double& depth) override;
  // The four equation tests compare a code with a constant and never touch the application. A code
  // that equals none of the constants gets false from all four.
  bool IsDefaultFallRateEquation(std::int32_t kind) override { return kind == HostRemoteEquation::kDefault; }
  bool IsOriginalFallRateEquation(std::int32_t kind) override { return kind == HostRemoteEquation::kOriginal; }
  bool IsIGOSSFallRateEquation(std::int32_t kind) override { return kind == HostRemoteEquation::kIGOSS; }
  bool IsCustomFallRateEquation(std::int32_t kind) override { return kind == HostRemoteEquation::kCustom; }
  bool GetFallRateEquation(const std::string& name, std::int32_t& kind) override;
  bool SetOriginalFallRateEquation(const std::string& name) override;
  bool SetIGOSSFallRateEquation(const std::string& name) override;
  bool SetDefaultFallRateEquation(const std::string& name) override;
  // The coefficients are three plain doubles in the order a, b, c, the same order in which
  // GetFallRateCoefficients returns them. Swapped arguments would compile without complaint.
  bool SetCustomFallRateEquation(const std::string& name, double a, double b, double c) override;
  bool GetFallRateCoefficients(const std::string& name, double& a, double& b, double& c) override;
  bool SetProbeConfigurationName(const std::string& dropConfigurationName,
                                 const std::string& probeConfigurationName) override;
  bool SetDeviceName(const std::string& dropConfigurationName, const std::string& deviceName) override;
  bool GetProbeConfigurationName(const std::string& dropConfigurationName, std::string& name) override;
  bool GetDeviceName(const std::string& dropConfigurationName, std::string& name) override;
  void GetProbeDropConfigurationNames(std::list<std::string>& names) override;
  void GetProbeTypeNames(std::list<std::string>& names) override;
  void GetDeviceNames(std::list<std::string>& names) override;
  bool IsProbeTypeName(const std::string& text) override;
  bool DeviceExists(const std::string& name) override;
  bool GetDeviceIdentity(const std::string& name, std::string& kind, std::string& partNumber,
                         std::string& serialNumber) override;
  bool GetDeviceStatus(const std::string& name, std::int32_t& status) override;
  // The status tests judge only the number passed in and do not ask the device again. A status
  // kept from an earlier GetDeviceStatus call therefore gives an answer as old as that call.
  bool IsDeviceStatusUnknown(std::int32_t status) override { return status == HostRemoteUnitStatus::kUnknown; }
  bool IsDeviceIOFailure(std::int32_t status) override { return status == HostRemoteUnitStatus::kIOFailure; }
  bool IsDeviceStandby(std::int32_t status) override { return status == HostRemoteUnitStatus::kStandby; }
  bool IsDeviceReady(std::int32_t status) override { return status == HostRemoteUnitStatus::kReady; }
  bool IsDeviceBusy(std::int32_t status) override { return status == HostRemoteUnitStatus::kBusy; }
  bool GetProbeDropStage(std::int32_t dropId, std::int32_t& stage) override;
  bool GetProbeDropFailure(std::int32_t dropId, std::int32_t& code, std::int32_t& value) override;
  bool GetRecordCount(std::int32_t dropId, std::int32_t& count) override;
  bool GetFirstValidIndex(std::int32_t dropId, std::int32_t& index) override;
  bool GetLastValidIndex(std::int32_t dropId, std::int32_t& index) override;
  bool GetLaunchDate(std::int32_t dropId, std::int32_t& year, std::int32_t& month, std::int32_t& day) override;
  bool GetLaunchTime(std::int32_t dropId, std::int32_t& hour, std::int32_t& minute, std::int32_t& second) override;
  bool GetDepth(std::int32_t dropId, std::int32_t index, double& depth) override;
  // Sound velocity comes before conductivity here, but after it in GetXCTDRecord. All of these are
  // doubles, so the compiler does not catch an argument list copied from one call to the other.
  bool GetConductivityRecord(std::int32_t dropId, std::int32_t index, double& depth, double& temperature,
                             double& soundVelocity, double& conductivity) override;
  bool GetXBTRecord(std::int32_t dropId, std::int32_t index, double& time, double& depth, double& resistance,
                    double& temperature, double& soundVelocity) override;
  bool GetXSVRecord(std::int32_t dropId, std::int32_t index, double& time, double& depth, double& frequency,
                    double& soundVelocity) override;
  bool GetXCTDRecord(std::int32_t dropId, std::int32_t index, std::int32_t& rawWord, double& time, double& depth,
                     double& temperature, double& conductivity, double& soundVelocity, double& salinity,
                     double& density) override;
  // The 12 in the parameter is not enforced, since an array parameter is a plain pointer in C++.
  // The caller must supply room for twelve doubles.
  bool GetProbeDropInformation(std::int32_t dropId, std::string& serialNumber, double& terminalDepth,
                               double coefficients[12]) override;
  std::string GetApplicationVersion() override;
  bool SetSystemTime(int year, int month, int day, int hour, int minute, int second) override;
  bool SetLocalTime(int year, int month, int day, int hour, int minute, int second) override;
  bool GetSystemTime(int& year, int& month, int& day, int& hour, int& minute, int& second) override;
  bool GetLocalTime(int& year, int& month, int& day, int& hour, int& minute, int& second) override;
  void MinimizeMainWindow() override;

  // Host remote probe type names to probe type ids and back.
  bool GetProbeTypeCode(const std::string& name, std::int32_t& probeTypeId);
  bool GetProbeTypeNameOfCode(std::int32_t probeTypeId, std::string& name);

 private:
  // One value of one record; false for a missing value, an index out of range or a column the drop lacks.
  static bool GetRecordValue(CDataSet& drop, int dataId, std::int32_t index, double& out);
  // Shared body of the five Is...ProbeDrop tests, which differ only in the attribute number.
  bool IsFamily(std::int32_t dropId, int attribute, bool& is);

  // Not owned. Being a reference, it cannot be pointed at another application later, and it leaves
  // the class without copy assignment.
  CVerudUvizezApplication& application_;
};
