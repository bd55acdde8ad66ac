#pragma once
// The program's application with a simulated acquisition unit on loopback and a host remote service on it:
// what the tests that play a host computer through the scripted host client run against. The GUI thread
// runs here (RunUntil), the host client in a thread of the test's own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_timing.h"
#include "host_client.h"
#include "hostremote/hostremote_messaging.h"
#include "hostremote/veruduvizez_hostremote_application.h"
#include "platform/gui_queue.h"
#include "platform/headless_driver.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "support/loopback_peers.h"
#include "unit_simulator.h"

namespace hostremote_test {

using pelagon_test::FreeTcpPort;

// The application with the simulated unit and the host remote service on it.
struct World {
  World() {
    run.application.CreateBuiltInProbeConfigurations();
    unitsim::SimulatorOptions options;
    options.port = 0;
    options.time_scale = 50;
    options.max_run_seconds = 120;
    options.ring_records = 24000;  // many seconds of real time: a host held off its cores catches up
    sim = std::make_unique<unitsim::UnitSimulator>(options);
    unitsim::Scenario scenario;
    scenario.profile = {{0, 20.0}, {300, 12.0}, {900, 6.0}};
    scenario.fall_a = 6.472;
    scenario.fall_b = -0.00216;
    scenario.launch_delay_seconds = 1.0;
    sim->SetScenario(scenario);
    unit = std::make_shared<CZR40Ethernet>(nullptr);
    unit->SetName("Sim unit");
    unit->SetIPAddress("127.0.0.1");
    unit->GetEthernetTransport().SetPort(sim->Start());
    run.application.GetDataAcquisitionDeviceStore()->GetManager().AddElement(unit);
    unit->EnableCommunication();
    ready = RunUntil(
        [&] { return unit->GetTaskMode() == CZR40Impl::IdleTaskActive && unit->GetInformation().HasSerialNumber(); },
        20000);
  }
  ~World() {
    service.reset();
    unit->DisableCommunication();
  }
  // Runs the GUI thread; its timers run ten times faster than real time.
  bool RunUntil(const std::function<bool()>& done, std::uint32_t ms) {
    return driver.RunUntil(
        [&] {
          clock.Advance(100);
          return done();
        },
        ms);
  }
  void MakeService(const std::function<void(CHostRemoteConfiguration&)>& link) {
    service = std::make_unique<CHostRemoteMessaging>(hostApplication, nullptr);
    service->SetName("Host Remote");
    CHostRemoteConfiguration& configuration = service->GetConfiguration();
    link(configuration);
    configuration.SetCommunicationEnabledAtStartup(true);
    service->OnCreated();
    hostApplication.SetProbeConfigurationName("Host Remote", "T7");
    hostApplication.SetDeviceName("Host Remote", "Sim unit");
  }

  // The unit's waits are shortened, its replies' time-outs not: no reply is meant to be late here, and on a
  // machine starved of CPU a shortened time-out would end a drop whose unit was only slow to answer.
  ZR40Timing::CScaleGuard timing{1, 30000};
  platform::ManualClock clock{1000};
  platform::HeadlessDriver driver{platform::GuiQueue::Instance(), &clock};
  drop_config_test::CTestRun run;
  CVerudUvizezHostRemoteApplication hostApplication{run.application};
  std::unique_ptr<unitsim::UnitSimulator> sim;
  std::shared_ptr<CZR40Ethernet> unit;
  std::unique_ptr<CHostRemoteMessaging> service;
  bool ready = false;
};

// Brings a new host through to a taken service, then back to waiting for a host with no status interval,
// so that a script's own IHR starts from there and no periodic message comes between its rows. The link
// carries sentences once the service reads (bounded retries); the host is taken once it has announced itself
// on the service's RCA. A reply that comes late under load is never taken for the answer to a later
// question: a second "STA,PROTOCOL" is no answer to SSU, and the RCA after SHR is the last one sent.
inline void TakeTheServiceAndLeaveItWaiting(hostclient::HostClient& client) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    client.Send("QST,PROTOCOL");
    if (client.WaitForBody("STA,PROTOCOL,3.1", 200)) break;
  }
  hostclient::Announce(client, 30000);
  client.Send("SSU,0");
  client.WaitForBody("STA,LOADLAUNCH,0", 30000);
  client.Send("SHR");
  client.WaitForBody("RCA", 30000);
}

}  // namespace hostremote_test
