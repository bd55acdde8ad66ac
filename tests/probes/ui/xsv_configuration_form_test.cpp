// The XSV probe configuration dialog: what it shows in each mode, what OK checks and stores, and that Cancel
// and the read-only view change nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "foundation/scripted_dialogs.h"
#include "probes/frequency/frequency_test_support.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "probes/xsv/probe_xsv_drop.h"
#include "probes/xsv/probe_xsv_configuration.h"
#include "probes/xsv/ui/probe_xsv_configuration_form.h"
#include "support/ui/screenshot.h"

namespace {

using Mode = CXSVProbeConfiguration::EditMode;

struct EditorGuard {
  EditorGuard() { RegisterXSVProbeConfigurationScreens(); }
  ~EditorGuard() { CXSVProbeConfiguration::SetEditor(nullptr); }
};

TEST(XSVConfigurationForm, ShowsTheConfiguration) {
  CXSVProbeConfiguration xsv01(XSVModels::XSV01);
  xsv01.SetName("Bay");
  TXSVProbeConfigurationForm form(xsv01);
  form.LoadFromConfiguration();
  EXPECT_EQ(form.ComposeCaption(true), QStringLiteral("XSV Probe Configuration - Bay (Read-only)"));
  EXPECT_EQ(form.LabelDefaultTerminalDepth->text(), QStringLiteral("850 meters"));
  EXPECT_FALSE(form.CheckBoxCustomDepth->isChecked());
  EXPECT_FALSE(form.ComboBoxCustomTerminalDepth->isEnabled());
  // 850 is no item of the list, which stays on its 1500 while the standard depth is in use.
  EXPECT_EQ(form.ComboBoxCustomTerminalDepth->currentText(), QStringLiteral("1500"));
  EXPECT_EQ(form.ComboBoxCustomTerminalDepth->findText(QStringLiteral("850")), -1);
  EXPECT_EQ(form.LabelStandardDepthEquation->text(), QString::fromUtf8("0 + 5.367\u2219t - 0.001476\u2219t\u00B2"));
  EXPECT_EQ(form.EditCustomDepthCoefficient[0]->text(), QStringLiteral("0"));
  EXPECT_EQ(form.EditCustomDepthCoefficient[1]->text(), QStringLiteral("5.367"));
  EXPECT_EQ(form.EditCustomDepthCoefficient[2]->text(), QStringLiteral("-0.001476"));
  EXPECT_FALSE(form.EditCustomDepthCoefficient[0]->isEnabled());

  CXSVProbeConfiguration xsv02(XSVModels::XSV02);
  TXSVProbeConfigurationForm other(xsv02);
  other.LoadFromConfiguration();
  EXPECT_EQ(other.ComboBoxCustomTerminalDepth->currentText(), QStringLiteral("2000"));
  EXPECT_EQ(other.ComposeCaption(true), QStringLiteral("XSV Probe Configuration (Read-only)"));
}

// Typing stores nothing; OK refuses an unreadable or out-of-range coefficient, naming it, and keeps the
// dialog open; a coefficient the operator did not change is not stored.
TEST(XSVConfigurationForm, CoefficientsAreCheckedAndStoredAtOK) {
  EditorGuard editor;
  pelagon_test::CScriptedDialogs dialogs;
  CXSVProbeConfiguration configuration(XSVModels::XSV01);
  TXSVProbeConfigurationForm form(configuration);
  bool openAfterRefusal = false;
  QTimer::singleShot(0, &form, [&] {
    form.CheckBoxCalculateCustom->setChecked(true);
    form.EditCustomDepthCoefficient[1]->setText(QStringLiteral("150"));
    EXPECT_TRUE(configuration.UsesStandardCoefficients());
    form.EditCustomDepthCoefficient[0]->setText(QStringLiteral("abc"));
    form.ButtonOK->click();
    openAfterRefusal = form.isVisible();
    test_support::SaveScreenshot(form, "xsv_configuration_refused");
    form.EditCustomDepthCoefficient[0]->setText(QStringLiteral("0"));
    form.ButtonOK->click();
    form.EditCustomDepthCoefficient[1]->setText(QStringLiteral("15"));
    form.ButtonOK->click();
  });
  ASSERT_TRUE(form.Execute(Mode::Full));
  EXPECT_TRUE(openAfterRefusal);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_NE(dialogs.shown[0].find("Custom Coefficient A"), std::string::npos) << dialogs.shown[0];
  EXPECT_NE(dialogs.shown[1].find("Custom Coefficient B"), std::string::npos) << dialogs.shown[1];
  EXPECT_EQ(configuration.GetFallRateCoefficientB(), 15.0);
  // A "0" typed over the shown "0" is no change: A stays the standard one, as does C.
  EXPECT_TRUE(IsInvalidValue(configuration.GetCustomCoefficient(0)));
  EXPECT_TRUE(IsInvalidValue(configuration.GetCustomCoefficient(2)));

  // Ticking the box and OK without typing keeps the standard equation.
  CXSVProbeConfiguration untouched(XSVModels::XSV01);
  TXSVProbeConfigurationForm tick(untouched);
  QTimer::singleShot(0, &tick, [&] {
    tick.CheckBoxCalculateCustom->setChecked(true);
    tick.ButtonOK->click();
  });
  ASSERT_TRUE(tick.Execute(Mode::Full));
  EXPECT_TRUE(untouched.UsesStandardCoefficients());
}

// "No termination" and a stored depth off the list: shown as they are, stored as they are.
TEST(XSVConfigurationForm, TerminalDepthChoicesSurviveOK) {
  EditorGuard editor;
  for (double depth : {850.0, kNoTerminationDepth, 1200.0}) {
    SCOPED_TRACE(depth);
    CXSVProbeConfiguration configuration(XSVModels::XSV02);
    ASSERT_TRUE(configuration.SetCustomTerminalDepth(depth));
    TXSVProbeConfigurationForm form(configuration);
    QTimer::singleShot(0, &form, [&] {
      EXPECT_TRUE(form.CheckBoxCustomDepth->isChecked());
      form.ButtonOK->click();
    });
    ASSERT_TRUE(form.Execute(Mode::Full));
    EXPECT_EQ(configuration.GetTerminalDepth(), depth);
  }
  CXSVProbeConfiguration configuration(XSVModels::XSV01);
  TXSVProbeConfigurationForm form(configuration);
  QTimer::singleShot(0, &form, [&] {
    form.CheckBoxCustomDepth->setChecked(true);
    form.ComboBoxCustomTerminalDepth->setCurrentText(QStringLiteral("No termination"));
    form.ButtonOK->click();
  });
  ASSERT_TRUE(form.Execute(Mode::Full));
  EXPECT_TRUE(configuration.IsTerminationDisabled());
}

// Cancel leaves what was typed untaken in either edit; Set Default resets the configuration the dialog edits at
// once, so in the full edit (on a working copy) Cancel discards it and in the coefficients-only edit (on the
// drop's own configuration) it stays. Nothing in the read-only view changes the configuration.
TEST(XSVConfigurationForm, CancelAndReadOnlyChangeNothing) {
  EditorGuard editor;
  struct Case {
    Mode mode;
    bool setDefault;
    double coefficientB;
    bool standardDepth;
  };
  const Case cases[] = {{Mode::Full, false, 6.0, false},
                        {Mode::Full, true, 6.0, false},
                        {Mode::CoefficientsOnly, false, 6.0, false},
                        {Mode::CoefficientsOnly, true, 5.367, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.setDefault ? " with Set Default" : ""));
    CXSVProbeConfiguration configuration(XSVModels::XSV01);
    configuration.SetName("Bay");
    ASSERT_TRUE(configuration.SetCustomCoefficientB(6.0));
    ASSERT_TRUE(configuration.SetCustomTerminalDepth(300.0));
    QTimer::singleShot(0, [&c] {
      auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      for (QPushButton* b : form->findChildren<QPushButton*>())
        if (c.setDefault && b->text() == QStringLiteral("Set Default")) b->click();
      for (QLineEdit* e : form->findChildren<QLineEdit*>()) e->setText(QStringLiteral("9"));
      form->reject();
    });
    EXPECT_FALSE(c.mode == Mode::Full ? configuration.Configure() : configuration.EditCoefficients());
    EXPECT_EQ(configuration.GetFallRateCoefficientB(), c.coefficientB);
    EXPECT_EQ(configuration.UsesStandardTerminalDepth(), c.standardDepth);
    EXPECT_EQ(configuration.GetName(), "Bay");
  }
  CXSVProbeConfiguration configuration(XSVModels::XSV01);
  configuration.SetName("Bay");
  ASSERT_TRUE(configuration.SetCustomCoefficientB(6.0));
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TXSVProbeConfigurationForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("XSV Probe Configuration - Bay (Read-only)"));
    for (QLineEdit* e : form->EditCustomDepthCoefficient) EXPECT_FALSE(e->isEnabled());
    EXPECT_FALSE(form->CheckBoxCalculateCustom->isEnabled());
    EXPECT_FALSE(form->ButtonSetDefault->isEnabled());
    form->EditCustomDepthCoefficient[1]->setText(QStringLiteral("9"));
    form->ButtonOK->click();
  });
  EXPECT_EQ(configuration.ShowReadOnly(), 1);
  EXPECT_EQ(configuration.GetFallRateCoefficientB(), 6.0);

  // The coefficients-only edit takes new coefficients on OK, never the terminal depth.
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TXSVProbeConfigurationForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->CheckBoxCustomDepth->isEnabled());
    form->EditCustomDepthCoefficient[1]->setText(QStringLiteral("5.5"));
    form->ButtonOK->click();
  });
  EXPECT_TRUE(configuration.EditCoefficients());
  EXPECT_EQ(configuration.GetFallRateCoefficientB(), 5.5);
  EXPECT_TRUE(configuration.UsesStandardTerminalDepth());
}

