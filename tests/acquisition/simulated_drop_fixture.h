#pragma once
// What the whole-drop tests share: the simulated unit on a loopback port, the "Sim unit" that talks to it from
// the run's device store, a drop started on it, and small readers of profiles and written files.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/zr40_ethernet.h"
#include "dataset/data_set_manager.h"
#include "framework/system_navigator.h"
#include "messaging/formats/nmea0183.h"
#include "messaging/formats/pelagon_ascii_tx.h"
#include "messaging/formats/pelagon_edf3.h"
#include "messaging/formats/zr12a_dta.h"
#include "platform/headless_driver.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "support/text_lines.h"
#include "unit_simulator.h"
#include "zr40_unit_fixture.h"

namespace zr40_test {

// A run of the application with the simulated unit and the unit object connected to it.
struct SimulatedUnitBench {
  drop_config_test::CTestRun run;
  std::unique_ptr<unitsim::UnitSimulator> sim;
  std::shared_ptr<CZR40Ethernet> unit;
};

// The simulator on any free loopback port, `timeScale` times faster than real time. Its ring holds as many
// records as the unit's words take, many seconds of real time, so that a host held off its cores for a while
// catches up, as a real host does, rather than meeting a lapped ring.
inline unitsim::SimulatorOptions SimulatedUnitOptions(double timeScale, double maxRunSeconds) {
  unitsim::SimulatorOptions options;
  options.port = 0;
  options.time_scale = timeScale;
  options.max_run_seconds = maxRunSeconds;
  options.ring_records = 24000;
  return options;
}

// The unit leaves `count` commands of `opcode` unanswered once the acquisition has written `afterRecords`
// records: longer than a break the host bridges.
inline unitsim::WireFault SilentUnit(int opcode, std::uint64_t afterRecords, int count) {
  unitsim::WireFault silent;
  silent.kind = unitsim::WireFault::Kind::Silent;
  silent.opcode = opcode;
  silent.after_records = afterRecords;
  silent.count = count;
  return silent;
}

// Waits until the unit's worker has sent a few more commands: it has handed on (stored in its host ring, or
// counted as lost) everything the unit sent before. A block that has left the unit may not be stored yet,
// and once the GUI thread runs again it frees slots that block would then find. False past `deadline`.
inline bool WaitForTheWorkerToReadOn(const unitsim::UnitSimulator& sim,
                                     std::chrono::steady_clock::time_point deadline) {
  const std::uint64_t commands = sim.CommandCount();
  while (sim.CommandCount() < commands + 4) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The profile's values at `depth`, straight between its points; the last point below them.
inline unitsim::ProfilePoint ProfileAt(const std::vector<unitsim::ProfilePoint>& profile, double depth) {
  for (std::size_t i = 1; i < profile.size(); ++i) {
    if (depth <= profile[i].depth) {
      const auto& a = profile[i - 1];
      const auto& b = profile[i];
      const double f = (depth - a.depth) / (b.depth - a.depth);
      const auto along = [f](double from, double to) { return from + f * (to - from); };
      return {depth,
              along(a.temperature, b.temperature),
              along(a.conductivity, b.conductivity),
              along(a.sound_velocity, b.sound_velocity),
              along(a.extra, b.extra),
              along(a.north, b.north)};
    }
  }
  return profile.back();
}

// The ASCII, export data file, NMEA and ZR12A services over a drop list of their own. Set the services up,
// then add the drop: each service makes the drop's session as it arrives.
class FormatServicesBench {
 public:
  explicit FormatServicesBench(platform::HeadlessDriver& driver) : driver_(driver) {}
  FormatServicesBench(const FormatServicesBench&) = delete;
  FormatServicesBench& operator=(const FormatServicesBench&) = delete;
  // The services go before their drop list.
  ~FormatServicesBench() {
    ascii.reset();
    edf.reset();
    nmea.reset();
    zr12a.reset();
    driver_.ProcessPending();
  }

  void Add(std::shared_ptr<CDataSet> drop) {
    drops.AddElement(std::move(drop));
    driver_.ProcessPending();
  }

  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::shared_ptr<CPelagonASCIITXMessaging> ascii = std::make_shared<CPelagonASCIITXMessaging>(&drops);
  std::shared_ptr<CPelagonEDF3Messaging> edf = std::make_shared<CPelagonEDF3Messaging>(&drops);
  std::shared_ptr<CNMEA0183Messaging> nmea = std::make_shared<CNMEA0183Messaging>(&drops);
  std::shared_ptr<CZR12aDTAMessaging> zr12a = std::make_shared<CZR12aDTAMessaging>(&drops);

 private:
  platform::HeadlessDriver& driver_;
};

class SimulatedDropTestBase : public UnitTestBase {
 protected:
  // A whole drop is not meant to see a reply late: the unit's waits stay shortened, its replies' time-outs
  // do not, since on a machine starved of CPU a shortened one would take a slow reply for a lost link. A test
  // of the unit's faults shortens them again for itself.
  ZR40Timing::CScaleGuard patientReplies{1, 30000};
  // Most of these drops run on the test's clock, which moves the unit on by as much as the test likes.
  ZR40Timing::CUnitClockGuard unitOnTheTestsClock{true};

  // Starts the simulator on the scenario, adds "Sim unit" to the run's devices and waits until the unit is
  // idle and has told its serial number.
  template <class Unit = CZR40Ethernet>
  void StartUnit(SimulatedUnitBench& bench, const unitsim::Scenario& scenario,
                 const unitsim::SimulatorOptions& options) {
    bench.sim = std::make_unique<unitsim::UnitSimulator>(options);
    bench.sim->SetScenario(scenario);
    bench.unit = std::make_shared<Unit>(nullptr);
    bench.unit->SetName("Sim unit");
    bench.unit->SetIPAddress("127.0.0.1");
    bench.unit->GetEthernetTransport().SetPort(bench.sim->Start());
    bench.run.application.GetDataAcquisitionDeviceStore()->GetManager().AddElement(bench.unit);
    bench.unit->EnableCommunication();
    ASSERT_TRUE(RunUntil([&] {
      return bench.unit->GetTaskMode() == CZR40Impl::IdleTaskActive && bench.unit->GetInformation().HasSerialNumber();
    }));
  }

  // The probe's live drop on "Sim unit", not started; null when the probe makes a drop of another kind.
  template <class Drop, class Probe>
  std::shared_ptr<Drop> NewDrop(SimulatedUnitBench& bench, Probe& probe) {
    CProbeDropConfiguration configuration(&bench.run.application);
    configuration.SetDeviceName("Sim unit");
    return std::dynamic_pointer_cast<Drop>(probe.CreateProbeDropAcquisition(&bench.run.application, configuration));
  }

  // The probe's live drop on "Sim unit", started with the configured device.
  template <class Drop, class Probe>
  std::shared_ptr<Drop> StartDrop(SimulatedUnitBench& bench, Probe& probe) {
    auto drop = NewDrop<Drop>(bench, probe);
    if (drop) drop->StartWithConfiguredDevice();
    return drop;
  }

  // Runs until the drop has terminated and the unit is idle again.
  template <class Drop>
  bool RunDropToEnd(SimulatedUnitBench& bench, Drop& drop) {
    return RunUntil([&] { return drop.GetState() == StateTerminated; }, 60000) &&
           RunUntil([&] { return bench.unit->GetTaskMode() == CZR40Impl::IdleTaskActive; });
  }

  // For a unit on the test's clock (time scale 0): runs until the drop has terminated and the unit is idle again,
  // moving the unit's clock only as far as keeps it at most `ahead` records (of `recordsPerSecond`) ahead of
  // what the drop has taken. With `ahead` below the slots between the unit's worker and the drop, no record is
  // dropped there however slow the machine; on a fast one the drop runs at many times real time. A drop that
  // loses records stalls the clock and fails with the counts.
  template <class Drop>
  ::testing::AssertionResult RunPacedDropToEnd(SimulatedUnitBench& bench, Drop& drop, std::uint64_t ahead,
                                               double recordsPerSecond = 10.0) {
    const auto advance = [&] {
      const std::uint64_t produced = bench.sim->RecordCount();
      const std::uint64_t limit = drop.GetProcessing().GetRawRecordCount() + ahead;
      if (produced < limit) bench.sim->AdvanceClock(static_cast<double>(limit - produced) / recordsPerSecond);
    };
    if (!RunUntil(
            [&] {
              advance();
              return drop.GetState() == StateTerminated;
            },
            60000))
      return ::testing::AssertionFailure() << "the drop did not end: the unit wrote " << bench.sim->RecordCount()
                                           << " records, the drop took " << drop.GetProcessing().GetRawRecordCount();
    if (!RunUntil([&] { return bench.unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }))
      return ::testing::AssertionFailure() << "the unit did not go idle";
    return ::testing::AssertionSuccess();
  }
};

}  // namespace zr40_test
