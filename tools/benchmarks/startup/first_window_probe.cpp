// Loaded into a Qt program (LD_PRELOAD) to time its start. Two moments are taken:
//   window - a top-level window has been painted and flushed: the end of the expose that painted it (or,
//            for a paint outside an expose, the first turn of the event loop after it);
//   ready  - the main event loop is about to wait for the first time after that: the start-up is over.
// At "ready" (or at "window" when PELAGON_FIRST_WINDOW_UNTIL=window) one line is appended to the file named
// by PELAGON_FIRST_WINDOW_OUT and the process ends at once, without its own shutdown (a scratch home stays
// as it was):
//   <window wall ns> <window CPU ns> <ready wall ns> <ready CPU ns> <class name of the window>
// Wall times count from PELAGON_FIRST_WINDOW_T0, the launcher's CLOCK_REALTIME in nanoseconds taken just
// before the program started; CPU times are the process's.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QWidget>

namespace {

long long Nanoseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Moment {
  long long wall = -1, cpu = -1;
  void Take() {
    wall = Nanoseconds(CLOCK_REALTIME);
    cpu = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
  }
};

[[noreturn]] void Report(const Moment& window, const Moment& ready, const char* name) {
  const char* start = std::getenv("PELAGON_FIRST_WINDOW_T0");
  const char* out = std::getenv("PELAGON_FIRST_WINDOW_OUT");
  const long long t0 = start ? std::atoll(start) : window.wall;
  char line[256];
  const int n = std::snprintf(line, sizeof line, "%lld %lld %lld %lld %s\n", window.wall - t0, window.cpu,
                              ready.wall - t0, ready.cpu, name);
  const int fd = out ? ::open(out, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : 2;
  if (fd >= 0 && n > 0 && ::write(fd, line, static_cast<std::size_t>(n)) < 0) ::_exit(2);
  ::_exit(0);
}

class FirstWindow : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!dispatcherWatched_) WatchDispatcher();
    if (shown_) return false;
    if (event->type() == QEvent::Paint && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow() &&
        !painted_) {
      painted_ = true;
      std::strncpy(name_, object->metaObject()->className(), sizeof name_ - 1);
      // A paint outside an expose: taken once the paint and its flush are done.
      if (!inExpose_) QMetaObject::invokeMethod(qApp, [this] { Shown(); }, Qt::QueuedConnection);
      return false;
    }
    if (event->type() == QEvent::Expose && object->isWindowType() && !inExpose_) {
      // The expose is delivered here, so that the moment after its paint and flush can be taken.
      inExpose_ = true;
      QCoreApplication::sendEvent(object, event);
      inExpose_ = false;
      if (painted_) Shown();
      return true;
    }
    return false;
  }

 private:
  void WatchDispatcher() {
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    if (!dispatcher) return;
    dispatcherWatched_ = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      // Only the main loop's wait counts, not one of a processEvents the program calls before it.
      if (shown_ && QThread::currentThread()->loopLevel() >= 1) {
        Moment ready;
        ready.Take();
        Report(window_, ready, name_);
      }
    });
  }
  void Shown() {
    if (shown_) return;
    shown_ = true;
    window_.Take();
    const char* until = std::getenv("PELAGON_FIRST_WINDOW_UNTIL");
    if (until && std::strcmp(until, "window") == 0) Report(window_, window_, name_);
  }

  bool dispatcherWatched_ = false;
  bool painted_ = false;
  bool inExpose_ = false;
  bool shown_ = false;
  Moment window_;
  char name_[128] = {};
};

void Install() { qApp->installEventFilter(new FirstWindow); }

struct Registration {
  Registration() { qAddPreRoutine(Install); }
} registration;

}  // namespace
