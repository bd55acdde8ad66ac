// The whole program with a simulated unit on a loopback port and no GPS fix when the operator starts an XCP
// drop with "New Drop (Express)": the real "Geomagnetic Field" dialog shows no position and computes nothing,
// OK says so, the operator types the components, and the drop runs. The fix that comes after the dialog is
// the drop's position, in its information and in its FM 63 report; its currents come from the typed field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_timing.h"
#include "app/app_fakes.h"
#include "app/ui/app_entry.h"
#include "app/ui/veruduvizez_mainform.h"
#include "app/veruduvizez_application_impl.h"
#include "fm63/fm63_decoder.h"
#include "fm63/fm63_messaging.h"
#include "foundation/invalid_value.h"
#include "foundation/ui/modal_script.h"
#include "geomag/magnetic_field.h"
#include "geomag/ui/magnetic_field_form.h"
#include "location/ui/location_element_frame.h"
#include "location/ui/location_frame.h"
#include "probes/ui/probe_drop_information_form.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_drop_manager.h"
#include "probes/xcp/probe_xcp_drop.h"
#include "probes/xcp/ui/probe_xcp_calibration_frame.h"
#include "probes/xcp/ui/probe_xcp_drop_frame.h"
#include "support/fed_location_input.h"
#include "support/session_bytes.h"
#include "support/test_home.h"
#include "support/ui/program_run_unit.h"
#include "unit_simulator.h"

