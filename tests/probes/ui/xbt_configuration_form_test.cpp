// The XBT probe configuration dialog: what it shows, what typing stores and what OK applies.
#include <gtest/gtest.h>

#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbt/ui/probe_xbt_configuration_form.h"

namespace {

bool Red(QLineEdit* edit) { return edit->property("invalid").toBool(); }

TEST(XBTConfigurationForm, ShowsTheConfiguration) {
  CXBTModelProbeConfiguration t7(XBTModels::T7);
  t7.SetName("Ship");
  TXBTProbeConfigurationForm form(t7);
  form.ShowConfiguration();
  EXPECT_EQ(form.GetCaptionText(true), QStringLiteral("XBT Probe Configuration - Ship (Read-only)"));
  EXPECT_EQ(form.LabelDefaultTerminalDepth->text(), QStringLiteral("760 meters"));
  EXPECT_FALSE(form.CheckBoxCustomDepth->isChecked());
  EXPECT_EQ(form.ComboBoxCustomTerminalDepth->currentText(), QStringLiteral("1500"));
  EXPECT_EQ(form.ComboBoxCustomTerminalDepth->count(), 21);
  EXPECT_EQ(form.LabelIGOSSDepthEquation->text(), QString::fromUtf8("0 + 6.691\u2219t - 0.00225\u2219t\u00B2"));
  EXPECT_EQ(form.EditSalinity->text(), QStringLiteral("30.0"));
  EXPECT_EQ(form.EditNoiseThreshold->text(), QStringLiteral("4.0"));
  EXPECT_EQ(form.EditAveragingWindow->text(), QStringLiteral("9"));

  CXBTModelProbeConfiguration t5(XBTModels::T5);
  TXBTProbeConfigurationForm t5Form(t5);
  t5Form.ShowConfiguration();
  EXPECT_EQ(t5Form.LabelIGOSSDepthEquation->text(), QStringLiteral("N/A"));
  EXPECT_FALSE(t5Form.LabelIGOSSDepthEquation->isEnabled());
}

// A custom terminal depth that the list does not hold (one taken from a stored drop) is shown and kept as
// it is; OK does not turn it into 1500 m.
TEST(XBTConfigurationForm, TerminalDepthChoices) {
  struct Case {
    double depth;
    QString shown;
  };
  const Case cases[] = {{457.2, QStringLiteral("457.2")},
                        {700.0, QStringLiteral("700")},
                        {kNoTerminationDepth, QStringLiteral("No termination")},
                        {0.0, QStringLiteral("0")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    CXBTModelProbeConfiguration configuration(XBTModels::T7);
    configuration.SetCustomTerminalDepth(c.depth);
    TXBTProbeConfigurationForm form(configuration);
    form.ShowConfiguration();
    EXPECT_TRUE(form.CheckBoxCustomDepth->isChecked());
    EXPECT_EQ(form.ComboBoxCustomTerminalDepth->currentText(), c.shown);
    form.ApplyToConfiguration();
    EXPECT_EQ(configuration.GetTerminalDepth(), c.depth);
    form.CheckBoxCustomDepth->setChecked(false);
    form.ApplyToConfiguration();
    EXPECT_TRUE(configuration.UsesStandardTerminalDepth());
  }
}

TEST(XBTConfigurationForm, TypedValuesPassTheSetters) {
  struct Case {
    const char* name;
    QLineEdit* TXBTProbeConfigurationForm::*edit;
    const char* text;
    bool red;
  };
  const Case cases[] = {
      {"window 9.7", &TXBTProbeConfigurationForm::EditAveragingWindow, "9.7", false},
      {"window 8", &TXBTProbeConfigurationForm::EditAveragingWindow, "8", true},
      {"window 0", &TXBTProbeConfigurationForm::EditAveragingWindow, "0", true},
      {"window 21", &TXBTProbeConfigurationForm::EditAveragingWindow, "21", false},
      {"window huge", &TXBTProbeConfigurationForm::EditAveragingWindow, "1e30", true},
      {"salinity 100.1", &TXBTProbeConfigurationForm::EditSalinity, "100.1", true},
      {"salinity 0", &TXBTProbeConfigurationForm::EditSalinity, "0", false},
      {"noise 10.5", &TXBTProbeConfigurationForm::EditNoiseThreshold, "10.5", true},
      {"noise letters", &TXBTProbeConfigurationForm::EditNoiseThreshold, "abc", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXBTModelProbeConfiguration configuration(XBTModels::T7);
    TXBTProbeConfigurationForm form(configuration);
    form.ShowConfiguration();
    (form.*c.edit)->setText(QString::fromLatin1(c.text));
    EXPECT_EQ(Red(form.*c.edit), c.red);
  }
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  TXBTProbeConfigurationForm form(configuration);
  form.ShowConfiguration();
  form.EditAveragingWindow->setText(QStringLiteral("9.7"));
  EXPECT_EQ(configuration.GetAveragingWindow(), 9u);
  form.CheckBoxCalculateCustom->setChecked(true);
  form.EditCustomDepthCoefficient[1]->setText(QStringLiteral("100"));
  EXPECT_EQ(configuration.GetFallRateCoefficientB(), 100.0);
  form.EditCustomDepthCoefficient[1]->setText(QStringLiteral("100.5"));
  EXPECT_TRUE(Red(form.EditCustomDepthCoefficient[1]));
  EXPECT_EQ(configuration.GetFallRateCoefficientB(), 100.0);
  form.EditCustomDepthCoefficient[2]->setText(QString());
  form.EditSalinity->setText(QStringLiteral("x"));
  EXPECT_EQ(form.CheckFields(), QStringLiteral("Custom Coefficient C\nSalinity (ppt)\n"));
  form.CheckBoxCalculateCustom->setChecked(false);
  EXPECT_EQ(form.CheckFields(), QStringLiteral("Salinity (ppt)\n"));
  form.ApplyToConfiguration();
  EXPECT_TRUE(configuration.UsesStandardCoefficients());
}

}  // namespace
