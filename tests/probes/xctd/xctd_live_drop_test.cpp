// Live XCTD drops against a unit that hands them words through the bridge: a busy unit, a unit that stops
// sending, the full word store, the test device's configuration and the launch time after a restart; and a
// raw XCTD file opened through File > Open.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "acquisition/xctd_air_probe_drop_task.h"
#include "dropfiles/probe_drop_file_open.h"
#include "foundation/log.h"
#include "foundation/scripted_dialogs.h"
#include "probes/probe_drop_test_run.h"
#include "probes/xctd/probe_xctdtsk_drop.h"
#include "support/drop_information_access.h"
#include "xctd_test_support.h"

namespace {

using namespace xctd_test;

// A unit that queues an XCTD drop task (a token on an event of its own) unless it is busy, and records the
// start flag of each start.
class CXCTDUnit : public app_test::CFakeUnit {
 public:
  using CFakeUnit::CFakeUnit;
  CEventToken StartXCTDProbeDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> b, std::uint8_t restart) override {
    return Take(b, restart);
  }
  CEventToken StartXCTDTestDeviceDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> b, std::uint8_t restart) override {
    ++testDeviceStarts;
    return Take(b, restart);
  }
  CEventToken StartXCTDAirProbeDrop(std::shared_ptr<CXCTDTSKAirAcquisitionBridge> b) override {
    airBridge = b;
    return Take(b, 0);
  }
  std::weak_ptr<CXCTDTSKAirAcquisitionBridge> airBridge;
  // Words as the task hands them on; false once the drop has ended or let its bridge go.
  bool Send(const std::vector<std::uint32_t>& words) {
    auto b = bridge.lock();
    if (!b) return false;
    for (std::uint32_t w : words) b->AddRawWord(w);
    return !b->IsEnded();
  }
  bool Send(std::uint32_t word, int count) { return Send(std::vector<std::uint32_t>(count, word)); }

  bool busyWithTask = false;
  std::vector<int> startFlags;
  int testDeviceStarts = 0;
  std::weak_ptr<CXCTDTSKAcquisitionBridge> bridge;
  CEventManualReset endEvent;

 private:
  CEventToken Take(std::weak_ptr<CXCTDTSKAcquisitionBridge> b, std::uint8_t restart) {
    startFlags.push_back(restart);
    if (busyWithTask || b.expired()) return {};
    bridge = b;
    b.lock()->SetDeviceInformation(GetName(), GetTypeName(), GetPartNumberText(), GetSerialNumberText());
    endEvent.Reset();
    return CEventToken(endEvent.GetHandle());
  }
};

// 15 °C; in air (10 mS/cm) or in the water (30 mS/cm).
const std::uint32_t kAir = Frame(683, 2048);
const std::uint32_t kWater = Frame(2048, 2048);

struct XCTDRun : drop_test::CDropRun {
  std::shared_ptr<CXCTDUnit> unit = std::make_shared<CXCTDUnit>("XCTD unit");
  pelagon_test::CScriptedDialogs dialogs;
  XCTDRun() { App().GetDataAcquisitionDeviceStore()->GetManager().AddElement(unit); }
  std::shared_ptr<CXCTDTSKProbeDropAcquisition> LiveDrop(CXCTDTSKProbeConfiguration& probe) {
    auto configuration = Configuration();
    configuration->SetDeviceName("XCTD unit");
    CProbeDropConfiguration copy(&App(), *configuration);
    return std::dynamic_pointer_cast<CXCTDTSKProbeDropAcquisition>(probe.CreateProbeDropAcquisition(&App(), copy));
  }
  std::shared_ptr<CXCTDTSKProbeDropAcquisition> LiveDrop(const XCTDTSKModel& model = XCTDTSKModels::XCTD01) {
    return LiveDrop(*NewXCTDTSKPrototype(model));
  }
};

