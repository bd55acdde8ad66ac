// XCP drops, stored and live: attributes and columns, the start dialogs, the live drop against a unit that
// hands it samples through the bridge, and a drop written as a ZR12A log and opened again through File > Open.
#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <type_traits>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/xcp_raw_record.h"
#include "bufr/wmobufr_message.h"
#include "bufr/wmobufr_message_file.h"
#include "bufr/wmobufr_messaging.h"
#include "dropfiles/probe_drop_file_open.h"
#include "foundation/scripted_dialogs.h"
#include "location/geoid_separation.h"
#include "messaging/formats/pelagon_edf3.h"
#include "probes/probe_drop_errors.h"
#include "probes/probe_drop_test_run.h"
#include "probes/probe_unit_test_support.h"
#include "probes/xcp/probe_xcp_drop.h"
#include "probes/xcp/probe_xcp_zr12a_log.h"
#include "support/drop_information_access.h"
#include "support/session_bytes.h"
#include "support/test_home.h"

// The live drop hands out its frame by the family's name.
static_assert(requires(CXCPProbeDropAcquisition& drop) {
  { drop.CreateAcquisitionFrame() } -> std::same_as<CElementFrame*>;
});

namespace {

// A unit that queues an XCP drop task (a token on an event of its own) unless it is busy.
class CXCPUnit : public app_test::CFakeUnit, public unit_test::CFakeDropTask<CXCPAcquisitionBridge> {
 public:
  using CFakeUnit::CFakeUnit;
  CEventToken StartXCPProbeDrop(std::weak_ptr<CXCPAcquisitionBridge> b) override { return Take(*this, b); }
  // Samples turning at the rotation, both field channels at the power; false once the drop has ended or
  // the bridge is gone.
  bool Send(int count, double rotation, double fieldPower = 1e-3) {
    for (int i = 0; i < count; ++i) {
      auto b = bridge.lock();
      if (!b) return false;
      b->AddRecord(
          CXCPRawRecord(next++, {1e-3, fieldPower, fieldPower, 1500.0, rotation, rotation, 1e-6, 1e-2, 1e-9, 2e-9}));
      if (b->IsEnded()) return false;
    }
    return true;
  }
  std::int32_t next = 0;
};

// The dialogs before a start: the calibration takes a serial number, the field its custom values.
struct Answers {
  bool calibration = true;
  bool field = true;
  int calibrationShown = 0;
  int fieldShown = 0;
};
Answers answers;

struct XCPRun : drop_test::CDropRun {
  std::shared_ptr<CXCPUnit> unit = std::make_shared<CXCPUnit>("XCP unit");
  CXCPProbeConfigurationSea probe;
  pelagon_test::CScriptedDialogs dialogs;
  XCPRun() {
    answers = Answers();
    App().GetDataAcquisitionDeviceStore()->GetManager().AddElement(unit);
    probe.SetSmoothingTimeConstant(0.1);
    SetXCPCalibrationDialogHook([](CXCPCalibration& calibration) {
      ++answers.calibrationShown;
      calibration.SetProbeSerialNumber("P-42");
      return answers.calibration;
    });
    SetMagneticFieldDialogHook([](CMagneticField& field) {
      ++answers.fieldShown;
      field.SetCustomValues(27000.0, 1000.0, 40000.0);
      field.SetLatitude(10.5);
      field.SetLongitude(-20.25);
      return answers.field;
    });
  }
  ~XCPRun() {
    SetXCPCalibrationDialogHook(nullptr);
    SetMagneticFieldDialogHook(nullptr);
  }
  std::shared_ptr<CXCPProbeDropAcquisition> LiveDrop(const std::string& device = "XCP unit") {
    auto configuration = Configuration();
    configuration->SetDeviceName(device);
    CProbeDropConfiguration copy(&App(), *configuration);
    return std::static_pointer_cast<CXCPProbeDropAcquisition>(probe.CreateProbeDropAcquisition(&App(), copy));
  }
};

TEST(XCPDrop, AttributesAndColumns) {
  XCPRun run;
  run.probe.SetTiltCorrection(true);
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->GetMagneticField().SetCustomValues(27000.0, 0.0, 40000.0));
  double value = -1.0;
  drop->GetAttributeDouble(1024, &value);
  EXPECT_EQ(value, 0.0);
  drop->GetAttributeDouble(1022, &value);
  EXPECT_EQ(value, 4.276);
  // Tesla, not nanotesla.
  drop->GetAttributeDouble(4100, &value);
  EXPECT_DOUBLE_EQ(value, 27000e-9);
  drop->GetAttributeDouble(4101, &value);
  EXPECT_DOUBLE_EQ(value, 40000e-9);
  drop->GetAttributeDouble(4102, &value);
  EXPECT_DOUBLE_EQ(value, 1.0);
  drop->GetAttributeDouble(4103, &value);
  EXPECT_NEAR(value, 0.0, 1e-15);
  const CXCPCalibration& c = drop->GetXCPConfiguration().GetCalibration();
  const std::pair<int, double> gains[] = {{4104, c.TemperatureCoefficient1}, {4111, c.TemperatureCorrection2},
                                          {4112, c.Gcca1},                   {4123, c.Gefp3},
                                          {4129, c.Gcorp3},                  {4133, c.Gevfp},
                                          {4134, c.ProbeArea}};
  for (const auto& [id, expected] : gains) {
    drop->GetAttributeDouble(id, &value);
    EXPECT_EQ(value, expected) << id;
  }
  bool flag = false;
  for (const auto& [id, expected] : {std::pair{2003, true}, {4200, true}, {4201, false}, {2004, false}}) {
    drop->GetAttributeBool(id, &flag);
    EXPECT_EQ(flag, expected) << id;
  }
  EXPECT_NE(drop->GetDataWrapper(3), nullptr);
  EXPECT_EQ(drop->GetDataWrapper(3), drop->GetDataWrapper(5));
  EXPECT_EQ(drop->GetDataWrapper(4000), nullptr);
  EXPECT_EQ(drop->GetDataWrapper(4004), nullptr);
}

