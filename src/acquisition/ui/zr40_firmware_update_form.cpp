/*
 * Gives the firmware update its window and its questions to the operator. One static object,
 * installed by RegisterFirmwareUpdateScreens, makes the progress window, asks for a switch change
 * and lets the operator choose a file. The window keeps no progress of its own: each call of Show
 * carries a complete state, which sets the texts, both bars and whether the window is seen.
 */
#include "acquisition/ui/zr40_firmware_update_form.h"

#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>
#include <cctype>

#include "foundation/program_folders.h"
#include "foundation/ui/foundation_dialog_owner.h"
#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_ui_text.h"

namespace {

class CQtFirmwareUpdateScreens : public CFirmwareUpdateScreens {
 public:
  // The window has no parent widget, so the returned pointer is its sole owner and destroying it
  // closes the window.
  std::unique_ptr<CFirmwareUpdateProgressView> CreateProgressView() override {
    return std::make_unique<TPelagonFirmwareUpdateTaskFormQt>();
  }
  // True only for Retry; Cancel, Escape and closing the box all give false.
  bool AskSwitchChange(const std::string& text) override {
    QMessageBox box(QMessageBox::Warning, ToQString(GetProgramTitle()), ToQString(text),
                    QMessageBox::Retry | QMessageBox::Cancel, DialogOwner());
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Retry;
  }
  // Returns an empty string when the operator cancels. The filter is expected as one
  // "caption|pattern" pair.
  std::string ChooseFile(const std::string& title, const std::string& filter, const std::string& fileName,
                         const std::string& folder) override {
    QFileDialog dialog(DialogOwner());
    // File names are case-sensitive here: offer the lower-case extension beside the upper-case one.
    std::string patterns = filter;
    // For example "Firmware|*.HEX" becomes "Firmware|*.HEX;*.hex". A pattern already in lower
    // case, or a filter without a bar, stays as it is.
    if (const auto bar = patterns.find('|'); bar != std::string::npos) {
      std::string pattern = patterns.substr(bar + 1);
      std::string lower = pattern;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower != pattern) patterns += ";" + lower;
    }
    FoundationUi::PrepareFileDialog(dialog, title, patterns);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The folder goes first, because a bare file name is resolved against the dialog's current
    // directory.
    dialog.setDirectory(PathToQString(folder));
    dialog.selectFile(PathToQString(fileName));
    if (dialog.exec() != QDialog::Accepted) return {};
    return FoundationUi::ChosenFile(dialog);
  }
};

}  // namespace

TPelagonFirmwareUpdateTaskFormQt::TPelagonFirmwareUpdateTaskFormQt() : QDialog(nullptr) {
  setWindowTitle(QStringLiteral("ZR40 Firmware Update"));
  // 315 pixels wide, or as wide as the longest line the labels (sized to their texts, at 32) show needs, with
  // as much room after it: Tahoma's substitute runs "Programming ZR40 program memory... (step 2 of 3)" past
  // the window's edge at 315.
  const QFontMetrics metrics(FormDesign::Tahoma());
  // A widest line of 240 gives 304, so the window stays at 315; one of 270 gives 334 and widens
  // it.
  int widest = 0;
  for (const char* line :
       {"Erasing ZR40 program memory... (step 1 of 3)", "Programming ZR40 program memory... (step 2 of 3)",
        "Verifying ZR40 program memory... (step 3 of 3)", "4294967295 of 2147483647 program memory bytes"})
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(line)));
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(), FormDesign::Border::Dialog, FormDesign::NoButtons,
             QSize(std::max(315, 32 + widest + 32), 161), FormDesign::Position::ScreenCentre});
  LabelProgress = new QLabel(this);
  LabelProgress->move(32, 15);
  ProgressBar = new QProgressBar(this);
  FormDesign::Place(ProgressBar, 32, 32, 250, 17);
  ProgressBar->setRange(0, 3);
  ProgressBar->setTextVisible(false);
  LabelOverallProgress = new QLabel(this);
  LabelOverallProgress->move(32, 58);
  ProgressBarOverall = new QProgressBar(this);
  FormDesign::Place(ProgressBarOverall, 32, 75, 250, 17);
  ProgressBarOverall->setRange(0, 4);
  ProgressBarOverall->setValue(0);
  ProgressBarOverall->setTextVisible(false);
}

// May be called repeatedly with any state; nothing is carried over from the call before.
void TPelagonFirmwareUpdateTaskFormQt::Show(const CFirmwareUpdateProgressState& state) {
  LabelProgress->setText(ToQString(state.progressText));
  // No layout manages the labels, so each must be resized after its text changes or a longer text
  // would be cut.
  LabelProgress->adjustSize();
  LabelOverallProgress->setText(ToQString(state.overallText));
  LabelOverallProgress->adjustSize();
  // The range must be set before the value, since a progress bar ignores a value outside its
  // current range: with 0 to 3 still set, a position of 500 would be lost. A maximum below the
  // minimum is raised to it.
  ProgressBar->setRange(static_cast<int>(state.minimum), static_cast<int>(std::max(state.maximum, state.minimum)));
  ProgressBar->setValue(static_cast<int>(state.position));
  ProgressBarOverall->setRange(0, static_cast<int>(state.overallMaximum));
  ProgressBarOverall->setValue(static_cast<int>(state.overallPosition));
  if (state.visible) {
    show();
    raise();
  } else {
    hide();
  }
  // Paints at once instead of waiting for the event loop, so the bars move even while the caller
  // keeps the user interface thread busy.
  ProgressBar->repaint();
  ProgressBarOverall->repaint();
}

void RegisterFirmwareUpdateScreens() {
  // Static, so the pointer handed over stays valid after this function returns; a repeated call
  // installs the same object.
  static CQtFirmwareUpdateScreens screens;
  SetFirmwareUpdateScreens(&screens);
}
