#include "acquisition/zr60/zr60_task_xcp.h"

#include <algorithm>
#include <array>
#include <string>

#include "acquisition/xcp_raw_record.h"
#include "acquisition/zr40_drop_task_common.h"
#include "acquisition/zr40_host_ring.h"
#include "foundation/log.h"

void CZrc60XcpProbeDropTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  try {
    PostText("Starting XCP data acquisition");
    HoldDSP(transport);
    SendZR60XCPCommand(transport);
    PostText("Performing XCP data acquisition");
    ReadRecords(control, transport, *this);
  } catch (const std::shared_ptr<CError>& error) {
    ThrowTaskError(*error, *this);
  }
}

void CZrc60XcpProbeDropTask::ProcessRecord(std::vector<CRecordValue>& words) {
  if (words.empty()) {
    PostRecord(words);
    return;
  }
  const std::int64_t index = words[0].GetInteger();
  if (!afterGap_.empty()) {
    std::vector<CRecordValue> waiting = std::move(afterGap_);
    afterGap_.clear();
    const std::int64_t waitingIndex = waiting[0].GetInteger();
    // A unit that lost frames goes on from the frame after the gap; one that misnumbered a frame goes on
    // from the frame before it (the bad frame's own sample lost at most), and taking the frame would tell of
    // records never lost and put every later record out of its time.
    if (index > lastIndex_ && index < waitingIndex)
      WriteLog("bad frame not taken: sample index " + std::to_string(waitingIndex) + " where " +
               std::to_string(static_cast<std::int64_t>(lastIndex_) + 1) + " was due");
    else
      Take(waiting);
  }
  if (haveIndex_ && index == lastIndex_) {
    // The same frame again: taken twice, it would put every later record one sample late, deeper than true.
    if (!toldRepeat_)
      WriteLog("frame sent again not taken: sample index " + std::to_string(index));
    toldRepeat_ = true;
    return;
  }
  if (haveIndex_ && index > static_cast<std::int64_t>(lastIndex_) + 1 + kFarGap) {
    afterGap_ = words;
    return;
  }
  Take(words);
}

void CZrc60XcpProbeDropTask::Take(std::vector<CRecordValue>& words) {
  const std::int64_t index = words[0].GetInteger();
  // The unit numbers its samples one by one; a lower index is a new count (the unit started again), not a
  // loss.
  if (haveIndex_ && index > static_cast<std::int64_t>(lastIndex_) + 1) {
    const std::int64_t lost = index - lastIndex_ - 1;
    AddLostRecords(static_cast<std::uint32_t>(std::min<std::int64_t>(lost, 0x7FFFFFFF)));
    WriteLog(std::to_string(lost) + " frames lost (sample index " + std::to_string(lastIndex_ + 1) + " to " +
             std::to_string(index - 1) + ")");
  }
  lastIndex_ = static_cast<std::int32_t>(index);
  haveIndex_ = true;
  PostRecord(words);
}

void CZrc60PelagonXcpTask::OnRecord(std::vector<CRecordValue>& words) {
  std::shared_ptr<CXCPAcquisitionBridge> drop = LockDropOrEnd(bridge_, *this);
  if (!drop) return;
  if (words.size() <= static_cast<std::size_t>(CXCPRawRecord::kValues)) return;
  std::array<double, CXCPRawRecord::kValues> values{};
  for (int k = 1; k <= CXCPRawRecord::kValues; ++k)
    values[static_cast<std::size_t>(k - 1)] = static_cast<double>(words[static_cast<std::size_t>(k)].GetSingle());
  TellLostRecords(*drop, *this);
  // The sample index places what went missing on the line or in the queue (both counted already), so that
  // this record and every later one keep their own times; a lower index is a new count, not a gap.
  // A jump past an hour of samples is no gap a drop could hold: it is counted, not filled with records.
  constexpr std::int64_t kLongestPlacedGap = 36000;
  const std::int64_t index = words[0].GetInteger();
  if (haveHandedIndex_ && index > handedIndex_ + 1 && index - handedIndex_ - 1 <= kLongestPlacedGap)
    PlaceLostRecords(*drop, CLostRecordGap{static_cast<std::uint32_t>(index - handedIndex_ - 1), 0});
  handedIndex_ = index;
  haveHandedIndex_ = true;
  // AddRecord is the bridge's own name for the operation the ZR60 tasks call AddRawRecord; the bridge's holds.
  drop->AddRecord(CXCPRawRecord(static_cast<std::int32_t>(index), values));
  counter_.Increment();
}

void CZrc60PelagonXcpTask::OnText(std::string text) {
  std::shared_ptr<CXCPAcquisitionBridge> drop = LockDropOrEnd(bridge_, *this);
  if (!drop) return;
  drop->AddProbeLoadPhase(text);
  WriteLog(text);
}

void CZrc60PelagonXcpTask::OnAborted() { TerminateDropOnAbort(bridge_, *this); }
