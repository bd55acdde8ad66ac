#pragma once
#include <signal.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "foundation/message_handler.h"
#include "foundation/timer.h"
#include "foundation/user_interaction.h"
#include "platform/event.h"

// SIGTERM and SIGINT end the program the orderly way, as closing the main window does, in a bounded time: their
// default action kills the program, losing a live drop's records and the run's configuration.
// The signal handler only writes the signal's number into a pipe (nothing else is safe there); a watcher
// thread hands it to the GUI thread, which logs it, ends the drops in progress, waits for them to end (at
// most the drop time limit, checked every poll period) and then asks the program to quit, so that its
// shut-down writes the configuration. A second signal while that runs ends the wait at once; one after
// the quit was asked asks it again, which ends any dialog loop still running.
class CSignalShutdown : public CMessageHandler, private CTimerTarget {
 public:
  struct Hooks {
    std::function<bool()> dropsInProgress;
    std::function<void()> endDrops;
    std::function<void()> quit;
    std::function<void(const std::string&)> log;
  };
  static constexpr std::uint32_t kSignalMessage = 0x5A51;
  static constexpr std::uint32_t kDefaultPollMs = 100;
  static constexpr std::uint32_t kDefaultDropLimitMs = 10000;

  explicit CSignalShutdown(Hooks hooks, std::uint32_t pollMs = kDefaultPollMs,
                           std::uint32_t dropLimitMs = kDefaultDropLimitMs);
  ~CSignalShutdown() override;
  CSignalShutdown(const CSignalShutdown&) = delete;
  CSignalShutdown& operator=(const CSignalShutdown&) = delete;

  // Installs the handlers of SIGTERM and SIGINT (one instance at a time); false when that failed. A signal
  // caught before (CatchSignalsFromNow) is handled now. The handlers there before come back at destruction.
  bool Install();
  // From the first line of main: SIGTERM and SIGINT are held for the instance installed later instead of
  // ending the program at once, and after that instance has gone (the program's last lines) they are let go.
  static bool CatchSignalsFromNow();
  bool IsShuttingDown() const { return shuttingDown; }

  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

 private:
  void OnTimer() override;
  void Finish(const std::string& how);
  void Watch();

  Hooks hooks;
  std::uint32_t pollMs;
  std::uint32_t dropLimitMs;
  std::uint32_t waitedMs = 0;
  bool shuttingDown = false;
  bool finished = false;
  bool installed = false;
  bool caughtBefore = false;  // the pipe and handlers are the process's, from CatchSignalsFromNow
  struct sigaction previousTerm {};
  struct sigaction previousInt {};
  int pipeRead = -1;
  platform::Event stop{platform::EventMode::ManualReset};
  std::thread watcher;
  CTimerWithTarget timer{*this};
};

// A signalled exit has nobody to answer a box: while one of these lives, every message the core would show
// is logged instead, every question answers no (cancel, nothing chosen), and nothing waits. The boxes that
// were installed before come back when it goes.
class CUnattendedDialogs : public CDialogInterface {
 public:
  explicit CUnattendedDialogs(std::function<void(const std::string&)> log);
  ~CUnattendedDialogs() override;
  CUnattendedDialogs(const CUnattendedDialogs&) = delete;
  CUnattendedDialogs& operator=(const CUnattendedDialogs&) = delete;

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool AskOkCancel(const std::string& text) override;
  bool AskYesNoOrDontAsk(const std::string& text, const std::string& valueName) override;
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& text) override;
  std::string SelectFolder(const std::string& title) override;
  void MinimizeMainForm() override {}

  // How many messages and questions went to the log instead of the screen.
  unsigned GetLoggedCount() const { return logged; }

 private:
  void Log(const std::string& what, const std::string& text);

  std::function<void(const std::string&)> log;
  CDialogInterface* previous;
  unsigned logged = 0;
};

// The signal name as logged: "SIGTERM", "SIGINT", else "signal <n>".
std::string SignalName(int signal);
