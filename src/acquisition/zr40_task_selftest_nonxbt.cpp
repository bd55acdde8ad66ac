/*
 * Runs the DSP's self-test on the task's thread and reports its course to the handler side by
 * posted messages. Run sends the command and polls status records into a small ring under lock_;
 * each stored record posts a message, and HandleMessage then passes the newest one to the virtual
 * callbacks. The derived task turns these callbacks into log lines and the unit's result. The DSP
 * is put back on hold after the polling, and a hold is also tried after an error.
 */
#include "acquisition/zr40_task_selftest_nonxbt.h"

#include "acquisition/zr40.h"
#include "acquisition/zr40_dual_port_ram.h"
#include "foundation/log.h"

bool CZR40SelfTestNonXBTTask::OnStarted(CZR40TaskControl&) {
  passed_ = false;
  return true;
}

void CZR40SelfTestNonXBTTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  std::shared_ptr<CError> held;
  try {
    Post(Started);
    SendSelfTestCommand(transport);
    AcquireStatusRecords(control, transport);
    HoldDSPOnly(control, transport);
    HoldDSP(transport);
  } catch (const std::shared_ptr<CError>& error) {
    // The first error is kept while the hold is tried, so a failing hold only adds its messages to
    // it. An error before the verdict posts neither Passed nor Failed.
    held = std::make_shared<CZR40TaskError>(*error, *this);
    try {
      HoldDSPOnly(control, transport);
    } catch (const std::shared_ptr<CError>& holdError) {
      held->AddMessages(*holdError);
    }
  }
  if (held) throw held;
}

void CZR40SelfTestNonXBTTask::AcquireStatusRecords(CZR40TaskControl& control, CZR40Transport& transport) {
  CDualPortRAMTask ram(*this);
  CZR40SelfTestNonXBTStatus record;
  // At most 200 polls with 199 waits of 100 ms, so about 20 s plus the reads. A task asked to end
  // leaves the loop early and counts as Failed unless the status was 1.
  for (std::uint32_t polls = 1;; ++polls) {
    record = CZR40SelfTestNonXBTStatus{};
    std::uint16_t word = 0;
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    ram.ReadWord(transport, 9, word);
    record.status = word;
    ram.ReadWord(transport, 11, low);
    ram.ReadWord(transport, 12, high);
    // Low word 1 and high word 2 give 0x00020001, or 131073.
    record.first = static_cast<std::uint32_t>(high) << 16 | low;
    ram.ReadWord(transport, 13, low);
    ram.ReadWord(transport, 14, high);
    record.second = static_cast<std::uint32_t>(high) << 16 | low;
    StoreStatusRecord(record);
    if (record.status == 1 || polls >= kMaxPolls) break;
    if (!control.WaitUnlessEnding(*this, 100)) break;
  }
  Post(record.status == 1 ? Passed : Failed);
}

void CZR40SelfTestNonXBTTask::StoreStatusRecord(const CZR40SelfTestNonXBTStatus& record) {
  {
    CLockSentinel sentinel(lock_);
    ring_.push_back(record);
    if (ring_.size() > kRingCapacity) ring_.pop_front();
  }
  // Posted after the lock is released; the handler takes the same lock to read the ring.
  Post(StatusStored);
}

void CZR40SelfTestNonXBTTask::DeliverNewestStatusRecord() {
  CZR40SelfTestNonXBTStatus newest;
  {
    CLockSentinel sentinel(lock_);
    if (ring_.empty()) return;
    // The ring is not emptied, so when several messages are waiting, the same newest record can be
    // delivered more than once and older ones skipped.
    newest = ring_.back();
  }
  OnStatusRecord(newest);
}

void CZR40SelfTestNonXBTTask::HandleMessage(std::uint32_t message, std::uint32_t, std::int32_t) {
  switch (message) {
    case Started: OnSelfTestStarted(); break;
    case StatusStored: DeliverNewestStatusRecord(); break;
    case Passed: OnSelfTestPassed(); break;
    case Failed: OnSelfTestFailed(); break;
    default: break;
  }
}

void CDezodorOelfTestNonXBTTask::OnEnded(CZR40TaskControl& control) {
  CZR40SelfTestNonXBTTask::OnEnded(control);
  unit_->GetLog().Write("ending self-test for non-xbt probes");
}

void CDezodorOelfTestNonXBTTask::OnStatusRecord(const CZR40SelfTestNonXBTStatus& record) {
  // Repeats of a status are dropped: 0, 0, 2, 2, 1 gives three lines. The initial -1 matches no
  // 16-bit status, so the first record is logged. Statuses above 2 are logged each time because
  // their two values may differ.
  if (static_cast<std::int32_t>(record.status) != lastStatus_ || record.status > 2) LogStatusRecord(record);
  lastStatus_ = static_cast<std::int32_t>(record.status);
}

void CDezodorOelfTestNonXBTTask::LogStatusRecord(const CZR40SelfTestNonXBTStatus& record) {
  std::string text;
  switch (record.status) {
    case 0: text = dataSeen_ ? "acquiring signal..." : "initializing..."; break;
    case 1: text = "signal acquired, self-test passed"; dataSeen_ = true; break;
    case 2: text = "waiting for data..."; dataSeen_ = true; break;
    default:
      text = std::to_string(record.status) + " " + std::to_string(record.first) + " " + std::to_string(record.second);
  }
  unit_->GetLog().Write("self-test for non-xbt probes status - " + text);
}

void CDezodorOelfTestNonXBTTask::OnSelfTestStarted() { unit_->GetLog().Write("starting self-test for non-xbt probes"); }

void CDezodorOelfTestNonXBTTask::OnSelfTestPassed() {
  unit_->GetLog().Write("self-test for non-xbt probes successful");
  unit_->SetSelfTestNonXBTResult(true);
}

void CDezodorOelfTestNonXBTTask::OnSelfTestFailed() {
  unit_->GetLog().Write("self-test for non-xbt probes failed");
  unit_->SetSelfTestNonXBTResult(false);
}
