#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include "dataset/artifacts_data_id.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/ui/graphgenerator_configuration_frame.h"
#include "displays/veruduvizez_display_factory.h"
#include "foundation/scripted_dialogs.h"
#include "support/ui/clipped_texts.h"

namespace graph_configuration_test {

namespace {
namespace DataId = VerudUvizez::DataId;
}

// A graph display of no profile yet, over the real profile factory.
class GraphConfiguration : public ::testing::Test {
 protected:
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CGraphGeneratorDisplay display{&manager, &factory};
};

TEST_F(GraphConfiguration, ProfilesAreAddedRemovedAndRenamedInPlace) {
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

// The profile list's columns keep their widths whatever a profile's name; "Vertical Axis" takes the rest.
TEST_F(GraphConfiguration, ProfileColumnsKeepTheirWidths) {
  pelagon_test::CScriptedDialogs dialogs;
  TGraphGeneratorConfigurationFrame frame(&display);
  frame.LoadFromDisplay();
  frame.ButtonAddProfileClick();
  dialogs.inputs = {std::string(80, 'W')};
  frame.ButtonRenameProfileClick();
  frame.resize(900, 600);
  frame.PageControl->setCurrentIndex(1);
  frame.show();
  QApplication::processEvents();
  EXPECT_EQ(frame.ListView->columnWidth(0), 150);
  EXPECT_EQ(frame.ListView->columnWidth(1), 185);
  EXPECT_EQ(frame.ListView->columnWidth(2), frame.ListView->viewport()->width() - 335);
}

namespace {
// What typing does to an edit: a new text, marked as the operator's.
void Type(QLineEdit* edit, const char* text) {
  edit->setText(QString::fromLatin1(text));
  edit->setModified(true);
  emit edit->textEdited(edit->text());
}

bool ShowsRed(const QLineEdit* edit) { return edit->palette().color(QPalette::Base) == QColor(0xFF, 0x00, 0x00); }
bool ShowsWhite(const QLineEdit* edit) { return edit->palette().color(QPalette::Base) == QColor(0xFF, 0xFF, 0xFF); }
}  // namespace

// Typed ranges are read when the operator confirms them, never per keystroke: a half-typed "15" of "150"
// never reaches the profile. As it is typed an end turns red when the axis refuses it (no number, the
// no-value constant, outside the data's absolute range) and white when it takes it; a red end stores nothing
// and no message is shown; an end the operator did not touch keeps its exact stored value.
TEST_F(GraphConfiguration, TypedRangesAreStoredOnlyWhenConfirmed) {
  display.NewProfile();
  display.NewProfile();
  pelagon_test::CScriptedDialogs dialogs;
  TGraphGeneratorConfigurationFrame frame(&display);
  frame.LoadFromDisplay();
  ASSERT_EQ(frame.GetCurrentProfile()->GetConfiguration().GetName(), "Profile 1");
  CProfileConfiguration& c = frame.GetCurrentProfile()->GetConfiguration();
  ASSERT_TRUE(c.SetHorizontalMaximum(12.345678));
  frame.LoadFromDisplay();

  Type(frame.Horizontal.Minimum, "1");
  Type(frame.Horizontal.Minimum, "15");
  EXPECT_EQ(c.GetHorizontalMinimum(), -2) << "stored per keystroke";
  Type(frame.Vertical.Minimum, "100");
  for (const char* bad : {"abc", "", "-500", "4.5x", "1e999", "-9999999"}) {
    Type(frame.Horizontal.Minimum, bad);
    EXPECT_TRUE(ShowsRed(frame.Horizontal.Minimum)) << bad;
    frame.CommitRanges();
    EXPECT_EQ(c.GetHorizontalMinimum(), -2) << bad;
  }
  EXPECT_EQ(c.GetVerticalMinimum(), 100) << "a refused end keeps the others from nothing";
  EXPECT_TRUE(dialogs.shown.empty());

  Type(frame.Horizontal.Minimum, " 4.5 ");
  EXPECT_TRUE(ShowsWhite(frame.Horizontal.Minimum));
  Type(frame.Vertical.Maximum, "deep");
  frame.LoadFromDisplay();
  EXPECT_TRUE(ShowsWhite(frame.Vertical.Maximum)) << "enabling the controls gives the edits their white again";
  Type(frame.Horizontal.Minimum, " 4.5 ");
  frame.CommitRanges();
  EXPECT_EQ(c.GetHorizontalMinimum(), 4.5);
  EXPECT_EQ(c.GetHorizontalMaximum(), 12.345678) << "an untouched end was rewritten from its rounded text";

  // Leaving the profile confirms what was typed for it, a red end too: the other profile is reached.
  Type(frame.Horizontal.Maximum, "30");
  Type(frame.Vertical.Maximum, "deep");
  frame.ListView->setCurrentItem(frame.ListView->topLevelItem(1));
  EXPECT_EQ(frame.GetCurrentProfile()->GetConfiguration().GetName(), "Profile 2");
  EXPECT_EQ(c.GetHorizontalMaximum(), 30);
  EXPECT_TRUE(dialogs.shown.empty());
}

// The dialog's Close stores the typed ranges the axes take and closes, a red one left as it was.
TEST_F(GraphConfiguration, CloseStoresTheRangesTakenAndCloses) {
  display.NewProfile();
  pelagon_test::CScriptedDialogs dialogs;
  TGraphGeneratorConfigurationFrame frame(&display);
  const double before = (*display.ProfilesBegin())->GetConfiguration().GetVerticalMinimum();
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    QPushButton* close = nullptr;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == "Close") close = b;
    ASSERT_TRUE(close);
    Type(frame.Vertical.Minimum, "deep");
    Type(frame.Vertical.Maximum, "750");
    QTest::mouseClick(close, Qt::LeftButton);
  });
  frame.Execute();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ((*display.ProfilesBegin())->GetConfiguration().GetVerticalMaximum(), 750);
  EXPECT_EQ((*display.ProfilesBegin())->GetConfiguration().GetVerticalMinimum(), before);
}

