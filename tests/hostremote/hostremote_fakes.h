#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_error.h"
#include "hostremote/hostremote_response.h"
#include "hostremote/hostremote_session.h"
#include "hostremote/hostremote_state.h"
#include "hostremote/hostremote_task.h"

namespace hostremote_test {

// An application whose drops, unit and probe configuration the test sets. Unknown ids and names answer
// false, as the real one does.
class CFakeApplication : public CHostRemoteApplication {
 public:
  struct Drop {
    std::int32_t stage = 2;
    bool xbt = true, xctd = false;
    std::int32_t failure = 0;  // 0: none
    std::int32_t first = -1, last = -1;
    bool dated = false;  // launch date and time given
    std::int32_t launch[6] = {};  // year, month, day, hour, minute, second
    std::vector<double> depth, temperature;
    bool stopped = false;
    bool closed = false;
  };

  // Drop control.
  void StartProbeDrop(const std::string& name, std::int32_t& dropId) override {
    startedWith.push_back(name);
    if (startThrows) throw std::shared_ptr<CError>(new CError());
    dropId = nextId++;
    drops[dropId] = Drop();
  }
  bool StopProbeDrop(std::int32_t id) override {
    auto* d = Find(id);
    if (!d) return false;
    d->stopped = true;
    return true;
  }
  bool IsProbeDropEnded(std::int32_t id, bool& ended) override {
    auto* d = Find(id);
    if (!d) return false;
    ended = d->stage == 7;
    return true;
  }
  void CloseEndedProbeDrop(std::int32_t id) override {
    if (auto* d = Find(id); d && d->stage == 7) d->closed = true;
  }
  bool CreateProbeConfiguration(const std::string& name, const std::string& type) override {
    if (probeConfigurations.count(name)) return true;
    if (!IsProbeTypeName(type)) return false;
    probeConfigurations[name] = type;
    return true;
  }
  bool GetDefaultProbeDropConfigurationName(std::string&) override { return false; }
  bool CreateProbeDropConfiguration(const std::string& name) override {
    if (dropConfigurations.count(name)) return false;
    dropConfigurations[name] = {"T7", unitName};
    return true;
  }
  bool AddProbeDropConfiguration(std::string&) override { return false; }
  bool EditProbeConfiguration(const std::string&) override { return false; }
  bool EditProbeDropConfiguration(const std::string&) override { return false; }
  bool ProbeConfigurationExists(const std::string& name) override { return probeConfigurations.count(name) != 0; }
  bool ProbeDropConfigurationExists(const std::string& name) override { return dropConfigurations.count(name) != 0; }
  bool GetProbeTypeName(const std::string& name, std::string& type) override {
    auto it = probeConfigurations.find(name);
    if (it == probeConfigurations.end()) return false;
    type = it->second;
    return true;
  }
  bool GetProbeTypeId(const std::string&, std::int32_t&) override { return false; }
  bool IsXBTProbeDrop(std::int32_t id, bool& is) override { return Family(id, is, true); }
  bool IsXSVProbeDrop(std::int32_t id, bool& is) override {
    if (!Find(id)) return false;
    is = false;
    return true;
  }
  bool IsXCTDProbeDrop(std::int32_t id, bool& is) override { return Family(id, is, false); }
  bool IsXCPProbeDrop(std::int32_t, bool&) override { return false; }
  bool IsXBPProbeDrop(std::int32_t, bool&) override { return false; }
  bool GetProbeConfigurationDescription(const std::string& name, std::string& family, std::string& partNumber,
                                        std::string& terminalDepth, std::string& equation) override {
    if (!probeConfigurations.count(name)) return false;
    // As the XBT configurations give it: the model and its part number.
    family = "XBT", partNumber = "XBT T-7 (part number 308)", terminalDepth = "760 m", equation = "Standard";
    return true;
  }
  bool UsesStandardTerminalDepth(const std::string&, bool&) override { return false; }
  bool UseStandardTerminalDepth(const std::string&) override { return true; }
  bool SetTerminalDepth(const std::string&, double depth) override { return depth <= 2000.0; }
  bool GetTerminalDepth(const std::string& name, double& depth) override {
    if (!probeConfigurations.count(name)) return false;
    depth = 760.0;
    return true;
  }
  bool IsDefaultFallRateEquation(std::int32_t k) override { return k == 0; }
  bool IsOriginalFallRateEquation(std::int32_t k) override { return k == 1; }
  bool IsIGOSSFallRateEquation(std::int32_t k) override { return k == 2; }
  bool IsCustomFallRateEquation(std::int32_t k) override { return k == 3; }
  bool GetFallRateEquation(const std::string& name, std::int32_t& kind) override {
    if (!probeConfigurations.count(name)) return false;
    kind = 0;
    return true;
  }
  bool SetOriginalFallRateEquation(const std::string&) override { return true; }
  bool SetIGOSSFallRateEquation(const std::string&) override { return true; }
  bool SetDefaultFallRateEquation(const std::string&) override { return true; }
  bool SetCustomFallRateEquation(const std::string&, double, double, double) override { return true; }
  bool GetFallRateCoefficients(const std::string& name, double& a, double& b, double& c) override {
    if (!probeConfigurations.count(name)) return false;
    a = 0.0;
    b = 6.472;
    c = -0.00216;
    return true;
  }
  bool SetProbeConfigurationName(const std::string& drop, const std::string& probe) override {
    auto it = dropConfigurations.find(drop);
    if (it == dropConfigurations.end()) return false;
    it->second.first = probe;
    return true;
  }
  bool SetDeviceName(const std::string&, const std::string&) override { return false; }
  bool GetProbeConfigurationName(const std::string& drop, std::string& name) override {
    auto it = dropConfigurations.find(drop);
    if (it == dropConfigurations.end()) return false;
    name = it->second.first;
    return true;
  }
  bool GetDeviceName(const std::string& drop, std::string& name) override {
    auto it = dropConfigurations.find(drop);
    if (it == dropConfigurations.end()) return false;
    name = it->second.second;
    return true;
  }
  void GetProbeDropConfigurationNames(std::list<std::string>& names) override {
    for (const auto& entry : dropConfigurations) names.push_back(entry.first);
  }
  void GetProbeTypeNames(std::list<std::string>&) override {}
  void GetDeviceNames(std::list<std::string>&) override {}
  bool IsProbeTypeName(const std::string& text) override { return text == "T-7" || text == "T-5"; }
  bool DeviceExists(const std::string& name) override { return name == unitName; }
  bool GetDeviceIdentity(const std::string& name, std::string& kind, std::string& part, std::string& serial) override {
    if (name != unitName) return false;
    kind = "ZR40 Ethernet", part = "100750", serial = "4711";
    return true;
  }
  bool GetDeviceStatus(const std::string& name, std::int32_t& status) override {
    if (name != unitName || unitStatus == 0) return false;
    status = unitStatus;
    return true;
  }
  bool IsDeviceStatusUnknown(std::int32_t s) override { return s == 0; }
  bool IsDeviceIOFailure(std::int32_t s) override { return s == 1; }
  bool IsDeviceStandby(std::int32_t s) override { return s == 3; }
  bool IsDeviceReady(std::int32_t s) override { return s == 4; }
  bool IsDeviceBusy(std::int32_t s) override { return s == 2; }
  bool GetProbeDropStage(std::int32_t id, std::int32_t& stage) override {
    switch (stageThrows) {
      case 0:
        throw std::runtime_error("stage unreadable");
      case 1:
        throw std::shared_ptr<CError>(new CError());
      case 2:
        throw std::shared_ptr<CNonFatalError>(new CNonFatalError());
      case 3:
        throw 47;
      case 4:
        throw std::shared_ptr<CHostRemoteError>(new CHostRemoteOperationalError(104, 5));
      default:
        break;
    }
    auto* d = Find(id);
    if (!d || d->closed) return false;
    stage = d->stage;
    return true;
  }
  bool GetProbeDropFailure(std::int32_t id, std::int32_t& code, std::int32_t& value) override {
    auto* d = Find(id);
    if (!d || d->failure == 0) return false;
    code = d->failure;
    value = 0;
    return true;
  }
  bool GetRecordCount(std::int32_t id, std::int32_t& count) override {
    auto* d = Find(id);
    if (!d) return false;
    count = static_cast<std::int32_t>(d->depth.size());
    return true;
  }
  bool GetFirstValidIndex(std::int32_t id, std::int32_t& index) override {
    auto* d = Find(id);
    if (!d) return false;
    if (d->first >= 0) index = d->first;
    return true;
  }
  bool GetLastValidIndex(std::int32_t id, std::int32_t& index) override {
    auto* d = Find(id);
    if (!d) return false;
    if (d->last >= 0) index = d->last;
    return true;
  }
  bool GetLaunchDate(std::int32_t id, std::int32_t& year, std::int32_t& month, std::int32_t& day) override {
    const auto it = drops.find(id);
    if (it == drops.end() || !it->second.dated) return false;
    year = it->second.launch[0], month = it->second.launch[1], day = it->second.launch[2];
    return true;
  }
  bool GetLaunchTime(std::int32_t id, std::int32_t& hour, std::int32_t& minute, std::int32_t& second) override {
    const auto it = drops.find(id);
    if (it == drops.end() || !it->second.dated) return false;
    hour = it->second.launch[3], minute = it->second.launch[4], second = it->second.launch[5];
    return true;
  }
  bool GetDepth(std::int32_t, std::int32_t, double&) override { return false; }
  bool GetConductivityRecord(std::int32_t, std::int32_t, double&, double&, double&, double&) override { return false; }
  bool GetXBTRecord(std::int32_t id, std::int32_t index, double& time, double& depth, double&, double& temperature,
                    double&) override {
    auto* d = Find(id);
    if (!d) return false;
    if (index >= 0 && static_cast<std::size_t>(index) < d->depth.size()) {
      time = index * 0.1;
      depth = d->depth[index];
      temperature = d->temperature[index];
    }
    return true;
  }
  bool GetXSVRecord(std::int32_t, std::int32_t, double&, double&, double&, double&) override { return false; }
  bool GetXCTDRecord(std::int32_t, std::int32_t, std::int32_t&, double&, double&, double&, double&, double&, double&,
                     double&) override {
    return false;
  }
  bool GetProbeDropInformation(std::int32_t id, std::string& serial, double& terminal, double c[12]) override {
    if (!Find(id)) return false;
    serial = "123456";
    terminal = 1000.0;
    for (int i = 0; i < 12; ++i) c[i] = i;
    return true;
  }
  std::string GetApplicationVersion() override { return "7.5.0"; }
  bool SetSystemTime(int, int, int, int, int, int) override {
    if (onSetSystemTime) onSetSystemTime();
    return false;
  }
  std::function<void()> onSetSystemTime;  // a test's way to make the clock call raise
  bool SetLocalTime(int, int, int, int, int, int) override { return false; }
  bool GetSystemTime(int& y, int& mo, int& d, int& h, int& mi, int& s) override {
    y = clock[0], mo = clock[1], d = clock[2], h = clock[3], mi = clock[4], s = clock[5];
    return clockKnown;
  }
  int clock[6] = {2026, 12, 17, 13, 50, 0};  // year, month, day, hour, minute, second (UTC)
  bool clockKnown = true;
  bool GetLocalTime(int& y, int& mo, int& d, int& h, int& mi, int& s) override { return GetSystemTime(y, mo, d, h, mi, s); }
  void MinimizeMainWindow() override { ++minimized; }

