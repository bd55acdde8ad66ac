#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "displays/display_colors.h"
#include "displays/graph/graphgenerator_linestyle.h"
#include "displays/graph/graphgenerator_profiles_configuration.h"
#include "displays/veruduvizez_display_factory.h"
#include "displays/display_test_support.h"
#include "support/record_bytes.h"

TEST(FlightColors, EntriesAreTakenLowestFirstAndGivenBack) {
  CFlightColors colors;
  EXPECT_EQ(colors.Assign("a", 1), 0x800000);
  EXPECT_EQ(colors.Assign("b", 2), 0x000080);
  EXPECT_EQ(colors.Assign("c", 3), 0x808000);
  colors.ReleaseHolder(2);
  EXPECT_EQ(colors.Assign("d", 4), 0x000080);
  for (int i = 5; i < 27; ++i) colors.Assign("x", i);
  // All 25 held: a further data set is drawn black and holds nothing.
  EXPECT_EQ(colors.Assign("late", 99), 0);
  colors.ReleaseHolder(99);
  for (unsigned i = 0; i < 25; ++i) EXPECT_TRUE(colors.GetEntry(i).IsAssigned()) << i;
  EXPECT_EQ(&colors.GetEntry(4000000000u), &colors.GetEntry(24));
  colors.SetColor(25, 0x123456);
  EXPECT_EQ(colors.GetEntry(24).GetColor(), 0x808080);
}

TEST(FlightColors, TwoDataSetsOfOneNameEachGiveBackTheirOwnEntry) {
  CFlightColors colors;
  colors.Assign("Drop", 10);  // entry 0
  colors.Assign("Drop", 11);  // entry 1
  colors.ReleaseHolder(11);
  EXPECT_TRUE(colors.GetEntry(0).IsAssigned());
  EXPECT_FALSE(colors.GetEntry(1).IsAssigned());
  // The next data set takes the entry the second one gave back, not the one still on screen.
  EXPECT_EQ(colors.Assign("Other", 12), 0x000080);
}

// By name, the first entry of that name goes free, held or not: a free entry's name is empty.
TEST(FlightColors, ReleaseByNameFreesTheFirstEntryOfThatName) {
  struct Case {
    bool entry0GivenBack;  // by its holder, before the release by name
    const char* release;
    std::vector<bool> heldAfter;  // entries 0 to 3
  } cases[] = {
      {false, "Drop", {false, true, true, false}},  // two entries of one name: the lower one goes
      {false, "Other", {true, true, true, false}},  // held by none: nothing changes
      {false, "drop", {true, true, true, false}},   // names compare case and all
      {false, "", {true, true, false, false}},      // the unnamed data set's entry
      {true, "", {false, true, true, false}},       // free entry 0 comes first: the unnamed one stays held
  };
  for (const Case& c : cases) {
    CFlightColors colors;
    colors.Assign("Drop", 1);
    colors.Assign("Drop", 2);
    colors.Assign("", 3);
    if (c.entry0GivenBack) colors.ReleaseHolder(1);
    colors.Release(c.release);
    for (unsigned i = 0; i < 4; ++i)
      EXPECT_EQ(colors.GetEntry(i).IsAssigned(), c.heldAfter[i]) << '"' << c.release << "\" entry " << i;
    EXPECT_EQ(colors.GetEntry(0).GetColor(), 0x800000) << "values stay";
  }
}