TEST(XCPLiveDrop, StartDialogsComeFirstAndEitherCancelStartsNothing) {
  for (const auto& [calibration, field] : {std::pair{false, true}, {true, false}}) {
    XCPRun run;
    answers.calibration = calibration;
    answers.field = field;
    auto drop = run.LiveDrop();
    EXPECT_FALSE(drop->Start(false));
    EXPECT_EQ(run.unit->starts, 0);
    EXPECT_EQ(drop->GetState(), StateIdle);
    EXPECT_EQ(answers.fieldShown, calibration ? 1 : 0);
  }
}

TEST(XCPLiveDrop, FromTheLaunchToTheTerminalDepth) {
  XCPRun run;
  run.Naming().SetIncrementAtLaunch();
  const std::uint32_t sequence = run.Naming().GetSequenceNumber();
  ASSERT_TRUE(run.probe.SetCustomTerminalDepth(50.0));
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  run.Manager().AddElement(drop);
  EXPECT_EQ(drop->GetState(), StateInitializing);
  EXPECT_EQ(drop->GetInformation().GetDeviceName(), "XCP unit");
  // The calibration the operator confirmed names the probe, the configuration its part number; the field is
  // the one the dialog left.
  EXPECT_EQ(drop->GetInformation().GetProbeSerialNumber(), "P-42");
  EXPECT_EQ(drop->GetInformation().GetProbePartNumber(), "000119-1");
  EXPECT_DOUBLE_EQ(drop->GetMagneticField().GetHorizontalIntensity(), std::hypot(27000.0, 1000.0));
  auto bridge = run.unit->bridge.lock();
  ASSERT_TRUE(bridge);
  bridge->AddProbeLoadPhase("Starting XCP data acquisition");
  EXPECT_EQ(ProbeLoadPhasesOf(drop->GetInformation()).back(), "Starting XCP data acquisition");
  // Records lost on their way are counted on the drop, for its state bar, not only among its phases.
  bridge->AddLostRecords(3);
  EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), 3u);
  EXPECT_EQ(ProbeLoadPhasesOf(drop->GetInformation()).back(), LostRecordsText(3));
  EXPECT_TRUE(run.unit->Send(10, 5.0));
  run.Tick();
  EXPECT_EQ(drop->GetState(), StateWaitingForLaunch);
  // While the launch is verified the drop stays waiting and has not launched.
  EXPECT_TRUE(run.unit->Send(30, 16.0));
  run.Tick();
  EXPECT_EQ(drop->GetState(), StateWaitingForLaunch);
  auto* impl = dynamic_cast<CXCPAcquisitionBridgeImpl*>(bridge.get());
  ASSERT_TRUE(impl);
  EXPECT_FALSE(impl->HasLaunched());
  EXPECT_EQ(run.Naming().GetSequenceNumber(), sequence);
  EXPECT_TRUE(run.unit->Send(20, 16.0));
  run.Tick();
  EXPECT_EQ(drop->GetState(), StateInProgress);
  EXPECT_TRUE(impl->HasLaunched());
  // A confirmed launch advances the sequence like every other family's, once.
  EXPECT_EQ(run.Naming().GetSequenceNumber(), sequence + 1);
  bridge.reset();
  run.unit->Send(200, 16.0);  // 50 m after about 9 s
  EXPECT_TRUE(drop->GetXCPProcessing().IsEndedAtTerminalDepth());
  run.Tick();
  EXPECT_FALSE(run.unit->Send(1, 16.0));  // the bridge is gone
  EXPECT_EQ(drop->GetState(), StateTerminated);
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);
  EXPECT_EQ(run.Naming().GetSequenceNumber(), sequence + 1);
  EXPECT_FALSE(drop->IsConnected());
  EXPECT_TRUE(run.unit->endEvent.IsSet());
  const CXCPProcessing& processing = drop->GetXCPProcessing();
  EXPECT_EQ(processing.GetLaunchIndex(), 10);
  for (std::uint32_t i = 0; i < processing.GetRecordCount(); ++i)
    ASSERT_EQ(processing.GetRecord(i).GetRecordIndex(), static_cast<std::int32_t>(i));
}