  Drop* Find(std::int32_t id) {
    auto it = drops.find(id);
    return it == drops.end() ? nullptr : &it->second;
  }
  bool Family(std::int32_t id, bool& is, bool xbt) {
    auto* d = Find(id);
    if (!d) return false;
    is = xbt ? d->xbt : d->xctd;
    return true;
  }

  std::string unitName = "Unit 1";
  std::int32_t unitStatus = 4;
  bool startThrows = false;
  int stageThrows = -1;  // GetProbeDropStage raises: 0 std::exception, 1 CError, 2 CNonFatalError, 3 an int,
                         // 4 a host remote operational error
  std::int32_t nextId = 7;
  std::map<std::int32_t, Drop> drops;
  std::map<std::string, std::string> probeConfigurations{{"T7", "T-7"}};
  std::map<std::string, std::pair<std::string, std::string>> dropConfigurations;
  std::vector<std::string> startedWith;
  int minimized = 0;
};

// Collects the tasks a parser or a command queues.
class CRecordingProcessor : public CHostRemoteTaskProcessor {
 public:
  void QueueTask(std::shared_ptr<CHostRemoteTask> task) override { tasks.push_back(std::move(task)); }
  std::vector<std::shared_ptr<CHostRemoteTask>> tasks;
};

}  // namespace hostremote_test

