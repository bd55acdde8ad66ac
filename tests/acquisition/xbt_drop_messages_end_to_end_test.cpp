// A real XBT drop on the simulated unit, in polar water below zero, south and west: its FM 63 report, its
// SEAS 2000 text and binary messages read back with decoders written from the code forms and layouts, and
// the binary message opened again as a drop through the stored-drop path.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/data_wrapper.h"
#include "fm63/fm63_decoder.h"
#include "fm63/fm63_messaging.h"
#include "support/fed_location_input.h"
#include "probes/probe_drop_manager.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "seas2000/seas2000_binary_layout.h"
#include "seas2000/seas2000_binary_messaging.h"
#include "seas2000/seas2000_messaging.h"
#include "support/session_bytes.h"
#include "simulated_drop_fixture.h"
#include "support/test_home.h"

namespace xbt_drop_messages_end_to_end_test {

namespace {

using zr40_test::SimulatedDropTestBase;
using zr40_test::SimulatedUnitBench;

// Cold surface water over sub-zero water.
const std::vector<unitsim::ProfilePoint> kProfile = {{0, 1.5}, {150, -1.7}, {400, -0.6}, {900, -0.9}};

double ProfileTemperature(double depth) { return zr40_test::ProfileAt(kProfile, depth).temperature; }

// Away from the profile's corners and the end of the drop, where a reduced or averaged value may round them.
bool Comparable(double depth) {
  for (const auto& p : kProfile)
    if (std::fabs(depth - p.depth) < 15.0) return false;
  return depth > 15.0 && depth < 745.0;
}

// The values of a part of fixed-width fields after its title line, as many as its count says.
std::vector<std::string> PartFields(const std::vector<std::string>& lines, const std::string& title, int width,
                                    int& count) {
  std::vector<std::string> fields;
  count = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(title, 0) != 0) continue;
    count = std::stoi(lines[i].substr(title.size()));
    for (std::size_t j = i + 1; j < lines.size() && !lines[j].empty(); ++j)
      for (std::size_t at = 0; at + width <= lines[j].size(); at += static_cast<std::size_t>(width))
        fields.push_back(lines[j].substr(at, static_cast<std::size_t>(width)));
    break;
  }
  return fields;
}

std::string HeaderValue(const std::vector<std::string>& lines, const std::string& name) {
  for (const std::string& line : lines)
    if (line.rfind(" " + name + ": ", 0) == 0) return line.substr(name.size() + 3);
  return "<none>";
}

class XBTDropMessagesEndToEnd : public SimulatedDropTestBase {};