namespace xcp_drop_without_fix_test {

namespace {

// The GPS feed: the program's location input, silent until the test gives it the fix.
struct CFeed : pelagon_test::CFedLocationInput {
  void SwitchOn() { SetFix(36.75, -121.5, 3000.0, 0.0); }
};

// Both runs: the XCP probe configuration "XCP Bay" ending at 150 m, an FM 63 service and the simulated unit.
void SetUpBayRun(CVerudUvizezApplication& application, std::uint16_t port, std::shared_ptr<CWMOFM63Messaging>& fm63,
                 std::shared_ptr<CZR40Ethernet>& unit) {
  auto probe = std::dynamic_pointer_cast<CXCPProbeConfiguration>(
      application.GetProbeConfigurationManager()->FindByTypeId(119));
  ASSERT_TRUE(probe);
  probe->SetName("XCP Bay");
  probe->UseStandardFallRate();
  ASSERT_TRUE(probe->SetCustomTerminalDepth(150.0));
  fm63 = std::make_shared<CWMOFM63Messaging>(
      &static_cast<CProbeDropManagerImpl&>(*application.GetProbeDropManager()));
  fm63->SetName("FM 63");
  fm63->SetCodeFM63XI();
  fm63->SetShipCallSign("WTEC");
  unit = program_run_test::AddSimulatedUnit(application, port);
}

// What the dialog showed when it opened, and what OK answered.
struct Shown {
  bool opened = false;
  QString latitude, longitude, north, vertical;
  bool fieldHasPosition = true;
  QString northAfterNewDate;
  QString okMessage;
  QString horizontal;
};

TEST(XCPProgramRun, ADropStartedWithoutAFixTakesTheFixThatComesAfterTheDialog) {
  app_test::UseFreshDocumentsFolder();
  CMagneticField::SetModelFolder(pelagon_test::TestDataDir() + "/../data/geomag/");
  ZR40Timing::CScaleGuard timing{1, 30000};
  unitsim::SimulatorOptions options;
  options.port = 0;
  options.time_scale = 10;
  options.max_run_seconds = 120;
  options.ring_records = 24000;
  unitsim::UnitSimulator sim(options);
  unitsim::Scenario scenario;
  // A current of 11 cm/s to the north and none to the east, in the field the operator types.
  scenario.profile = {{0, 20.0, 0, 0, 0.0, 0.11}, {300, 10.0, 0, 0, 0.0, 0.11}};
  scenario.launch_delay_seconds = 3.0;
  scenario.xcp_fh = 27000.0;
  scenario.xcp_fz = 40000.0;
  sim.SetScenario(scenario);
  const std::uint16_t port = sim.Start();

  CFeed feed;
  std::shared_ptr<CZR40Ethernet> unit;
  std::shared_ptr<CWMOFM63Messaging> fm63;
  std::unique_ptr<ModalScript> script;
  CXCPProbeDropAcquisition* drop = nullptr;  // the program owns it
  Shown shown;
  bool ended = false;
  double latitude = 0.0, longitude = 0.0, fieldH = 0.0, fieldZ = 0.0;
  bool fieldHasPosition = true;
  int currents = 0, currentsNearScenario = 0;
  std::string report;
  CProgramRun hooks;
  hooks.afterStartup = [&](CVerudUvizezApplication& application) {
    feed.Attach(*application.GetLocationInput());
    SetUpBayRun(application, port, fm63, unit);
  };
  hooks.beforeLoop = [&](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
    auto* poll = new QTimer(&form);
    auto polls = std::make_shared<int>(0);
    // The poll stops with the run: a tick that came while the window closes would read the released service.
    const auto finish = [&, poll] {
      poll->stop();
      fm63.reset();
      unit->DisableCommunication();
      form.close();
    };
    QObject::connect(poll, &QTimer::timeout, &form, [&, polls, finish] {
      if (!fm63) return;
      if (++*polls > 6000) {  // gives up after about two minutes
        finish();
        return;
      }
      if (!script) {
        if (unit->GetTaskMode() != CZR40Impl::IdleTaskActive || !unit->GetInformation().HasSerialNumber()) return;
        script = std::make_unique<ModalScript>();
        script->Then<QDialog>([](QDialog* calibration) {
          EXPECT_NE(dynamic_cast<TXCPCalibrationForm*>(calibration), nullptr);
          AcceptDialog(calibration);
        });
        script->Then<QDialog>([&](QDialog* opened) {
          auto* dialog = dynamic_cast<TMagneticFieldForm*>(opened);
          if (!dialog) return opened->reject();
          shown.opened = true;
          shown.latitude = dialog->LocationFrame->Latitude->EditLocation->text();
          shown.longitude = dialog->LocationFrame->Longitude->EditLocation->text();
          shown.north = dialog->EditNorthSouth->text();
          shown.vertical = dialog->EditVertical->text();
          shown.fieldHasPosition = dialog->GetWorkingField().HasPosition();
          dialog->Calendar->setSelectedDate(dialog->Calendar->selectedDate().addDays(-1));
          shown.northAfterNewDate = dialog->EditNorthSouth->text();
          // Pressed once this step is over: the box it opens is the next step's.
          QTimer::singleShot(0, dialog, [dialog] { dialog->ButtonOK->click(); });
        });
        script->AcceptMessage(shown.okMessage);
        script->Then<QDialog>([&](QDialog* opened) {
          auto* dialog = dynamic_cast<TMagneticFieldForm*>(opened);
          if (!dialog) return opened->reject();
          dialog->RadioButtonGeoMagEnterCustomValues->click();
          dialog->EditNorthSouth->setText("27000");
          dialog->EditEastWest->setText("0");
          dialog->EditVertical->setText("40000");
          shown.horizontal = dialog->EditHorizontal->text();
          QTimer::singleShot(0, dialog, [dialog] { dialog->ButtonOK->click(); });
        });
        form.ButtonDeviceProbeCfgRefreshClick();
        form.ComboBoxProbeConfigurations->setCurrentText("XCP Bay");
        form.ComboBoxDevices->setCurrentText("Sim unit");
        form.ButtonNewDropWithInfoClick();
        CDataSetManager* drops = application.GetDataSetManager();
        drop = drops->GetDataSetCount() == 1 ? dynamic_cast<CXCPProbeDropAcquisition*>(drops->GetDataSetAt(0))
                                             : nullptr;
        if (!drop) {
          finish();
          return;
        }
        // The feed comes back once the dialog is over: the drop's next tick, before any launch, takes it.
        feed.SwitchOn();
        return;
      }
      if (!ended && drop->GetState() == StateTerminated && unit->GetTaskMode() == CZR40Impl::IdleTaskActive) {
        ended = true;
        latitude = drop->GetInformation().GetLatitude();
        longitude = drop->GetInformation().GetLongitude();
        fieldH = drop->GetMagneticField().GetHorizontalIntensity();
        fieldZ = drop->GetMagneticField().GetVerticalIntensity();
        fieldHasPosition = drop->GetMagneticField().HasPosition();
        for (const CXCPRecord& record : drop->GetXCPProcessing().GetRecords()) {
          if (!record.HasDropIndex() || record.GetDepth() < 30.0 || record.GetDepth() > 140.0) continue;
          if (CXCPRecord::IsInvalid(record.GetVelocityNorthSouth())) continue;
          ++currents;
          if (std::fabs(record.GetVelocityNorthSouth() - 0.11) < 0.01 && std::fabs(record.GetVelocityEastWest()) < 0.01)
            ++currentsNearScenario;
        }
      }
      if (ended) {
        report = SessionBytes(*fm63, *drop);
        if (!report.empty()) finish();
      }
    });
    poll->start(20);
  };
  EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 0);
  ASSERT_TRUE(script);
  EXPECT_TRUE(script->Finished());
  EXPECT_EQ(script->Unexpected(), 0);