#include "devices/device.h"

namespace hostremote_test {

// A link the test plays: what the service sends is kept; its state is the test's.
class CFakeDevice : public CDevice {
 public:
  bool Open() override { return true; }
  void Close() override { state = DEVICE_STATE_DISABLED; }
  bool IsOpen() override { return true; }
  bool Write(const char*, unsigned, bool, unsigned) override { return true; }
  bool WriteAndWaitReply(const char*, unsigned, const platform::EventHandle&, unsigned) override { return false; }
  bool Send(const std::string& bytes) override {
    sent.push_back(bytes);
    return true;
  }
  void Reserved1() override {}
  void Reserved2() override {}
  bool GetState(int& s) override {
    s = state;
    return true;
  }
  void GetStateText(int s, std::string& text) override { text = s == DEVICE_STATE_STARTED ? "started" : "other"; }
  unsigned GetParseBufferData() override { return 0; }
  CDeviceConfiguration* GetConfiguration() override { return nullptr; }

  bool GetNextError(std::shared_ptr<CError>& error) override {
    if (errors.empty()) return false;
    error = errors.front();
    errors.erase(errors.begin());
    return true;
  }

  bool GetNextText(std::string& text) override {
    if (texts.empty()) return false;
    text = texts.front();
    texts.erase(texts.begin());
    return true;
  }

  int state = DEVICE_STATE_STARTED;
  std::vector<std::string> sent;
  std::vector<std::shared_ptr<CError>> errors;  // handed out one per DEVICE_MSG_ERROR
  std::vector<std::string> texts;               // handed out one per DEVICE_MSG_TEXT
};

}  // namespace hostremote_test