// A unit's start operations take the drop's own bridge; only the task they queue holds it weakly.
TEST(XCTDLiveDrop, TheUnitIsHandedTheBridgeItself) {
  using Sea = CXCTDTSKProbeDropDevice;
  using Air = CXCTDTSKAirProbeDropDevice;
  using SeaStart = CEventToken (Sea::*)(std::shared_ptr<CXCTDTSKAcquisitionBridge>, std::uint8_t);
  using AirStart = CEventToken (Air::*)(std::shared_ptr<CXCTDTSKAirAcquisitionBridge>);
  EXPECT_TRUE((std::is_same_v<decltype(&Sea::StartXCTDProbeDrop), SeaStart>));
  EXPECT_TRUE((std::is_same_v<decltype(&Sea::StartXCTDTestDeviceDrop), SeaStart>));
  EXPECT_TRUE((std::is_same_v<decltype(&Air::StartXCTDAirProbeDrop), AirStart>));
  // Both ask the unit whether it is ready by one name, which the unit answers once for both.
  EXPECT_TRUE((std::is_same_v<decltype(&Sea::CheckReadyForProbeDrop), void (Sea::*)()>));
  EXPECT_TRUE((std::is_same_v<decltype(&Air::CheckReadyForProbeDrop), void (Air::*)()>));
}

// Each model's configuration makes the live drop of its own class, sea or air, which answers its model id, the
// XCTD kind and no other model's id; the air drop alone has an error text, for its threshold failure.
TEST(XCTDLiveDrop, EachModelMakesTheLiveDropOfItsClass) {
  struct Case {
    const XCTDTSKModel* model;
    int modelId;
    bool air;
  };
  const int modelIds[] = {2112, 2113, 2114, 2116, 2117};
  for (const Case& k : {Case{&XCTDTSKModels::XCTD01, 2112, false}, Case{&XCTDTSKModels::TestDevice, 2117, false},
                        Case{&XCTDTSKModels::XCTD01Air, 2116, true}, Case{&XCTDTSKModels::XCTD02, 2113, false},
                        Case{&XCTDTSKModels::XCTD03, 2114, false}}) {
    SCOPED_TRACE(k.model->typeName);
    XCTDRun run;
    auto drop = run.LiveDrop(*k.model);
    ASSERT_TRUE(drop);
    CProbeDropAcquisition* live = drop.get();
    const bool isModelClass =
        k.model == &XCTDTSKModels::XCTD01      ? dynamic_cast<CXCTDTSK01ProbeDropAcquisition*>(live) != nullptr
        : k.model == &XCTDTSKModels::TestDevice ? dynamic_cast<CXCTDTSKTestDeviceProbeDropAcquisition*>(live) != nullptr
        : k.model == &XCTDTSKModels::XCTD01Air  ? dynamic_cast<CXCTDTSK01AirProbeDropAcquisition*>(live) != nullptr
        : k.model == &XCTDTSKModels::XCTD02     ? dynamic_cast<CXCTDTSK02ProbeDropAcquisition*>(live) != nullptr
                                                : dynamic_cast<CXCTDTSK03ProbeDropAcquisition*>(live) != nullptr;
    EXPECT_TRUE(isModelClass);
    EXPECT_EQ(dynamic_cast<CXCTDTSKAirProbeDropAcquisition*>(live) != nullptr, k.air);
    EXPECT_EQ(dynamic_cast<CXCTDTSKSeaProbeDropAcquisition*>(live) != nullptr, !k.air);
    // One data set in the whole object, reached from every side.
    EXPECT_EQ(static_cast<CProbeDrop*>(live), static_cast<CProbeDrop*>(static_cast<CXCTDTSKProbeDrop*>(drop.get())));
    for (int id : modelIds) {
      bool answer = false;
      drop->GetAttributeBool(id, &answer);
      EXPECT_EQ(answer, id == k.modelId) << id;
    }
    bool xctd = false;
    drop->GetAttributeBool(2002, &xctd);
    EXPECT_TRUE(xctd);
    EXPECT_EQ(drop->GetLaunchTimeLimit().total_seconds(), 300);
    for (int code : {10000, 10001, 1002}) {
      drop->SetErrorState(code);
      const std::string expected = k.air && code == 10000 ? CXCTDTSKProbeDropAcquisition::kThresholdText : "";
      EXPECT_EQ(drop->GetTerminationCodeText(), expected) << code;
    }
  }
}

