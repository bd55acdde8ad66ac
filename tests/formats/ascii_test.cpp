#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/data_set_manager.h"
#include "formats/fake_drops.h"
#include "formats/service_fixture.h"
#include "foundation/invalid_value.h"
#include "foundation/long_work.h"
#include "foundation/met_file_io.h"
#include "framework/system_navigator.h"
#include "messaging/formats/pelagon_ascii_tx.h"
#include "messaging/formats/profile_screens.h"
#include "messaging/formats/veruduvizez_messaging_factory.h"
#include "platform/headless_driver.h"

namespace {

using formats_test::CFakeDrop;
using formats_test::Family;
using formats_test::MakeDrop;
using formats_test::ReadGolden;
using formats_test::SplitLines;

struct Fixture : formats_test::CServiceFixture<CPelagonASCIITXMessaging> {
  Fixture() {
    service = std::make_shared<CPelagonASCIITXMessaging>(&drops);
    service->SetName("ASCII");
  }
};

struct GoldenCase {
  Family family;
  const char* file;
  void (*configure)(CPelagonASCIITXMessaging&);
};

const GoldenCase kGoldenCases[] = {
    {Family::XBT, "ascii_xbt.txt", [](CPelagonASCIITXMessaging&) {}},
    {Family::XBT, "ascii_xbt_calibrated.txt", [](CPelagonASCIITXMessaging& s) { s.SetXBTCalibratedOnly(); }},
    {Family::XBT, "ascii_xbt_english_both_lf.txt",
     [](CPelagonASCIITXMessaging& s) {
       s.SetEnglishUnits();
       s.SetXBTCalibratedAndUncalibrated();
       s.SetLineEndingLF();
     }},
    {Family::XBTAir, "ascii_xbt_air.txt", [](CPelagonASCIITXMessaging& s) { s.SetXBTCalibratedOnly(); }},
    {Family::XSV, "ascii_xsv.txt", [](CPelagonASCIITXMessaging& s) { s.ClearIncludeCalibrationIdentifier(); }},
    {Family::XCTD, "ascii_xctd.txt", [](CPelagonASCIITXMessaging&) {}},
    {Family::XCP, "ascii_xcp.txt", [](CPelagonASCIITXMessaging&) {}},
    {Family::XBP, "ascii_xbp_reduced.txt", [](CPelagonASCIITXMessaging& s) { s.SetXBPDisplayReducedByTen(); }},
};

std::string WriteFamily(const GoldenCase& c) {
  Fixture fixture;
  c.configure(*fixture.service);
  auto drop = fixture.Add(MakeDrop(c.family));
  return fixture.Records(*drop);
}

// The text of each family, byte for byte, as the layout tables give it (the golden files are written by
// a separate script from those tables, with C-style number formatting).
TEST(AsciiTransmission, GoldenFileOfEachFamily) {
  for (const GoldenCase& c : kGoldenCases) {
    SCOPED_TRACE(c.file);
    formats_test::ExpectGolden(WriteFamily(c), c.file);
  }
}

// The data lines agree with C printf in the "C" locale, the invalid value written as the service's text.
TEST(AsciiTransmission, DataLinesMatchPrintf) {
  Fixture fixture;
  auto drop = fixture.Add(MakeDrop(Family::XCTD));
  const auto lines = SplitLines(fixture.Records(*drop));
  ASSERT_GE(lines.size(), 9u);
  auto value = [&](int channel, unsigned i) { return drop->GetDataWrapper(channel)->GetValueAt(i); };
  for (unsigned i = 2; i <= 10; ++i) {
    char expected[256];
    if (i == 5)
      std::snprintf(expected, sizeof expected, "%.4f,-99,%.2f,%.2f,%.2f,%.2f,0000", value(5, i), value(10, i),
                    value(12, i), value(11, i), value(13, i));
    else
      std::snprintf(expected, sizeof expected, "%.4f,%.2f,%.2f,%.2f,%.2f,%.2f,0000", value(5, i), value(9, i),
                    value(10, i), value(12, i), value(11, i), value(13, i));
    EXPECT_EQ(lines[lines.size() - 11 + i], expected) << i;
  }
}

// A German user locale (decimal comma) changes none of the bytes, neither of the messages nor of the
// settings file.
TEST(AsciiTransmission, GermanLocaleGivesTheSameBytes) {
  std::vector<std::string> before;
  for (const GoldenCase& c : kGoldenCases) before.push_back(WriteFamily(c));
  std::ostringstream settingsBefore(std::ios::binary);
  {
    Fixture fixture;
    fixture.service->SetToleranceTemperature(0.123);
    fixture.service->WriteTo(settingsBefore);
  }
  const std::string oldC = std::setlocale(LC_ALL, nullptr);
  const std::locale oldGlobal;
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not generated";
  std::locale::global(std::locale("de_DE.UTF-8"));
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");  // the locale is really in force
  std::vector<std::string> after;
  for (const GoldenCase& c : kGoldenCases) after.push_back(WriteFamily(c));
  std::ostringstream settingsAfter(std::ios::binary);
  {
    Fixture fixture;
    fixture.service->SetToleranceTemperature(0.123);
    fixture.service->WriteTo(settingsAfter);
  }
  std::locale::global(oldGlobal);
  std::setlocale(LC_ALL, oldC.c_str());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << kGoldenCases[i].file;
  EXPECT_EQ(settingsAfter.str(), settingsBefore.str());
}

// Record mode: nothing before launch; header and lines at launch; the lines follow the drop and stop at
// its last data index; pre-launch data start at record 0.
TEST(AsciiTransmission, LinesFollowTheDrop) {
  for (bool preLaunch : {false, true}) {
    SCOPED_TRACE(preLaunch);
    Fixture fixture;
    if (preLaunch) fixture.service->SetIncludePreLaunchData();
    auto drop = MakeDrop(Family::XSV);
    drop->ints[1009] = -1;
    drop->ints[1010] = -1;
    fixture.Add(drop);
    EXPECT_TRUE(fixture.Records(*drop).empty());

    drop->ints[1009] = 3;
    fixture.Updated(*drop);
    auto lines = SplitLines(fixture.Records(*drop));
    ASSERT_GE(lines.size(), 2u);
    const std::size_t header = lines.size() - (preLaunch ? 12 : 9);
    EXPECT_EQ(lines[header - 1], "//Depth (m)  - Sound Velocity (m/s)");
    EXPECT_EQ(lines[header], preLaunch ? "0.0,1530.00" : "1.8,1528.77");
    EXPECT_EQ(lines.back(), "6.6,1525.49");  // record 11, the newest

    drop->ints[1010] = 9;  // ended; records 10 and 11 come too late and are not written
    fixture.Updated(*drop);
    EXPECT_EQ(SplitLines(fixture.Records(*drop)).size(), lines.size());
    const std::string bytes = fixture.Records(*drop);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<long>(lines.size()));
  }
}

