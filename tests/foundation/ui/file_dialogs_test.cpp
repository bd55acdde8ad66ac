/*
 * Drives the file selection functions through real Qt dialogs and checks the paths they return. A
 * selection call blocks until its dialog closes, so each test first queues handlers on a
 * ModalScript, then makes the call, and the handler types, accepts or cancels while the call is
 * still running. The tests share the program-wide LastDialogFolder: some set it to fix the start
 * folder, others check whether a call changed it. Plain opening and saving return names as typed,
 * while saving with a filter completes the extension and asks before an existing file is chosen.
 */
#include <fstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "foundation/file_filter.h"
#include "foundation/program_folders.h"
#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_qt_user_interaction.h"
#include "foundation/ui/foundation_save_dialog.h"
#include "modal_script.h"
#include "support/test_home.h"

namespace {

// Gives each test two fresh folders, data_ with three .edf files and out_ empty, so a test can
// tell the remembered folder from the one chosen in the dialog. LastDialogFolder outlives a test,
// so it is cleared on both sides to keep one test's folder from becoming the next one's start.
class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    LastDialogFolder.clear();
    // The slash is part of the stored path: the tests build file names by plain concatenation and
    // compare LastDialogFolder with this exact string.
    data_ = pelagon_test::MakeTempDir("data") + "/";
    out_ = pelagon_test::MakeTempDir("out") + "/";
    for (const char* name : {"a.edf", "b.edf", "c.edf"}) std::ofstream(data_ + name) << "x";
  }
  void TearDown() override { LastDialogFolder.clear(); }

  // QDir leaves the slash off the end of an absolute path, so one is added here to match data_ and
  // out_.
  static QString Folder(QFileDialog* dialog) { return dialog->directory().absolutePath() + "/"; }
  // The edit is found by the object name it has in Qt's own widget dialog. A native system dialog
  // has no such child, and the null result would be dereferenced here and in Choose.
  static QString TypedName(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
  }
  // Chooses a name in a folder, optionally with a file type (index into the dialog's types), and presses OK.
  static void Choose(QFileDialog* dialog, const std::string& folder, const QString& name, int type = -1) {
    // The name goes in last, because in a save dialog Qt may rewrite the extension of the text
    // already in the edit when the filter changes. A type must be a valid index into the dialog's
    // filters; -1 leaves the filter as the dialog opened.
    dialog->setDirectory(QString::fromStdString(folder));
    if (type >= 0) dialog->selectNameFilter(dialog->nameFilters().at(type));
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
    AcceptDialog(dialog);
  }

  // The tests never use it by name; it only has to exist from before SetUp until after TearDown.
  CQtUserInteraction qt_;
  std::string data_;
  std::string out_;
};

TEST_F(FileDialogs, OpeningSeveralFilesAppendsThemAndRemembersTheirFolder) {
  std::vector<std::string> files{"kept"};
  {
    // Cancelling must leave both results alone: the caller's list keeps its one entry and no
    // folder is remembered. The block ends this script before the next one is made.
    ModalScript script;
    script.Then<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(SelectFilesToOpen("Open drops", files, "Drops (*.edf)|*.EDF"));
    EXPECT_EQ(files, std::vector<std::string>{"kept"});
    EXPECT_EQ(LastDialogFolder, "");
  }
  ModalScript script;
  script.Then<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Open drops");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    // The part after the bar becomes a second bracketed group behind the description, which is the
    // form Qt reads patterns from.
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Drops (*.edf) (*.EDF)"});
    // Qt takes several names in one edit when each is quoted and a space stands between them.
    Choose(dialog, data_, "\"a.edf\" \"b.edf\" \"c.edf\"");
  });
  EXPECT_TRUE(SelectFilesToOpen("Open drops", files, "Drops (*.edf)|*.EDF"));
  EXPECT_TRUE(script.Finished());
  // The chosen files go behind the entry that was there before, as full paths.
  EXPECT_EQ(files, (std::vector<std::string>{"kept", data_ + "a.edf", data_ + "b.edf", data_ + "c.edf"}));
  EXPECT_EQ(LastDialogFolder, data_);
}

