#pragma once
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fakes.h"
#include "framework/screen_registry.h"

namespace probes_ui_test {

// The application of one test: the probe configuration names it lists are the test's, the acquisition units
// are fake units added to its unit manager (which keeps them in name order).
class CListingApplication : public CVerudUvizezApplicationSurface {
 public:
  CListingApplication(CSystemNavigator& navigator, CVerudUvizezDisplayEnvironment& environment)
      : CVerudUvizezApplicationSurface(navigator, environment) {}

  void GetProbeConfigurationNames(std::list<std::string>& names) override {
    names.insert(names.end(), probeConfigurations.begin(), probeConfigurations.end());
  }

  void AddUnits(const std::vector<std::string>& names) {
    for (const std::string& name : names)
      GetDataAcquisitionDeviceStore()->GetManager().AddElement(std::make_shared<app_test::CFakeUnit>(name));
  }

  std::vector<std::string> probeConfigurations;
};

// The "New " dialog answering from the test: OK with the name and kind given, or Cancel without a name.
class CScriptedNewElementDialog : public CNewElementDialog {
 public:
  CScriptedNewElementDialog(std::string name, int kind, std::vector<std::string>* types)
      : name(std::move(name)), kind(kind), types(types) {}
  void AddType(const std::string& typeName, int kindId) override {
    types->push_back(typeName + "=" + std::to_string(kindId));
  }
  bool Execute() override { return !name.empty(); }
  std::string GetName() const override { return name; }
  int GetSelectedType() const override { return kind; }

 private:
  std::string name;
  int kind;
  std::vector<std::string>* types;
};

struct CListingRun {
  CSystemNavigator navigator;
  CScriptedDisplayEnvironment environment;
  CListingApplication application{navigator, environment};
};

}  // namespace probes_ui_test