// A probe that turns from the first sample is verified without the drop ever waiting for its launch: the
// state stays where it was until the launch is confirmed.
TEST(XCPLiveDrop, AVerifiedLaunchLeavesTheStateAsItWas) {
  XCPRun run;
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  run.Manager().AddElement(drop);
  EXPECT_TRUE(run.unit->Send(30, 16.0));
  ASSERT_EQ(drop->GetXCPProcessing().GetState(), CProbeDropProcessing::PhaseVerifyingLaunch);
  run.Tick();
  EXPECT_EQ(drop->GetState(), StateInitializing);
  EXPECT_TRUE(run.unit->Send(20, 16.0));
  run.Tick();
  EXPECT_EQ(drop->GetState(), StateInProgress);
  drop->TerminateByOperator();
}

TEST(XCPLiveDrop, SignalLostEndsTheDropWithNoData) {
  XCPRun run;
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  EXPECT_TRUE(run.unit->Send(60, 16.0));
  run.unit->Send(150, 16.0, 1e-9);
  run.Tick();
  EXPECT_EQ(drop->GetState(), StateTerminated);
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationNoData);
}

TEST(XCPLiveDrop, UnitsThatCannotTakeTheDrop) {
  unit_test::ExpectUnitsThatCannotTakeTheDrop([] { return std::make_unique<XCPRun>(); }, false);
}

TEST(XCPLiveDrop, ARestartReplacesTheBridgeAndCopiesTheSerialNumberAgain) {
  XCPRun run;
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  auto first = run.unit->bridge;
  drop->GetInformation().SetProbeSerialNumber("typed");
  drop->Restart();
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(run.unit->starts, 2);
  EXPECT_EQ(drop->GetInformation().GetProbeSerialNumber(), "P-42");
  run.unit->bridge.lock()->TerminateWithMessage("unit cannot be reached");
  EXPECT_EQ(drop->GetState(), StateTerminated);
  EXPECT_EQ(TerminationMessageOf(drop->GetInformation()), "unit cannot be reached");
  EXPECT_TRUE(run.unit->bridge.expired());
}

// The field keeps the position it was confirmed for, while the drop takes the fixes that follow at its start
// and each tick (a stale fix leaving it without a position), unless its configuration fixes the position at
// deployment.
TEST(XCPLiveDrop, AfterTheFieldIsConfirmedTheDropTakesTheFixes) {
  struct Case {
    double fixAge;
    bool deploymentEntry;
    double atStart, afterTicks;
  };
  for (const Case& c : {Case{0.0, false, 40.0, 41.0}, Case{60.0, false, InvalidValue, InvalidValue},
                        Case{0.0, true, 40.0, 40.0}}) {
    SCOPED_TRACE(testing::Message() << c.fixAge << (c.deploymentEntry ? " deployment" : ""));
    XCPRun run;
    run.run.Manager().GetGlobalConfiguration().SetDeploymentLocationEntry(c.deploymentEntry);
    run.position.SetFix(40.0, -70.0, 3000.0, 0.0, c.fixAge);
    auto drop = run.LiveDrop();
    ASSERT_TRUE(drop->Start(false));
    run.Manager().AddElement(drop);
    EXPECT_EQ(answers.fieldShown, 1);
    EXPECT_EQ(drop->GetInformation().GetLatitude(), c.atStart);
    run.position.SetFix(41.0, -71.0, 3000.0, 0.0, c.fixAge);
    run.Tick(2);
    EXPECT_EQ(drop->GetInformation().GetLatitude(), c.afterTicks);
    EXPECT_EQ(drop->GetMagneticField().GetLatitude(), 10.5);
    drop->TerminateByOperator();
  }
}

