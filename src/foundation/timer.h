#pragma once
#include <cstdint>

#include "foundation/message_handler.h"

// A one-second timer on the receiver of a handler that owns it: the handler gets WM_TIMER with wParam 1
// every 1000 ms in its own HandleMessage.
class COneSecondTimer {
 public:
  explicit COneSecondTimer(CMessageHandler& handler) : handler_(&handler) {}
  virtual ~COneSecondTimer();
  COneSecondTimer(const COneSecondTimer&) = delete;
  COneSecondTimer& operator=(const COneSecondTimer&) = delete;

  // Stops a running timer, then starts it again; true when it runs.
  bool Start();
  void Stop();
  bool IsRunning() const { return timerId_ != 0; }

 private:
  std::uint32_t timerId_ = 0;
  CMessageHandler* handler_;  // not owned
};

class CTimerTarget {
 public:
  virtual ~CTimerTarget() = default;
  virtual void OnTimer() = 0;
};

// A timer with a receiver of its own that calls its target on every tick.
class CTimerWithTarget : public CMessageHandler {
 public:
  explicit CTimerWithTarget(CTimerTarget& target) : target_(&target) {}

  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;
  virtual ~CTimerWithTarget();

  // Stops a running timer and starts it under a new program-wide id; true when it runs.
  bool Start(std::uint32_t periodMs);
  void Stop();
  bool IsRunning() const { return timerId_ != 0; }

 private:
  std::uint32_t timerId_ = 0;
  CTimerTarget* target_;  // not owned
};
