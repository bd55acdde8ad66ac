// An XCP drop dated today from the unit's XCP task to the stored log: the simulated unit on a loopback port
// (many times faster than real time) sends samples made for the scenario's temperatures and currents in the
// geomagnetic field at the drop's position and date; the unit task hands them to the XCP processing through
// its bridge; the records must give back the scenario, and the drop is written as a ZR12A XCP log.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/xcp_probe_drop_device.h"
#include "acquisition/xcp_raw_record.h"
#include "bufr/wmobufr_messaging.h"
#include "dataset/data_set_manager.h"
#include "dataset/data_wrapper.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "dropfiles/probe_drop_file_open.h"
#include "framework/system_navigator.h"
#include "messaging/formats/pelagon_edf2.h"
#include "messaging/formats/pelagon_edf3.h"
#include "messaging/formats/zr12a_dta.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_drop_manager.h"
#include "probes/xcp/probe_xcp_drop.h"
#include "support/session_bytes.h"
#include "foundation/invalid_value.h"
#include "geomag/magnetic_field.h"
#include "probes/xcp/probe_xcp_configuration.h"
#include "probes/xcp/probe_xcp_processing.h"
#include "probes/xcp/probe_xcp_record_wrappers.h"
#include "probes/xcp/probe_xcp_zr12a_log.h"
#include "support/xcp_log_of_parts.h"
#include "simulated_drop_fixture.h"
#include "support/test_home.h"

namespace xcp_drop_end_to_end_test {

namespace {

using zr40_test::SimulatedDropTestBase;
using zr40_test::SimulatedUnitBench;

// Temperature falls and the current turns with depth, gently: between two samples the profile moves far
// less than the smoothing lags behind.
const std::vector<unitsim::ProfilePoint> kProfile = {
    {0, 20.0, 0, 0, -0.10, 0.20}, {100, 15.0, 0, 0, 0.05, 0.15}, {300, 10.0, 0, 0, 0.30, 0.10}};
constexpr double kTerminalDepth = 150.0;

unitsim::ProfilePoint ProfileAt(double depth) { return zr40_test::ProfileAt(kProfile, depth); }

// The XCP configurations' standard fall-rate equation: 4.68 m down when the probe starts to turn.
double StandardDepth(double seconds) { return 4.68 + 4.276 * seconds - 0.00063 * seconds * seconds; }

// The live drop's side of the bridge: every sample straight into the processing.
class CProcessingBridge : public CXCPAcquisitionBridge {
 public:
  explicit CProcessingBridge(CXCPProcessing& processing) : processing_(processing) {}
  void AddRecord(const CXCPRawRecord& record) override { processing_.ProcessRecord(record); }
  void AddProbeLoadPhase(std::string text) override { phases.push_back(std::move(text)); }
  void TerminateWithMessage(std::string text) override { termination = std::move(text); }
  bool IsEnded() override { return processing_.IsTerminated(); }
  bool HasLaunched() override { return processing_.GetLaunchIndex() >= 0; }
  void SetDeviceInformation(std::string, std::string, std::string, std::string) override {}
  std::vector<std::string> phases;
  std::string termination;

 private:
  CXCPProcessing& processing_;
};

// The unit against a scenario of the field at the drop's position, ten times faster than real time: at ten
// samples a second a loaded machine's host loop keeps up, no record is lost.
class XCPDropEndToEnd : public SimulatedDropTestBase {
 protected:
  void StartUnit(SimulatedUnitBench& bench, const CMagneticField& field) {
    unitsim::Scenario scenario;
    scenario.profile = kProfile;
    scenario.launch_delay_seconds = 3.0;
    scenario.xcp_fh = field.GetHorizontalIntensity();
    scenario.xcp_fz = field.GetVerticalIntensity();
    SimulatedDropTestBase::StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(10, 100));
  }

