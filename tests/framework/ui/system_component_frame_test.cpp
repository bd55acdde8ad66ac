#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <memory>

#include "framework/framework_fakes.h"
#include "framework/ui/system_component_list.h"
#include "support/test_home.h"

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

  QTest::mouseClick(frame->ButtonSetDefault, Qt::LeftButton);
  EXPECT_EQ(Rows(frame), (QStringList{"B", "C (default)", "A"}));

  user.typed = {"Cee"};
  QTest::mouseClick(frame->ButtonRename, Qt::LeftButton);
  EXPECT_EQ(Rows(frame), (QStringList{"B", "Cee (default)", "A"}));

  QTest::mouseClick(frame->ButtonConfigure, Qt::LeftButton);
  EXPECT_EQ(manager.FindByName("Cee")->configured, 1);

  user.yes = true;
  QTest::mouseClick(frame->ButtonRemove, Qt::LeftButton);
  EXPECT_EQ(user.questions.back(), "Remove Cee?");
  EXPECT_EQ(Rows(frame), (QStringList{"B", "A"}));
  EXPECT_FALSE(manager.NameExists("Cee"));
}

TEST(SystemComponentFrameUi, ContainerDialogsLeaveTheFrameIntact) {
  QWidget* frame = new QWidget;
  frame->resize(700, 162);
  {
    TSystemComponentContainerFormOKCancel dialog(frame);
    EXPECT_EQ(dialog.size(), QSize(710, 262));
    EXPECT_EQ(frame->parentWidget(), &dialog);
    EXPECT_EQ(frame->pos(), QPoint(5, 0));
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.ButtonOK->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  }
  EXPECT_EQ(frame->parentWidget(), nullptr);
  {
    TSystemComponentContainerFormClose dialog(frame);
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.ButtonClose->click(); });
    EXPECT_EQ(dialog.exec(), 8);
  }
  EXPECT_EQ(frame->parentWidget(), nullptr);
  delete frame;
}

}  // namespace
