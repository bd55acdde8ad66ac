#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "dataset/artifacts_data_id.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator_profiles.h"
#include "displays/veruduvizez_display_factory.h"
#include "probes/probe_drop.h"
#include "probes/xbp/probe_xbp_configuration.h"
#include "probes/xbp/probe_xbp_processing.h"
#include "probes/xbp/probe_xbp_record_wrappers.h"

namespace {

namespace DataId = VerudUvizez::DataId;

// Temperature 0 to 100 across x 0..100, depth 0 to 100 down y 0..100.
struct Scaled {
  CVerudUvizezGraphGeneratorFactory factory;
  CProfile profile{&factory};
  CProfileConfiguration& c = profile.GetConfiguration();
  Scaled() {
    c.SetVerticalData(DataId::Depth);
    c.SetHorizontalMinimum(0);
    c.SetHorizontalMaximum(100);
    c.SetVerticalMinimum(0);
    c.SetVerticalMaximum(100);
    profile.SetPlotRectangle(0, 0, 100, 100);
  }
  std::vector<double> Ends() const {
    return {c.GetHorizontalMinimum(), c.GetHorizontalMaximum(), c.GetVerticalMinimum(), c.GetVerticalMaximum()};
  }
};

void ExpectEnds(const std::vector<double>& actual, const std::vector<double>& expected, const char* name) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << name << " end " << i;
}

}  // namespace

TEST(ProfileScaling, ZoomAndPanGestures) {
  struct Case {
    const char* name;
    std::function<void(CProfile&)> act;
    std::vector<double> ends;
  };
  const std::vector<Case> cases = {
      {"zoom out doubles about the middle, cut to the absolute range", [](CProfile& p) { p.ZoomOut(); },
       {-50, 150, -50, 150}},
      {"wheel up in the middle", [](CProfile& p) { p.ZoomInAt(50, 50); }, {5, 95, 5, 95}},
      {"wheel up at the left end", [](CProfile& p) { p.ZoomInAt(0, 50); }, {0, 90, 5, 95}},
      {"wheel down in the middle", [](CProfile& p) { p.ZoomOutAt(50, 50); }, {-5, 105, -5, 105}},
      {"wheel over the gutter", [](CProfile& p) { p.ZoomInAt(150, 50); }, {0, 100, 0, 100}},
      {"zoom to a rectangle", [](CProfile& p) { p.ZoomToRectangle(60, 80, 20, 40); }, {20, 60, 40, 80}},
      {"a rectangle whose sides both lie off the axis", [](CProfile& p) { p.ZoomToRectangle(-20, 10, -5, 20); },
       {0, 100, 0, 100}},
      {"pan: the data follow the mouse", [](CProfile& p) { p.Pan(50, 60, 50, 40); }, {-10, 90, 10, 110}},
  };
  for (const Case& c : cases) {
    Scaled s;
    c.act(s.profile);
    ExpectEnds(s.Ends(), c.ends, c.name);
  }
  // A pan step that would push one end past the absolute range (temperature -200 to 200) moves no end.
  Scaled wide;
  wide.c.SetHorizontalMinimum(-190);
  wide.c.SetHorizontalMaximum(190);
  wide.profile.Pan(10, 90, 50, 50);
  ExpectEnds(wide.Ends(), {-190, 190, 0, 100}, "pan past the absolute range");
}

