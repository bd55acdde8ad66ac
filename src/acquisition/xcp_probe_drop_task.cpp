/*
 * Runs an XCP drop on the unit and carries its records into the live drop. On the worker side, Run
 * brings the DSP into its mode, and ProcessRecord decodes each fetched record into the host ring
 * and posts the entry's index. On the GUI side, HandleMessage takes that entry out again and
 * OnRecord hands it to the bridge. The two sides share the ring; a message carries only an index.
 */
#include "acquisition/xcp_probe_drop_task.h"

#include "acquisition/zr40_protocol.h"
#include "foundation/log.h"

void CXCPProbeDropTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  try {
    Post(kAcquisitionStarted);
    HoldDSP(transport);
    ReleaseDSP(transport);
    // The result is dropped here: only the wait after the command turns an end request into an
    // exception.
    control.WaitUnlessEnding(*this, 500);
    SendXCPCommand(transport);
    if (!control.WaitUnlessEnding(*this, 500)) ThrowTaskIsEnding(*this);
    Post(kAcquisitionRunning);
    CDualPortRAMTask ram(*this);
    RunRecordLoopOrFail(ram, control, transport, *this);
  } catch (const std::shared_ptr<CError>& error) {
    ThrowTaskError(*error, *this);
  }
}

bool CXCPProbeDropTask::ProcessRecord(const std::vector<std::uint16_t>& record) {
  // DecodeRecord indexes the words unchecked, so a short record has to be refused first.
  if (record.size() < GetWordsPerRecord()) return false;
  std::uint32_t index = 0;
  auto decode = [&](XCPTaskRecord& entry) { DecodeRecord(record, entry); };
  // Posted only for a stored entry, so no message names an entry that was not filled.
  if (ring_.Store(decode, index, 1, TakeUnplacedLostRecords())) Post(kRecord, index);
  return true;
}

void CXCPProbeDropTask::DecodeRecord(const std::vector<std::uint16_t>& words, XCPTaskRecord& entry) {
  entry.sampleIndex = static_cast<std::int32_t>(CombineWords(words[0], words[1]));
  // Value k lies in words 2 + 2k and 3 + 2k; k = 9 reads words 20 and 21, the last of the 22.
  for (std::size_t k = 0; k < entry.values.size(); ++k)
    entry.values[k] = WordsToDouble(words[2 + 2 * k], words[3 + 2 * k]);
}

void CXCPProbeDropTask::TakeRingEntry(std::uint32_t index) {
  XCPTaskRecord record;
  // Take sets gapBefore_ along with the record, so GetGapBefore is valid inside OnRecord.
  if (ring_.Take(index, record, gapBefore_)) OnRecord(record);
}

void CXCPProbeDropTask::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t) {
  switch (message) {
    case kRecord: TakeRingEntry(wParam); break;
    case kAcquisitionStarted: OnAcquisitionStarted(); break;
    case kAcquisitionRunning: OnAcquisitionRunning(); break;
    default: break;
  }
}

bool CPelagonXCPProbeDropTask::OnStarted(CZR40TaskControl& control) {
  log_->Write("XCP probe drop: starting");
  return CXCPProbeDropTask::OnStarted(control);
}

void CPelagonXCPProbeDropTask::OnEnded(CZR40TaskControl&) { log_->Write("XCP probe drop: ended"); }

void CPelagonXCPProbeDropTask::OnRecord(const XCPTaskRecord& record) {
  if (auto bridge = LockDropOrEnd(bridge_, *this)) {
    // Lost records are told on the drop, not only in the log (see CZR40Task::OnLostRecords).
    TellLostRecords(*bridge, *this);
    // The gap stands before this record, so it must reach the drop ahead of AddRecord.
    PlaceLostRecords(*bridge, GetGapBefore());
    bridge->AddRecord(CXCPRawRecord(record.sampleIndex, record.values));
    CountDropRecord(*bridge, counter_, *this);
  }
}

void CPelagonXCPProbeDropTask::WriteLog(const std::string& text) { ReportDropPhase(bridge_, *this, *log_, text); }
