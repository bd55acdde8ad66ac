#pragma once
#include <cstdint>

// The one place where the acquisition unit's fixed times are read: the waits of its tasks and controller
// (settling pauses, poll intervals, the idle task's ping interval, the pause between connection attempts)
// and the time-outs of its transports (command replies, sends, connects). Each is given in the unit's own
// milliseconds and scaled here, so that tests can run a unit at many times real time. Both scales are
// per mille: 1000 (the default) keeps the times as they are. Any thread may read them.
//
// How long a broken link is bridged follows the time-out scale unless a bridge scale is set: a test that
// awaits replies briefly can still bridge a break generously.
namespace ZR40Timing {

void SetWaitScale(std::uint32_t perMille);
void SetTimeoutScale(std::uint32_t perMille);
// 0: the time-out scale.
void SetBridgeScale(std::uint32_t perMille);

// A wait of ms as the tasks should wait it; 0 stays 0, anything else is at least 1 ms.
std::uint32_t Wait(std::uint32_t ms);
// A transport time-out of ms; 0 stays 0, anything else is at least 1 ms.
std::uint32_t Timeout(std::uint32_t ms);
// How long a broken link of ms is bridged; 0 stays 0, anything else is at least 1 ms.
std::uint32_t Bridge(std::uint32_t ms);

// How many of the unit's own milliseconds can have passed in hostMs of the host's: the unit that the waits
// are shortened for runs that much faster, and the simulated unit as many times faster as the environment
// variable PELAGON_UNIT_CLOCK_SCALE says (its --scale). A unit whose clock a test moves by hand can have run
// any time meanwhile: then the largest value.
std::uint64_t UnitMs(std::uint32_t hostMs);

// Sets the scales for as long as it lives and then restores the defaults; tests set their own scales
// through it.
class CScaleGuard {
 public:
  CScaleGuard(std::uint32_t waitPerMille, std::uint32_t timeoutPerMille, std::uint32_t bridgePerMille = 0);
  ~CScaleGuard();
  CScaleGuard(const CScaleGuard&) = delete;
  CScaleGuard& operator=(const CScaleGuard&) = delete;
};

// For as long as it lives, the unit's clock is the test's to move by hand (free: see UnitMs) or follows the
// waits; then as it was before.
class CUnitClockGuard {
 public:
  explicit CUnitClockGuard(bool free);
  ~CUnitClockGuard();
  CUnitClockGuard(const CUnitClockGuard&) = delete;
  CUnitClockGuard& operator=(const CUnitClockGuard&) = delete;

 private:
  bool before_;
};

}  // namespace ZR40Timing
