/*
 * Drives the question, message, input, folder and document functions through real Qt dialogs and
 * checks what the user would see and what the caller gets back. A dialog call blocks in its own
 * event loop, so a ModalScript has to be filled before the call; its timer then runs the steps
 * inside that loop, where they check the dialog and end it. Finished() afterwards shows that the
 * expected dialog did appear. Opened documents go to a UrlRecorder instead of a program.
 */
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "foundation/program_folders.h"
#include "foundation/ui/foundation_message_boxes.h"
#include "foundation/ui/foundation_qt_user_interaction.h"
#include "foundation/user_interaction.h"
#include "modal_script.h"
#include "support/test_home.h"
#include "url_recorder.h"

namespace {

class UserInteraction : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramTitle("Pelagon Test");
    // Removing the group key also removes every name stored below it. An answer remembered by an
    // earlier test or run would otherwise suppress the box, and its script step would never run.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Pelagon", "Pelagon").remove("DontShowMeThisDialogAgain");
  }
  void TearDown() override { SetProgramTitle(""); }

  CQtUserInteraction qt_;
};

// Presses the button with the role, checking caption and text first; -1 closes the box instead.
auto Answer(QMessageBox::StandardButton button, const QString& text, bool tick = false) {
  // Captured by value because the step runs after Answer has returned, when the string behind the
  // text reference may already be gone.
  return [=](QMessageBox* box) {
    EXPECT_EQ(box->windowTitle(), "Pelagon Test");
    EXPECT_EQ(box->text(), text);
    // The tick has to come before the button, whose click ends the dialog. It needs a box that has
    // a check box: checkBox() is null on others.
    if (tick) box->checkBox()->setChecked(true);
    if (button == QMessageBox::NoButton) box->reject();
    else box->button(button)->click();
  };
}

struct QuestionCase {
  bool okCancel;
  QMessageBox::StandardButton button;
  bool result;
};

TEST_F(UserInteraction, QuestionsAnswerTrueOnlyForYesOrOk) {
  const QuestionCase cases[] = {
      {false, QMessageBox::Yes, true},  {false, QMessageBox::No, false},    {false, QMessageBox::NoButton, false},
      {true, QMessageBox::Ok, true},    {true, QMessageBox::Cancel, false}, {true, QMessageBox::NoButton, false},
  };
  for (const QuestionCase& c : cases) {
    ModalScript script;
    script.Then<QMessageBox>(Answer(c.button, QString::fromUtf8("Close the drop at 20 \u00B0C?")));
    // The caller's text holds the degree sign as the single byte 0xB0, while the box must show
    // U+00B0, so the text is converted on its way to Qt. The literal is split because C is a hex
    // digit and would otherwise be read as part of the escape.
    const std::string text = "Close the drop at 20 \xB0" "C?";
    EXPECT_EQ(c.okCancel ? AskOkCancel(text) : AskYesNo(text), c.result);
    EXPECT_TRUE(script.Finished());
  }
  ModalScript script;
  script.Then<QMessageBox>(Answer(QMessageBox::Ok, ""));
  ShowMessage(std::string());
  EXPECT_TRUE(script.Finished());
}

TEST_F(UserInteraction, ConfirmationCarriesItsOwnCaptionAndAQuestionIcon) {
  for (const auto& [button, result] : {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false},
                                       std::pair{QMessageBox::NoButton, false}}) {
    ModalScript script;
    // The init-capture makes a copy, since a C++17 lambda cannot capture a structured binding by
    // its name alone.
    script.Then<QMessageBox>([button = button](QMessageBox* box) {
      EXPECT_EQ(box->windowTitle(), "Confirm");
      EXPECT_EQ(box->icon(), QMessageBox::Question);
      EXPECT_EQ(box->text(), "Remove T-5?");
      if (button == QMessageBox::NoButton) box->reject();
      else box->button(button)->click();
    });
    EXPECT_EQ(ConfirmYesNo("Remove T-5?"), result);
    EXPECT_TRUE(script.Finished());
  }
}

