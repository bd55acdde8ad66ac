#pragma once
#include <memory>

#include <QObject>
#include <QTimer>

#include "platform/gui_queue.h"

namespace platform::qt {

// Drives a GuiQueue from the Qt event loop of the GUI thread: a queued event wakes it once per drain, and
// one precise single-shot QTimer is armed for the next timer deadline. Nested loops (modal dialogs) process
// both, so messages and ticks keep flowing while a dialog waits for the operator.
class QtDriver final : public QObject {
  Q_OBJECT

 public:
  // On the GUI thread of the queue, which must be the thread of the Qt event loop. Throws
  // std::logic_error when the queue has a driver already.
  explicit QtDriver(GuiQueue& queue = GuiQueue::Instance(), QObject* parent = nullptr);
  ~QtDriver() override;

 protected:
  void customEvent(QEvent* event) override;

 private:
  class Sink;
  void Drain();
  void RunDueTimers();
  void ArmTimer();

  GuiQueue& queue_;
  std::shared_ptr<Sink> sink_;
  QTimer timer_;
};

}  // namespace platform::qt
