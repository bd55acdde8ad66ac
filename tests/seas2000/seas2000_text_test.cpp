#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "formats/fake_drops.h"
#include "formats/service_fixture.h"
#include "foundation/invalid_value.h"
#include "foundation/met_file_io.h"
#include "messaging/formats/veruduvizez_messaging_factory.h"
#include "seas2000/seas2000_messaging.h"
#include "seas2000/seas2000_session.h"
#include "support/null_host_remote_application.h"
#include "dataset/data_set_manager.h"

using formats_test::CFakeDrop;

namespace {

// A channel that answers by acquisition time as a probe's record column does: a window set by time (a time
// that is not above 0 is refused), the largest valid value over every record whatever the window, and the
// value at a time interpolated linearly between the records around it (missing next to a missing value).
class CTimeKeyedChannel : public CVectorWrapper {
 public:
  CTimeKeyedChannel(std::vector<double> values, std::vector<double> times) : CVectorWrapper(values, times) {}
  CDataWrapper* Clone() const override { return new CTimeKeyedChannel(*this); }
  // Every window time asked for, start times as they are and end times negated, in the order asked.
  static inline std::vector<double> windowCalls;
  bool SetWindowStart(const double* time) override {
    windowCalls.push_back(*time);
    if (!(*time > 0.0)) return false;
    SetWindowIndices(FirstNotBefore(*time), GetWindowEndIndex());
    return true;
  }
  bool SetWindowEnd(const double* time) override {
    windowCalls.push_back(-*time);
    if (!(*time > 0.0)) return false;
    SetWindowIndices(GetWindowStartIndex(), FirstNotBefore(*time));
    return true;
  }
  double GetMaximum() const override {
    double kept = GetMissingValue();
    for (unsigned i = 0; i < GetRecordCount(); ++i) {
      const double v = GetValueAt(i);
      if (v != GetMissingValue() && (kept == GetMissingValue() || v > kept)) kept = v;
    }
    return kept;
  }
  double GetValueAtTime(const double* time) const override {
    const double t = *time;
    if (t == GetMissingValue() || t < 0.0) return GetMissingValue();
    const unsigned i = FirstNotBefore(t);
    if (i >= GetRecordCount()) return GetMissingValue();
    const double t1 = GetTimeAt(i), y1 = GetValueAt(i);
    if (i == 0 || t1 == t) return y1;
    const double t0 = GetTimeAt(i - 1), y0 = GetValueAt(i - 1);
    if (y0 == GetMissingValue() || y1 == GetMissingValue()) return GetMissingValue();
    return y0 + (t - t0) / (t1 - t0) * (y1 - y0);
  }

