// XBT drops, stored and live: attributes, filling from a stored drop, the drop's dialogs, and the unit
// connection through the bridge.
#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "foundation/scripted_dialogs.h"
#include "probes/probe_drop_test_run.h"
#include "probes/probe_unit_test_support.h"
#include "probes/xbt/probe_xbt_calibration_file.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "xbt_test_support.h"

namespace {

// A unit that queues an XBT drop task (a token on an event of its own) unless it is busy.
class CXBTUnit : public app_test::CFakeUnit, public unit_test::CFakeDropTask<CXBTAcquisitionBridge> {
 public:
  using CFakeUnit::CFakeUnit;
  // The bridge comes as a weak pointer, so the unit does not keep it alive. The tests rely on this
  // when they check that unit->bridge has expired after a drop ends.
  CEventToken StartXBTProbeDrop(std::weak_ptr<CXBTAcquisitionBridge> b) override { return Take(*this, b); }
};

// Application run with one fake XBT unit in its device store. Stored drops are made from the t7
// prototype and live ones by LiveDrop, whose configuration names the unit so that Start reaches
// it.
struct XBTRun : drop_test::CDropRun {
  std::shared_ptr<CXBTUnit> unit = std::make_shared<CXBTUnit>("XBT unit");
  std::shared_ptr<CXBTModelProbeConfiguration> t7 = NewXBTPrototype(XBTModels::T7);
  pelagon_test::CScriptedDialogs dialogs;
  // The members are built before this body runs, so the unit exists when it joins the store.
  XBTRun() { App().GetDataAcquisitionDeviceStore()->GetManager().AddElement(unit); }
  std::shared_ptr<CXBTProbeDropAcquisition> LiveDrop(const XBTModel& model = XBTModels::T7) {
    auto configuration = Configuration();
    // This must be the same name the unit was built with above, since the drop is tied to its
    // device by name only.
    configuration->SetDeviceName("XBT unit");
    CProbeDropConfiguration copy(&App(), *configuration);
    auto probe = NewXBTPrototype(model);
    // The cast is unchecked: it relies on an XBT prototype making a CXBTProbeDropAcquisition for a
    // live drop.
    return std::static_pointer_cast<CXBTProbeDropAcquisition>(probe->CreateProbeDropAcquisition(&App(), copy));
  }
};

TEST(XBTDrop, AttributesOfTheModelAndTheConfiguration) {
  XBTRun run;
  auto t4 = NewXBTPrototype(XBTModels::T4);
  t4->SetSalinity(35.0);
  auto drop = t4->CreateProbeDrop(&run.App());
  struct BoolCase {
    int id;
    bool value;
  };
  for (const BoolCase& c : {BoolCase{2000, true}, BoolCase{2100, true}, BoolCase{2101, false},
                            BoolCase{2118, false}, BoolCase{2001, false}}) {
    // Starting from the opposite of the expected answer makes a call that leaves the value
    // untouched fail.
    bool value = !c.value;
    drop->GetAttributeBool(c.id, &value);
    EXPECT_EQ(value, c.value) << c.id;
  }
  struct DoubleCase {
    int id;
    double value;
  };
  // 1022 and 1023 are the linear and quadratic fall rate coefficients of the T-4, 1026 is the
  // salinity set above, and for 1101 and 1207 the drop has only InvalidValue to give. The start
  // value of -1.0 is none of the expected results, so an attribute left unanswered shows.
  for (const DoubleCase& c : {DoubleCase{1021, 0.0}, DoubleCase{1022, 6.472}, DoubleCase{1023, -0.00216},
                              DoubleCase{1024, 0.0}, DoubleCase{1025, 0.0}, DoubleCase{1026, 35.0},
                              DoubleCase{1101, InvalidValue}, DoubleCase{1207, InvalidValue}}) {
    double value = -1.0;
    drop->GetAttributeDouble(c.id, &value);
    EXPECT_EQ(value, c.value) << c.id;
  }
  // The drop keeps a copy: later edits of the configuration do not reach it.
  t4->SetSalinity(10.0);
  double salinity = 0;
  drop->GetAttributeDouble(1026, &salinity);
  EXPECT_EQ(salinity, 35.0);
  // The same id, 2118, that the T-4 drop answered with false is true for this model.
  auto egk = NewXBTPrototype(XBTModels::EnhancedGreyKelp)->CreateProbeDrop(&run.App());
  bool value = false;
  egk->GetAttributeBool(2118, &value);
  EXPECT_TRUE(value);
}

// Each model's configuration makes a stored drop of that model's own class, which answers its own model id
// and no other, and works on a copy of that model's configuration.
TEST(XBTDrop, EachModelsStoredDropIsItsNamedClass) {
  XBTRun run;
  const struct {
    // A reference, not a copy, because the test compares the addresses of model objects.
    const XBTModel& model;
    const std::type_info& type;
  } cases[] = {
      {XBTModels::T4, typeid(CXBTT4ProbeDrop)},
      {XBTModels::T5, typeid(CXBTT5ProbeDrop)},
      {XBTModels::T5_20, typeid(CXBTT5_20ProbeDrop)},
      {XBTModels::T6, typeid(CXBTT6ProbeDrop)},
      {XBTModels::T7, typeid(CXBTT7ProbeDrop)},
      {XBTModels::T10, typeid(CXBTT10ProbeDrop)},
      {XBTModels::T11, typeid(CXBTT11ProbeDrop)},
      {XBTModels::GreyKelp, typeid(CXBTGreyKelpProbeDrop)},
      {XBTModels::LowTide, typeid(CXBTLowTideProbeDrop)},
      {XBTModels::EnhancedGreyKelp, typeid(CXBTEnhancedGreyKelpProbeDrop)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model.typeName));
    auto drop = NewXBTPrototype(c.model)->CreateProbeDrop(&run.App());
    ASSERT_TRUE(drop);
    // typeid on a reference to a polymorphic base gives the exact class of the object. A
    // dynamic_cast would also accept a class derived from the expected one.
    CProbeDrop& base = *drop;
    EXPECT_TRUE(typeid(base) == c.type) << typeid(base).name();
    auto* xbt = dynamic_cast<CXBTModelProbeDrop*>(drop.get());
    ASSERT_NE(xbt, nullptr);
    // Comparing addresses shows that the drop's configuration refers to the one shared model
    // object and not to an equal copy.
    EXPECT_EQ(&xbt->GetXBTConfiguration().GetModel(), &c.model);
    // The read-only drop answers with the same configuration, typed as the family's and as the base's.
    const CXBTModelProbeDrop& readOnly = *xbt;
    EXPECT_EQ(&readOnly.GetXBTConfiguration(), &xbt->GetXBTConfiguration());
    EXPECT_EQ(static_cast<const CProbeConfiguration*>(&readOnly.GetXBTConfiguration()), &readOnly.GetProbeConfiguration());
    // The part number is text with leading zeros. std::stoi reads it as decimal, so the T-7's
    // "000105" gives the type id 105.
    EXPECT_EQ(xbt->GetProbeConfiguration().GetProbeTypeId(), std::stoi(std::string(c.model.partNumber)));
    for (const auto& other : cases) {
      // Starts as false for the drop's own model and true for the others, so each id has to be
      // answered for the check to pass.
      bool value = &other.model != &c.model;
      drop->GetAttributeBool(other.model.modelId, &value);
      EXPECT_EQ(value, &other.model == &c.model) << other.model.modelId;
    }
    double linear = 0.0;
    drop->GetAttributeDouble(1022, &linear);
    EXPECT_EQ(linear, c.model.standard[1]);
  }
}