// A sea drop hands its unit a sea bridge, which follows the drop's launch states and gives the drop text; an air
// drop hands an air bridge, which answers false to both questions in every state and gives no drop text.
TEST(XCTDLiveDrop, SeaAndAirDropsHandTheirUnitsTheirOwnBridges) {
  for (const XCTDTSKModel* model : {&XCTDTSKModels::XCTD01, &XCTDTSKModels::XCTD01Air}) {
    SCOPED_TRACE(model->typeName);
    const bool air = model == &XCTDTSKModels::XCTD01Air;
    XCTDRun run;
    auto drop = run.LiveDrop(*model);
    ASSERT_TRUE(drop->Start(false));
    std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge = run.unit->bridge.lock();
    ASSERT_TRUE(bridge);
    EXPECT_EQ(std::dynamic_pointer_cast<CXCTDTSKAirAcquisitionBridgeImpl>(bridge) != nullptr, air);
    EXPECT_EQ(std::dynamic_pointer_cast<CXCTDTSKAcquisitionBridgeImpl>(bridge) != nullptr, !air);
    EXPECT_EQ(bridge->GetDropText(), air ? std::string() : drop->GetXCTDConfiguration().GetNameWithPartNumber());
    bridge->SetStateWaitingForLaunch();
    EXPECT_EQ(bridge->IsWaitingForLaunch(), !air);
    EXPECT_FALSE(bridge->IsInProgress());
    bridge->SetStateInProgress();
    EXPECT_FALSE(bridge->IsWaitingForLaunch());
    EXPECT_EQ(bridge->IsInProgress(), !air);
  }
}

// What the unit's link reports beside the task's calls (records lost, their places, a broken link) reaches a
// sea and an air drop through the bridge the unit was handed, though the bridges' own tables do not hold it.
TEST(XCTDLiveDrop, TheLinkReportsReachTheDropThroughItsBridge) {
  for (const XCTDTSKModel* model : {&XCTDTSKModels::XCTD01, &XCTDTSKModels::XCTD01Air}) {
    SCOPED_TRACE(model->typeName);
    XCTDRun run;
    auto drop = run.LiveDrop(*model);
    ASSERT_TRUE(drop->Start(false));
    std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge = run.unit->bridge.lock();
    ASSERT_TRUE(bridge);
    bridge->AddLostRecords(4);
    EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), 4u);
    bridge->AddRecordGap(3, 0);
    EXPECT_EQ(drop->GetXCTDProcessing().GetRawWords().size(), 3u);
    bridge->SetLinkBroken(true);
    EXPECT_EQ(ProbeLoadPhasesOf(drop->GetInformation()).back(), "link to the unit lost, trying again");
    bridge->SetLinkBroken(false);
    EXPECT_EQ(ProbeLoadPhasesOf(drop->GetInformation()).back(), "link to the unit back");
  }
}

// A unit busy with another task takes nothing: the drop starts all the same, tells nothing and waits at
// "initializing" for words that never come, until its end (here the operator's).
TEST(XCTDLiveDrop, ABusyUnitLeavesTheDropWaiting) {
  XCTDRun run;
  run.unit->busyWithTask = true;
  for (const XCTDTSKModel* model : {&XCTDTSKModels::XCTD01, &XCTDTSKModels::TestDevice}) {
    SCOPED_TRACE(model->typeName);
    auto drop = run.LiveDrop(*model);
    run.dialogs.shown.clear();
    EXPECT_TRUE(drop->Start(false));
    auto configured = run.LiveDrop(*model);
    EXPECT_NO_THROW(configured->StartWithConfiguredDevice());
    EXPECT_TRUE(run.dialogs.shown.empty());
    for (const auto& d : {drop, configured}) {
      EXPECT_TRUE(d->IsConnected());
      EXPECT_TRUE(d->IsTimerRunning());
      EXPECT_EQ(d->GetState(), StateInitializing);
    }
    run.Tick(10);
    for (const auto& d : {drop, configured}) {
      EXPECT_EQ(d->GetState(), StateInitializing);
      d->TerminateByOperator();
      EXPECT_EQ(d->GetState(), StateTerminated);
      EXPECT_FALSE(d->IsConnected());
    }
  }
  EXPECT_EQ(run.unit->testDeviceStarts, 2);
}

