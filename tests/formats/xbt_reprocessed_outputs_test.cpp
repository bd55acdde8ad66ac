// An XBT drop processed again after new fall-rate coefficients and a new terminal depth is one profile
// everywhere: the table's depths, the graph's points and read-outs, the termination and the duration, and
// what the FM 63, export data file and BUFR services write all come from the new equation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bufr/wmobufr_messaging.h"
#include "dataset/artifacts_data_id.h"
#include "dataset/data_set_manager.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/veruduvizez_display_factory.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "dropfiles/probe_drop_file_wmobufrmsg.h"
#include "fm63/fm63_decoder.h"
#include "fm63/fm63_messaging.h"
#include "framework/system_navigator.h"
#include "messaging/formats/pelagon_edf3.h"
#include "probes/xbt/xbt_drop_run.h"
#include "support/session_bytes.h"
#include "support/test_home.h"

namespace xbt_reprocessed_outputs_test {
namespace {

namespace DataId = VerudUvizez::DataId;

constexpr double kNewLinear = 6.0;  // the T-7's own is 6.472: 400 m comes about 5 s later
constexpr double kNewTerminalDepth = 400.0;

// The new profile as the table shows it: the launched records' depths by the coefficients in use and their
// temperatures.
struct Profile {
  std::vector<double> depth, temperature;
  // The temperature at a depth, between the two records around it.
  double TemperatureAt(double z) const {
    for (std::size_t i = 0; i + 1 < depth.size(); ++i)
      if (depth[i] <= z && z <= depth[i + 1])
        return temperature[i] + (z - depth[i]) / (depth[i + 1] - depth[i]) * (temperature[i + 1] - temperature[i]);
    return -1000.0;
  }
};

struct Outputs : xbt_test::CXBTDropRun {
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::shared_ptr<CWMOFM63Messaging> fm63 = std::make_shared<CWMOFM63Messaging>(&drops);
  std::shared_ptr<CPelagonEDF3Messaging> edf = std::make_shared<CPelagonEDF3Messaging>(&drops);
  std::shared_ptr<CWMOBUFRXBTMessaging> bufr = std::make_shared<CWMOBUFRXBTMessaging>(&drops);
  std::string folder = pelagon_test::MakeTempDir("reprocessed");