TEST(XBTDrop, AStoredDropTakesItsTerminalDepthAndFallRate) {
  CProbeDropFile::CProgressDisplay progress;
  struct Case {
    const char* name;
    bool feet;
    double depth, linear, quadratic;
    double expectedDepth, expectedB;
  };
  // Feet are converted at 0.3048: 1500 ft gives 457.2 m and 20 ft/s gives 6.096 m/s. Without
  // coefficients the stored depth of 700 m is not taken either, and the drop keeps the T-7's own
  // 760 m and 6.472. A negative depth loses only the depth: the stored 6.5 still counts.
  const Case cases[] = {
      {"metres", false, 700.0, 6.5, -0.0022, 700.0, 6.5},
      {"feet", true, 1500.0, 20.0, -0.007, 457.2, 6.096},
      {"coefficients missing", false, 700.0, InvalidValue, InvalidValue, 760.0, 6.472},
      {"negative depth", false, -1.0, 6.5, -0.0022, 760.0, 6.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XBTRun run;
    xbt_test::CFakeDropFile file;
    file.feet = c.feet;
    file.terminalDepth = c.depth;
    file.linear = c.linear;
    file.quadratic = c.quadratic;
    for (int i = 0; i < 100; ++i) file.resistances.push_back(xbt_test::ResistanceFor(10.0));
    auto drop = std::dynamic_pointer_cast<CXBTModelProbeDrop>(run.t7->CreateProbeDrop(&run.App()));
    file.SetProgressDisplay(progress);
    drop->SetInformation(file);
    EXPECT_NEAR(drop->GetXBTConfiguration().GetTerminalDepth(), c.expectedDepth, 1e-9);
    EXPECT_NEAR(drop->GetXBTConfiguration().GetFallRateCoefficientB(), c.expectedB, 1e-9);
    // Filling from the file also processes it: each of the 100 resistances has its record, and
    // state 4 is the one a terminated drop has.
    EXPECT_EQ(drop->GetXBTProcessing().GetRecordCount(), 100u);
    EXPECT_EQ(drop->GetXBTProcessing().GetState(), 4);
  }
}

// The drop's dialogs work on a working copy: Cancel leaves the drop's configuration and records as they
// were, whatever was typed; OK takes the values and processes the records anew.
TEST(XBTDrop, DialogsChangeTheDropOnlyWhenAccepted) {
  // Static, so that the lambdas below can read it without a capture. Each pass sets it before it
  // opens a dialog, and it stands for the operator's OK or Cancel.
  static bool answer = false;
  auto edit = [](CXBTModelProbeConfiguration& copy) {
    copy.SetSalinity(5.0);
    copy.ResetToDefaults();  // "Set Defaults" also clears the calibration
    // Set again after the reset, so the copy ends with 5.0 whatever the reset did to the first
    // value.
    copy.SetSalinity(5.0);
    return answer;
  };
  // The new calibration point pairs 15.0 degrees with the very resistance that the samples below
  // have, so after OK the calibrated temperature of a record must come out as 15.0.
  auto calibrate = [](CXBTModelProbeDrop&, CXBTModelProbeConfiguration& copy, int) {
    copy.SetTemperatureCalibrationB(15.0);
    copy.SetResistanceCalibrationB(xbt_test::ResistanceFor(10.0));
    return answer;
  };
  auto configure = [](CXBTModelProbeConfiguration& copy) {
    copy.SetName("renamed");
    copy.SetSalinity(5.0);
    return answer;
  };
  // The editors are static hooks shared by the whole program, which is why the test takes them out
  // again at its end.
  CXBTModelProbeConfiguration::SetProbeDropEditor(edit);
  CXBTModelProbeDrop::SetCalibrationEditor(calibrate);
  CXBTModelProbeConfiguration::SetEditor(configure);
  struct Case {
    const char* name;
    bool (*open)(CXBTModelProbeDrop&);
  };
  const Case cases[] = {
      {"processing settings", [](CXBTModelProbeDrop& d) { return d.EditProcessingSettings(); }},
      {"calibration", [](CXBTModelProbeDrop& d) { return d.EditThermistorCalibration(); }},
      {"configuration", [](CXBTModelProbeDrop& d) { return d.Configure(); }},
  };
  for (const Case& c : cases) {
    for (bool accept : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (accept ? " OK" : " Cancel"));
      XBTRun run;
      // Set on the prototype before the drop is made, because the drop works on a copy. 14.99
      // differs from the 15.0 that the calibration dialog types, so a value that slips through on
      // Cancel is seen.
      run.t7->SetTemperatureCalibrationB(14.99);
      auto drop = std::dynamic_pointer_cast<CXBTModelProbeDrop>(run.t7->CreateProbeDrop(&run.App()));
      // At ten samples a second this is 30 s, or about 192 m for a T-7, well short of its 760 m,
      // so the call below and not the depth ends the drop.
      for (int i = 0; i < 300; ++i) drop->GetXBTProcessing().AddSample(xbt_test::ResistanceFor(10.0));
      drop->GetXBTProcessing().TerminateAtLastRecord();
      // The written form is compared as a whole, so a change to any setting that WriteTo stores is
      // noticed, not only to those the dialogs touch.
      std::ostringstream before(std::ios::binary);
      drop->GetXBTConfiguration().WriteTo(before);
      answer = accept;
      EXPECT_EQ(c.open(*drop), accept);
      std::ostringstream after(std::ios::binary);
      drop->GetXBTConfiguration().WriteTo(after);
      EXPECT_EQ(after.str() == before.str(), !accept);
      // Fetched only after the dialog has closed, since OK processes the records anew.
      const CXBTRecord& r = drop->GetXBTProcessing().GetRecordContainer()[150];
      // cases[1] is the calibration dialog, which leaves the salinity alone; the other two both
      // set it to 5.0.
      if (accept && c.open != cases[1].open) {
        EXPECT_EQ(r.GetSalinity(), 5.0);
      } else if (accept) {
        EXPECT_NEAR(r.GetTemperatureCal(), 15.0, 1e-9);
      } else {
        // 30.0 is the salinity a configuration has when nobody has set one.
        EXPECT_EQ(r.GetSalinity(), 30.0);
        EXPECT_EQ(drop->GetXBTConfiguration().GetTemperatureCalibrationB(), 14.99);
      }
    }
  }
  CXBTModelProbeConfiguration::SetProbeDropEditor(nullptr);
  CXBTModelProbeDrop::SetCalibrationEditor(nullptr);
  CXBTModelProbeConfiguration::SetEditor(nullptr);
}