  // The dialog knew no position, showed none and computed nothing, also for a new date.
  EXPECT_TRUE(shown.opened);
  EXPECT_EQ(shown.latitude, "") << "no latitude rather than 0";
  EXPECT_EQ(shown.longitude, "");
  EXPECT_FALSE(shown.fieldHasPosition);
  EXPECT_EQ(shown.north, "");
  EXPECT_EQ(shown.vertical, "") << "no field of 0 N 0 E";
  EXPECT_EQ(shown.northAfterNewDate, "");
  EXPECT_TRUE(shown.okMessage.startsWith("The following fields have invalid input:\n\nNorth-South Component (Fx)\n"))
      << shown.okMessage.toStdString();
  EXPECT_EQ(shown.horizontal, "27000");

  ASSERT_NE(drop, nullptr);
  ASSERT_TRUE(ended);
  // The fix after the dialog is the drop's; the field is the one typed, and belongs to no place.
  EXPECT_EQ(latitude, 36.75);
  EXPECT_EQ(longitude, -121.5);
  EXPECT_EQ(fieldH, 27000.0);
  EXPECT_EQ(fieldZ, 40000.0);
  EXPECT_FALSE(fieldHasPosition);
  EXPECT_GT(currents, 100);
  EXPECT_GT(currentsNearScenario, currents * 9 / 10) << "11 cm/s north, none east";