TEST_F(UserInteraction, DontAskAgainIsKeptPerUserAndOnlyWithYes) {
  const std::string name = "{test-value}";
  {  // ticked with No: not remembered, the next question shows again
    ModalScript script;
    script.Then<QMessageBox>(Answer(QMessageBox::No, "Close?", true));
    EXPECT_FALSE(qt_.AskYesNoOrDontAsk("Close?", name));
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(FoundationUi::IsDontAskAgainSet(name));
  }
  {  // not ticked with Yes: not remembered either
    ModalScript script;
    script.Then<QMessageBox>(Answer(QMessageBox::Yes, "Close?"));
    EXPECT_TRUE(qt_.AskYesNoOrDontAsk("Close?", name));
    EXPECT_FALSE(FoundationUi::IsDontAskAgainSet(name));
  }
  {  // ticked with Yes: every later question of the name answers yes without a box
    ModalScript script;
    script.Then<QMessageBox>(Answer(QMessageBox::Yes, "Close?", true));
    EXPECT_TRUE(qt_.AskYesNoOrDontAsk("Close?", name));
    EXPECT_TRUE(script.Finished());
  }
  {
    // With no steps, the first poll would close a box at once and count it, so a zero here means
    // that none was seen.
    ModalScript none;
    EXPECT_TRUE(qt_.AskYesNoOrDontAsk("Another question?", name));
    EXPECT_EQ(none.Unexpected(), 0);
  }

  // Kept in the user's settings below the (temporary) HOME, nowhere else.
  const QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Pelagon", "Pelagon");
  EXPECT_TRUE(settings.fileName().startsWith(QString::fromStdString(pelagon_test::TemporaryHome() + "/")))
      << settings.fileName().toStdString();
  EXPECT_TRUE(QFile::exists(settings.fileName()));
  EXPECT_TRUE(settings.value("DontShowMeThisDialogAgain/{test-value}").toBool());

  // The system's own question name is another one and still asks.
  ModalScript script;
  script.Then<QMessageBox>(Answer(QMessageBox::No, "Close the drop?"));
  EXPECT_FALSE(AskYesNoOrDontAsk("Close the drop?"));
  EXPECT_TRUE(script.Finished());
}

struct InputCase {
  bool ok;
  const char* typed;
  const char* result;
};

TEST_F(UserInteraction, InputBoxesGiveTheTextOrTheDefault) {
  // With OK, the two bytes C2 B0 typed for the degree sign come back as the one byte B0. With
  // Cancel, the typed "edited" is dropped and the preset T5/20 is returned.
  for (const InputCase& c : {InputCase{true, "Ship 7 \xC2\xB0", "Ship 7 \xB0"}, InputCase{false, "edited", "T5/20"}}) {
    ModalScript script;
    script.Then<QInputDialog>([&](QInputDialog* dialog) {
      EXPECT_EQ(dialog->windowTitle(), "New element");
      EXPECT_EQ(dialog->labelText(), "Name:");
      EXPECT_EQ(dialog->textValue(), "T5/20");
      dialog->setTextValue(QString::fromUtf8(c.typed));
      if (c.ok) dialog->accept();
      else dialog->reject();
    });
    EXPECT_EQ(InputText("New element", "Name:", "T5/20"), c.result);
    EXPECT_TRUE(script.Finished());
  }

  // Cancel must leave the caller's string as it was, even though the text inside the dialog had
  // changed.
  std::string text = "keep";
  ModalScript script;
  script.Then<QInputDialog>([](QInputDialog* dialog) {
    dialog->setTextValue("changed");
    dialog->reject();
  });
  EXPECT_FALSE(InputQueryText("Caption", "Prompt", text));
  EXPECT_EQ(text, "keep");
}

TEST_F(UserInteraction, SelectFolderGivesAFolderWithSlash) {
  const std::string folder = pelagon_test::MakeTempDir("out");
  ModalScript script;
  script.Then<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Select the folder to which BUFR should be saved.");
    dialog->setDirectory(QString::fromStdString(folder));
    dialog->selectFile(QString::fromStdString(folder));
    // AcceptDialog calls accept() through QDialog; the call is virtual, so QFileDialog's own
    // override still runs on the selection.
    AcceptDialog(dialog);
  });
  EXPECT_EQ(SelectFolder("Select the folder to which BUFR should be saved."), folder + "/");
  EXPECT_TRUE(script.Finished());
}

TEST_F(UserInteraction, MinimizesTheMainWindow) {
  QMainWindow main;
  main.show();
  MinimizeMainForm();
  EXPECT_TRUE(main.windowState() & Qt::WindowMinimized);
}

TEST_F(UserInteraction, OpensDocumentsThroughTheDesktop) {
  // Must be in place before OpenWithShell, or the file URL would go to the real desktop.
  UrlRecorder desktop;
  const std::string folder = pelagon_test::MakeTempDir("docs");
  const std::string path = folder + "/drop log.txt";
  const QString before = QDir::currentPath();
  EXPECT_TRUE(OpenWithShell(path.c_str(), (folder + "/").c_str()));
  // A fatal check, since first() below needs a list that is not empty.
  ASSERT_EQ(desktop.opened.size(), 1);
  EXPECT_EQ(desktop.opened.first(), QUrl::fromLocalFile(QString::fromStdString(path)));
  // The program is started in the given working folder, and the program's own folder is back afterwards.
  EXPECT_EQ(QDir(desktop.folders.first()).canonicalPath(), QDir(QString::fromStdString(folder)).canonicalPath());
  EXPECT_EQ(QDir::currentPath(), before);
  EXPECT_FALSE(OpenWithShell("", ""));
  EXPECT_EQ(desktop.opened.size(), 1);
}

}  // namespace
