/*
 * Checks how a frame of a check box, a combo box and a label carries a terminal depth from a probe
 * configuration to the screen and back. LoadFromConfiguration fills the controls and
 * StoreToConfiguration writes the choice; between the two, clicks change the controls alone. A new
 * frame stands at 1500 with the combo box disabled whatever the configuration holds, so the tests
 * load before they read or store a choice. Each test builds its own configuration, and the frame
 * works on that object.
 */
#include <gtest/gtest.h>

#include "probes/probe_configuration_test_fakes.h"
#include "probes/ui/probe_configuration_depth_frame.h"

using probes_test::CTestProbeConfiguration;

namespace {

// The row is picked by its position, so reordering the built-in table changes the probe under
// test. The standard depth does not come from here: each test passes its own.
const ProbeTypeRow& Xctd01() { return kBuiltInProbeTypes[10]; }

TEST(ProbeDepthFrame, ListHoldsTheDepthsAndNoTermination) {
  CTestProbeConfiguration configuration(Xctd01(), 1000.0);
  TProbeDepthConfigurationFrame frame(configuration);
  // 241 depths from 100 to 2500, which fits steps of 10 (2400 / 10 + 1), and "No termination" as
  // the last item at index 241.
  ASSERT_EQ(frame.ComboBoxCustomDepth->count(), 242);
  EXPECT_EQ(frame.ComboBoxCustomDepth->itemText(0), "100");
  EXPECT_EQ(frame.ComboBoxCustomDepth->itemText(240), "2500");
  EXPECT_EQ(frame.ComboBoxCustomDepth->itemData(240).toInt(), 2500);
  EXPECT_EQ(frame.ComboBoxCustomDepth->itemText(241), "No termination");
  // The item's -1 is not kNoTerminationDepth itself: the load test below passes that constant
  // through its custom >= 0 condition. The frame has to translate between the two.
  EXPECT_EQ(frame.ComboBoxCustomDepth->itemData(241).toInt(), -1);
  EXPECT_EQ(frame.ComboBoxCustomDepth->currentText(), "1500");
  EXPECT_FALSE(frame.ComboBoxCustomDepth->isEnabled());
  EXPECT_EQ(frame.CheckBoxCustomDepth->text(), "Use custom terminal depth");
}

TEST(ProbeDepthFrame, LoadShowsTheConfiguration) {
  struct Case {
    double standard;
    double custom;  // negative: none
    const char* label;
    bool checked;
    const char* shown;
  };
  const Case cases[] = {{1000.0, -1, "1000 meters", false, "1000"},
                        {1850.0, -1, "1850 meters", false, "1850"},
                        {457.2, -1, "457.2 meters", false, "1500"},  // no item: the previous selection
                        {1000.0, kNoTerminationDepth, "1000 meters", true, "No termination"},
                        {1000.0, 2500.0, "1000 meters", true, "2500"},
                        {1000.0, 1234.5, "1000 meters", true, "1234.5"}};
  for (const Case& c : cases) {
    CTestProbeConfiguration configuration(Xctd01(), c.standard);
    // Setting a custom depth is what checks the box after the load; the cases with -1 skip it and
    // keep the standard depth.
    if (c.custom >= 0) configuration.SetCustomTerminalDepth(c.custom);
    TProbeDepthConfigurationFrame frame(configuration);
    frame.LoadFromConfiguration();
    EXPECT_EQ(frame.LabelDefaultTerminalDepth->text(), c.label) << c.standard;
    EXPECT_EQ(frame.CheckBoxCustomDepth->isChecked(), c.checked) << c.custom;
    EXPECT_EQ(frame.ComboBoxCustomDepth->isEnabled(), c.checked) << c.custom;
    EXPECT_EQ(frame.LabelCustomTerminalDepthLabel->isEnabled(), c.checked) << c.custom;
    EXPECT_EQ(frame.ComboBoxCustomDepth->currentText(), c.shown) << c.custom;
  }
}

TEST(ProbeDepthFrame, StoreWritesTheChoiceBack) {
  CTestProbeConfiguration configuration(Xctd01(), 1000.0);
  configuration.SetCustomTerminalDepth(kNoTerminationDepth);
  TProbeDepthConfigurationFrame frame(configuration);
  frame.LoadFromConfiguration();
  EXPECT_TRUE(frame.StoreToConfiguration());
  EXPECT_EQ(configuration.GetTerminalDepth(), kNoTerminationDepth);
  EXPECT_TRUE(configuration.IsTerminationDisabled());

  // findText gives -1 for a text it does not find, which would clear the selection, so the text
  // must match an item exactly.
  frame.ComboBoxCustomDepth->setCurrentIndex(frame.ComboBoxCustomDepth->findText("2500"));
  EXPECT_TRUE(frame.StoreToConfiguration());
  EXPECT_EQ(configuration.GetTerminalDepth(), 2500.0);
  EXPECT_FALSE(configuration.UsesStandardTerminalDepth());

  frame.CheckBoxCustomDepth->click();  // cleared by the user
  EXPECT_FALSE(frame.ComboBoxCustomDepth->isEnabled());
  frame.StoreToConfiguration();
  // With the box cleared the store drops the custom depth, although 2500 is still selected in the
  // disabled list.
  EXPECT_TRUE(configuration.UsesStandardTerminalDepth());
  EXPECT_EQ(configuration.GetTerminalDepth(), 1000.0);

  // A stored depth the list does not hold survives an untouched OK; reloading does not pile up items.
  configuration.SetCustomTerminalDepth(1234.5);
  TProbeDepthConfigurationFrame fresh(configuration);
  fresh.LoadFromConfiguration();
  fresh.LoadFromConfiguration();
  // 242 items and one added for 1234.5; the second load must find that item again instead of
  // adding another.
  EXPECT_EQ(fresh.ComboBoxCustomDepth->count(), 243);
  EXPECT_TRUE(fresh.StoreToConfiguration());
  EXPECT_EQ(configuration.GetTerminalDepth(), 1234.5);
  // Choosing a listed depth instead stores that one.
  fresh.ComboBoxCustomDepth->setCurrentIndex(fresh.ComboBoxCustomDepth->findText("800"));
  EXPECT_TRUE(fresh.StoreToConfiguration());
  EXPECT_EQ(configuration.GetTerminalDepth(), 800.0);
}

// Locking and unlocking act on the controls only. The configuration keeps its 800 through all the
// clicks because no store follows.
TEST(ProbeDepthFrame, ReadOnlyDisplayLocksTheCheckBoxOnly) {
  CTestProbeConfiguration configuration(Xctd01(), 1000.0);
  configuration.SetCustomTerminalDepth(800.0);
  TProbeDepthConfigurationFrame frame(configuration);
  frame.LoadFromConfiguration();
  frame.DisableCustomDepth();
  EXPECT_FALSE(frame.CheckBoxCustomDepth->isEnabled());
  frame.CheckBoxCustomDepth->click();  // a disabled box does not change
  EXPECT_TRUE(frame.CheckBoxCustomDepth->isChecked());
  frame.EnableCustomDepth();
  frame.CheckBoxCustomDepth->click();
  EXPECT_FALSE(frame.CheckBoxCustomDepth->isChecked());
  EXPECT_FALSE(frame.ComboBoxCustomDepth->isEnabled());
  EXPECT_EQ(configuration.GetTerminalDepth(), 800.0);  // nothing stored without a store
}

}  // namespace