TEST(XBTLiveDrop, StartsOnTheUnitAndEndsItsTask) {
  XBTRun run;
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  EXPECT_EQ(run.unit->starts, 1);
  EXPECT_EQ(drop->GetInformation().GetDeviceName(), "XBT unit");
  // While this strong pointer is held the bridge cannot expire, so it is given up before the drop
  // is terminated.
  auto bridge = run.unit->bridge.lock();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->GetDropText(), "XBT T-7 (part number 000105)");
  bridge->SetStateLoadProbe();
  EXPECT_EQ(drop->GetState(), StateLoadProbe);
  bridge->SetStateWaitingForLaunch();
  // The launch is confirmed by 31 valid samples in a row, so 40 are enough, and four seconds of
  // fall are far from the terminal depth.
  for (int i = 0; i < 40; ++i) bridge->AddSample(xbt_test::ResistanceFor(12.0));
  EXPECT_TRUE(bridge->HasLaunched());
  EXPECT_FALSE(bridge->IsEnded());
  bridge.reset();
  drop->TerminateByOperator();
  EXPECT_TRUE(run.unit->endEvent.IsSet());
  EXPECT_TRUE(run.unit->bridge.expired());
  // Records trail the samples by ten during a drop, so about 30 exist before the termination;
  // ending the drop brings in the rest.
  EXPECT_EQ(drop->GetXBTProcessing().GetRecordCount(), 40u);
}