  const fm63_test::Report r = fm63_test::Decode(report);
  for (const std::string& error : r.errors) ADD_FAILURE() << error;
  EXPECT_EQ(r.quadrant, 7) << "north and west";
  ASSERT_TRUE(r.latitude && r.longitude) << report;
  EXPECT_NEAR(*r.latitude, 36.75, 0.0005 + 1e-9);
  EXPECT_NEAR(*r.longitude, -121.5, 0.0005 + 1e-9);
  unit.reset();
  CMagneticField::SetModelFolder("");
}

// Counts the data-set-updated news of the program's drops: one a tick of a running drop.
class CUpdates : public CDataSetMessageHandler {
 public:
  void OnDataSetAdded(int) override {}
  void OnDataSetRemoved(int) override {}
  void OnDataSetUpdated(int) override { ++count; }
  void OnDataSetChanged(int) override {}
  int count = 0;
};

// The GPS comes back only once the drop is in progress. A fix after the launch is no launch position, and the
// drop keeps none; its information panel shows the position missing. The operator gives one with "Edit Probe Drop
// Information..." while the drop runs, and the FM 63 report sent at the drop's end carries it. The unit runs
// on the test's clock, held while the test looks, so that the drop's ticks see each step.
TEST(XCPProgramRun, AFixAfterTheLaunchIsNotTakenAndThePanelShowsItMissing) {
  app_test::UseFreshDocumentsFolder();
  ZR40Timing::CScaleGuard timing{1, 30000};
  unitsim::SimulatorOptions options;
  options.port = 0;
  options.time_scale = 0;
  options.max_run_seconds = 120;
  options.ring_records = 24000;
  unitsim::UnitSimulator sim(options);
  unitsim::Scenario scenario;
  scenario.profile = {{0, 20.0, 0, 0, 0.0, 0.11}, {300, 10.0, 0, 0, 0.0, 0.11}};
  scenario.launch_delay_seconds = 3.0;
  scenario.xcp_fh = 27000.0;
  scenario.xcp_fz = 40000.0;
  sim.SetScenario(scenario);
  const std::uint16_t port = sim.Start();

  CFeed feed;
  CUpdates updates;
  std::shared_ptr<CZR40Ethernet> unit;
  std::shared_ptr<CWMOFM63Messaging> fm63;
  std::unique_ptr<ModalScript> script;
  CXCPProbeDropAcquisition* drop = nullptr;  // the program owns it
  TXCPProbeDropAcquisitionFrame* window = nullptr;
  enum class Step { Start, ToLaunch, InProgress, FixCame, Editing, ToEnd, Report };
  Step step = Step::Start;
  int updatesAtFix = 0;
  QString lineWithoutPosition, lineWithPosition, lineAtEnd, shownLatitude = QStringLiteral("<not shown>");
  QString panelLatitudeWithout, panelLatitudeWith;
  double latitudeAfterFix = 0.0, latitudeAtEnd = 0.0, longitudeAtEnd = 0.0;
  std::string report;
  CProgramRun hooks;
  hooks.afterStartup = [&](CVerudUvizezApplication& application) {
    feed.Attach(*application.GetLocationInput());
    application.GetDataSetManager()->RegisterHandler(&updates);
    SetUpBayRun(application, port, fm63, unit);
  };
  hooks.beforeLoop = [&](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
    auto* poll = new QTimer(&form);
    auto polls = std::make_shared<int>(0);
    const auto finish = [&, poll] {
      poll->stop();
      fm63.reset();
      application.GetDataSetManager()->UnregisterHandler(&updates);
      unit->DisableCommunication();
      form.close();
    };
    // The unit's clock runs at most 100 records ahead of what the drop took.
    const auto advance = [&] {
      const std::uint64_t produced = sim.RecordCount();
      const std::uint64_t limit = drop->GetProcessing().GetRawRecordCount() + 100;
      if (produced < limit) sim.AdvanceClock(static_cast<double>(limit - produced) / 10.0);
    };
    QObject::connect(poll, &QTimer::timeout, &form, [&, polls, finish, advance] {
      if (!fm63) return;
      if (++*polls > 6000) {  // gives up after about two minutes
        finish();
        return;
      }
      switch (step) {
        case Step::Start: {
          if (unit->GetTaskMode() != CZR40Impl::IdleTaskActive || !unit->GetInformation().HasSerialNumber()) return;
          script = std::make_unique<ModalScript>();
          script->Then<QDialog>([](QDialog* calibration) { AcceptDialog(calibration); });
          script->Then<QDialog>([](QDialog* opened) {
            auto* dialog = dynamic_cast<TMagneticFieldForm*>(opened);
            if (!dialog) return opened->reject();
            dialog->RadioButtonGeoMagEnterCustomValues->click();
            dialog->EditNorthSouth->setText("27000");
            dialog->EditEastWest->setText("0");
            dialog->EditVertical->setText("40000");
            QTimer::singleShot(0, dialog, [dialog] { dialog->ButtonOK->click(); });
          });
          form.ButtonDeviceProbeCfgRefreshClick();
          form.ComboBoxProbeConfigurations->setCurrentText("XCP Bay");
          form.ComboBoxDevices->setCurrentText("Sim unit");
          form.ButtonNewDropWithInfoClick();
          CDataSetManager* drops = application.GetDataSetManager();
          drop = drops->GetDataSetCount() == 1 ? dynamic_cast<CXCPProbeDropAcquisition*>(drops->GetDataSetAt(0))
                                               : nullptr;
          for (QWidget* widget : QApplication::allWidgets())
            if (auto* frame = dynamic_cast<TXCPProbeDropAcquisitionFrame*>(widget)) window = frame;
          if (!drop || !window) return finish();
          step = Step::ToLaunch;
          return;
        }
        case Step::ToLaunch:
          // Held once the processing has confirmed the launch; the next tick puts the drop in progress.
          if (drop->GetXCPProcessing().GetLaunchIndex() < 0) return advance();
          step = Step::InProgress;
          return;
        case Step::InProgress:
          if (drop->GetState() != StateInProgress) return;
          feed.SwitchOn();
          updatesAtFix = updates.count;
          step = Step::FixCame;
          return;
        case Step::FixCame:
          // Two ticks later, at least one whole tick has run with the fix there.
          if (updates.count < updatesAtFix + 2) return;
          latitudeAfterFix = drop->GetInformation().GetLatitude();
          lineWithoutPosition = window->PanelTop->text();
          panelLatitudeWithout = window->LabelLatitude->GetFullText();
          script = std::make_unique<ModalScript>();
          script->Then<TProbeDropInformationForm>([&](TProbeDropInformationForm* dialog) {
            shownLatitude = dialog->FrameLatitude->EditLocation->text();
            dialog->FrameLatitude->EditLocation->setText("36.75");
            dialog->FrameLatitude->ComboBox->setCurrentIndex(0);
            dialog->FrameLongitude->EditLocation->setText("121.5");
            dialog->FrameLongitude->ComboBox->setCurrentIndex(1);
            QTimer::singleShot(0, dialog, [dialog] { dialog->ButtonOK->click(); });
          });
          step = Step::Editing;
          // The menu item returns once its dialog has closed and the window has been refreshed.
          QTimer::singleShot(0, window, [&] {
            window->MenuEditProbeDropInformation->trigger();
            lineWithPosition = window->PanelTop->text();
            panelLatitudeWith = window->LabelLatitude->GetFullText();
            step = Step::ToEnd;
          });
          return;
        case Step::Editing:
          return;
        case Step::ToEnd:
          if (drop->GetState() != StateTerminated || unit->GetTaskMode() != CZR40Impl::IdleTaskActive)
            return advance();
          lineAtEnd = window->PanelTop->text();
          latitudeAtEnd = drop->GetInformation().GetLatitude();
          longitudeAtEnd = drop->GetInformation().GetLongitude();
          step = Step::Report;
          return;
        case Step::Report:
          report = SessionBytes(*fm63, *drop);
          if (!report.empty()) finish();
          return;
      }
    });
    poll->start(20);
  };
  EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 0);
  ASSERT_TRUE(script);
  EXPECT_TRUE(script->Finished());
  EXPECT_EQ(script->Unexpected(), 0);
  ASSERT_EQ(step, Step::Report) << "the run stopped early";

