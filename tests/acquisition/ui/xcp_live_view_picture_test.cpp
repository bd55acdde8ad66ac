// A picture of the live XCP view over samples made as the simulated unit makes them: temperature falling and
// the current turning with depth, in a field of 27000 nT horizontal and 40000 nT vertical.
#include <gtest/gtest.h>

#include <QLabel>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "acquisition/xcp_raw_record.h"
#include "app/app_fakes.h"
#include "probes/xcp/probe_xcp_drop.h"
#include "probes/xcp/ui/probe_xcp_drop_frame.h"
#include "unit_simulator_records.h"

namespace {

TEST(XCPLiveView, PictureOfADropInProgress) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  CXCPProbeConfigurationSea probe;
  ASSERT_TRUE(probe.SetCustomFallRateCoefficients(0.0, 4.276, -0.00063));
  auto drop = std::dynamic_pointer_cast<CXCPProbeDropAcquisition>(
      probe.CreateProbeDropAcquisition(&run.application, configuration));
  ASSERT_TRUE(drop->GetMagneticField().SetCustomValues(27000.0, 0.0, 40000.0));
  CXCPProcessing& processing = drop->GetXCPProcessing();
  // 3 s before the probe turns, then 120 s of fall: about 500 m.
  for (int n = 0; n < 1230; ++n) {
    const double after = n / 10.0 - 3.0;
    const bool spinning = after >= 0.0;
    const double depth = spinning ? 4.276 * after - 0.00063 * after * after : 0.0;
    const double temperature = 4.0 + 16.0 * std::exp(-depth / 150.0);
    const double north = 0.25 * std::sin(depth / 90.0);
    const double east = -0.15 + 0.2 * std::cos(depth / 130.0);
    const auto c = unitsim::detail::XcpChannelsFor(temperature, north, east,
                                                   spinning ? 4.276 - 2.0 * 0.00063 * after : 0.0, 27000.0, 40000.0);
    const double rotation = spinning ? 16.0 : 5.0;
    processing.ProcessRecord(CXCPRawRecord(
        n, {1e-3, 1e-3, 1e-3, c.temperature_frequency, rotation, rotation, spinning ? c.e_deviation : 0.0,
            spinning ? c.h_deviation : 0.0, spinning ? c.quadrature : 0.0, spinning ? c.real : 0.0}));
  }
  ASSERT_EQ(processing.GetState(), CXCPProcessing::PhaseLaunched);
  drop->SetInProgressState();
  TXCPProbeDropAcquisitionFrame frame(*drop);
  frame.resize(1200, 800);
  frame.Refresh();
  frame.OnNewData();
  EXPECT_NE(frame.LabelVelocityNorthSouth->text(), QStringLiteral("//"));
  if (const char* dir = std::getenv("PELAGON_SCREENSHOT_DIR")) {
    frame.show();
    EXPECT_TRUE(frame.grab().save(QString::fromUtf8(dir) + QStringLiteral("/xcp_live_drop.png")));
  }
}

}  // namespace