TEST(ProfileScaling, AnAxisWithoutRangeDrawsNothingAndNeverDivides) {
  CVerudUvizezGraphGeneratorFactory factory;
  CProfile profile(&factory);
  CProfileConfiguration& c = profile.GetConfiguration();
  c.SetHorizontalData(DataId::Resistance);  // no range: 0 to 0
  c.SetVerticalData(DataId::Depth);
  profile.SetPlotRectangle(0, 0, 100, 100);
  CTableDataSet drop("Drop");
  for (int i = 0; i < 4; ++i) drop.AddRecord(i, {{DataId::Depth, i * 10.0}, {DataId::Resistance, 0.0}});
  profile.AddDataSet(drop);
  CRecordingCanvas canvas;
  profile.DrawDataSet(canvas, drop);
  profile.DrawAxes(canvas, {0, 0, 100, 100}, drop.GetId());
  bool clipped = false;
  for (const std::string& call : canvas.calls) {
    if (call.rfind("clip ", 0) == 0) clipped = true;
    if (call == "noclip") clipped = false;
    EXPECT_FALSE(clipped && call.rfind("line", 0) == 0) << call;
    EXPECT_EQ(call.find("nan"), std::string::npos) << call;
  }
  profile.ZoomInAt(50, 50);
  profile.ZoomToRectangle(10, 10, 60, 60);
  profile.Pan(10, 20, 10, 20);
  profile.ZoomOut();
  profile.ScaleToDataSet(drop);
  EXPECT_EQ(c.GetHorizontalMinimum(), 0);
  EXPECT_EQ(c.GetHorizontalMaximum(), 0);
  EXPECT_TRUE(std::isfinite(c.GetVerticalMinimum()) && std::isfinite(c.GetVerticalMaximum()));
  double h = 0, v = 0;
  EXPECT_FALSE(profile.FindClosestPoint(drop, 50, 50, h, v));
  EXPECT_EQ(c.FormatHorizontalPixel(50), "//");
}

TEST(ProfileScaling, ScaleToDataAndFindPoints) {
  Scaled s;
  CTableDataSet drop("Drop");
  const double temperature[] = {12, 30, 30, 5};
  for (int i = 0; i < 4; ++i) drop.AddRecord(i, {{DataId::Depth, 10.0 * (i + 1)}, {DataId::Temperature, temperature[i]}});
  CTableDataSet empty("Empty");
  empty.AddRecord(0, {{DataId::Depth, 1.0}});
  empty.columns[DataId::Temperature] = {InvalidValue};
  s.profile.AddDataSet(drop);
  s.profile.AddDataSet(empty);

  s.c.ClearScaling();
  s.profile.ScaleToDataSet(empty);  // a column without values gives no extreme
  EXPECT_EQ(s.c.GetHorizontalMinimum(), -9999999.0);
  s.profile.ScaleToDataSet(drop);
  ExpectEnds(s.Ends(), {5, 30, 1, 40}, "scaled to the data");

  s.c.SetHorizontalMinimum(0);
  s.c.SetHorizontalMaximum(100);
  s.c.SetVerticalMinimum(0);
  s.c.SetVerticalMaximum(100);
  double h = 0, v = 0;
  // Records 1 and 2 (30 at depth 20 and 30) lie equally far from x 30: the later one wins.
  ASSERT_TRUE(s.profile.FindPointAlongVerticalLine(drop, 30, h, v));
  EXPECT_EQ(h, 30);
  EXPECT_EQ(v, 30);
  ASSERT_TRUE(s.profile.FindClosestPoint(drop, 6, 39, h, v));
  EXPECT_EQ(h, 5);
  EXPECT_EQ(v, 40);
  ASSERT_TRUE(s.profile.FindPointAlongHorizontalLine(drop, 11, h, v));
  EXPECT_EQ(v, 10);
  EXPECT_EQ(s.profile.FormatLastHorizontalValue(drop), "5");
  EXPECT_EQ(s.profile.FormatLastHorizontalValue(empty), "//");
  s.profile.HideDataSet(drop.GetId());
  CRecordingCanvas canvas;
  s.profile.DrawHighlight(canvas, drop, 5, 40);
  EXPECT_TRUE(canvas.calls.empty());
  s.profile.ShowDataSet(drop.GetId());
  s.profile.DrawHighlight(canvas, drop, 5, 40);
  EXPECT_EQ(canvas.calls, std::vector<std::string>{"ellipse 2,37,9,44 pen=800000/1 brush=800000"});
}