// Components typed by hand belong to no place: the real dialog's field then has no position. The drop keeps
// the GPS position it has (and follows the fixes up to the launch, nobody having confirmed one), and its
// information, its export data file, its BUFR message and its ZR12A log all carry that position, not 0 N 0 E.
TEST(XCPLiveDrop, AFieldTypedByHandKeepsTheDropsPosition) {
  XCPRun run;
  SetMagneticFieldDialogHook([](CMagneticField& field) {
    ++answers.fieldShown;
    return field.SetCustomValues(27000.0, 1000.0, 40000.0);
  });
  run.position.SetFix(36.6, -121.9, 3000.0, 0.0);
  CPelagonEDF3Messaging edf(&run.Manager());
  CWMOBUFRXBTMessaging bufr(&run.Manager());
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  run.Manager().AddElement(drop);
  EXPECT_EQ(answers.fieldShown, 1);
  EXPECT_FALSE(drop->GetMagneticField().HasPosition());
  EXPECT_EQ(drop->GetInformation().GetLatitude(), 36.6);
  EXPECT_EQ(drop->GetInformation().GetLongitude(), -121.9);
  run.position.SetFix(36.75, -121.5, 3000.0, 0.0);
  run.Tick();
  ASSERT_TRUE(run.unit->Send(200, 16.0));
  run.Tick();
  ASSERT_EQ(drop->GetState(), StateInProgress);
  drop->TerminateByOperator();
  run.Tick();
  const CProbeDropInformation& information = drop->GetInformation();
  EXPECT_EQ(information.GetLatitude(), 36.75);
  EXPECT_EQ(information.GetLongitude(), -121.5);

  const std::string text = SessionBytes(edf, *drop);
  EXPECT_NE(text.find("Latitude         :  36 45.00000N"), std::string::npos) << text.substr(0, 1500);
  EXPECT_NE(text.find("Longitude        :  121 30.00000W"), std::string::npos);

  const std::string message = SessionBytes(bufr, *drop);
  ASSERT_FALSE(message.empty());
  CWMOBUFRMessage decoded;
  BuildWMOBUFRXBTMessage(decoded);
  CWMOBUFRXBTFile file;
  ASSERT_TRUE(file.ReadBytes(reinterpret_cast<const std::uint8_t*>(message.data()), message.size(),
                             decoded.GetDescriptors()))
      << file.GetError();
  EXPECT_NEAR(file.GetLatitudeValue(), 36.75, 1e-5);
  EXPECT_NEAR(file.GetLongitudeValue(), -121.5, 1e-5);

  const std::string path = pelagon_test::MakeTempDir("xcpfield") + "/CP_00001.dta";
  ASSERT_TRUE(drop->WriteZR12aDataFile(path));
  std::ifstream in(path, std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("  Latitude     =    36.75000\r\n"), std::string::npos) << log.substr(0, 300);
  EXPECT_NE(log.find("  Longitude    =  -121.50000\r\n"), std::string::npos);
  // The writer bound to the drop writes what the drop's save wrote.
  CXCPZR12aDataFile writer(*drop);
  std::ostringstream contents;
  CProbeDropFile::CProgressDisplay progress;
  writer.WriteContents(contents, progress);
  EXPECT_EQ(contents.str(), log);

  // The same from a stored drop's "Edit Geomagnetic Field...": the field changes, the position stays.
  EXPECT_TRUE(drop->EditGeomagneticFieldAndReprocess());
  EXPECT_EQ(information.GetLatitude(), 36.75);
  EXPECT_EQ(information.GetLongitude(), -121.5);
}

