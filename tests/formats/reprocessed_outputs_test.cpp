// A drop processed again after new fall-rate coefficients and a new terminal depth, for each family that
// takes its depth from a fall rate (XBT, XSV, air-launched XBT): the table's depths come from the new
// equation; the depth column, which the graph's points and read-outs, the termination and the duration and
// what the FM 63, export data file and BUFR services write take, is the model's standard equation's, ended at
// the new terminal depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bufr/wmobufr_messaging.h"
#include "dataset/artifacts_data_id.h"
#include "dataset/data_set_manager.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/veruduvizez_display_factory.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "dropfiles/probe_drop_file_wmobufrmsg.h"
#include "fm63/fm63_decoder.h"
#include "fm63/fm63_messaging.h"
#include "framework/system_navigator.h"
#include "messaging/formats/pelagon_edf3.h"
#include "probes/frequency/frequency_test_support.h"
#include "probes/xbt/xbt_drop_run.h"
#include "probes/xbtair/probe_xbtair_drop.h"
#include "probes/xsv/probe_xsv_drop.h"
#include "support/session_bytes.h"
#include "support/ship_drop_information.h"
#include "support/test_home.h"

namespace reprocessed_outputs_test {
namespace {

namespace DataId = VerudUvizez::DataId;

// One row of the drop's table: whether it lies after the launch, its drop time, the depth the table shows,
// the depth of the depth column and the quantity the family measures.
struct Row {
  bool launched;
  double time, depth, columnDepth, value;
};

template <class Records, class Value>
std::vector<Row> RowsOf(const Records& records, Value value) {
  std::vector<Row> rows;
  for (const auto& r : records)
    rows.push_back({r.HasDropIndex(), r.GetDropTime(), r.GetDepthCustom(), r.GetDepth(), value(r)});
  return rows;
}

// A family as the checks see it: the new fall rate (the linear term the operator types and the model's
// quadratic one) and terminal depth, what it measures, how an ended drop of it is made and read.
struct Family {
  const char* name;
  double linear, quadratic, terminalDepth;
  double columnLinear;  // the linear term of the depth column's equation
  int valueId;
  double low, high;  // the graph's horizontal range
  double tolerance;  // of an FM 63 level against the profile
  bool temperature;  // else sound velocity
  bool bufr;         // the BUFR XBT service takes the family's drops
  std::function<std::shared_ptr<CProbeDrop>(CVerudUvizezApplication*)> create;
  std::function<void(CProbeDrop&)> record;  // an ended drop's samples
  std::function<std::vector<Row>(CProbeDrop&)> rows;
  std::function<double(CProbeDropFile&, int)> fileValue;
};

// The new profile as the depth column holds it: the launched records' depths and their measured values, down
// to the termination.
struct Profile {
  std::vector<double> depth, value;
  // The value at a depth, between the two records around it.
  double ValueAt(double z) const {
    for (std::size_t i = 0; i + 1 < depth.size(); ++i)
      if (depth[i] <= z && z <= depth[i + 1])
        return value[i] + (z - depth[i]) / (depth[i + 1] - depth[i]) * (value[i + 1] - value[i]);
    return -1000.0;
  }
};

struct Outputs : xbt_test::CXBTDropRun {
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::shared_ptr<CWMOFM63Messaging> fm63 = std::make_shared<CWMOFM63Messaging>(&drops);
  std::shared_ptr<CPelagonEDF3Messaging> edf = std::make_shared<CPelagonEDF3Messaging>(&drops);
  std::shared_ptr<CWMOBUFRXBTMessaging> bufr = std::make_shared<CWMOBUFRXBTMessaging>(&drops);
  std::string folder = pelagon_test::MakeTempDir("reprocessed");
  const Family& family;