// Inflection points of a drop followed live: the header comes with the launch, the levels when the drop
// ends, so the message never stays a header alone.
TEST(AsciiTransmission, InflectionPointsOfALiveDropComeWhenItEnds) {
  Fixture fixture;
  fixture.service->SetDataFormatInflectionPoints();
  fixture.service->SetMaximumInflectionPoints(5);
  auto drop = MakeDrop(Family::XBT);
  // A temperature profile with a bend at record 20 of 40.
  std::vector<double> time, depth, temperature;
  for (int i = 0; i < 40; ++i) {
    time.push_back(i * 0.1);
    depth.push_back(i * 2.0);
    temperature.push_back(i < 20 ? 25.0 - i * 0.05 : 24.0 - (i - 20) * 0.5);
  }
  drop->SetChannel(1, time);
  drop->SetChannel(3, depth, time);
  drop->SetChannel(5, depth, time);
  drop->SetChannel(9, temperature, time);
  drop->SetChannel(11, std::vector<double>(40, 1530.0), time);
  drop->ints[1009] = 0;
  drop->ints[1010] = -1;
  fixture.Add(drop);
  const std::string headerOnly = fixture.Records(*drop);
  EXPECT_NE(headerOnly.find("//Depth (m)  - Temperature"), std::string::npos);

  drop->ints[1010] = 39;
  fixture.Updated(*drop);
  const std::string all = fixture.Records(*drop);
  ASSERT_EQ(all.compare(0, headerOnly.size(), headerOnly), 0);
  EXPECT_EQ(all.substr(headerOnly.size()), "0.0,25.00,1530.00\r\n40.0,24.00,1530.00\r\n78.0,14.50,1530.00\r\n");

  fixture.Updated(*drop);  // written once
  EXPECT_EQ(fixture.Records(*drop), all);
}

