// A host computer runs an XBT drop end to end: the scripted host client (written from the protocol, in its
// own thread) drives the host remote service over TCP on loopback and over a socat serial pair; the service
// starts the drop on the simulated unit through the application, many times faster than real time.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_timing.h"
#include "devices/device_serial_configuration.h"
#include "devices/device_socket_configuration.h"
#include "host_client.h"
#include "hostremote/hostremote_messaging.h"
#include "hostremote/hostremote_state.h"
#include "hostremote/veruduvizez_hostremote_application.h"
#include "platform/gui_queue.h"
#include "platform/headless_driver.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "support/loopback_peers.h"
#include "hostremote_world.h"
#include "unit_simulator.h"

namespace {

using hostremote_test::FreeTcpPort;
using hostremote_test::World;

// Runs the host's script in its own thread while the GUI thread runs here.
hostclient::DropRun RunHost(World& world, const std::function<std::unique_ptr<hostclient::Link>()>& connect) {
  std::atomic<bool> finished{false};
  hostclient::DropRun result;
  std::thread host([&] {
    std::unique_ptr<hostclient::Link> link = connect();
    hostclient::HostClient client(*link);
    // The service serves a host once its link is up: until then IHR is out of sequence. A bounded retry.
    for (int attempt = 0; attempt < 100; ++attempt) {
      client.Send("QST,PROTOCOL");
      if (client.WaitForBody("STA,PROTOCOL,3.1", 200)) break;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
      client.Send("IHR");
      hostclient::Reply reply;
      if (client.WaitFor([](const hostclient::Reply& r) { return r.Word() == "STA" || r.Word() == "CER"; }, 500,
                         &reply) &&
          reply.Word() == "STA")
        break;
      client.Drain(50);
    }
    client.Send("SHR");  // back to waiting, so that the script's own IHR starts from there
    client.WaitForBody("RCA", 2000);
    result = hostclient::RunDrop(client, 10.0, 60000);
    for (const auto& reply : client.History())
      if (!reply.checksumOk) result.failure += " bad checksum: " + reply.line;
    finished = true;
  });
  world.RunUntil([&] { return finished.load(); }, 90000);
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

}  // namespace
