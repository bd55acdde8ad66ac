/*
 * Drives the file-name frame of the input and output file configurations with real Qt widgets, a
 * queued script answering each modal dialog as it opens. The fixture registers the screens and
 * makes a temporary folder; the helpers answer the file dialog and read back what a device wrote.
 * A chosen name is followed from the dialog into the configuration, the frame's label and finally
 * the file on disk. Handlers have to be queued before the click or call that opens their dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "devices/device.h"
#include "devices/device_file.h"
#include "devices/ui/comm_screens_qt.h"
#include "devices/ui/device_file_frame.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/modal_script.h"
#include "support/test_home.h"
#include "support/ui/form_design_check.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers the "Output File" dialog with folder/name, or cancels it when name is empty.
void ChooseFile(QFileDialog* dialog, const std::string& folder, const std::string& name) {
  EXPECT_EQ(dialog->windowTitle(), "Output File");
  if (name.empty()) {
    dialog->reject();
    return;
  }
  dialog->setDirectory(QString::fromStdString(folder));
  // The edit is found by the object name Qt's own file dialog gives it; a native dialog has no
  // such child, and the lookup would return null.
  dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(name));
  AcceptDialog(dialog);
}

class FileDeviceScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCommScreens();
    // The trailing slash lets the tests build full paths by plain concatenation, as in folder +
    // "first.dat".
    folder = pelagon_test::MakeTempDir("files") + "/";
  }
  // The registration outlives a single test, so it is taken back here.
  void TearDown() override { SetCommScreens(nullptr); }
  std::string folder;
};

// The output file's frame, shown where an owner puts it: "Browse..." gives the configuration its file at
// once, Cancel keeps the one it had, and the device made from the configuration writes into that file.
TEST_F(FileDeviceScreens, TheFrameHasItsDesign) {
  COutputFileConfiguration configuration;
  TDeviceConfigurationFileFrame frame(&configuration);
  FormDesignCheck::ExpectDesign(&frame, {.checkButtons = false, .client = QSize(435, 87), .exactClient = true},
                                "file frame");
  EXPECT_TRUE(frame.font().bold());
  EXPECT_FALSE(frame.LabelFileName->font().bold());
  EXPECT_EQ(frame.LabelFileNameLabel->pos(), QPoint(12, 13));
  EXPECT_GE(frame.LabelFileNameLabel->width(), frame.LabelFileNameLabel->sizeHint().width()) << "caption cut";
  EXPECT_EQ(frame.LabelFileName->y(), 13);
  // QRect::right() is left + width - 1, so a label at x 74 and 353 wide ends at 426.
  EXPECT_EQ(frame.LabelFileName->geometry().right(), 74 + 353 - 1);
  EXPECT_EQ(frame.ButtonSelectFileName->geometry(), QRect(10, 50, 105, 25));
}

TEST_F(FileDeviceScreens, OutputFileConfiguredThroughItsFrameWritesToTheChosenFile) {
  COutputFileConfiguration configuration;
  QWidget owner;
  owner.resize(500, 120);
  configuration.ShowFrame(&owner);
  auto* frame = qobject_cast<TDeviceConfigurationFileFrame*>(configuration.GetFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->parentWidget(), &owner);
  EXPECT_EQ(frame->geometry(), owner.contentsRect());
  EXPECT_EQ(frame->LabelFileNameLabel->text(), "File Name:");
  EXPECT_EQ(frame->ButtonSelectFileName->text(), "Browse...");
  EXPECT_EQ(frame->LabelFileName->text(), "");

  struct Step {
    const char* chosen;  // empty: cancelled
    const char* expected;
  };
  // The cancelled step sits between two choices, so it has an earlier name to keep; the last name
  // also has a space in it.
  const Step steps[] = {{"first.dat", "first.dat"}, {"", "first.dat"}, {"drop output.dat", "drop output.dat"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.chosen);
    ModalScript script;
    script.Then<QFileDialog>([&](QFileDialog* dialog) { ChooseFile(dialog, folder, step.chosen); });
    frame->ButtonSelectFileName->click();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(configuration.GetFileName(), folder + step.expected);
    EXPECT_EQ(frame->LabelFileName->text().toStdString(), folder + step.expected);
    EXPECT_EQ(configuration.GetDescription(), folder + step.expected);
  }

  std::unique_ptr<CDevice> device(configuration.CreateDevice());
  ASSERT_TRUE(device->Open());
  EXPECT_TRUE(device->Write("abc", 3, true, 0));
  EXPECT_TRUE(device->Write("defg", 4, true, 0));
  device->Close();
  // The second write continues after the first: 3 + 4 bytes give the 7 read back.
  EXPECT_EQ(ReadAll(folder + "drop output.dat"), "abcdefg");
  // Choosing a name creates nothing on disk; first.dat was replaced before a device was opened.
  EXPECT_FALSE(std::filesystem::exists(folder + "first.dat"));
}

// "File Configuration": its own frame, separate from the one the configuration holds; the name chosen in it
// is kept whether the dialog ends with OK or Cancel, and the held frame shows it too.
TEST_F(FileDeviceScreens, ApplyFrameChoosesTheFileInADialogOfItsOwn) {
  CInputFileConfiguration configuration;
  QWidget* held = configuration.GetFrame();  // made without a parent when none is held
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->parentWidget(), nullptr);
  // Cancel runs first, so the OK pass has to replace in-cancel.dat and neither pass can succeed on
  // a name left by the other.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    const std::string name = ok ? "in-ok.dat" : "in-cancel.dat";
    QString caption;
    bool ownFrame = false;
    ModalScript script;
    script
        .Then<CRuntimeControlDialog>([&](CRuntimeControlDialog* dialog) {
          caption = dialog->windowTitle();
          auto* frame = dialog->findChild<TDeviceConfigurationFileFrame*>();
          ownFrame = frame != nullptr && frame != held;
          // The click opens a second modal dialog, so it is put off until this handler has
          // returned and the script can move to its next step. The captures are copies because the
          // handler's locals are gone by then.
          QTimer::singleShot(0, dialog, [frame, dialog, ok] {
            frame->ButtonSelectFileName->click();
            if (ok)
              dialog->accept();
            else
              dialog->reject();
          });
        })
        .Then<QFileDialog>([&](QFileDialog* dialog) { ChooseFile(dialog, folder, name); });
    EXPECT_EQ(configuration.ApplyFrame(), ok);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(caption, "File Configuration");
    EXPECT_TRUE(ownFrame);
    EXPECT_EQ(configuration.GetFileName(), folder + name);
    EXPECT_EQ(qobject_cast<TDeviceConfigurationFileFrame*>(held)->LabelFileName->text().toStdString(), folder + name);
  }
  std::unique_ptr<CDeviceConfiguration> copy(configuration.Clone());
  EXPECT_EQ(copy->GetDescription(), folder + "in-ok.dat");
  EXPECT_EQ(copy->GetTypeId(), 6);
  // The held frame has no parent widget to delete it, so it is released here; held must not be
  // used afterwards.
  configuration.DestroyFrame();
}

}  // namespace
