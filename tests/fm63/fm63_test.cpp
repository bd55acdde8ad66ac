/*
 * Checks the FM 63 messages that CWMOFM63Messaging builds from simulated probe drops, and how the
 * service stores its settings. MakeDrop turns a DropPlan into a fake drop with numbered header
 * items and data channels; the fixture hands it to the service, whose session yields the message
 * as records. That text is either decoded into a Report and compared with the drop, or split by
 * Groups and compared group by group. Other tests call the session's digit and group makers
 * directly. Settings are made before a drop is added, because a finished message stays as it is
 * until ResetAllSessions rebuilds it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "fm63/fm63_decoder.h"
#include "fm63/fm63_messaging.h"
#include "fm63/fm63_session.h"
#include "formats/fake_drops.h"
#include "formats/service_fixture.h"
#include "foundation/invalid_value.h"
#include "foundation/met_file_io.h"
#include "messaging/formats/veruduvizez_messaging_factory.h"
#include "support/null_host_remote_application.h"
#include "dataset/data_set_manager.h"

using formats_test::CFakeDrop;
using fm63_test::Decode;
using fm63_test::Report;

namespace {

// A drop as a real one records it: pre-launch records, then 10 samples a second while the probe falls at
// the IGOSS T-7 rate, down to the terminal depth or to where the wire broke.
struct DropPlan {
  int model = 2104;  // T-7
  bool igoss = true;
  bool xsv = false;
  double latitude = 45.5, longitude = -30.25;
  // Year, month, day, hour, minute, second. The 59 seconds are there to show up a minute that gets
  // rounded up.
  int date[6] = {2019, 3, 7, 14, 5, 59};
  std::string unit = "ZR40 Ethernet";
  double terminalDepth = 760.0;
  double oceanDepth = 4321.0;
  double seconds = 100.0;  // about 647 m: the wire broke above the probe's 760 m
  // The two branches meet at 60 m: 24.3 - 60 * 0.004 and 6.0 + 18.06 both give 24.06, so the
  // profile has a bend there but no jump.
  std::function<double(double)> value = [](double z) {
    return z < 60 ? 24.3 - z * 0.004 : 6.0 + 18.06 * std::exp(-(z - 60) / 180.0);
  };
};

// Records before the launch, which is also the index of the first record that belongs to the fall.
constexpr int kPreLaunch = 3;

std::shared_ptr<CFakeDrop> MakeDrop(const DropPlan& plan) {
  auto drop = std::make_shared<CFakeDrop>("XBT_0042");
  // The probe kind and the model are groups of flags, so all of them are written and one is set. A
  // model outside 2100 to 2118, such as 0, leaves every model flag false.
  for (int id = 2000; id <= 2004; ++id) drop->bools[id] = false;
  drop->bools[plan.xsv ? 2001 : 2000] = true;
  for (int id = 2100; id <= 2118; ++id) drop->bools[id] = id == plan.model;
  drop->bools[2200] = plan.igoss;
  drop->doubles[1018] = plan.latitude;
  drop->doubles[1019] = plan.longitude;
  drop->doubles[1008] = plan.terminalDepth;
  drop->doubles[2119] = plan.oceanDepth;
  // Fills 1011 to 1016 in the order of DropPlan::date, so 1013 is the day.
  for (int i = 0; i < 6; ++i) drop->ints[1011 + i] = plan.date[i];
  drop->texts[3001] = plan.unit;
  std::vector<double> time, depth, value;
  // Times -0.3, -0.2 and -0.1 s at depth 0. A message that used these records would repeat the
  // surface value.
  for (int i = 0; i < kPreLaunch; ++i) {
    time.push_back(-0.1 * (kPreLaunch - i));
    depth.push_back(0.0);
    value.push_back(plan.value(0.0));
  }
  // The slack of 1e-9 keeps the last sample even if the repeated additions of 0.1 end a hair above
  // plan.seconds. The default 100 s reach 669.1 - 22.5 = 646.6 m.
  for (double t = 0.0; t <= plan.seconds + 1e-9; t += 0.1) {
    const double z = 6.691 * t - 0.00225 * t * t;
    time.push_back(t);
    depth.push_back(z);
    value.push_back(plan.value(z));
  }
  drop->SetChannel(1, time);
  drop->SetChannel(3, depth, time);
  drop->SetChannel(plan.xsv ? 11 : 9, value, time);
  // First and last record of the fall, both inclusive: 3 and the index of the final sample.
  // BuiltOnceWhenTheDropHasEnded sets them to -1 to get a drop without a launch or without an end.
  drop->ints[1009] = kPreLaunch;
  drop->ints[1010] = static_cast<int>(time.size()) - 1;
  return drop;
}

struct FM63Fixture : formats_test::CServiceFixture<CWMOFM63Messaging> {
  FM63Fixture() { service = std::make_shared<CWMOFM63Messaging>(&drops); }
  // Uses whatever settings the service has at this moment, so a test changes them before it calls
  // this.
  std::string Message(const DropPlan& plan) { return Records(*Add(MakeDrop(plan))); }
};

// Splits at any white space, line ends included, so a group's index does not depend on how many
// groups stand on a line.
std::vector<std::string> Groups(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> groups;
  for (std::string g; in >> g;) groups.push_back(g);
  return groups;
}

// Every decoded level is a record of the drop: its depth in whole metres and its value to the report's
// resolution; levels go down the profile.
void ExpectLevelsFromDrop(const Report& report, CFakeDrop& drop, bool xsv) {
  CDataWrapper* depth = drop.GetDataWrapper(3);
  CDataWrapper* value = drop.GetDataWrapper(xsv ? 11 : 9);
  // Starts below 0 so that a level at the surface passes. Equal depths pass too, since two records
  // can fall within the same metre.
  int previous = -1;
  for (const auto& level : report.levels) {
    ASSERT_TRUE(level.known) << "depth " << level.depth;
    EXPECT_GE(level.depth, previous);
    previous = level.depth;
    bool found = false;
    // Starts after the pre-launch records, whose depth of 0 would otherwise match a surface level.
    // The search goes on past a record in the right metre with the wrong value, because samples
    // lie about 0.67 m apart near the surface and a metre can hold two.
    for (unsigned i = kPreLaunch; i < depth->GetRecordCount() && !found; ++i) {
      if (static_cast<int>(std::floor(depth->GetValueAt(i))) != level.depth) continue;
      const double v = value->GetValueAt(i);
      // Sound velocity is reported without its thousands: 1523.4 rounds to 1523 and leaves 523.
      // Temperature is reported in tenths, so a record may differ by half a tenth; the 1e-9 allows
      // for binary rounding of exact halves.
      found = xsv ? std::fmod(std::nearbyint(v), 1000.0) == level.value : std::fabs(v - level.value) <= 0.05 + 1e-9;
    }
    EXPECT_TRUE(found) << "no record at " << level.depth << " m with " << level.value;
  }
}

}  // namespace

// Real drops read back group by group with the code form's own reader.
TEST(FM63Message, RealDropsDecodeGroupByGroup) {
  struct Case {
    const char* name;
    bool fm63xi;
    DropPlan plan;
    const char* identifier;
    const char* instrument;
    const char* recorder;
    int quadrant;
  };
  DropPlan polar;  // Weddell Sea winter water: a thin surface layer above sub-zero water
  polar.model = 2101;
  polar.igoss = false;
  polar.latitude = -65.4321;
  polar.longitude = -45.6789;
  polar.unit = "ZR60 Serial";
  polar.value = [](double z) { return z < 40 ? 0.8 - z * 0.01 : -1.8 + 2.2 * std::exp(-(z - 40) / 150.0) - 0.0004 * z; };
  DropPlan northEast;
  northEast.latitude = 12.345678;
  northEast.longitude = 150.0;
  northEast.model = 2100;
  northEast.igoss = false;
  DropPlan sound;
  sound.xsv = true;
  sound.model = 2110;
  // Falls from 1540 at the surface to about 1511 at 647 m. It stays between 1000 and 2000, the
  // range in which three digits are written.
  sound.value = [](double z) { return 1540.0 - 0.05 * z + (z > 500 ? 0.02 * (z - 500) : 0.0); };
  DropPlan full;  // down to the probe's rating: section 2 closes with 00000
  // The fall passes 760 m after about 118 s, so 125 s end below the terminal depth, at about 801
  // m.
  full.seconds = 125.0;
  DropPlan noUnit;  // a stored drop whose file names no unit: no recorder is known
  noUnit.unit = "";
  const Case cases[] = {
      {"reached terminal depth", true, full, "JJVV", "042", "06", 7},
      {"north-west JJVV", true, DropPlan{}, "JJVV", "042", "06", 7},
      {"north-west JJYY", false, DropPlan{}, "JJYY", "042", "06", 7},
      {"polar south-west JJVV", true, polar, "JJVV", "011", "//", 5},
      {"polar south-west JJYY", false, polar, "JJYY", "011", "//", 5},
      {"north-east T-4", true, northEast, "JJVV", "001", "06", 1},
      {"sound velocity", true, sound, "VELO", "XSV", "06", 7},
      {"no unit named", false, noUnit, "JJYY", "042", "//", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FM63Fixture f;
    c.fm63xi ? f.service->SetCodeFM63XI() : f.service->SetCodeFM63X();
    f.service->SetShipCallSign("WTEC");
    // Finer than the default of 0.5. The number of levels keeps its default limit of 25, which the
    // upper bound below relies on.
    f.service->SetTolerance(0.1);
    auto drop = f.Add(MakeDrop(c.plan));
    const Report r = Decode(f.Records(*drop));
    for (const std::string& error : r.errors) ADD_FAILURE() << error;
    EXPECT_EQ(r.identifier, c.identifier);
    EXPECT_EQ(r.day, c.plan.date[2]);
    EXPECT_EQ(r.month, c.plan.date[1]);
    EXPECT_EQ(r.yearDigit, c.plan.date[0] % 10);
    EXPECT_EQ(r.hour, c.plan.date[3]);
    EXPECT_EQ(r.minute, c.plan.date[4]);  // the seconds are not rounded in
    EXPECT_EQ(r.quadrant, c.quadrant);
    // Both are optional values and are dereferenced below, so a missing one has to end the test
    // here.
    ASSERT_TRUE(r.latitude && r.longitude);
    // Half of the last digit written: JJVV gives thousandths of a degree, JJYY whole minutes, and
    // half a minute is 0.5 / 60 = 0.0083 degrees.
    const double resolution = c.fm63xi ? 0.0005 + 1e-9 : 0.5 / 60 + 1e-9;
    EXPECT_NEAR(*r.latitude, c.plan.latitude, resolution);
    EXPECT_NEAR(*r.longitude, c.plan.longitude, resolution);
    EXPECT_EQ(r.k1, 8);
    EXPECT_EQ(r.instrument, c.instrument);
    EXPECT_EQ(r.recorder, c.recorder);
    EXPECT_GE(r.levels.size(), 3u);
    EXPECT_LE(r.levels.size(), 25u);
    ExpectLevelsFromDrop(r, *drop, c.plan.xsv);
    // Separates the one plan of 125 s from those of 100 s, whose fall ends above the terminal
    // depth.
    EXPECT_EQ(r.bottomGroup, c.plan.seconds > 120);
    EXPECT_TRUE(r.section3);
    // After a 00000 group no water depth is expected, although the plan still holds 4321 m;
    // section 3 itself is expected in both cases.
    if (r.bottomGroup) {
      EXPECT_FALSE(r.waterDepth);
    } else {
      EXPECT_EQ(r.waterDepth, 4321);
    }
    if (c.plan.model == 2101) {
      int below = 0;
      for (const auto& level : r.levels) below += level.value < 0;
      EXPECT_GE(below, 3) << "the sub-zero water is in the report";
    }
    EXPECT_EQ(r.current, "/////");
    EXPECT_EQ(r.callSign, "WTEC/");
    EXPECT_FALSE(r.buoyIndicator);
  }
}

TEST(FM63Message, ValueAndDepthDigits) {
  // Tenths of a degree, with 500 added below zero: -1.5 gives 500 + 15 = 515. Exact halves go to
  // the even digit, so 12.25 gives 122. The range is tested on the rounded value: -49.94 would
  // still fit, while -49.96 becomes -50.0 and gives slashes. -0.04 rounds to zero and must read
  // 000, not 500.
  const std::pair<double, const char*> temperatures[] = {
      {12.36, "124"}, {12.25, "122"}, {0.0, "000"},   {5.67, "057"},  {0.04, "000"},  {-0.1, "501"},
      {-1.5, "515"},  {-0.04, "000"}, {-49.9, "999"}, {-49.96, "///"}, {-50.0, "///"}, {49.94, "499"},
      // From 50 °C up the codes would be those of the sub-zero temperatures (75 °C read back as -25 °C).
      {49.96, "///"}, {50.0, "///"},  {75.0, "///"},  {99.94, "///"},  {99.96, "///"}, {100.0, "///"},
      {InvalidValue, "000"}};
  for (auto [t, digits] : temperatures) {
    if (t == InvalidValue) continue;  // missing values never reach the digits (see the level test)
    EXPECT_EQ(CWMOFM63Session::MakeTemperatureDigits(t), digits) << t;
  }
  // The lower limit holds for the value before rounding, the upper one also after it: 999.9 is
  // refused although it rounds to 1000, and 1999.6 is refused because it rounds to 2000. The half
  // in 1524.5 goes to the even 1524.
  const std::pair<double, const char*> velocities[] = {{1523.4, "523"}, {1524.5, "524"}, {1500.0, "500"},
                                                       {999.9, "///"},  {2000.0, "///"}, {1999.6, "///"}};
  for (auto [c, digits] : velocities) EXPECT_EQ(CWMOFM63Session::MakeSoundVelocityDigits(c), digits) << c;
  // Depth within the current hundred, cut to whole metres and never rounded up: 99.99 must stay
  // 99, as 100 has no two-digit form here. -0.1 gives slashes instead of being cut to 00.
  const std::pair<double, const char*> depths[] = {{0.0, "00"}, {7.9, "07"}, {99.99, "99"}, {-0.1, "//"}, {100.0, "//"}};
  for (auto [z, digits] : depths) EXPECT_EQ(CWMOFM63Session::MakeDepthDigits(z), digits) << z;
  // 999 followed by the hundreds in two digits: 1200 gives 99912. 10000 m would need three digits,
  // so its hundreds become slashes.
  const std::pair<double, const char*> hundreds[] = {
      {100, "99901"}, {1200, "99912"}, {9900, "99999"}, {10000, "999//"}, {-100, "999//"}};
  for (auto [h, group] : hundreds) EXPECT_EQ(CWMOFM63Session::MakeHundredsGroup(h), group) << h;
}

// Hundreds groups, missing values and the 00000 group over chosen levels.
TEST(FM63Message, LevelGroupsAcrossHundreds) {
  FM63Fixture f;
  auto drop = std::make_shared<CFakeDrop>("levels");
  drop->doubles[1008] = 1234.5;
  struct Row {
    double z, t;
  };
  // Rows for the special cases: a missing value, a missing depth, a jump over a whole hundred, two
  // values at one depth, and a last row that lies higher than the one before it.
  const Row rows[] = {{0.0, 12.34},   {57.3, 12.34}, {95.0, 11.0},  {110.0, InvalidValue}, {130.0, 10.0},
                      {350.0, 8.0},   {350.0, 7.9},  {1234.5, 4.0}, {InvalidValue, 3.0},   {50.0, -0.1}};
  std::vector<double> z, t;
  for (const Row& row : rows) {
    z.push_back(row.z);
    t.push_back(row.t);
  }
  drop->SetChannel(3, z);
  drop->SetChannel(9, t);
  drop->ints[1009] = 0;
  drop->ints[1010] = 9;
  f.Add(drop);  // the build reads the drop's header: its terminal depth
  auto& session = dynamic_cast<CWMOFM63Session&>(*f.Session(*drop));
  ASSERT_FALSE(session.GetRecords().empty()) << "the message is built";
  // NewDataWrapper hands over wrappers that the test has to delete, hence the unique_ptr.
  std::unique_ptr<CDataWrapper> depth(drop->NewDataWrapper(3)), value(drop->NewDataWrapper(9));
  CWMOFM63Session::Groups groups;
  const CWMOFM63Session::Levels all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  session.BuildLevelGroups(groups, all, *depth, *value);
  // 130 m opens hundred 1 with 99901 and gives 30100; 350 m goes straight to 99903, with no 99902
  // between. The rows with a missing value or depth leave no group. The last row, 50 m after
  // 1234.5 m, gets no new hundreds group, so its depth digits are slashes and only its value, 501,
  // remains.
  const CWMOFM63Session::Groups expected = {"00123", "57123", "95110", "99901", "30100", "99903",
                                            "50080", "50079", "99912", "34040", "//501"};
  EXPECT_EQ(groups, expected);
  // The builders append to the vector, so it is emptied before each call whose last group or size
  // is checked.
  groups.clear();
  EXPECT_TRUE(session.BuildSection2(groups, {0, 7}, *depth, *value)) << "1234.5 m reaches the terminal depth";
  EXPECT_EQ(groups.back(), "00000");
  groups.clear();
  // Without levels there is no deepest depth to compare, so 00000 is not written and the two
  // groups that precede the levels remain.
  EXPECT_FALSE(session.BuildSection2(groups, {}, *depth, *value));
  EXPECT_EQ(groups.size(), 2u);
}

// Position groups by code form, quadrant and range; a drop that has no position gives slashes, one at exactly
// 0 degrees north and east its digits.
TEST(FM63Message, PositionGroups) {
  // x1 and x2 are the latitude and longitude groups of JJYY, in degrees and minutes; xi1 and xi2
  // those of JJVV, in thousandths of a degree. The first digit of the latitude group is the
  // quadrant: 1 north-east, 3 south-east, 5 south-west, 7 north-west.
  struct Case {
    double latitude, longitude;
    const char *x1, *x2, *xi1, *xi2;
  };
  // 45.125 and 45.375 are 7.5 and 22.5 minutes, which go to the even 08 and 22. 89.99999 rounds to
  // 60 minutes and must carry into 90 00. 90.0001 is refused before rounding could bring it back
  // to 90. The quadrant needs both coordinates, so longitude 181 turns it into a slash while the
  // latitude keeps its digits. -0.0 counts as north.
  const Case cases[] = {
      {45.5, -30.25, "74530", "03015", "745500", "030250"},
      {-12.345, 150, "31221", "15000", "312345", "150000"},
      {12.345678, -71.123456, "71221", "07107", "712346", "071123"},
      {45.125, 10, "14508", "01000", "145125", "010000"},
      {45.375, 10, "14522", "01000", "145375", "010000"},
      {90, 180, "19000", "18000", "190000", "180000"},
      {-90, -180, "59000", "18000", "590000", "180000"},
      {89.99999, 10, "19000", "01000", "190000", "010000"},
      {90.0001, 10, "/////", "01000", "//////", "010000"},
      {10, 181, "/1000", "/////", "/10000", "//////"},
      {-91, -181, "/////", "/////", "//////", "//////"},
      {0.0, 0.0, "10000", "00000", "100000", "000000"},  // the Gulf of Guinea
      {-0.0, 5.0, "10000", "00500", "100000", "005000"},
      {InvalidValue, InvalidValue, "/////", "/////", "//////", "//////"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.latitude << " " << c.longitude);
    for (bool xi : {false, true}) {
      FM63Fixture f;
      xi ? f.service->SetCodeFM63XI() : f.service->SetCodeFM63X();
      DropPlan plan;
      plan.latitude = c.latitude;
      plan.longitude = c.longitude;
      const auto g = Groups(f.Message(plan));
      ASSERT_GE(g.size(), 5u);
      EXPECT_EQ(g[3], xi ? c.xi1 : c.x1);
      EXPECT_EQ(g[4], xi ? c.xi2 : c.x2);
    }
  }
}

TEST(FM63Message, DateAndTimeGroups) {
  struct Case {
    int date[5];
    const char *dateGroup, *timeGroup;
  };
  // Day, month and last digit of the year, then hour and minute. A bad part becomes slashes
  // without touching the others: month 13 and day 32 still leave the 9 of 2019. Years 1900 and
  // 5000 are accepted, 1899 is not; day 0 and month 0 are refused, while hour 0 and minute 0 are
  // valid.
  const Case cases[] = {
      {{2019, 3, 7, 14, 5}, "07039", "1405/"}, {{2000, 12, 31, 0, 0}, "31120", "0000/"},
      {{1900, 3, 7, 0, 0}, "07030", "0000/"},  {{5000, 3, 7, 0, 0}, "07030", "0000/"},
      {{1899, 3, 7, 0, 0}, "0703/", "0000/"},  {{-1, -1, -1, -1, -1}, "/////", "/////"},
      {{2019, 13, 32, 24, 60}, "////9", "/////"}, {{2019, 0, 0, 23, 59}, "////9", "2359/"},
  };
  for (const Case& c : cases) {
    FM63Fixture f;
    DropPlan plan;
    // Copies five values; the seconds keep the plan's 59.
    for (int i = 0; i < 5; ++i) plan.date[i] = c.date[i];
    const auto g = Groups(f.Message(plan));
    ASSERT_GE(g.size(), 3u);
    EXPECT_EQ(g[1], c.dateGroup);
    EXPECT_EQ(g[2], c.timeGroup);
  }
}

TEST(FM63Message, InstrumentCodes) {
  struct Case {
    int model;
    bool igoss;
    const char* code;
  };
  // The igoss flag can change the code: model 2100 gives 001 without it and 002 with it, and 2104
  // gives 041 here but 042 in the decoding test. Model 2118 and a drop with no model flag set give
  // slashes.
  const Case cases[] = {{2100, false, "001"}, {2100, true, "002"}, {2101, true, "011"}, {2102, false, "011"},
                        {2103, true, "032"},  {2104, false, "041"}, {2105, false, "061"}, {2106, false, "071"},
                        {2107, true, "052"},  {2108, false, "021"}, {2112, false, "741"}, {2113, false, "742"},
                        {2114, false, "743"}, {2118, true, "///"},  {0, false, "///"}};
  for (const Case& c : cases) {
    FM63Fixture f;
    DropPlan plan;
    plan.model = c.model;
    plan.igoss = c.igoss;
    const auto g = Groups(f.Message(plan));
    ASSERT_GE(g.size(), 7u);
    // The group joins the instrument code with the recorder code, and 06 comes from the plan's
    // default unit.
    EXPECT_EQ(g[6], std::string(c.code) + "06") << c.model;
  }
}

TEST(FM63Message, SectionsThreeAndFour) {
  struct Case {
    double oceanDepth;
    bool section3, group99999;
    std::string callSign;
    std::vector<std::string> tail;
  };
  // Water depth follows a leading 1 in whole metres, halves to even: 5.5 gives 10006 and 4.5 gives
  // 10004. 10000 m is not cut, so its group grows to six characters. With a depth of 0, section 3
  // holds a single group of slashes. Call signs are filled with slashes to five characters, and
  // longer ones stay whole.
  const Case cases[] = {
      {4321.0, true, false, "", {"66666", "14321", "/////", "/////"}},
      {5.5, true, false, "abc", {"66666", "10006", "/////", "abc//"}},
      {4.5, true, false, "ABCDEFG", {"66666", "10004", "/////", "ABCDEFG"}},
      {0.0, true, true, "ABCD", {"66666", "/////", "99999", "ABCD/"}},
      {InvalidValue, false, false, "WTEC", {"00000", "WTEC/"}},
      {10000.0, true, false, "WTEC", {"66666", "110000", "/////", "WTEC/"}},
      {4321.0, true, false, "AB\r\nC", {"66666", "14321", "/////", "ABC//"}},  // no line break from a call sign
      {4321.0, true, false, "A\x01\x7F", {"66666", "14321", "/////", "A\x01\x7F//"}},  // other bytes unchanged
  };
  EXPECT_EQ(CWMOFM63Session::MakeSurfaceCurrentGroup(), "/////");
  for (const Case& c : cases) {
    FM63Fixture f;
    f.service->SetSection3Included(c.section3);
    f.service->SetSection4Group99999(c.group99999);
    f.service->SetShipCallSign(c.callSign);
    DropPlan plan;
    plan.oceanDepth = c.oceanDepth;
    if (!c.section3) plan.seconds = 125;  // reaches the terminal depth
    const auto g = Groups(f.Message(plan));
    ASSERT_GE(g.size(), c.tail.size());
    // Compares the end of the message, because the number of level groups before it depends on the
    // profile.
    EXPECT_EQ(std::vector<std::string>(g.end() - static_cast<long>(c.tail.size()), g.end()), c.tail) << c.callSign;
  }
}

// Records of g groups, one blank between them, and the line end; the last, shorter line keeps the blank
// after its last group and has no line end.
TEST(FM63Message, LineLayoutAndListing) {
  for (unsigned perLine : {0u, 1u, 6u, 7u}) {
    for (bool crlf : {false, true}) {
      FM63Fixture f;
      f.service->SetGroupsPerLine(perLine);
      crlf ? f.service->SetLineEndCRLF() : f.service->SetLineEndLF();
      auto drop = f.Add(MakeDrop(DropPlan{}));
      const auto session = f.Session(*drop);
      const std::string end = crlf ? "\r\n" : "\n";
      const auto all = Groups(f.Records(*drop));
      // A setting of 0 groups per line gives the same layout as 1.
      const unsigned g = perLine == 0 ? 1 : perLine;
      const auto& records = session->GetRecords();
      // Rounds up: 14 groups at 6 per line give (14 + 5) / 6 = 3 records, of 6, 6 and 2 groups.
      ASSERT_EQ(records.size(), (all.size() + g - 1) / g);
      for (std::size_t i = 0; i < records.size(); ++i) {
        std::string line;
        for (std::size_t k = i * g; k < std::min(all.size(), (i + 1) * g); ++k) line += all[k] + " ";
        // A full line swaps its last blank for the line end. This holds for the final line too
        // when the number of groups is an exact multiple of g.
        if ((i + 1) * g <= all.size()) {
          line.pop_back();
          line += end;
        }
        EXPECT_EQ(records[i].GetBytes(), line) << i;
      }
    }
  }
  FM63Fixture f;
  f.service->SetSignificantLevelListingIncluded(true);
  f.service->SetMaximumLevels(4);
  auto drop = f.Add(MakeDrop(DropPlan{}));
  const auto& records = f.Session(*drop)->GetRecords();
  std::size_t at = 0;
  while (at < records.size() && records[at].GetBytes() != "\n") ++at;
  // If no such record exists, at equals the size and the difference is 0, so this also stops the
  // test before the records below are indexed.
  ASSERT_EQ(records.size() - at, 5u) << "the line end alone, then four levels";
  // Record index in 4 columns, depth and value in 8 each. The first level is record 3, the first
  // after the launch, and the 21st character is the line end.
  EXPECT_EQ(records[at + 1].GetBytes().substr(0, 20), "   3    0.00   24.30");
  EXPECT_EQ(records[at + 1].GetBytes().size(), 21u);
}

TEST(FM63Message, BuiltOnceWhenTheDropHasEnded) {
  FM63Fixture f;
  auto live = MakeDrop(DropPlan{});
  const int last = live->ints[1010];
  // A last record of -1 stands for a drop that is still running, so adding it yields no message
  // yet.
  live->ints[1010] = -1;
  f.Add(live);
  EXPECT_EQ(f.Records(*live), "");
  live->ints[1010] = last;
  f.Updated(*live);
  const std::string message = f.Records(*live);
  EXPECT_EQ(message.substr(0, 5), "JJYY ");
  f.Updated(*live);
  EXPECT_EQ(f.Records(*live), message) << "later updates add nothing";
  // New settings rebuild every message, with the drop's header read again.
  f.service->SetCodeFM63XI();
  // Changes the day from 7 to 8. The expected 08039 shows that the header was read anew, and no
  // further Updated call is needed after the reset.
  live->ints[1013] = 8;
  f.service->ResetAllSessions();
  EXPECT_EQ(f.Records(*live).substr(0, 11), "JJVV 08039 ");

  auto noDepth = MakeDrop(DropPlan{});
  noDepth->channels.erase(3);
  f.Add(noDepth);
  f.Updated(*noDepth);
  EXPECT_EQ(f.Records(*noDepth), "") << "no depth column, no message";
  auto noLaunch = MakeDrop(DropPlan{});
  noLaunch->ints[1009] = -1;
  f.Add(noLaunch);
  EXPECT_EQ(f.Records(*noLaunch), "");
}

TEST(FM63Settings, RecordsDefaultsAndReadBack) {
  formats_test::CServiceFixture<CWMOFM63Messaging> f;
  f.service = std::make_shared<CWMOFM63Messaging>(&f.drops);
  std::ostringstream plain(std::ios::binary);
  CVerudUvizezBasicTextMessaging& base = *f.service;
  // The qualified call avoids virtual dispatch and writes the base class's settings alone. WriteTo
  // puts these first, so what follows them in the full output belongs to this service.
  base.CVerudUvizezBasicTextMessaging::WriteTo(plain);
  std::ostringstream all(std::ios::binary);
  f.service->WriteTo(all);
  const std::string own = all.str().substr(plain.str().size());
  // One stored element: the <TNX> mark, the key, the length 4 and the value, both numbers in four
  // bytes with the lowest first. The explicit size in std::string keeps the zero bytes, at which a
  // plain literal would end.
  auto u32 = [](const char* key, std::uint32_t v) {
    std::string r = std::string("<TNX>") + key + std::string("\x04\0\0\0", 4);
    for (int i = 0; i < 4; ++i) r += static_cast<char>((v >> (8 * i)) & 0xFF);
    return r;
  };
  std::string tolerance = std::string("<TNX>WMOFM63TOL") + std::string("\x08\0\0\0", 4);
  const double half = 0.5;
  // Takes the eight bytes as they lie in memory, so the expected text presumes a little-endian
  // host.
  tolerance.append(reinterpret_cast<const char*>(&half), 8);
  const std::string expected = std::string("<TNX>WMOFM63SCS") + std::string(4, '\0') + u32("WMOFM63FMT", 1) +
                               u32("WMOFM63GPL", 6) + u32("WMOFM63MNM", 25) + tolerance + u32("WMOFM63SC3", 1) +
                               u32("WMOFM63LST", 0) + u32("WMOFM63999", 0) + u32("WMOFM63EOL", 2);
  EXPECT_EQ(own, expected);

  f.service->SetShipCallSign("KDUX7");
  f.service->SetCodeFM63XI();
  // 31 and, below, 0 levels have to come back unchanged: the service stores such numbers without
  // bringing them into a range.
  f.service->SetGroupsPerLine(31);
  f.service->SetMaximumLevels(0);
  f.service->SetTolerance(0.123456789);
  f.service->SetSection3Included(false);
  f.service->SetSignificantLevelListingIncluded(true);
  f.service->SetSection4Group99999(true);
  f.service->SetLineEndCRLF();
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  f.service->WriteTo(stream);
  // Made without a drop manager, which reading the settings does not need.
  CWMOFM63Messaging back(nullptr);
  back.ReadFrom(stream);
  EXPECT_EQ(back.GetShipCallSign(), "KDUX7");
  EXPECT_FALSE(back.IsCodeFM63X());
  EXPECT_EQ(back.GetGroupsPerLine(), 31u);
  EXPECT_EQ(back.GetMaximumLevels(), 0u);
  EXPECT_EQ(back.GetTolerance(), 0.123456789);
  EXPECT_FALSE(back.IsSection3Included());
  EXPECT_TRUE(back.IsSignificantLevelListingIncluded());
  EXPECT_TRUE(back.IsSection4Group99999());
  EXPECT_TRUE(back.IsLineEndCRLF());

  // Only the value 1 counts as set; the call sign is taken as stored (section 4 leaves out its line ends).
  std::stringstream odd(std::ios::in | std::ios::out | std::ios::binary);
  // These elements stand in another order than WriteTo gives them and without the remaining ones,
  // and they still have to be found by their keys. 3 is not 1, so the code form is not JJYY, and 0
  // gives a plain line feed.
  MetFileIO::WriteElement<unsigned int>(odd, 3, "WMOFM63FMT");
  MetFileIO::WriteElement<unsigned int>(odd, 0, "WMOFM63EOL");
  MetFileIO::WriteElement<std::string>(odd, "AB\r\nNNNN", "WMOFM63SCS");
  CWMOFM63Messaging oddBack(nullptr);
  oddBack.ReadFrom(odd);
  EXPECT_FALSE(oddBack.IsCodeFM63X());
  EXPECT_EQ(oddBack.GetLineEnd(), "\n");
  EXPECT_EQ(oddBack.GetShipCallSign(), "AB\r\nNNNN");
}

TEST(FM63Settings, FactoryMakesTheService) {
  CSystemNavigator navigator;
  // Holds a pointer to navigator, which is therefore declared first and destroyed last.
  CNavigableDataSetManager drops{&navigator};
  pelagon_test::CNullHostRemoteApplication host;
  CVerudUvizezMessagingFactory factory(drops, host);
  auto byId = factory.CreateByTypeId(10100);
  ASSERT_TRUE(std::dynamic_pointer_cast<CWMOFM63Messaging>(byId));
  EXPECT_EQ(byId->GetTypeName(), "WMO FM63-X / FM63-XI (JJYY/JJVV)  Message");
  // A file name leads to the same service through its extension.
  EXPECT_TRUE(std::dynamic_pointer_cast<CWMOFM63Messaging>(factory.CreateByFileType("Bathy.msg_wmojjyy")));
}