TEST(XBTLiveDrop, AFailedLoopResistanceTestEndsTheDropWithItsCode) {
  XBTRun run;
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  // The failed test ends the drop within this call. The pointer from lock() lives only until the
  // end of the statement, so it does not keep the bridge from expiring below.
  run.unit->bridge.lock()->SetLoopResistance(60000.0);
  EXPECT_EQ(drop->GetState(), StateTerminated);
  EXPECT_EQ(drop->GetTerminationCode(), 2000);
  EXPECT_EQ(drop->GetErrorText(), "Loop resistance test failed.");
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationAcquisitionError);
  EXPECT_TRUE(run.unit->endEvent.IsSet());
  EXPECT_TRUE(run.unit->bridge.expired());
  // Attribute 1403 is asked with a termination code as its index and is true only for the code the
  // drop ended with.
  for (int code : {2000, 1001, 0}) {
    bool value = false;
    drop->GetIndexedAttributeBool(1403, code, &value);
    EXPECT_EQ(value, code == 2000);
  }
}

// A busy unit queues nothing: the drop starts all the same, tells nothing, waits at "initializing" for samples
// that never come and ends by the no-data rule.
TEST(XBTLiveDrop, ABusyUnitLeavesTheDropToEndWithoutData) {
  XBTRun run;
  run.unit->busyWithTask = true;
  auto drop = run.LiveDrop();
  EXPECT_TRUE(drop->Start(false));
  // The second drop takes the other way to start, with the device named in its configuration, and
  // must behave the same.
  auto configured = run.LiveDrop();
  EXPECT_NO_THROW(configured->StartWithConfiguredDevice());
  EXPECT_TRUE(run.dialogs.shown.empty());
  for (const auto& d : {drop, configured}) {
    EXPECT_TRUE(d->IsConnected());
    EXPECT_EQ(d->GetState(), StateInitializing);
  }
  // The limit itself is still allowed: after exactly this many ticks the timer runs on, and one
  // tick more ends both drops.
  run.Tick(CProbeDropAcquisition::kNoDataTickLimit);
  EXPECT_TRUE(drop->IsTimerRunning());
  run.Tick();
  for (const auto& d : {drop, configured}) {
    EXPECT_EQ(d->GetState(), StateTerminated);
    EXPECT_EQ(d->GetInformation().GetTerminationReason(), TerminationNoData);
    EXPECT_FALSE(d->IsConnected());
  }
}