  explicit Outputs(const Family& family) : family(family) {
    fm63->SetName("FM 63");
    edf->SetName("Export");
    bufr->SetName("BUFR");
  }
  ~Outputs() {
    fm63.reset();
    edf.reset();
    bufr.reset();
    driver.ProcessPending();
  }
  std::shared_ptr<CProbeDrop> EndedDrop() {
    auto drop = family.create(&App());
    family.record(*drop);
    DescribeShipsDrop(drop->GetInformation());
    return drop;
  }
  // Processes the drop again with the new coefficient and terminal depth; the services see the change.
  void ProcessAgain(CProbeDrop& drop) {
    ASSERT_TRUE(drop.GetProbeConfiguration().SetCustomCoefficientB(family.linear));
    ASSERT_TRUE(drop.GetProbeConfiguration().SetCustomTerminalDepth(family.terminalDepth));
    drop.Reprocess();
    driver.ProcessPending();
  }
  // That drop written to an export data file and opened again, as File > Open does.
  std::shared_ptr<CProbeDrop> StoredDrop() {
    auto live = EndedDrop();
    drops.AddElement(live);
    driver.ProcessPending();
    const std::string path = folder + "/stored.edf";
    std::ofstream(path, std::ios::binary) << SessionBytes(*edf, *live);
    CProbeDropFile::CProgressDisplay progress;
    std::unique_ptr<CProbeDropFile> reader = CreateProbeDropFileReader(path, progress);
    EXPECT_TRUE(reader);
    if (!reader) return nullptr;
    auto opened = family.create(&App());
    reader->SetProgressDisplay(progress);
    opened->SetInformation(*reader);
    DescribeShipsDrop(opened->GetInformation());
    drops.AddElement(opened);
    driver.ProcessPending();
    return opened;
  }
  std::unique_ptr<CProbeDropFile> ReadBack(const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    CProbeDropFile::CProgressDisplay progress;
    return CreateProbeDropFileReader(path, progress);
  }
};

// What the drop holds after it was processed again: every depth column, the termination and the duration
// from the new equation, and the profile up to the termination.
// The profile by the depth column, and by the table's depths (what the export data file writes).
void ExpectTheNewProfileInTheDrop(const Family& family, CProbeDrop& drop, Profile& profile, Profile& table) {
  const CProbeDropProcessing& processing = drop.GetProcessing();
  const std::vector<Row> rows = family.rows(drop);
  CDataWrapper* depthColumn = drop.GetDataWrapper(DataId::Depth);
  ASSERT_TRUE(depthColumn);
  int expectedTermination = -1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    if (!r.launched) continue;
    // The table shows the depth by the coefficients in use; the graphs and the services read the depth column.
    ASSERT_NEAR(r.depth, family.linear * r.time + family.quadratic * r.time * r.time, 1e-9) << i;
    ASSERT_NEAR(r.columnDepth, family.columnLinear * r.time + family.quadratic * r.time * r.time, 1e-9) << i;
    ASSERT_EQ(depthColumn->GetValueAt(static_cast<unsigned>(i)), r.columnDepth) << i;
    if (expectedTermination == -1 && r.columnDepth >= family.terminalDepth) expectedTermination = static_cast<int>(i);
    if (expectedTermination == -1 || static_cast<int>(i) == expectedTermination) {
      profile.depth.push_back(r.columnDepth);
      profile.value.push_back(r.value);
      table.depth.push_back(r.depth);
      table.value.push_back(r.value);
    }
  }
  EXPECT_NE(expectedTermination, -1);
  EXPECT_EQ(processing.GetTerminationIndex(), expectedTermination);
  if (expectedTermination != -1) {
    EXPECT_EQ(processing.GetDropDuration(), rows[static_cast<std::size_t>(expectedTermination)].time);
  }
}

// The drop view's graph of the measured quantity against depth: its lowest point and its "Last Value"
// read-out are the table's, and the cursor finds the table's depth of a record.
void ExpectTheGraphOfTheNewProfile(const Family& family, CProbeDrop& drop) {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CGraphGeneratorDisplay display{&manager, &factory};
  manager.Add(&drop);
  auto profile = std::make_shared<CProfile>(&factory);
  CProfileConfiguration& c = profile->GetConfiguration();
  c.SetHorizontalData(family.valueId);
  c.SetVerticalData(DataId::Depth);
  c.SetHorizontalMinimum(family.low);
  c.SetHorizontalMaximum(family.high);
  c.SetVerticalMinimum(0.0);
  c.SetVerticalMaximum(1000.0);
  c.SetName("graph");
  display.AddProfile(profile);
  profile->SetPlotRectangle(0, 0, 400, 1000);
  const auto pixel = [&c](double depth) {
    return static_cast<int>(c.GetVerticalLocator()->ValueToPixel(depth, c.GetVerticalScale()));
  };
  const std::vector<Row> rows = family.rows(drop);
  CRecordingCanvas canvas;
  profile->DrawDataSet(canvas, drop);
  int bottom = -1;
  for (const std::string& line : CurveLines(canvas, "")) {
    int x1, y1, x2, y2;
    if (std::sscanf(line.c_str(), "line %d,%d,%d,%d", &x1, &y1, &x2, &y2) == 4) bottom = std::max({bottom, y1, y2});
  }
  EXPECT_NEAR(bottom, pixel(rows.back().columnDepth), 1);
  EXPECT_EQ(profile->FormatLastVerticalValue(drop), c.FormatVerticalValue(rows.back().columnDepth));
  const Row& middle = rows[rows.size() / 2];
  double h = 0, v = 0;
  ASSERT_TRUE(profile->FindPointAlongHorizontalLine(drop, pixel(middle.columnDepth), h, v));
  EXPECT_NEAR(v, middle.columnDepth, 1.5);  // a pixel is a metre here
  manager.Remove(&drop);
}

void ExpectTheServicesToWriteTheNewProfile(Outputs& run, CProbeDrop& drop, const Profile& profile,
                                           const Profile& table) {
  const Family& family = run.family;
  const double last = profile.depth.back();
  {
    // The FM 63 message: levels down to the new termination (a sound velocity by its last three digits).
    SCOPED_TRACE("FM 63");
    const fm63_test::Report report = fm63_test::Decode(SessionBytes(*run.fm63, drop));
    ASSERT_GT(report.levels.size(), 2u);
    for (const fm63_test::Level& level : report.levels) {
      SCOPED_TRACE(level.depth);
      ASSERT_LE(level.depth, std::lround(last));
      const double expected = profile.ValueAt(level.depth);
      if (level.depth > 0 && level.depth < last - 1.0) {
        EXPECT_NEAR(level.value, family.temperature ? expected : std::fmod(expected, 1000.0), family.tolerance);
      }
    }
    EXPECT_NEAR(report.levels.back().depth, last, 1.0);
  }
  {
    // The export data file: the table's depth and a value per row, down to the new termination.
    SCOPED_TRACE("export data file");
    std::unique_ptr<CProbeDropFile> reader = run.ReadBack("drop.edf", SessionBytes(*run.edf, drop));
    ASSERT_TRUE(reader);
    const int n = static_cast<int>(reader->GetPointCount());
    ASSERT_GT(n, 100);
    double deepest = 0.0;
    const double tableLast = table.depth.back();
    for (int i = 0; i < n; ++i) {
      const double z = reader->GetDepthAt(i);
      if (IsInvalidValue(z) || z <= 1.0) continue;
      deepest = std::max(deepest, z);
      if (z < tableLast - 1.0) {
        EXPECT_NEAR(family.fileValue(*reader, i), table.ValueAt(z), 0.1) << z;
      }
    }
    EXPECT_NEAR(deepest, tableLast, 0.5);
  }
  if (family.bufr) {
    // The BUFR message: a temperature every 0.1 s from the launch, as many as the new profile has records.
    SCOPED_TRACE("BUFR");
    std::unique_ptr<CProbeDropFile> reader = run.ReadBack("drop.bufr", SessionBytes(*run.bufr, drop));
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->GetPointCount(), profile.value.size());
    for (std::size_t i = 0; i < profile.value.size(); ++i)
      ASSERT_NEAR(reader->GetTemperatureAt(static_cast<int>(i)), profile.value[i], 0.02) << i;
  }
}

