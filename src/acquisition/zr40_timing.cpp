#include "acquisition/zr40_timing.h"

#include <atomic>

namespace {
std::atomic<std::uint32_t> g_waitScale{1000};
std::atomic<std::uint32_t> g_timeoutScale{1000};
std::atomic<std::uint32_t> g_bridgeScale{0};

std::uint32_t Scale(std::uint32_t ms, std::uint32_t perMille) {
  if (ms == 0) return 0;
  const std::uint64_t scaled = static_cast<std::uint64_t>(ms) * perMille / 1000;
  if (scaled == 0) return 1;
  return scaled > 0xFFFFFFFEu ? 0xFFFFFFFEu : static_cast<std::uint32_t>(scaled);
}
}  // namespace

namespace ZR40Timing {

void SetWaitScale(std::uint32_t perMille) { g_waitScale.store(perMille == 0 ? 1 : perMille); }
void SetTimeoutScale(std::uint32_t perMille) { g_timeoutScale.store(perMille == 0 ? 1 : perMille); }
void SetBridgeScale(std::uint32_t perMille) { g_bridgeScale.store(perMille); }
std::uint32_t Wait(std::uint32_t ms) { return Scale(ms, g_waitScale.load()); }
std::uint32_t Timeout(std::uint32_t ms) { return Scale(ms, g_timeoutScale.load()); }
std::uint32_t Bridge(std::uint32_t ms) {
  const std::uint32_t bridge = g_bridgeScale.load();
  return Scale(ms, bridge != 0 ? bridge : g_timeoutScale.load());
}

CScaleGuard::CScaleGuard(std::uint32_t waitPerMille, std::uint32_t timeoutPerMille, std::uint32_t bridgePerMille) {
  SetWaitScale(waitPerMille);
  SetTimeoutScale(timeoutPerMille);
  SetBridgeScale(bridgePerMille);
}

CScaleGuard::~CScaleGuard() {
  SetWaitScale(1000);
  SetTimeoutScale(1000);
  SetBridgeScale(0);
}

}  // namespace ZR40Timing