  Outputs() {
    fm63->SetName("FM 63");
    edf->SetName("Export");
    bufr->SetName("BUFR");
  }
  ~Outputs() {
    fm63.reset();
    edf.reset();
    bufr.reset();
    driver.ProcessPending();
  }
  static void Describe(CXBTModelProbeDrop& drop) {
    CProbeDropInformation& information = drop.GetInformation();
    information.SetDropDate(2024, 3, 7);
    information.SetDropTime(14, 5, 9);
    information.SetPositionAndDepth(-35.1234, 150.512, 4321.0, InvalidValue);
    information.SetProbeSerialNumber("1234567");
    information.SetDeviceTypeName("ZR40 Ethernet");
    information.GetCustomFields().AddField("WMO ID", "", "VRXY7");
  }
  // An ended T-7 drop of 90 s after the launch (some 560 m on the T-7's equation) through a thermocline, so
  // that the FM 63 message has levels all the way down.
  std::shared_ptr<CXBTModelProbeDrop> EndedDrop() {
    auto drop = std::dynamic_pointer_cast<CXBTModelProbeDrop>(t7->CreateProbeDrop(&App()));
    for (int i = 0; i < 5; ++i) drop->GetXBTProcessing().AddSample(30000.0);
    for (int i = 0; i < 900; ++i)
      drop->GetXBTProcessing().AddSample(xbt_test::ResistanceFor(6.0 + 19.0 * std::exp(-i / 250.0)));
    drop->GetXBTProcessing().TerminateAtLastRecord();
    Describe(*drop);
    return drop;
  }
  // Processes the drop again with the new coefficient and terminal depth; the services see the change.
  void ProcessAgain(CXBTModelProbeDrop& drop) {
    drop.GetXBTConfiguration().SetCustomCoefficientB(kNewLinear);
    drop.GetXBTConfiguration().SetCustomTerminalDepth(kNewTerminalDepth);
    drop.Reprocess();
    driver.ProcessPending();
  }
  // That drop written to an export data file and opened again, as File > Open does.
  std::shared_ptr<CXBTModelProbeDrop> StoredDrop() {
    auto live = EndedDrop();
    drops.AddElement(live);
    driver.ProcessPending();
    const std::string path = folder + "/stored.edf";
    std::ofstream(path, std::ios::binary) << SessionBytes(*edf, *live);
    CProbeDropFile::CProgressDisplay progress;
    std::unique_ptr<CProbeDropFile> reader = CreateProbeDropFileReader(path, progress);
    EXPECT_TRUE(reader);
    if (!reader) return nullptr;
    auto opened = std::dynamic_pointer_cast<CXBTModelProbeDrop>(t7->CreateProbeDrop(&App()));
    opened->SetInformation(*reader);
    Describe(*opened);
    drops.AddElement(opened);
    driver.ProcessPending();
    return opened;
  }
  std::unique_ptr<CProbeDropFile> ReadBack(const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    CProbeDropFile::CProgressDisplay progress;
    return CreateProbeDropFileReader(path, progress);
  }
};

// What the drop holds after it was processed again: every depth column, the termination and the duration
// from the new equation, and the profile up to the termination.
void ExpectTheNewProfileInTheDrop(CXBTModelProbeDrop& drop, Profile& profile) {
  const CXBTProcessing& processing = drop.GetXBTProcessing();
  const auto& records = processing.GetRecordContainer();
  CDataWrapper* depthColumn = drop.GetDataWrapper(DataId::Depth);
  ASSERT_TRUE(depthColumn);
  int expectedTermination = -1;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const CXBTRecord& r = records[i];
    if (!r.HasDropIndex()) continue;
    // The table shows the depth by the coefficients in use; the graphs and the services read the depth column.
    const double t = r.GetDropTime();
    ASSERT_NEAR(r.GetDepthCustom(), kNewLinear * t - 0.00216 * t * t, 1e-9) << i;
    ASSERT_EQ(depthColumn->GetValueAt(static_cast<unsigned>(i)), r.GetDepthCustom()) << i;
    if (expectedTermination == -1 && r.GetDepthCustom() >= kNewTerminalDepth)
      expectedTermination = static_cast<int>(i);
    if (expectedTermination == -1 || static_cast<int>(i) == expectedTermination) {
      profile.depth.push_back(r.GetDepthCustom());
      profile.temperature.push_back(r.GetTemperature());
    }
  }
  EXPECT_NE(expectedTermination, -1);
  EXPECT_EQ(processing.GetTerminationIndex(), expectedTermination);
  if (expectedTermination != -1)
    EXPECT_EQ(processing.GetDropDuration(), records[static_cast<std::size_t>(expectedTermination)].GetDropTime());
}

// The drop view's temperature graph against depth: its lowest point and its "Last Value" read-out are the
// table's, and the cursor finds the table's depth of a record.
void ExpectTheGraphOfTheNewProfile(CXBTModelProbeDrop& drop) {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CGraphGeneratorDisplay display{&manager, &factory};
  manager.Add(&drop);
  auto profile = std::make_shared<CProfile>(&factory);
  CProfileConfiguration& c = profile->GetConfiguration();
  c.SetHorizontalData(DataId::Temperature);
  c.SetVerticalData(DataId::Depth);
  c.SetHorizontalMinimum(0.0);
  c.SetHorizontalMaximum(30.0);
  c.SetVerticalMinimum(0.0);
  c.SetVerticalMaximum(1000.0);
  c.SetName("graph");
  display.AddProfile(profile);
  profile->SetPlotRectangle(0, 0, 400, 1000);
  const auto pixel = [&c](double depth) {
    return static_cast<int>(c.GetVerticalLocator()->ValueToPixel(depth, c.GetVerticalScale()));
  };
  const auto& records = drop.GetXBTProcessing().GetRecordContainer();
  CRecordingCanvas canvas;
  profile->DrawDataSet(canvas, drop);
  int bottom = -1;
  for (const std::string& line : CurveLines(canvas, "")) {
    int x1, y1, x2, y2;
    if (std::sscanf(line.c_str(), "line %d,%d,%d,%d", &x1, &y1, &x2, &y2) == 4) bottom = std::max({bottom, y1, y2});
  }
  EXPECT_NEAR(bottom, pixel(records.back().GetDepthCustom()), 1);
  EXPECT_EQ(profile->FormatLastVerticalValue(drop), c.FormatVerticalValue(records.back().GetDepthCustom()));
  const CXBTRecord& middle = records[records.size() / 2];
  double h = 0, v = 0;
  ASSERT_TRUE(profile->FindPointAlongHorizontalLine(drop, pixel(middle.GetDepthCustom()), h, v));
  EXPECT_NEAR(v, middle.GetDepthCustom(), 1.5);  // a pixel is a metre here
  manager.Remove(&drop);
}

void ExpectTheServicesToWriteTheNewProfile(Outputs& run, CXBTModelProbeDrop& drop, const Profile& profile) {
  const double last = profile.depth.back();
  {
    SCOPED_TRACE("FM 63");
    const fm63_test::Report report = fm63_test::Decode(SessionBytes(*run.fm63, drop));
    ASSERT_GT(report.levels.size(), 2u);
    for (const fm63_test::Level& level : report.levels) {
      SCOPED_TRACE(level.depth);
      ASSERT_LE(level.depth, std::lround(last));
      if (level.depth > 0 && level.depth < last - 1.0)
        EXPECT_NEAR(level.value, profile.TemperatureAt(level.depth), 0.2);
    }
    EXPECT_NEAR(report.levels.back().depth, last, 1.0);
  }
  {
    // The export data file: a depth and a temperature per row, down to the new termination.
    SCOPED_TRACE("export data file");
    std::unique_ptr<CProbeDropFile> reader = run.ReadBack("drop.edf", SessionBytes(*run.edf, drop));
    ASSERT_TRUE(reader);
    const int n = static_cast<int>(reader->GetPointCount());
    ASSERT_GT(n, 100);
    double deepest = 0.0;
    for (int i = 0; i < n; ++i) {
      const double z = reader->GetDepthAt(i);
      if (IsInvalidValue(z) || z <= 1.0) continue;
      deepest = std::max(deepest, z);
      if (z < last - 1.0) EXPECT_NEAR(reader->GetTemperatureAt(i), profile.TemperatureAt(z), 0.1) << z;
    }
    EXPECT_NEAR(deepest, last, 0.5);
  }
  {
    // The BUFR message: a temperature every 0.1 s from the launch, as many as the new profile has records.
    SCOPED_TRACE("BUFR");
    std::unique_ptr<CProbeDropFile> reader = run.ReadBack("drop.bufr", SessionBytes(*run.bufr, drop));
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->GetPointCount(), profile.temperature.size());
    for (std::size_t i = 0; i < profile.temperature.size(); ++i)
      ASSERT_NEAR(reader->GetTemperatureAt(static_cast<int>(i)), profile.temperature[i], 0.02) << i;
  }
}

TEST(XBTDropProcessedAgain, AnEndedDropIsTheNewProfileEverywhere) {
  Outputs run;
  auto drop = run.EndedDrop();
  run.drops.AddElement(drop);
  run.driver.ProcessPending();
  run.ProcessAgain(*drop);
  Profile profile;
  ExpectTheNewProfileInTheDrop(*drop, profile);
  ASSERT_FALSE(profile.depth.empty());
  ExpectTheGraphOfTheNewProfile(*drop);
  ExpectTheServicesToWriteTheNewProfile(run, *drop, profile);
}

TEST(XBTDropProcessedAgain, AStoredExportDataFileIsTheNewProfileEverywhere) {
  Outputs run;
  auto drop = run.StoredDrop();
  ASSERT_TRUE(drop);
  run.ProcessAgain(*drop);
  Profile profile;
  ExpectTheNewProfileInTheDrop(*drop, profile);
  ASSERT_FALSE(profile.depth.empty());
  ExpectTheGraphOfTheNewProfile(*drop);
  ExpectTheServicesToWriteTheNewProfile(run, *drop, profile);
}

}  // namespace
}  // namespace xbt_reprocessed_outputs_test