double TemperatureInFile(CProbeDropFile& file, int i) { return file.GetTemperatureAt(i); }

// Each family's ended drop: a few records before the launch, then a profile through a thermocline (or its
// sound velocity) deep enough that the new terminal depth ends it, and the standard one would end it elsewhere.
const Family kFamilies[] = {
    {"XBT T-7: B 6.0 for 6.472, 400 m", 6.0, -0.00216, 400.0, 6.472, DataId::Temperature, 0.0, 30.0, 0.2, true, true,
     [](CVerudUvizezApplication* application) {
       return NewXBTPrototype(XBTModels::T7)->CreateProbeDrop(application);
     },
     [](CProbeDrop& drop) {
       CXBTProcessing& processing = dynamic_cast<CXBTModelProbeDrop&>(drop).GetXBTProcessing();
       for (int i = 0; i < 5; ++i) processing.AddSample(30000.0);
       for (int i = 0; i < 900; ++i) processing.AddSample(xbt_test::ResistanceFor(6.0 + 19.0 * std::exp(-i / 250.0)));
       processing.TerminateAtLastRecord();
     },
     [](CProbeDrop& drop) {
       return RowsOf(dynamic_cast<CXBTModelProbeDrop&>(drop).GetXBTProcessing().GetRecordContainer(),
                     [](const CXBTRecord& r) { return r.GetTemperature(); });
     },
     TemperatureInFile},
    {"XSV-01: B 6.0 for 5.367, 400 m", 6.0, -0.001476, 400.0, 5.367, DataId::SoundVelocity, 1400.0, 1600.0, 1.0, false, false,
     [](CVerudUvizezApplication* application) {
       return NewXSVPrototype(XSVModels::XSV01)->CreateProbeDrop(application);
     },
     [](CProbeDrop& drop) {
       CXSVProcessing& processing = dynamic_cast<CXSVProbeDrop&>(drop).GetXSVProcessing();
       for (int i = 0; i < 5; ++i) processing.AddRawRecord(CFrequencyRawRecord(0.0));
       for (int i = 0; i < 900; ++i)
         processing.AddRawRecord(
             CFrequencyRawRecord(frequency_test::XSVFrequencyFor(1480.0 + 40.0 * std::exp(-i / 250.0))));
       processing.TerminateAtLastRecord();
     },
     [](CProbeDrop& drop) {
       return RowsOf(dynamic_cast<CXSVProbeDrop&>(drop).GetXSVProcessing().GetRecordQueue(),
                     [](const CXSVRecord& r) { return r.GetSoundVelocity(); });
     },
     // A version 3 row's sound velocity column (time, frequency, depth, sound velocity).
     [](CProbeDropFile& file, int i) { return file.GetValue(i, 3); }},
    {"air-launched XBT: B 2.0 for 1.6103, 400 m", 2.0, -0.000163, 400.0, 1.6103, DataId::Temperature, 0.0, 30.0, 0.2, true, false,
     [](CVerudUvizezApplication* application) { return CXBTAirProbeConfiguration().CreateProbeDrop(application); },
     [](CProbeDrop& drop) {
       CXBTAirProcessing& processing = dynamic_cast<CXBTAirProbeDrop&>(drop).GetXBTAirProcessing();
       for (int i = 0; i < 5; ++i) processing.AddRawRecord(CFrequencyRawRecord(0.0));
       for (int i = 0; i < 3000; ++i)
         processing.AddRawRecord(CFrequencyRawRecord(frequency_test::AXBTFrequencyFor(6.0 + 19.0 * std::exp(-i / 800.0))));
       processing.TerminateAtLastRecord();
     },
     [](CProbeDrop& drop) {
       return RowsOf(dynamic_cast<CXBTAirProbeDrop&>(drop).GetXBTAirProcessing().GetRecordQueue(),
                     [](const CXBTAirRecord& r) { return r.GetTemperature(); });
     },
     TemperatureInFile},
};

