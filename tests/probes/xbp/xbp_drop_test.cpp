// XBP drops, stored and live: attributes and columns, filling from a stored drop, and the live drop against a
// unit that hands it packets through the bridge.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/xbp_raw_record.h"
#include "dropfiles/probe_drop_file_open.h"
#include "dropfiles/probe_drop_file_pelagon_edf_file.h"
#include "dropfiles/probe_drop_file_zr12a_log.h"
#include "foundation/scripted_dialogs.h"
#include "messaging/formats/pelagon_edf3.h"
#include "messaging/formats/zr12a_dta.h"
#include "probes/probe_drop_errors.h"
#include "probes/probe_drop_test_run.h"
#include "probes/probe_unit_test_support.h"
#include "probes/xbp/probe_xbp_drop.h"
#include "support/drop_information_access.h"
#include "xbp_test_support.h"

namespace {

// A unit that queues an XBP drop task (a token on an event of its own) unless it is busy.
class CXBPUnit : public app_test::CFakeUnit, public unit_test::CFakeDropTask<CXBPAcquisitionBridge> {
 public:
  using CFakeUnit::CFakeUnit;
  CEventToken StartXBPProbeDrop(std::weak_ptr<CXBPAcquisitionBridge> b) override { return Take(*this, b); }
  // One FIFO packet of `count` samples of the value, as the task hands it on.
  bool SendPacket(std::uint32_t count, std::uint32_t word = 0x0007) {
    auto b = bridge.lock();
    if (!b) return false;
    std::vector<std::uint32_t> words(count, word);
    CXBPRawRecord packet;
    packet.Unpack(words.data(), count);
    b->AddPacket(packet);
    return !b->IsEnded();
  }
};

struct XBPRun : drop_test::CDropRun {
  std::shared_ptr<CXBPUnit> unit = std::make_shared<CXBPUnit>("XBP unit");
  CXBPProbeConfiguration probe;
  pelagon_test::CScriptedDialogs dialogs;
  // The calibration dialog, which every start shows, accepted as it stands.
  XBPRun() {
    App().GetDataAcquisitionDeviceStore()->GetManager().AddElement(unit);
    CXBPProbeConfiguration::SetCalibrationEditor([](CXBPProbeConfiguration&) { return true; });
  }
  ~XBPRun() { CXBPProbeConfiguration::SetCalibrationEditor(nullptr); }
  std::shared_ptr<CXBPProbeDropAcquisition> LiveDrop(const std::string& device = "XBP unit") {
    auto configuration = Configuration();
    configuration->SetDeviceName(device);
    CProbeDropConfiguration copy(&App(), *configuration);
    return std::static_pointer_cast<CXBPProbeDropAcquisition>(probe.CreateProbeDropAcquisition(&App(), copy));
  }
};

TEST(XBPDrop, AttributesAndColumns) {
  XBPRun run;
  run.probe.SetSensitivity(9.5);
  run.probe.SetFallRateCoefficients(1.0, 6.0, -0.002);
  auto drop = std::dynamic_pointer_cast<CXBPProbeDrop>(run.probe.CreateProbeDrop(&run.App()));
  ASSERT_TRUE(drop);
  struct DoubleCase {
    int id;
    double value;
  };
  for (const DoubleCase& c : {DoubleCase{1021, 1.0}, DoubleCase{1022, 6.0}, DoubleCase{1023, -0.002},
                              DoubleCase{1024, 0.0}, DoubleCase{5100, 9.5}}) {
    double value = -1.0;
    drop->GetAttributeDouble(c.id, &value);
    EXPECT_EQ(value, c.value) << c.id;
  }
  for (auto [id, expected] : {std::pair{2004, true}, std::pair{2002, false}, std::pair{2000, false}}) {
    bool value = !expected;
    drop->GetAttributeBool(id, &value);
    EXPECT_EQ(value, expected) << id;
  }
  // The drop keeps a copy of the configuration.
  run.probe.SetSensitivity(11.0);
  double sensitivity = 0.0;
  drop->GetAttributeDouble(5100, &sensitivity);
  EXPECT_EQ(sensitivity, 9.5);
  CDataWrapper* full = drop->GetDataWrapper(5000);
  CDataWrapper* reduced = drop->GetDataWrapper(5010);
  ASSERT_TRUE(full && reduced);
  EXPECT_NE(full, reduced);
  EXPECT_EQ(full->GetDataId(), 5010);
  EXPECT_EQ(reduced->GetDataId(), 5010);
  EXPECT_EQ(drop->GetDataWrapper(5000), full);
  EXPECT_EQ(drop->GetDataWrapper(9), nullptr);
}

TEST(XBPDrop, AStoredDropTakesItsSettingsAndRecords) {
  CProbeDropFile::CProgressDisplay progress;
  struct Case {
    const char* name;
    bool feet;
    double sensitivity, depth, linear;
    double expectedSensitivity, expectedDepth, expectedB;
  };
  const Case cases[] = {
      {"metres", false, 9.5, 300.0, 6.2, 9.5, 300.0, 6.2},
      {"feet", true, 9.5, 1000.0, 20.0, 9.5, 304.8, 6.096},
      {"sensitivity 0 keeps the default", false, 0.0, 300.0, 6.2, 10.0, 300.0, 6.2},
      {"missing values", false, InvalidValue, InvalidValue, InvalidValue, 10.0, 200.0, 6.301},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XBPRun run;
    xbp_test::CFakeDropFile file;
    file.feet = c.feet;
    file.sensitivity = c.sensitivity;
    file.terminalDepth = c.depth;
    file.linear = c.linear;
    file.voltages.assign(32000, -524.288);
    auto drop = std::dynamic_pointer_cast<CXBPProbeDrop>(run.probe.CreateProbeDrop(&run.App()));
    file.SetProgressDisplay(progress);
    drop->SetInformation(file);
    const CXBPProbeConfiguration& configuration = drop->GetXBPConfiguration();
    EXPECT_EQ(configuration.GetSensitivity(), c.expectedSensitivity);
    EXPECT_NEAR(const_cast<CXBPProbeConfiguration&>(configuration).GetTerminalDepth(), c.expectedDepth, 1e-9);
    EXPECT_NEAR(const_cast<CXBPProbeConfiguration&>(configuration).GetFallRateCoefficientB(), c.expectedB, 1e-9);
    EXPECT_TRUE(std::isfinite(configuration.GetGain()));
    const CXBPProcessing& processing = drop->GetXBPProcessing();
    EXPECT_EQ(processing.GetState(), 4);
    EXPECT_EQ(processing.GetLaunchIndex(), 0);
    EXPECT_DOUBLE_EQ(processing.GetRecordList()[0].GetDeceleration(), 10.0 / c.expectedSensitivity);
  }
}

// A file that states the rate of its records is timed by it, and a long file of reduced records is kept
// whole; a rate out of range is not taken.
TEST(XBPDrop, AStoredDropIsTimedByTheRateItsFileStates) {
  CProbeDropFile::CProgressDisplay progress;
  struct Case {
    double rate;
    std::size_t rows;
    double secondsPerRecord;
  };
  for (const Case& c : {Case{200.0, 70000, 1.0 / 200}, Case{1600.0, 1000, 1.0 / 1600},
                        Case{0.5, 1000, 1.0 / 16000}, Case{InvalidValue, 1000, 1.0 / 16000}}) {
    SCOPED_TRACE(c.rate);
    XBPRun run;
    xbp_test::CFakeDropFile file;
    file.rate = c.rate;
    file.terminalDepth = 10000.0;  // the records, not the depth, end these drops
    file.decelerations.assign(c.rows, 0.5);
    auto drop = std::dynamic_pointer_cast<CXBPProbeDrop>(run.probe.CreateProbeDrop(&run.App()));
    file.SetProgressDisplay(progress);
    drop->SetInformation(file);
    const auto& records = drop->GetXBPProcessing().GetRecordList();
    ASSERT_EQ(records.size(), c.rows);
    EXPECT_NEAR(records.back().GetDropTime(), (c.rows - 1) * c.secondsPerRecord, 1e-9);
  }
}

// Rows that lie apart in time (an export data file's inflection points or reduced records) each open as one
// row of the table at the drop time their stored depth gives, in metres or feet; rows before the first
// depth are the records before the launch. Moving the launch counts the times from the new launch row, and
// resetting it gives the stored times back.
TEST(XBPDrop, StoredRowsKeepTheirTimes) {
  CProbeDropFile::CProgressDisplay progress;
  const auto depthAt = [](double t) { return CXBPProbeConfiguration::StandardDepthAt(t); };
  struct Case {
    const char* name;
    bool feet;
    std::vector<double> times;  // drop times of the rows; invalid before the launch
    double rate;                // what the file says of its rows' rate
  };
  const double X = InvalidValue;
  const Case cases[] = {
      {"inflection points", false, {0.0040625, 0.0290625, 0.0340625, 0.1840625, 0.5, 0.9}, InvalidValue},
      {"in feet", true, {0.0040625, 0.0290625, 0.0340625, 0.1840625, 0.5, 0.9}, InvalidValue},
      // Evenly spaced as the reduced records are, after two rows before the launch.
      {"reduced records", false, {X, X, 0.0040625, 0.0090625, 0.0140625, 0.0190625}, 200.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XBPRun run;
    xbp_test::CFakeDropFile file;
    file.feet = c.feet;
    file.rate = c.rate;
    for (std::size_t i = 0; i < c.times.size(); ++i) {
      file.decelerations.push_back(0.25 * static_cast<double>(i + 1));
      // The depths as a file holds them, five decimals.
      const double depth = IsInvalidValue(c.times[i]) ? X : depthAt(c.times[i]) / (c.feet ? 0.3048 : 1.0);
      file.depths.push_back(IsInvalidValue(depth) ? X : std::round(depth * 1e5) / 1e5);
    }
    auto drop = std::dynamic_pointer_cast<CXBPProbeDrop>(run.probe.CreateProbeDrop(&run.App()));
    file.SetProgressDisplay(progress);
    drop->SetInformation(file);
    const CXBPProcessing& processing = drop->GetXBPProcessing();
    const auto& rows = processing.GetReducedRecordList();
    ASSERT_EQ(rows.size(), c.times.size()) << "every row of the file is a row of the table";
    std::size_t launch = 0;
    while (IsInvalidValue(c.times[launch])) ++launch;
    int first = -1, last = -1;
    drop->GetAttributeInt(ProbeDropAttribute::LaunchIndex, &first);
    drop->GetAttributeInt(ProbeDropAttribute::TerminationIndex, &last);
    EXPECT_EQ(first, static_cast<int>(launch));
    EXPECT_EQ(last, static_cast<int>(c.times.size() - 1));
    const auto expectTimes = [&](std::size_t from, double zero) {
      for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(rows[i].GetDeceleration(), 0.25 * static_cast<double>(i + 1));
        if (i < from) {
          EXPECT_FALSE(rows[i].IsLaunched());
          continue;
        }
        ASSERT_TRUE(rows[i].IsLaunched());
        EXPECT_NEAR(rows[i].GetDropTime(), c.times[i] - zero, 0.5 / 16000.0);
        EXPECT_NEAR(rows[i].GetDepth(), depthAt(c.times[i] - zero), 1e-3);
      }
    };
    expectTimes(launch, 0.0);
    EXPECT_NEAR(processing.GetDropDuration(), c.times.back(), 0.5 / 16000.0);

    drop->SetLaunchRecord(static_cast<std::int32_t>(launch + 2));
    drop->GetAttributeInt(ProbeDropAttribute::LaunchIndex, &first);
    EXPECT_EQ(first, static_cast<int>(launch + 2));
    expectTimes(launch + 2, c.times[launch + 2]);
    drop->ResetLaunch();
    expectTimes(launch, 0.0);
  }
}

// Two rows of a stored drop next to each other are neighbours however far apart their times lie (a graph
// joins them, a value between them is read along the line); in a live drop a loss of more than two seconds
// still parts its records.
TEST(XBPDrop, StoredRowsAreNeighboursAcrossTheirTimesALiveDropsGapIsNot) {
  CProbeDropFile::CProgressDisplay progress;
  XBPRun run;
  xbp_test::CFakeDropFile file;
  const double times[] = {0.0040625, 5.5, 15.5, 25.5};
  for (double t : times) {
    file.decelerations.push_back(t);
    file.depths.push_back(CXBPProbeConfiguration::StandardDepthAt(t));
  }
  auto stored = std::dynamic_pointer_cast<CXBPProbeDrop>(run.probe.CreateProbeDrop(&run.App()));
  CDataWrapper* early = stored->GetDataWrapper(5010);  // made before the rows came
  file.SetProgressDisplay(progress);
  stored->SetInformation(file);
  for (int id : {5010, 5011, 5014, 0, 3, 5}) {
    SCOPED_TRACE(id);
    CDataWrapper* column = id == 5010 ? early : stored->GetDataWrapper(id);
    ASSERT_EQ(column->GetRecordCount(), 4u);
    for (unsigned i = 1; i < 4; ++i) EXPECT_TRUE(column->IsWithinGap(column->GetTimeAt(i - 1), column->GetTimeAt(i)));
    EXPECT_FALSE(column->IsWithinGap(5.5, 15.6)) << "no wider than the widest step";
  }
  const double between = 10.5;
  EXPECT_NEAR(stored->GetDataWrapper(5010)->GetValueAtTime(&between), 10.5, 1e-3);

  auto live = std::dynamic_pointer_cast<CXBPProbeDrop>(run.probe.CreateProbeDrop(&run.App()));
  CXBPProcessing& processing = live->GetXBPProcessing();
  for (int i = 0; i < 800; ++i) processing.AddVoltage(-524.288);
  processing.AddLostSamples(40000);  // 2.5 s
  for (int i = 0; i < 800; ++i) processing.AddVoltage(-524.288);
  CDataWrapper* column = live->GetDataWrapper(5000);
  const unsigned before = 799, after = 40800;
  EXPECT_TRUE(column->IsWithinGap(column->GetTimeAt(before - 1), column->GetTimeAt(before)));
  EXPECT_FALSE(column->IsWithinGap(column->GetTimeAt(before), column->GetTimeAt(after)));
}

// A ZR12A data file of an XBP drop opens through File > Open as an XBP drop: decelerations, the stored
// sensitivity, launched at its first record and ended at its last.
TEST(XBPDrop, AZR12AFileOpensAsAnXBPDrop) {
  XBPRun run;
  run.App().GetProbeConfigurationManager()->AddConfiguration(std::make_shared<CXBPProbeConfiguration>());
  const std::string path = std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/zr12a_xbp.dta";
  SetProbeDropFileScreens({[&](const std::string&, const std::string&, std::vector<std::string>& paths) {
                             paths = {path};
                             return true;
                           },
                           {}});
  run.App().OpenProbeDropFiles();
  SetProbeDropFileScreens({});
  EXPECT_TRUE(run.dialogs.shown.empty()) << (run.dialogs.shown.empty() ? "" : run.dialogs.shown.front());
  ASSERT_EQ(run.Manager().GetDataSetCount(), 1u);
  auto* drop = dynamic_cast<CXBPProbeDrop*>(run.Manager().GetDataSetAt(0));
  ASSERT_TRUE(drop);
  EXPECT_EQ(drop->GetXBPConfiguration().GetSensitivity(), 12.3);
  const CXBPProcessing& processing = drop->GetXBPProcessing();
  ASSERT_GT(processing.GetRecordCount(), 5u);
  EXPECT_EQ(processing.GetState(), 4);
  EXPECT_EQ(processing.GetTerminationIndex(), static_cast<std::int32_t>(processing.GetRecordCount()) - 1);
  EXPECT_DOUBLE_EQ(processing.GetRecordList()[0].GetDeceleration(), 0.5123);
  EXPECT_DOUBLE_EQ(processing.GetRecordList()[1].GetDeceleration(), 0.5246);
}

TEST(XBPDrop, CalibrationReprocessesOnlyWhenAccepted) {
  CProbeDropFile::CProgressDisplay progress;
  XBPRun run;
  static bool accept = false;
  CXBPProbeConfiguration::SetCalibrationEditor([](CXBPProbeConfiguration& c) {
    c.SetSensitivity(5.0);
    return accept;
  });
  xbp_test::CFakeDropFile file;
  file.voltages.assign(100, -524.288);
  auto drop = std::dynamic_pointer_cast<CXBPProbeDrop>(run.probe.CreateProbeDrop(&run.App()));
  file.SetProgressDisplay(progress);
  drop->SetInformation(file);
  accept = true;
  EXPECT_TRUE(drop->EditCalibrationAndReprocess());
  EXPECT_DOUBLE_EQ(drop->GetXBPProcessing().GetRecordList()[50].GetDeceleration(), 2.0);
  EXPECT_DOUBLE_EQ(drop->GetXBPProcessing().GetReducedRecordList()[0].GetDeceleration(), 2.0);
  CXBPProbeConfiguration::SetCalibrationEditor(nullptr);
}

TEST(XBPLiveDrop, FromTheUnitsPhasesToTheTerminalDepth) {
  XBPRun run;
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  run.Manager().AddElement(drop);
  EXPECT_EQ(drop->GetState(), StateInitializing);
  EXPECT_EQ(drop->GetInformation().GetDeviceName(), "XBP unit");
  auto bridge = run.unit->bridge.lock();
  ASSERT_TRUE(bridge);
  bridge->SetStateSpentCanister();
  bridge->AddProbeLoadPhase("Waiting for launcher to be emptied");
  EXPECT_EQ(drop->GetState(), StateSpentCanister);
  bridge->SetStateWaitingForLaunch();
  EXPECT_EQ(drop->GetState(), StateWaitingForLaunch);
  EXPECT_EQ(ProbeLoadPhasesOf(drop->GetInformation()).back(), "Waiting for launcher to be emptied");
  // "Start Probe Drop" before any sample changes nothing; the button may be pressed again later.
  EXPECT_FALSE(drop->StartDropManually());
  EXPECT_FALSE(bridge->HasLaunched());
  EXPECT_TRUE(run.unit->SendPacket(256));
  run.Tick();
  EXPECT_EQ(drop->GetState(), StateWaitingForLaunch);
  EXPECT_TRUE(drop->StartDropManually());
  EXPECT_EQ(drop->GetState(), StateInProgress);
  EXPECT_TRUE(bridge->HasLaunched());
  EXPECT_EQ(drop->GetXBPProcessing().GetLaunchIndex(), 255);
  EXPECT_FALSE(drop->StartDropManually());
  bridge.reset();
  // 200 m after about 32.1 s at 16000 samples a second; packets after the end are not taken, and the drop
  // ends at the next tick.
  int packets = 0;
  while (run.unit->SendPacket(256) && packets < 3000) {
    ++packets;
    if (drop->GetXBPProcessing().IsTerminated() && packets % 100 == 0) run.Tick();
  }
  EXPECT_EQ(drop->GetState(), StateTerminated);
  EXPECT_EQ(drop->GetTerminationCode(), 0);
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);
  EXPECT_FALSE(drop->IsConnected());
  EXPECT_TRUE(run.unit->endEvent.IsSet());
  const CXBPProcessing& processing = drop->GetXBPProcessing();
  EXPECT_EQ(processing.GetRecordCount(), static_cast<std::uint32_t>(processing.GetTerminationIndex() + 1));
  EXPECT_NEAR(processing.GetDropDuration(), 32.09, 0.01);
  EXPECT_FALSE(run.unit->SendPacket(256));  // the bridge is gone
}

