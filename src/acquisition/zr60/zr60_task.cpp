/*
 * Carries records and texts from the reading thread to the thread that handles the task's
 * messages. ReadRecords feeds received bytes to the parser, PostRecord and PostText queue an item
 * and post a message, and HandleMessage takes one item per message and passes it to OnRecord or
 * OnText. lock_ guards both queues and is released before those callbacks run.
 */
#include "acquisition/zr60/zr60_task.h"

#include <memory>
#include <string>

#include "foundation/error.h"
#include "acquisition/zr40_transport.h"
#include "foundation/log.h"

CZrc60Task::CZrc60Task() : records_(kRecordQueueCapacity), texts_(kTextQueueCapacity) {
  currentRecord_.reserve(128);
  currentText_.reserve(512);
}

bool CZrc60Task::OnStarted(CZR40TaskControl&) {
  WriteLog("starting " + GetName());
  return true;
}

void CZrc60Task::Run(CZR40TaskControl&, CZR40Transport&) { WriteLog("performing " + GetName()); }

void CZrc60Task::OnEnded(CZR40TaskControl&) { WriteLog("closing " + GetName()); }

void CZrc60Task::WriteLog(const std::string& text) { GetLog().Write(text); }

void CZrc60Task::ReadRecords(CZR40TaskControl& control, CZR40Transport& transport,
                             CZrc60RecordProcessor& recordProcessor) {
  // The buffer holds one frame's bytes. The parser is made once, outside the loop, so that state
  // it keeps carries over between reads.
  std::vector<std::uint8_t> buffer(recordProcessor.GetFrameByteCount(), 0);
  CZrc60BytesProcessor parser(recordProcessor);
  while (!control.IsEnding(*this)) {
    try {
      const std::uint32_t n =
          transport.Read(buffer.data(), static_cast<std::uint32_t>(buffer.size()), kReadTimeoutMs);
      if (n > 0) parser.ProcessBytes(buffer.data(), n);
    } catch (const std::shared_ptr<CNonFatalError>&) {
      // Dropped: the loop reads again at once, until the task is ended.
    }
    // Runs after a dropped or empty read too, and once more when the task began ending during the
    // read.
    OnReadPass(control, transport);
  }
}

void CZrc60Task::PostRecord(const std::vector<CRecordValue>& words) {
  bool overwritten = false;
  {
    CLockSentinel sentinel(lock_);
    // Asked before the push, because push_back on a full circular buffer silently replaces the
    // oldest item: the 129th waiting record displaces the first.
    overwritten = records_.full();
    records_.push_back(words);
  }
  if (overwritten) AddLostRecords(1);
  Post(kRecordQueued);
}

void CZrc60Task::PostText(const std::string& text) {
  {
    CLockSentinel sentinel(lock_);
    texts_.push_back(text);
  }
  Post(kTextQueued);
}

// An overwritten record's message stays posted, so messages can outnumber records. After 130 posts
// without a delivery, the last two messages find the queue empty and do nothing.
void CZrc60Task::DeliverNextRecord() {
  bool taken = false;
  {
    CLockSentinel sentinel(lock_);
    if (!records_.empty()) {
      currentRecord_.assign(records_.front().begin(), records_.front().end());
      records_.pop_front();
      taken = true;
    }
  }
  // Called without the lock, so a slow OnRecord does not hold up PostRecord.
  if (taken) OnRecord(currentRecord_);
}

void CZrc60Task::DeliverNextText() {
  bool taken = false;
  {
    CLockSentinel sentinel(lock_);
    if (!texts_.empty()) {
      currentText_.assign(texts_.front());
      texts_.pop_front();
      taken = true;
    }
  }
  if (taken) OnText(currentText_);
}

void CZrc60Task::HandleMessage(std::uint32_t message, std::uint32_t, std::int32_t) {
  switch (message) {
    case kRecordQueued: DeliverNextRecord(); break;
    case kTextQueued: DeliverNextText(); break;
    default: break;
  }
}
