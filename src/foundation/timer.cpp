#include "foundation/timer.h"

namespace {
constexpr std::uint32_t kOneSecondTimerId = 1;
constexpr std::uint32_t kOneSecondMs = 1000;

// Ids of CTimerWithTarget: the first is 10001; they are never reused. Touched on the GUI thread only.
std::uint32_t g_lastTimerId = 10000;
}  // namespace

COneSecondTimer::~COneSecondTimer() { Stop(); }

bool COneSecondTimer::Start() {
  Stop();
  timerId_ = platform::GuiQueue::Instance().SetTimer(handler_->GetWindow(), kOneSecondTimerId, kOneSecondMs);
  return IsRunning();
}

void COneSecondTimer::Stop() {
  if (timerId_ == 0) return;
  platform::GuiQueue::Instance().KillTimer(handler_->GetWindow(), timerId_);
  timerId_ = 0;
}

CTimerWithTarget::~CTimerWithTarget() { Stop(); }

void CTimerWithTarget::HandleMessage(std::uint32_t message, std::uint32_t, std::int32_t) {
  // The receiver carries no other timer, so the id is not examined.
  if (message == WM_TIMER) target_->OnTimer();
}

bool CTimerWithTarget::Start(std::uint32_t periodMs) {
  Stop();
  timerId_ = platform::GuiQueue::Instance().SetTimer(GetWindow(), ++g_lastTimerId, periodMs);
  return IsRunning();
}

void CTimerWithTarget::Stop() {
  if (timerId_ == 0) return;
  platform::GuiQueue::Instance().KillTimer(GetWindow(), timerId_);
  timerId_ = 0;
}