// A unit that stops sending after records have come leaves the drop running: the no-data limit counts only
// while there is no record, and the operator ends a silent drop.
TEST(XCTDLiveDrop, AUnitThatStopsSendingAfterRecordsLeavesTheDropRunning) {
  XCTDRun run;
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  // Records lost on their way are counted on the drop, for its state bar, not only among its phases.
  run.unit->bridge.lock()->AddLostRecords(3);
  EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), 3u);
  EXPECT_EQ(ProbeLoadPhasesOf(drop->GetInformation()).back(), LostRecordsText(3));
  run.unit->Send(ProbeEEPROM{}.Transmission());
  run.unit->Send(kAir, 40);
  run.unit->Send(kWater, 60);
  run.Tick();
  ASSERT_EQ(drop->GetXCTDProcessing().GetState(), CXCTDTSKProcessing::PhaseLaunched);
  const std::size_t words = drop->GetXCTDProcessing().GetRawWords().size();
  run.Tick(CProbeDropAcquisition::kNoDataTickLimit + 2);
  EXPECT_TRUE(drop->IsActive());
  EXPECT_EQ(drop->GetState(), StateInProgress);
  EXPECT_TRUE(drop->IsConnected());
  EXPECT_FALSE(run.unit->endEvent.IsSet());
  // A word that comes late is still taken.
  run.unit->Send(kWater, 1);
  run.Tick();
  EXPECT_EQ(drop->GetXCTDProcessing().GetRawWords().size(), words + 1);
  EXPECT_TRUE(drop->IsActive());
}

// The word store holds fifteen minutes: words that come when it is full are dropped, the drop runs on with
// every record it made, and nothing is said.
TEST(XCTDLiveDrop, AFullWordStoreDropsFurtherWordsAndTheDropRunsOn) {
  XCTDRun run;
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  run.unit->Send(ProbeEEPROM{}.Transmission());
  const int left = static_cast<int>(CXCTDTSKProcessing::kCapacity) - 73;
  for (int sent = 0; sent < left; sent += 1000) {
    run.unit->Send(kAir, std::min(1000, left - sent));  // in the launcher: never launched
    run.Tick();
  }
  ASSERT_TRUE(drop->GetXCTDProcessing().IsFull());
  const std::size_t phases = ProbeLoadPhasesOf(drop->GetInformation()).size();
  run.dialogs.shown.clear();
  run.unit->Send(kAir, 10);
  run.Tick();
  EXPECT_TRUE(drop->IsActive());
  EXPECT_TRUE(drop->IsConnected());
  EXPECT_EQ(drop->GetXCTDProcessing().GetRawWords().size(), CXCTDTSKProcessing::kCapacity);
  EXPECT_EQ(drop->GetXCTDProcessing().GetTerminationIndex(), -1);
  EXPECT_EQ(ProbeLoadPhasesOf(drop->GetInformation()).size(), phases);
  EXPECT_TRUE(run.dialogs.shown.empty());
}

// Records that come in one burst with the probe's calibration and the terminal depth end the drop in one tick,
// and the ended drop keeps the probe's serial number.
TEST(XCTDLiveDrop, ADropEndedInTheTickItsCalibrationCameKeepsTheSerialNumber) {
  XCTDRun run;
  auto probe = NewXCTDTSKPrototype(XCTDTSKModels::TestDevice);
  ASSERT_TRUE(probe->SetCustomTerminalDepth(20.0));
  auto drop = run.LiveDrop(*probe);
  ASSERT_TRUE(drop->Start(false));
  run.unit->Send(ProbeEEPROM{}.Transmission());
  run.unit->Send(kWater, 400);
  run.Tick();
  EXPECT_EQ(drop->GetState(), StateTerminated);
  EXPECT_EQ(drop->GetInformation().GetProbeSerialNumber(), "12345678");
}

