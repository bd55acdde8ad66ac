// The XCTD drop views: the table (hidden below 100 records), cells by data mode, the live readouts, the
// launch timer and the manual launch button; and a picture of the live view.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_fakes.h"
#include "probes/xctd/probe_xctdtsk_drop.h"
#include "probes/xctd/probe_xctdtsk_frame_sync.h"
#include "probes/xctd/ui/probe_xctdtsk_drop_frame.h"
#include "probes/xctd/xctd_test_support.h"

namespace {

using namespace xctd_test;

// The probe's EEPROM, then n frames in the water: 15 °C (count 2048) and 30 mS/cm (count 2048).
void Feed(CXCTDTSKProbeDropAcquisition& drop, int n) {
  for (std::uint32_t f : ProbeEEPROM{}.Transmission()) drop.AddRawWord(f);
  for (int i = 0; i < n; ++i) drop.AddRawWord(XCTDTSKFrame::MakeFrame(2048 + (i / 10) % 5, 2048 - i / 4));
}

std::shared_ptr<CXCTDTSKProbeDropAcquisition> NewDrop(app_test::CHeadlessRun& run, const XCTDTSKModel& model,
                                                      CProbeDropConfiguration& configuration) {
  auto probe = NewXCTDTSKPrototype(model);
  return std::dynamic_pointer_cast<CXCTDTSKProbeDropAcquisition>(
      probe->CreateProbeDropAcquisition(&run.application, configuration));
}

TEST(XCTDDropView, TableShownFromOneHundredRecords) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = NewDrop(run, XCTDTSKModels::XCTD01, configuration);
  Feed(*drop, 99 + 32);  // 99 records through both filters
  TXCTDTSKProbeDropFrame frame(*drop);
  frame.Refresh();
  EXPECT_EQ(drop->GetXCTDProcessing().GetRecordList().size(), 99u);
  EXPECT_EQ(frame.GetRecordCount(), 0);
  drop->AddRawWord(XCTDTSKFrame::MakeFrame(2048, 2048));
  EXPECT_EQ(frame.GetRecordCount(), 100);
  ASSERT_EQ(frame.GetColumnCount(), 8);
  const char* headings[] = {"Acquisition Time (mm:ss.x)", "Drop Time (mm:ss.x)", "Depth (m)", "Temperature (\u00B0C)",
                            "Conductivity (mS/cm)"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(frame.GetColumnHeading(i).toStdString(), headings[i]) << i;
  EXPECT_EQ(frame.GetColumnHeading(8), QString());
  EXPECT_EQ(frame.GetCellText(0, 3), QStringLiteral("15.000"));
  EXPECT_EQ(frame.GetCellText(0, 4), QStringLiteral("30.00"));
  EXPECT_EQ(frame.GetCellText(0, 2), QStringLiteral("0.00"));
  EXPECT_EQ(frame.GetCellText(0, 8), QString());
  EXPECT_EQ(frame.GetCellText(100, 0), QString());
}

TEST(XCTDDropView, LivePanelTimerAndLaunchButton) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto sea = NewDrop(run, XCTDTSKModels::XCTD01, configuration);
  TXCTDTSKProbeDropAcquisitionFrame frame(*sea);
  EXPECT_EQ(frame.LabelLaunchTimer->text(), QStringLiteral("00:05:00"));
  EXPECT_TRUE(frame.ButtonLaunch->isHidden());
  EXPECT_FALSE(frame.LabelLaunchTimer->isHidden());
  EXPECT_EQ(frame.LabelTemperature->text(), QStringLiteral("//"));
  for (std::uint32_t f : ProbeEEPROM{}.Transmission()) sea->AddRawWord(f);
  frame.Refresh();
  EXPECT_EQ(frame.LabelRecordCount->text(), QStringLiteral("0 / 73"));

  auto air = NewDrop(run, XCTDTSKModels::XCTD01Air, configuration);
  TXCTDTSKProbeDropAcquisitionFrame airFrame(*air);
  EXPECT_FALSE(airFrame.ButtonLaunch->isHidden());
  EXPECT_TRUE(airFrame.LabelLaunchTimer->isHidden());
  EXPECT_TRUE(airFrame.LabelLaunchTimerLabel->isHidden());
}

// A picture of a live sea drop a few hundred records in, for a person to look at (PELAGON_SCREENSHOT_DIR).
TEST(XCTDDropView, LiveViewPicture) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = NewDrop(run, XCTDTSKModels::XCTD01, configuration);
  Feed(*drop, 400);
  TXCTDTSKProbeDropAcquisitionFrame frame(*drop);
  frame.resize(1000, 700);
  frame.Refresh();
  frame.OnNewData();
  EXPECT_EQ(frame.LabelRecordCount->text(), QStringLiteral("368 / 473"));
  if (const char* dir = std::getenv("PELAGON_SCREENSHOT_DIR")) {
    frame.show();
    EXPECT_TRUE(frame.grab().save(QString::fromUtf8(dir) + QStringLiteral("/xctd_live_view.png")));
  }
}

}  // namespace
