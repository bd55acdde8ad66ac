// The XCTD configuration dialogs: lists, and OK keeping a stored value that no list item carries.
#include <gtest/gtest.h>

#include "probes/xctd/probe_xctdtsk_configuration.h"
#include "probes/xctd/ui/probe_xctdtsk_configuration_form.h"

namespace {

TEST(XCTDConfigurationForm, MinimumConductivityRoundTrips) {
  struct Case {
    double stored;
    const char* shown;
    double afterOK;
  };
  const Case cases[] = {{15.0, "15", 15.0}, {40.0, "40", 40.0}, {55.0, "55", 55.0}, {15.7, "15.7", 15.7}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stored);
    CXCTDTSK01ProbeConfiguration c;
    ASSERT_TRUE(c.SetMinimumConductivity(k.stored));
    TXCTDTSKProbeConfigurationForm form(c);
    form.LoadFromConfiguration();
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
  form.ComboBoxMinimumConductivityToDetectLaunch->setCurrentIndex(20);
  form.StoreToConfiguration();
  EXPECT_EQ(c.GetMinimumConductivity(), 20.0);
  form.ButtonSetDefaultsClick();  // acts on the configuration at once
  EXPECT_EQ(c.GetMinimumConductivity(), 15.0);
  EXPECT_EQ(form.ComboBoxMinimumConductivityToDetectLaunch->currentText(), QStringLiteral("15"));
}

TEST(XCTDConfigurationForm, AirSignalLevels) {
  CXCTDTSK01AirProbeConfiguration c;
  TXCTDTSKProbeConfigurationForm form(c);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("XCTD Air Configuration"));
  EXPECT_EQ(form.ComboBoxMinimumConductivityToDetectLaunch, nullptr);
  ASSERT_EQ(form.ComboBoxLaunchTone->count(), 100);
  EXPECT_EQ(form.ComboBoxLaunchTone->itemText(0), QStringLiteral("0.01"));
  EXPECT_EQ(form.ComboBoxLaunchTone->itemText(99), QStringLiteral("1.00"));
  c.SetLaunchTone(42);
  form.LoadFromConfiguration();
  EXPECT_EQ(form.ComboBoxLaunchTone->currentText(), QStringLiteral("0.42"));
  EXPECT_EQ(form.ComboBoxLaunchReductionFactor->currentText(), QStringLiteral("1.00"));
  form.ComboBoxInitialSignalLevel->setCurrentIndex(9);
  form.StoreToConfiguration();
  EXPECT_EQ(c.GetInitialSignalLevel(), 10u);
  EXPECT_EQ(c.GetLaunchTone(), 42u);
}

}  // namespace
