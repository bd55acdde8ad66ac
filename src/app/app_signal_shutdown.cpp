/*
 * Turns SIGTERM and SIGINT into an orderly end of the program, and answers dialog boxes when
 * nobody is there to do so. The signal handler only writes the signal's number into a pipe; a
 * watcher thread reads it and posts it as a message, and HandleMessage decides what to do. With
 * drops in progress it asks them to end and lets the timer poll them; every way out goes through
 * Finish. The pipe's write end is global because a handler can be given no object, so one pipe
 * serves the process at a time.
 */
#include "app/app_signal_shutdown.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace {

// Written by the signal handler: only async-signal-safe calls touch it.
std::atomic<int> g_pipeWrite{-1};

// The interrupted code may be about to read errno, which write can change, so it is put back. The
// pipe does not block: when it is full, the number is dropped rather than the program held up.
extern "C" void OnShutdownSignal(int signal) {
  const int saved = errno;
  const int fd = g_pipeWrite.load();
  if (fd >= 0) {
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
  }
  errno = saved;
}

}  // namespace

std::string SignalName(int signal) {
  if (signal == SIGTERM) return "SIGTERM";
  if (signal == SIGINT) return "SIGINT";
  return "signal " + std::to_string(signal);
}

CSignalShutdown::CSignalShutdown(Hooks hooks, std::uint32_t pollMs, std::uint32_t dropLimitMs)
    : hooks(std::move(hooks)), pollMs(pollMs), dropLimitMs(dropLimitMs) {}

namespace {

// The read end of the pipe CatchSignalsFromNow made; -1 without one.
int g_caughtRead = -1;

bool SetShutdownHandlers(struct sigaction* previousTerm, struct sigaction* previousInt) {
  struct sigaction action {};
  action.sa_handler = OnShutdownSignal;
  sigemptyset(&action.sa_mask);
  // System calls that can be restarted go on after the handler instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  return ::sigaction(SIGTERM, &action, previousTerm) == 0 && ::sigaction(SIGINT, &action, previousInt) == 0;
}

}  // namespace

// Lets signals be caught before an instance is installed: their numbers wait in the pipe until
// Install takes over its read end. A repeated call changes nothing, and it fails while an
// installed instance has a pipe of its own.
bool CSignalShutdown::CatchSignalsFromNow() {
  if (g_caughtRead >= 0) return true;
  if (g_pipeWrite.load() >= 0) return false;
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  // Stored before the handlers are set, so that the first signal already finds the pipe.
  g_pipeWrite.store(ends[1]);
  if (!SetShutdownHandlers(nullptr, nullptr)) {
    g_pipeWrite.store(-1);
    ::close(ends[0]);
    ::close(ends[1]);
    return false;
  }
  g_caughtRead = ends[0];
  return true;
}

CSignalShutdown::~CSignalShutdown() {
  // An instance that made its own pipe gives the old handlers back before the write end goes. With
  // a pipe from CatchSignalsFromNow, handlers and pipe stay in place for the process.
  if (installed && !caughtBefore) {
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    ::sigaction(SIGINT, &previousInt, nullptr);
    const int writeEnd = g_pipeWrite.exchange(-1);
    if (writeEnd >= 0) ::close(writeEnd);
  }
  stop.Set();
  // The watcher reads pipeRead, so it must have ended before that end is drained or closed.
  if (watcher.joinable()) watcher.join();
  if (caughtBefore) {
    // A signal that came as the program ended is let go with it, not handed to a later instance.
    unsigned char numbers[16];
    while (::read(pipeRead, numbers, sizeof numbers) > 0) {
    }
  } else if (pipeRead >= 0) {
    ::close(pipeRead);
  }
}

bool CSignalShutdown::Install() {
  if (installed) return false;
  if (g_caughtRead >= 0) {
    // The handlers may have been replaced since: they are set again, keeping what was caught meanwhile.
    if (!SetShutdownHandlers(nullptr, nullptr)) return false;
    caughtBefore = true;
    pipeRead = g_caughtRead;
  } else {
    if (g_pipeWrite.load() >= 0) return false;
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    pipeRead = ends[0];
    g_pipeWrite.store(ends[1]);
    if (!SetShutdownHandlers(&previousTerm, &previousInt)) {
      g_pipeWrite.store(-1);
      ::close(ends[1]);
      return false;
    }
  }
  installed = true;
  watcher = std::thread([this] { Watch(); });
  return true;
}

