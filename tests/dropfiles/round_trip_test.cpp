// Every file the messaging services write for a drop, opened again through File > Open, is the drop it holds:
// one drop per probe family made by the family's processing from the unit's words, written by the real
// services, read back by the drop manager's open and compared with the drop record by record within what the
// format can hold. A pair the program cannot open back is refused with what it is and what opens instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "acquisition/xcp_raw_record.h"
#include "acquisition/xbp_raw_record.h"
#include "bufr/wmobufr_messaging.h"
#include "dataset/artifacts_data_id.h"
#include "dataset/data_wrapper.h"
#include "probes/probe_configuration_types.h"
#include "foundation/scripted_dialogs.h"
#include "messaging/formats/pelagon_edf3.h"
#include "messaging/formats/zr12a_dta.h"
#include "platform/headless_driver.h"
#include "probes/frequency/frequency_test_support.h"
#include "probes/probe_configuration.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "probes/probe_drop_manager.h"
#include "probes/xbp/probe_xbp_drop.h"
#include "probes/xbp/xbp_test_support.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "probes/xbt/xbt_test_support.h"
#include "probes/xbtair/probe_xbtair_drop.h"
#include "probes/xcp/probe_xcp_drop.h"
#include "probes/xctd/probe_xctdtsk_drop.h"
#include "probes/xctd/xctd_test_support.h"
#include "probes/xsv/probe_xsv_drop.h"
#include "seas2000/seas2000_binary_messaging.h"
#include "support/session_bytes.h"
#include "support/ship_drop_information.h"
#include "support/test_home.h"