// Set Default in a drop's coefficients-only edit resets its configuration even when the dialog is then
// cancelled, and the profile is rebuilt with it: depths of the old coefficients would stand beside the
// standard ones the drop now names.
TEST(XSVConfigurationForm, SetDefaultThenCancelRebuildsTheDropsProfile) {
  EditorGuard editor;
  CProbeDropFile::CProgressDisplay progress;
  drop_config_test::CTestRun run;
  CXSVProbeConfiguration prototype(XSVModels::XSV01);
  CXSVProbeDrop drop(&run.application, prototype);
  frequency_test::CFakeFrequencyDropFile file;
  file.rows = 60;
  for (std::uint32_t i = 0; i < file.rows; ++i) file.velocities.push_back(1480.0);
  drop.SetInformation(file, progress);
  ASSERT_TRUE(drop.GetXSVConfiguration().SetCustomCoefficientB(6.0));
  drop.GetXSVProcessing().Reprocess();
  const auto& records = drop.GetXSVProcessing().GetRecordQueue();
  ASSERT_EQ(records.size(), 60u);
  ASSERT_NEAR(records[10].GetDepthCustom(), 6.0 - 0.001476, 1e-9);
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TXSVProbeConfigurationForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->ButtonSetDefault->click();
    form->reject();
  });
  EXPECT_FALSE(drop.EditCoefficients());
  EXPECT_TRUE(drop.GetXSVConfiguration().UsesStandardCoefficients());
  EXPECT_NEAR(records[10].GetDepthCustom(), 5.367 - 0.001476, 1e-9);
}

}  // namespace
