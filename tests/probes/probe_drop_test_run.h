#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/app_fakes.h"
#include "dataset/data_set_manager.h"
#include "platform/headless_driver.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "probes/probe_drop_fake_family.h"

namespace drop_test {

// Records what the drop manager tells its receivers, in order.
class CRecordingReceiver : public CDataSetMessageHandler {
 public:
  void OnDataSetAdded(int id) override { events.push_back("added " + std::to_string(id)); }
  void OnDataSetRemoved(int id) override { events.push_back("removed " + std::to_string(id)); }
  void OnDataSetUpdated(int id) override { events.push_back("updated " + std::to_string(id)); }
  void OnDataSetChanged(int id) override { events.push_back("changed " + std::to_string(id)); }
  CElementFrame* CreateFrame() override { return nullptr; }
  std::vector<std::string> events;
};

// The application without a screen, with the fake family's T-7 configuration, one unit "Unit 1", a position
// input that the test feeds, the GUI queue driven by hand on a clock that moves only with Tick, and the drop
// times on a UTC clock that moves with it (from 7 March 2024 14:25:09).
struct CDropRun {
  platform::ManualClock clock{0};
  platform::HeadlessDriver driver{platform::GuiQueue::Instance(), &clock};
  fake_family::CTestUtcClock utc{fake_family::kMarch7th2024};
  drop_config_test::CTestRun run;
  std::shared_ptr<fake_family::CFakeFamilyConfiguration> probe =
      std::make_shared<fake_family::CFakeFamilyConfiguration>(fake_family::T7Row());
  fake_family::CFakePositionSource position;
  CRecordingReceiver receiver;

  CDropRun() {
    driver.ProcessPending();  // nothing left over from an earlier test
    App().GetProbeConfigurationManager()->AddConfiguration(probe);
    App().GetDataAcquisitionDeviceStore()->GetManager().AddElement(std::make_shared<app_test::CFakeUnit>("Unit 1"));
    position.Attach(*App().GetLocationInput());
    Manager().RegisterHandler(&receiver);
  }
  ~CDropRun() {
    Manager().UnregisterHandler(&receiver);
  }
  CVerudUvizezApplicationImpl& App() { return run.application; }
  CProbeDropManagerImpl& Manager() { return static_cast<CProbeDropManagerImpl&>(*App().GetProbeDropManager()); }
  CProbeDropNaming& Naming() { return run.Manager().GetNaming(); }
  fake_family::UnitScript& Unit() { return *probe->unit; }

  // A drop configuration of the fake family on "Unit 1"; the caller may change it before the drop is made.
  std::shared_ptr<CProbeDropConfiguration> Configuration() {
    auto configuration = std::make_shared<CProbeDropConfiguration>(&App());
    configuration->SetProbeConfigurationName("T7");
    configuration->SetDeviceName("Unit 1");
    return configuration;
  }
  // A live drop made by the family, not yet started and not in the manager.
  std::shared_ptr<fake_family::CFakeLiveDrop> NewDrop(const CProbeDropConfiguration& configuration) {
    CProbeDropConfiguration copy(&App(), configuration);
    return std::static_pointer_cast<fake_family::CFakeLiveDrop>(probe->CreateProbeDropAcquisition(&App(), copy));
  }
  // A started drop of the default configuration, registered with the manager so that its news arrive.
  std::shared_ptr<fake_family::CFakeLiveDrop> StartedDrop() {
    auto drop = NewDrop(*Configuration());
    if (!drop->Start(false)) return nullptr;
    Manager().AddElement(drop);
    receiver.events.clear();
    return drop;
  }
  // One tick of every running drop: a second passes on both clocks.
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(1000);
      utc.now += 1;
      driver.ProcessPending();
    }
  }
};

}  // namespace drop_test
