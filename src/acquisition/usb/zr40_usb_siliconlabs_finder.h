#pragma once
#include <list>
#include <memory>

#include "acquisition/usb/zr40_usb_siliconlabs.h"
#include "acquisition/zr40_task_systeminfo.h"
#include "foundation/timer.h"

class CZR40SiliconLabsUSBManager;

// Finds the ZR40 units on the Silicon Labs bridge: every device whose vendor text is "10c4" and whose product
// text begins with "ea61", and whose index no unit of the manager has, is opened as a candidate unit of the
// finder's own and asked for its identity; each that answers is closed again and reported with its serial
// number. The search ends kSearchMs after it began, whatever the candidates did. GUI thread.
class CZR40SiliconLabsUSBFinder : public CTimerTarget {
 public:
  static constexpr std::uint32_t kSearchMs = 5000;

  explicit CZR40SiliconLabsUSBFinder(CZR40SiliconLabsUSBManager& manager) : timer_(*this), manager_(manager) {}
  ~CZR40SiliconLabsUSBFinder() override;

  // Raises CGetNumDevicesError when the library cannot count its devices.
  void Search();
  void OnTimer() override { EndSearch(); }
  bool IsSearching() const { return timer_.IsRunning(); }
  std::size_t GetCandidateCount() const { return candidates_.size(); }

 private:
  void EndSearch();
  void LogEnd();

  std::list<std::shared_ptr<CZR40SiliconLabsUSB>> candidates_;
  CTimerWithTarget timer_;
  CZR40SiliconLabsUSBManager& manager_;
};

// The identity question to one candidate; reports the unit when it answered.
class CZR40SiliconLabsUSBFinderTask : public CZR40SystemInfoTask {
 public:
  CZR40SiliconLabsUSBFinderTask(CZR40SiliconLabsUSB& candidate, CZR40SiliconLabsUSBManager& manager)
      : candidate_(candidate), manager_(manager) {}
  void OnEnded(CZR40TaskControl& control) override;

 private:
  CZR40SiliconLabsUSB& candidate_;
  CZR40SiliconLabsUSBManager& manager_;
};
