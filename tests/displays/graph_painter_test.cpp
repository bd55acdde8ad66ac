/*
 * Checks how the graph painter lays out and marks a plot, and how the mouse selection modes turn
 * drags into requests, against coordinates worked out by hand. A small fixture wires factory, data
 * set manager, display and painter together; a test adds profiles, gives the painter a plot
 * rectangle and lets it draw into a canvas that keeps its calls as text. The selection modes run
 * without a display: mouse events go in, and a fake frame keeps the pan and zoom requests that
 * come out.
 */
#include <gtest/gtest.h>

#include "dataset/artifacts_data_id.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/graph/graphgenerator_painter.h"
#include "displays/graph/graphgenerator_selectionmode.h"
#include "displays/veruduvizez_display_factory.h"

namespace {

namespace DataId = VerudUvizez::DataId;
using HPos = CProfileConfiguration::EHAxisLabelPosition;
using VPos = CProfileConfiguration::EVAxisLabelPosition;

// Members are built in the order of declaration: the display takes the addresses of the manager
// and the factory, and the painter takes the display. Reordering them would hand out objects that
// are not constructed yet.
struct Graph {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CGraphGeneratorDisplay display{&manager, &factory};
  CGraphGeneratorPainter painter{display, manager};
  // The name uses the count before the profile is added, so the first one is P0 and the second P1.
  // The display and the caller share the profile, so a test can go on changing its configuration
  // afterwards.
  std::shared_ptr<CProfile> Add(HPos h, VPos v) {
    auto profile = std::make_shared<CProfile>(&factory);
    profile->GetConfiguration().SetName("P" + std::to_string(display.GetProfileCount()));
    profile->GetConfiguration().SetHorizontalAxisPosition(h);
    profile->GetConfiguration().SetVerticalAxisPosition(v);
    display.AddProfile(profile);
    return profile;
  }
};

}  // namespace

TEST(GraphPainter, PlotAreaLeavesRoomForTheAxesThatOccur) {
  struct Case {
    const char* name;
    std::vector<std::pair<HPos, VPos>> axes;
    CProfile::TPlotRect expected;
    int horizontalData = DataId::Temperature;
  };
  // The recording canvas's texts are 6 pixels a character. Temperature's end labels ("-2" ... "30", at most
  // 12 wide) reach 6 past the plot, inside the 10-pixel gutter; sound velocity's "1400" and "1550" reach 12
  // and get 12 + 2 = 14 pixels (650 - 14 = 636), on the side where the axis meets the plot's edge.
  const std::vector<Case> cases = {
      {"no profile", {}, {10, 10, 640, 590}},
      {"all hidden", {{HPos::hapHidden, VPos::vapHidden}}, {10, 10, 640, 590}},
      {"a second bottom row wins over the first",
       {{HPos::hapBottom2Left, VPos::vapHidden}, {HPos::hapBottom1Center, VPos::vapHidden}},
       {10, 10, 640, 600 - 77}},
      {"top rows and both sides",
       {{HPos::hapTop1Right, VPos::vapLeft}, {HPos::hapTop2Center, VPos::vapRight}},
       {66, 77, 650 - 66, 590}},
      {"wide end labels", {{HPos::hapBottom1Center, VPos::vapHidden}}, {14, 10, 636, 600 - 33}, DataId::SoundVelocity},
      {"wide labels on the right part", {{HPos::hapBottom1Right, VPos::vapHidden}}, {10, 10, 636, 567},
       DataId::SoundVelocity},
      {"wide labels on the left part", {{HPos::hapBottom1Left, VPos::vapHidden}}, {14, 10, 640, 567},
       DataId::SoundVelocity},
      {"a vertical axis leaves more room than the labels need",
       {{HPos::hapBottom1Center, VPos::vapLeft}, {HPos::hapBottom2Center, VPos::vapRight}}, {66, 10, 584, 523},
       DataId::SoundVelocity},
      {"hidden wide labels take no room", {{HPos::hapHidden, VPos::vapHidden}}, {10, 10, 640, 590},
       DataId::SoundVelocity},
  };
  for (const Case& c : cases) {
    // A fresh graph for each case, because profiles added for one case would take room in the
    // next.
    Graph graph;
    for (auto [h, v] : c.axes) graph.Add(h, v)->GetConfiguration().SetHorizontalData(c.horizontalData);
    CRecordingCanvas labels;
    // The expected room is a multiple of the 11 passed here: 66 beside a vertical axis, 33 for the
    // first bottom row and 77 for the second, which ends the plot at 600 - 77 = 523.
    const CProfile::TPlotRect r = graph.painter.ComputePlotRectangle(650, 600, -11, &labels);
    EXPECT_EQ(std::vector<int>({r.Left, r.Top, r.Right, r.Bottom}),
              std::vector<int>({c.expected.Left, c.expected.Top, c.expected.Right, c.expected.Bottom}))
        << c.name;
    EXPECT_TRUE(labels.calls.empty()) << "measured, not drawn";
  }
  // Printing asks no display which axes occur, so room is kept on all four sides: 1000 - 66 = 934
  // on the right and 1414 - 77 = 1337 at the bottom.
  const CProfile::TPlotRect print = CGraphGeneratorPainter::PrintPlotRectangle(1000, 1414, -11);
  EXPECT_EQ(std::vector<int>({print.Left, print.Top, print.Right, print.Bottom}), std::vector<int>({66, 77, 934, 1337}));
}