// The service's maximum count reaches the selection as it stands: a count below two still gives the
// profile's two ends, and a count far beyond the form's limit (as a settings file may carry) gives every
// level the tolerance finds.
TEST(AsciiTransmission, InflectionPointCountReachesTheSelectionUnchanged) {
  struct Case {
    std::uint32_t maximum;
    const char* lines;
  };
  const Case cases[] = {
      {0, "0.0,25.00,1530.00\r\n78.0,14.50,1530.00\r\n"},
      {1, "0.0,25.00,1530.00\r\n78.0,14.50,1530.00\r\n"},
      {2, "0.0,25.00,1530.00\r\n78.0,14.50,1530.00\r\n"},
      {3, "0.0,25.00,1530.00\r\n40.0,24.00,1530.00\r\n78.0,14.50,1530.00\r\n"},
      {4294967295u, "0.0,25.00,1530.00\r\n40.0,24.00,1530.00\r\n78.0,14.50,1530.00\r\n"},
  };
  for (const Case& c : cases) {
    Fixture fixture;
    fixture.service->SetDataFormatInflectionPoints();
    fixture.service->SetMaximumInflectionPoints(c.maximum);
    auto drop = MakeDrop(Family::XBT);
    std::vector<double> time, depth, temperature;
    for (int i = 0; i < 40; ++i) {
      time.push_back(i * 0.1);
      depth.push_back(i * 2.0);
      temperature.push_back(i < 20 ? 25.0 - i * 0.05 : 24.0 - (i - 20) * 0.5);
    }
    drop->SetChannel(1, time);
    drop->SetChannel(3, depth, time);
    drop->SetChannel(5, depth, time);
    drop->SetChannel(9, temperature, time);
    drop->SetChannel(11, std::vector<double>(40, 1530.0), time);
    drop->ints[1009] = 0;
    drop->ints[1010] = 39;
    fixture.Add(drop);
    const std::string all = fixture.Records(*drop);
    const std::string heading = "//Depth (m)  - Temperature";
    const std::size_t at = all.find(heading);
    ASSERT_NE(at, std::string::npos) << c.maximum;
    const std::size_t data = all.find('\n', at);
    ASSERT_NE(data, std::string::npos) << c.maximum;
    EXPECT_EQ(all.substr(data + 1), c.lines) << c.maximum;
    EXPECT_EQ(fixture.service->GetMaximumInflectionPoints(), c.maximum);
  }
}

// An XCP drop writes from its launch record: its session switches the service's pre-launch data off, so a
// later drop of another family starts at its launch record too and the service saves the setting off.
TEST(AsciiTransmission, XcpSessionSwitchesPreLaunchDataOff) {
  Fixture fixture;
  fixture.service->SetIncludePreLaunchData();
  auto before = fixture.Add(MakeDrop(Family::XBT, "XBT0"));
  EXPECT_TRUE(fixture.service->IncludePreLaunchData());
  auto xcp = fixture.Add(MakeDrop(Family::XCP, "XCP1"));
  EXPECT_FALSE(fixture.service->IncludePreLaunchData());
  auto xbt = fixture.Add(MakeDrop(Family::XBT, "XBT1"));
  EXPECT_EQ(SplitLines(fixture.Records(*xcp)).back(), "6.04,21.30,22.30,-50.00,2.00,16.00");
  EXPECT_EQ(SplitLines(fixture.Records(*xcp))[SplitLines(fixture.Records(*xcp)).size() - 9],
            "1.24,24.26,14.30,-10.00,0.40,15.20");
  // The drop made while the setting was on keeps its first record; the later one starts at its launch.
  const auto beforeLines = SplitLines(fixture.Records(*before));
  const auto xbtLines = SplitLines(fixture.Records(*xbt));
  EXPECT_EQ(beforeLines[beforeLines.size() - 11], "0.0,25.00,1530.00");
  ASSERT_EQ(beforeLines.size(), xbtLines.size() + 2);
  EXPECT_EQ(xbtLines[xbtLines.size() - 9], beforeLines[beforeLines.size() - 9]);
  std::ostringstream saved(std::ios::binary);
  fixture.service->WriteTo(saved);
  CPelagonASCIITXMessaging loaded(&fixture.drops);
  loaded.SetIncludePreLaunchData();
  std::istringstream in(saved.str(), std::ios::binary);
  loaded.ReadFrom(in);
  EXPECT_FALSE(loaded.IncludePreLaunchData());
}