  // The launch: the first of 50 samples whose smoothed rotation reached 13 Hz, a few samples after the probe
  // started to turn 3 s into the records. Every sample the unit wrote arrived, in order; each record's depth
  // is where the simulated probe was when the launch was seen that many samples late; after the smoothing
  // settled each record gives back the scenario's temperature and currents (magnetic north), and passes
  // `alsoSettled` too.
  static void ExpectScenario(const CXCPProcessing& processing,
                             const std::function<void(const CXCPRecord&)>& alsoSettled = {}) {
    EXPECT_GE(processing.GetLaunchIndex(), 30);
    EXPECT_LE(processing.GetLaunchIndex(), 40);
    const double lateBy = (processing.GetLaunchIndex() - 30) / 10.0;
    std::size_t compared = 0;
    std::int32_t position = 0;
    for (const CXCPRecord& record : processing.GetRecords()) {
      ASSERT_EQ(record.GetRecordIndex(), position);
      ASSERT_EQ(record.GetRawRecord().GetSampleIndex(), position++);
      if (!record.HasDropIndex()) continue;
      // Seconds since the simulated probe started to turn, 3 s into the unit's records.
      const double after = record.GetRawRecord().GetSampleIndex() / 10.0 - 3.0;
      EXPECT_NEAR(record.GetDepth(), StandardDepth(after - lateBy), 1e-6) << after;
      if (record.GetDropTime() < 3.0 || record.GetDepth() > kTerminalDepth) continue;
      const unitsim::ProfilePoint truth = ProfileAt(StandardDepth(after));
      EXPECT_NEAR(record.GetTemperature(), truth.temperature, 0.1) << record.GetDepth();
      EXPECT_NEAR(record.GetVelocityNorthSouth(), truth.north, 0.004) << record.GetDepth();
      EXPECT_NEAR(record.GetVelocityEastWest(), truth.extra, 0.004) << record.GetDepth();
      if (alsoSettled) alsoSettled(record);
      ++compared;
    }
    EXPECT_GT(compared, 250u);
  }
};

TEST_F(XCPDropEndToEnd, ADropDatedTodayGivesBackTheScenarioAndIsWrittenAsAZR12ALog) {
  CMagneticField::SetModelFolder(pelagon_test::TestDataDir() + "/../data/geomag/");
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm today{};
  gmtime_r(&now, &today);
  CMagneticField field;
  field.Calculate(36.6, -121.9, 0.0, today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);

  SimulatedUnitBench bench;
  StartUnit(bench, field);
  CZR40Ethernet& unit = *bench.unit;

  CXCPProbeConfigurationSea configuration;
  // The simulated probe falls as the standard equation says.
  configuration.UseStandardFallRate();
  ASSERT_TRUE(configuration.SetCustomTerminalDepth(kTerminalDepth));
  configuration.GetCalibration().SetProbeSerialNumber("1234567");
  CXCPProcessing processing(configuration, field);
  auto bridge = std::make_shared<CProcessingBridge>(processing);
  ASSERT_FALSE(unit.StartXCPProbeDrop(bridge).IsEmpty());
  ASSERT_TRUE(RunUntil([&] { return processing.IsTerminated(); }, 60000));
  unit.DisableCommunication();

  EXPECT_TRUE(processing.IsEndedAtTerminalDepth());
  EXPECT_EQ(bridge->termination, "");
  // A velocity error of about 0 once the smoothing settled.
  ExpectScenario(processing, [](const CXCPRecord& record) {
    EXPECT_LT(record.GetVelocityError(), 0.01);
    EXPECT_NEAR(record.GetEffectiveArea(), 0.03, 1e-4);
  });

  const std::string path = pelagon_test::MakeTempDir("xcplog") + "/CP_00001.dta";
  char date[48];
  std::snprintf(date, sizeof date, "%04d/%02d/%02d", today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
  CXCPLogOfParts file(date, "12:00:00", configuration, field, processing.GetRecords());
  ASSERT_TRUE(file.Write(path));
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 26 + processing.GetRecordCount());
  EXPECT_NE(text.find("  Serial #     = 1234567\r\n"), std::string::npos);
  EXPECT_NE(text.find(std::string("       Date = ") + date + "\r\n"), std::string::npos);
  char fh[64];
  std::snprintf(fh, sizeof fh, "%15.8e", field.GetHorizontalIntensity() * 1e-9);
  EXPECT_NE(text.find(std::string("  Fh, Fz       = ") + fh), std::string::npos);
  CMagneticField::SetModelFolder("");
}

// The profile's first seconds, the records of the launch's verification among them, give the scenario's
// currents: the smoothed field channels start with the probe's first turning sample, not filled up from the
// silence of a probe that did not turn yet, which with the whole fall term gave a north-south current of some
// 36 cm/s at the launch.
TEST_F(XCPDropEndToEnd, TheCurrentsOfTheFirstSecondsAreTheScenarios) {
  CMagneticField::SetModelFolder(pelagon_test::TestDataDir() + "/../data/geomag/");
  CMagneticField field;
  field.Calculate(36.6, -121.9, 0.0, 2025, 6, 1);
  SimulatedUnitBench bench;
  StartUnit(bench, field);
  CXCPProbeConfigurationSea configuration;
  configuration.UseStandardFallRate();
  ASSERT_TRUE(configuration.SetCustomTerminalDepth(kTerminalDepth));
  CXCPProcessing processing(configuration, field);
  auto bridge = std::make_shared<CProcessingBridge>(processing);
  ASSERT_FALSE(bench.unit->StartXCPProbeDrop(bridge).IsEmpty());
  ASSERT_TRUE(RunUntil([&] { return processing.IsTerminated(); }, 60000));
  bench.unit->DisableCommunication();
  CMagneticField::SetModelFolder("");

  std::size_t compared = 0;
  for (const CXCPRecord& record : processing.GetRecords()) {
    if (!record.HasDropIndex() || record.GetDropTime() >= 3.0) continue;
    SCOPED_TRACE(record.GetDropTime());
    const double after = record.GetRawRecord().GetSampleIndex() / 10.0 - 3.0;
    const unitsim::ProfilePoint truth = ProfileAt(StandardDepth(after));
    EXPECT_NEAR(record.GetVelocityNorthSouth(), truth.north, 0.01);
    EXPECT_NEAR(record.GetVelocityEastWest(), truth.extra, 0.01);
    ++compared;
  }
  EXPECT_EQ(compared, 30u);
}

// The operator's dialogs before a live drop: the calibration as it is, the field computed at the drop's
// position for today.
std::tm Today() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm today{};
  gmtime_r(&now, &today);
  return today;
}
bool AcceptCalibration(CXCPCalibration&) { return true; }
bool ComputeFieldForToday(CMagneticField& field) {
  const std::tm today = Today();
  field.Calculate(36.6, -121.9, 0.0, today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
  return true;
}

// The live drops of both XCP configurations against the simulated unit, from the operator's start (the two
// dialogs) to the terminal depth; then written as a ZR12A log and as an export data file, and both files
// opened again through File > Open as drops of the same kind.
TEST_F(XCPDropEndToEnd, LiveSeaAndAirDropsAreWrittenAndOpenAgain) {
  CMagneticField::SetModelFolder(pelagon_test::TestDataDir() + "/../data/geomag/");
  SetXCPCalibrationDialogHook(&AcceptCalibration);
  SetMagneticFieldDialogHook(&ComputeFieldForToday);
  CMagneticField field;
  ComputeFieldForToday(field);
  for (const int typeId : {119, 120}) {
    SCOPED_TRACE(typeId);
    SimulatedUnitBench bench;
    drop_config_test::CTestRun& run = bench.run;
    run.application.CreateBuiltInProbeConfigurations();
    StartUnit(bench, field);

    auto probe = std::dynamic_pointer_cast<CXCPProbeConfiguration>(
        run.application.GetProbeConfigurationManager()->FindByTypeId(typeId));
    ASSERT_TRUE(probe);
    probe->UseStandardFallRate();
    ASSERT_TRUE(probe->SetCustomTerminalDepth(kTerminalDepth));
    probe->GetCalibration().SetProbeSerialNumber("1234567");
    auto drop = NewDrop<CXCPProbeDropAcquisition>(bench, *probe);
    ASSERT_TRUE(drop);
    ASSERT_TRUE(drop->Start(false));
    ASSERT_TRUE(RunDropToEnd(bench, *drop));

    EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);
    EXPECT_EQ(drop->GetInformation().GetProbeSerialNumber(), "1234567");
    EXPECT_EQ(drop->GetInformation().GetDeviceName(), "Sim unit");
    // The drop's end leaves the processing ended at its last record; the drop keeps the reason it ended for.
    const CXCPProcessing& processing = drop->GetXCPProcessing();
    EXPECT_TRUE(processing.IsEndedAtLastRecord());
    ExpectScenario(processing);

    // The two files: the ZR12A log and the export data file of the default format service.
    const std::string folder = pelagon_test::MakeTempDir("xcplive");
    const std::string log = folder + "/CP_00001.dta";
    ASSERT_TRUE(drop->WriteZR12aDataFile(log));
    CSystemNavigator navigator;
    CNavigableDataSetManager drops{&navigator};
    auto edf = std::make_shared<CPelagonEDF3Messaging>(&drops);
    drops.AddElement(drop);
    driver.ProcessPending();
    const std::string edfText = SessionBytes(*edf, *drop);
    const std::string export_ = folder + "/CP_00001.edf";
    std::ofstream(export_, std::ios::binary) << edfText;
    edf.reset();
    bench.unit->DisableCommunication();

    for (const std::string& path : {log, export_}) {
      SCOPED_TRACE(path);
      // The older unit's log names every XCP drop "XCP": only the export data file tells an air drop.
      if (typeId == 120 && path == log) continue;
      SetProbeDropFileScreens({[&](const std::string&, const std::string&, std::vector<std::string>& paths) {
                                 paths = {path};
                                 return true;
                               },
                               {}});
      auto& manager = static_cast<CProbeDropManagerImpl&>(*run.application.GetProbeDropManager());
      const unsigned before = manager.GetDataSetCount();
      run.application.OpenProbeDropFiles();
      SetProbeDropFileScreens({});
      ASSERT_EQ(manager.GetDataSetCount(), before + 1);
      auto* stored = dynamic_cast<CXCPProbeDrop*>(manager.GetDataSetAt(before));
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->GetXCPConfiguration().GetProbeTypeId(), typeId);
      EXPECT_EQ(stored->GetXCPConfiguration().GetCalibration().ProbeSerialNumber, "1234567");
      const CXCPProcessing& reopened = stored->GetXCPProcessing();
      ASSERT_GT(reopened.GetRecordCount(), 250u);
      // Temperatures come back as written, a record for every line.
      for (std::uint32_t i = 0; i < reopened.GetRecordCount(); i += 37) {
        const CXCPRecord& record = reopened.GetRecord(i);
        if (!record.HasDropIndex()) continue;
        const std::int32_t at = processing.GetLaunchIndex() + record.GetDropIndex();
        ASSERT_LT(static_cast<std::uint32_t>(at), processing.GetRecordCount());
        EXPECT_NEAR(record.GetTemperature(), processing.GetRecord(static_cast<std::uint32_t>(at)).GetTemperature(),
                    0.01)
            << i;
      }
    }
  }
  SetXCPCalibrationDialogHook(nullptr);
  SetMagneticFieldDialogHook(nullptr);
  CMagneticField::SetModelFolder("");
}

