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

  // While held, the queue's messages and timers wait and Qt's own events go on (the main window's first
  // frame is painted before the program's start-up this way). Letting go runs what came meanwhile at the
  // next turn of the loop.
  void Hold(bool held);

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
  bool held_ = false;
  bool heldTurn_ = false;  // a drain or a timer came while held
};

}  // namespace platform::qt
