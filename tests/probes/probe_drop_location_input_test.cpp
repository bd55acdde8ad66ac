/*
 * Sends NMEA sentences over loopback UDP to the application's location input and checks the
 * position that a started drop stores. A void RMC sentence comes first, then a GGA sentence with a
 * fix, and a drop is started after each. Before each start the driver runs until the input shows
 * the sentence's effect.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "devices/comm_socket_configuration.h"
#include "foundation/invalid_value.h"
#include "location/location_input.h"
#include "probes/probe_drop_test_run.h"
#include "support/loopback_peers.h"
#include "support/nmea_sentence.h"

namespace {

using pelagon_test::FreeUdpPort;

// True says only that the datagram was sent; UDP does not confirm arrival, so callers must wait on
// the input.
bool SendDatagram(std::uint16_t port, const std::string& datagram) {
  return pelagon_test::UdpSender("127.0.0.1").SendTo(port, datagram);
}

// A sentence as a receiver sends it, line end included.
std::string Sentence(const std::string& body) { return pelagon_test::Sentence(body) + "\r\n"; }

TEST(LiveDropWithLocationInput, PositionsArrivingOverUdpBecomeTheLaunchPosition) {
  drop_test::CDropRun run;
  CLocationInput& input = *run.App().GetLocationInput();
  // The input's own UDP device rather than the run's portless one.
  input.Disable();
  input.SetDeviceFactory({});
  const std::uint16_t port = FreeUdpPort();
  ASSERT_NE(port, 0);
  input.SetUDPInput();
  input.GetUDPConfiguration().ParseIPAddress("127.0.0.1");
  input.GetUDPConfiguration().SetPort(port);
  input.EnableRMC();
  ASSERT_TRUE(input.Enable());

  // A receiver without a fix yet: the drop stores no position, never 0°N 0°E.
  ASSERT_TRUE(SendDatagram(port, Sentence("GNRMC,101500.00,V,,,,,,,170926,,,N")));
  // Without this wait the drop could start before the sentence arrived, and the invalid latitude
  // would prove nothing.
  ASSERT_TRUE(run.driver.RunUntil([&] { return input.GetRecordCount() == 1; }, 10000));
  auto early = run.StartedDrop();
  ASSERT_TRUE(early);
  EXPECT_TRUE(IsInvalidValue(early->information.GetLatitude()));

  ASSERT_TRUE(SendDatagram(port, Sentence("GNGGA,101501.00,3751.6500,S,14507.3600,E,1,09,0.9,12.5,M,,M,,")));
  ASSERT_TRUE(run.driver.RunUntil(
      [&] {
        double latitude = 0, longitude = 0, depth = 0, offset = 0;
        return input.GetPosition(latitude, longitude, depth, offset, 10);
      },
      10000));
  auto drop = run.StartedDrop();
  ASSERT_TRUE(drop);
  // Zeros fail both checks below if an attribute is not written.
  double latitude = 0.0, longitude = 0.0;
  drop->GetAttributeDouble(ProbeDropAttribute::Latitude, &latitude);
  drop->GetAttributeDouble(ProbeDropAttribute::Longitude, &longitude);
  // NMEA packs degrees and minutes together: 3751.6500 S is 37° 51.65', so -37.860833, south being
  // negative.
  EXPECT_NEAR(latitude, -(37 + 51.65 / 60), 1e-9);
  EXPECT_NEAR(longitude, 145 + 7.36 / 60, 1e-9);
  input.Disable();
}

}  // namespace