void ExpectTheNewProfileEverywhere(Outputs& run, CProbeDrop& drop) {
  Profile profile, table;
  ExpectTheNewProfileInTheDrop(run.family, drop, profile, table);
  ASSERT_FALSE(profile.depth.empty());
  ExpectTheGraphOfTheNewProfile(run.family, drop);
  ExpectTheServicesToWriteTheNewProfile(run, drop, profile, table);
}

TEST(DropProcessedAgain, AnEndedDropIsTheNewProfileEverywhere) {
  for (const Family& family : kFamilies) {
    SCOPED_TRACE(family.name);
    Outputs run(family);
    auto drop = run.EndedDrop();
    run.drops.AddElement(drop);
    run.driver.ProcessPending();
    run.ProcessAgain(*drop);
    ExpectTheNewProfileEverywhere(run, *drop);
  }
}

TEST(DropProcessedAgain, AStoredExportDataFileIsTheNewProfileEverywhere) {
  for (const Family& family : kFamilies) {
    SCOPED_TRACE(family.name);
    Outputs run(family);
    auto drop = run.StoredDrop();
    ASSERT_TRUE(drop);
    run.ProcessAgain(*drop);
    ExpectTheNewProfileEverywhere(run, *drop);
  }
}

}  // namespace
}  // namespace reprocessed_outputs_test