// Names of several types typed under one type's filter: every name counts, in the order typed, also those
// the list does not show under the filter (the dialog itself answers only the files its list selected for
// the names) and one that names no file.
TEST_F(FileDialogs, OpeningSeveralFilesKeepsEveryNameTyped) {
  // A fourth file that the first filter hides, so the list below must settle at three rows, not
  // four.
  std::ofstream(data_ + "d.dta") << "x";
  std::vector<std::string> files;
  ModalScript script;
  script.Then<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(QString::fromStdString(data_));
    // The list fills from a thread of the file system model; as the operator does, type once it shows the
    // folder's files of the chosen type.
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    // Waits at most 500 times 10 ms, about 5 seconds. qWait runs the event loop, without which the
    // model's results would never reach the list.
    for (int poll = 0; poll < 500 && list->model()->rowCount(list->rootIndex()) < 3; ++poll)
      QTest::qWait(10);
    ASSERT_EQ(list->model()->rowCount(list->rootIndex()), 3);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    dialog->activateWindow();
    edit->setFocus();
    // Typed key by key, so the dialog reacts to each change as it does for an operator. Starting
    // with c.edf tells the typed order apart from the alphabetical one.
    QTest::keyClicks(edit, "\"c.edf\" \"a.edf\" \"d.dta\" \"gone.dta\"");
    AcceptDialog(dialog);
  });
  EXPECT_TRUE(SelectFilesToOpen("Open drops", files, "Drops (*.edf)|*.EDF|Old drops (*.dta)|*.DTA"));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(files, (std::vector<std::string>{data_ + "c.edf", data_ + "a.edf", data_ + "d.dta", data_ + "gone.dta"}));
}

// Opening a single file reads LastDialogFolder but does not write it: the file comes from out_,
// yet data_ is still remembered afterwards. Opening several files, in contrast, stores the folder
// used.
TEST_F(FileDialogs, OpeningOneFileStartsInTheLastFolderAndKeepsIt) {
  LastDialogFolder = data_;
  std::ofstream(out_ + "other.txt") << "x";
  ModalScript script;
  script.Then<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(Folder(dialog).toStdString(), data_);
    EXPECT_EQ(TypedName(dialog), "a.edf");
    Choose(dialog, out_, "other.txt");
  });
  EXPECT_EQ(SelectFileToOpen("Read locations", "Text (*.txt)|*.TXT", "a.edf"), out_ + "other.txt");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(LastDialogFolder, data_);

  // Cancelling gives an empty string, here also with no filter and no preset name.
  ModalScript cancel;
  cancel.Then<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(SelectFileToOpen("Read locations", "", ""), "");
}

// The dialog does not check that the file exists: the name typed comes back, for the reader to refuse.
TEST_F(FileDialogs, OpeningOneFileGivesBackANameOfNoFile) {
  ModalScript script;
  script.Then<QFileDialog>([&](QFileDialog* dialog) { Choose(dialog, out_, "missing.txt"); });
  EXPECT_EQ(SelectFileToOpen("Read locations", "Text (*.txt)|*.TXT", ""), out_ + "missing.txt");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(script.Unexpected(), 0);
}

// Only the opening dialog ignores the folder of its preset name. SelectFileToSave starts in the
// suggestion's folder if that exists, so the two must not share this step unchanged.
TEST_F(FileDialogs, APresetNameWithAFolderOfItsOwnStillStartsInTheLastFolder) {
  LastDialogFolder = data_;
  std::ofstream(out_ + "other.txt") << "x";
  ModalScript script;
  script.Then<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(Folder(dialog).toStdString(), data_);
    dialog->reject();
  });
  EXPECT_EQ(SelectFileToOpen("Read locations", "Text (*.txt)|*.TXT", out_ + "other.txt"), "");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(script.Unexpected(), 0);
}

// One suggestion for the save dialog with the folder and the name it should open with.
struct SuggestionCase {
  std::string suggestion;
  std::string folder;  // expected start folder; empty: not checked
  const char* name;
};

TEST_F(FileDialogs, SavingStartsFromTheSuggestion) {
  LastDialogFolder = data_;
  const SuggestionCase cases[] = {
      {out_ + "drop.edf", out_, "drop.edf"},                   // existing folder
      {out_ + "gone/drop.edf", data_, "drop.edf"},             // missing folder: the last folder
      {"drop.edf", data_, "drop.edf"},                         // no folder
      {out_, out_, ""},                                         // no file name
      {"", data_, ""},                                          // no suggestion: the last folder
  };
  // Each dialog is cancelled, so LastDialogFolder is still data_ for the later rows that fall back
  // on it.
  for (const SuggestionCase& c : cases) {
    ModalScript script;
    script.Then<QFileDialog>([&](QFileDialog* dialog) {
      EXPECT_EQ(Folder(dialog).toStdString(), c.folder) << c.suggestion;
      EXPECT_EQ(TypedName(dialog), c.name) << c.suggestion;
      dialog->reject();
    });
    EXPECT_EQ(SelectFileToSave("Save", "Drops (*.edf)|*.EDF", c.suggestion), "");
    EXPECT_TRUE(script.Finished());
  }
}

