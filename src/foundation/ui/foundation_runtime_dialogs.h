#pragma once
#include <functional>
#include <string>

#include <QDialog>
#include <QPointer>

class QPushButton;

// A modal dialog built at run time around a caller's control (usually a configuration frame). The control is
// placed at the top, the buttons below it; when the dialog ends the control is taken off again and has no parent.
class CRuntimeControlDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Buttons { OkCancel, Close };
  CRuntimeControlDialog(QWidget* control, const std::string& caption, Buttons buttons);
  ~CRuntimeControlDialog() override;

  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  // Runs before OK (or Close, in a dialog with only Close) ends the dialog: false (the check has told the
  // operator why) keeps it open.
  void SetConfirmCheck(std::function<bool()> check) { confirmCheck_ = std::move(check); }

 protected:
  // No button is the dialog's cancel button: Escape does not close it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPointer<QWidget> control_;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::function<bool()> confirmCheck_;
};

// Shows the control in a dialog with OK and Cancel; true when it closed with OK. The control leaves without a parent.
bool ShowControlInOkCancelDialog(QWidget* control, const std::string& caption);
// The same, with a check of the control's typed values that OK runs first; false keeps the dialog open.
bool ShowControlInOkCancelDialog(QWidget* control, const std::string& caption, std::function<bool()> confirmCheck);
// Shows the control in a dialog with a single Close button. The control leaves without a parent.
void ShowControlInCloseDialog(QWidget* control, const std::string& caption);
// The same, with a check of the control's typed values that Close runs first; false keeps the dialog open.
void ShowControlInCloseDialog(QWidget* control, const std::string& caption, std::function<bool()> confirmCheck);