// The read-out goes on from its last search while records only arrive; whatever else changes (cursor,
// window, scale, records replaced, another data set searched) it must answer what a search of the whole
// drop does.
TEST(ProfileScaling, ReadOutFollowsALiveDropAsAFullSearchDoes) {
  for (int search = 0; search < 3; ++search) {
    Scaled live;
    CTableDataSet drop("Drop");
    CTableDataSet other("Other");
    auto add = [&drop](int count) {
      for (int i = 0; i < count; ++i) {
        const double n = static_cast<double>(drop.keys.size());
        drop.AddRecord(n, {{DataId::Depth, std::fmod(n * 7.0, 97.0)}, {DataId::Temperature, std::fmod(n * 13.0, 89.0)}});
      }
    };
    add(5);
    other.AddRecord(0, {{DataId::Depth, 50.0}, {DataId::Temperature, 50.0}});
    live.profile.AddDataSet(drop);
    live.profile.AddDataSet(other);
    auto find = [search](CProfile& profile, CTableDataSet& set, int x, int y, double& h, double& v) {
      if (search == 0) return profile.FindClosestPoint(set, x, y, h, v);
      if (search == 1) return profile.FindPointAlongVerticalLine(set, x, h, v);
      return profile.FindPointAlongHorizontalLine(set, y, h, v);
    };
    struct Step {
      const char* name;
      std::function<void()> act;
      int x, y;
    };
    const std::vector<Step> steps = {
        {"first search", [] {}, 40, 60},
        {"records arrive", [&] { add(20); }, 40, 60},
        {"more records", [&] { add(3); }, 40, 60},
        {"the cursor moves", [] {}, 70, 20},
        {"records arrive again", [&] { add(9); }, 70, 20},
        {"another data set is searched", [&] { double h, v; find(live.profile, other, 70, 20, h, v); add(1); }, 70, 20},
        {"the window starts later", [&] { drop.SetWindow(6, static_cast<unsigned>(-1)); }, 70, 20},
        {"the window ends", [&] { drop.SetWindow(6, 30); }, 70, 20},
        {"the window opens again", [&] { drop.SetWindow(0, static_cast<unsigned>(-1)); }, 70, 20},
        {"the records are replaced (the last key too)",
         [&] {
           for (double& t : drop.columns[DataId::Temperature]) t = 100.0 - t;
           drop.keys.back() += 0.5;
         },
         70, 20},
        {"the scale changes", [&] { live.c.SetHorizontalMaximum(80); }, 70, 20},
        {"the drop shrinks",
         [&] {
           drop.keys.resize(10);
           for (auto& [id, column] : drop.columns) column.resize(10);
         },
         70, 20},
        {"and grows again", [&] { add(4); }, 70, 20},
    };
    for (const Step& step : steps) {
      step.act();
      Scaled fresh;
      fresh.c.SetHorizontalMaximum(live.c.GetHorizontalMaximum());
      fresh.profile.AddDataSet(drop);
      double h1 = 0, v1 = 0, h2 = 0, v2 = 0;
      const bool a = find(live.profile, drop, step.x, step.y, h1, v1);
      const bool b = find(fresh.profile, drop, step.x, step.y, h2, v2);
      ASSERT_EQ(a, b) << step.name << ", search " << search;
      EXPECT_EQ(h1, h2) << step.name << ", search " << search;
      EXPECT_EQ(v1, v2) << step.name << ", search " << search;
    }
  }
}

namespace profile_scaling_test {

// One record of a curve shape: its key step from the record before, and temperature and depth (either
// may be missing).
struct ShapePoint {
  double keyStep, temperature, depth;
};

ShapePoint Steady(int n) { return {1.0, 20.0 + 15.0 * std::sin(n / 40.0), n * 0.2}; }
// Down to 90 m and back up, twice: the depth axis is no order of the records.
ShapePoint TurningBack(int n) { return {1.0, 50.0 + 30.0 * std::cos(n / 25.0), 45.0 - 45.0 * std::cos(n / 60.0)}; }
// Lost records leave gaps in the keys (wider than the gap tolerance) and missing values.
ShapePoint WithGaps(int n) {
  const double missing = InvalidValue;
  ShapePoint p = Steady(n);
  if (n % 31 == 0) p.keyStep = 7.0;
  if (n % 17 == 5) p.temperature = missing;
  if (n % 23 == 9) p.depth = missing;
  return p;
}
// Off the plot for a while (hotter than the axis reaches), then on it.
ShapePoint OffThePlotFirst(int n) {
  ShapePoint p = Steady(n);
  if (n < 150) p.temperature = 150.0;
  return p;
}

}  // namespace profile_scaling_test

