/*
 * Runs the program's queue from Qt's event loop and turns exceptions thrown during event delivery
 * into reports.
 */
#include "platform/qt/guarded_application.h"

#include <exception>

namespace platform::qt {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv), driver_(std::make_unique<QtDriver>(GuiQueue::Instance())) {}

GuardedApplication::~GuardedApplication() {
  // The driver lets go of the queue before Shutdown, while the QApplication base still exists.
  driver_.reset();
  GuiQueue::Instance().Shutdown();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportDispatchException(std::current_exception());
    return false;
  }
}

}  // namespace platform::qt
