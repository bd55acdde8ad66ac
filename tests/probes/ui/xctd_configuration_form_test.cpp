// The XCTD configuration dialogs: lists, and OK keeping a stored value that no list item carries.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "probes/xctd/probe_xctdtsk_configuration.h"
#include "probes/xctd/ui/probe_xctdtsk_calibration_form.h"
#include "probes/xctd/ui/probe_xctdtsk_configuration_form.h"
#include "support/ui/clipped_texts.h"
#include "support/ui/form_design_check.h"

namespace {

// Walks a value through the whole dialog path: the configuration holds it, LoadFromConfiguration
// selects it in the list, and StoreToConfiguration writes the selection back. No user edit happens
// in the loop, so whatever comes back must equal what was stored.
TEST(XCTDConfigurationForm, MinimumConductivityRoundTrips) {
  struct Case {
    double stored;
    const char* shown;
    double afterOK;
  };
  // 15 and 40 are entries of the list, 55 lies past its end and 15.7 falls between two whole
  // numbers.
  const Case cases[] = {{15.0, "15", 15.0}, {40.0, "40", 40.0}, {55.0, "55", 55.0}, {15.7, "15.7", 15.7}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stored);
    CXCTDTSK01ProbeConfiguration c;
    ASSERT_TRUE(c.SetMinimumConductivity(k.stored));
    TXCTDTSKProbeConfigurationForm form(c);
    form.LoadFromConfiguration();
    // The list itself has 41 entries, 0 to 40. A stored value that matches none of them gets an
    // entry of its own, so 55 and 15.7 give 42.
    EXPECT_EQ(form.ComboBoxMinimumConductivityToDetectLaunch->count(), k.stored == 15.0 || k.stored == 40.0 ? 41 : 42);
    EXPECT_EQ(form.ComboBoxMinimumConductivityToDetectLaunch->currentText().toStdString(), k.shown);
    form.StoreToConfiguration();
    EXPECT_EQ(c.GetMinimumConductivity(), k.afterOK);
  }
  CXCTDTSK01ProbeConfiguration c;
  c.SetName("Mine");
  TXCTDTSKProbeConfigurationForm form(c);
  EXPECT_EQ(form.BuildCaption(true), QStringLiteral("XCTD Probe Configuration - Mine (Read-only)"));
  form.LoadFromConfiguration();
  // Index and value coincide in this list because it starts at 0: index 20 stores 20.0.
  form.ComboBoxMinimumConductivityToDetectLaunch->setCurrentIndex(20);
  form.StoreToConfiguration();
  EXPECT_EQ(c.GetMinimumConductivity(), 20.0);
  form.ButtonSetDefaultsClick();  // acts on the configuration at once
  // No StoreToConfiguration call stands between the click and this check; the next check shows
  // that the list was refilled as well.
  EXPECT_EQ(c.GetMinimumConductivity(), 15.0);
  EXPECT_EQ(form.ComboBoxMinimumConductivityToDetectLaunch->currentText(), QStringLiteral("15"));
}

// The same form class serves the air probe, but leaves the conductivity list null and offers
// signal levels instead. Code that handles both kinds must test that pointer before using it.
TEST(XCTDConfigurationForm, AirSignalLevels) {
  CXCTDTSK01AirProbeConfiguration c;
  TXCTDTSKProbeConfigurationForm form(c);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("XCTD Air Configuration"));
  EXPECT_EQ(form.ComboBoxMinimumConductivityToDetectLaunch, nullptr);
  // Levels are kept as whole hundredths from 1 to 100, so entry i stands for level i + 1: index 0
  // reads 0.01 and index 99 reads 1.00.
  ASSERT_EQ(form.ComboBoxLaunchTone->count(), 100);
  EXPECT_EQ(form.ComboBoxLaunchTone->itemText(0), QStringLiteral("0.01"));
  EXPECT_EQ(form.ComboBoxLaunchTone->itemText(99), QStringLiteral("1.00"));
  c.SetLaunchTone(42);
  form.LoadFromConfiguration();
  EXPECT_EQ(form.ComboBoxLaunchTone->currentText(), QStringLiteral("0.42"));
  EXPECT_EQ(form.ComboBoxLaunchReductionFactor->currentText(), QStringLiteral("1.00"));
  // Index 9 reads 0.10 and is stored as level 10, not 9.
  form.ComboBoxInitialSignalLevel->setCurrentIndex(9);
  form.StoreToConfiguration();
  EXPECT_EQ(c.GetInitialSignalLevel(), 10u);
  // The launch tone was not touched in the form, so storing must bring back the same 42 through
  // its list entry.
  EXPECT_EQ(c.GetLaunchTone(), 42u);
}