// A live drop's read-out goes on from its last search: after each tick's records it answers, bit for bit,
// what a search of the whole curve does, and it reads only the records added since (the drop keeps no end
// key, so its columns answer their first record as the window's end index, as the drops' record columns
// do). A launch and a termination found on the way (the launch record rewritten) are searched afresh.
TEST(ProfileScaling, ReadOutOfAGrowingCurveReadsOnlyItsNewRecords) {
  using namespace profile_scaling_test;
  struct Shape {
    const char* name;
    ShapePoint (*at)(int);
  };
  const Shape shapes[] = {{"depth falling steadily", Steady},
                          {"a curve that turns back", TurningBack},
                          {"gaps and missing values", WithGaps},
                          {"off the plot first", OffThePlotFirst}};
  struct Cursor {
    const char* name;
    int x, y;
  };
  const Cursor cursors[] = {{"on the curve", 40, 30}, {"off the curve", 95, 95}, {"off the plot", -20, 130}};
  constexpr int kLaunchTick = 12, kTerminationTick = 30, kTicks = 36, kPerTick = 13;
  for (const Shape& shape : shapes) {
    for (const Cursor& cursor : cursors) {
      for (int search = 0; search < 3; ++search) {
        const std::string name = std::string(shape.name) + ", cursor " + cursor.name + ", search " +
                                 std::to_string(search);
        auto setUp = [](Scaled& s) { s.c.SetDisplayDataAfterTermination(false); };
        auto find = [&](CProfile& profile, CTableDataSet& set, double& h, double& v) {
          if (search == 0) return profile.FindClosestPoint(set, cursor.x, cursor.y, h, v);
          if (search == 1) return profile.FindPointAlongVerticalLine(set, cursor.x, h, v);
          return profile.FindPointAlongHorizontalLine(set, cursor.y, h, v);
        };
        Scaled live;
        setUp(live);
        CTableDataSet drop("Drop");
        drop.SetWindow(0, 0);
        drop.intAttributes = {{ProbeDropAttribute::LaunchIndex, -1}, {ProbeDropAttribute::TerminationIndex, -1}};
        live.profile.AddDataSet(drop);
        double key = 0;
        int n = 0;
        for (int tick = 0; tick < kTicks; ++tick) {
          bool moved = tick == 0;
          if (tick == kLaunchTick) {
            // The launch falls on the newest record, searched last tick, which takes a depth now (here one
            // right under the cursor).
            const int last = static_cast<int>(drop.keys.size()) - 1;
            drop.intAttributes[ProbeDropAttribute::LaunchIndex] = last;
            drop.columns[DataId::Temperature][last] = std::clamp(cursor.x, 0, 100);
            drop.columns[DataId::Depth][last] = std::clamp(cursor.y, 0, 100);
            moved = true;
          }
          if (tick == kTerminationTick) {
            // Found late: records searched before lie past it.
            drop.intAttributes[ProbeDropAttribute::TerminationIndex] = static_cast<int>(drop.keys.size()) - 20;
            moved = true;
          }
          for (int i = 0; i < kPerTick; ++i, ++n) {
            const ShapePoint p = shape.at(n);
            key += n == 0 ? 0.0 : p.keyStep;
            drop.AddRecord(key, {{DataId::Temperature, p.temperature}, {DataId::Depth, p.depth}});
          }
          drop.cursorReads = 0;
          double h1 = 0, v1 = 0, h2 = 0, v2 = 0;
          const bool a = find(live.profile, drop, h1, v1);
          const std::size_t reads = drop.cursorReads;
          Scaled fresh;
          setUp(fresh);
          fresh.profile.AddDataSet(drop);
          const bool b = find(fresh.profile, drop, h2, v2);
          ASSERT_EQ(a, b) << name << ", tick " << tick;
          EXPECT_EQ(h1, h2) << name << ", tick " << tick;
          EXPECT_EQ(v1, v2) << name << ", tick " << tick;
          // At most a read of the value and one of the key of each new record.
          if (!moved) EXPECT_LE(reads, 2u * kPerTick) << name << ", tick " << tick;
        }
      }
    }
  }
}

namespace profile_scaling_test {

// An XBP drop's columns as its data set gives them: decelerations over every 80th record (the reduced
// rows), depths over every record; a live drop that has no termination yet.
class CXBPColumns : public CStubDataSet {
 public:
  CXBPColumns() : CStubDataSet("XBP") {}
  CDataWrapper* NewDataWrapper(int dataId) override {
    return VerudUvizez::XBP::Wrappers::NewColumn(dataId, processing.GetRecordList(), processing.GetReducedRecordList());
  }
  void GetAttributeInt(int id, int* out) override {
    if (id == ProbeDropAttribute::LaunchIndex || id == ProbeDropAttribute::TerminationIndex) *out = -1;
  }
  CXBPProbeConfiguration configuration;
  CXBPProcessing processing{&configuration};
};

}  // namespace profile_scaling_test