// The test device's drop processes with the configuration it shows: the copy of the configuration it was made
// from, whose edits (here a custom conductivity coefficient and terminal depth) reach its records.
TEST(XCTDLiveDrop, TheTestDeviceProcessesWithTheConfigurationItShows) {
  XCTDRun run;
  auto probe = NewXCTDTSKPrototype(XCTDTSKModels::TestDevice);
  ASSERT_TRUE(probe->SetCustomTerminalDepth(20.0));
  auto drop = run.LiveDrop(*probe);
  ASSERT_TRUE(drop->IsTestDevice());
  EXPECT_EQ(drop->GetXCTDConfiguration().GetTerminalDepth(), 20.0);
  ASSERT_TRUE(drop->GetXCTDConfiguration().SetCustomConductivityCoefficient(1, 1.5));
  ASSERT_TRUE(drop->Start(false));
  EXPECT_EQ(run.unit->testDeviceStarts, 1);
  run.unit->Send(ProbeEEPROM{}.Transmission());
  run.unit->Send(kWater, 400);
  run.Tick();
  const CXCTDTSKProcessing& processing = drop->GetXCTDProcessing();
  ASSERT_TRUE(processing.IsTerminated());
  const CXCTDTSKRecord& last = processing.GetRecordList()[static_cast<std::size_t>(processing.GetTerminationIndex())];
  EXPECT_GE(last.GetDepth(), 20.0);
  EXPECT_LT(last.GetDepth(), 20.2);
  EXPECT_NEAR(processing.GetRecordList()[0].GetConductivity(), 45.0, 1e-9) << "30 mS/cm raw, times 1.5";
  EXPECT_EQ(drop->GetState(), StateTerminated);
}

// After a calibration failure the operator tries again on the same probe, whose battery has been running
// since the first start: the launch time runs on from where it was, the tick of the restart counted.
TEST(XCTDLiveDrop, ARestartAfterACalibrationFailureKeepsTheLaunchTimeRunning) {
  XCTDRun run;
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  run.Tick(200);
  EXPECT_EQ(drop->GetRemainingLaunchSeconds(), 100);
  // EEPROM frames that never complete the image, then the 300 frames of a failed calibration.
  run.unit->Send(Frame(1, 2), 73 + CXCTDTSKProcessing::kFailedFrames);
  ASSERT_EQ(drop->GetXCTDProcessing().GetFrameState(), CXCTDTSKProcessing::EEPROMFailed);
  run.dialogs.answers = {true};
  run.Tick();
  ASSERT_FALSE(run.dialogs.shown.empty());
  EXPECT_EQ(run.dialogs.shown.back(), std::string("yesno: ") + CXCTDTSKProbeDropAcquisition::kCalibrationQuestion);
  EXPECT_EQ(run.unit->startFlags, (std::vector<int>{0, 1}));  // the restart skips the launcher checks
  EXPECT_TRUE(drop->IsActive());
  EXPECT_EQ(drop->GetRemainingLaunchSeconds(), 99);
  EXPECT_EQ(drop->GetRemainingLaunchTimeText(), "00:01:39");
  run.Tick(10);
  EXPECT_EQ(drop->GetRemainingLaunchSeconds(), 89);
}

// At the launch time limit an interactive drop ends at once; the question whether to launch anyway comes
// five seconds later, while nothing else happens. Yes restarts the drop, which never asks again and keeps
// counting below zero; no leaves it ended.
TEST(XCTDLiveDrop, TheLaunchQuestionFollowsTheEndAfterFiveSeconds) {
  for (const bool proceed : {true, false}) {
    SCOPED_TRACE(proceed);
    XCTDRun run;
    auto drop = run.LiveDrop();
    ASSERT_TRUE(drop->Start(false));
    run.Tick(CXCTDTSKProbeDropAcquisition::kLaunchTimeLimitSeconds - 1);
    EXPECT_TRUE(drop->IsActive());
    run.Tick();
    EXPECT_EQ(drop->GetState(), StateTerminated);
    EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationLaunchTimeExpired);
    EXPECT_FALSE(drop->IsConnected());
    EXPECT_TRUE(drop->IsLaunchQuestionPending());
    run.Tick(CXCTDTSKProbeDropAcquisition::kLaunchQuestionDelayMs / 1000 - 1);
    EXPECT_TRUE(run.dialogs.shown.empty()) << run.dialogs.shown.front();
    run.dialogs.answers = {proceed};
    run.Tick();
    ASSERT_EQ(run.dialogs.shown.size(), 1u);
    EXPECT_EQ(run.dialogs.shown[0], std::string("yesno: ") + CXCTDTSKProbeDropAcquisition::kLaunchQuestion);
    EXPECT_FALSE(drop->IsLaunchQuestionPending());
    EXPECT_EQ(drop->IsActive(), proceed);
    EXPECT_EQ(run.unit->startFlags, (proceed ? std::vector<int>{0, 1} : std::vector<int>{0}));
    run.Tick(CXCTDTSKProbeDropAcquisition::kLaunchTimeLimitSeconds + 10);
    EXPECT_EQ(run.dialogs.shown.size(), 1u);
    EXPECT_EQ(drop->IsActive(), proceed);
    if (proceed) {
      EXPECT_LT(drop->GetRemainingLaunchSeconds(), 0);
    }
  }
}