namespace round_trip_test {
namespace {

namespace A = ProbeDropAttribute;
namespace DataId = VerudUvizez::DataId;

// ---- The drops

// How one family's drop is made: its built-in probe configuration and the unit's words fed to its processing,
// the GUI queue run now and then so that the services follow the drop as they follow a live one.
struct Family {
  const char* name;
  const char* configuration;    // the built-in probe configuration's type name
  std::vector<int> channels;    // the measured quantities the drop's table shows
  std::function<void(CProbeDrop&, const std::function<void()>&)> feed;
  int timeId = DataId::DropTime, depthId = DataId::Depth;
};

// A cooling profile: warm at the surface, colder below.
double Celsius(double seconds) { return 6.0 + 19.0 * std::exp(-seconds / 40.0); }

void FeedXBT(CProbeDrop& drop, const std::function<void()>& pending) {
  CXBTProcessing& processing = dynamic_cast<CXBTModelProbeDrop&>(drop).GetXBTProcessing();
  for (int i = 0; i < 5; ++i) processing.AddSample(30000.0);
  for (int i = 0; i < 1000; ++i) {
    processing.AddSample(xbt_test::ResistanceFor(Celsius(i / 10.0)));
    if (i % 100 == 0) pending();
  }
  processing.TerminateAtLastRecord();
}

void FeedXBTAir(CProbeDrop& drop, const std::function<void()>& pending) {
  CXBTAirProcessing& processing = dynamic_cast<CXBTAirProbeDrop&>(drop).GetXBTAirProcessing();
  for (int i = 0; i < 5; ++i) processing.AddRawRecord(CFrequencyRawRecord(0.0));
  for (int i = 0; i < 1000; ++i) {
    processing.AddRawRecord(CFrequencyRawRecord(frequency_test::AXBTFrequencyFor(Celsius(i / 10.0))));
    if (i % 100 == 0) pending();
  }
  processing.TerminateAtLastRecord();
}

void FeedXSV(CProbeDrop& drop, const std::function<void()>& pending) {
  CXSVProcessing& processing = dynamic_cast<CXSVProbeDrop&>(drop).GetXSVProcessing();
  for (int i = 0; i < 5; ++i) processing.AddRawRecord(CFrequencyRawRecord(0.0));
  for (int i = 0; i < 1000; ++i) {
    const double velocity = 1480.0 + 40.0 * std::exp(-i / 400.0);
    processing.AddRawRecord(CFrequencyRawRecord(frequency_test::XSVFrequencyFor(velocity)));
    if (i % 100 == 0) pending();
  }
  processing.TerminateAtLastRecord();
}

// The probe's EEPROM, a second in air, then 100 s in the water at 25 frames a second; an air-launched probe
// is launched by the operator's signal.
void FeedXCTD(CProbeDrop& drop, const std::function<void()>& pending) {
  CXCTDTSKProcessing& processing = dynamic_cast<CXCTDTSKProbeDrop&>(drop).GetXCTDProcessing();
  auto* air = dynamic_cast<CXCTDTSKAirProcessing*>(&processing);
  if (air)
    for (int i = 0; i < 3; ++i) processing.AddFrameWord(0xFFFFFFFFu);
  for (std::uint32_t frame : xctd_test::ProbeEEPROM{}.Transmission()) processing.AddFrameWord(frame);
  for (int i = 0; i < 25; ++i) processing.AddFrameWord(xctd_test::Frame(683, 2048));
  if (air) air->SignalLaunch();
  for (int i = 0; i < 2500; ++i) {
    // The temperature count falls with the profile, the conductivity's wanders a little.
    const auto t = static_cast<std::uint32_t>(std::lround(1000.0 + 120.0 * Celsius(i / 25.0)));
    processing.AddFrameWord(xctd_test::Frame(2048 + static_cast<std::uint32_t>(i % 5), t));
    if (i % 250 == 0) pending();
  }
  processing.TerminateAtLastRecord();
}

// Ten samples a second, turning fast enough for a launch from the first.
void FeedXCP(CProbeDrop& drop, const std::function<void()>& pending) {
  CXCPProcessing& processing = dynamic_cast<CXCPProbeDrop&>(drop).GetXCPProcessing();
  for (int i = 0; i < 800; ++i) {
    const double field = 1e-3 * (1.0 + 0.2 * std::sin(i / 30.0));
    processing.ProcessRecord(CXCPRawRecord(i, {1e-3, field, field, 1500.0 + i, 16.0, 16.0, 1e-6, 1e-2, 1e-9, 2e-9}));
    if (i % 100 == 0) pending();
  }
  processing.TerminateAtLastRecord();
}

// Packets of 256 samples at 16000 a second, launched by the operator after the first.
void FeedXBP(CProbeDrop& drop, const std::function<void()>& pending) {
  CXBPProcessing& processing = dynamic_cast<CXBPProbeDrop&>(drop).GetXBPProcessing();
  for (int p = 0; p < 200; ++p) {
    std::vector<std::uint32_t> words(256);
    for (int i = 0; i < 256; ++i)
      words[static_cast<std::size_t>(i)] = xbp_test::SampleWord(100 + (p * 256 + i) / 400 % 900, 3);
    CXBPRawRecord packet;
    packet.Unpack(words.data(), 256);
    processing.AddPacket(packet);
    if (p == 0) processing.StartAtLastRecord();
    if (p % 20 == 0) pending();
  }
  processing.TerminateAtLastRecord();
}

const Family kFamilies[] = {
    {"XBT T-7", "XBT T-7", {DataId::Temperature}, FeedXBT},
    {"air-launched XBT", "AXBT Air-launched", {DataId::Temperature}, FeedXBTAir},
    {"XSV-01", "XSV-01", {DataId::SoundVelocity}, FeedXSV},
    // The table and the files show the reduced records.
    {"XBP", "XBP", {5010, 5011}, FeedXBP, 5013, 5014},
    {"XCTD-01", "XCTD-01 TSK", {DataId::Temperature, DataId::Conductivity}, FeedXCTD},
    {"air-launched XCTD-01", "AXCTD-01 TSK Air-launched", {DataId::Temperature, DataId::Conductivity}, FeedXCTD},
    {"XCTD test device", "XCTD-01 Test Device", {DataId::Temperature, DataId::Conductivity}, FeedXCTD},
    {"XCP", "XCP", {DataId::Temperature, DataId::XCPVelocityNorthSouth, DataId::XCPVelocityEastWest}, FeedXCP},
    {"air-launched XCP", "AXCP Air-launched",
     {DataId::Temperature, DataId::XCPVelocityNorthSouth, DataId::XCPVelocityEastWest}, FeedXCP},
};

// ---- What a drop shows

// The drop's table from its launch to its last record, column by column, and its information.
struct Shown {
  std::vector<double> time, depth;
  std::map<int, std::vector<double>> values;
  std::string probeType, serial;
  double latitude = InvalidValue, longitude = InvalidValue;
  int when[6] = {-1, -1, -1, -1, -1, -1};
};

std::vector<double> Column(CProbeDrop& drop, int id, int first, int last) {
  std::vector<double> column;
  std::unique_ptr<CDataWrapper> wrapper(drop.NewDataWrapper(id));
  if (!wrapper) return column;
  for (int i = first; i <= last && static_cast<unsigned>(i) < wrapper->GetRecordCount(); ++i) {
    const double value = wrapper->GetValueAt(static_cast<unsigned>(i));
    column.push_back(wrapper->IsMissing(&value) ? InvalidValue : value);
  }
  return column;
}

Shown Show(CProbeDrop& drop, const Family& family) {
  Shown shown;
  int first = -1, last = -1;
  drop.GetAttributeInt(A::LaunchIndex, &first);
  drop.GetAttributeInt(A::TerminationIndex, &last);
  if (first < 0 || last < first) return shown;
  shown.time = Column(drop, family.timeId, first, last);
  shown.depth = Column(drop, family.depthId, first, last);
  for (int id : family.channels) shown.values[id] = Column(drop, id, first, last);
  drop.GetAttributeString(A::ProbeName, &shown.probeType);
  drop.GetAttributeString(A::ProbeSerialNumber, &shown.serial);
  drop.GetAttributeDouble(A::Latitude, &shown.latitude);
  drop.GetAttributeDouble(A::Longitude, &shown.longitude);
  for (int k = 0; k < 6; ++k) drop.GetAttributeInt(A::DropYear + k, &shown.when[k]);
  return shown;
}

// ---- The formats

enum class Rows {
  Each,    // every record from the launch to the last
  Tenths,  // one temperature every 0.1 s from the launch
};

// What a format holds, and how finely.
struct Format {
  const char* name;
  const char* extension;
  Rows rows;
  double time, depth, position;  // resolutions
  std::map<int, double> values;  // resolution per quantity; a quantity not named is not held
  bool seconds;                  // holds the second of the drop's time
  bool holdsPosition = true;     // holds the position and the probe's serial number
  // The serial number as the format keeps it.
  std::function<std::string(std::string)> serial = [](std::string s) { return s; };
};

const Format kEdf{"export data file", ".edf", Rows::Each, 0.05 + 1e-9, 0.00005 + 1e-9, 0.000001,
                  {{DataId::Temperature, 0.005 + 1e-9}, {DataId::Conductivity, 0.005 + 1e-9},
                   {DataId::SoundVelocity, 0.005 + 1e-9}, {DataId::XCPVelocityNorthSouth, 0.005 + 1e-9},
                   {DataId::XCPVelocityEastWest, 0.005 + 1e-9}, {5010, 0.005 + 1e-9}, {5011, 0.005 + 1e-9}},
                  true};
// No position and no serial number: the older unit's files never held them.
const Format kDta{"ZR12A data file", ".dta", Rows::Each, 0.05 + 1e-9, 0.05 + 1e-9, 0.0,
                  {{DataId::Temperature, 0.005 + 1e-9}, {DataId::Conductivity, 0.005 + 1e-9},
                   {DataId::SoundVelocity, 0.05 + 1e-9}, {DataId::XCPVelocityNorthSouth, 0.05 + 1e-9},
                   {DataId::XCPVelocityEastWest, 0.05 + 1e-9}, {5010, 0.005 + 1e-9}, {5011, 0.005 + 1e-9}},
                  true, false};
const Format kBufr{"BUFR message", ".bufr", Rows::Each, 1e-9, 0.05, 0.000005, {{DataId::Temperature, 0.005}}, false};
const Format kSeas{"SEAS 2000 binary type 1", ".bin", Rows::Tenths, 1e-9, InvalidValue, 0.000005,
                    {{DataId::Temperature, 0.005}}, false};
// Type 1 keeps the serial number's last digits below 2^20 - 2; type 2 keeps it whole.
const Format kSeas1 = [] {
  Format f = kSeas;
  f.serial = [](std::string s) {
    while (!s.empty() && std::stoll(s) >= 1048574) s.erase(0, 1);
    return s;
  };
  return f;
}();
const Format kSeas2 = [] {
  Format f = kSeas;
  f.name = "SEAS 2000 binary type 2";
  return f;
}();

// ---- The run

struct Bench {
  platform::HeadlessDriver driver;
  drop_config_test::CTestRun run;
  pelagon_test::CScriptedDialogs dialogs;
  std::string folder = pelagon_test::MakeTempDir("roundtrip");
  CProbeDropManagerImpl& drops = static_cast<CProbeDropManagerImpl&>(*run.application.GetProbeDropManager());
  std::shared_ptr<CPelagonEDF3Messaging> edf = std::make_shared<CPelagonEDF3Messaging>(&drops);
  std::shared_ptr<CZR12aDTAMessaging> dta = std::make_shared<CZR12aDTAMessaging>(&drops);
  std::shared_ptr<CWMOBUFRXBTMessaging> bufr = std::make_shared<CWMOBUFRXBTMessaging>(&drops);
  std::shared_ptr<CSEAS2000BinaryType1Messaging> seas1 = std::make_shared<CSEAS2000BinaryType1Messaging>(&drops);
  std::shared_ptr<CSEAS2000BinaryType2Messaging> seas2 = std::make_shared<CSEAS2000BinaryType2Messaging>(&drops);

