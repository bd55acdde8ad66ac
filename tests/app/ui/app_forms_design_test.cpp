/*
 * Checks the look of the application's own windows against fixed design values: client size,
 * screen position, fonts, and a few widths and colours. The dialogs go through a table in which
 * each row builds a form on a headless application, has the shared design check compare it with
 * the expected values, then checks controls of its own. The main window is built directly, once
 * for its navigator tree and once per colour for its toolbar panel. The colour test changes a
 * palette that belongs to the whole process, so it has to put the old one back.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/app_fakes.h"
#include <QGuiApplication>
#include <QScreen>

#include "app/ui/probe_device_select_form.h"
#include "app/ui/veruduvizez_about_form.h"
#include "app/ui/veruduvizez_configuration_form.h"
#include "app/ui/veruduvizez_mainform.h"
#include "framework/ui/navigator_tree.h"
#include "support/ui/form_design_check.h"

using FormDesignCheck::Expected;

namespace {

// One row of the dialog table. The two callbacks belong together: controls casts the widget
// statically to the type that build made, so changing the form in one means changing it in the
// other.
struct FormCase {
  const char* name;
  Expected expected;
  std::function<std::unique_ptr<QWidget>(app_test::CHeadlessRun&)> build;
  std::function<void(QWidget*)> controls;  // the checks of the form's own controls
};

TEST(ShellFormsDesign, EveryFormHasItsFontBorderAndClientArea) {
  const std::vector<FormCase> cases = {
      {"about box",
       {.client = QSize(586, 432), .position = FormDesign::Position::ScreenCentre},
       [](app_test::CHeadlessRun& run) { return std::make_unique<TVerudUvizezAboutForm>(&run.application); },
       [](QWidget*) {}},
      {"configuration dialog",
       {.client = QSize(904, 471), .position = FormDesign::Position::ScreenCentre},
       [](app_test::CHeadlessRun& run) {
         // Runs before the dialog is constructed, so the configurations already exist when its
         // constructor gets the application.
         run.application.CreateBuiltInProbeConfigurations();
         return std::make_unique<TVerudUvizezConfigurationForm>(&run.application);
       },
       [](QWidget* widget) {
         auto* form = static_cast<TVerudUvizezConfigurationForm*>(widget);
         for (QPushButton* button : {form->ButtonProbes, form->ButtonProbeDropConfiguration,
                                     form->ButtonDataAcquisitionDevices, form->ButtonDataDisplay,
                                     form->ButtonDataMessaging, form->ButtonLocationInput}) {
           FormDesignCheck::ExpectFont(button->font(), {.pixels = 12}, button->text().toStdString());
           EXPECT_EQ(button->size(), QSize(160, 50)) << button->text().toStdString();
         }
       }},
      {"acquisition unit selection",
       {.resizable = true, .client = QSize(579, 235), .position = FormDesign::Position::ScreenCentre},
       [](app_test::CHeadlessRun& run) {
         return std::make_unique<TOceanDeviceSelectForm>(*run.application.GetDataAcquisitionDeviceStore());
       },
       [](QWidget* form) {
         // The caption of the chosen unit is in the form's own face, bold.
         auto* select = static_cast<TOceanDeviceSelectForm*>(form);
         FormDesignCheck::ExpectFont(select->LabelSelectedLabel->font(), {}, "selected caption");
         EXPECT_TRUE(select->LabelSelectedLabel->font().bold());
       }},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    app_test::UseFreshDocumentsFolder();
    app_test::CHeadlessRun run;
    // Declared after run, so the form is destroyed first and never outlives the application it was
    // given a pointer or reference to.
    std::unique_ptr<QWidget> form = c.build(run);
    FormDesignCheck::ExpectDesign(form.get(), c.expected, c.name);
    c.controls(form.get());
  }
}

// The main window's navigator: Tahoma 13 px in a pane 258 pixels wide.
TEST(ShellFormsDesign, TheNavigatorTreeHasItsFontAndWidth) {
  app_test::CHeadlessRun run;
  TVerudUvizezMainForm form;
  form.AttachApplication(&run.application, &run.navigator);
  // Shown before measuring, because Qt settles the layout, and with it the pane's width, when the
  // window is shown.
  form.show();
  FormDesignCheck::ExpectFont(form.TreeView->font(), {.pixels = 13}, "navigator tree");
  EXPECT_EQ(form.TreeView->indentation(), 20);
  EXPECT_FALSE(form.TreeView->rootIsDecorated());
  EXPECT_EQ(form.TreeView->parentWidget()->width(), 258);
}

// The toolbar panel wears the menu bar's colour, whatever colour the desktop gives menu bars.
TEST(ShellFormsDesign, TheToolbarPanelHasTheMenuBarColour) {
  const QPalette before = QApplication::palette("QMenuBar");
  // Two different colours, so a panel with one fixed colour could match at most one of them.
  const QColor colours[] = {QColor(12, 34, 56), QColor(250, 240, 200)};
  for (const QColor& colour : colours) {
    QPalette menuBars = before;
    menuBars.setColor(QPalette::Window, colour);
    QApplication::setPalette(menuBars, "QMenuBar");
    // Built after the palette is set, and anew for each colour, so the panel takes its colour at
    // construction.
    TVerudUvizezMainForm form;
    EXPECT_EQ(form.PanelToolBar->palette().color(QPalette::Window), colour);
    EXPECT_TRUE(form.PanelToolBar->autoFillBackground()) << "the colour is painted";
    EXPECT_EQ(form.PanelToolBar->minimumHeight(), 41);
  }
  // The checks above are EXPECT, which carry on after a failure; an ASSERT there would return
  // early and leave the test colour for later tests.
  QApplication::setPalette(before, "QMenuBar");
}

}  // namespace
