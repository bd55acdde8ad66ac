/*
 * Runs the whole program and inspects its configuration dialog from inside. The script is set up
 * before the run; a hook then queues a call that opens the dialog from the menu, the script's step
 * collects texts and closes it, and closing the main form ends the run. The collected texts are
 * compared only after RunPelagon has returned.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "app/app_fakes.h"
#include "app/ui/app_entry.h"
#include "app/ui/veruduvizez_configuration_form.h"
#include "app/ui/veruduvizez_mainform.h"
#include "displays/ui/display_manager_frame.h"
#include "foundation/ui/modal_script.h"
#include "support/ui/clipped_texts.h"

using namespace app_test;

// The configuration dialog's "Data Displays" section is the display manager's list.
TEST(ProgramRun, DataDisplaysSectionListsTheDisplays) {
  UseFreshDocumentsFolder();
  std::vector<std::string> rows;
  ModalScript script;
  script.Then<TVerudUvizezConfigurationForm>([&rows](TVerudUvizezConfigurationForm* dialog) {
    dialog->ButtonDataDisplay->click();
    // If the section has no such frame, the rows stay empty and the final comparison fails, while
    // the dialog is still closed and the run can end.
    if (auto* frame = dialog->findChild<TDisplayManagerFrame*>()) {
      for (int i = 0; i < frame->ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = frame->ListView->topLevelItem(i);
        rows.push_back((row->text(0) + " | " + row->text(1)).toStdString());
      }
    }
    dialog->close();
  });
  CProgramRun hooks;
  hooks.beforeLoop = [](CVerudUvizezApplication&, TVerudUvizezMainForm& form) {
    // The zero timer fires only once events are processed, so the menu is not triggered inside the
    // hook itself. With the form as context, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, &form, [&form] {
      form.MenuConfiguration->trigger();
      form.close();
    });
  };
  EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 0);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(rows, (std::vector<std::string>{"Graphical Temperature (default) | Graph Generator",
                                            "Graphical Conductivity | Graph Generator",
                                            "Graphical Sound Velocity | Graph Generator",
                                            "Tabular Verud Uvizez Data | Data Tabulator"}));
}

// Every section of the configuration dialog, at the dialog's own size, shows its texts whole at the
// desktop's font.
TEST(ProgramRun, ConfigurationSectionsShowTheirTextsWhole) {
  UseFreshDocumentsFolder();
  std::vector<std::string> cut;
  ModalScript script;
  script.Then<TVerudUvizezConfigurationForm>([&cut](TVerudUvizezConfigurationForm* dialog) {
    for (QPushButton* section : {dialog->ButtonProbes, dialog->ButtonProbeDropConfiguration,
                                 dialog->ButtonDataAcquisitionDevices, dialog->ButtonDataDisplay,
                                 dialog->ButtonDataMessaging, dialog->ButtonLocationInput}) {
      section->click();
      // Lets pending layout and paint events of the section just chosen run before its texts are
      // measured.
      QApplication::processEvents();
      for (const std::string& text : pelagon_test::ClippedTexts(*dialog))
        cut.push_back(section->text().toStdString() + ": " + text);
      // By hand: PELAGON_SCREENSHOT_DIR keeps a picture of each section.
      if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
        dialog->grab().save(QString::fromLocal8Bit(folder) + "/configuration_" +
                            section->text().remove(QLatin1Char('&')).replace(QLatin1Char(' '), QLatin1Char('_')) + ".png");
    }
    dialog->close();
  });
  CProgramRun hooks;
  hooks.beforeLoop = [](CVerudUvizezApplication&, TVerudUvizezMainForm& form) {
    QTimer::singleShot(0, &form, [&form] {
      form.MenuConfiguration->trigger();
      form.close();
    });
  };
  EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 0);
  // Needed beside the next check: had the dialog step not run, the list of cut texts would be
  // empty too and look like success.
  EXPECT_TRUE(script.Finished());
  // Comparing with an empty vector makes a failure print each cut text with its section.
  EXPECT_EQ(cut, std::vector<std::string>{});
}
