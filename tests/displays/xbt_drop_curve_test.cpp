// The curves of a real XBT drop: what "Display data prior to launch" and "Display data after termination of
// probe drop" leave out, and where the cursor read-out finds a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dataset/artifacts_data_id.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/veruduvizez_display_factory.h"
#include "probes/xbt/xbt_drop_run.h"

namespace {

namespace DataId = VerudUvizez::DataId;

struct Extent {
  int top = 1 << 30;
  int bottom = -(1 << 30);
};

// The highest and the lowest pixel row the curve reaches.
Extent CurveExtent(const CRecordingCanvas& canvas) {
  Extent extent;
  for (const std::string& line : CurveLines(canvas, "")) {
    int x1, y1, x2, y2;
    if (std::sscanf(line.c_str(), "line %d,%d,%d,%d", &x1, &y1, &x2, &y2) != 4) continue;
    extent.top = std::min({extent.top, y1, y2});
    extent.bottom = std::max({extent.bottom, y1, y2});
  }
  return extent;
}

struct XBTGraph : xbt_test::CXBTDropRun {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CGraphGeneratorDisplay display{&manager, &factory};
  std::shared_ptr<CXBTModelProbeDrop> drop;

  // 400 samples after the launch (to about 260 m); then a terminal depth of 100 m cuts the profile while every
  // record stays, and the launch is moved on to record 50, so that the records before it keep their
  // temperatures without a depth.
  XBTGraph() {
    drop = ProcessedDrop(true, 400);
    drop->GetXBTConfiguration().SetCustomTerminalDepth(100.0);
    drop->Reprocess();
    drop->SetLaunchRecord(50);
    manager.Add(drop.get());
  }
  const CXBTRecord& Record(int index) const {
    return drop->GetXBTProcessing().GetRecordContainer()[static_cast<std::size_t>(index)];
  }
  std::shared_ptr<CProfile> Profile(int verticalId, double verticalMaximum) {
    auto profile = std::make_shared<CProfile>(&factory);
    CProfileConfiguration& c = profile->GetConfiguration();
    c.SetHorizontalData(DataId::Temperature);
    c.SetVerticalData(verticalId);
    c.SetHorizontalMinimum(0.0);
    c.SetHorizontalMaximum(30.0);
    c.SetVerticalMinimum(0.0);
    c.SetVerticalMaximum(verticalMaximum);
    c.SetName(std::to_string(verticalId));
    display.AddProfile(profile);
    profile->SetPlotRectangle(0, 0, 400, 1000);
    return profile;
  }
  static int Pixel(const CProfile& profile, double value) {
    const CProfileConfiguration& c = profile.GetConfiguration();
    return static_cast<int>(c.GetVerticalLocator()->ValueToPixel(value, c.GetVerticalScale()));
  }
};

TEST(XBTDropCurves, TheDropsLaunchAndTerminationBoundItsCurves) {
  XBTGraph graph;
  const int count = static_cast<int>(graph.drop->GetXBTProcessing().GetRecordCount());
  const int launch = graph.drop->GetXBTProcessing().GetLaunchIndex();
  const int termination = graph.drop->GetXBTProcessing().GetTerminationIndex();
  ASSERT_EQ(count, 405);
  ASSERT_EQ(launch, 50);
  ASSERT_GT(termination, launch);
  ASSERT_LT(termination, count - 50);

  // Against depth: up to the termination record, or on to the last record.
  auto depth = graph.Profile(DataId::Depth, 400.0);
  for (const bool after : {true, false}) {
    SCOPED_TRACE(after ? "after termination shown" : "after termination left out");
    depth->GetConfiguration().SetDisplayDataAfterTermination(after);
    CRecordingCanvas canvas;
    depth->DrawDataSet(canvas, *graph.drop);
    const int last = after ? count - 1 : termination;
    EXPECT_NEAR(CurveExtent(canvas).bottom, XBTGraph::Pixel(*depth, graph.Record(last).GetDepth()), 1);
    EXPECT_NEAR(CurveExtent(canvas).top, XBTGraph::Pixel(*depth, graph.Record(launch).GetDepth()), 1);
  }

  // Against acquisition time: the records before the launch carry temperatures too.
  auto time = graph.Profile(DataId::AcquisitionTime, 60.0);
  for (const bool prior : {true, false}) {
    SCOPED_TRACE(prior ? "prior to launch shown" : "prior to launch left out");
    time->GetConfiguration().SetDisplayDataPriorToLaunch(prior);
    CRecordingCanvas canvas;
    time->DrawDataSet(canvas, *graph.drop);
    const int first = prior ? 5 : launch;  // the first five are an open loop: no temperature
    EXPECT_NEAR(CurveExtent(canvas).top, XBTGraph::Pixel(*time, graph.Record(first).GetAcquisitionTime()), 1);
  }
}

TEST(XBTDropCurves, TheCursorFindsPointsOfTheCurveShown) {
  XBTGraph graph;
  auto depth = graph.Profile(DataId::Depth, 400.0);
  CProfileConfiguration& c = depth->GetConfiguration();
  const int termination = graph.drop->GetXBTProcessing().GetTerminationIndex();
  const double middle = graph.Record((50 + termination) / 2).GetDepth();
  const double beyond = graph.Record(termination + 30).GetDepth();
  struct Case {
    bool prior, after;
  };
  for (const Case& k : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(k.prior) + std::to_string(k.after));
    c.SetDisplayDataPriorToLaunch(k.prior);
    c.SetDisplayDataAfterTermination(k.after);
    double h = 0, v = 0;
    ASSERT_TRUE(depth->FindPointAlongHorizontalLine(*graph.drop, XBTGraph::Pixel(*depth, middle), h, v));
    EXPECT_NEAR(v, middle, 1.0);
    // Below the termination the read-out keeps to the curve shown.
    ASSERT_TRUE(depth->FindPointAlongHorizontalLine(*graph.drop, XBTGraph::Pixel(*depth, beyond), h, v));
    if (k.after) {
      EXPECT_NEAR(v, beyond, 1.0);
    } else {
      EXPECT_NEAR(v, graph.Record(termination).GetDepth(), 1e-9);
    }
  }
}

}  // namespace
