#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// Presses a dialog's OK the way its own button would (QFileDialog hides accept()).
inline void AcceptDialog(QDialog* dialog) { dialog->accept(); }

// Answers the modal dialogs a call opens: each step acts on the next modal widget of its type, in order. A modal
// widget that no step expects is closed and counted, and so is one that stays unanswered for too many polls, so a
// test never hangs on a dialog.
class ModalScript {
 public:
  ModalScript() : timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(5);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Poll(); });
    timer_->start();
  }
  ~ModalScript() { timer_->stop(); }
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  template <class T, class F>
  ModalScript& Then(F action) {
    steps_.push_back([action](QWidget* widget) {
      T* typed = qobject_cast<T*>(widget);
      if (!typed) return false;
      action(typed);
      return true;
    });
    return *this;
  }

  // The next message box: its text kept in `text`, then OK.
  ModalScript& AcceptMessage(QString& text) {
    return Then<QMessageBox>([&text](QMessageBox* box) {
      text = box->text();
      box->accept();
    });
  }

  bool Finished() const { return next_ == steps_.size(); }
  int Unexpected() const { return unexpected_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (modal != lastActedOn_ && next_ < steps_.size() && steps_[next_](modal)) {
      lastActedOn_ = modal;
      ++next_;
      stalls_ = 0;
      return;
    }
    // Give a dialog that was answered, or one a later step waits for, time to go; close anything else at once.
    const bool expected = modal == lastActedOn_ || next_ < steps_.size();
    if (expected && ++stalls_ < kMaxStalls) return;
    ++unexpected_;
    stalls_ = 0;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
  }

  static constexpr int kMaxStalls = 400;
  std::unique_ptr<QTimer> timer_;
  std::vector<std::function<bool(QWidget*)>> steps_;
  std::size_t next_ = 0;
  int unexpected_ = 0;
  int stalls_ = 0;
  QPointer<QWidget> lastActedOn_;
};
