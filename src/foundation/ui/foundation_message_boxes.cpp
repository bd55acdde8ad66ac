#include "foundation/ui/foundation_message_boxes.h"

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <QStyle>

#include "foundation/program_folders.h"
#include "foundation/ui/foundation_dialog_owner.h"
#include "foundation/ui/foundation_ui_text.h"

namespace FoundationUi {
namespace {

constexpr char kDontAskGroup[] = "DontShowMeThisDialogAgain";
// What a title bar takes beside its caption: the window icon, three buttons and their spacing.
constexpr int kTitleBarDecorationWidth = 120;

// Per-user settings file of the program, under the user's configuration folder.
std::unique_ptr<QSettings> UserSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Pelagon", "Pelagon");
}

QString DontAskKey(const std::string& valueName) {
  return QString::fromLatin1(kDontAskGroup) + '/' + QString::fromLatin1(valueName.c_str());
}

// Modal for the whole application. It belongs to the window in front: a box without owner can open behind a
// modal dialog, where the operator cannot see it while it blocks every window, and the program looks hung.
QMessageBox::StandardButton RunBox(QMessageBox& box, QMessageBox::StandardButton defaultButton,
                                   QCheckBox* checkBox = nullptr) {
  box.setWindowModality(Qt::ApplicationModal);
  box.setDefaultButton(defaultButton);
  if (checkBox) box.setCheckBox(checkBox);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton RunBox(const QString& text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton) {
  QMessageBox box(QMessageBox::NoIcon, ProgramTitleText(), text, buttons, DialogOwner());
  return RunBox(box, defaultButton);
}

}  // namespace

QString ProgramTitleText() { return ToQString(GetProgramTitle()); }

void ShowMessageBox(const QString& text) { RunBox(text, QMessageBox::Ok, QMessageBox::Ok); }

void ShowErrorBox(const QString& text) {
  QMessageBox box(QMessageBox::Critical, ProgramTitleText(), text, QMessageBox::Ok, DialogOwner());
  RunBox(box, QMessageBox::Ok);
}

bool AskYesNoBox(const QString& text) {
  return RunBox(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

bool AskOkCancelBox(const QString& text) {
  return RunBox(text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool ConfirmBox(const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No,
                  DialogOwner());
  return RunBox(box, QMessageBox::Yes) == QMessageBox::Yes;
}

bool IsDontAskAgainSet(const std::string& valueName) {
  return UserSettings()->value(DontAskKey(valueName), false).toBool();
}

bool AskYesNoOrDontAskBox(const QString& text, const std::string& valueName) {
  if (IsDontAskAgainSet(valueName)) return true;
  auto* check = new QCheckBox(QStringLiteral("Do not ask this question again"));
  // The box owns the check box; it stays alive until the box is gone.
  QMessageBox box(QMessageBox::NoIcon, ProgramTitleText(), text, QMessageBox::Yes | QMessageBox::No,
                  DialogOwner());
  const bool yes = RunBox(box, QMessageBox::Yes, check) == QMessageBox::Yes;
  // A suppressed question answers yes from then on, so only a yes is remembered: a ticked "no" must not turn
  // into a silent yes the next time.
  if (yes && check->isChecked()) {
    const auto settings = UserSettings();
    settings->setValue(DontAskKey(valueName), true);
    settings->sync();
  }
  return yes;
}

QString InputTextBox(const QString& caption, const QString& prompt, const QString& defaultText) {
  QString text = defaultText;
  InputQueryBox(caption, prompt, text);
  return text;
}

bool InputQueryBox(const QString& caption, const QString& prompt, QString& text) {
  QInputDialog dialog(DialogOwner());
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(text);
  // A window manager cuts a caption wider than its title bar leaves room for, and the box is only as wide
  // as its prompt: it grows to the caption in a bold title font beside an icon and three buttons. (The
  // box's layout sets its own minimum size, so the prompt's label carries the width.)
  if (auto* label = dialog.findChild<QLabel*>()) {
    QFont bold = dialog.font();
    bold.setBold(true);
    const int margins = dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin) +
                        dialog.style()->pixelMetric(QStyle::PM_LayoutRightMargin);
    label->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(caption) + kTitleBarDecorationWidth - margins);
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  text = dialog.textValue();
  return true;
}

void MinimizeMainForm() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<QMainWindow*>(widget)) {
      main->showMinimized();
      return;
    }
}

}  // namespace FoundationUi