// The unit reports an air drop's launch through one path and hands over the probe's frames through another:
// a report may come when the drop has the probe's whole EEPROM but none of its data frames yet, and cannot
// take a launch. That report is not accepted; the next one, after data has come, launches the drop.
TEST(XCTDLiveDrop, AnAirLaunchReportedBeforeTheFirstDataFrameIsTakenFromTheNextReport) {
  XCTDRun run;
  auto drop = run.LiveDrop(XCTDTSKModels::XCTD01Air);
  ASSERT_TRUE(drop->Start(false));
  ASSERT_FALSE(run.unit->airBridge.expired());
  CLog log;
  CPelagonXCTDTSKAirProbeDropTask task(run.unit->airBridge, &log);
  // The air probe's stream: an idle line, its EEPROM, then data frames in the water, off word alignment.
  Bits bits(64 + 13, true);
  for (std::uint32_t f : ProbeEEPROM{}.Transmission()) AppendWord(bits, f);
  for (int i = 0; i < 200; ++i) AppendWord(bits, kWater);
  const std::vector<std::uint32_t> words = ToWords(bits);
  const CXCTDTSKProcessing& processing = drop->GetXCTDProcessing();
  std::size_t sent = 0;
  while (sent < words.size() && processing.IsEEPROMIncomplete()) drop->AddRawWord(words[sent++]);
  ASSERT_FALSE(processing.IsEEPROMIncomplete());
  ASSERT_EQ(processing.GetState(), CProbeDropProcessing::PhaseNoRecord);
  auto launchTexts = [&] {
    const auto& phases = ProbeLoadPhasesOf(drop->GetInformation());
    return std::count(phases.begin(), phases.end(), "xctd air probe launch detected");
  };
  task.HandleMessage(CXCTDTSKAirProbeDropTask::kLaunchDetected, 0, 0);
  EXPECT_EQ(launchTexts(), 0);
  // Data comes, and the unit, still seeing its launch indication, reports again.
  for (int i = 0; i < 40; ++i) drop->AddRawWord(words[sent++]);
  ASSERT_EQ(processing.GetState(), CProbeDropProcessing::PhaseAwaitingLaunch);
  task.HandleMessage(CXCTDTSKAirProbeDropTask::kLaunchDetected, 0, 0);
  EXPECT_EQ(launchTexts(), 1);
  while (sent < words.size()) drop->AddRawWord(words[sent++]);
  run.Tick();
  EXPECT_GE(processing.GetLaunchIndex(), 0);
  EXPECT_EQ(drop->GetState(), StateInProgress);
  EXPECT_FALSE(CXCTDTSKRecord::IsMissing(processing.GetRecordList().back().GetDepth()));
}

