/*
 * Checks the folder dialog by letting a script operate it while the selector blocks, then looks at
 * the text that comes back. The conversion from the dialog's URLs to a folder text is also tested
 * directly, for choices that are not local folders.
 */
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <gtest/gtest.h>

#include "foundation/ui/foundation_directory_selector.h"
#include "modal_script.h"
#include "support/test_home.h"

namespace {

// Runs the selector once and returns its result. The script must be set up before Select, which
// does not return until the dialog closes. A null choice cancels the dialog, and the two optional
// pointers receive what it showed on opening.
std::string Choose(const std::string& start, const QString& choice, QString* shownTitle = nullptr,
                   QString* shownFolder = nullptr) {
  ModalScript script;
  script.Then<QFileDialog>([&](QFileDialog* dialog) {
    if (shownTitle) *shownTitle = dialog->windowTitle();
    // What accepting at once would choose: the folder selected when the dialog opens.
    if (shownFolder) *shownFolder = dialog->selectedFiles().value(0);
    if (choice.isNull()) {
      dialog->reject();
      return;
    }
    dialog->setDirectory(choice);
    dialog->selectFile(choice);
    AcceptDialog(dialog);
  });
  std::string result = CDirectorySelector().Select("Select a new directory for the configuration files.", start);
  // Proves that the dialog really appeared; otherwise an empty result could pass for a cancel.
  EXPECT_TRUE(script.Finished());
  return result;
}

TEST(DirectorySelector, ReturnsTheChosenFolderWithOneTrailingSlash) {
  const std::string start = pelagon_test::MakeTempDir("start");
  const std::string chosen = pelagon_test::MakeTempDir("chosen");
  QString title;
  QString shown;
  EXPECT_EQ(Choose(start + "/", QString::fromStdString(chosen), &title, &shown), chosen + "/");
  EXPECT_EQ(title, "Select a new directory for the configuration files.");
  // Compared as QDir objects, so a trailing separator makes no difference.
  EXPECT_EQ(QDir(shown), QDir(QString::fromStdString(start)));

  // The root already ends with its separator and must not become "//".
  EXPECT_EQ(Choose("", "/"), "/");

  // A start folder longer than 259 characters is preselected whole, and choosing it gives it back.
  const std::string deep = start + "/" + std::string(100, 'a') + "/" + std::string(100, 'b') + "/" +
                           std::string(100, 'c');
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(deep)));
  // Three names of 100 characters and their separators make 303 before the start folder is
  // counted.
  ASSERT_GT(deep.size(), 300u);
  EXPECT_EQ(Choose(deep, QString::fromStdString(deep), nullptr, &shown), deep + "/");
  EXPECT_EQ(QDir(shown), QDir(QString::fromStdString(deep)));
}

TEST(DirectorySelector, CancelOrNoFolderGivesAnEmptyText) {
  EXPECT_EQ(Choose("", QString()), "");

  // A choice that is not a folder of the file system counts as cancel.
  const std::string folder = pelagon_test::MakeTempDir("plain");
  const QString file = QString::fromStdString(folder + "/file.txt");
  // Opening for writing creates the file, and the temporary object closes it at once.
  QFile(file).open(QIODevice::WriteOnly);
  using FoundationUi::ChosenFolder;
  EXPECT_EQ(ChosenFolder({QUrl::fromLocalFile(QString::fromStdString(folder))}), folder + "/");
  EXPECT_EQ(ChosenFolder({QUrl::fromLocalFile(QString::fromStdString(folder + "/"))}), folder + "/");
  EXPECT_EQ(ChosenFolder({QUrl::fromLocalFile(file)}), "");
  EXPECT_EQ(ChosenFolder({QUrl::fromLocalFile(QString::fromStdString(folder + "/missing"))}), "");
  EXPECT_EQ(ChosenFolder({QUrl(QStringLiteral("smb://server/share"))}), "");
  EXPECT_EQ(ChosenFolder({}), "");
}

}  // namespace