TEST(XBPLiveDrop, TheStoreOfTheLongestAcquisitionEndsAnUnlaunchedDrop) {
  XBPRun run;
  run.probe.SetMaximumDuration(1);
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  for (int i = 0; i < 3760 && run.unit->SendPacket(256); ++i) {
  }
  EXPECT_EQ(drop->GetXBPProcessing().GetRecordCount(), 960000u);
  run.Tick();
  EXPECT_EQ(drop->GetState(), StateTerminated);
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationMaxDuration);
  EXPECT_FALSE(drop->IsConnected());
}

TEST(XBPLiveDrop, UnitsThatCannotTakeTheDrop) {
  unit_test::ExpectUnitsThatCannotTakeTheDrop([] { return std::make_unique<XBPRun>(); }, true);
  {
    // The calibration dialog comes before the unit: Cancel starts nothing.
    XBPRun run;
    CXBPProbeConfiguration::SetCalibrationEditor([](CXBPProbeConfiguration&) { return false; });
    auto drop = run.LiveDrop();
    EXPECT_FALSE(drop->Start(false));
    EXPECT_EQ(run.unit->starts, 0);
  }
  {
    // No dialog to show is no acceptance either.
    XBPRun run;
    CXBPProbeConfiguration::SetCalibrationEditor(nullptr);
    auto drop = run.LiveDrop();
    EXPECT_FALSE(drop->Start(false));
    EXPECT_EQ(run.unit->starts, 0);
  }
}

