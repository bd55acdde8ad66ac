// A host computer runs an XBT drop end to end: the scripted host client (written from the protocol, in its
// own thread) drives the host remote service over TCP on loopback and over a socat serial pair; the service
// starts the drop on the simulated unit through the application, many times faster than real time.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_timing.h"
#include "devices/device_serial_configuration.h"
#include "devices/device_socket_configuration.h"
#include "geomag/magnetic_field.h"
#include "host_client.h"
#include "hostremote/hostremote_messaging.h"
#include "hostremote/hostremote_state.h"
#include "hostremote/veruduvizez_hostremote_application.h"
#include "hostremote_world.h"
#include "platform/gui_queue.h"
#include "platform/headless_driver.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "probes/probe_drop_fake_family.h"
#include "probes/probe_drop_manager.h"
#include "probes/xcp/probe_xcp_drop.h"
#include "support/loopback_peers.h"
#include "support/test_home.h"
#include "unit_simulator.h"

namespace {

using hostremote_test::FreeTcpPort;
using hostremote_test::World;

using HostScript = std::function<hostclient::DropRun(hostclient::HostClient&)>;

// A whole drop as the host runs it: start, records while it runs, the stored records.
hostclient::DropRun WholeDrop(hostclient::HostClient& client) {
  return hostclient::RunDrop(client, 10.0, 60000);
}

// Runs the host's script in its own thread while the GUI thread runs here (and `step` with it).
hostclient::DropRun RunHost(World& world, const std::function<std::unique_ptr<hostclient::Link>()>& connect,
                            const HostScript& script = WholeDrop, const std::function<void()>& step = {}) {
  std::atomic<bool> finished{false};
  hostclient::DropRun result;
  std::thread host([&] {
    std::unique_ptr<hostclient::Link> link = connect();
    hostclient::HostClient client(*link);
    hostremote_test::TakeTheServiceAndLeaveItWaiting(client);
    result = script(client);
    for (const auto& reply : client.History())
      if (!reply.checksumOk) result.failure += " bad checksum: " + reply.line;
    // What the service said last tells why a run failed.
    const auto& history = client.History();
    if (!result.ok)
      for (std::size_t i = 0; i < history.size(); ++i)
        if (!history[i].talker.empty() && history[i].Word() != "LLS" && history[i].Word() != "RTD")
          result.failure += "\n  " + history[i].line;
    finished = true;
  });
  world.RunUntil(
      [&] {
        if (step) step();
        return finished.load();
      },
      90000);
  host.join();
  return result;
}

// The scenario's profile, away from its corners.
bool ProfileAt(double depth, double& temperature) {
  if (depth > 15 && depth < 285) {
    temperature = 20.0 - 8.0 * depth / 300.0;
    return true;
  }
  if (depth > 315 && depth < 745) {
    temperature = 12.0 - 6.0 * (depth - 300.0) / 600.0;
    return true;
  }
  return false;
}

void CheckRun(World& world, const hostclient::DropRun& run) {
  ASSERT_TRUE(run.ok) << run.failure;
  // Real-time records every 10 m, in order, temperatures from the profile.
  ASSERT_GT(run.rtd.size(), 50u);
  double last = 0.0;
  for (const auto& rtd : run.rtd) {
    const auto fields = rtd.Fields();
    ASSERT_EQ(fields.size(), 3u) << rtd.line;
    const double depth = std::stod(fields[1]);
    EXPECT_GT(depth, last);
    last = depth;
    double expected = 0;
    if (ProfileAt(depth, expected)) {
      EXPECT_NEAR(std::stod(fields[2]), expected, 0.05) << rtd.line;
    }
  }
  // The stored records are the drop's own, counted from its launch record.
  ASSERT_FALSE(run.records.empty());
  const auto first = run.records.front().Fields();
  ASSERT_EQ(first.size(), 6u) << run.records.front().line;
  EXPECT_EQ(first[0], "1");
  const auto lastRecord = run.records.back().Fields();
  EXPECT_GE(std::stod(lastRecord[3]), 760.0);
  std::size_t compared = 0;
  for (const auto& record : run.records) {
    EXPECT_TRUE(record.checksumOk) << record.line;
    const auto fields = record.Fields();
    double expected = 0;
    if (fields.size() == 6 && ProfileAt(std::stod(fields[3]), expected)) {
      EXPECT_NEAR(std::stod(fields[4]), expected, 0.05) << record.line;
      ++compared;
    }
  }
  EXPECT_GT(compared, 500u);
  EXPECT_EQ(world.service->GetState()->GetName(), "waiting for host");
}

TEST(HostRemoteEndToEnd, XBTDropOverTCP) {
  World world;
  ASSERT_TRUE(world.ready);
  const std::uint16_t port = FreeTcpPort();
  ASSERT_NE(port, 0);
  world.MakeService([&](CHostRemoteConfiguration& c) {
    c.SetCommunicationType(CHostRemoteConfiguration::kTCPHost);
    dynamic_cast<CSocketConfiguration*>(c.GetCommunicationDeviceConfiguration())->SetPort(port);
  });
  const hostclient::DropRun run =
      RunHost(world, [&] { return std::make_unique<hostclient::TcpLink>("127.0.0.1", port, 5000); });
  CheckRun(world, run);
}

TEST(HostRemoteEndToEnd, XBTDropOverASerialPair) {
  pelagon_test::PtyPair pair;
  ASSERT_TRUE(pair.Ok()) << pair.Problem();
  setenv("PELAGON_COM47", pair.DeviceEnd().c_str(), 1);
  World world;
  ASSERT_TRUE(world.ready);
  world.MakeService([&](CHostRemoteConfiguration& c) {
    c.SetCommunicationType(CHostRemoteConfiguration::kCOMPort);
    dynamic_cast<CSerialPortConfiguration*>(c.GetCommunicationDeviceConfiguration())->SetPort(47);
  });
  const hostclient::DropRun run =
      RunHost(world, [&] { return std::make_unique<hostclient::SerialLink>(pair.PeerEnd()); });
  unsetenv("PELAGON_COM47");
  CheckRun(world, run);
}

// A host computer starts an XCP drop: no operator confirms a geomagnetic field, so the drop takes the one
// the models give at its position (a fix at 0 N 0 E, a place like any other) and date, and its currents come
// out of the samples the simulated unit made for that field. Without a fix it would have no field at all.
TEST(HostRemoteEndToEnd, XCPDropComputesItsCurrents) {
  CMagneticField::SetModelFolder(pelagon_test::TestDataDir() + "/../data/geomag/");
  const boost::gregorian::date today = boost::gregorian::day_clock::universal_day();
  CMagneticField field;
  field.Calculate(0.0, 0.0, 0.0, today.year(), today.month(), today.day());
  World world;
  ASSERT_TRUE(world.ready);
  fake_family::CFakePositionSource position;
  position.Attach(*world.run.application.GetLocationInput());
  position.SetFix(0.0, 0.0, 0.0, 0.0);
  unitsim::Scenario scenario;
  scenario.profile = {{0, 20.0, 0, 0, -0.10, 0.20}, {300, 10.0, 0, 0, 0.30, 0.10}};
  scenario.launch_delay_seconds = 3.0;
  scenario.xcp_fh = field.GetHorizontalIntensity();
  scenario.xcp_fz = field.GetVerticalIntensity();
  world.sim->SetScenario(scenario);
  auto probe = std::dynamic_pointer_cast<CXCPProbeConfiguration>(
      world.run.application.GetProbeConfigurationManager()->FindByName("XCP"));
  ASSERT_TRUE(probe);
  // The simulated probe falls as the standard equation says.
  probe->UseStandardFallRate();
  ASSERT_TRUE(probe->SetCustomTerminalDepth(60.0));
  const std::uint16_t port = FreeTcpPort();
  ASSERT_NE(port, 0);
  world.MakeService([&](CHostRemoteConfiguration& c) {
    c.SetCommunicationType(CHostRemoteConfiguration::kTCPHost);
    dynamic_cast<CSocketConfiguration*>(c.GetCommunicationDeviceConfiguration())->SetPort(port);
  });
  world.hostApplication.SetProbeConfigurationName("Host Remote", "XCP");
  auto& drops = static_cast<CProbeDropManagerImpl&>(*world.run.application.GetProbeDropManager());
  std::shared_ptr<CXCPProbeDropAcquisition> drop;
  // The host starts the drop and waits for its end; protocol 3.1 has no stored-record line for XCP.
  const HostScript startAndWait = [](hostclient::HostClient& client) {
    hostclient::DropRun result;
    hostclient::Reply end;
    if (!client.Send("IHR") || !client.WaitForBody("STA,ALL,", 60000) || !client.Send("IPD,1") ||
        !client.WaitFor(
            [](const hostclient::Reply& r) { return r.body == "PDS,TERMINATED" || r.Word() == "OER"; }, 60000,
            &end) ||
        end.Word() == "OER" || !client.Send("SHR") || !client.WaitForBody("RCA", 60000)) {
      result.failure = "the drop did not run to its end";
      return result;
    }
    result.ok = true;
    return result;
  };
  const hostclient::DropRun run = RunHost(
      world, [&] { return std::make_unique<hostclient::TcpLink>("127.0.0.1", port, 5000); }, startAndWait,
      [&] {
        for (unsigned i = 0; !drop && i < drops.GetDataSetCount(); ++i)
          if (auto* found = dynamic_cast<CXCPProbeDropAcquisition*>(drops.GetDataSetAt(i)))
            drop = std::dynamic_pointer_cast<CXCPProbeDropAcquisition>(drops.FindById(found->GetId()));
      });
  CMagneticField::SetModelFolder("");
  ASSERT_TRUE(run.ok) << run.failure;
  ASSERT_TRUE(drop);
  EXPECT_DOUBLE_EQ(drop->GetMagneticField().GetHorizontalIntensity(), field.GetHorizontalIntensity());
  std::size_t compared = 0;
  for (const CXCPRecord& record : drop->GetXCPProcessing().GetRecords()) {
    if (!record.HasDropIndex() || record.GetDropTime() < 3.0 || record.GetDepth() > 60.0) continue;
    const double depth = record.GetDepth();
    EXPECT_NEAR(record.GetVelocityNorthSouth(), 0.20 - 0.10 * depth / 300.0, 0.01) << depth;
    EXPECT_NEAR(record.GetVelocityEastWest(), -0.10 + 0.40 * depth / 300.0, 0.01) << depth;
    ++compared;
  }
  EXPECT_GT(compared, 50u);
}

}  // namespace