// A live drop followed by the services that write its files as it runs (export data files 3 and 2.x, the
// ZR12A data file, BUFR), to each of its two ends: the wire runs out and the probe's signal is lost, or the
// probe reaches its terminal depth. Every file, opened again as a drop, ends at the profile's last record.
TEST_F(XCPDropEndToEnd, EveryFileEndsAtTheProfilesLastRecord) {
  struct Case {
    const char* name;
    double wireOut, terminalDepth;
    int reason;
  };
  const Case cases[] = {{"signal lost", 100.0, 300.0, TerminationNoData},
                        {"terminal depth", 400.0, 120.0, TerminationTerminalDepth}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedUnitBench bench;
    bench.run.application.CreateBuiltInProbeConfigurations();
    auto& drops = static_cast<CProbeDropManagerImpl&>(*bench.run.application.GetProbeDropManager());
    const std::string folder = pelagon_test::MakeTempDir("xcpfiles") + "/";
    auto edf3 = std::make_shared<CPelagonEDF3Messaging>(&drops);
    auto edf2 = std::make_shared<CPelagonEDF2Messaging>(&drops);
    auto dta = std::make_shared<CZR12aDTAMessaging>(&drops);
    auto bufr = std::make_shared<CWMOBUFRXBTMessaging>(&drops);
    const std::vector<CBasicTextMessaging*> services = {edf3.get(), edf2.get(), dta.get(), bufr.get()};
    for (CBasicTextMessaging* service : services) {
      service->SetAutoSave(true);
      service->SetAutoSaveFolder(folder + std::to_string(service->GetId()) + "/");
    }

    unitsim::Scenario scenario;
    scenario.profile = kProfile;
    scenario.launch_delay_seconds = 3.0;
    scenario.terminal_depth = c.wireOut;
    // The unit on the test's clock, at most 100 records ahead of the drop: none is lost however slow the run.
    SimulatedDropTestBase::StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(0, 120));
    auto probe = std::dynamic_pointer_cast<CXCPProbeConfiguration>(
        bench.run.application.GetProbeConfigurationManager()->FindByTypeId(119));
    ASSERT_TRUE(probe);
    probe->UseStandardFallRate();
    ASSERT_TRUE(probe->SetCustomTerminalDepth(c.terminalDepth));
    auto drop = StartDrop<CXCPProbeDropAcquisition>(bench, *probe);
    ASSERT_TRUE(drop);
    drops.AddElement(drop);
    ASSERT_TRUE(RunPacedDropToEnd(bench, *drop, 100));
    driver.ProcessPending();
    ASSERT_TRUE(RunUntil([&] { return !SessionBytes(*bufr, *drop).empty(); }));
    EXPECT_EQ(drop->GetInformation().GetTerminationReason(), c.reason);

    // The profile's last record: the one before the record that ended it, which the window shows after it.
    const CXCPProcessing& processing = drop->GetXCPProcessing();
    ASSERT_GT(processing.GetRecordCount(), 300u);
    ASSERT_EQ(processing.GetTerminationIndex(), static_cast<std::int32_t>(processing.GetRecordCount()) - 2);
    const CXCPRecord& last = processing.GetRecord(static_cast<std::uint32_t>(processing.GetTerminationIndex()));
    ASSERT_TRUE(last.HasDropIndex());
    int lastData = -1;
    drop->GetAttributeInt(1010, &lastData);
    EXPECT_EQ(lastData, processing.GetTerminationIndex());
    EXPECT_EQ(processing.GetDropDuration(), last.GetDropTime());

    std::vector<std::string> files;
    for (CBasicTextMessaging* service : services) {
      auto session = service->FindSession(static_cast<std::uint32_t>(drop->GetId()));
      ASSERT_TRUE(session);
      ASSERT_FALSE(session->GetFileName().empty()) << service->GetTypeName();
      files.push_back(session->GetFileName());
    }
    bench.unit->DisableCommunication();
    // The services go before the drops are opened again: they would write files of those too.
    edf3.reset();
    edf2.reset();
    dta.reset();
    bufr.reset();
    driver.ProcessPending();
    for (const std::string& file : files) {
      SCOPED_TRACE(file);
      // An XCP drop's BUFR message names no probe, so no drop opens from it: its reader tells its points.
      if (file.size() > 5 && file.compare(file.size() - 5, 5, ".bufr") == 0) {
        CProbeDropFile::CProgressDisplay progress;
        std::unique_ptr<CProbeDropFile> reader = CreateProbeDropFileReader(file, progress);
        ASSERT_TRUE(reader);
        ASSERT_GT(reader->GetPointCount(), 0u);
        EXPECT_NEAR(reader->GetDepthAt(static_cast<int>(reader->GetPointCount()) - 1), last.GetDepth(), 0.06);
        continue;
      }
      std::vector<CDataSet*> before;
      for (unsigned i = 0; i < drops.GetDataSetCount(); ++i) before.push_back(drops.GetDataSetAt(i));
      drops.OpenProbeDropFile(file);
      ASSERT_EQ(drops.GetDataSetCount(), before.size() + 1);
      CDataSet* opened = nullptr;
      for (unsigned i = 0; i < drops.GetDataSetCount(); ++i)
        if (std::find(before.begin(), before.end(), drops.GetDataSetAt(i)) == before.end())
          opened = drops.GetDataSetAt(i);
      ASSERT_TRUE(opened);
      std::unique_ptr<CDataWrapper> depth(opened->NewDataWrapper(3));
      ASSERT_TRUE(depth);
      // A record lies 0.4 m below the one before it; the files round to a decimetre at most.
      EXPECT_NEAR(depth->GetLastValue(), last.GetDepth(), 0.06);
      drops.RemoveById(opened->GetId());
    }
    drops.RemoveById(drop->GetId());
    driver.ProcessPending();
  }
}

