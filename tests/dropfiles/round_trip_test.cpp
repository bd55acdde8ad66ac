// Every file the messaging services write for a drop, opened again through File > Open, is the drop it holds:
// one drop per probe family made by the family's processing from the unit's words, written by the real
// services, read back by the drop manager's open and compared with the drop record by record within what the
// format can hold. A pair the program cannot open back is refused with what it is and what opens instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "acquisition/xbp_raw_record.h"
#include "acquisition/xcp_raw_record.h"
#include "bufr/wmobufr_messaging.h"
#include "dataset/artifacts_data_id.h"
#include "dataset/data_wrapper.h"
#include "foundation/scripted_dialogs.h"
#include "geomag/magnetic_field.h"
#include "messaging/formats/pelagon_edf2.h"
#include "messaging/formats/pelagon_edf3.h"
#include "messaging/formats/veruduvizez_messaging_factory.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "messaging/formats/zr12a_dta.h"
#include "platform/headless_driver.h"
#include "probes/frequency/frequency_test_support.h"
#include "probes/probe_configuration.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_configuration_types.h"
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
#include "support/null_host_remote_application.h"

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
  // The text files hold only the rows of the table where the profile turns.
  bool inflections = false;
  // The depth the table shows where it is a column of its own (0: the depth column): XBT's, air-launched
  // XBT's and XSV's, by the coefficients in use, while the depth column is the model's standard equation's.
  int tableDepthId = 0;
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

// Five records before the launch (no signal), then a thousand whose frequencies the profile gives.
template <class Processing>
void FeedFrequencies(Processing& processing, const std::function<double(int)>& frequencyAt,
                     const std::function<void()>& pending) {
  for (int i = 0; i < 5; ++i) processing.AddRawRecord(CFrequencyRawRecord(0.0));
  for (int i = 0; i < 1000; ++i) {
    processing.AddRawRecord(CFrequencyRawRecord(frequencyAt(i)));
    if (i % 100 == 0) pending();
  }
  processing.TerminateAtLastRecord();
}

void FeedXBTAir(CProbeDrop& drop, const std::function<void()>& pending) {
  FeedFrequencies(
      dynamic_cast<CXBTAirProbeDrop&>(drop).GetXBTAirProcessing(),
      [](int i) { return frequency_test::AXBTFrequencyFor(Celsius(i / 10.0)); }, pending);
}