// A start without questions (a host computer's) shows no dialog: the drop takes the field the models give
// at its position and date, follows the position up to the launch, and computes its currents.
TEST(XCPLiveDrop, AStartWithoutQuestionsComputesTheFieldAtTheDropsPosition) {
  CMagneticField::SetModelFolder(pelagon_test::TestDataDir() + "/../data/geomag/");
  XCPRun run;
  auto drop = run.LiveDrop();
  drop->StartWithConfiguredDevice();
  run.Manager().AddElement(drop);
  EXPECT_EQ(answers.fieldShown + answers.calibrationShown, 0);
  const auto fieldAt = [](double latitude, double longitude) {
    CMagneticField field;
    field.Calculate(latitude, longitude, 0.0, 2024, 3, 7);  // the drop's date
    return field.GetHorizontalIntensity();
  };
  // Without a fix the drop has no position, so no field yet (never one at 0 N 0 E).
  EXPECT_EQ(drop->GetMagneticField().GetHorizontalIntensity(), 0.0);
  run.position.SetFix(36.6, -121.9, 3000.0, 0.0);
  run.Tick();
  EXPECT_DOUBLE_EQ(drop->GetMagneticField().GetHorizontalIntensity(), fieldAt(36.6, -121.9));
  ASSERT_TRUE(run.unit->Send(70, 16.0));
  run.Tick();
  ASSERT_EQ(drop->GetState(), StateInProgress);
  // From the launch on the position, and the field with it, stay.
  run.position.SetFix(-40.0, 10.0, 3000.0, 0.0);
  run.Tick();
  EXPECT_DOUBLE_EQ(drop->GetMagneticField().GetHorizontalIntensity(), fieldAt(36.6, -121.9));
  const CXCPProcessing& processing = drop->GetXCPProcessing();
  const CXCPRecord& last = processing.GetRecord(processing.GetRecordCount() - 1);
  ASSERT_TRUE(last.HasDropIndex());
  EXPECT_FALSE(CXCPRecord::IsInvalid(last.GetVelocityNorthSouth()));
  EXPECT_FALSE(CXCPRecord::IsInvalid(last.GetVelocityEastWest()));
  CMagneticField::SetModelFolder("");
}

// The information dialog never lets the probe serial number (the calibration's) be changed; the sequence
// number only at the start.
TEST(XCPLiveDrop, TheInformationDialogKeepsTheSerialNumberFixed) {
  XCPRun run;
  auto drop = run.LiveDrop();
  std::vector<std::pair<bool, bool>> asked;
  CProbeDropInformation::SetEditDialog([&asked](CProbeDropInformation&, bool serial, bool sequence) {
    asked.emplace_back(serial, sequence);
    return true;
  });
  EXPECT_TRUE(drop->EditInformationAtStart());
  EXPECT_TRUE(drop->EditInformation());
  CProbeDropInformation::SetEditDialog({});
  EXPECT_EQ(asked, (std::vector<std::pair<bool, bool>>{{false, true}, {false, false}}));
}

// Without the models a start without questions still runs, and the drop's information says why it measures no
// current: nobody saw a dialog that could have told it.
TEST(XCPLiveDrop, AStartWithoutQuestionsTellsAFieldItCouldNotCompute) {
  CMagneticField::SetModelFolder(pelagon_test::MakeTempDir("xcpnomodels") + "/");
  XCPRun run;
  auto drop = run.LiveDrop();
  drop->StartWithConfiguredDevice();
  run.Manager().AddElement(drop);
  run.position.SetFix(36.6, -121.9, 3000.0, 0.0);
  run.Tick();
  const auto& phases = ProbeLoadPhasesOf(drop->GetInformation());
  const std::string told = "The geomagnetic field could not be computed: ";
  EXPECT_EQ(std::count_if(phases.begin(), phases.end(),
                          [&told](const std::string& phase) { return phase.rfind(told, 0) == 0; }),
            1);
  EXPECT_EQ(drop->GetMagneticField().GetHorizontalIntensity(), 0.0);
  CMagneticField::SetModelFolder("");
}

// The view's steps: the field step rebuilds every record (the currents follow the declination) only when
// accepted; the calibration step takes the calibration's serial number only when it has one.
TEST(XCPDrop, TheFieldAndCalibrationStepsRebuildOnlyWhenAccepted) {
  XCPRun run;
  run.probe.SetTrueNorth(true);
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->GetMagneticField().SetCustomValues(27000.0, 0.0, 40000.0));
  CXCPProcessing& processing = drop->GetXCPProcessing();
  for (std::int32_t i = 0; i < 120; ++i)
    processing.ProcessRecord(CXCPRawRecord(i, {1e-3, 1e-3, 1e-3, 1500.0, 16.0, 16.0, 1e-6, 1e-2, 1e-9, 2e-9}));
  const double before = processing.GetRecord(100).GetVelocityEastWest();
  ASSERT_FALSE(CXCPRecord::IsInvalid(before));
  answers.field = false;
  EXPECT_FALSE(drop->EditGeomagneticFieldAndReprocess());
  EXPECT_EQ(processing.GetRecord(100).GetVelocityEastWest(), before);
  answers.field = true;  // the dialog turns the field about 2 degrees east of true north
  EXPECT_TRUE(drop->EditGeomagneticFieldAndReprocess());
  EXPECT_EQ(drop->GetInformation().GetLatitude(), 10.5);
  EXPECT_NE(processing.GetRecord(100).GetVelocityEastWest(), before);
  EXPECT_EQ(processing.GetRecordCount(), 120u);

  drop->GetInformation().SetProbeSerialNumber("on the box");
  SetXCPCalibrationDialogHook([](CXCPCalibration& calibration) {
    calibration.SetProbeSerialNumber("");
    return true;
  });
  EXPECT_TRUE(drop->EditCalibration());
  EXPECT_EQ(drop->GetInformation().GetProbeSerialNumber(), "on the box");
}