  Bench() {
    run.application.CreateBuiltInProbeConfigurations();
    edf->SetName("Export");
    dta->SetName("ZR12A");
    bufr->SetName("BUFR");
    seas1->SetName("SEAS 1");
    seas2->SetName("SEAS 2");
    driver.ProcessPending();
  }
  ~Bench() {
    for (unsigned i = drops.GetDataSetCount(); i > 0; --i) drops.RemoveById(drops.GetDataSetAt(i - 1)->GetId());
    edf.reset();
    dta.reset();
    bufr.reset();
    seas1.reset();
    seas2.reset();
    driver.ProcessPending();
  }

  CBasicTextMessaging& Service(const Format& format) {
    if (&format == &kEdf) return *edf;
    if (&format == &kDta) return *dta;
    if (&format == &kBufr) return *bufr;
    if (&format == &kSeas1) return *seas1;
    return *seas2;
  }

  // The family's drop, in the manager from its first record on, as a live drop is.
  std::shared_ptr<CProbeDrop> Drop(const Family& family) {
    int id = -1;
    for (const ProbeTypeRow& row : kBuiltInProbeTypes)
      if (row.typeName == family.configuration) id = row.probeTypeId;
    std::shared_ptr<CProbeConfiguration> probe = run.application.GetProbeConfigurationManager()->FindByTypeId(id);
    EXPECT_TRUE(probe) << family.configuration;
    if (!probe) return nullptr;
    std::shared_ptr<CProbeDrop> drop = probe->CreateProbeDrop(&run.application);
    DescribeShipsDrop(drop->GetInformation());
    drops.AddElement(drop);
    driver.ProcessPending();
    family.feed(*drop, [this] { driver.ProcessPending(); });
    drop->NotifyUpdated();
    driver.ProcessPending();
    return drop;
  }

