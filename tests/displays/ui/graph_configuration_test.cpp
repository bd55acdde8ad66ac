#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "dataset/artifacts_data_id.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/ui/graphgenerator_configuration_frame.h"
#include "displays/veruduvizez_display_factory.h"
#include "foundation/scripted_dialogs.h"

namespace {
namespace DataId = VerudUvizez::DataId;
}

TEST(GraphConfiguration, ProfilesAreAddedRemovedAndRenamedInPlace) {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CGraphGeneratorDisplay display(&manager, &factory);
  pelagon_test::CScriptedDialogs dialogs;
  TGraphGeneratorConfigurationFrame frame(&display);
  frame.LoadFromDisplay();
  EXPECT_FALSE(frame.CheckBoxDisplay->isEnabled());
  frame.ButtonRemoveProfileClick();
  EXPECT_EQ(dialogs.shown.back(), "message: There are no profiles to delete");

  frame.ButtonAddProfileClick();
  frame.ButtonAddProfileClick();
  frame.ButtonAddProfileClick();
  ASSERT_EQ(display.GetProfileCount(), 3u);
  EXPECT_TRUE(frame.CheckBoxDisplay->isEnabled());
  ASSERT_TRUE(frame.GetCurrentProfile());
  EXPECT_EQ(frame.GetCurrentProfile()->GetConfiguration().GetName(), "Profile 3");
  EXPECT_EQ(frame.LabelSelectedProfile->text().toStdString(), "Profile 3");

  // Removing the third row selects the second.
  frame.ButtonRemoveProfileClick();
  EXPECT_EQ(frame.GetCurrentProfile()->GetConfiguration().GetName(), "Profile 2");
  EXPECT_FALSE(display.HasProfile("Profile 3"));

  // A taken name is refused and asked again; a new one is accepted.
  dialogs.inputs = {"Profile 1", "Temperatures"};
  frame.ButtonRenameProfileClick();
  EXPECT_TRUE(display.HasProfile("Temperatures"));
  EXPECT_EQ(frame.ListView->topLevelItem(1)->text(0).toStdString(), "Temperatures");
  EXPECT_NE(std::find(dialogs.shown.begin(), dialogs.shown.end(),
                      "message: That name already exists. Please enter a new name."),
            dialogs.shown.end());
}

TEST(GraphConfiguration, AxisControlsWriteAtOnce) {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CGraphGeneratorDisplay display(&manager, &factory);
  display.NewProfile();
  TGraphGeneratorConfigurationFrame frame(&display);
  frame.LoadFromDisplay();
  CProfileConfiguration& c = frame.GetCurrentProfile()->GetConfiguration();
  // Not a number, the no-value mark, beyond the absolute range: red and kept; a good value is stored.
  for (const char* text : {"abc", "", "-9999999", "-500"}) {
    frame.Horizontal.Minimum->setText(QString::fromLatin1(text));
    EXPECT_EQ(c.GetHorizontalMinimum(), -2) << text;
    EXPECT_EQ(frame.Horizontal.Minimum->palette().color(QPalette::Base), QColor(255, 0, 0)) << text;
  }
  frame.Horizontal.Minimum->setText(QStringLiteral("4.5"));
  EXPECT_EQ(c.GetHorizontalMinimum(), 4.5);
  EXPECT_EQ(frame.Horizontal.Minimum->palette().color(QPalette::Base), QColor(255, 255, 255));

  struct Case {
    int index;
    int stored;
  };
  for (Case p : std::vector<Case>{{0, 12}, {1, 0}, {3, 4}, {5, 2}, {9, 10}, {12, 9}}) {
    frame.Horizontal.Position->setCurrentIndex(p.index);
    EXPECT_EQ(c.GetHorizontalAxisPosition(), p.stored) << p.index;
    EXPECT_EQ(TGraphGeneratorConfigurationFrame::HorizontalPositionToIndex(p.stored), p.index);
  }
  EXPECT_EQ(TGraphGeneratorConfigurationFrame::HorizontalPositionToIndex(99), 0);
  frame.Vertical.Position->setCurrentIndex(2);
  EXPECT_EQ(c.GetVerticalAxisPosition(), CProfileConfiguration::vapRight);
  frame.CheckBoxDisplay->setChecked(false);
  EXPECT_FALSE(c.GetDisplay());
  frame.CursorButtons[3]->setChecked(true);
  EXPECT_EQ(display.GetCursorMode(), 3u);
  if (const char* path = std::getenv("PELAGON_CONFIG_SCREENSHOT")) {
    frame.PageControl->setCurrentIndex(1);
    frame.resize(760, 620);
    frame.show();
    QApplication::processEvents();
    frame.grab().save(QString::fromLocal8Bit(path));
  }
}