TEST_F(XBTDropMessagesEndToEnd, PolarDropMessagesReadBackAndReopen) {
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.fall_a = 6.472;
  scenario.fall_b = -0.00216;
  scenario.launch_delay_seconds = 2.0;

  SimulatedUnitBench bench;
  drop_config_test::CTestRun& run = bench.run;
  run.application.CreateBuiltInProbeConfigurations();
  pelagon_test::CFedLocationInput position;
  position.Attach(*run.application.GetLocationInput());
  position.SetFix(-65.4321, -45.6789, 3850.0, 0.0);
  auto& drops = static_cast<CProbeDropManagerImpl&>(*run.application.GetProbeDropManager());
  auto fm63 = std::make_shared<CWMOFM63Messaging>(&drops);
  fm63->SetName("FM 63");
  fm63->SetCodeFM63XI();
  fm63->SetShipCallSign("WTEC");
  auto text = std::make_shared<CSEAS2000Messaging>(&drops);
  text->SetName("SEAS text");
  auto binary = std::make_shared<CSEAS2000BinaryType2Messaging>(&drops);
  binary->SetName("SEAS binary");

  // The unit's clock is the test's, at most 100 records ahead of the drop (300 slots between them).
  StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(0, 100));

  auto t7 = NewXBTPrototype(XBTModels::T7);
  auto drop = StartDrop<CXBTProbeDropAcquisition>(bench, *t7);
  ASSERT_TRUE(drop);
  drops.AddElement(drop);
  ASSERT_TRUE(RunPacedDropToEnd(bench, *drop, 100));
  ASSERT_TRUE(RunUntil([&] {
    return !SessionBytes(*fm63, *drop).empty() && SessionBytes(*text, *drop).find("XBT: ") != std::string::npos &&
           !SessionBytes(*binary, *drop).empty();
  }));

  int first = -1, last = -1;
  drop->GetAttributeInt(1009, &first);
  drop->GetAttributeInt(1010, &last);
  ASSERT_GT(last - first, 1000);
  int when[5] = {};
  for (int i = 0; i < 5; ++i) drop->GetAttributeInt(1011 + i, &when[i]);
  std::unique_ptr<CDataWrapper> depth(drop->NewDataWrapper(3)), temperature(drop->NewDataWrapper(9)),
      time(drop->NewDataWrapper(0));
  ASSERT_TRUE(depth && temperature && time);
  const auto at = [](const std::unique_ptr<CDataWrapper>& w, int i) { return w->GetValueAt(static_cast<unsigned>(i)); };

  // FM 63-XI, group by group.
  {
    SCOPED_TRACE("FM 63");
    const fm63_test::Report r = fm63_test::Decode(SessionBytes(*fm63, *drop));
    for (const std::string& error : r.errors) ADD_FAILURE() << error;
    EXPECT_EQ(r.identifier, "JJVV");
    EXPECT_EQ(r.day, when[2]);
    EXPECT_EQ(r.month, when[1]);
    EXPECT_EQ(r.yearDigit, when[0] % 10);
    EXPECT_EQ(r.hour, when[3]);
    EXPECT_EQ(r.minute, when[4]);
    EXPECT_EQ(r.quadrant, 5) << "south and west";
    ASSERT_TRUE(r.latitude && r.longitude);
    EXPECT_NEAR(*r.latitude, -65.4321, 0.0005 + 1e-9);
    EXPECT_NEAR(*r.longitude, -45.6789, 0.0005 + 1e-9);
    EXPECT_EQ(r.k1, 8);
    EXPECT_EQ(r.instrument, "041") << "a T-7 on its own fall rate";
    EXPECT_EQ(r.recorder, "06") << "a ZR40";
    ASSERT_GE(r.levels.size(), 4u) << "the surface, the corners and the end";
    int below = 0, compared = 0, previous = -1;
    for (const auto& level : r.levels) {
      EXPECT_GT(level.depth, previous);
      previous = level.depth;
      ASSERT_TRUE(level.known) << level.depth;
      below += level.value < 0;
      // Significant levels lie on the profile's corners, where the processed profile rounds them a little.
      if (level.depth > 15 && level.depth < 745) {
        EXPECT_NEAR(level.value, ProfileTemperature(level.depth), 0.25) << level.depth;
        ++compared;
      }
    }
    EXPECT_GE(below, 3) << "the sub-zero water is in the report";
    EXPECT_GE(compared, 2);
    EXPECT_TRUE(r.bottomGroup) << "the drop reached the probe's terminal depth";
    EXPECT_TRUE(r.section3);
    EXPECT_EQ(r.callSign, "WTEC/");
  }

  // SEAS 2000 text, NDC type 2: the header's position and the profile parts.
  {
    SCOPED_TRACE("SEAS text");
    const std::vector<std::string> lines = SplitLines(SessionBytes(*text, *drop));
    EXPECT_EQ(HeaderValue(lines, "Latitude(ddd.ddd)"), "065.432 S");
    EXPECT_EQ(HeaderValue(lines, "Longitude(ddd.ddd)"), "045.679 W");
    EXPECT_EQ(HeaderValue(lines, "Recorder Code"), "6");
    EXPECT_EQ(HeaderValue(lines, "Bottom Depth"), " 760 M") << "the T-7's terminal depth, not the sea's";
    char date[64];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d %02d:%02d GMT", when[2], when[1], when[0], when[3], when[4]);
    EXPECT_EQ(HeaderValue(lines, "Date/Time(dd/mm/yyyy)"), date);
    int count = 0;
    const std::vector<std::string> xbt = PartFields(lines, "XBT: ", 4, count);
    EXPECT_EQ(count, last - first);
    ASSERT_EQ(static_cast<int>(xbt.size()), count);
    // The temperature part writes what lies outside 0 to 40 degrees as the nearer limit.
    auto limited = [](double t) { return std::clamp(t, 0.0, 40.0); };
    int compared = 0, atZero = 0;
    for (int i = 0; i < count; ++i) {
      const double value = std::stoi(xbt[static_cast<std::size_t>(i)]) / 100.0;
      atZero += at(temperature, first + i) < 0 && value == 0.0;
      ASSERT_NEAR(value, limited(at(temperature, first + i)), 0.005 + 1e-9) << i;
      if (Comparable(at(depth, first + i))) {
        ASSERT_NEAR(value, limited(ProfileTemperature(at(depth, first + i))), 0.02) << i;
        ++compared;
      }
    }
    EXPECT_GT(compared, 900);
    EXPECT_GT(atZero, 100) << "the sub-zero water is written as 0";
    const std::vector<std::string> pairs = PartFields(lines, "TWOMETER:", 10, count);
    ASSERT_EQ(static_cast<int>(pairs.size()), count);
    ASSERT_GE(count, 370);
    for (int level = 1; level <= count; ++level) {
      const std::string& pair = pairs[static_cast<std::size_t>(level - 1)];
      ASSERT_EQ(std::stoi(pair.substr(0, 5)), 20 * level) << "decimetres: " << pair;
      // The two-metre part writes a temperature below zero as 99.99.
      const double profile = ProfileTemperature(2.0 * level);
      if (Comparable(2.0 * level) && profile < -0.02) {
        ASSERT_EQ(pair.substr(5), " 9999") << pair;
      } else if (Comparable(2.0 * level) && profile > 0.02) {
        ASSERT_NEAR(std::stoi(pair.substr(5)) / 100.0, profile, 0.02) << pair;
      }
    }
  }

  // SEAS 2000 binary, type 2, at the layout's bits.
  const std::string message = SessionBytes(*binary, *drop);
  {
    SCOPED_TRACE("SEAS binary");
    using namespace seas2000_test;
    ASSERT_EQ(message.size(), 2460u);
    const auto f = Fields(message, 2);
    EXPECT_EQ(f.at("new type"), 2u);
    EXPECT_EQ(f.at("latitude"), 9000000u - 6543210u);
    EXPECT_EQ(f.at("longitude"), 18000000u - 4567890u);
    EXPECT_EQ(f.at("year"), static_cast<unsigned>(when[0]));
    EXPECT_EQ(f.at("month"), static_cast<unsigned>(when[1]));
    EXPECT_EQ(f.at("day"), static_cast<unsigned>(when[2]));
    EXPECT_EQ(f.at("hour"), static_cast<unsigned>(when[3]));
    EXPECT_EQ(f.at("minute"), static_cast<unsigned>(when[4]));
    EXPECT_EQ(f.at("instrument"), 41u);
    EXPECT_EQ(f.at("recorder"), 6u);
    EXPECT_EQ(f.at("water depth"), 3850u);
    ASSERT_NEAR(at(time, first + 1) - at(time, first), 0.1, 1e-6) << "ten records a second";
    int compared = 0;
    for (int k = 0; k < 1579; ++k) {
      const std::uint64_t raw = Bits(message, kFirstTemperatureBit[2] + 12 * k, 12);
      if (first + k > last) {
        ASSERT_EQ(raw, 0xFFFu) << k;
        continue;
      }
      const double value = (static_cast<double>(raw) - 400.0) / 100.0;
      ASSERT_NEAR(value, at(temperature, first + k), 0.0100001) << k;
      if (Comparable(at(depth, first + k))) {
        ASSERT_NEAR(value, ProfileTemperature(at(depth, first + k)), 0.02) << k;
        ++compared;
      }
    }
    EXPECT_GT(compared, 900);
  }

  // The binary message saved as ".bin" opens as a T-7 drop with the message's temperatures.
  const std::string path = pelagon_test::MakeTempDir("seasopen") + "/polar.bin";
  std::ofstream(path, std::ios::binary) << message;
  const std::size_t before = drops.GetDataSetCount();
  drops.OpenProbeDropFile(path);
  ASSERT_EQ(drops.GetDataSetCount(), before + 1);
  CDataSet* opened = nullptr;
  for (int id = 0; id < 1000 && !opened; ++id)
    if (CDataSet* d = drops.GetDataSetById(id); d && d != drop.get()) opened = d;
  ASSERT_TRUE(opened);
  bool xbt = false;
  opened->GetAttributeBool(2000, &xbt);
  EXPECT_TRUE(xbt);
  double latitude = 0.0;
  opened->GetAttributeDouble(1018, &latitude);
  EXPECT_NEAR(latitude, -65.4321, 1e-5);
  // The message's total water depth comes back as the drop's sea depth: a message made again from the
  // reopened drop carries it too.
  double seaDepth = 0.0;
  opened->GetAttributeDouble(2119, &seaDepth);
  EXPECT_EQ(seaDepth, 3850.0);
  std::unique_ptr<CDataWrapper> reopened(opened->NewDataWrapper(9));
  ASSERT_TRUE(reopened);
  ASSERT_GE(reopened->GetRecordCount(), 1000u);
  for (unsigned k : {100u, 500u, 1000u})
    EXPECT_NEAR(reopened->GetValueAt(k), at(temperature, first + static_cast<int>(k)), 0.0100001) << k;

  bench.unit->DisableCommunication();
}

