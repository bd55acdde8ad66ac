// A T-7 drop on the simulated unit with no GPS fix: the operator types the position with "Edit Probe Drop
// Information..." while the drop runs. When the drop has ended, each service's file of the drop is one file,
// the drop's message whole, with the position typed.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/invalid_value.h"
#include "messaging/formats/pelagon_edf2.h"
#include "messaging/formats/pelagon_edf3.h"
#include "support/fed_location_input.h"
#include "probes/probe_drop_information.h"
#include "probes/probe_drop_manager.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "seas2000/seas2000_messaging.h"
#include "simulated_drop_fixture.h"
#include "support/session_bytes.h"
#include "support/test_home.h"
#include "support/text_lines.h"

namespace position_typed_during_drop_test {

namespace {

using zr40_test::SimulatedDropTestBase;
using zr40_test::SimulatedUnitBench;

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  return names;
}

// The operator's dialog: OK with the position typed.
struct TypedPosition {
  TypedPosition() {
    CProbeDropInformation::SetEditDialog([](CProbeDropInformation& information, bool, bool) {
      information.SetPosition(10.5, -20.25);
      return true;
    });
  }
  ~TypedPosition() { CProbeDropInformation::SetEditDialog({}); }
};

class PositionTypedDuringDrop : public SimulatedDropTestBase {};

TEST_F(PositionTypedDuringDrop, TheDropsFilesAreWholeAndCarryThePosition) {
  unitsim::Scenario scenario;
  scenario.profile = {{0, 24.0}, {200, 15.0}, {500, 8.0}, {1000, 5.0}};
  scenario.launch_delay_seconds = 2.0;
  SimulatedUnitBench bench;
  bench.run.application.CreateBuiltInProbeConfigurations();
  pelagon_test::CFedLocationInput noFix;  // switched on, never a fix
  noFix.Attach(*bench.run.application.GetLocationInput());
  auto& drops = static_cast<CProbeDropManagerImpl&>(*bench.run.application.GetProbeDropManager());
  const std::string folder = pelagon_test::MakeTempDir("typedposition") + "/";

  struct Service {
    const char* folder;
    std::shared_ptr<CBasicTextMessaging> service;
    std::vector<std::string> position;  // as the format writes 10.5 N, 20.25 W
  };
  const std::vector<Service> services = {
      {"edf3", std::make_shared<CPelagonEDF3Messaging>(&drops), {"10 30.00000N", "20 15.00000W"}},
      {"edf2", std::make_shared<CPelagonEDF2Messaging>(&drops), {"10 30.00000N", "20 15.00000W"}},
      {"seas", std::make_shared<CSEAS2000Messaging>(&drops), {"010.500 N", "020.250 W"}},
  };
  for (const Service& s : services) {
    s.service->SetAutoSave(true);
    s.service->SetAutoSaveFolder(folder + s.folder + "/");
  }

  // The unit's clock is the test's, at most 100 records ahead of the drop.
  StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(0, 200));
  auto t7 = NewXBTPrototype(XBTModels::T7);
  auto drop = StartDrop<CXBTProbeDropAcquisition>(bench, *t7);
  ASSERT_TRUE(drop);
  drops.AddElement(drop);
  // Well into the drop, once its headers have gone to the files without a position: the unit's clock waits
  // there for the drop's once-a-second tick to see the launch.
  ASSERT_TRUE(RunUntil(
      [&] {
        const std::uint64_t produced = bench.sim->RecordCount();
        const std::uint64_t limit = std::min<std::uint64_t>(drop->GetProcessing().GetRawRecordCount() + 100, 400);
        if (produced < limit) bench.sim->AdvanceClock(static_cast<double>(limit - produced) / 10.0);
        return drop->GetState() == StateInProgress && drop->GetProcessing().GetRawRecordCount() >= 400 &&
               SessionBytes(*services[0].service, *drop).size() > 2000;
      },
      60000))
      << drop->GetState() << " " << drop->GetProcessing().GetRawRecordCount();
  EXPECT_TRUE(IsInvalidValue(drop->GetInformation().GetLatitude())) << drop->GetInformation().GetLatitude();
  {
    TypedPosition operatorTypes;
    ASSERT_TRUE(drop->EditInformation());
  }
  ASSERT_TRUE(RunPacedDropToEnd(bench, *drop, 100));
  ASSERT_TRUE(RunUntil([&] { return SessionBytes(*services[2].service, *drop).find("XBT: ") != std::string::npos; }));
  driver.ProcessPending();
  bench.unit->DisableCommunication();

  for (const Service& s : services) {
    SCOPED_TRACE(s.folder);
    const std::string message = SessionBytes(*s.service, *drop);
    for (const std::string& text : s.position) EXPECT_NE(message.find(text), std::string::npos) << text;
    // One file, named after the drop, holding the whole message: no copy cut short or without the position.
    const std::vector<std::string> files = FilesIn(folder + s.folder);
    EXPECT_EQ(files.size(), 1u) << files.front() << " and " << files.back();
    if (files.size() != 1) continue;
    auto session = s.service->FindSession(static_cast<std::uint32_t>(drop->GetId()));
    ASSERT_TRUE(session);
    EXPECT_EQ(std::filesystem::path(session->GetFileName()).filename().string(), files.front());
    EXPECT_EQ(files.front().find(" ["), std::string::npos) << files.front();
    const std::string bytes = ReadWholeFile(folder + s.folder + "/" + files.front());
    EXPECT_EQ(bytes.size(), message.size());
    EXPECT_TRUE(bytes == message);
  }
  drops.RemoveById(drop->GetId());
  driver.ProcessPending();
}

}  // namespace

}  // namespace position_typed_during_drop_test
