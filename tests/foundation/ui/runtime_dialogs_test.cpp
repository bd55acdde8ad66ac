#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_message_boxes.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "modal_script.h"

namespace {

QPushButton* ButtonNamed(QWidget* dialog, const QString& caption) {
  for (auto* button : dialog->findChildren<QPushButton*>())
    if (button->text() == caption) return button;
  return nullptr;
}

struct OkCancelCase {
  const char* button;
  bool result;
};

TEST(ShowControlInOkCancelDialog, ReportsTheButtonAndGivesTheControlBack) {
  for (const OkCancelCase& c : {OkCancelCase{"OK", true}, OkCancelCase{"Cancel", false}}) {
    QWidget control;
    control.resize(300, 200);
    bool sawControl = false;
    ModalScript script;
    script.Then<CRuntimeControlDialog>([&](CRuntimeControlDialog* dialog) {
      sawControl = control.parent() == dialog && control.isVisible();
      EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Probe \u00B0C"));
      EXPECT_EQ(dialog->size(), QSize(325, 280));
      EXPECT_EQ(dialog->CancelButton()->geometry(), QRect(325 - 20 - 75, 280 - 20 - 25, 75, 25));
      EXPECT_EQ(dialog->OkButton()->geometry(), QRect(325 - 20 - 75 - 10 - 75, 280 - 20 - 25, 75, 25));
      EXPECT_TRUE(dialog->OkButton()->isDefault());
      QTest::keyClick(dialog, Qt::Key_Escape);  // no cancel button: Escape does nothing
      EXPECT_TRUE(dialog->isVisible());
      QTest::mouseClick(ButtonNamed(dialog, c.button), Qt::LeftButton);
    });
    EXPECT_EQ(ShowControlInOkCancelDialog(&control, "Probe \xB0" "C"), c.result) << c.button;
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(sawControl);
    EXPECT_EQ(control.parent(), nullptr);
  }
}

// The dialog opens on the first button of its tab order, and Enter presses the button that has the focus (the
// default one only while the focus is elsewhere): Enter on an opened dialog is never an unmeant OK.
TEST(ShowControlInOkCancelDialog, OpensOnCancelAndEnterPressesTheFocusedButton) {
  struct EnterCase {
    const char* focused;  // nullptr: the focus stays where the dialog put it
    bool result;
  };
  for (const EnterCase& c : {EnterCase{nullptr, false}, EnterCase{"OK", true}, EnterCase{"edit", true}}) {
    QWidget control;
    control.resize(300, 200);
    auto* edit = new QLineEdit(&control);
    QString openedOn;
    ModalScript script;
    script.Then<CRuntimeControlDialog>([&](CRuntimeControlDialog* dialog) {
      if (auto* button = qobject_cast<QPushButton*>(dialog->focusWidget())) openedOn = button->text();
      QWidget* target = dialog->focusWidget();
      if (c.focused) target = std::string(c.focused) == "OK" ? static_cast<QWidget*>(dialog->OkButton()) : edit;
      target->setFocus();
      QTest::keyClick(target, Qt::Key_Return);
    });
    EXPECT_EQ(ShowControlInOkCancelDialog(&control, "Settings"), c.result) << (c.focused ? c.focused : "as opened");
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(openedOn, QString("Cancel"));
  }
}

TEST(ShowControlInCloseDialog, EnterOnTheFocusedCloseButtonCloses) {
  QWidget control;
  control.resize(100, 50);
  ModalScript script;
  script.Then<CRuntimeControlDialog>([&](CRuntimeControlDialog* dialog) {
    EXPECT_EQ(dialog->focusWidget(), dialog->CancelButton());
    QTest::keyClick(dialog->CancelButton(), Qt::Key_Return);
  });
  ShowControlInCloseDialog(&control, "Settings");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(script.Unexpected(), 0);
}

TEST(ShowControlInCloseDialog, HasOneCloseButtonWhereCancelWouldBe) {
  QWidget holder;
  auto* control = new QWidget(&holder);
  control->resize(100, 50);
  auto* edit = new QLineEdit(control);
  ModalScript script;
  script.Then<CRuntimeControlDialog>([&](CRuntimeControlDialog* dialog) {
    EXPECT_EQ(dialog->OkButton(), nullptr);
    EXPECT_EQ(ButtonNamed(dialog, "Close"), dialog->CancelButton());
    EXPECT_EQ(dialog->CancelButton()->geometry(), QRect(125 - 95, 130 - 45, 75, 25));
    // Close is no default button: Enter in the control does not close the dialog.
    edit->setFocus();
    EXPECT_FALSE(dialog->CancelButton()->isDefault());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
  });
  ShowControlInCloseDialog(control, "Settings");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(control->parent(), nullptr);
  delete control;
}

// A dialog opened while another one is in front belongs to that one (so the window manager keeps it above it,
// and the first never drops behind the main window); with no dialog open it belongs to the main window.
TEST(DialogOwner, DialogsOpenedFromADialogBelongToIt) {
  QMainWindow main;
  main.show();
  QDialog outer(&main);
  QWidget control;
  control.resize(100, 50);
  std::vector<QWidget*> owners;
  auto noteOwner = [&owners](QWidget* dialog) {
    owners.push_back(dialog->parentWidget());
    if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
  };
  ModalScript script;
  script
      .Then<QDialog>([&](QDialog* dialog) {
        QTimer::singleShot(0, dialog, [&control, dialog] {
          ShowControlInOkCancelDialog(&control, "Inner");
          FoundationUi::ShowMessageBox(QStringLiteral("A message"));
          SelectFileToSave("Output File", "", "");
          dialog->reject();
        });
      })
      .Then<CRuntimeControlDialog>(noteOwner)
      .Then<QMessageBox>(noteOwner)
      .Then<QFileDialog>(noteOwner)
      .Then<CRuntimeControlDialog>(noteOwner);
  outer.exec();
  ShowControlInOkCancelDialog(&control, "From the main window");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(owners, (std::vector<QWidget*>{&outer, &outer, &outer, &main}));
}

}  // namespace
