#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dataset/artifacts_data_id.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/graph/graphgenerator_painter.h"
#include "displays/veruduvizez_display_factory.h"
#include "probes/probe_drop.h"

namespace profile_drawing_test {

namespace {

namespace DataId = VerudUvizez::DataId;

std::string DataFile(const std::string& name) {
  const char* root = std::getenv("PELAGON_TEST_DATA");
  return std::string(root ? root : PELAGON_TEST_DATA_DIR) + "/displays/data/" + name;
}

// The small fixed drop: depth and temperature of six records one second apart.
void FillSmallDrop(CTableDataSet& drop) {
  const double depth[] = {0, 20, 40, 60, 80, 100};
  const double temperature[] = {20, 18, 15, 10, 8, 7};
  for (int i = 0; i < 6; ++i) drop.AddRecord(i, {{DataId::Depth, depth[i]}, {DataId::Temperature, temperature[i]}});
}

struct Graph {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CGraphGeneratorDisplay display{&manager, &factory};
  CGraphGeneratorPainter painter{display, manager};

  // Temperature (-2 to 30) against depth (0 to 100).
  std::shared_ptr<CProfile> AddTemperatureProfile() {
    auto profile = std::make_shared<CProfile>(&factory);
    CProfileConfiguration& c = profile->GetConfiguration();
    c.SetVerticalData(DataId::Depth);
    c.SetVerticalMaximum(100);
    c.SetName("T");
    display.AddProfile(profile);
    return profile;
  }
};


}  // namespace

TEST(ProfileDrawing, SmallDropMatchesTheRecordedCalls) {
  Graph graph;
  CTableDataSet drop("Drop 1");
  FillSmallDrop(drop);
  graph.manager.Add(&drop);
  graph.AddTemperatureProfile();
  const CProfile::TPlotRect rect = graph.painter.ComputePlotRectangle(400, 300, -11);
  EXPECT_EQ(rect.Left, 66);
  EXPECT_EQ(rect.Top, 10);
  EXPECT_EQ(rect.Right, 390);
  EXPECT_EQ(rect.Bottom, 267);
  graph.painter.SetPlotRectangle(rect);
  CRecordingCanvas canvas;
  graph.painter.ClearBitmap(canvas, 400, 300);
  graph.painter.DrawPlot(canvas, rect);

  // Points by hand: x = 66 + (t + 2) / 32 * 324, y = 10 + depth / 100 * 257, truncated.
  const std::vector<std::string> curve = CurveLines(canvas, "800000/1");
  const std::vector<std::string> expected = {"line 288,10,268,61 pen=800000/1", "line 268,61,238,112 pen=800000/1",
                                             "line 238,112,187,164 pen=800000/1", "line 187,164,167,215 pen=800000/1",
                                             "line 167,215,157,267 pen=800000/1"};
  // The last record of the finished drop belongs to the curve.
  EXPECT_EQ(curve, expected);

  if (std::getenv("PELAGON_WRITE_GOLDEN")) std::ofstream(DataFile("profile_small_drop.calls"), std::ios::binary) << canvas.Text();
  std::ifstream golden(DataFile("profile_small_drop.calls"), std::ios::binary);
  ASSERT_TRUE(golden.is_open()) << DataFile("profile_small_drop.calls");
  std::stringstream text;
  text << golden.rdbuf();
  EXPECT_EQ(canvas.Text(), text.str());
}

TEST(ProfileDrawing, NewRecordsContinueTheCurve) {
  Graph graph;
  CTableDataSet drop("Drop 1");
  for (int i = 0; i < 3; ++i) drop.AddRecord(i, {{DataId::Depth, i * 20.0}, {DataId::Temperature, 10.0}});
  graph.manager.Add(&drop);
  auto profile = graph.AddTemperatureProfile();
  profile->SetPlotRectangle(0, 0, 320, 100);
  CRecordingCanvas first;
  profile->DrawDataSet(first, drop);
  EXPECT_EQ(CurveLines(first, "800000").size(), 2u);

  drop.AddRecord(3, {{DataId::Depth, 60}, {DataId::Temperature, 10.0}});
  drop.AddRecord(4, {{DataId::Depth, 80}, {DataId::Temperature, 10.0}});
  CRecordingCanvas next;
  profile->DrawNewRecords(next, drop);
  // Only the new pieces, joined to the last point drawn before: depth 40 to 60 and 60 to 80.
  EXPECT_EQ(CurveLines(next, "800000"),
            (std::vector<std::string>{"line 120,40,120,60 pen=800000/1", "line 120,60,120,80 pen=800000/1"}));
  CRecordingCanvas idle;
  profile->DrawNewRecords(idle, drop);
  EXPECT_TRUE(CurveLines(idle, "800000").empty());

  // A data set of one record draws nothing; a gap in the vertical column breaks the line.
  CTableDataSet gap("Gap");
  gap.AddRecord(0, {{DataId::Depth, 0}, {DataId::Temperature, 1}});
  gap.AddRecord(1, {{DataId::Temperature, 2}});
  gap.AddRecord(2, {{DataId::Depth, 40}, {DataId::Temperature, 3}});
  gap.AddRecord(3, {{DataId::Depth, 60}, {DataId::Temperature, 4}});
  graph.manager.Add(&gap);
  CRecordingCanvas broken;
  profile->DrawDataSet(broken, gap);
  EXPECT_EQ(CurveLines(broken, "000080").size(), 1u) << broken.Text();
}

// Line styles are shared by every curve of a profile: a new piece of one drop's curve joins that drop's last
// point, never the last point another drop's curve left in the style.
TEST(ProfileDrawing, NewRecordsNeverJoinAnotherDropsCurve) {
  Graph graph;
  CTableDataSet a("A"), b("B");
  for (int i = 0; i < 3; ++i) {
    a.AddRecord(i, {{DataId::Depth, i * 20.0}, {DataId::Temperature, 10.0}});
    b.AddRecord(i, {{DataId::Depth, i * 20.0}, {DataId::Temperature, 20.0}});
  }
  graph.manager.Add(&a);
  graph.manager.Add(&b);
  auto profile = graph.AddTemperatureProfile();
  profile->SetPlotRectangle(0, 0, 320, 100);
  CRecordingCanvas whole;
  profile->DrawDataSet(whole, a);
  profile->DrawDataSet(whole, b);
  a.AddRecord(3, {{DataId::Depth, 60}, {DataId::Temperature, 10.0}});
  CRecordingCanvas next;
  profile->DrawNewRecords(next, a);
  EXPECT_EQ(CurveLines(next, ""), (std::vector<std::string>{"line 120,40,120,60 pen=800000/1"}));
}

// With the records before the launch hidden, a live drop draws nothing of them: no point while it has not
// launched, and its curve begins at the launch record once the launch is found, also when that record
// arrived before the last pass.
TEST(ProfileDrawing, LiveDropCurveBeginsAtTheLaunchFound) {
  Graph graph;
  CTableDataSet drop("Drop 1");
  drop.intAttributes = {{ProbeDropAttribute::LaunchIndex, -1}, {ProbeDropAttribute::TerminationIndex, -1}};
  for (int i = 0; i < 5; ++i) drop.AddRecord(i, {{DataId::Depth, i * 10.0}, {DataId::Temperature, 10.0}});
  graph.manager.Add(&drop);
  auto profile = graph.AddTemperatureProfile();
  profile->GetConfiguration().SetDisplayDataPriorToLaunch(false);
  profile->SetPlotRectangle(0, 0, 320, 100);
  CRecordingCanvas before;
  profile->DrawNewRecords(before, drop);
  EXPECT_TRUE(CurveLines(before, "").empty());

  drop.intAttributes[ProbeDropAttribute::LaunchIndex] = 2;
  for (int i = 5; i < 9; ++i) drop.AddRecord(i, {{DataId::Depth, i * 10.0}, {DataId::Temperature, 10.0}});
  CRecordingCanvas after;
  profile->DrawNewRecords(after, drop);
  const std::vector<std::string> lines = CurveLines(after, "");
  ASSERT_EQ(lines.size(), 6u) << after.Text();  // records 2 to 8
  EXPECT_EQ(lines.front(), "line 120,20,120,30 pen=800000/1");

  // A launch found later than the records drawn so far starts the curve afresh at it.
  drop.intAttributes[ProbeDropAttribute::LaunchIndex] = 11;
  for (int i = 9; i < 14; ++i) drop.AddRecord(i, {{DataId::Depth, i * 5.0}, {DataId::Temperature, 10.0}});
  CRecordingCanvas moved;
  profile->DrawNewRecords(moved, drop);
  EXPECT_EQ(CurveLines(moved, ""),
            (std::vector<std::string>{"line 120,55,120,60 pen=800000/1", "line 120,60,120,65 pen=800000/1"}));
}

// The vertical value of a point is the one found by the record's key: a record that repeats the key of the
// one before takes that one's depth, not its own (the walk along the records must not shortcut the search
// there).
TEST(ProfileDrawing, RepeatedKeyTakesTheValueItsKeyFinds) {
  Graph graph;
  CTableDataSet drop("Drop 1");
  const double keys[] = {0, 1, 1, 2, 3};
  const double depth[] = {0, 20, 40, 60, 80};
  const double temperature[] = {20, 18, 15, 10, 8};
  for (int i = 0; i < 5; ++i) drop.AddRecord(keys[i], {{DataId::Depth, depth[i]}, {DataId::Temperature, temperature[i]}});
  graph.manager.Add(&drop);
  graph.AddTemperatureProfile();
  const CProfile::TPlotRect rect = graph.painter.ComputePlotRectangle(400, 300, -11);
  graph.painter.SetPlotRectangle(rect);
  CRecordingCanvas canvas;
  graph.painter.DrawPlot(canvas, rect);
  EXPECT_EQ(CurveLines(canvas, "800000/1"),
            (std::vector<std::string>{"line 288,10,268,61 pen=800000/1", "line 268,61,238,61 pen=800000/1",
                                      "line 238,61,187,164 pen=800000/1", "line 187,164,167,215 pen=800000/1"}));
}

TEST(ProfileDrawing, LayoutEntriesAndColours) {
  CVerudUvizezGraphGeneratorFactory factory;
  CProfile profile(&factory);
  profile.GetConfiguration().SetHorizontalAxisPosition(CProfileConfiguration::hapBottom1Right);
  profile.SetPlotRectangle(10, 10, 610, 410);
  EXPECT_DOUBLE_EQ(profile.GetConfiguration().GetHorizontalScale().PixelExtent, 288);
  EXPECT_DOUBLE_EQ(profile.GetConfiguration().GetHorizontalScale().PixelOrigin, 322);
  EXPECT_DOUBLE_EQ(profile.GetConfiguration().GetVerticalScale().PixelExtent, 400);
  EXPECT_DOUBLE_EQ(profile.GetConfiguration().GetVerticalScale().PixelOrigin, 410);

  std::vector<std::unique_ptr<CTableDataSet>> sets;
  for (const char* name : {"b", "A", "a"}) {
    sets.push_back(std::make_unique<CTableDataSet>(name));
    profile.AddDataSet(*sets.back());
  }
  std::vector<std::string> order;
  for (auto it = profile.EntriesBegin(); it != profile.EntriesEnd(); ++it) order.push_back(it->mName);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "a", "b"}));
  profile.AddDataSet(*sets.front());  // known already: nothing changes
  for (int i = 3; i < 25; ++i) {
    sets.push_back(std::make_unique<CTableDataSet>("s"));
    profile.AddDataSet(*sets.back());
  }
  sets.push_back(std::make_unique<CTableDataSet>("26th"));
  profile.AddDataSet(*sets.back());
  auto late = profile.FindEntry(sets.back()->GetId());
  EXPECT_EQ(late->mColor, 0);
  EXPECT_EQ(late->mLineStyle, 0);
  profile.RemoveDataSet(sets[0]->GetId());
  sets.push_back(std::make_unique<CTableDataSet>("next"));
  profile.AddDataSet(*sets.back());
  EXPECT_EQ(profile.FindEntry(sets.back()->GetId())->mColor, 0x800000);

  // Two drops of one name: the second to leave gives back its own colour, not the first one's.
  CProfile twins(&factory);
  CTableDataSet first("Drop"), second("Drop"), third("Third");
  twins.AddDataSet(first);
  twins.AddDataSet(second);
  twins.RemoveDataSet(second.GetId());
  twins.AddDataSet(third);
  EXPECT_EQ(twins.FindEntry(first.GetId())->mColor, 0x800000);
  EXPECT_EQ(twins.FindEntry(third.GetId())->mColor, 0x000080);
}