TEST(GraphPainter, CursorLinesAndStatusBox) {
  Graph graph;
  auto profile = graph.Add(HPos::hapBottom1Center, VPos::vapLeft);
  profile->GetConfiguration().SetVerticalData(DataId::Depth);
  // Both axes span 0 to 100 over 100 pixels, so one unit is one pixel and the coordinates below
  // can be read as values.
  profile->GetConfiguration().SetHorizontalMinimum(0);
  profile->GetConfiguration().SetHorizontalMaximum(100);
  profile->GetConfiguration().SetVerticalMaximum(100);
  const CProfile::TPlotRect rect{0, 0, 100, 100};
  graph.painter.SetPlotRectangle(rect);
  CTableDataSet drop("Drop");
  // The records are depth 10, 30, 50 with temperature 5, 10, 15.
  for (int i = 0; i < 3; ++i) drop.AddRecord(i, {{DataId::Depth, 10.0 + 20 * i}, {DataId::Temperature, 5.0 * (i + 1)}});
  graph.manager.Add(&drop);

  struct CursorCase {
    std::uint32_t mode;
    int x, y;
    std::vector<std::string> lines;
  };
  // Mode 1 draws both lines, 2 only the horizontal one, 3 only the vertical one and 0 none. A line
  // spans the whole plot, not just the part up to the cursor.
  for (const CursorCase& c : std::vector<CursorCase>{
           {1, 30, 40, {"line 0,40,100,40 pen=000000/1", "line 30,0,30,100 pen=000000/1"}},
           {2, 30, 40, {"line 0,40,100,40 pen=000000/1"}},
           {3, 30, 40, {"line 30,0,30,100 pen=000000/1"}},
           {0, 30, 40, {}},
           {1, 100, 40, {}},  // the right edge lies outside the plot
       }) {
    graph.display.SetCursorMode(c.mode);
    CRecordingCanvas canvas;
    graph.painter.DrawCursor(canvas, rect, c.x, c.y);
    EXPECT_EQ(canvas.calls, c.lines) << c.mode << " at " << c.x;
  }

  // Along the horizontal line at depth 31: the record at depth 30 (temperature 10) is marked and read out.
  graph.display.SetHighlightMode(CGraphGeneratorDisplay::hmAlongHorizontalLine);
  CRecordingCanvas composition, status;
  graph.painter.DrawStatus(composition, status, 300, 42, 70, 31);
  // The record lies at pixel (10, 30). The ellipse's box starts 3 pixels before it and ends 4
  // after it in both directions: 7 to 14 and 27 to 34.
  EXPECT_EQ(composition.calls, std::vector<std::string>{"ellipse 7,27,14,34 pen=800000/1 brush=800000"});
  std::vector<std::string> texts;
  // Cutting at the first quote drops position and font, so the comparison covers only the wording,
  // its order and the brush.
  for (const std::string& call : status.Only("text")) texts.push_back(call.substr(call.find('\'')));
  const std::string degrees = profile->GetConfiguration().GetHorizontalUnitsText();
  // After the three captions come cursor (70, 31), last record (15, 50) and closest record (10,
  // 30), each as horizontal value, unit, vertical value, unit.
  EXPECT_EQ(texts, (std::vector<std::string>{"'Cursor: ' brush=C8C8C8", "'Last Value: ' brush=C8C8C8",
                                            "'Closest Value: ' brush=C8C8C8", "'70' brush=C8C8C8",
                                            "'" + degrees + "' brush=C8C8C8", "'31' brush=C8C8C8", "'m' brush=C8C8C8",
                                            "'15' brush=C8C8C8", "'" + degrees + "' brush=C8C8C8",
                                            "'50' brush=C8C8C8", "'m' brush=C8C8C8", "'10' brush=C8C8C8",
                                            "'" + degrees + "' brush=C8C8C8", "'30' brush=C8C8C8",
                                            "'m' brush=C8C8C8"}));
  graph.display.SetHighlightMode(CGraphGeneratorDisplay::hmDisableHighlight);
  CRecordingCanvas none, noneStatus;
  // Without highlighting no record is marked, but the status box is still drawn, with // among its
  // texts.
  graph.painter.DrawStatus(none, noneStatus, 300, 42, 70, 31);
  EXPECT_TRUE(none.calls.empty());
  EXPECT_NE(noneStatus.Text().find("'//'"), std::string::npos);
}