void CSignalShutdown::Watch() {
  for (;;) {
    const int ready = platform::WaitAny(
        {platform::Waitable::ForEvent(stop), platform::Waitable::ForFd(pipeRead, POLLIN)}, platform::kInfinite);
    // Index 0 is the stop event and 1 the pipe; any answer but the pipe ends the thread.
    if (ready != 1) return;
    unsigned char numbers[16];
    const ssize_t n = ::read(pipeRead, numbers, sizeof numbers);
    for (ssize_t i = 0; i < n; ++i) Post(kSignalMessage, numbers[i]);
  }
}

// The first signal starts the shutdown, a second one during the wait cuts the wait short, and one
// after Finish only repeats the quit.
void CSignalShutdown::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t) {
  if (message != kSignalMessage) return;
  const std::string name = SignalName(static_cast<int>(wParam));
  if (finished) {
    // Something still holds the program after the quit (a dialog's own loop): it is asked to end again.
    if (hooks.log) hooks.log(name + " received again: the program is already ending");
    if (hooks.quit) hooks.quit();
    return;
  }
  if (shuttingDown) {
    if (hooks.log) hooks.log(name + " received again: shutting down without waiting for the drops");
    Finish("at once");
    return;
  }
  shuttingDown = true;
  const bool drops = hooks.dropsInProgress && hooks.dropsInProgress();
  if (hooks.log)
    hooks.log(name + " received: shutting down" + (drops ? ", ending the drops in progress first" : ""));
  if (!drops) {
    Finish("");
    return;
  }
  if (hooks.endDrops) hooks.endDrops();
  waitedMs = 0;
  timer.Start(pollMs);
}

void CSignalShutdown::OnTimer() {
  // Time is counted in ticks, not read from a clock: with pollMs 500 and dropLimitMs 2000, the
  // fourth tick gives up on the drops.
  waitedMs += pollMs;
  const bool drops = hooks.dropsInProgress && hooks.dropsInProgress();
  if (!drops) {
    Finish("the drops in progress have ended");
  } else if (waitedMs >= dropLimitMs) {
    Finish("the drops in progress did not end within " + std::to_string(dropLimitMs / 1000) + " s");
  }
}

void CSignalShutdown::Finish(const std::string& how) {
  timer.Stop();
  if (finished) return;
  // Set before the hooks run, so that a call coming back in from them does not finish twice.
  finished = true;
  if (hooks.log && !how.empty()) hooks.log("shutting down: " + how);
  if (hooks.quit) hooks.quit();
}

// ---- CUnattendedDialogs

CUnattendedDialogs::CUnattendedDialogs(std::function<void(const std::string&)> log)
    : log(std::move(log)), previous(SetDialogInterface(this)) {}

// Puts back the interface found at construction, so nested instances must go in reverse order.
CUnattendedDialogs::~CUnattendedDialogs() { SetDialogInterface(previous); }

void CUnattendedDialogs::Log(const std::string& what, const std::string& text) {
  ++logged;
  // One log line per box: its line breaks become blanks.
  std::string line = what + text;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  if (log) log(line);
}

void CUnattendedDialogs::ShowMessage(const std::string& text) { Log("not shown, nobody to answer: ", text); }

// Each question gets the answer that declines, so nothing is agreed to on an absent operator's
// behalf.
bool CUnattendedDialogs::AskYesNo(const std::string& text) {
  Log("not asked, answered no: ", text);
  return false;
}

bool CUnattendedDialogs::AskOkCancel(const std::string& text) {
  Log("not asked, answered cancel: ", text);
  return false;
}

bool CUnattendedDialogs::AskYesNoOrDontAsk(const std::string& text, const std::string&) {
  Log("not asked, answered no: ", text);
  return false;
}

std::optional<std::string> CUnattendedDialogs::InputQuery(const std::string& caption, const std::string&,
                                                          const std::string&) {
  Log("not asked, cancelled: ", caption);
  return std::nullopt;
}

std::string CUnattendedDialogs::SelectFolder(const std::string& title) {
  Log("not asked, cancelled: ", title);
  return {};
}