TEST(XBPLiveDrop, AFailedUnitTaskEndsTheDropWithItsReasonAndARestartWaitsForANewLaunch) {
  XBPRun run;
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  run.unit->SendPacket(100);
  drop->StartDropManually();
  auto first = run.unit->bridge;
  drop->Restart();
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(run.unit->starts, 2);
  EXPECT_EQ(drop->GetXBPProcessing().GetLaunchIndex(), -1);
  run.unit->SendPacket(100);
  EXPECT_EQ(drop->GetXBPProcessing().GetState(), 1);
  run.unit->bridge.lock()->TerminateWithMessage("unit cannot be reached");
  EXPECT_EQ(drop->GetState(), StateTerminated);
  EXPECT_EQ(drop->GetTerminationCode(), kTerminationCodeMessage);
  EXPECT_EQ(TerminationMessageOf(drop->GetInformation()), "unit cannot be reached");
  EXPECT_TRUE(run.unit->bridge.expired());
}

// A live drop saved as a ZR12A or an export data file, reduced or complete, and opened again: each line is
// one record at the rate the file states (or its times show), so the stored drop's times and depths are the
// live drop's, not a fraction of them.
TEST(XBPLiveDrop, ASavedFileOpensWithTheLiveDropsTimesAndDepths) {
  XBPRun run;
  ASSERT_TRUE(run.probe.SetCustomTerminalDepth(10.0));
  auto zr12a = std::make_shared<CZR12aDTAMessaging>(&run.Manager());
  zr12a->SetName("ZR12A");
  auto edf = std::make_shared<CPelagonEDF3Messaging>(&run.Manager());
  edf->SetName("EDF");
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  run.Manager().AddElement(drop);
  run.driver.ProcessPending();
  // Launched at the first sample, as a stored drop is.
  ASSERT_TRUE(run.unit->SendPacket(1));
  ASSERT_TRUE(drop->StartDropManually());
  // A deceleration that steps every packet, so that the profile has inflection points.
  for (int packets = 0;
       packets < 200 && run.unit->SendPacket(256, xbp_test::SampleWord(packets % 7 * 100, 3)); ++packets) {
  }
  ASSERT_TRUE(drop->GetXBPProcessing().IsTerminated());
  drop->GetXBPProcessing().Reprocess();

  const auto readZR12A = [](const std::string& text) -> std::unique_ptr<CProbeDropFile> {
    auto reader = std::make_unique<CZR12aDataFile>();
    CProbeDropFile::CProgressDisplay progress;
    reader->ReadBytes(progress, "saved.dta", text);
    return reader;
  };
  const auto readEDF = [](const std::string& text) -> std::unique_ptr<CProbeDropFile> {
    auto reader = std::make_unique<CPelagonEDFFile>();
    CProbeDropFile::CProgressDisplay progress;
    reader->ReadText(progress, "saved.edf", text);
    return reader;
  };
  struct Case {
    const char* name;
    CPelagonASCIIMessaging* service;
    void (CPelagonASCIIMessaging::*mode)();
    const char* stated;  // what the file says of its rate
    bool reduced;
    std::function<std::unique_ptr<CProbeDropFile>(const std::string&)> read;
  };
  const Case cases[] = {
      {"ZR12A reduced", zr12a.get(), &CPelagonASCIIMessaging::SetXBPSaveReducedByTen,
       "Output Rate   = 0.200 ksps\r\n", true, readZR12A},
      {"ZR12A complete", zr12a.get(), &CPelagonASCIIMessaging::SetXBPSaveComplete,
       "Output Rate   = 16.0 ksps\r\n", false, readZR12A},
      {"export reduced", edf.get(), &CPelagonASCIIMessaging::SetXBPSaveReducedByTen, "", true, readEDF},
      {"export complete", edf.get(), &CPelagonASCIIMessaging::SetXBPSaveComplete, "", false, readEDF},
  };
  CProbeDropFile::CProgressDisplay progress;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (c.service->*c.mode)();
    auto session = c.service->FindSession(static_cast<std::uint32_t>(drop->GetId()));
    ASSERT_TRUE(session);
    std::ostringstream out;
    session->WriteRecords(out);
    EXPECT_NE(out.str().find(c.stated), std::string::npos);
    std::unique_ptr<CProbeDropFile> reader = c.read(out.str());
    auto stored = std::dynamic_pointer_cast<CXBPProbeDrop>(run.probe.CreateProbeDrop(&run.App()));
    reader->SetProgressDisplay(progress);
    stored->SetInformation(*reader);

    const CXBPProcessing& live = drop->GetXBPProcessing();
    const auto& expected = c.reduced ? live.GetReducedRecordList() : live.GetRecordList();
    const auto& records = stored->GetXBPProcessing().GetRecordList();
    ASSERT_EQ(records.size(), expected.size());
    ASSERT_GT(records.size(), 100u);
    for (std::size_t i = 0; i < records.size(); i += records.size() / 50) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(records[i].GetDropTime(), expected[i].GetDropTime(), 1e-9);
      EXPECT_NEAR(records[i].GetDepth(), expected[i].GetDepth(), 1e-9);
      EXPECT_NEAR(records[i].GetDeceleration(), expected[i].GetDeceleration(), 1e-6);
    }
    EXPECT_NEAR(records.back().GetDepth(), 10.0, 0.05);
    // The view and the messages read the reduced records: every stored record is one.
    EXPECT_EQ(stored->GetXBPProcessing().GetReducedRecordList().size(),
              c.reduced ? records.size() : live.GetReducedRecordList().size());
  }
  // Inflection points lie unevenly in time: neither file gives them a rate.
  for (const Case* c : {&cases[0], &cases[2]}) {
    SCOPED_TRACE(c->name);
    c->service->SetXBPSaveInflectionPoints();
    std::ostringstream out;
    c->service->FindSession(static_cast<std::uint32_t>(drop->GetId()))->WriteRecords(out);
    std::unique_ptr<CProbeDropFile> reader = c->read(out.str());
    EXPECT_GT(reader->GetPointCount(), 2u);
    EXPECT_TRUE(IsMissingValue(reader->GetXBPSampleRate()));
  }
}

}  // namespace