namespace {
// Stands in for the display: a fixed plot from 10 to 110 both ways, and lists that keep the
// requests in the order they arrive.
struct FakeFrame : CGraphGeneratorSelectionFrame {
  CProfile::TPlotRect GetPlotRectangle() const override { return {10, 10, 110, 110}; }
  // The arguments come as old x, new x, old y, new y, not as two points.
  void PanProfiles(int a, int b, int c, int d) override { pans.push_back({a, b, c, d}); }
  void ZoomProfilesToRectangle(const CProfile::TPlotRect& r) override { zooms.push_back({r.Left, r.Top, r.Right, r.Bottom}); }
  std::vector<std::vector<int>> pans, zooms;
};
}  // namespace

TEST(SelectionModes, ZoomBandAndPanSteps) {
  FakeFrame frame;
  CRecordingCanvas canvas;
  CGraphGeneratorSelectionModeZoom zoom(&frame);
  zoom.OnMouseDown(canvas, 80, 90, TMouseButton::Left, {});
  zoom.OnMouseMove(canvas, 40, 30, {});
  // The band runs from the pressed point to the current one without sorting its corners, so a drag
  // up and to the left gives a rectangle with left greater than right.
  EXPECT_EQ(canvas.calls, std::vector<std::string>{"rect 80,90,40,30 pen=000000/1/dot/not brush=clear"});
  zoom.OnMouseUp(canvas, 40, 30, TMouseButton::Left, {});
  // On release the corners are sorted, so the frame receives left below right and top below
  // bottom.
  EXPECT_EQ(frame.zooms, (std::vector<std::vector<int>>{{40, 30, 80, 90}}));
  zoom.OnMouseDown(canvas, 50, 50, TMouseButton::Left, {});
  zoom.OnMouseUp(canvas, 54, 100, TMouseButton::Left, {});  // 4 wide: no zoom
  zoom.OnMouseDown(canvas, 50, 50, TMouseButton::Left, {});
  zoom.OnMouseUp(canvas, 150, 100, TMouseButton::Left, {});  // released outside: no zoom
  // Still the one zoom of the first drag. The 4 pixel drag was 50 high, so too small a width alone
  // is enough to refuse it.
  EXPECT_EQ(frame.zooms.size(), 1u);

  CGraphGeneratorSelectionModePan pan(&frame);
  pan.OnMouseMove(canvas, 5, 5, {});  // no press yet
  pan.OnMouseDown(canvas, 20, 20, TMouseButton::Left, {});
  pan.OnMouseMove(canvas, 25, 22, {});
  pan.OnMouseMove(canvas, -3, 22, {});
  pan.OnMouseMove(canvas, 30, 30, {});  // stopped after the step with a negative coordinate
  pan.OnMouseUp(canvas, 30, 30, TMouseButton::Left, {});
  // Each step starts where the one before ended, not at the press: x goes 20 to 25, then 25 to -3.
  // The step that turns negative is still reported, and only the moves after it are dropped.
  EXPECT_EQ(frame.pans, (std::vector<std::vector<int>>{{20, 25, 20, 22}, {25, -3, 22, 22}}));
}
