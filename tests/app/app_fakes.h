#pragma once
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/veruduvizez_application_surface.h"
#include "app/veruduvizez_data_acquisition_devices_impl.h"
#include "app/veruduvizez_displayenvironment_scripted.h"
#include "dataset/data_set.h"
#include "foundation/invalid_value.h"
#include "foundation/program_folders.h"
#include "foundation/scripted_dialogs.h"
#include "probes/probe_drop_acquisition.h"
#include "probes/probe_drop_fake_family.h"
#include "support/stub_data_set.h"
#include "support/test_home.h"

namespace app_test {

// How often part stands in text.
inline std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// While one lives, a SIGTERM or SIGINT the program has no handler for lands here and is counted, so that the
// test sees it instead of the test binary ending with it.
class StraySignals {
 public:
  StraySignals() {
    struct sigaction counting {};
    counting.sa_handler = [](int) { ++Count(); };
    sigemptyset(&counting.sa_mask);
    ::sigaction(SIGTERM, &counting, &term_);
    ::sigaction(SIGINT, &counting, &int_);
    Count() = 0;
  }
  ~StraySignals() {
    ::sigaction(SIGTERM, &term_, nullptr);
    ::sigaction(SIGINT, &int_, nullptr);
  }
  StraySignals(const StraySignals&) = delete;
  StraySignals& operator=(const StraySignals&) = delete;
  static std::atomic<int>& Count() {
    static std::atomic<int> count{0};
    return count;
  }

 private:
  struct sigaction term_ {};
  struct sigaction int_ {};
};

// An open drop; a live one answers whether its acquisition is active.
class CFakeDrop : public CStubDataSet {
 public:
  using CStubDataSet::CStubDataSet;
};

class CFakeLiveDrop : public fake_family::CFakeDrop, public CProbeDropAcquisition {
 public:
  explicit CFakeLiveDrop(const std::string& name)
      : CProbeDrop(nullptr),
        fake_family::CFakeDrop(
            nullptr, *std::make_unique<fake_family::CFakeFamilyConfiguration>(fake_family::T7Row())),
        CProbeDropAcquisition(nullptr, CProbeDropConfiguration(nullptr)) {
    SetName(name);
  }
  bool ConnectSelectedDevice() override { return false; }
  bool ConnectNamedDevice(std::string) override { return false; }
  void ConnectNamedDeviceOrThrow(std::string) override {}
  void DisconnectDevice() override {}
  bool IsActive() override { return active; }
  bool active = true;
};

// An acquisition unit whose states the test sets; a request to it does nothing.
class CFakeUnit : public CZR40 {
 public:
  explicit CFakeUnit(const std::string& name) { SetName(name); }
  std::string GetTypeName() override { return "ZR40 Test Unit"; }
  bool EnableCommunication() override { return true; }
  void DisableCommunication() override {}
  bool IsCommunicationEnabled() override { return enabled; }
  bool IsCommunicationEstablished() override { return established; }
  bool IsConfigurable() override { return false; }
  bool IsForegroundTaskActive() override { return busy; }
  bool IsSwitchInRun() override { return programChecks == 0; }
  bool IsSwitchInProgram() override {
    if (programChecks > 0) {
      --programChecks;
      return true;
    }
    return false;
  }
  bool HasCurrentFirmware() override { return firmwareCurrent; }
  bool IsReadyForProbeDrop() override { return established && !busy; }
  void StartFirmwareUpdate() override {}
  void StartFirmwareVerify() override {}
  void QueueSystemInfoTask() override {}
  void QueueAcknowledgementTask() override {}
  void EnableReloadLamp() override {}
  void DisableReloadLamp() override {}
  void EnableLaunchLamp() override {}
  void DisableLaunchLamp() override {}
  void DisableAllLamps() override {}
  bool StartSelfTestXBT() override { return false; }
  bool StartSelfTestNonXBT() override { return false; }
  void SetSelfTestOnConnect(bool) override {}
  std::string GetDeviceName() override { return GetName(); }
  std::string GetDeviceTypeName() override { return GetTypeName(); }
  std::string GetSerialNumberText() override { return "000042"; }
  std::string GetPartNumberText() override { return GetModelPartNumber(); }
  std::string GetCommunicationText() override { return enabled ? "Communication enabled" : "Communication disabled"; }
  std::string GetReadinessText() override { return "Ready to perform probe drop"; }
  std::string GetModelPartNumber() override { return "123456"; }
  CZR40Information& GetInformation() override { return information; }
  const CZR40Information& GetInformation() const override { return information; }
  bool IsIdentityRead() override { return identityRead; }
  // The family devices: ready, and a start queues nothing.
  void CheckReadyForXBTProbeDrop() override {}
  CEventToken StartXBTProbeDrop(std::weak_ptr<CXBTAcquisitionBridge>) override { return {}; }
  void CheckReadyForXCPProbeDrop() override {}
  CEventToken StartXCPProbeDrop(std::weak_ptr<CXCPAcquisitionBridge>) override { return {}; }
  void CheckReadyForXBPProbeDrop() override {}
  CEventToken StartXBPProbeDrop(std::weak_ptr<CXBPAcquisitionBridge>) override { return {}; }
  // Both XCTD devices (sea and air).
  void CheckReadyForProbeDrop() override {}
  CEventToken StartXCTDProbeDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge>, std::uint8_t) override { return {}; }
  CEventToken StartXCTDTestDeviceDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge>, std::uint8_t) override {
    return {};
  }
  CEventToken StartXCTDAirProbeDrop(std::shared_ptr<CXCTDTSKAirAcquisitionBridge>) override { return {}; }
  void CheckReadyForXSVProbeDrop() override {}
  void CheckReadyForXBTAirProbeDrop() override {}
  void CheckReadyForUnsupportedFrequencyProbeDrop() override {}
  CEventToken StartXSVProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge>) override { return {}; }
  CEventToken StartXBTAirProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge>) override { return {}; }
  CEventToken StartUnsupportedFrequencyProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge>) override {
    return {};
  }

  bool firmwareCurrent = true;
  bool enabled = true;
  bool established = true;
  bool identityRead = true;
  bool busy = false;
  int programChecks = 0;  // how many times the switch still reads Program
  CZR40Information information;
};

