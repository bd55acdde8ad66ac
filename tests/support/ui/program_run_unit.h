#pragma once
// For tests that run the whole program against the simulated unit: the simulator as those tests start it and
// the unit the program reaches it by.
#include <cstdint>
#include <memory>

#include <QTimer>

#include "acquisition/zr40_ethernet.h"
#include "app/ui/app_entry.h"
#include "app/ui/veruduvizez_mainform.h"
#include "app/veruduvizez_application_impl.h"
#include "app/veruduvizez_data_acquisition_devices_impl.h"
#include "unit_simulator.h"

namespace program_run_test {

// A T-7 drop's simulator, ten times faster than real time: the launch after 1 s, the wire out at 700 m.
inline unitsim::SimulatorOptions T7SimulatorOptions() {
  unitsim::SimulatorOptions options;
  options.port = 0;
  options.time_scale = 10;
  options.max_run_seconds = 120;
  options.ring_records = 24000;  // many seconds of real time: a host held off its cores catches up
  return options;
}

inline unitsim::Scenario T7Scenario() {
  unitsim::Scenario scenario;
  scenario.launch_delay_seconds = 1.0;
  scenario.terminal_depth = 700;
  return scenario;
}

// Adds "Sim unit" on the simulator's loopback port to the program's units and opens its link.
inline std::shared_ptr<CZR40Ethernet> AddSimulatedUnit(CVerudUvizezApplication& application, std::uint16_t port) {
  auto unit = std::make_shared<CZR40Ethernet>(nullptr);
  unit->SetName("Sim unit");
  unit->SetIPAddress("127.0.0.1");
  unit->GetEthernetTransport().SetPort(port);
  dynamic_cast<CVerudUvizezApplicationImpl&>(application).GetDataAcquisitionDeviceStore()->GetManager().AddElement(
      unit);
  unit->EnableCommunication();
  return unit;
}

// Hooks that close the main window as soon as the main loop runs; reached tells whether it did.
inline CProgramRun ClosingAtTheLoop(bool& reached) {
  CProgramRun hooks;
  hooks.beforeLoop = [&reached](CVerudUvizezApplication&, TVerudUvizezMainForm& form) {
    QTimer::singleShot(0, &form, [&reached, &form] {
      reached = true;
      form.close();
    });
  };
  return hooks;
}

}  // namespace program_run_test