// A raw XCTD file, one whole frame a line after a header line: idle gaps, the EEPROM and the data frames. File > Open makes it
// an XCTD-01 drop (the reader's name normalises to the sea model), whose processing takes each word as a
// frame: the EEPROM image, the probe's serial number and coefficients, and the records' values.
TEST(XCTDStoredDrop, ARawXCTDFileOpensAsAnXCTD01Drop) {
  XCTDRun run;
  for (const XCTDTSKModel* model : {&XCTDTSKModels::XCTD01, &XCTDTSKModels::XCTD01Air})
    run.App().GetProbeConfigurationManager()->AddConfiguration(NewXCTDTSKPrototype(*model));
  ProbeEEPROM eeprom;
  eeprom.serial = "87654321";
  eeprom.rows[2] = "+35000000+00";  // depth B
  std::vector<std::uint32_t> words = {XCTDTSKFrame::kGap, XCTDTSKFrame::kGap};
  for (std::uint32_t f : eeprom.Transmission()) words.push_back(f);
  for (int i = 0; i < 200; ++i) words.push_back(Frame(2048 + i % 3, 1024 + i));
  std::string text = "header line\r\n";
  for (std::uint32_t w : words) {
    std::string field;
    for (int b = 31; b >= 0; --b) field += ((w >> b) & 1u) ? '1' : '0';
    text += field + "," + std::string(32, '0') + "," + std::string(32, '0') + "," + field + ",\r\n";
  }
  const std::string path = testing::TempDir() + "bay_17.raw_xctd";
  { std::ofstream(path, std::ios::binary) << text; }

  std::vector<std::string> chosen = {path, testing::TempDir() + "missing.raw_xctd"};
  SetProbeDropFileScreens({[&](const std::string&, const std::string&, std::vector<std::string>& paths) {
                             paths = chosen;
                             return true;
                           },
                           {}});
  run.App().OpenProbeDropFiles();
  SetProbeDropFileScreens({});
  // The missing file is refused with a message that names it; the other one opens. The reader refuses it before
  // any drop is made, though its kind names a probe type.
  EXPECT_EQ(run.dialogs.shown, std::vector<std::string>{"message: Error reading file: \n\n" + chosen[1]});
  ASSERT_EQ(run.Manager().GetDataSetCount(), 1u);
  auto* drop = dynamic_cast<CXCTDTSKProbeDrop*>(run.Manager().GetDataSetAt(0));
  ASSERT_TRUE(drop);
  EXPECT_FALSE(drop->IsAirLaunched());
  EXPECT_EQ(drop->GetXCTDConfiguration().GetProbeTypeId(), CXCTDTSK01ProbeConfiguration().GetProbeTypeId());
  EXPECT_EQ(drop->GetName(), "bay_17.raw_xctd");
  EXPECT_EQ(drop->GetInformation().GetFileName(), path);
  EXPECT_EQ(drop->GetInformation().GetProbeSerialNumber(), "87654321");

  const CXCTDTSKProcessing& processing = drop->GetXCTDProcessing();
  EXPECT_EQ(processing.GetRawWords(), words);
  EXPECT_TRUE(processing.HasProbeCoefficients());
  EXPECT_EQ(drop->GetXCTDConfiguration().GetDepthCoefficient(1), 3.5);
  // Every data frame is a record, in order.
  const auto& records = processing.GetRecordList();
  ASSERT_EQ(records.size(), 200u);
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].GetRawFrame(), Frame(2048 + i % 3, 1024 + static_cast<std::uint32_t>(i)));
  }
  EXPECT_NEAR(records[0].GetConductivity(), 30.0, 1e-9);
  EXPECT_NEAR(records[100].GetConductivity(), 30.0 + 15.0 / 1024, 1e-9);
  // The first record's conductivity is above the sea model's launch level; the operator may move the launch,
  // and the depths follow the probe's fall rate.
  EXPECT_EQ(processing.GetLaunchIndex(), 0);
  drop->GetProcessing().SetLaunchRecord(50);
  EXPECT_EQ(processing.GetLaunchIndex(), 50);
  EXPECT_NEAR(processing.GetRecordList()[75].GetDepth(), 3.5 * 1.0 - 0.0004703, 1e-9);
}

// A raw word stream that holds no word (a file with no taken line) opens as an empty drop.
class EmptyRawWords : public CProbeDropFile {
 public:
  void Read(CProgressDisplay&, const std::string&) override {}
  void WriteDebugDump(CProgressDisplay&, const std::string&) override {}
  std::string GetKindExtension() override { return ".raw_xctd"; }
  std::string GetKindDescription() override { return "test"; }
  std::string GetProbeTypeName() override { return "XCTD-01 TSK Air-launched"; }
  std::string GetFileName() override { return "/data/empty.raw_xctd"; }
  std::string GetSequenceNumber() override { return {}; }
  std::string GetProbeSerialNumber() override { return {}; }
  std::string GetDeviceTypeName() override { return {}; }
  std::uint32_t GetPointCount() override { return 0; }
  bool HasRawXCTDFrames() override { return true; }
  bool AreXCTDFramesSynchronized() override { return true; }
};