// The list of acquisition units over fake units, with scripted questions and a scripted selection form.
struct Devices {
  CSystemNavigator navigator;
  CVerudUvizezDataAcquisitionDevicesImpl list{&navigator};
  pelagon_test::CScriptedDialogs dialogs;
  std::deque<std::string> choices;  // names picked in the selection form; empty text: cancel
  int formShown = 0;
  Devices() {
    CVerudUvizezDataAcquisitionDevicesImpl::SetSelectForm([this](auto&, std::string& name) {
      ++formShown;
      if (choices.empty() || choices.front().empty()) {
        if (!choices.empty()) choices.pop_front();
        return false;
      }
      name = choices.front();
      choices.pop_front();
      return true;
    });
  }
  ~Devices() { CVerudUvizezDataAcquisitionDevicesImpl::SetSelectForm({}); }
  std::shared_ptr<CFakeUnit> Add(const std::string& name) {
    auto unit = std::make_shared<CFakeUnit>(name);
    list.GetManager().AddElement(unit);
    return unit;
  }
};

// Points the documents folder at a fresh folder, so that each test has its own configuration folder.
inline std::string UseFreshDocumentsFolder() {
  const std::string folder = pelagon_test::MakeTempDir("docs");
  setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
  SetProgramTitle("Pelagon");
  return folder + "/Pelagon/config/";
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The program's log lines of every run in this process: the program opens its log once, in the documents
// folder of the first run, so a later run's lines are found there.
inline std::string ProgramLogsOfThisProcess() {
  namespace fs = std::filesystem;
  std::string text;
  const std::string home = pelagon_test::TemporaryHome();
  if (home.empty() || !fs::exists(home)) return text;
  for (const auto& entry : fs::recursive_directory_iterator(home))
    if (entry.is_regular_file() && entry.path().filename().string().rfind("Pelagon_", 0) == 0 &&
        entry.path().extension() == ".log")
      text += ReadFile(entry.path().string());
  return text;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// One run of the application over the configuration folder, without a screen.
struct CHeadlessRun {
  CSystemNavigator navigator;
  CScriptedDisplayEnvironment environment;
  CVerudUvizezApplicationSurface application{navigator, environment};
};

}  // namespace app_test