// A curve over every n-th record beside a depth over every record (an XBP drop's deceleration) finds each
// depth by its key without a search per record: the curve and the read-out equal, bit for bit, those of a
// table holding the depths the depth column's own search by key gives, tick by tick while the drop grows.
TEST(ProfileScaling, ACurveOverEveryNthRecordReadsTheDepthsItsKeysGive) {
  using namespace profile_scaling_test;
  CXBPColumns xbp;
  CTableDataSet table("XBP");
  table.SetWindow(0, 0);
  table.intAttributes = {{ProbeDropAttribute::LaunchIndex, -1}, {ProbeDropAttribute::TerminationIndex, -1}};
  auto setUp = [](Scaled& s) {
    s.c.SetHorizontalData(DataId::Deceleration);
    s.c.SetHorizontalMinimum(-2);
    s.c.SetHorizontalMaximum(6);
    s.c.SetVerticalMaximum(10);
  };
  Scaled live, copy;
  setUp(live);
  setUp(copy);
  live.profile.AddDataSet(xbp);
  copy.profile.AddDataSet(table);
  std::int64_t sample = 0;
  for (int tick = 0; tick < 8; ++tick) {
    if (tick == 2) xbp.processing.StartAtLastRecord();  // depths from here on
    for (int i = 0; i < 4000; ++i, ++sample)
      xbp.processing.AddVoltage(std::round(-524.288 * (2.0 + 3.0 * std::sin(static_cast<double>(sample) / 700.0))));
    // The table copy of the rows so far: each row's deceleration and the depth the depth column answers
    // at the row's key.
    std::unique_ptr<CDataWrapper> deceleration(xbp.NewDataWrapper(DataId::Deceleration));
    std::unique_ptr<CDataWrapper> depth(xbp.NewDataWrapper(DataId::Depth));
    for (unsigned row = static_cast<unsigned>(table.keys.size()); row < deceleration->GetRecordCount(); ++row) {
      const double key = deceleration->GetTimeAt(row);
      table.AddRecord(key, {{DataId::Deceleration, deceleration->GetValueAt(row)}, {DataId::Depth, depth->GetValueAtTime(&key)}});
    }
    ASSERT_GT(table.keys.size(), 40u * static_cast<unsigned>(tick + 1));
    CRecordingCanvas drawnLive, drawnCopy;
    live.profile.DrawNewRecords(drawnLive, xbp);
    copy.profile.DrawNewRecords(drawnCopy, table);
    EXPECT_EQ(drawnLive.calls, drawnCopy.calls) << "tick " << tick;
    if (tick >= 2) EXPECT_FALSE(CurveLines(drawnLive, "").empty()) << "tick " << tick;
    const int cursors[][2] = {{50, 50}, {10, 90}, {80, 5}};
    for (const auto& cursor : cursors) {
      for (int search = 0; search < 3; ++search) {
        double h1 = 0, v1 = 0, h2 = 0, v2 = 0;
        bool a, b;
        if (search == 0) {
          a = live.profile.FindClosestPoint(xbp, cursor[0], cursor[1], h1, v1);
          b = copy.profile.FindClosestPoint(table, cursor[0], cursor[1], h2, v2);
        } else if (search == 1) {
          a = live.profile.FindPointAlongVerticalLine(xbp, cursor[0], h1, v1);
          b = copy.profile.FindPointAlongVerticalLine(table, cursor[0], h2, v2);
        } else {
          a = live.profile.FindPointAlongHorizontalLine(xbp, cursor[1], h1, v1);
          b = copy.profile.FindPointAlongHorizontalLine(table, cursor[1], h2, v2);
        }
        ASSERT_EQ(a, b) << "tick " << tick << ", search " << search;
        EXPECT_EQ(h1, h2) << "tick " << tick << ", search " << search;
        EXPECT_EQ(v1, v2) << "tick " << tick << ", search " << search;
      }
    }
  }
}
