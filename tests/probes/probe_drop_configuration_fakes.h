#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/app_fakes.h"
#include "probes/probe_drop_configuration.h"
#include "probes/probe_drop_configuration_manager.h"

namespace drop_config_test {

// The application without a screen, with a default probe configuration name that the test chooses (the
// configurations made after construction take it as their probe configuration).
class CTestApplication : public CVerudUvizezApplicationSurface {
 public:
  using CVerudUvizezApplicationSurface::CVerudUvizezApplicationSurface;
  void GetDefaultProbeConfigurationName(std::string& name) override { name = defaultProbe; }
  std::string defaultProbe = "T-7";
};

struct CTestRun {
  CSystemNavigator navigator;
  CScriptedDisplayEnvironment environment;
  CTestApplication application{navigator, environment};
  CProbeDropConfigurationManager& Manager() { return *application.GetProbeDropConfigurationManager(); }
};

// The records of a stream, in order: key and value.
inline std::vector<std::pair<std::string, std::string>> Records(const std::string& bytes) {
  std::vector<std::pair<std::string, std::string>> records;
  std::size_t at = 0;
  while (at + 19 <= bytes.size() && bytes.compare(at, 5, "<TNX>") == 0) {
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at + 15, 4);
    records.emplace_back(bytes.substr(at + 5, 10), bytes.substr(at + 19, length));
    at += 19 + length;
  }
  return records;
}

inline std::string Bytes(CSystemElement& element) {
  std::ostringstream stream(std::ios::binary);
  element.WriteTo(stream);
  return stream.str();
}

inline void ReadInto(CSystemElement& element, const std::string& bytes) {
  std::istringstream stream(bytes, std::ios::binary);
  element.ReadFrom(stream);
}

inline std::string DoubleBytes(double value) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

// Screens whose edit dialog answers from a script and changes the working copy it is given.
class CScriptedScreens : public CProbeDropConfigurationScreens {
 public:
  CScriptedScreens() { SetProbeDropConfigurationScreens(this); }
  ~CScriptedScreens() override { SetProbeDropConfigurationScreens(nullptr); }
  CSystemComponentFrame* CreateManagerFrame(CProbeDropConfigurationManager&) override {
    ++frames;
    return nullptr;
  }
  bool EditInDialog(CProbeDropConfiguration& workingCopy, CVerudUvizezApplication*) override {
    workingCopy.SetProbeConfigurationName(chosenProbe);
    workingCopy.SetDeviceName(chosenDevice);
    return answer;
  }
  bool answer = true;
  std::string chosenProbe = "T-5";
  std::string chosenDevice = "Unit 7";
  int frames = 0;
};

}  // namespace drop_config_test