// XBP: Save to File writes the drop anew by the save mode, each with its header sentence; the shown
// inflection points of a live drop arrive, all of them, when it ends.
TEST(AsciiTransmission, XbpSavesAndShownPoints) {
  struct Case {
    void (*mode)(CPelagonASCIITXMessaging&);
    const char* sentence;
    std::size_t lines;
  };
  const Case cases[] = {
      {[](CPelagonASCIITXMessaging& s) { s.SetXBPSaveComplete(); },
       "// No data reduction has been performed on the data in this XBP export file.", 20},
      {[](CPelagonASCIITXMessaging& s) { s.SetXBPSaveReducedByTen(); },
       "// This XBP export file has been data reduced by a factor of 10.", 8},
  };
  for (const Case& c : cases) {
    Fixture fixture;
    c.mode(*fixture.service);
    auto drop = fixture.Add(MakeDrop(Family::XBP));
    std::ostringstream file(std::ios::binary);
    fixture.Session(*drop)->WriteRecords(file);
    const auto lines = SplitLines(file.str());
    const auto heading = std::find(lines.begin(), lines.end(), "//Depth (m)  - Deceleration (g)");
    ASSERT_NE(heading, lines.end());
    EXPECT_EQ(*(heading - 2), c.sentence);
    EXPECT_EQ(static_cast<std::size_t>(lines.end() - heading - 1), c.lines);
  }
  {
    // The data format does not turn the XBP lines into a header alone.
    Fixture fixture;
    fixture.service->SetXBPDisplayReducedByTen();
    fixture.service->SetDataFormatInflectionPoints();
    auto drop = fixture.Add(MakeDrop(Family::XBP));
    EXPECT_EQ(fixture.Records(*drop), ReadGolden("ascii_xbp_reduced.txt"));
  }
  {
    Fixture fixture;
    fixture.service->SetDataFormatInflectionPoints();
    auto drop = MakeDrop(Family::XBP);
    std::vector<double> time, deceleration;
    for (int i = 0; i < 30; ++i) {
      time.push_back(i * 1.0);
      deceleration.push_back(i < 15 ? i * 0.1 : 1.5 - (i - 15) * 0.3);
    }
    drop->SetChannel(5013, time);
    drop->SetChannel(5014, time, time);
    drop->SetChannel(5010, deceleration, time);
    drop->ints[1009] = 25;
    drop->ints[1010] = -1;
    fixture.Add(drop);
    const auto header = SplitLines(fixture.Records(*drop));
    EXPECT_EQ(header.back(), "//Depth (m)  - Deceleration (g)");
    drop->ints[1010] = 29;
    fixture.Updated(*drop);
    auto lines = SplitLines(fixture.Records(*drop));
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(header.size()));
    EXPECT_EQ(lines, (std::vector<std::string>{"0.0000,0.000000", "15.0000,1.500000", "29.0000,-2.700000"}));
  }
  {
    // Records before the launch carry no drop time: the points start at the first timed record and still
    // follow the profile's turn.
    Fixture fixture;
    auto drop = MakeDrop(Family::XBP);
    std::vector<double> time, deceleration;
    for (int i = 0; i < 30; ++i) {
      time.push_back(i < 5 ? InvalidValue : i * 1.0);
      deceleration.push_back(i < 15 ? i * 0.1 : 1.5 - (i - 15) * 0.3);
    }
    drop->SetChannel(5013, time);
    drop->SetChannel(5014, time, time);
    drop->SetChannel(5010, deceleration, time);
    drop->ints[1009] = 5;
    drop->ints[1010] = 29;
    fixture.Add(drop);
    auto lines = SplitLines(fixture.Records(*drop));
    const auto heading = std::find(lines.begin(), lines.end(), "//Depth (m)  - Deceleration (g)");
    ASSERT_NE(heading, lines.end());
    EXPECT_EQ(std::vector<std::string>(heading + 1, lines.end()),
              (std::vector<std::string>{"5.0000,0.500000", "15.0000,1.500000", "29.0000,-2.700000"}));
  }
}

