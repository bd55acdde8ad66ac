/*
 * Implements the whole host remote interface with bodies that do nothing, so an object that needs
 * such an application can be built in a test. The class holds no data, so no call affects a later
 * one and calls may come in any order. Returning {} gives the zero value of the return type: false
 * for bool, an empty text for the version. Each method is marked override, so a signature changed
 * in the interface stops the build here instead of leaving a stray method.
 */
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "hostremote/hostremote_application.h"

namespace pelagon_test {

// A host remote application with nothing behind it: no drop, configuration or unit exists, so every question
// answers false and leaves its outputs alone. For tests that need one only to build what takes it.
class CNullHostRemoteApplication : public CHostRemoteApplication {
 public:
  // dropId keeps what the caller put in it, and there is no return value to show that nothing
  // started. A caller starting from -1 still has -1 afterwards.
  void StartProbeDrop(const std::string& dropConfigurationName, std::int32_t& dropId) override {}
  bool StopProbeDrop(std::int32_t dropId) override { return {}; }
  // The return value says whether the question was answered, and ended would carry the answer.
  // False here therefore does not mean that the drop is still running.
  bool IsProbeDropEnded(std::int32_t dropId, bool& ended) override { return {}; }
  void CloseEndedProbeDrop(std::int32_t dropId) override {}
  bool CreateProbeConfiguration(const std::string& name, const std::string& probeTypeName) override { return {}; }
  bool GetDefaultProbeDropConfigurationName(std::string& name) override { return {}; }
  bool CreateProbeDropConfiguration(const std::string& name) override { return {}; }
  // The name is passed by non-const reference, so an implementation may change it; here it comes
  // back as it went in.
  bool AddProbeDropConfiguration(std::string& name) override { return {}; }
  bool EditProbeConfiguration(const std::string& name) override { return {}; }
  bool EditProbeDropConfiguration(const std::string& name) override { return {}; }
  // In the two Exists calls the return value is itself the answer, unlike the calls that report
  // through a reference.
  bool ProbeConfigurationExists(const std::string& name) override { return {}; }
  bool ProbeDropConfigurationExists(const std::string& name) override { return {}; }
  bool GetProbeTypeName(const std::string& probeConfigurationName, std::string& probeTypeName) override { return {}; }
  bool GetProbeTypeId(const std::string& probeConfigurationName, std::int32_t& probeTypeId) override { return {}; }
  // Look at the return value before the flag in these family checks: a caller whose flag starts as
  // true gets false back with the flag still true.
  bool IsXBTProbeDrop(std::int32_t dropId, bool& is) override { return {}; }
  bool IsXSVProbeDrop(std::int32_t dropId, bool& is) override { return {}; }
  bool IsXCTDProbeDrop(std::int32_t dropId, bool& is) override { return {}; }
  bool IsXCPProbeDrop(std::int32_t dropId, bool& is) override { return {}; }
  bool IsXBPProbeDrop(std::int32_t dropId, bool& is) override { return {}; }
  // The four texts stay as they were, so a caller that reuses its strings still sees the previous
  // description.
  bool GetProbeConfigurationDescription(const std::string& name, std::string& family, std::string& partNumber, std::string& terminalDepth, std::string& fallRateEquation) override { return {}; }
  bool UsesStandardTerminalDepth(const std::string& name, bool& uses) override { return {}; }
  bool UseStandardTerminalDepth(const std::string& name) override { return {}; }
  bool SetTerminalDepth(const std::string& name, double depth) override { return {}; }
  bool GetTerminalDepth(const std::string& name, double& depth) override { return {}; }
  // All four kind checks are false for any number, so code that tells the kinds apart by
  // elimination ends in its last branch.
  bool IsDefaultFallRateEquation(std::int32_t kind) override { return {}; }
  bool IsOriginalFallRateEquation(std::int32_t kind) override { return {}; }
  bool IsIGOSSFallRateEquation(std::int32_t kind) override { return {}; }
  bool IsCustomFallRateEquation(std::int32_t kind) override { return {}; }
  bool GetFallRateEquation(const std::string& name, std::int32_t& kind) override { return {}; }
  bool SetOriginalFallRateEquation(const std::string& name) override { return {}; }
  bool SetIGOSSFallRateEquation(const std::string& name) override { return {}; }
  bool SetDefaultFallRateEquation(const std::string& name) override { return {}; }
  // The coefficients are dropped, so GetFallRateCoefficients does not give them back afterwards.
  bool SetCustomFallRateEquation(const std::string& name, double a, double b, double c) override { return {}; }
  bool GetFallRateCoefficients(const std::string& name, double& a, double& b, double& c) override { return {}; }
  bool SetProbeConfigurationName(const std::string& dropConfigurationName, const std::string& probeConfigurationName) override { return {}; }
  bool SetDeviceName(const std::string& dropConfigurationName, const std::string& deviceName) override { return {}; }
  bool GetProbeConfigurationName(const std::string& dropConfigurationName, std::string& name) override { return {}; }
  bool GetDeviceName(const std::string& dropConfigurationName, std::string& name) override { return {}; }
  // The list is not cleared either: one passed in with two names still has two. Only a list that
  // starts empty reads as no configurations.
  void GetProbeDropConfigurationNames(std::list<std::string>& names) override {}
  void GetProbeTypeNames(std::list<std::string>& names) override {}
  void GetDeviceNames(std::list<std::string>& names) override {}
  bool IsProbeTypeName(const std::string& text) override { return {}; }
  bool DeviceExists(const std::string& name) override { return {}; }
  bool GetDeviceIdentity(const std::string& name, std::string& kind, std::string& partNumber, std::string& serialNumber) override { return {}; }
  bool GetDeviceStatus(const std::string& name, std::int32_t& status) override { return {}; }
  // The five status checks are all false, even the one for unknown, so no status number has a
  // meaning here. A loop that waits for ready needs another way out.
  bool IsDeviceStatusUnknown(std::int32_t status) override { return {}; }
  bool IsDeviceIOFailure(std::int32_t status) override { return {}; }
  bool IsDeviceStandby(std::int32_t status) override { return {}; }
  bool IsDeviceReady(std::int32_t status) override { return {}; }
  bool IsDeviceBusy(std::int32_t status) override { return {}; }
  bool GetProbeDropStage(std::int32_t dropId, std::int32_t& stage) override { return {}; }
  bool GetProbeDropFailure(std::int32_t dropId, std::int32_t& code, std::int32_t& value) override { return {}; }
  // A caller that starts count at 0 and loops up to it reads no records; one that leaves it unset
  // would loop on an undefined number.
  bool GetRecordCount(std::int32_t dropId, std::int32_t& count) override { return {}; }
  bool GetFirstValidIndex(std::int32_t dropId, std::int32_t& index) override { return {}; }
  bool GetLastValidIndex(std::int32_t dropId, std::int32_t& index) override { return {}; }
  // Date and time are separate questions, and both leave their three numbers unset by this class.
  bool GetLaunchDate(std::int32_t dropId, std::int32_t& year, std::int32_t& month, std::int32_t& day) override { return {}; }
  bool GetLaunchTime(std::int32_t dropId, std::int32_t& hour, std::int32_t& minute, std::int32_t& second) override { return {}; }
  bool GetDepth(std::int32_t dropId, std::int32_t index, double& depth) override { return {}; }
  bool GetConductivityRecord(std::int32_t dropId, std::int32_t index, double& depth, double& temperature, double& soundVelocity, double& conductivity) override { return {}; }
  bool GetXBTRecord(std::int32_t dropId, std::int32_t index, double& time, double& depth, double& resistance, double& temperature, double& soundVelocity) override { return {}; }
  bool GetXSVRecord(std::int32_t dropId, std::int32_t index, double& time, double& depth, double& frequency, double& soundVelocity) override { return {}; }
  bool GetXCTDRecord(std::int32_t dropId, std::int32_t index, std::int32_t& rawWord, double& time, double& depth, double& temperature, double& conductivity, double& soundVelocity, double& salinity, double& density) override { return {}; }
  // In C++ an array parameter is a pointer, so the compiler does not check the 12; callers still
  // have to pass room for twelve doubles. Nothing is written to it here.
  bool GetProbeDropInformation(std::int32_t dropId, std::string& serialNumber, double& terminalDepth, double coefficients[12]) override { return {}; }
  // The one method that returns a text, so its result is empty and not false.
  std::string GetApplicationVersion() override { return {}; }
  // The machine's clock is not touched, so code that sets the time can run in a test without side
  // effects, and is told that it failed.
  bool SetSystemTime(int year, int month, int day, int hour, int minute, int second) override { return {}; }
  bool SetLocalTime(int year, int month, int day, int hour, int minute, int second) override { return {}; }
  // The current time is not filled in, so a caller must not use the six numbers after a false.
  bool GetSystemTime(int& year, int& month, int& day, int& hour, int& minute, int& second) override { return {}; }
  bool GetLocalTime(int& year, int& month, int& day, int& hour, int& minute, int& second) override { return {}; }
  void MinimizeMainWindow() override {}
};

}  // namespace pelagon_test