// The drop written as a ZR12A log opens again through File > Open as an XCP drop with its records, options
// and calibration; its file has no date, so the field cannot be computed and the operator is told.
TEST(XCPDrop, AWrittenLogOpensAgainAsAnXCPDrop) {
  XCPRun run;
  run.App().GetProbeConfigurationManager()->AddConfiguration(std::make_shared<CXCPProbeConfigurationSea>());
  run.probe.SetTrueNorth(true);
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  run.unit->Send(120, 16.0);
  drop->TerminateByOperator();
  const std::string path = pelagon_test::MakeTempDir("xcpdrop") + "/CP_00001.dta";
  ASSERT_TRUE(drop->WriteZR12aDataFile(path));
  EXPECT_FALSE(drop->WriteZR12aDataFile(path + "/inside-a-file.dta"));

  SetProbeDropFileScreens({[&](const std::string&, const std::string&, std::vector<std::string>& paths) {
                             paths = {path};
                             return true;
                           },
                           {}});
  run.dialogs.shown.clear();
  CMagneticField::SetModelFolder(pelagon_test::MakeTempDir("nomodels") + "/");
  run.App().OpenProbeDropFiles();
  CMagneticField::SetModelFolder("");
  SetProbeDropFileScreens({});
  ASSERT_EQ(run.Manager().GetDataSetCount(), 1u);
  auto* stored = dynamic_cast<CXCPProbeDrop*>(run.Manager().GetDataSetAt(0));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetXCPProcessing().GetRecordCount(), drop->GetXCPProcessing().GetRecordCount());
  EXPECT_TRUE(stored->GetXCPConfiguration().UsesTrueNorth());
  EXPECT_EQ(stored->GetXCPConfiguration().GetCalibration().ProbeSerialNumber, "P-42");
  bool isXCP = false;
  stored->GetAttributeBool(2003, &isXCP);
  EXPECT_TRUE(isXCP);
  ASSERT_EQ(run.dialogs.shown.size(), 1u);
  EXPECT_NE(run.dialogs.shown[0].find("geomagnetic field"), std::string::npos) << run.dialogs.shown[0];
}

// The records of a drop that have a current.
int Currents(const CXCPProbeDrop& drop) {
  int count = 0;
  for (const CXCPRecord& record : drop.GetXCPProcessing().GetRecords())
    count += record.HasDropIndex() && !CXCPRecord::IsInvalid(record.GetVelocityNorthSouth());
  return count;
}