  // The fix came after the launch: not taken; the information panel shows the position missing and the state
  // line keeps to the state.
  EXPECT_TRUE(IsInvalidValue(latitudeAfterFix)) << latitudeAfterFix;
  EXPECT_EQ(lineWithoutPosition.toStdString(), "Probe drop in progress");
  EXPECT_EQ(panelLatitudeWithout.toStdString(), "//");
  EXPECT_EQ(shownLatitude, "");
  // Given while the drop ran, the position is the drop's, the panel shows it and the report carries it.
  EXPECT_EQ(lineWithPosition.toStdString(), "Probe drop in progress");
  EXPECT_NE(panelLatitudeWith.toStdString(), "//");
  EXPECT_TRUE(lineAtEnd.startsWith("Probe drop terminated: ")) << lineAtEnd.toStdString();
  EXPECT_EQ(latitudeAtEnd, 36.75);
  EXPECT_EQ(longitudeAtEnd, -121.5);
  const fm63_test::Report r = fm63_test::Decode(report);
  for (const std::string& error : r.errors) ADD_FAILURE() << error;
  ASSERT_TRUE(r.latitude && r.longitude) << report;
  EXPECT_NEAR(*r.latitude, 36.75, 0.0005 + 1e-9);
  EXPECT_NEAR(*r.longitude, -121.5, 0.0005 + 1e-9);
  unit.reset();
}

}  // namespace

}  // namespace xcp_drop_without_fix_test