TEST(XCTDStoredDrop, ARawStreamWithoutWordsOpensAsAnEmptyDrop) {
  EmptyRawWords file;
  CXCTDTSK01AirProbeDrop drop(nullptr, CXCTDTSK01AirProbeConfiguration{});
  EXPECT_NO_THROW(drop.SetInformation(file));
  EXPECT_TRUE(drop.GetXCTDProcessing().GetRawWords().empty());
  EXPECT_TRUE(drop.GetXCTDProcessing().GetRecordList().empty());
  EXPECT_EQ(drop.GetInformation().GetFileName(), "/data/empty.raw_xctd");
  EXPECT_EQ(drop.GetName(), "empty.raw_xctd");
}

}  // namespace

namespace {

// Each model configuration opens stored drops of its own model class, on a copy of itself of that class, with
// the model's processing, answering its own model id and no other model's.
template <class Drop>
bool IsA(CProbeDrop& drop) {
  return dynamic_cast<Drop*>(&drop) != nullptr;
}

TEST(XCTDStoredDrop, EachModelOpensADropOfItsOwnClass) {
  CXCTDTSK01ProbeConfiguration xctd01;
  CXCTDTSK02ProbeConfiguration xctd02;
  CXCTDTSK03ProbeConfiguration xctd03;
  CXCTDTSK01AirProbeConfiguration air;
  CXCTDTSKTestDeviceProbeConfiguration testDevice;
  struct Case {
    CXCTDTSKProbeConfiguration* configuration;
    bool (*isModelDrop)(CProbeDrop&);
    int modelId;
    bool airProcessing;
  };
  const Case cases[] = {
      {&xctd01, IsA<CXCTDTSK01ProbeDrop>, 2112, false},
      {&xctd02, IsA<CXCTDTSK02ProbeDrop>, 2113, false},
      {&xctd03, IsA<CXCTDTSK03ProbeDrop>, 2114, false},
      {&air, IsA<CXCTDTSK01AirProbeDrop>, 2116, true},
      {&testDevice, IsA<CXCTDTSKTestDeviceProbeDrop>, 2117, false},
  };
  bool (*const kinds[])(CProbeDrop&) = {IsA<CXCTDTSK01ProbeDrop>, IsA<CXCTDTSK02ProbeDrop>,
                                        IsA<CXCTDTSK03ProbeDrop>, IsA<CXCTDTSK01AirProbeDrop>,
                                        IsA<CXCTDTSKTestDeviceProbeDrop>};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modelId);
    std::shared_ptr<CProbeDrop> drop = c.configuration->CreateProbeDrop(nullptr);
    ASSERT_TRUE(drop);
    for (auto kind : kinds) EXPECT_EQ(kind(*drop), kind == c.isModelDrop);
    auto& xctd = dynamic_cast<CXCTDTSKProbeDrop&>(*drop);
    const CXCTDTSKProbeConfiguration& copy = xctd.GetXCTDConfiguration();
    EXPECT_NE(&copy, c.configuration);
    EXPECT_EQ(typeid(copy), typeid(*c.configuration));
    EXPECT_EQ(&drop->GetProbeConfiguration(), &xctd.GetXCTDConfiguration());
    EXPECT_EQ(&drop->GetProcessing(), &xctd.GetXCTDProcessing());
    EXPECT_EQ(&drop->GetInformation(), &xctd.GetXCTDInformation());
    EXPECT_EQ(dynamic_cast<CXCTDTSKAirProcessing*>(&xctd.GetXCTDProcessing()) != nullptr, c.airProcessing);
    for (int id : {2002, 2112, 2113, 2114, 2115, 2116, 2117}) {
      bool answer = false;
      drop->GetAttributeBool(id, &answer);
      EXPECT_EQ(answer, id == 2002 || id == c.modelId) << id;
    }
  }
}

}  // namespace
