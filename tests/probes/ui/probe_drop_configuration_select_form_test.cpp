/*
 * Drives the dialog in which one configuration is picked from a manager's list, first directly as
 * a form and then through the display environment that opens it modally. Each test builds a run
 * with its own manager and fills it, then either calls the form's handlers itself or queues script
 * steps before making the blocking call. The steps copy what the labels showed into locals of the
 * test, which are checked after the call has returned, along with its result and the name it
 * handed back.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "app/ui/veruduvizez_displayenvironment_vcl.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/modal_script.h"
#include "probes/probe_drop_configuration.h"
#include "probes/probe_drop_configuration_manager.h"
#include "probes/ui/probe_drop_configuration_frame.h"
#include "probes/ui/probe_drop_configuration_screens_qt.h"
#include "probes/ui/probe_drop_configuration_select_form.h"
#include "probe_drop_configuration_test_fakes.h"

using namespace probes_ui_test;

namespace {

// The base struct builds the navigator, environment and application first, so the manager's
// initializer can take the application's address. The folder is set before a test adds its first
// configuration.
struct SelectRun : CListingRun {
  SelectRun() {
    RegisterProbeDropConfigurationScreens();
    manager.SetConfigurationFolder(pelagon_test::MakeTempDir("select") + "/");
  }
  // The screens are registered through a free function, not held by this object, so the run has to
  // take them back itself when it ends.
  ~SelectRun() { SetProbeDropConfigurationScreens(nullptr); }
  void Add(const std::string& name, const std::string& probe, const std::string& unit) {
    auto configuration = std::make_shared<CProbeDropConfiguration>(&application);
    configuration->SetName(name);
    configuration->SetProbeConfigurationName(probe);
    configuration->SetDeviceName(unit);
    manager.AddElement(configuration);
  }
  CProbeDropConfigurationManager manager{&application};
};

QStringList Labels(TProbeDropConfigurationSelectForm* form) {
  return {form->LabelProbeConfigurationName->text(), form->LabelDataAcquisitionDevice->text()};
}

TEST(ProbeDropConfigurationSelectForm, OpensOnTheFirstConfigurationWithItsNames) {
  SelectRun run;
  // Added in reverse order, so that Alpha in row 0 shows the list sorted by name rather than by
  // insertion.
  run.Add("Bravo", "T-7", "Unit B");
  run.Add("Alpha", "T-4", "Unit A");
  TProbeDropConfigurationSelectForm form(&run.manager);
  EXPECT_EQ(form.windowTitle(), "Select Probe Drop Configuration");
  EXPECT_EQ(form.size(), QSize(360, 293));
  EXPECT_EQ(form.parent(), nullptr);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  ASSERT_EQ(form.ListBox->count(), 2);
  EXPECT_EQ(form.ListBox->item(0)->text(), "Alpha");
  EXPECT_EQ(form.ListBox->item(1)->text(), "Bravo");
  EXPECT_EQ(form.GetSelectedName(), "Alpha");
  EXPECT_EQ(Labels(&form), (QStringList{"T-4", "Unit A"}));
  EXPECT_EQ(form.ButtonUpdateSelected->text(), "Update Selected Configuration");
  form.ListBox->setCurrentRow(1);
  // The test calls the click handler itself after moving the row, and only then reads the labels.
  form.ListBoxClick();
  EXPECT_EQ(Labels(&form), (QStringList{"T-7", "Unit B"}));
  EXPECT_EQ(form.GetSelectedName(), "Bravo");
}

// The name is an output that only OK writes. OK needs no click, because the first row is selected
// on opening, and on an empty list it still returns true, with an empty name.
TEST(ProbeDropConfigurationSelectForm, DisplayEnvironmentReportsTheChoiceOrACancel) {
  struct Case {
    const char* what;
    std::vector<std::string> configurations;
    int pick;  // row to click before the button; -1: none
    bool ok;
    bool result;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"Cancel", {"Alpha", "Bravo"}, 1, false, false, "unchanged"},
      {"OK without a click", {"Alpha", "Bravo"}, -1, true, true, "Alpha"},
      {"OK after a click", {"Alpha", "Bravo"}, 1, true, true, "Bravo"},
      {"OK on an empty list", {}, -1, true, true, ""},
      {"Cancel on an empty list", {}, -1, false, false, "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectRun run;
    for (const std::string& name : c.configurations) run.Add(name, "T-4", "");
    CVerudUvizezVCLDisplayEnvironment environment;
    QStringList labels;
    ModalScript script;
    // The step is queued before the blocking call below, which returns only after a button has
    // closed the form. The labels are copied out here for the checks that follow.
    script.Then<TProbeDropConfigurationSelectForm>([&](TProbeDropConfigurationSelectForm* form) {
      labels = Labels(form);
      if (c.pick >= 0) {
        form->ListBox->setCurrentRow(c.pick);
        form->ListBoxClick();
      }
      (c.ok ? form->ButtonOK : form->ButtonCancel)->click();
    });
    // A preset that matches no configuration reveals a Cancel that writes to the name: after row 1
    // is clicked and cancelled, it must still read "unchanged", not "Bravo".
    std::string name = "unchanged";
    EXPECT_EQ(environment.SelectProbeDropConfiguration(&run.manager, name), c.result);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(name, c.name);
    if (c.configurations.empty()) {
      EXPECT_EQ(labels, (QStringList{"", ""}));
    }
  }
}

// OK and Cancel here belong to the inner edit dialog. The outer form is closed with OK in both
// passes, so the call returns true and "Alpha" each time, and only the configuration's contents
// differ.
TEST(ProbeDropConfigurationSelectForm, UpdateSelectedConfigurationEditsItInPlace) {
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    SelectRun run;
    // Index 1 in the two combo boxes means T-7 and Unit B, both different from what Alpha starts
    // with, so each label tells whether the edit was kept.
    run.application.probeConfigurations = {"T-4", "T-7"};
    run.application.AddUnits({"Unit A", "Unit B"});
    run.Add("Alpha", "T-4", "Unit A");
    QStringList labelsAfter;
    std::string chosen;
    ModalScript script;
    script
        .Then<TProbeDropConfigurationSelectForm>([](TProbeDropConfigurationSelectForm* form) {
          // The edit dialog runs its own loop: open it from the event loop, not from this step.
          QTimer::singleShot(0, form, [form] { form->ButtonUpdateSelected->click(); });
        })
        .Then<CRuntimeControlDialog>([ok](CRuntimeControlDialog* dialog) {
          auto* edit = dialog->findChild<TProbeDropConfigurationFrame*>();
          edit->ComboBoxProbeConfiguration->setCurrentIndex(1);
          edit->ComboBoxDataAcquisitionDevice->setCurrentIndex(1);
          (ok ? dialog->OkButton() : dialog->CancelButton())->click();
        })
        .Then<TProbeDropConfigurationSelectForm>([&](TProbeDropConfigurationSelectForm* form) {
          labelsAfter = Labels(form);
          form->ButtonOK->click();
        });
    CVerudUvizezVCLDisplayEnvironment environment;
    EXPECT_TRUE(environment.SelectProbeDropConfiguration(&run.manager, chosen));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_EQ(chosen, "Alpha");
    const QStringList expected = ok ? QStringList{"T-7", "Unit B"} : QStringList{"T-4", "Unit A"};
    EXPECT_EQ(labelsAfter, expected);
    // Looking the configuration up again shows that the edit reached the manager's element and not
    // just the form's labels.
    EXPECT_EQ(run.manager.FindByName("Alpha")->GetProbeConfigurationName(), expected[0].toStdString());
  }
}

}  // namespace