TEST(ProfileAxes, RowsTitlesAndHiddenAxes) {
  CVerudUvizezGraphGeneratorFactory factory;
  struct Case {
    const char* name;
    CProfileConfiguration::EHAxisLabelPosition position;
    int plotTop, plotBottom;
    std::string axisLine, firstTick, title;
  };
  const std::vector<Case> cases = {
      {"Bottom 1 - Center", CProfileConfiguration::hapBottom1Center, 100, 400, "line 66,404,366,404", "line 66,404,66,408",
       ",420 "},
      {"Top 2 - Left", CProfileConfiguration::hapTop2Left, 100, 400, "line 66,60,210,60", "line 66,60,66,44", ",32 "},
  };
  for (const Case& c : cases) {
    CProfile profile(&factory);
    CProfileConfiguration& config = profile.GetConfiguration();
    config.SetHorizontalMinimum(0);
    config.SetHorizontalMaximum(100);
    config.SetHorizontalAxisPosition(c.position);
    config.SetDisplayHorizontalScaleLines(false);
    config.SetDisplayVerticalScaleLines(false);
    config.SetVerticalAxisPosition(CProfileConfiguration::vapLeft);
    profile.SetPlotRectangle(66, c.plotTop, 366, c.plotBottom);
    CRecordingCanvas canvas;
    profile.DrawAxes(canvas, {66, c.plotTop, 366, c.plotBottom}, -1);
    const std::string all = canvas.Text();
    EXPECT_NE(all.find(c.axisLine), std::string::npos) << c.name << "\n" << all;
    EXPECT_NE(all.find(c.firstTick), std::string::npos) << c.name;
    EXPECT_NE(all.find(c.title + "font=8/800000/esc0 'Temperature"), std::string::npos) << c.name << "\n" << all;
    // The vertical title, turned upwards, starts 8 sizes left of the plot.
    EXPECT_NE(all.find("text 2,"), std::string::npos) << c.name;
    EXPECT_NE(all.find("/esc900 '"), std::string::npos) << all;
  }
  CProfile hidden(&factory);
  hidden.GetConfiguration().SetHorizontalAxisPosition(CProfileConfiguration::hapHidden);
  hidden.GetConfiguration().SetVerticalAxisPosition(CProfileConfiguration::vapHidden);
  hidden.GetConfiguration().SetDisplayHorizontalScaleLines(false);
  hidden.GetConfiguration().SetDisplayVerticalScaleLines(false);
  CRecordingCanvas nothing;
  hidden.DrawAxes(nothing, {66, 10, 366, 400}, -1);
  EXPECT_TRUE(nothing.calls.empty());
}

}  // namespace profile_drawing_test