// A drop closed while it runs lets its bridge go and leaves the end event alone: the unit's task ends when it
// next finds the bridge gone. Disconnecting, by contrast, sets the event.
TEST(XBTLiveDrop, ADropDestroyedWhileRunningReleasesItsBridgeUnsignalled) {
  XBTRun run;
  auto drop = run.LiveDrop();
  ASSERT_TRUE(drop->Start(false));
  // Shows that the event was clear beforehand, so the check after the reset speaks of the
  // destruction alone.
  EXPECT_FALSE(run.unit->endEvent.IsSet());
  drop.reset();
  EXPECT_FALSE(run.unit->endEvent.IsSet());
  EXPECT_TRUE(run.unit->bridge.expired());
}

// An Enhanced Grey Kelp drop takes the probe's calibration from the calibration file before it starts.
TEST(XBTLiveDrop, EnhancedGreyKelpLooksUpTheCalibration) {
  XBTRun run;
  const std::string path = pelagon_test::MakeTempDir("egk") + "/ThermistorCalibration.txt";
  // The temporary stream closes at the end of the statement, so the line is on disk before any
  // lookup. The first column is the serial number, and the fifth, 7850, is the resistance expected
  // back below.
  std::ofstream(path) << "77\t1\t2\t15.00\t7850\t5\t6\tTH-1\ta\tb\n";
  SetThermistorCalibrationFilePath(path);
  static int seen = 0;
  // The editor receives the result of the lookup as its last argument; the test records it and
  // accepts.
  CXBTModelProbeDrop::SetCalibrationEditor([](CXBTModelProbeDrop&, CXBTModelProbeConfiguration&, int result) {
    seen = result;
    return true;
  });
  // The information dialog, where the operator enters the serial number, comes first even when the caller
  // asked for no dialog; other models start without it.
  static int informationDialogs = 0;
  // The comma expression counts the call and then returns true, as if the operator had pressed OK.
  CProbeDropInformation::SetEditDialog([](CProbeDropInformation&, bool, bool) { return ++informationDialogs, true; });
  ASSERT_TRUE(run.LiveDrop()->Start(false));
  EXPECT_EQ(informationDialogs, 0);
  auto drop = run.LiveDrop(XBTModels::EnhancedGreyKelp);
  // The serial number must be in place before Start, which does the lookup.
  drop->GetConfiguration().SetProbeSerialNumber("77");
  ASSERT_TRUE(drop->Start(false));
  EXPECT_EQ(informationDialogs, 1);
  EXPECT_EQ(seen, CalibrationFound);
  EXPECT_EQ(drop->GetXBTConfiguration().GetResistanceCalibrationB(), 7850.0);
  // Serial number 78 is not in the file. The drop starts all the same once the editor accepts, and
  // the editor is told that the number was not found.
  auto other = run.LiveDrop(XBTModels::EnhancedGreyKelp);
  other->GetConfiguration().SetProbeSerialNumber("78");
  ASSERT_TRUE(other->Start(false));
  EXPECT_EQ(seen, CalibrationSerialNotFound);
  // The dialog, the editor and the path are static settings too, so they are cleared for the tests
  // that follow.
  CProbeDropInformation::SetEditDialog({});
  CXBTModelProbeDrop::SetCalibrationEditor(nullptr);
  SetThermistorCalibrationFilePath({});
}

}  // namespace
