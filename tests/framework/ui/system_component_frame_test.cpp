#include <gtest/gtest.h>

#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QImage>
#include <QLabel>
#include <QSet>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/framework_fakes.h"
#include "framework/ui/system_component_list.h"
#include "support/test_home.h"
#include "support/ui/clipped_texts.h"

namespace {

class CTestListFrame : public CNavigableSystemComponentListFrame<CTestElement, CTestManager> {
 public:
  using CNavigableSystemComponentListFrame::CNavigableSystemComponentListFrame;
  bool ConfirmReplaceWithDefaultSet() override { return false; }
};

QStringList Rows(TSystemComponentFrame* frame) {
  QStringList rows;
  for (int i = 0; i < frame->ListView->topLevelItemCount(); ++i) rows << frame->ListView->topLevelItem(i)->text(0);
  return rows;
}

TEST(SystemComponentFrameUi, RowsFollowTheManagerAndItsDisplayOrder) {
  ScriptedUser user;
  CTestManager manager;
  manager.SetConfigurationFolder(pelagon_test::MakeTempDir("frames") + "/");
  for (const char* name : {"B", "A", "C"}) manager.AddElement(std::make_shared<CTestElement>(name));
  CTestListFrame list(&manager);
  list.FillList();
  TSystemComponentFrame* frame = list.GetFrame();
  EXPECT_EQ(Rows(frame), (QStringList{"B (default)", "A", "C"}));

  frame->SelectId(manager.GetElementId("C"));
  QTest::mouseClick(static_cast<TNavigableSystemComponentFrame*>(frame)->ButtonMoveUp, Qt::LeftButton);
  EXPECT_EQ(Rows(frame), (QStringList{"B (default)", "C", "A"}));
  EXPECT_EQ(frame->SelectedId(), manager.GetElementId("C"));

  // In a navigable list "Make Default Item" is the default-set operation: refused here, it changes nothing
  // and marks no row.
  QTest::mouseClick(frame->ButtonSetDefault, Qt::LeftButton);
  EXPECT_EQ(Rows(frame), (QStringList{"B (default)", "C", "A"}));
  EXPECT_EQ(manager.GetDefaultElementName(), "B");

  user.typed = {"Cee"};
  QTest::mouseClick(frame->ButtonRename, Qt::LeftButton);
  EXPECT_EQ(Rows(frame), (QStringList{"B (default)", "Cee", "A"}));

  QTest::mouseClick(frame->ButtonConfigure, Qt::LeftButton);
  EXPECT_EQ(manager.FindByName("Cee")->configured, 1);

  user.yes = true;
  QTest::mouseClick(frame->ButtonRemove, Qt::LeftButton);
  EXPECT_EQ(user.questions.back(), "Remove Cee?");
  EXPECT_EQ(Rows(frame), (QStringList{"B (default)", "A"}));
  EXPECT_FALSE(manager.NameExists("Cee"));
  // The row below the removed one is selected; the last row's removal selects the one above.
  EXPECT_EQ(frame->SelectedId(), manager.GetElementId("A"));
  QTest::mouseClick(frame->ButtonRemove, Qt::LeftButton);
  EXPECT_EQ(Rows(frame), (QStringList{"B (default)"}));
  EXPECT_EQ(frame->SelectedId(), manager.GetElementId("B"));
  // Each row's second cell is its element's type, for the lists that show a "Type" column.
  EXPECT_EQ(frame->ListView->topLevelItem(0)->text(1).toStdString(), manager.FindByName("B")->GetTypeName());
}

// Every button caption shows whole at the desktop's font ("Set Up Default Set..." is the widest), and the
// list keeps clear of the buttons.
TEST(SystemComponentFrameUi, ButtonCaptionsShowWhole) {
  CTestManager manager;
  manager.SetConfigurationFolder(pelagon_test::MakeTempDir("frames") + "/");
  CTestListFrame list(&manager);
  TSystemComponentFrame* frame = list.GetFrame();
  EXPECT_EQ(pelagon_test::ClippedTexts(*frame), std::vector<std::string>{});
  EXPECT_LT(frame->ListView->geometry().right(), frame->ButtonAdd->x());
}

TEST(SystemComponentFrameUi, ContainerDialogsLeaveTheFrameIntact) {
  QWidget* frame = new QWidget;
  frame->resize(700, 162);
  {
    TSystemComponentContainerFormOKCancel dialog(frame);
    EXPECT_EQ(dialog.size(), QSize(710, 262));
    EXPECT_EQ(frame->parentWidget(), &dialog);
    EXPECT_EQ(frame->pos(), QPoint(5, 0));
    // Neither button is the dialog's default: Return in the hosted list does not close the dialog.
    EXPECT_FALSE(dialog.ButtonOK->isDefault());
    EXPECT_FALSE(dialog.ButtonCancel->isDefault());
    // No button is the cancel button either: Escape leaves the dialog open.
    bool openAfterEscape = false;
    QTimer::singleShot(0, &dialog, [&dialog, &openAfterEscape] {
      QTest::keyClick(&dialog, Qt::Key_Escape);
      openAfterEscape = dialog.isVisible();
      dialog.ButtonOK->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(openAfterEscape);
  }
  EXPECT_EQ(frame->parentWidget(), nullptr);
  {
    TSystemComponentContainerFormClose dialog(frame);
    bool openAfterEscape = false;
    QTimer::singleShot(0, &dialog, [&dialog, &openAfterEscape] {
      QTest::keyClick(&dialog, Qt::Key_Escape);
      openAfterEscape = dialog.isVisible();
      dialog.ButtonClose->click();
    });
    EXPECT_EQ(dialog.exec(), 8);
    EXPECT_TRUE(openAfterEscape);
  }
  EXPECT_EQ(frame->parentWidget(), nullptr);
  delete frame;
}

// Neither dialog nor the list frame it hosts has a default button once shown: Return in the list presses
// nothing (Qt would otherwise make the frame's first button, "Add...", the default).
TEST(SystemComponentFrameUi, ReturnInAHostedListPressesNoButton) {
  auto* frame = new TSystemComponentFrame(nullptr);
  bool added = false;
  QObject::connect(frame->ButtonAdd, &QPushButton::clicked, [&added] { added = true; });
  for (int kind = 0; kind < 2; ++kind) {
    std::unique_ptr<QDialog> dialog;
    if (kind == 0)
      dialog = std::make_unique<TSystemComponentContainerFormClose>(frame);
    else
      dialog = std::make_unique<TSystemComponentContainerFormOKCancel>(frame);
    bool anyDefault = true, open = false;
    QTimer::singleShot(0, dialog.get(), [&, d = dialog.get()] {
      anyDefault = false;
      for (auto* button : d->findChildren<QPushButton*>()) anyDefault = anyDefault || button->isDefault();
      QTest::keyClick(frame->ListView, Qt::Key_Return);
      open = d->isVisible();
      d->done(0);
    });
    dialog->exec();
    EXPECT_FALSE(anyDefault) << kind;
    EXPECT_TRUE(open) << kind;
    EXPECT_FALSE(added) << kind;
  }
  delete frame;
}

// The colours found under a control of a hosted frame in a grab of the whole dialog.
QSet<QRgb> ColoursUnder(QDialog& dialog, QWidget* control) {
  dialog.show();
  const QImage image = dialog.grab().toImage();
  const QRect rect(control->mapTo(&dialog, QPoint(0, 0)), control->size());
  QSet<QRgb> colours;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) colours.insert(image.pixel(x, y));
  return colours;
}

// A hosted frame is coloured black, yet the text a frame draws straight on itself stays readable.
TEST(SystemComponentFrameUi, ContainerDialogsColourTheFrameBlackAndKeepItsTextsReadable) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QDialog>(QWidget*)> make;
  };
  const Case cases[] = {
      {"close", [](QWidget* f) { return std::make_unique<TSystemComponentContainerFormClose>(f); }},
      {"OK/Cancel", [](QWidget* f) { return std::make_unique<TSystemComponentContainerFormOKCancel>(f); }},
  };
  for (const Case& c : cases) {
    auto frame = std::make_unique<QWidget>();
    frame->resize(300, 120);
    auto* note = new QLabel(QStringLiteral("Additional units are found by a search"), frame.get());
    note->setGeometry(10, 10, 280, 20);
    {
      std::unique_ptr<QDialog> dialog = c.make(frame.get());
      EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(Qt::black)) << c.name;
      EXPECT_GT(ColoursUnder(*dialog, note).size(), 1) << c.name << ": the note's text is drawn on its background";
    }
    EXPECT_EQ(frame->parentWidget(), nullptr) << c.name;
  }
}

}  // namespace