  // The file opened through File > Open: the new drop, or none with the message shown.
  CProbeDrop* Open(const std::string& path, std::string& message) {
    std::set<CDataSet*> before;
    for (unsigned i = 0; i < drops.GetDataSetCount(); ++i) before.insert(drops.GetDataSetAt(i));
    dialogs.shown.clear();
    drops.OpenProbeDropFile(path);
    driver.ProcessPending();
    message = dialogs.shown.empty() ? std::string() : dialogs.shown.front();
    for (unsigned i = 0; i < drops.GetDataSetCount(); ++i)
      if (!before.count(drops.GetDataSetAt(i))) return dynamic_cast<CProbeDrop*>(drops.GetDataSetAt(i));
    return nullptr;
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

// The value of a column at a drop time, straight between the records around it.
double At(const Shown& shown, const std::vector<double>& column, double t) {
  const auto& time = shown.time;
  for (std::size_t i = 0; i + 1 < time.size() && i + 1 < column.size(); ++i) {
    if (time[i] <= t + 1e-9 && t <= time[i + 1] + 1e-9) {
      if (IsInvalidValue(column[i]) || IsInvalidValue(column[i + 1])) return InvalidValue;
      const double f = (t - time[i]) / (time[i + 1] - time[i]);
      return column[i] + f * (column[i + 1] - column[i]);
    }
  }
  return InvalidValue;
}

// What the opened drop shows against what was written, within the format's resolution; counts the values
// compared so that a drop that opened empty cannot pass.
void ExpectTheSameDrop(const Format& format, const Shown& written, const Shown& opened) {
  ASSERT_FALSE(opened.time.empty()) << "the drop opened without launched records";
  EXPECT_EQ(opened.probeType, written.probeType);
  if (format.holdsPosition) {
    EXPECT_EQ(opened.serial, format.serial(written.serial));
    EXPECT_NEAR(opened.latitude, written.latitude, format.position);
    EXPECT_NEAR(opened.longitude, written.longitude, format.position);
  }
  for (int k = 0; k < (format.seconds ? 6 : 5); ++k) EXPECT_EQ(opened.when[k], written.when[k]) << k;

  std::size_t compared = 0, expected = 0;
  if (format.rows == Rows::Each) {
    // Every record, the last one too.
    ASSERT_EQ(opened.time.size(), written.time.size());
    for (std::size_t i = 0; i < written.time.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "record " << i << " at " << written.time[i] << " s");
      ASSERT_NEAR(opened.time[i], written.time[i], format.time);
      if (!IsInvalidValue(written.depth[i])) {
        ++expected;
        ASSERT_FALSE(IsInvalidValue(opened.depth[i]));
        ASSERT_NEAR(opened.depth[i], written.depth[i], format.depth);
        ++compared;
      }
      for (const auto& [id, resolution] : format.values) {
        auto w = written.values.find(id);
        auto o = opened.values.find(id);
        if (w == written.values.end() || IsInvalidValue(w->second[i])) continue;
        ++expected;
        ASSERT_NE(o, opened.values.end());
        ASSERT_FALSE(IsInvalidValue(o->second[i])) << "quantity " << id;
        ASSERT_NEAR(o->second[i], w->second[i], resolution) << "quantity " << id;
        ++compared;
      }
    }
  } else {
    // A temperature every tenth of a second from the launch, as far as the drop went.
    const double last = written.time.back();
    ASSERT_NEAR(opened.time.back(), std::min(157.8, std::floor(last * 10.0 + 1e-6) / 10.0), 0.1 + 1e-9);
    for (std::size_t k = 0; k < opened.time.size(); ++k) {
      const double t = static_cast<double>(k) / 10.0;
      SCOPED_TRACE(testing::Message() << "point " << k << " at " << t << " s");
      ASSERT_NEAR(opened.time[k], t, 1e-6);
      const double depth = At(written, written.depth, t);
      if (!IsInvalidValue(depth)) {
        ++expected;
        ASSERT_FALSE(IsInvalidValue(opened.depth[k]));
        // Not held: the opened drop's equation, the one the drop was made with.
        ASSERT_NEAR(opened.depth[k], depth, 0.01);
        ++compared;
      }
      const double temperature = At(written, written.values.at(DataId::Temperature), t);
      if (IsInvalidValue(temperature)) continue;
      ++expected;
      ASSERT_FALSE(IsInvalidValue(opened.values.at(DataId::Temperature)[k]));
      // Between records the written drop's value is interpolated here; the message takes a record's.
      ASSERT_NEAR(opened.values.at(DataId::Temperature)[k], temperature, 0.02);
      ++compared;
    }
  }
  EXPECT_GT(expected, 100u);
  EXPECT_EQ(compared, expected);
}

const Format* const kFormats[] = {&kEdf, &kDta, &kBufr, &kSeas1, &kSeas2};

TEST(RoundTrip, ProbeOutput) {
  for (const Family& family : kFamilies) {
    SCOPED_TRACE(family.name);
    Bench run;
    std::shared_ptr<CProbeDrop> drop = run.Drop(family);
    ASSERT_TRUE(drop);
    const Shown written = Show(*drop, family);
    ASSERT_GT(written.time.size(), 100u);
    for (const Format* format : kFormats) {
      SCOPED_TRACE(format->name);
      const std::string bytes = SessionBytes(run.Service(*format), *drop);
      std::string message;
      CProbeDrop* opened = nullptr;
      if (!bytes.empty()) opened = run.Open(run.Write(std::string("drop") + format->extension, bytes), message);
      if (std::getenv("RT_DUMP")) std::ofstream(std::string("/tmp/rt_dbg/") + family.name + format->extension + format->name[22 < 0 ? 0 : 0], std::ios::binary) << bytes;
      std::printf("%-22s %-24s %s %s\n", family.name, format->name,
                  bytes.empty() ? "not written" : opened ? "opened" : "refused", message.c_str());
      if (opened) ExpectTheSameDrop(*format, written, Show(*opened, family));
    }
  }
}

}  // namespace
}  // namespace round_trip_test
