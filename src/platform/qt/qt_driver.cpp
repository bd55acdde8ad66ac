#include "platform/qt/qt_driver.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <mutex>
#include <stdexcept>

#include <QCoreApplication>
#include <QEvent>

namespace platform::qt {

namespace {
QEvent::Type WakeEventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// One drain gives the rest of the event loop (painting, input) a turn after this long.
constexpr std::chrono::milliseconds kDrainSlice(10);
}  // namespace

class QtDriver::Sink final : public QueueDriver {
 public:
  explicit Sink(QtDriver* driver) : driver_(driver) {}

  void Wake() override {
    std::lock_guard<std::mutex> guard(mutex_);
    if (driver_ != nullptr) QCoreApplication::postEvent(driver_, new QEvent(WakeEventType()));
  }
  void TimersChanged() override {
    // GUI thread only, like the driver's destruction, so no lock is needed to read driver_ here.
    if (driver_ != nullptr) driver_->ArmTimer();
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    driver_ = nullptr;
  }

 private:
  std::mutex mutex_;
  QtDriver* driver_;
};

QtDriver::QtDriver(GuiQueue& queue, QObject* parent)
    : QObject(parent), queue_(queue), sink_(std::make_shared<Sink>(this)) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &QtDriver::RunDueTimers);
  if (!queue_.AttachDriver(sink_)) {
    sink_->Clear();
    throw std::logic_error("the GUI-thread queue has a driver already");
  }
  queue_.SetClock(nullptr);
}

QtDriver::~QtDriver() {
  queue_.DetachDriver(sink_.get());
  // A worker may still hold the sink; after this it posts no more wake events to this object, and the
  // ones already posted are removed with it.
  sink_->Clear();
}

void QtDriver::customEvent(QEvent* event) {
  if (event->type() != WakeEventType()) return;
  if (held_) {
    heldTurn_ = true;
    return;
  }
  Drain();
}

void QtDriver::Hold(bool held) {
  held_ = held;
  if (held || !heldTurn_) return;
  heldTurn_ = false;
  QCoreApplication::postEvent(this, new QEvent(WakeEventType()));
  ArmTimer();
}

void QtDriver::Drain() {
  queue_.BeginDrain();
  const auto end = std::chrono::steady_clock::now() + kDrainSlice;
  for (unsigned n = 1; queue_.DispatchOne() != DispatchResult::Empty; ++n) {
    if (n % 64 == 0 && std::chrono::steady_clock::now() >= end) {
      queue_.WakeIfPending();
      return;
    }
  }
}

void QtDriver::RunDueTimers() {
  if (held_) {
    heldTurn_ = true;
    return;
  }
  // Posted messages go before ticks, and one tick per turn of the event loop: a timer whose target is
  // slow never starves the messages or Qt's own events.
  Drain();
  queue_.DispatchOneDueTimer();
  ArmTimer();
}

void QtDriver::ArmTimer() {
  const auto due = queue_.NextTimerDue();
  if (!due) {
    timer_.stop();
    return;
  }
  const std::uint64_t now = queue_.Clock().NowMs();
  const std::uint64_t wait = *due > now ? *due - now : 0;
  timer_.start(static_cast<int>(std::min<std::uint64_t>(wait, INT_MAX)));
}

}  // namespace platform::qt