// Read-only, the sea form disables its list and the list's label, and enables both again afterwards.
TEST(XCTDConfigurationForm, ReadOnlyDisablesTheConductivityListAndItsLabel) {
  CXCTDTSK01ProbeConfiguration c;
  TXCTDTSKProbeConfigurationForm form(c);
  // Both start as true so that the test fails if the timer's function never runs.
  bool labelEnabled = true, listEnabled = true;
  // Queued before the dialog opens, this runs inside its event loop, the only time the read-only
  // state can be observed. The click on Cancel then ends the loop and lets ShowReadOnly return.
  QTimer::singleShot(0, [&] {
    labelEnabled = form.LabelMinimumConductivityToDetectLaunch->isEnabled();
    listEnabled = form.ComboBoxMinimumConductivityToDetectLaunch->isEnabled();
    form.ButtonCancel->click();
  });
  EXPECT_FALSE(form.ShowReadOnly());
  EXPECT_FALSE(labelEnabled);
  EXPECT_FALSE(listEnabled);
  EXPECT_TRUE(form.LabelMinimumConductivityToDetectLaunch->isEnabled());
  EXPECT_TRUE(form.ComboBoxMinimumConductivityToDetectLaunch->isEnabled());
}

// The XCTD dialogs' designs: Tahoma 11 px, their borders without title-bar buttons, at least their client
// areas (a wider substitute font may grow them), every text whole.
TEST(XCTDFormDesign, EachDialogHasItsDesign) {
  // The forms refer to these configurations, so both are declared before the factories and outlive
  // every form made below.
  CXCTDTSK01ProbeConfiguration sea;
  CXCTDTSK01AirProbeConfiguration air;
  struct Case {
    const char* name;
    // A factory rather than a finished form: each dialog is built on its own turn and destroyed at
    // the end of that pass.
    std::function<std::unique_ptr<QWidget>()> make;
    QSize client;
  };
  const Case cases[] = {
      {"calibration", [&] { return std::make_unique<TXCTDTSKProbeCalibrationForm>(sea); }, QSize(484, 212)},
      {"sea configuration", [&] { return std::make_unique<TXCTDTSKProbeConfigurationForm>(sea); }, QSize(367, 281)},
      {"air configuration", [&] { return std::make_unique<TXCTDTSKAirProbeConfigurationForm>(air); }, QSize(339, 313)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> form = c.make();
    FormDesignCheck::ExpectDesign(form.get(),
                                  {.buttons = FormDesign::NoButtons,
                                   .client = c.client,
                                   .position = FormDesign::Position::ScreenCentre},
                                  c.name);
    // The texts are measured only after the form is shown and its pending events have run, so that
    // the layout has its final sizes.
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(pelagon_test::ClippedTexts(*form), std::vector<std::string>{});
  }
  // The calibration form's captions and formulas.
  TXCTDTSKProbeCalibrationForm form(sea);
  for (QLabel* label : form.findChildren<QLabel*>()) {
    // The three formula labels are told from the captions by identity, not by text: formulas are
    // 13 px and regular, all other labels 11 px and bold.
    const bool formula = label == form.Equation(0) || label == form.Equation(1) || label == form.Equation(2);
    EXPECT_EQ(label->font().pixelSize(), formula ? 13 : 11) << label->text().toStdString();
    EXPECT_EQ(label->font().bold(), !formula) << label->text().toStdString();
  }
  EXPECT_EQ(form.Edit(0, 0)->geometry().size(), QSize(75, 21));
  EXPECT_EQ(form.ButtonCancel->geometry().size(), QSize(75, 25));
  // QRect::right() is the last column inside the button, hence the extra 1: in a form 484 wide it
  // is 478, leaving columns 479 to 483 as a margin of 5.
  EXPECT_EQ(form.ButtonCancel->geometry().right(), form.width() - 1 - 5);
}

}  // namespace