// Without a filter object the name comes back exactly as typed: "typed" gets no .edf although the
// filter shows that type, and exists.edf raises no overwrite question, which Unexpected would
// count. The folder is not remembered either.
TEST_F(FileDialogs, PlainSaveAddsNothingAndAsksNothing) {
  std::ofstream(out_ + "exists.edf") << "x";
  for (const char* name : {"typed", "exists.edf"}) {
    ModalScript script;
    script.Then<QFileDialog>([&](QFileDialog* dialog) { Choose(dialog, out_, name); });
    EXPECT_EQ(SelectFileToSave("Save", "Drops (*.edf)|*.EDF", ""), out_ + name);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(script.Unexpected(), 0);
  }
  EXPECT_EQ(LastDialogFolder, "");
}

// The order of the Add calls sets the indices the tests below use: 0 is .dta and 1 is .txt.
MetFileIO::CFileFilter DropTypes() {
  MetFileIO::CFileFilter filter;
  filter.Add({".dta", "Drop data"}).Add({".txt", "Drop text"});
  return filter;
}

// A typed name, the index of the chosen type in DropTypes, and the file name that should come
// back.
struct TypeCase {
  const char* typed;
  int type;
  const char* saved;
};

// The extension is added unless the name already ends in that of the chosen type, compared without
// regard to case. So "drop.txt" under type 0 becomes "drop.txt.dta", while "DROP.DTA" stays as it
// is, capitals included. None of these files exists, so no overwrite question needs a handler.
TEST_F(FileDialogs, SavingWithAFilterAppendsTheChosenTypesExtension) {
  const TypeCase cases[] = {
      {"drop", 0, "drop.dta"},          {"drop.txt", 0, "drop.txt.dta"}, {"DROP.DTA", 0, "DROP.DTA"},
      {"drop.dta", 1, "drop.dta.txt"},  {"drop.TXT", 1, "drop.TXT"},
  };
  for (const TypeCase& c : cases) {
    ModalScript script;
    script.Then<QFileDialog>([&](QFileDialog* dialog) { Choose(dialog, out_, c.typed, c.type); });
    EXPECT_EQ(SelectFileToSaveWithFilter("Save drop", DropTypes(), ""), out_ + c.saved) << c.typed;
    EXPECT_TRUE(script.Finished());
  }
}

TEST_F(FileDialogs, SavingWithAFilterPreselectsTheSuggestionsType) {
  LastDialogFolder = data_;
  // The first suggestion has an existing folder and an upper-case extension, giving type 1 in
  // out_. The second names a missing folder, so its type 0 still counts but the dialog starts in
  // data_.
  for (const std::string& suggestion : {out_ + "drop.TXT", out_ + "missing/drop.dta"}) {
    ModalScript script;
    script.Then<QFileDialog>([&](QFileDialog* dialog) {
      const bool text = suggestion.ends_with(".TXT");
      EXPECT_EQ(FoundationUi::SelectedTypeIndex(*dialog), text ? 1 : 0);
      EXPECT_EQ(Folder(dialog).toStdString(), text ? out_ : data_);
      EXPECT_EQ(dialog->windowTitle(), "Save drop");
      dialog->reject();
    });
    EXPECT_EQ(SelectFileToSaveWithFilter("Save drop", DropTypes(), suggestion), "");
    EXPECT_TRUE(script.Finished());
  }
}

TEST_F(FileDialogs, AnExistingFileIsOverwrittenOnlyWhenTheOperatorAgrees) {
  // The title is the caption of the question box. It is set back to empty at the end, as it would
  // otherwise stay for later tests.
  SetProgramTitle("Pelagon Test");
  std::ofstream(out_ + "drop.dta") << "old";
  const QString question = QStringLiteral("drop.dta\n\nalready exists in folder\n\n") + QString::fromStdString(out_) +
                           QStringLiteral("\n\nShould this file be overwritten?");
  for (const bool agree : {false, true}) {
    ModalScript script;
    // Only "drop" is typed, so the question about drop.dta shows that the existence check runs on
    // the completed name.
    script.Then<QFileDialog>([&](QFileDialog* dialog) { Choose(dialog, out_, "drop", 0); });
    script.Then<QMessageBox>([&](QMessageBox* box) {
      EXPECT_EQ(box->text(), question);
      EXPECT_EQ(box->windowTitle(), "Pelagon Test");
      box->button(agree ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    // Answering No ends the selection with an empty result; the file dialog does not open a second
    // time.
    EXPECT_EQ(SelectFileToSaveWithFilter("Save drop", DropTypes(), ""), agree ? out_ + "drop.dta" : "");
    EXPECT_TRUE(script.Finished());
  }
  std::ifstream kept(out_ + "drop.dta");
  std::string content;
  kept >> content;
  EXPECT_EQ(content, "old");  // the dialog never writes

  // With no file of that name, ConfirmOverwrite agrees at once and opens no box.
  ModalScript none;
  EXPECT_TRUE(ConfirmOverwrite(out_ + "new.dta"));
  EXPECT_EQ(none.Unexpected(), 0);
  SetProgramTitle("");
}

}  // namespace