// A stored drop whose file gives no position has no place to compute its field at (0 N 0 E is not one): it
// opens with the message of a field that cannot be computed and no currents, until a field is set. With a
// position the field is computed there, at the model's altitude 0, and the currents follow.
TEST(XCPDrop, AStoredDropWithoutAPositionHasNoFieldUntilOneIsSet) {
  CMagneticField::SetModelFolder(pelagon_test::TestDataDir() + "/../data/geomag/");
  // The geoid lies 30 m above the ellipsoid everywhere.
  SetGeoidSeparationModel([](double, double) { return 30.0; });
  XCPRun run;
  run.App().GetProbeConfigurationManager()->AddConfiguration(std::make_shared<CXCPProbeConfigurationSea>());
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  // Samples before the launch first: the log then holds the unit's channels, which the stored drop processes.
  run.unit->Send(30, 5.0);
  run.unit->Send(120, 16.0);
  drop->TerminateByOperator();
  ASSERT_GT(Currents(*drop), 20);
  const std::string folder = pelagon_test::MakeTempDir("xcpnoposition");
  ASSERT_TRUE(drop->WriteZR12aDataFile(folder + "/written.dta"));
  std::ifstream in(folder + "/written.dta", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  for (const bool withPosition : {true, false}) {
    SCOPED_TRACE(withPosition);
    // Dated, with or without the position lines.
    std::string text;
    for (std::size_t at = 0; at < written.size();) {
      const std::size_t end = written.find("\r\n", at);
      const std::string line = written.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? written.size() : end + 2;
      if (line.rfind("       Date = ", 0) == 0) {
        text += "       Date = 2024/03/07\r\n";
        continue;
      }
      if (!withPosition && (line.rfind("  Latitude     =", 0) == 0 || line.rfind("  Longitude    =", 0) == 0)) continue;
      text += line + "\r\n";
    }
    ASSERT_NE(text.find("Date = 2024/03/07"), std::string::npos) << written.substr(0, 400);
    const std::string path = folder + (withPosition ? "/CP_00001.dta" : "/CP_00002.dta");
    std::ofstream(path, std::ios::binary) << text;
    SetProbeDropFileScreens({[&](const std::string&, const std::string&, std::vector<std::string>& paths) {
                               paths = {path};
                               return true;
                             },
                             {}});
    run.dialogs.shown.clear();
    const unsigned before = run.Manager().GetDataSetCount();
    run.App().OpenProbeDropFiles();
    SetProbeDropFileScreens({});
    ASSERT_EQ(run.Manager().GetDataSetCount(), before + 1);
    auto* stored = dynamic_cast<CXCPProbeDrop*>(run.Manager().GetDataSetAt(before));
    ASSERT_TRUE(stored);
    const CMagneticField& field = stored->GetMagneticField();
    if (withPosition) {
      EXPECT_TRUE(run.dialogs.shown.empty()) << run.dialogs.shown[0];
      EXPECT_TRUE(field.HasPosition());
      EXPECT_EQ(field.GetLatitude(), 10.5);
      EXPECT_EQ(field.GetAltitude(), 0.0) << "the model's altitude 0, whatever the geoid";
      EXPECT_GT(field.GetHorizontalIntensity(), 20000.0);
      EXPECT_GT(Currents(*stored), 20);
      continue;
    }
    ASSERT_EQ(run.dialogs.shown.size(), 1u);
    EXPECT_EQ(run.dialogs.shown[0], "message: The geomagnetic field of the drop \"" + stored->GetName() +
                                         "\" could not be computed: the drop has no position. The velocities stay "
                                         "missing until the field is set with \"Edit Geomagnetic Field...\".");
    EXPECT_FALSE(field.HasPosition());
    EXPECT_EQ(field.GetHorizontalIntensity(), 0.0) << "no field of 0 N 0 E";
    EXPECT_EQ(Currents(*stored), 0);
    // The field set in the drop's view (the start hook types components and a position) brings the currents,
    // rebuilt from the unit's channels the file holds, so nothing is said of values kept.
    run.dialogs.shown.clear();
    EXPECT_TRUE(stored->EditGeomagneticFieldAndReprocess());
    EXPECT_DOUBLE_EQ(field.GetHorizontalIntensity(), 27000.0 * std::sqrt(1.0 + 1.0 / 729.0));
    EXPECT_GT(Currents(*stored), 20);
    EXPECT_TRUE(run.dialogs.shown.empty()) << run.dialogs.shown[0];
    EXPECT_EQ(stored->GetXCPInformation().GetLatitude(), 10.5);
  }
  SetGeoidSeparationModel(nullptr);
  CMagneticField::SetModelFolder("");
}

// A log written after the launch holds the processed values only, not the unit's channels, so nothing can
// rebuild its records: a new field, calibration, probe configuration or launch leaves every stored current
// as the file gave it, and the operator hears that they were not computed with the change. The field and
// the configuration are taken all the same.
TEST(XCPDrop, AStoredDropOfProcessedValuesKeepsItsCurrentsThroughTheViewsSteps) {
  XCPRun run;
  run.App().GetProbeConfigurationManager()->AddConfiguration(std::make_shared<CXCPProbeConfigurationSea>());
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  run.unit->Send(120, 16.0);  // launched at the first sample: no record before the launch
  drop->TerminateByOperator();
  ASSERT_EQ(Currents(*drop), 120);
  const std::string folder = pelagon_test::MakeTempDir("xcpprocessed");
  // No model files: the field of the opened drops cannot be computed.
  CMagneticField::SetModelFolder(pelagon_test::MakeTempDir("nomodels") + "/");
  CXCPProbeConfiguration::SetEditor([](CXCPProbeConfiguration& configuration, bool) {
    configuration.SetTrueNorth(!configuration.UsesTrueNorth());
    return true;
  });
  struct Restore {
    ~Restore() {
      CXCPProbeConfiguration::SetEditor(nullptr);
      CMagneticField::SetModelFolder("");
    }
  } restore;
  struct Step {
    const char* change;
    std::function<bool(CXCPProbeDrop&)> take;
  };
  const Step steps[] = {
      {"geomagnetic field", [](CXCPProbeDrop& d) { return d.EditGeomagneticFieldAndReprocess(); }},
      {"calibration", [](CXCPProbeDrop& d) { return d.EditCalibration(); }},
      {"probe configuration", [](CXCPProbeDrop& d) { return d.Configure(); }},
      {"launch time", [](CXCPProbeDrop& d) {
         d.SetLaunchRecord(30);
         return true;
       }},
      {"launch time", [](CXCPProbeDrop& d) {
         d.ResetLaunch();
         return true;
       }}};
  int file = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    const std::string path = folder + "/CP_0000" + std::to_string(++file) + ".dta";
    ASSERT_TRUE(drop->WriteZR12aDataFile(path));
    SetProbeDropFileScreens({[&](const std::string&, const std::string&, std::vector<std::string>& paths) {
                               paths = {path};
                               return true;
                             },
                             {}});
    const unsigned count = run.Manager().GetDataSetCount();
    run.dialogs.shown.clear();
    run.App().OpenProbeDropFiles();
    SetProbeDropFileScreens({});
    ASSERT_EQ(run.Manager().GetDataSetCount(), count + 1);
    auto* stored = dynamic_cast<CXCPProbeDrop*>(run.Manager().GetDataSetAt(count));
    ASSERT_TRUE(stored);
    ASSERT_EQ(Currents(*stored), 120);
    EXPECT_TRUE(stored->GetXCPProcessing().IsTerminated());
    // No field: the currents shown are the file's, and no field is asked for them.
    ASSERT_EQ(run.dialogs.shown.size(), 1u);
    const std::string opened = run.dialogs.shown[0];
    EXPECT_EQ(opened.rfind("message: The geomagnetic field of the drop \"" + stored->GetName() +
                               "\" could not be computed: ",
                           0),
              0u)
        << opened;
    const std::string kept = " The drop shows the currents its file stored.";
    EXPECT_TRUE(opened.size() > kept.size() && opened.compare(opened.size() - kept.size(), kept.size(), kept) == 0)
        << opened;
    // Each record's north-south and east-west currents and depth.
    const auto values = [stored] {
      std::vector<std::array<double, 3>> all;
      for (const CXCPRecord& record : stored->GetXCPProcessing().GetRecords())
        all.push_back({record.GetVelocityNorthSouth(), record.GetVelocityEastWest(), record.GetDepth()});
      return all;
    };
    const auto before = values();
    const std::int32_t launch = stored->GetXCPProcessing().GetLaunchIndex();
    run.dialogs.shown.clear();
    EXPECT_TRUE(step.take(*stored));
    EXPECT_EQ(Currents(*stored), 120);
    EXPECT_EQ(stored->GetXCPProcessing().GetLaunchIndex(), launch);
    EXPECT_EQ(values(), before);
    ASSERT_EQ(run.dialogs.shown.size(), 1u);
    EXPECT_EQ(run.dialogs.shown[0], "message: The currents of the drop \"" + stored->GetName() +
                                         "\" could not be computed anew with the new " + step.change +
                                         ": its file holds the processed values without the unit's raw channels. "
                                         "The drop keeps the values its file stored.");
  }
  // The field step still took the field and its position; the configuration step its option.
  auto* edited = dynamic_cast<CXCPProbeDrop*>(run.Manager().GetDataSetAt(0));
  ASSERT_TRUE(edited);
  EXPECT_DOUBLE_EQ(edited->GetMagneticField().GetHorizontalIntensity(), 27000.0 * std::sqrt(1.0 + 1.0 / 729.0));
  EXPECT_EQ(edited->GetXCPInformation().GetLatitude(), 10.5);
  auto* configured = dynamic_cast<CXCPProbeDrop*>(run.Manager().GetDataSetAt(2));
  ASSERT_TRUE(configured);
  EXPECT_NE(configured->GetXCPConfiguration().UsesTrueNorth(), drop->GetXCPConfiguration().UsesTrueNorth());
}

}  // namespace

namespace {

// Both XCP configurations are built in, and each makes drops of its own kind.
TEST(XCPDrop, SeaAndAirConfigurationsAreBuiltIn) {
  drop_config_test::CTestRun run;
  run.application.CreateBuiltInProbeConfigurations();
  const struct {
    int typeId;
    const char* name;
    const char* typeName;
  } cases[] = {{119, "XCP", "XCP"}, {120, "AXCP (Air-launched)", "AXCP Air-launched"}};
  for (const auto& c : cases) {
    auto configuration = run.application.GetProbeConfigurationManager()->FindByTypeId(c.typeId);
    ASSERT_TRUE(configuration) << c.typeId;
    EXPECT_EQ(configuration->GetName(), c.name);
    auto drop = std::dynamic_pointer_cast<CXCPProbeDrop>(configuration->CreateProbeDrop(&run.application));
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->GetXCPConfiguration().GetTypeName(), c.typeName);
  }
}

}  // namespace