void FeedXSV(CProbeDrop& drop, const std::function<void()>& pending) {
  FeedFrequencies(
      dynamic_cast<CXSVProbeDrop&>(drop).GetXSVProcessing(),
      [](int i) { return frequency_test::XSVFrequencyFor(1480.0 + 40.0 * std::exp(-i / 400.0)); }, pending);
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

// Ten samples a second, turning fast enough for a launch from the first, in a field the operator gave; the
// temperature channel's frequency falls from 21 to 2 degrees Celsius.
void FeedXCP(CProbeDrop& drop, const std::function<void()>& pending) {
  CXCPProbeDrop& xcp = dynamic_cast<CXCPProbeDrop&>(drop);
  ASSERT_TRUE(xcp.GetMagneticField().SetCustomValues(27000.0, 0.0, 40000.0));
  CXCPProcessing& processing = xcp.GetXCPProcessing();
  for (int i = 0; i < 800; ++i) {
    const double field = 1e-3 * (1.0 + 0.2 * std::sin(i / 30.0));
    const double temperature = 300.0 + 120.0 * std::exp(-i / 300.0);
    processing.ProcessRecord(
        CXCPRawRecord(i, {1e-3, field, field, temperature, 16.0, 16.0, 1e-6, 1e-2, 1e-9 * (1 + i % 7), 2e-9}));
    if (i % 100 == 0) pending();
  }
  processing.TerminateAtLastRecord();
}

// Packets of 256 samples at 16000 a second, launched by the operator after the first; the voltage rises
// and falls in ramps, so that the files' inflection points are many.
void FeedXBP(CProbeDrop& drop, const std::function<void()>& pending) {
  CXBPProcessing& processing = dynamic_cast<CXBPProbeDrop&>(drop).GetXBPProcessing();
  for (int p = 0; p < 200; ++p) {
    std::vector<std::uint32_t> words(256);
    for (int i = 0; i < 256; ++i) {
      const int n = (p * 256 + i) / 80;  // one reduced record each 80 samples
      const int ramp = n % 60 < 30 ? n % 60 : 60 - n % 60;
      words[static_cast<std::size_t>(i)] = xbp_test::SampleWord(100 + 7 * ramp + n / 60, 3);
    }
    CXBPRawRecord packet;
    packet.Unpack(words.data(), 256);
    processing.AddPacket(packet);
    if (p == 0) processing.StartAtLastRecord();
    if (p % 20 == 0) pending();
  }
  processing.TerminateAtLastRecord();
}

const Family kFamilies[] = {
    {"XBT T-7", "XBT T-7", {DataId::Temperature}, FeedXBT, DataId::DropTime, DataId::Depth, false,
     DataId::DepthCustom},
    {"air-launched XBT", "AXBT Air-launched", {DataId::Temperature}, FeedXBTAir, DataId::DropTime, DataId::Depth,
     false, DataId::DepthCustom},
    {"XSV-01", "XSV-01", {DataId::SoundVelocity}, FeedXSV, DataId::DropTime, DataId::Depth, false,
     DataId::DepthCustom},
    // The table and the files show the reduced records.
    {"XBP", "XBP", {5010, 5011}, FeedXBP, 5013, 5014, true},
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
  std::vector<double> time, depth, tableDepth;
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

// The drop's table from its launch, or from its first row with `beforeLaunch`.
Shown Show(CProbeDrop& drop, const Family& family, bool beforeLaunch = false) {
  Shown shown;
  int first = -1, last = -1;
  drop.GetAttributeInt(A::LaunchIndex, &first);
  drop.GetAttributeInt(A::TerminationIndex, &last);
  if (beforeLaunch) first = 0;
  if (first < 0 || last < first) return shown;
  shown.time = Column(drop, family.timeId, first, last);
  shown.depth = Column(drop, family.depthId, first, last);
  shown.tableDepth = family.tableDepthId != 0 ? Column(drop, family.tableDepthId, first, last) : shown.depth;
  for (int channel : family.channels) shown.values[channel] = Column(drop, channel, first, last);
  drop.GetAttributeString(A::ProbeName, &shown.probeType);
  drop.GetAttributeString(A::ProbeSerialNumber, &shown.serial);
  drop.GetAttributeDouble(A::Latitude, &shown.latitude);
  drop.GetAttributeDouble(A::Longitude, &shown.longitude);
  for (int k = 0; k < 6; ++k) drop.GetAttributeInt(A::DropYear + k, &shown.when[k]);
  return shown;
}

// ---- The formats

enum class Rows {
  Each,    // every record from the launch to the last (only those where the profile turns, for XBP)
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
  bool holdsXBPTimes = true;     // holds the time or the depth of an XBP drop's rows
  // The serial number and the probe type as the format keeps them.
  std::function<std::string(std::string)> serial = [](std::string s) { return s; };
  std::function<std::string(std::string)> model = [](std::string s) { return s; };
  // Holds the depth the table shows (the text files), else the depth column (the WMO and SEAS messages).
  bool tableDepth = false;
};

const Format kEdf = [] {
  Format f{"export data file", ".edf", Rows::Each, 0.05 + 1e-9, 0.005 + 1e-9, 0.000001,
           {{DataId::Temperature, 0.005 + 1e-9}, {DataId::Conductivity, 0.005 + 1e-9},
            {DataId::SoundVelocity, 0.005 + 1e-9}, {DataId::XCPVelocityNorthSouth, 0.005 + 1e-9},
            {DataId::XCPVelocityEastWest, 0.005 + 1e-9}, {5010, 0.005 + 1e-9}, {5011, 0.005 + 1e-9}},
           true};
  f.tableDepth = true;
  return f;
}();
const Format kEdf2 = [] {
  Format f = kEdf;
  f.name = "export data file 2.x";
  f.depth = 0.05 + 1e-9;  // one decimal
  return f;
}();
// No position and no serial number: the older unit's files never held them.
const Format kDta = [] {
  Format f{"ZR12A data file", ".dta", Rows::Each, 0.05 + 1e-9, 0.05 + 1e-9, 0.0,
           {{DataId::Temperature, 0.005 + 1e-9}, {DataId::Conductivity, 0.005 + 1e-9},
            {DataId::SoundVelocity, 0.05 + 1e-9}, {DataId::XCPVelocityNorthSouth, 0.05 + 1e-9},
            {DataId::XCPVelocityEastWest, 0.05 + 1e-9}, {5010, 0.005 + 1e-9}, {5011, 0.005 + 1e-9}},
           true, false, false, {},
           // Every XCTD model is written as the family's name, which opens as the sea XCTD-01.
           [](std::string s) { return s.find("XCTD") != std::string::npos ? "XCTD-01 TSK" : s; }};
  f.tableDepth = true;
  return f;
}();
const Format kBufr{"BUFR message", ".bufr", Rows::Each, 1e-9, 0.05, 0.000005, {{DataId::Temperature, 0.01}}, false};  // cut down to steps of 0.01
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
  std::shared_ptr<CPelagonEDF2Messaging> edf2 = std::make_shared<CPelagonEDF2Messaging>(&drops);
  std::shared_ptr<CZR12aDTAMessaging> dta = std::make_shared<CZR12aDTAMessaging>(&drops);
  std::shared_ptr<CWMOBUFRXBTMessaging> bufr = std::make_shared<CWMOBUFRXBTMessaging>(&drops);
  std::shared_ptr<CSEAS2000BinaryType1Messaging> seas1 = std::make_shared<CSEAS2000BinaryType1Messaging>(&drops);
  std::shared_ptr<CSEAS2000BinaryType2Messaging> seas2 = std::make_shared<CSEAS2000BinaryType2Messaging>(&drops);

  Bench() {
    CMagneticField::SetModelFolder(pelagon_test::TestDataDir() + "/../data/geomag/");
    run.application.CreateBuiltInProbeConfigurations();
    edf->SetName("Export");
    edf2->SetName("Export 2");
    dta->SetName("ZR12A");
    bufr->SetName("BUFR");
    seas1->SetName("SEAS 1");
    seas2->SetName("SEAS 2");
    driver.ProcessPending();
  }
  ~Bench() {
    for (unsigned i = drops.GetDataSetCount(); i > 0; --i) drops.RemoveById(drops.GetDataSetAt(i - 1)->GetId());
    edf.reset();
    edf2.reset();
    dta.reset();
    bufr.reset();
    seas1.reset();
    seas2.reset();
    driver.ProcessPending();
  }

  CBasicTextMessaging& Service(const Format& format) {
    if (&format == &kEdf) return *edf;
    if (&format == &kEdf2) return *edf2;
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

// The rows of an XBP drop's table that a file holds, each at its own time and depth where the file holds
// them (export data files: within half a sample, the depth within the format's resolution), else in order
// by their values; with `points` the file holds some of the written rows (where the profile turns, the last
// among them), else every one.
void ExpectTheSamePoints(const Format& format, const Shown& written, const Shown& opened, bool points) {
  const bool timed = format.holdsXBPTimes;
  const auto same = [&](std::size_t k, std::size_t i) {
    if (timed && std::fabs(opened.time[k] - written.time[i]) > 0.5 / 16000.0) return false;
    for (const auto& [id, resolution] : format.values) {
      auto w = written.values.find(id);
      auto o = opened.values.find(id);
      if (w == written.values.end()) continue;
      if (o == opened.values.end() || IsInvalidValue(o->second[k]) || std::fabs(o->second[k] - w->second[i]) > resolution)
        return false;
    }
    return true;
  };
  if (points)
    ASSERT_GT(opened.time.size(), 10u) << "the drop turns every 30 rows";
  else
    ASSERT_EQ(opened.time.size(), written.time.size());
  std::size_t i = 0;
  for (std::size_t k = 0; k < opened.time.size(); ++k, ++i) {
    SCOPED_TRACE(testing::Message() << "row " << k << " at " << opened.time[k] << " s");
    if (points)
      while (i < written.time.size() && !same(k, i)) ++i;
    ASSERT_LT(i, written.time.size()) << "no row of the drop holds the point";
    ASSERT_TRUE(same(k, i)) << "written " << written.time[i] << " s";
    if (timed) {
      ASSERT_NEAR(opened.depth[k], written.depth[i], format.depth);
    }
  }
  EXPECT_EQ(i, written.time.size()) << "the last row is a point";
}

// What the opened drop shows against what was written, within the format's resolution; counts the values
// compared, so that a drop that opened empty cannot pass. `processedAgain`: the drop's depths are no longer those of its model's standard equation.
void ExpectTheSameDrop(const Format& format, const Family& family, const Shown& written, const Shown& opened,
                       bool processedAgain) {
  ASSERT_FALSE(opened.time.empty()) << "the drop opened without launched records";
  EXPECT_EQ(opened.probeType, format.model(written.probeType));
  if (format.holdsPosition) {
    EXPECT_EQ(opened.serial, format.serial(written.serial));
    EXPECT_NEAR(opened.latitude, written.latitude, format.position);
    EXPECT_NEAR(opened.longitude, written.longitude, format.position);
  }
  for (int k = 0; k < (format.seconds ? 6 : 5); ++k) EXPECT_EQ(opened.when[k], written.when[k]) << k;

  std::size_t compared = 0;
  if (format.rows == Rows::Each && family.inflections) {
    ExpectTheSamePoints(format, written, opened, true);
    return;
  }
  if (format.rows == Rows::Each) {
    // Every record, the last one too; the opened drop shows the depths its file holds (where the file holds the
    // depth in use, as the depth in use).
    const std::vector<double>& writtenDepth = format.tableDepth ? written.tableDepth : written.depth;
    const std::vector<double>& openedDepth = format.tableDepth ? opened.tableDepth : opened.depth;
    ASSERT_EQ(opened.time.size(), written.time.size());
    for (std::size_t i = 0; i < written.time.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "record " << i << " at " << written.time[i] << " s");
      ASSERT_NEAR(opened.time[i], written.time[i], format.time);
      if (!IsInvalidValue(writtenDepth[i])) {
        ASSERT_FALSE(IsInvalidValue(openedDepth[i]));
        ASSERT_NEAR(openedDepth[i], writtenDepth[i], format.depth);
        ++compared;
      }
      for (const auto& [id, resolution] : format.values) {
        auto w = written.values.find(id);
        auto o = opened.values.find(id);
        if (w == written.values.end() || IsInvalidValue(w->second[i])) continue;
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
      // Not held: the opened drop's own equation, which was the drop's until it was processed again.
      const double depth = processedAgain ? InvalidValue : At(written, written.depth, t);
      if (!IsInvalidValue(depth)) {
        ASSERT_FALSE(IsInvalidValue(opened.depth[k]));
        ASSERT_NEAR(opened.depth[k], depth, 0.01);
        ++compared;
      }
      const double temperature = At(written, written.values.at(DataId::Temperature), t);
      if (IsInvalidValue(temperature)) continue;
      ASSERT_FALSE(IsInvalidValue(opened.values.at(DataId::Temperature)[k]));
      // Between records the written drop's value is interpolated here; the message takes a record's.
      ASSERT_NEAR(opened.values.at(DataId::Temperature)[k], temperature, 0.02);
      ++compared;
    }
  }
  EXPECT_GT(compared, 100u);
}

const Format* const kFormats[] = {&kEdf, &kEdf2, &kDta, &kBufr, &kSeas1, &kSeas2};

// What becomes of a family's file of a format.
enum class Outcome {
  Opens,       // the same drop, within the format's resolution
  Refused,     // a whole message whose instrument codes name no probe of the family: refused as what it is
  NotWritten,  // the service makes no message of the family's drops
};

// Rows: families in the order of kFamilies; columns: export data files 3 and 2.x, ZR12A, BUFR, SEAS 2000
// types 1 and 2.
constexpr Outcome O = Outcome::Opens, R = Outcome::Refused, N = Outcome::NotWritten;
const Outcome kTable[][6] = {
    {O, O, O, O, O, O},  // XBT T-7
    {O, O, O, N, N, N},  // air-launched XBT
    {O, O, O, N, N, N},  // XSV-01
    {O, O, O, N, N, N},  // XBP
    {O, O, O, O, O, O},  // XCTD-01
    {O, O, O, R, R, R},  // air-launched XCTD-01
    {O, O, O, R, R, R},  // XCTD test device
    {O, O, O, R, R, R},  // XCP
    {O, O, O, R, R, R},  // air-launched XCP
};
static_assert(std::size(kTable) == std::size(kFamilies));

// Writes the drop in every format, opens each file and checks the cell.
void ExpectEveryFileToOpenAsTheDrop(Bench& run, const Family& family, const Outcome (&row)[6], CProbeDrop& drop,
                                    bool processedAgain) {
  const Shown written = Show(drop, family);
  ASSERT_GT(written.time.size(), 100u);
  for (std::size_t f = 0; f < std::size(kFormats); ++f) {
    const Format& format = *kFormats[f];
    SCOPED_TRACE(format.name);
    const std::string bytes = SessionBytes(run.Service(format), drop);
    if (row[f] == Outcome::NotWritten) {
      EXPECT_EQ(bytes, "");
      continue;
    }
    ASSERT_NE(bytes, "");
    const std::string path = run.Write(std::string("drop") + format.extension, bytes);
    std::string message;
    CProbeDrop* opened = run.Open(path, message);
    if (row[f] == Outcome::Refused) {
      EXPECT_FALSE(opened);
      EXPECT_EQ(message, "message: Error reading file: \n\n" + path);
      continue;
    }
    ASSERT_TRUE(opened) << message;
    EXPECT_EQ(message, "");
    ExpectTheSameDrop(format, family, written, Show(*opened, family), processedAgain);
  }
}

TEST(RoundTrip, EveryFileOpensAsTheDropItHolds) {
  for (std::size_t i = 0; i < std::size(kFamilies); ++i) {
    const Family& family = kFamilies[i];
    SCOPED_TRACE(family.name);
    Bench run;
    std::shared_ptr<CProbeDrop> drop = run.Drop(family);
    ASSERT_TRUE(drop);
    ExpectEveryFileToOpenAsTheDrop(run, family, kTable[i], *drop, false);
  }
}

// Processed again after a new linear fall-rate coefficient, the drop is a new profile; each file holds it
// and opens as it: a message's stored depths are shown, not those of the model's standard equation.
TEST(RoundTrip, ADropProcessedAgainOpensWithTheDepthsItsFilesHold) {
  for (std::size_t i = 0; i < std::size(kFamilies); ++i) {
    const Family& family = kFamilies[i];
    SCOPED_TRACE(family.name);
    Bench run;
    std::shared_ptr<CProbeDrop> drop = run.Drop(family);
    ASSERT_TRUE(drop);
    CProbeConfiguration& probe = drop->GetProbeConfiguration();
    const double standard = probe.GetFallRateCoefficientB();
    ASSERT_TRUE(probe.SetCustomCoefficientB(standard * 1.08));
    drop->Reprocess();
    run.driver.ProcessPending();
    ExpectEveryFileToOpenAsTheDrop(run, family, kTable[i], *drop, true);
  }
}

// The depths a stored XBT profile brings are the drop's only until it is processed anew or launched at another
// record: then its configuration's equation gives them again, as for a live drop.
TEST(RoundTrip, StoredDepthsGiveWayToTheConfigurationOnceProcessedAnew) {
  const Family& t7 = kFamilies[0];
  for (const Format* format : {&kBufr, &kDta}) {
    SCOPED_TRACE(format->name);
    Bench run;
    std::shared_ptr<CProbeDrop> drop = run.Drop(t7);
    ASSERT_TRUE(drop);
    CProbeConfiguration& probe = drop->GetProbeConfiguration();
    const double b = probe.GetFallRateCoefficientB(), c = probe.GetFallRateCoefficientC();
    ASSERT_TRUE(probe.SetCustomCoefficientB(7.0));
    drop->Reprocess();
    run.driver.ProcessPending();
    std::string message;
    CProbeDrop* opened = run.Open(run.Write(std::string("again") + format->extension,
                                            SessionBytes(run.Service(*format), *drop)),
                                  message);
    ASSERT_TRUE(opened) << message;
    const auto depthAt = [&](double seconds) {
      const Shown shown = Show(*opened, t7);
      for (std::size_t i = 0; i < shown.time.size(); ++i)
        if (std::fabs(shown.time[i] - seconds) < 1e-6) return shown.depth[i];
      return InvalidValue;
    };
    // The ZR12A data file holds the table's depths, by the new coefficient; the BUFR message the depth column,
    // by the model's standard equation.
    const double stored = format->tableDepth ? 7.0 : b;
    EXPECT_NEAR(depthAt(50.0), stored * 50.0 + c * 2500.0, format->depth) << "as stored";
    opened->Reprocess();
    EXPECT_NEAR(depthAt(50.0), b * 50.0 + c * 2500.0, 1e-6) << "the opened drop's own equation";

    // Opened again, then launched one record later: every depth from the equation, from the new launch.
    opened = run.Open(run.Write(std::string("again2") + format->extension, SessionBytes(run.Service(*format), *drop)),
                      message);
    ASSERT_TRUE(opened) << message;
    int launch = -1;
    opened->GetAttributeInt(A::LaunchIndex, &launch);
    opened->SetLaunchRecord(launch + 1);
    EXPECT_NEAR(depthAt(50.0), b * 50.0 + c * 2500.0, 1e-6) << "launched elsewhere";
  }
}

// An XCTD drop opened from a SEAS 2000 message keeps its points 0.1 s apart when processed anew, its depths by
// the new equation.
TEST(RoundTrip, AnXCTDDropOpenedFromAMessageKeepsItsTimesWhenProcessedAnew) {
  const Family& xctd = kFamilies[4];
  Bench run;
  std::shared_ptr<CProbeDrop> drop = run.Drop(xctd);
  ASSERT_TRUE(drop);
  std::string message;
  CProbeDrop* opened = run.Open(run.Write("xctd.bin", SessionBytes(*run.seas2, *drop)), message);
  ASSERT_TRUE(opened) << message;
  const Shown before = Show(*opened, xctd);
  CProbeConfiguration& probe = opened->GetProbeConfiguration();
  ASSERT_TRUE(probe.SetCustomCoefficientB(probe.GetFallRateCoefficientB() * 1.08));
  opened->Reprocess();
  const Shown after = Show(*opened, xctd);
  ASSERT_EQ(after.time.size(), before.time.size());
  for (std::size_t k = 1; k < after.time.size(); ++k) {
    ASSERT_NEAR(after.time[k], k / 10.0, 1e-6) << k;
    ASSERT_GT(after.depth[k], before.depth[k]) << k;
    ASSERT_EQ(after.values.at(DataId::Temperature)[k], before.values.at(DataId::Temperature)[k]) << k;
  }
}

// Saved to file in each XBP save mode, an XBP drop opens with the rows its file holds: the reduced records
// (the table's rows) or the complete ones (every sample). An export data file keeps the times of its rows;
// in a ZR12A data file the rows follow each other at the rate it states, launched at its first.
TEST(RoundTrip, AnXBPDropSavedInEveryModeOpensWithItsRows) {
  const Family& xbp = kFamilies[3];
  ASSERT_STREQ(xbp.name, "XBP");
  enum class Reference { Table, AllRows };
  struct Case {
    const char* name;
    const Format* format;
    void (CPelagonASCIIMessaging::*mode)();
    Reference reference;  // what the opened drop's table shows of the written drop
  };
  const Case cases[] = {
      {"reduced", &kEdf, &CPelagonASCIIMessaging::SetXBPSaveReducedByTen, Reference::Table},
      {"reduced", &kEdf2, &CPelagonASCIIMessaging::SetXBPSaveReducedByTen, Reference::Table},
      {"reduced", &kDta, &CPelagonASCIIMessaging::SetXBPSaveReducedByTen, Reference::AllRows},
      // Every sample: a row of the table every n, as the drop had, the 2.x file's (which has no time column)
      // too.
      {"complete", &kEdf, &CPelagonASCIIMessaging::SetXBPSaveComplete, Reference::Table},
      {"complete", &kEdf2, &CPelagonASCIIMessaging::SetXBPSaveComplete, Reference::Table},
      {"complete", &kDta, &CPelagonASCIIMessaging::SetXBPSaveComplete, Reference::AllRows},
  };
  Bench run;
  std::shared_ptr<CProbeDrop> drop = run.Drop(xbp);
  ASSERT_TRUE(drop);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.format->name);
    auto& service = dynamic_cast<CPelagonASCIIMessaging&>(run.Service(*c.format));
    (service.*c.mode)();
    auto session = service.FindSession(static_cast<std::uint32_t>(drop->GetId()));
    ASSERT_TRUE(session);
    std::ostringstream out;
    session->WriteRecords(out);
    std::string message;
    CProbeDrop* opened = run.Open(run.Write(std::string("saved") + c.format->extension, out.str()), message);
    ASSERT_TRUE(opened) << message;
    const Shown written = Show(*drop, xbp, c.reference == Reference::AllRows);
    ASSERT_GT(written.time.size(), 100u);
    const Shown shown = Show(*opened, xbp);
    if (c.format->holdsXBPTimes) {
      ASSERT_NEAR(shown.time.front(), written.time.front(), 1e-9) << "the launch";
    }
    ExpectTheSamePoints(*c.format, written, shown, false);
  }
}

// Every service whose saved files a drop-file reader takes is a column of the table: a new one is not left
// out unnoticed. Raw data files and raw XCTD files have readers but no service writes them.
TEST(RoundTrip, TheTableHasEveryServiceWhoseFilesOpenAgain) {
  Bench run;
  pelagon_test::CNullHostRemoteApplication host;
  CVerudUvizezMessagingFactory factory(run.drops, host);
  std::multiset<std::string> written;
  for (const CVerudUvizezMessagingFactory::Type& type : factory.GetTypeList()) {
    auto service = std::dynamic_pointer_cast<CBasicTextMessaging>(type.create());
    if (!service) continue;
    const std::string extension = service->GetSavedMessagesExtension();
    if (MakeProbeDropFileReader("drop" + extension)) written.insert(extension);
  }
  std::multiset<std::string> columns;
  for (const Format* format : kFormats) columns.insert(format->extension);
  EXPECT_EQ(written, columns);
}

}  // namespace
}  // namespace round_trip_test