// A drop of no probe family, or an id the manager does not know, gets no session; the first family
// attribute in the fixed order decides.
// A missing number is the program-wide invalid value alone, compared by equality: zero, the unreadable
// number of the forms and a NaN are values; a missing integer is -1 alone.
TEST(AsciiTransmission, InvalidValuesOfTheProfileFormats) {
  Fixture fixture;
  CVerudUvizezBasicTextMessaging& service = *fixture.service;
  EXPECT_EQ(service.GetInvalidDouble(), InvalidValue);
  EXPECT_EQ(service.GetInvalidInteger(), -1);
  const struct {
    double value;
    bool invalid;
  } doubles[] = {{InvalidValue, true}, {0.0, false}, {-9999999.0, false},
                 {std::numeric_limits<double>::quiet_NaN(), false}, {-InvalidValue, false}};
  for (const auto& c : doubles) EXPECT_EQ(service.IsInvalidDouble(c.value), c.invalid) << c.value;
  const struct {
    int value;
    bool invalid;
  } integers[] = {{-1, true}, {0, false}, {1, false}, {-2, false}};
  for (const auto& c : integers) EXPECT_EQ(service.IsInvalidInteger(c.value), c.invalid) << c.value;
}

TEST(AsciiTransmission, SessionByFamily) {
  Fixture fixture;
  auto none = MakeDrop(Family::XBT, "none");
  none->bools.clear();
  fixture.Add(none);
  EXPECT_FALSE(fixture.Session(*none));
  EXPECT_FALSE(fixture.service->CreateSession(987654));
  auto both = MakeDrop(Family::XCP, "both");
  both->bools[2001] = true;  // XSV comes before XCP
  fixture.Add(both);
  EXPECT_TRUE(std::dynamic_pointer_cast<CPelagonASCIITXSessionXSV>(fixture.Session(*both)));
}

}  // namespace

namespace {

class CSwitchToEnglish : public CProfileMessagingScreens {
 public:
  void RunASCIIConfigurationForm(CPelagonASCIIMessaging& service) override { service.SetEnglishUnits(); }
  CDisplayContainerView* CreateContainerFrame(CBasicTextMessaging&) override { return nullptr; }
};

// Closing the configuration form rebuilds every message the service holds with the new settings.
TEST(AsciiTransmission, ConfigureRebuildsEverySession) {
  Fixture fixture;
  auto drop = fixture.Add(MakeDrop(Family::XBT));
  CSwitchToEnglish screens;
  CProfileMessagingScreens* previous = SetProfileMessagingScreens(&screens);
  EXPECT_TRUE(fixture.service->Configure());
  SetProfileMessagingScreens(previous);
  const std::string text = fixture.Records(*drop);
  EXPECT_NE(text.find("//Display Units    :  English\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Metric"), std::string::npos);
  EXPECT_EQ(SplitLines(text).back(), "19.8,70.34,5006.23");
}

}  // namespace

namespace {

// Replaces the drop's temperature column when told of the given line, as work that a progress display lets
// run may change the drop under a long pass.
class CReplaceTemperature : public CLongWorkListener {
 public:
  CReplaceTemperature(CFakeDrop& drop, std::uint32_t atLine) : drop(drop), atLine(atLine) {}
  void OnLongWorkProgress(std::uint32_t done, std::uint32_t) override {
    if (done == atLine) drop.SetChannel(9, std::vector<double>(12, 7.0));
  }

 private:
  CFakeDrop& drop;
  std::uint32_t atLine;
};

// A pass of data lines looks each column up once, but a column the drop replaces while the progress display
// lets the program run is read anew from the next line on, never through the one it replaced.
TEST(AsciiTransmission, ColumnReplacedDuringProgressIsReadAnew) {
  Fixture fixture;
  auto drop = MakeDrop(Family::XBT);
  CReplaceTemperature replace(*drop, 3);
  {
    CLongWorkListening listening(replace);
    fixture.Add(drop);
  }
  const std::vector<std::string> lines = SplitLines(fixture.Records(*drop));
  ASSERT_GE(lines.size(), 9u);
  std::vector<std::string> temperatures;
  for (auto line = lines.end() - 9; line != lines.end(); ++line) {
    const std::size_t first = line->find(','), second = line->find(',', first + 1);
    temperatures.push_back(line->substr(first + 1, second - first - 1));
  }
  EXPECT_EQ(temperatures, (std::vector<std::string>{"24.26", "23.89", "23.52", "7.00", "7.00", "7.00", "7.00",
                                                    "7.00", "7.00"}));
}

}  // namespace
