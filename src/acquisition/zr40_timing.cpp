/*
 * Converts between the unit's fixed times and the host's. Wait, Timeout and Bridge load their
 * scale at each call, so a changed scale affects later calls only. UnitMs goes the opposite way,
 * from host time to unit time, and the two guards set this shared state for a scope.
 */
#include "acquisition/zr40_timing.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {
std::atomic<std::uint32_t> g_waitScale{1000};
std::atomic<std::uint32_t> g_timeoutScale{1000};
std::atomic<std::uint32_t> g_bridgeScale{0};
std::atomic<bool> g_freeUnitClock{false};

// The 64-bit product cannot overflow. At 10 per mille, 250 ms gives 2, and 50 ms rounds down to 0
// and is raised to 1. Large results stop at 0xFFFFFFFE, so 0xFFFFFFFF is never returned.
std::uint32_t Scale(std::uint32_t ms, std::uint32_t perMille) {
  if (ms == 0) return 0;
  const std::uint64_t scaled = static_cast<std::uint64_t>(ms) * perMille / 1000;
  if (scaled == 0) return 1;
  return scaled > 0xFFFFFFFEu ? 0xFFFFFFFEu : static_cast<std::uint32_t>(scaled);
}
// PELAGON_UNIT_CLOCK_SCALE: the simulated unit's --scale, how many times faster than real time it runs; a
// real unit runs at real time (1).
std::uint64_t SimulatedUnitSpeed() {
  const char* value = std::getenv("PELAGON_UNIT_CLOCK_SCALE");
  if (!value || !*value) return 1;
  char* end = nullptr;
  const unsigned long long speed = std::strtoull(value, &end, 10);
  // The whole text must be a number in range: "20x", "0" and "2000000" all give 1.
  return *end == '\0' && speed >= 1 && speed <= 1000000 ? speed : 1;
}

}  // namespace

namespace ZR40Timing {

// Zero is stored as 1 because UnitMs divides by this scale.
void SetWaitScale(std::uint32_t perMille) { g_waitScale.store(perMille == 0 ? 1 : perMille); }
void SetTimeoutScale(std::uint32_t perMille) { g_timeoutScale.store(perMille == 0 ? 1 : perMille); }
void SetBridgeScale(std::uint32_t perMille) { g_bridgeScale.store(perMille); }
std::uint32_t Wait(std::uint32_t ms) { return Scale(ms, g_waitScale.load()); }
std::uint32_t Timeout(std::uint32_t ms) { return Scale(ms, g_timeoutScale.load()); }
std::uint32_t Bridge(std::uint32_t ms) {
  const std::uint32_t bridge = g_bridgeScale.load();
  return Scale(ms, bridge != 0 ? bridge : g_timeoutScale.load());
}

std::uint64_t UnitMs(std::uint32_t hostMs) {
  if (g_freeUnitClock.load()) return UINT64_MAX;
  // The environment is read once, at the first call that gets here; later changes to the variable
  // have no effect.
  static const std::uint64_t simulated = SimulatedUnitSpeed();
  // With a wait scale of 10 and a speed of 1, 50 host ms become 50 * 1000 / 10 = 5000 unit ms.
  return static_cast<std::uint64_t>(hostMs) * 1000 / g_waitScale.load() * simulated;
}

CUnitClockGuard::CUnitClockGuard(bool free) : before_(g_freeUnitClock.exchange(free)) {}
CUnitClockGuard::~CUnitClockGuard() { g_freeUnitClock.store(before_); }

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
