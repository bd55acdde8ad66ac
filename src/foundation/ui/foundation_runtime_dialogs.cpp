#include "foundation/ui/foundation_runtime_dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <memory>

#include "foundation/ui/foundation_dialog_owner.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_ui_text.h"

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kMargin = 20;
constexpr int kButtonGap = 10;

QPushButton* MakeButton(QWidget* parent, const char* caption, int right, int bottom) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setGeometry(right - kButtonWidth, bottom - kButtonHeight, kButtonWidth, kButtonHeight);
  button->setAutoDefault(false);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

}  // namespace

CRuntimeControlDialog::CRuntimeControlDialog(QWidget* control, const std::string& caption, Buttons buttons)
    : QDialog(DialogOwner(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), control_(control) {
  setWindowTitle(ToQString(caption));
  const int width = control->width() + 25;
  const int height = control->height() + 80;
  FormDesign::ApplyFormDesign(this, {font(), FormDesign::Border::SingleFixed, FormDesign::NoButtons,
                                     QSize(width, height), FormDesign::Position::ScreenCentre});

  const int right = width - kMargin;
  const int bottom = height - kMargin;
  cancel_ = MakeButton(this, buttons == Buttons::OkCancel ? "Cancel" : "Close", right, bottom);
  if (buttons == Buttons::OkCancel) {
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  } else {
    // The only way out of a Close dialog confirms what was typed in it.
    connect(cancel_, &QPushButton::clicked, this, [this] {
      if (!confirmCheck_ || confirmCheck_()) reject();
    });
  }
  if (buttons == Buttons::OkCancel) {
    ok_ = MakeButton(this, "OK", cancel_->x() - kButtonGap, bottom);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] {
      if (!confirmCheck_ || confirmCheck_()) accept();
    });
    setTabOrder(cancel_, ok_);
  }

  control->setParent(this);
  control->setGeometry(0, 0, width, control->height());
  control->show();
  // The first button in the tab order has the focus when the dialog opens.
  cancel_->setFocus();
}

CRuntimeControlDialog::~CRuntimeControlDialog() {
  // The control belongs to the caller: it must leave before the dialog deletes its children.
  if (control_ && control_->parent() == this) control_->setParent(nullptr);
}

void CRuntimeControlDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  // Enter presses the focused button, whichever it is; with the focus elsewhere it presses the default one.
  // (An auto-default Close would become the default of the Close dialog, which has none.)
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
      event->accept();
      button->click();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

bool ShowControlInOkCancelDialog(QWidget* control, const std::string& caption) {
  return ShowControlInOkCancelDialog(control, caption, nullptr);
}

bool ShowControlInOkCancelDialog(QWidget* control, const std::string& caption, std::function<bool()> confirmCheck) {
  auto dialog = std::make_unique<CRuntimeControlDialog>(control, caption, CRuntimeControlDialog::Buttons::OkCancel);
  dialog->SetConfirmCheck(std::move(confirmCheck));
  return dialog->exec() == QDialog::Accepted;
}

void ShowControlInCloseDialog(QWidget* control, const std::string& caption) {
  ShowControlInCloseDialog(control, caption, nullptr);
}

void ShowControlInCloseDialog(QWidget* control, const std::string& caption, std::function<bool()> confirmCheck) {
  auto dialog = std::make_unique<CRuntimeControlDialog>(control, caption, CRuntimeControlDialog::Buttons::Close);
  dialog->SetConfirmCheck(std::move(confirmCheck));
  dialog->exec();
}