// A line style's sample is drawn black, and white on the selected item.
TEST_F(GraphConfiguration, LineStyleSamplesTurnWhiteOnTheSelectedItem) {
  TGraphGeneratorConfigurationFrame frame(&display);
  QComboBox* list = frame.ComboBoxDefaultLineStyle;
  const int solidCircle = list->findData(0);
  ASSERT_GE(solidCircle, 0);
  const QIcon icon = list->itemIcon(solidCircle);
  const QImage normal = icon.pixmap(QSize(24, 16), 1.0, QIcon::Normal).toImage();
  const QImage selected = icon.pixmap(QSize(24, 16), 1.0, QIcon::Selected).toImage();
  EXPECT_EQ(QColor(normal.pixel(12, 8)), QColor(Qt::black));
  EXPECT_EQ(QColor(selected.pixel(12, 8)), QColor(Qt::white));
}

TEST_F(GraphConfiguration, AxisControlsWriteAtOnce) {
  display.NewProfile();
  TGraphGeneratorConfigurationFrame frame(&display);
  frame.LoadFromDisplay();
  CProfileConfiguration& c = frame.GetCurrentProfile()->GetConfiguration();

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

// Edits and lists are white where they take input; without a profile the profile's edits and lists take the
// frame's own colour, and white again once a profile is selected. Check boxes and radio buttons are bold.
TEST_F(GraphConfiguration, ProfileFieldsFollowTheirStateInColourAndOptionsAreBold) {
  pelagon_test::CScriptedDialogs dialogs;
  TGraphGeneratorConfigurationFrame frame(&display);
  frame.LoadFromDisplay();
  const QWidget* profileFields[] = {
      frame.Horizontal.Minimum, frame.Horizontal.Maximum, frame.Vertical.Minimum,  frame.Vertical.Maximum,
      frame.ComboBoxCurrentFlightColorName, frame.Horizontal.Position, frame.Vertical.Position, frame.Horizontal.Data,
      frame.Vertical.Data, frame.ComboBoxCurrentFlightLineStyle};
  const QColor own = frame.palette().color(QPalette::Window);
  ASSERT_NE(own, QColor(Qt::white));
  for (const QWidget* field : profileFields)
    EXPECT_EQ(field->palette().color(QPalette::Base), own) << field->metaObject()->className();
  EXPECT_EQ(frame.ComboBoxDefaultLineStyle->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(frame.Horizontal.Formats->palette().color(QPalette::Base), QColor(Qt::white));

  frame.ButtonAddProfileClick();
  for (const QWidget* field : profileFields)
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(Qt::white)) << field->metaObject()->className();

  const QWidget* bold[] = {frame.CheckBoxDisplay, frame.CheckBoxAutomaticallyScale, frame.CheckBoxDisplayDataPriorLaunch,
                           frame.CheckBoxDisplayDataAfterTermination, frame.Horizontal.ScaleLines,
                           frame.Vertical.ScaleLines, frame.CursorButtons[0], frame.HighlightButtons[3]};
  for (const QWidget* widget : bold) EXPECT_TRUE(widget->font().bold()) << widget->metaObject()->className();
  EXPECT_FALSE(frame.ColorBoxGutter->font().bold());
  EXPECT_FALSE(frame.Horizontal.Minimum->font().bold());
}

// Both pages at the dialog's size show every caption whole and give every box its height.
TEST_F(GraphConfiguration, PagesShowTheirTextsWholeAtTheirSize) {
  display.NewProfile();
  TGraphGeneratorConfigurationFrame frame(&display);
  frame.LoadFromDisplay();
  for (int page = 0; page < frame.PageControl->count(); ++page) {
    frame.PageControl->setCurrentIndex(page);
    frame.show();
    QApplication::processEvents();
    EXPECT_EQ(pelagon_test::ClippedTexts(frame), std::vector<std::string>{}) << page;
    for (QComboBox* box : frame.PageControl->currentWidget()->findChildren<QComboBox*>())
      EXPECT_GE(box->height(), box->minimumSizeHint().height()) << page;
  }
}

}  // namespace graph_configuration_test
