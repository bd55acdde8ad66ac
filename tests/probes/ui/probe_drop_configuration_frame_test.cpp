/*
 * Drives the modal dialog that edits one probe drop configuration, and the frame inside it. The
 * dialog tests fill an application with probe configurations and units, queue an operator's
 * actions in a ModalScript, and then call EditWithDialog, which runs the script while it blocks.
 * They compare the configuration before and after, so the fixture must have registered the Qt
 * screens first. The frame tests build the frame or a bare combo box directly, without
 * registration, and check layout, list filling and the moment a choice reaches the working copy.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/ui/modal_script.h"
#include "probes/probe_drop_configuration.h"
#include "probes/ui/probe_drop_configuration_frame.h"
#include "probes/ui/probe_drop_configuration_screens_qt.h"
#include "probe_drop_configuration_test_fakes.h"

using namespace probes_ui_test;

namespace {

// Two states of a configuration can be compared as one string this way, covering whatever WriteTo
// writes without naming the fields.
std::string Stored(CProbeDropConfiguration& configuration) {
  std::ostringstream stream;
  configuration.WriteTo(stream);
  return stream.str();
}

QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// The screens are registered globally, so TearDown clears them again and no later test inherits
// them.
class ProbeDropConfigurationEditDialog : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProbeDropConfigurationScreens(); }
  void TearDown() override { SetProbeDropConfigurationScreens(nullptr); }
  // Used by the Cancel test; the table-driven test builds a new run for each case so that lists do
  // not add up across cases.
  CListingRun run;
};

// What the operator does in the dialog: the item to pick in each list (none: leave it), then OK or Cancel.
struct Operator {
  std::optional<int> probeConfiguration;
  std::optional<int> device;
  bool ok;
};

// Returns what EditWithDialog returns. The script step has to be queued before that call, because
// the call does not come back until the dialog has been closed.
bool RunDialog(CProbeDropConfiguration& configuration, CVerudUvizezApplication* application, const Operator& user,
               QStringList* shown = nullptr) {
  ModalScript script;
  script.Then<CRuntimeControlDialog>([&](CRuntimeControlDialog* dialog) {
    auto* frame = dialog->findChild<TProbeDropConfigurationFrame*>();
    // Read before any choice is made, so `shown` holds what the dialog opened with: in the case
    // that picks {1, 1} it is still "T-4" and "Unit A".
    if (frame && shown)
      *shown = {frame->ComboBoxProbeConfiguration->currentText(), frame->ComboBoxDataAcquisitionDevice->currentText(),
                dialog->windowTitle()};
    if (frame && user.probeConfiguration) {
      frame->ComboBoxProbeConfiguration->setCurrentIndex(*user.probeConfiguration);
      // setCurrentIndex signals nothing when the index is already current, and it never emits
      // activated. The explicit signal stands for the operator's click, and lets a pick of item 0
      // while item 0 is shown still count as a choice.
      emit frame->ComboBoxProbeConfiguration->activated(*user.probeConfiguration);
    }
    if (frame && user.device) {
      frame->ComboBoxDataAcquisitionDevice->setCurrentIndex(*user.device);
      emit frame->ComboBoxDataAcquisitionDevice->activated(*user.device);
    }
    (user.ok ? dialog->OkButton() : dialog->CancelButton())->click();
  });
  const bool result = CProbeDropConfiguration::EditWithDialog(&configuration, application);
  // Without these two checks a dialog that never opened, or an extra one, could pass unnoticed
  // behind a plausible result.
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(script.Unexpected(), 0);
  return result;
}

// The rule under test: OK fills in a name from the list only when the name is empty, while a set
// name changes only through a choice.
TEST_F(ProbeDropConfigurationEditDialog, OkStoresTheChoicesAndCompletesEmptyNames) {
  struct Case {
    const char* what;
    std::vector<std::string> probeConfigurations;
    std::vector<std::string> units;
    const char* storedProbe;
    const char* storedUnit;
    Operator user;
    QStringList shown;  // probe configuration, unit, caption
    const char* expectedProbe;
    const char* expectedUnit;
  };
  // Example: with items T-4 and T-7 and the stored name "Gone", nothing matches, so the list shows
  // its first item, T-4. OK without a choice keeps "Gone"; picking item 0, which is already shown,
  // stores "T-4".
  const std::vector<Case> cases = {
      {"an empty unit takes the one shown", {"T-4", "T-7"}, {"Unit A", "Unit B"}, "T-7", "", {{}, {}, true},
       {"T-7", "Unit A", "Probe Drop Configuration"}, "T-7", "Unit A"},
      {"empty lists keep a set name and leave an empty one", {}, {}, "X", "", {{}, {}, true},
       {"", "", "Probe Drop Configuration"}, "X", ""},
      {"names that match no item stay unless one is chosen", {"T-4", "T-7"}, {"Unit A"}, "Gone", "Lost",
       {{}, {}, true}, {"T-4", "Unit A", "Probe Drop Configuration"}, "Gone", "Lost"},
      {"choosing the item already shown replaces a stale name", {"T-4", "T-7"}, {"Unit A"}, "Gone", "Lost",
       {0, 0, true}, {"T-4", "Unit A", "Probe Drop Configuration"}, "T-4", "Unit A"},
      {"an empty probe configuration takes the one shown", {"T-4", "T-7"}, {"Unit A", "Unit B"}, "", "Unit B",
       {{}, {}, true}, {"T-4", "Unit B", "Probe Drop Configuration"}, "T-4", "Unit B"},
      {"chosen items replace both names", {"T-4", "T-7"}, {"Unit A", "Unit B"}, "T-4", "Unit A", {1, 1, true},
       {"T-4", "Unit A", "Probe Drop Configuration"}, "T-7", "Unit B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CListingRun local;
    local.application.probeConfigurations = c.probeConfigurations;
    local.application.AddUnits(c.units);
    CProbeDropConfiguration configuration(&local.application);
    configuration.SetProbeConfigurationName(c.storedProbe);
    configuration.SetDeviceName(c.storedUnit);
    QStringList shown;
    EXPECT_TRUE(RunDialog(configuration, &local.application, c.user, &shown));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(configuration.GetProbeConfigurationName(), c.expectedProbe);
    EXPECT_EQ(configuration.GetDeviceName(), c.expectedUnit);
  }
}

// The script picks the second item in both lists before it cancels. The frame writes choices at
// once, so this holds only if it works on a copy.
TEST_F(ProbeDropConfigurationEditDialog, CancelLeavesEveryFieldAsItWas) {
  run.application.probeConfigurations = {"T-4", "T-7"};
  run.application.AddUnits({"Unit A", "Unit B"});
  CProbeDropConfiguration configuration(&run.application);
  configuration.SetName("Morning");
  configuration.SetProbeConfigurationName("T-4");
  configuration.SetOperatorName("Jo");
  configuration.AddMemoLine("calm sea");
  configuration.SetDefaultLocationEntry(true);
  configuration.SetDefaultLatitude(12.5);
  configuration.UseSecondDisplayUnits();
  // Taken after the last setter, so that it includes the memo line, location and units, which the
  // dialog's two lists do not show.
  const std::string before = Stored(configuration);
  EXPECT_FALSE(RunDialog(configuration, &run.application, {1, 1, false}));
  EXPECT_EQ(Stored(configuration), before);
  // The device name began empty, so this also shows that completing empty names belongs to OK
  // alone.
  EXPECT_EQ(configuration.GetDeviceName(), "");
}

TEST(ProbeDropConfigurationFrame, FillsTheListsWithoutWritingAName) {
  CListingRun run;
  // A stored and a built-in probe configuration of the same name: the later item is the one selected.
  run.application.probeConfigurations = {"T-7", "T-4", "T-7"};
  // Added as B, A but expected as A, B below: units are listed in sorted order, while probe
  // configurations keep the order they were given in.
  run.application.AddUnits({"Unit B", "Unit A"});
  CProbeDropConfiguration workingCopy(&run.application);
  workingCopy.SetProbeConfigurationName("T-7");
  workingCopy.SetDeviceName("");
  TProbeDropConfigurationFrame frame(&workingCopy, &run.application);
  EXPECT_EQ(frame.size(), QSize(286, 118));
  EXPECT_EQ(frame.LabelProbeConfigurationLabel->text(), "Probe Configuration");
  EXPECT_EQ(frame.LabelDataAcquisitionDeviceLabel->text(), "Data Acquisition Device");
  // The captions: Tahoma 8 pt, bold, right-aligned above their lists; the lists Tahoma 10 pt.
  struct Place {
    QWidget* control;
    QPoint at;
  };
  for (const Place& p : {Place{frame.LabelProbeConfigurationLabel, {5, 15}},
                         Place{frame.LabelDataAcquisitionDeviceLabel, {5, 65}}}) {
    auto* label = static_cast<QLabel*>(p.control);
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_EQ(label->pos(), p.at);
    // alignment() may also carry a vertical flag, so the horizontal one is tested as a bit and not
    // by equality.
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().family(), "Tahoma");
    EXPECT_EQ(label->font().pointSize(), 8);
    // A label narrower than its size hint would cut off its caption.
    EXPECT_GE(label->width(), label->sizeHint().width());
  }
  for (const Place& p : {Place{frame.ComboBoxProbeConfiguration, {5, 30}},
                         Place{frame.ComboBoxDataAcquisitionDevice, {5, 80}}}) {
    EXPECT_EQ(p.control->geometry(), QRect(p.at, QSize(273, 24)));
    EXPECT_EQ(p.control->font().family(), "Tahoma");
    EXPECT_EQ(p.control->font().pointSize(), 10);
  }
  EXPECT_EQ(Items(frame.ComboBoxProbeConfiguration), (QStringList{"T-7", "T-4", "T-7"}));
  // "T-7" stands at 0 and 2, and index 2 must win.
  EXPECT_EQ(frame.ComboBoxProbeConfiguration->currentIndex(), 2);
  EXPECT_EQ(Items(frame.ComboBoxDataAcquisitionDevice), (QStringList{"Unit A", "Unit B"}));
  // An empty name matches no unit, so the first one stays displayed.
  EXPECT_EQ(frame.ComboBoxDataAcquisitionDevice->currentIndex(), 0);
  EXPECT_EQ(workingCopy.GetDeviceName(), "");  // the selection made while filling wrote nothing
  EXPECT_FALSE(frame.ComboBoxProbeConfiguration->isEditable());

  // The index really moves from 0 to 1 here, so the change alone is enough and no activated signal
  // is needed.
  frame.ComboBoxDataAcquisitionDevice->setCurrentIndex(1);
  EXPECT_EQ(workingCopy.GetDeviceName(), "Unit B");  // a choice reaches the working copy at once
  // Both names are set by now, so Apply has nothing to complete and must leave them alone.
  frame.Apply();
  EXPECT_EQ(workingCopy.GetProbeConfigurationName(), "T-7");
  EXPECT_EQ(workingCopy.GetDeviceName(), "Unit B");
}

// Names are stored as Windows-1252 bytes but shown as Unicode. Byte B0, the degree sign, must
// match its item on the way in and come back as the same byte on the way out.
TEST(ProbeDropConfigurationFrame, SelectionByTextAndSelectedTextKeepWindows1252) {
  QComboBox combo;
  // A list without items has no current item, which reads as an empty name.
  EXPECT_EQ(TProbeDropConfigurationFrame::GetSelectedText(&combo), "");
  combo.addItem(ToQString("Probe \xB0"));
  combo.addItem(QStringLiteral("probe"));
  combo.setCurrentIndex(1);
  // Starts from index 1 so that a wrong fallback to the first item would be noticed.
  TProbeDropConfigurationFrame::SelectItemByText(&combo, "");
  EXPECT_EQ(combo.currentIndex(), 1);
  TProbeDropConfigurationFrame::SelectItemByText(&combo, "PROBE");  // case counts: no match, no change
  EXPECT_EQ(combo.currentIndex(), 1);
  TProbeDropConfigurationFrame::SelectItemByText(&combo, "Probe \xB0");
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(TProbeDropConfigurationFrame::GetSelectedText(&combo), "Probe \xB0");
}

}  // namespace
