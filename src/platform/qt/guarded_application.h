#pragma once
#include <memory>

#include <QApplication>

#include "platform/qt/qt_driver.h"

namespace platform::qt {

// The program's QApplication: it drives the program's GUI-thread queue from its event loop and hands
// exceptions that escape Qt's own handlers to the dispatch exception hook, so the loop goes on. When it
// is gone, posts to the program's queue fail.
class GuardedApplication : public QApplication {
  Q_OBJECT

 public:
  GuardedApplication(int& argc, char** argv);
  ~GuardedApplication() override;

  bool notify(QObject* receiver, QEvent* event) override;
  // Holds the program's queue (QtDriver::Hold) while Qt's own events go on.
  void HoldQueue(bool held) {
    if (driver_) driver_->Hold(held);
  }

 private:
  std::unique_ptr<QtDriver> driver_;
};

}  // namespace platform::qt