TEST(FlightColors, RecordsAreTheValuesOnly) {
  CFlightColors colors;
  colors.Assign("held", 1);
  std::ostringstream out;
  colors.WriteTo(out);
  const std::string bytes = out.str();
  ASSERT_EQ(bytes.size(), 575u);
  EXPECT_EQ(bytes.substr(0, 23), Record("CPFLTCLR00", Int32(0x800000)));
  EXPECT_EQ(bytes.substr(23 * 24, 23), Record("CPFLTCLR24", Int32(0x808080)));

  CFlightColors read;
  read.SetAll(7);
  std::istringstream in(Record("CPFLTCLR03", Int32(0x0000FF)) + Record("CPFLTCLRXX", Int32(1)));
  read.ReadFrom(in);
  EXPECT_EQ(read.GetEntry(3).GetColor(), 0x0000FF);
  EXPECT_EQ(read.GetEntry(2).GetColor(), 7);
  std::istringstream all(bytes);
  read.ReadFrom(all);
  for (unsigned i = 0; i < 25; ++i) EXPECT_EQ(read.GetEntry(i).GetColor(), colors.GetEntry(i).GetColor());
}

namespace {

// One point of a curve handed to a style: index, key, x, y.
struct TPoint {
  std::uint32_t index;
  double key, x, y;
};

std::vector<std::string> DrawPoints(CGraphGeneratorLineStyle& style, const std::vector<TPoint>& points) {
  CTableDataSet set("s");
  set.AddRecord(0, {{9, 0}});
  std::unique_ptr<CDataWrapper> wrapper(set.NewDataWrapper(9));
  CRecordingCanvas canvas;
  canvas.Pen.Color = clRed;
  canvas.Brush.Color = clWhite;
  style.Reset();
  style.PrepareCanvas(canvas);
  for (const TPoint& p : points) style.DrawPoint(canvas, *wrapper, *wrapper, p.index, p.key, p.x, p.y);
  return canvas.calls;
}

}  // namespace

TEST(LineStyles, SegmentsJoinOnlyNeighbouringRecords) {
  struct Case {
    const char* name;
    std::vector<TPoint> points;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"neighbours", {{5, 10.0, 1, 1}, {6, 11.0, 3, 4}}, {"line 1,1,3,4 pen=0000FF/1"}},
      {"a skipped record breaks the line", {{5, 10, 1, 1}, {7, 12, 3, 4}, {8, 13, 5, 6}}, {"line 3,4,5,6 pen=0000FF/1"}},
      {"a key step of the whole tolerance breaks it", {{1, 10, 1, 1}, {2, 12, 3, 4}}, {}},
      {"coordinates are truncated toward zero", {{1, 0, 10.7, -2.5}, {2, 1, 20.2, 3.9}}, {"line 10,-2,20,3 pen=0000FF/1"}},
  };
  for (const Case& c : cases) {
    CGraphGeneratorLine line;
    EXPECT_EQ(DrawPoints(line, c.points), c.expected) << c.name;
  }
}

TEST(LineStyles, MarkersAndCombinedStyles) {
  CGraphGeneratorSolidCircle solid;
  EXPECT_EQ(DrawPoints(solid, {{0, 0, 100.9, 50.2}}), std::vector<std::string>{"ellipse 98,48,103,53 pen=0000FF/1 brush=0000FF"});
  CGraphGeneratorClearSquare clear;
  EXPECT_EQ(DrawPoints(clear, {{0, 0, 100.9, 50.2}}), std::vector<std::string>{"rect 98,48,103,53 pen=0000FF/1 brush=FFFFFF"});
  // The square first, then the segment that ends at the point over it.
  CGraphGeneratorClearSquareLine combined;
  EXPECT_EQ(DrawPoints(combined, {{1, 0, 10, 10}, {2, 1, 20, 20}}),
            (std::vector<std::string>{"rect 8,8,13,13 pen=0000FF/1 brush=FFFFFF", "rect 18,18,23,23 pen=0000FF/1 brush=FFFFFF",
                                      "line 10,10,20,20 pen=0000FF/1"}));
  CVerudUvizezGraphGeneratorFactory factory;
  CProfileConfiguration configuration(&factory);
  EXPECT_EQ(&configuration.GetLineStyle(9999999), &configuration.GetLineStyle(8));
  EXPECT_EQ(&configuration.GetLineStyle(4294967295u), &configuration.GetLineStyle(8));
  EXPECT_NE(&configuration.GetLineStyle(4), &configuration.GetLineStyle(8));
}