// The probe's wire runs out at 100 m, above its terminal depth: from that sample on its field channels carry
// no signal. The smoothed channels still pass the rotation test for a sample or two; no record without a
// field signal of its own has a current, so neither the N/S curve nor the files show one the probe never
// measured (it drew a stroke to +20 cm/s at the loss).
TEST_F(XCPDropEndToEnd, NoCurrentWithoutTheSamplesOwnFieldSignal) {
  CMagneticField::SetModelFolder(pelagon_test::TestDataDir() + "/../data/geomag/");
  CMagneticField field;
  ComputeFieldForToday(field);
  SimulatedUnitBench bench;
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.launch_delay_seconds = 3.0;
  scenario.terminal_depth = 100.0;
  scenario.xcp_fh = field.GetHorizontalIntensity();
  scenario.xcp_fz = field.GetVerticalIntensity();
  SimulatedDropTestBase::StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(10, 100));
  CXCPProbeConfigurationSea configuration;
  configuration.UseStandardFallRate();
  ASSERT_TRUE(configuration.SetCustomTerminalDepth(kTerminalDepth));
  CXCPProcessing processing(configuration, field);
  auto bridge = std::make_shared<CProcessingBridge>(processing);
  ASSERT_FALSE(bench.unit->StartXCPProbeDrop(bridge).IsEmpty());
  ASSERT_TRUE(RunUntil([&] { return processing.IsTerminated(); }, 60000));
  bench.unit->DisableCommunication();

  const double minimum = configuration.GetMinimumSignalPower();
  std::unique_ptr<CDataWrapper> north(VerudUvizez::XCP::Wrappers::NewColumn(4001, processing.GetRecords()));
  ASSERT_TRUE(north);
  std::size_t withCurrent = 0, silent = 0;
  for (std::uint32_t i = static_cast<std::uint32_t>(processing.GetLaunchIndex());
       i <= static_cast<std::uint32_t>(processing.GetTerminationIndex()); ++i) {
    const CXCPRecord& record = processing.GetRecord(i);
    const bool current = !CXCPRecord::IsInvalid(record.GetVelocityNorthSouth());
    EXPECT_EQ(north->GetValueAt(i) != north->GetMissingValue(), current) << i;
    if (!record.GetRawRecord().HasFieldSignals(minimum)) {
      ++silent;
      EXPECT_FALSE(current) << "depth " << record.GetDepth() << ": " << record.GetVelocityNorthSouth();
      continue;
    }
    if (current) ++withCurrent;
  }
  EXPECT_GT(withCurrent, 200u);
  EXPECT_GT(silent, 50u);
  CMagneticField::SetModelFolder("");
}

}  // namespace

}  // namespace xcp_drop_end_to_end_test