// A drop processed again with another fall rate ends at another record: the SEAS 2000 binary messages, like
// every other, are built again and saved in a new file, which opens again with the drop's new end; their
// temperatures stop at the drop's last data record, not at the last record it kept.
TEST_F(XBTDropMessagesEndToEnd, BinaryMessagesFollowTheDropProcessedAgain) {
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.fall_a = 6.691;
  scenario.fall_b = -0.00225;
  scenario.launch_delay_seconds = 2.0;
  SimulatedUnitBench bench;
  bench.run.application.CreateBuiltInProbeConfigurations();
  auto& drops = static_cast<CProbeDropManagerImpl&>(*bench.run.application.GetProbeDropManager());
  const std::string folder = pelagon_test::MakeTempDir("seasagain") + "/";
  struct Service {
    const char* name;
    std::shared_ptr<CBasicTextMessaging> service;
  };
  const std::vector<Service> services = {{"type 1", std::make_shared<CSEAS2000BinaryType1Messaging>(&drops)},
                                         {"type 2", std::make_shared<CSEAS2000BinaryType2Messaging>(&drops)}};
  for (const Service& s : services) {
    s.service->SetAutoSave(true);
    s.service->SetAutoSaveFolder(folder + s.name + "/");
  }
  StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(0, 200));
  auto t7 = NewXBTPrototype(XBTModels::T7);
  auto drop = StartDrop<CXBTProbeDropAcquisition>(bench, *t7);
  ASSERT_TRUE(drop);
  drops.AddElement(drop);
  ASSERT_TRUE(RunPacedDropToEnd(bench, *drop, 100));
  ASSERT_TRUE(RunUntil([&] { return !SessionBytes(*services[0].service, *drop).empty(); }));
  bench.unit->DisableCommunication();

  // The temperatures a file gives back when opened as a drop.
  const auto reopenedPoints = [&](const std::string& path) -> unsigned {
    std::vector<CDataSet*> before;
    for (unsigned i = 0; i < drops.GetDataSetCount(); ++i) before.push_back(drops.GetDataSetAt(i));
    drops.OpenProbeDropFile(path);
    CDataSet* opened = nullptr;
    for (unsigned i = 0; i < drops.GetDataSetCount(); ++i)
      if (std::find(before.begin(), before.end(), drops.GetDataSetAt(i)) == before.end()) opened = drops.GetDataSetAt(i);
    if (!opened) return 0;
    std::unique_ptr<CDataWrapper> temperatures(opened->NewDataWrapper(9));
    const unsigned count = temperatures ? temperatures->GetRecordCount() : 0;
    drops.RemoveById(opened->GetId());
    return count;
  };
  const auto points = [&] {
    int first = -1, last = -1;
    drop->GetAttributeInt(1009, &first);
    drop->GetAttributeInt(1010, &last);
    return static_cast<unsigned>(last - first + 1);
  };
  const unsigned before = points();
  ASSERT_GT(before, 1200u) << "about 122.5 s of profile";
  std::vector<std::string> firstFiles;
  for (const Service& s : services) {
    auto session = s.service->FindSession(static_cast<std::uint32_t>(drop->GetId()));
    ASSERT_TRUE(session);
    firstFiles.push_back(session->GetFileName());
  }

  // A terminal depth of 700 m instead of 760 m ends the profile some 9 s earlier. (A custom fall rate moves
  // neither the depths the messages carry nor the end: both follow the model's standard equation.)
  ASSERT_TRUE(drop->GetXBTConfiguration().SetCustomTerminalDepth(700.0));
  drop->Reprocess();
  driver.ProcessPending();
  const unsigned after = points();
  ASSERT_LT(after + 50, before);
  std::unique_ptr<CDataWrapper> kept(drop->NewDataWrapper(9));
  ASSERT_TRUE(kept);
  ASSERT_GT(kept->GetRecordCount(), after + 50) << "the records past the new end are still the drop's";

  for (std::size_t i = 0; i < services.size(); ++i) {
    SCOPED_TRACE(services[i].name);
    auto session = services[i].service->FindSession(static_cast<std::uint32_t>(drop->GetId()));
    ASSERT_TRUE(session);
    const std::string again = session->GetFileName();
    EXPECT_NE(again, firstFiles[i]) << "written again";
    EXPECT_NE(again.find(" [2].bin"), std::string::npos) << again;
    EXPECT_EQ(reopenedPoints(firstFiles[i]), before);
    EXPECT_EQ(reopenedPoints(again), after);
  }
  drops.RemoveById(drop->GetId());
  driver.ProcessPending();
}

}  // namespace

}  // namespace xbt_drop_messages_end_to_end_test