 private:
  unsigned FirstNotBefore(double t) const {
    unsigned i = 0;
    while (i < GetRecordCount() && GetTimeAt(i) < t) ++i;
    return i;
  }
};

// Depth and temperature channels that answer by time; records 0.1 s apart from 0.1 s on when no times are given.
void SetTimeKeyedChannel(CFakeDrop& drop, int id, const std::vector<double>& values, std::vector<double> times = {}) {
  if (times.empty())
    for (std::size_t i = 0; i < values.size(); ++i) times.push_back(0.1 * static_cast<double>(i + 1));
  drop.channels[id] = std::make_unique<CTimeKeyedChannel>(values, times);
}

// The drop of the golden files (data/make_golden.py has the same formulas): a polar T-7 profile whose
// temperature is a straight line in depth, one missing temperature, launched at record 3, ended at 38.
std::shared_ptr<CFakeDrop> TextDrop() {
  auto drop = std::make_shared<CFakeDrop>("T7_00017");
  std::vector<double> time, depth, temperature;
  for (int i = 0; i < 40; ++i) {
    time.push_back(i * 0.1);
    depth.push_back(std::max(0.0, (i - 3) * 1.7));
    temperature.push_back(1.0 - 0.09 * depth.back());
  }
  temperature[20] = InvalidValue;
  drop->SetChannel(1, time);
  SetTimeKeyedChannel(*drop, 3, depth, time);
  SetTimeKeyedChannel(*drop, 9, temperature, time);
  drop->ints[1009] = 3;
  drop->ints[1010] = 38;
  const std::pair<const char*, const char*> fields[] = {
      {"SEAS Version", "942"}, {"Ship Name", "Ronald"}, {"ship name", "x"},  {"Call Sign", "AAAA"},
      {"Call Sign", "WTEC"},   {"Drop No", "99"},       {"SEAS ID", "PELAGON-1"}, {"SOOP Line", "PX30"},
      {"", "y"},               {"Ship Name ", "z"}};
  drop->ints[1029] = static_cast<int>(std::size(fields));
  for (int i = 0; i < drop->ints[1029]; ++i) {
    drop->indexedTexts[{1030, i}] = fields[i].first;
    drop->indexedTexts[{1031, i}] = fields[i].second;
  }
  drop->texts[1017] = "17";
  drop->texts[1003] = "1234567";
  drop->texts[3001] = "ZR40 Ethernet";
  drop->doubles[1018] = -33.8766;
  drop->doubles[1019] = 151.2;
  drop->doubles[1008] = 760.0;
  drop->doubles[2119] = 4321.0;
  drop->doubles[1022] = 6.691;
  drop->doubles[1023] = -0.00225;
  const int when[] = {2019, 3, 5, 7, 9, 41};
  for (int i = 0; i < 6; ++i) drop->ints[1011 + i] = when[i];
  for (int id = 2100; id <= 2118; ++id) drop->bools[id] = id == 2104;
  drop->bools[2200] = true;
  return drop;
}

std::string Golden(const std::string& name) {
  std::ifstream in(std::string(PELAGON_TEST_DATA_DIR) + "/seas2000/data/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct SEASFixture : formats_test::CServiceFixture<CSEAS2000Messaging> {
  SEASFixture() { service = std::make_shared<CSEAS2000Messaging>(&drops); }
  CSEAS2000Session& Session(CDataSet& drop) {
    return *std::dynamic_pointer_cast<CSEAS2000Session>(formats_test::CServiceFixture<CSEAS2000Messaging>::Session(drop));
  }
  std::string Item(CDataSet& drop, const std::string& name) {
    auto& session = Session(drop);
    auto it = session.FindItem(name);
    return it == session.GetItems().end() ? "<none>" : it->GetValue();
  }
};

}  // namespace

TEST(SEAS2000Text, MessagesOfEveryTypeMatchTheGoldenFiles) {
  struct Case {
    std::uint32_t type;
    const char* golden;
  };
  const Case cases[] = {{1, "seas_ndc1.txt"}, {2, "seas_ndc2.txt"}, {3, "seas_srp1.txt"},
                        {4, "seas_srp2.txt"}, {7, "seas_ndc2.txt"}, {0, "seas_ndc2.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SEASFixture f;
    std::stringstream settings(std::ios::in | std::ios::out | std::ios::binary);
    MetFileIO::WriteElement<unsigned int>(settings, c.type, "SEASMSGTYP");
    f.service->ReadFrom(settings);
    auto drop = f.Add(TextDrop());
    const std::string golden = Golden(c.golden);
    EXPECT_EQ(f.Records(*drop), golden);
  }
}

TEST(SEAS2000Text, HeaderWhenLaunchedDataWhenEnded) {
  SEASFixture f;
  auto drop = TextDrop();
  drop->ints[1009] = -1;
  drop->ints[1010] = -1;
  f.Add(drop);
  EXPECT_EQ(f.Records(*drop), "");
  drop->ints[1010] = 38;
  f.Updated(*drop);
  EXPECT_EQ(f.Records(*drop), "") << "an end without a launch writes nothing";
  drop->ints[1010] = -1;
  drop->ints[1009] = 3;
  f.Updated(*drop);
  const std::string header = f.Records(*drop);
  EXPECT_EQ(header.substr(0, 20), " SEAS Version: 942\r\n");
  EXPECT_EQ(header.substr(header.size() - 4), "\r\n\r\n");
  EXPECT_EQ(header.find("INFPTS"), std::string::npos);
  drop->ints[1010] = 38;
  f.Updated(*drop);
  const std::string all = f.Records(*drop);
  EXPECT_EQ(all, Golden("seas_ndc2.txt"));
  f.Updated(*drop);
  EXPECT_EQ(f.Records(*drop), all);
}

// Edits stand through a rebuild and a new configuration; a re-initialisation or a reset takes the drop's
// values again.
TEST(SEAS2000Text, EditsSurviveRebuildAndConfiguration) {
  SEASFixture f;
  auto drop = f.Add(TextDrop());
  auto& session = f.Session(*drop);
  EXPECT_FALSE(session.SetItemValue("ship name", "ABC"));
  EXPECT_TRUE(session.SetItemValue("Ship Name", "ABC"));
  session.Rebuild();
  EXPECT_NE(f.Records(*drop).find(" Ship Name: ABC\r\n"), std::string::npos);
  f.service->SetSRPType1();
  f.service->Configure();
  EXPECT_NE(f.Records(*drop).find(" Ship Name: ABC\r\n"), std::string::npos);
  EXPECT_NE(f.Records(*drop).find(" Acoeff: 6.691\r\n"), std::string::npos) << "written in the new layout";
  session.Reinitialize();
  EXPECT_NE(f.Records(*drop).find(" Ship Name: Ronald\r\n"), std::string::npos);
  session.SetItemValue("Ship Name", "ABC");
  session.Reset();
  session.Update();
  EXPECT_EQ(f.Item(*drop, "Ship Name"), "Ronald");
}

// What the drop does not answer keeps its preset: a date of -1s is written filled as the other values, a
// position and a terminal depth of 0; the recorder is the same constant for every drop. A control byte in an
// item would break the message's lines: it is written as a blank.
TEST(SEAS2000Text, UnansweredValuesKeepTheirPresets) {
  const struct {
    const char* name;
    bool dated;  // false: the drop answers -1 for each of year to second
    bool answersDepth;
    const char* date;
    const char* bottom;
  } cases[] = {
      {"a drop without date", false, true, "-1/-1/00-1 -1:-1 GMT", " 760 M"},
      {"no terminal depth answered", true, false, "05/03/2019 07:09 GMT", "   0 M"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SEASFixture f;
    auto drop = TextDrop();
    drop->ints[1011] = 2019, drop->ints[1012] = 3, drop->ints[1013] = 5;
    drop->ints[1014] = 7, drop->ints[1015] = 9, drop->ints[1016] = 41;
    if (!c.dated)
      for (int i = 0; i < 6; ++i) drop->ints[1011 + i] = -1;
    drop->doubles[1008] = 760.0;
    if (!c.answersDepth) drop->doubles.erase(1008);
    drop->doubles[2119] = 4200.0;
    drop->texts[3001] = "ZR60 Serial";
    drop->doubles.erase(1018);
    drop->doubles.erase(1019);
    drop->indexedTexts[{1031, 7}] = "PX30\r\n XBT: 0";
    f.Add(drop);
    EXPECT_EQ(f.Item(*drop, "Date/Time(dd/mm/yyyy)"), c.date);
    EXPECT_EQ(f.Item(*drop, "Bottom Depth"), c.bottom) << "the terminal depth, never the sea's";
    EXPECT_EQ(f.Item(*drop, "Recorder Type"), SEAS2000Items::kRecorderType);
    EXPECT_EQ(f.Item(*drop, "Recorder Code"), SEAS2000Items::kRecorderCode);
    EXPECT_EQ(f.Item(*drop, "Latitude(ddd.ddd)"), "000.000 N");
    EXPECT_EQ(f.Item(*drop, "Longitude(ddd.ddd)"), "000.000 E");
    const std::string message = f.Records(*drop);
    EXPECT_NE(message.find(" SOOP Line: PX30   XBT: 0\r\n"), std::string::npos) << "no line break from an item";
    EXPECT_NE(message.find(std::string(" Date/Time(dd/mm/yyyy): ") + c.date + "\r\n"), std::string::npos);
  }
}

// The probe code by the drop's model and equation: a model with two entries takes the IGOSS one with the
// IGOSS equation; a model without a row, or a part number of no row, takes the T-4 standard entry; a drop
// that names neither model nor part number is taken for a T-4, its entry chosen by the equation.
TEST(SEAS2000Text, ProbeCodeByModelAndEquation) {
  const struct {
    int model;  // 0: none
    bool igoss;
    const char* partNumber;  // nullptr: not answered
    const char* code;
  } cases[] = {
      {2104, false, nullptr, "41"}, {2104, true, nullptr, "42"}, {2101, true, nullptr, "11"},
      {2106, true, nullptr, "71"},  {2102, true, nullptr, "1"},  {2118, true, nullptr, "1"},
      {0, false, nullptr, "1"},     {0, true, nullptr, "2"},     {0, true, "", "2"},
      // An air-launched probe, whose IGOSS set is its standard one, names a part number of no row.
      {0, true, "AN/SSQ-36", "1"},  {2104, true, "T-7", "42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << (c.igoss ? " IGOSS " : " ")
                                    << (c.partNumber ? c.partNumber : "-"));
    SEASFixture f;
    auto drop = TextDrop();
    for (int id = 2100; id <= 2118; ++id) drop->bools[id] = id == c.model;
    drop->bools[2200] = c.igoss;
    if (c.partNumber) drop->texts[1004] = c.partNumber;
    f.Add(drop);
    EXPECT_EQ(f.Item(*drop, "Probe Code"), c.code);
  }
}

// Exactly 0 degrees north and east is a place like any other (the Gulf of Guinea), not a missing position.
TEST(SEAS2000Text, APositionAtZeroDegreesIsWritten) {
  SEASFixture f;
  auto drop = TextDrop();
  drop->doubles[1018] = 0.0;
  drop->doubles[1019] = 0.0;
  f.Add(drop);
  EXPECT_EQ(f.Item(*drop, "Latitude(ddd.ddd)"), "000.000 N");
  EXPECT_EQ(f.Item(*drop, "Longitude(ddd.ddd)"), "000.000 E");
}

TEST(SEAS2000Text, ValueTexts) {
  const std::pair<double, const char*> latitudes[] = {
      {-33.8766, "033.877 S"}, {0.0, "000.000 N"}, {5.5, "005.500 N"}, {12.3456, "012.346 N"}};
  for (auto [v, text] : latitudes) EXPECT_EQ(CSEAS2000Session::PositionText(v, true), text);
  const std::pair<double, const char*> longitudes[] = {
      {-0.0004, "000.000 W"}, {179.9996, "180.000 E"}, {-0.0, "000.000 E"}};
  for (auto [v, text] : longitudes) EXPECT_EQ(CSEAS2000Session::PositionText(v, false), text);
  EXPECT_EQ(CSEAS2000Session::DateTimeText(2019, 3, 5, 7, 9), "05/03/2019 07:09 GMT");
  EXPECT_EQ(CSEAS2000Session::DateTimeText(-1, -1, -1, -1, -1), "-1/-1/00-1 -1:-1 GMT");
  EXPECT_EQ(CSEAS2000Session::DateTimeText(0, 0, 0, 0, 0), "00/00/0000 00:00 GMT");
}

// The two-metre count announces exactly the pairs that follow, a level at the deepest depth included.
TEST(SEAS2000Text, TwoMetreCountMatchesItsPairs) {
  SEASFixture f;
  auto drop = std::make_shared<CFakeDrop>("ten");
  std::vector<double> depth, temperature;
  for (int i = 0; i <= 20; ++i) {
    depth.push_back(i * 0.5);
    temperature.push_back(41.0 - i);  // above 40 at first: nines in the two-metre part, 40 in the XBT part
  }
  SetTimeKeyedChannel(*drop, 3, depth);
  SetTimeKeyedChannel(*drop, 9, temperature);
  drop->ints[1009] = 0;
  drop->ints[1010] = 20;
  f.service->SetSRPType2();
  f.Add(drop);
  f.service->SetNDCType1();
  f.Session(*drop).Rebuild();
  const std::string message = f.Records(*drop);
  const std::string expected = "TWOMETER:    5\r\n   20 3700   40 3300   60 2900   80 2500  100 2100\r\n\r\nXBT: 20\r\n";
  EXPECT_NE(message.find(expected), std::string::npos) << message;
  EXPECT_NE(message.find("XBT: 20\r\n400040003900"), std::string::npos);
}

TEST(SEAS2000Text, SettingsAndIdentity) {
  SEASFixture f;
  EXPECT_TRUE(f.service->IsNDCType2());
  EXPECT_TRUE(f.service->GetTransmitAtEnd());
  f.service->SetSRPType1();
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  f.service->WriteTo(stream);
  EXPECT_NE(stream.str().find(std::string("<TNX>SEASMSGTYP\x04\0\0\0\x03\0\0\0", 23)), std::string::npos);
  CSEAS2000Messaging back(nullptr);
  back.ReadFrom(stream);
  EXPECT_TRUE(back.IsSRPType1());
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  pelagon_test::CNullHostRemoteApplication host;
  CVerudUvizezMessagingFactory factory(drops, host);
  auto made = factory.CreateByTypeId(6006);
  ASSERT_TRUE(std::dynamic_pointer_cast<CSEAS2000Messaging>(made));
  EXPECT_EQ(made->GetTypeName(), "SEAS2000 XBT Profile Format");
  EXPECT_TRUE(std::dynamic_pointer_cast<CSEAS2000Messaging>(factory.CreateByFileType("x.msg_seas2000")));
  EXPECT_EQ(f.service->GetSavedMessagesExtension(), ".srp");
  EXPECT_EQ(CSEAS2000Messaging::GetKindId(), 6006);
  EXPECT_EQ(CSEAS2000Messaging::GetKindExtension(), ".srp");
  EXPECT_EQ(CSEAS2000Messaging::GetKindFileTypeId(), ".msg_seas2000");
  EXPECT_EQ(CSEAS2000Messaging::GetKindDataSetName(), "Probe Drop");
  EXPECT_EQ(CSEAS2000Messaging::GetKindDataSetPluralName(), "Probe Drops");
  // A fresh session holds the 25 items, the two codes preset.
  auto drop = std::make_shared<CFakeDrop>("new");
  f.Add(drop);
  const auto& items = f.Session(*drop).GetItems();
  ASSERT_EQ(items.size(), 25u);
  EXPECT_EQ(items[23].GetName(), "Probe Code");
  EXPECT_EQ(items[23].GetValue(), "1");
  EXPECT_EQ(items[24].GetValue(), "6");
}

// Temperatures outside 0 to 40 degrees and missing ones in the three data parts, character by character:
// the temperature part writes the nearer limit, the two-metre part writes 99.99 for them; every field keeps
// its width, so a blank parts each value from the one before.
TEST(SEAS2000Text, DataPartsWriteOutOfRangeTemperaturesAsTheirLimits) {
  auto drop = std::make_shared<CFakeDrop>("sub-zero");
  const std::vector<double> depth = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  const std::vector<double> temperature = {3.5, -0.4, 41.2, InvalidValue, -1.5, 23.456, 10.0};
  SetTimeKeyedChannel(*drop, 3, depth);
  SetTimeKeyedChannel(*drop, 9, temperature);
  drop->ints[1009] = 0;
  drop->ints[1010] = 6;
  struct Case {
    bool ndc;
    const char* part;
  };
  const Case cases[] = {
      {true, "XBT: 6\r\n 350   04000   0   02346\r\n"},
      {false, "XBT: 6\r\n 3500    040000    0    023456\r\n"},
      {true, "TWOMETER:    3\r\n   20 9999   40 9999   60 1000\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    SEASFixture f;
    if (c.ndc)
      f.service->SetNDCType1();
    else
      f.service->SetSRPType1();
    f.Add(drop);
    const std::string message = f.Records(*drop);
    EXPECT_NE(message.find(c.part), std::string::npos) << message;
  }
  // A temperature missing at two metres is 99.99, never the 0.00 no probe measured.
  auto gap = std::make_shared<CFakeDrop>("gap");
  SetTimeKeyedChannel(*gap, 3, depth);
  SetTimeKeyedChannel(*gap, 9, std::vector<double>{3.5, 5.0, InvalidValue, 4.0, 4.0, 4.0, 4.0});
  gap->ints[1009] = 0;
  gap->ints[1010] = 6;
  SEASFixture f;
  f.service->SetNDCType1();
  f.Add(gap);
  const std::string message = f.Records(*gap);
  EXPECT_NE(message.find("TWOMETER:    3\r\n   20 9999   40  400   60  400\r\n"), std::string::npos) << message;
}

// The temperature part counts the records from the first index up to the last: as many values follow; a last
// index before the first gives its difference and no value.
TEST(SEAS2000Text, TemperaturePartCountsFromFirstToLast) {
  const struct {
    int first, last;
    const char* part;
  } cases[] = {{2, 4, "XBT: 2\r\n 4000 5000\r\n"}, {3, 3, "XBT: 0\r\n"}, {5, 2, "XBT: -3\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    auto drop = std::make_shared<CFakeDrop>("range");
    SetTimeKeyedChannel(*drop, 9, std::vector<double>{1.0, 2.0, 4.0, 5.0, 6.0, 7.0});
    drop->ints[1009] = c.first;
    drop->ints[1010] = c.last;
    SEASFixture f;
    f.service->SetSRPType1();
    f.Add(drop);
    const std::string message = f.Records(*drop);
    const std::size_t at = message.find("XBT: ");
    ASSERT_NE(at, std::string::npos) << message;
    EXPECT_EQ(message.substr(at), c.part);
  }
}

// A temperature of negative zero (a stored file's "-0.00" reads as one) is not below 0: it passes the limits
// untouched and keeps its sign in its field, as the fixed format writes it; a plain zero has none.
TEST(SEAS2000Text, TemperaturePartWritesNegativeZeroWithItsSign) {
  const struct {
    bool ndc;
    const char* part;
  } cases[] = {{true, "XBT: 3\r\n  -0   0 100\r\n"}, {false, "XBT: 3\r\n   -0    0 1000\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ndc);
    auto drop = std::make_shared<CFakeDrop>("icy");
    SetTimeKeyedChannel(*drop, 9, std::vector<double>{-0.0, 0.0, 1.0, 2.0});
    drop->ints[1009] = 0;
    drop->ints[1010] = 3;
    SEASFixture f;
    c.ndc ? f.service->SetNDCType1() : f.service->SetSRPType1();
    f.Add(drop);
    const std::string message = f.Records(*drop);
    const std::size_t at = message.find("XBT: ");
    ASSERT_NE(at, std::string::npos) << message;
    EXPECT_EQ(message.substr(at), c.part);
  }
}

// The inflection-point depth in decimetres, whatever its sign, as long as it fits its five places: a custom
// fall-rate equation with a negative first coefficient puts the first records above the surface.
TEST(SEAS2000Text, InflectionPointDepthsAsTheyFitTheirField) {
  const struct {
    double depth;
    const char* field;
  } cases[] = {
      {-0.3, "   -3"},  {-0.04, "   -0"}, {0.0, "    0"},  {2.0, "   20"},   {1234.5, "12345"},
      {-999.9, "-9999"}, {-1000.0, "99999"}, {10000.0, "99999"}, {InvalidValue, "99999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    SEASFixture f;
    auto drop = std::make_shared<CFakeDrop>("shallow");
    std::vector<double> depth = {c.depth}, temperature(10, 10.0);
    for (int i = 1; i < 10; ++i) depth.push_back(i * 1.0);
    SetTimeKeyedChannel(*drop, 3, depth);
    SetTimeKeyedChannel(*drop, 9, temperature);
    drop->ints[1009] = 0;
    drop->ints[1010] = 9;
    f.service->SetNDCType1();
    f.Add(drop);
    const std::string message = f.Records(*drop);
    EXPECT_NE(message.find(std::string("INFPTS: 2\r\n") + c.field + " 1000   90 1000\r\n"), std::string::npos)
        << message;
  }
}

// A depth that does not fit its five places is written as nines, never spilling into the next field; such a
// profile has no two-metre part.
TEST(SEAS2000Text, OverlongDepthKeepsItsField) {
  SEASFixture f;
  auto drop = std::make_shared<CFakeDrop>("deep");
  std::vector<double> depth, temperature;
  for (int i = 0; i < 10; ++i) {
    depth.push_back(i * 1500.0);  // the last, 13500 m, is ten times too deep for the field
    temperature.push_back(10.0 - i);
  }
  SetTimeKeyedChannel(*drop, 3, depth);
  SetTimeKeyedChannel(*drop, 9, temperature);
  drop->ints[1009] = 0;
  drop->ints[1010] = 9;
  f.service->SetNDCType1();
  f.Add(drop);
  const std::string message = f.Records(*drop);
  EXPECT_NE(message.find("INFPTS: 2\r\n    0 100099999  100\r\n\r\n\r\nXBT: 9\r\n"), std::string::npos) << message;
}

// An item value holding a line end stays one header line: each CR or LF goes out as a space; every other
// byte, a tab or DEL among them, goes out unchanged, and a value with leading and trailing blanks keeps them.
TEST(SEAS2000Text, ItemValueStaysOneLine) {
  struct Case {
    std::string value, written;
  };
  const Case cases[] = {
      {"AB\r\nCD", "AB  CD"},
      {"A\tB\x7F", "A\tB\x7F"},
      {"  WTEC ", "  WTEC "},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    SEASFixture f;
    auto drop = f.Add(TextDrop());
    auto& session = f.Session(*drop);
    ASSERT_TRUE(session.SetItemValue("Call Sign", c.value));
    session.Rebuild();
    const std::string records = f.Records(*drop);
    EXPECT_NE(records.find(" Call Sign: " + c.written + "\r\n Lloyds Number"), std::string::npos) << records.substr(0, 400);
  }
}

// The two-metre part finds the time at which the depth reaches each level and reads the temperature channel
// at that time, between its own records; a time past the last temperature record has no temperature.
TEST(SEAS2000Text, TwoMetreTemperatureIsTakenAtTheTimeOfEachLevel) {
  auto drop = std::make_shared<CFakeDrop>("offset");
  std::vector<double> depthTimes, temperatureTimes, temperature;
  for (int i = 0; i < 7; ++i) {
    depthTimes.push_back(0.1 * (i + 1));
    temperatureTimes.push_back(0.05 + 0.1 * i);
    temperature.push_back(10.0 + i);
  }
  SetTimeKeyedChannel(*drop, 3, {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, depthTimes);
  SetTimeKeyedChannel(*drop, 9, temperature, temperatureTimes);
  drop->ints[1009] = 0;
  drop->ints[1010] = 6;
  SEASFixture f;
  f.service->SetNDCType1();
  f.Add(drop);
  const std::string message = f.Records(*drop);
  EXPECT_NE(message.find("TWOMETER:    3\r\n   20 1250   40 1450   60 9999\r\n"), std::string::npos) << message;
}

namespace {
// A drop of `count` records one metre apart, 20 degrees at the top and one less a metre, its launch and last
// record at the indexes given.
std::shared_ptr<CFakeDrop> EvenDrop(const std::string& name, int count, int first, int last) {
  auto drop = std::make_shared<CFakeDrop>(name);
  std::vector<double> depth, temperature;
  for (int i = 0; i < count; ++i) {
    depth.push_back(i * 1.0);
    temperature.push_back(20.0 - i);
  }
  SetTimeKeyedChannel(*drop, 3, depth);
  SetTimeKeyedChannel(*drop, 9, temperature);
  drop->ints[1009] = first;
  drop->ints[1010] = last;
  return drop;
}
}  // namespace

// Records after the last index (the probe gone, the depth still counted on) add no level: the levels end at
// the deepest depth of the drop's own records.
TEST(SEAS2000Text, TwoMetreLevelsEndAtTheLastIndex) {
  auto drop = EvenDrop("ended", 12, 0, 7);
  SEASFixture f;
  f.service->SetNDCType1();
  f.Add(drop);
  const std::string message = f.Records(*drop);
  EXPECT_NE(message.find("TWOMETER:    3\r\n   20 1800   40 1600   60 1400\r\n\r\nXBT: 7\r\n"), std::string::npos)
      << message;
}

// The inflection-point and two-metre parts each limit the depth and then the temperature wrapper to the times
// of the first and the last record, start before end.
TEST(SEAS2000Text, DepthPartsSetTheTimeWindowOfTheDrop) {
  auto drop = EvenDrop("window", 10, 2, 8);
  SEASFixture f;
  f.service->SetNDCType1();
  CTimeKeyedChannel::windowCalls.clear();
  f.Add(drop);
  f.Records(*drop);
  const double start = 0.3, end = 0.9;
  const std::vector<double> once = {start, start, -end, -end};
  std::vector<double> expected = once;
  expected.insert(expected.end(), once.begin(), once.end());
  ASSERT_EQ(CTimeKeyedChannel::windowCalls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_DOUBLE_EQ(CTimeKeyedChannel::windowCalls[i], expected[i]) << i;
}
