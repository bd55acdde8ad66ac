#include "acquisition/zr40_dual_port_ram.h"

#include <string>

#include "platform/clock.h"
#include "acquisition/zr40_timing.h"

#include "acquisition/zr40_errors.h"
#include "acquisition/zr40_protocol.h"
#include "acquisition/zr40_task_dsp.h"
#include "acquisition/zr40_transport.h"

using namespace ZR40Protocol;

namespace {
constexpr std::uint32_t kResponseSize = 2048;
}

void CZR40RingOverrunError::AddOwnMessages() const {
  AddMessage("zr40 ring overrun: " + std::to_string(lost_) + " records were overwritten before they were read");
}

void CZR40RingPointerError::AddOwnMessages() const {
  AddMessage("zr40 ring pointers out of range: start " + std::to_string(start_) + ", limit " +
             std::to_string(limit_) + ", write index " + std::to_string(writeIndex_));
}

void CZR40WriteIndexJumpError::AddOwnMessages() const {
  AddMessage("zr40 write index moved " + std::to_string(records_) + " records in " + std::to_string(ms_) +
             " ms, more than the unit can write: write index " + std::to_string(writeIndex_));
}

void CZR40LinkLostError::AddOwnMessages() const { AddMessage(Words()); }

std::string CZR40LinkLostError::Words() const {
  return "link to the unit lost for " + std::to_string(seconds_) + " s; " + std::to_string(abandoned_) +
         " records not read";
}

void CZR40LinkTooSlowError::AddOwnMessages() const { AddMessage(Words()); }

std::string CZR40LinkTooSlowError::Words() const {
  return "link to the unit too slow: " + std::to_string(lost_) +
         " records overwritten in the unit before they could be read, none received";
}

void CZR40LinkResumedError::AddOwnMessages() const {
  AddMessage("link to the unit back; reading goes on where it left off");
}

void CDualPortRAMValueRetriever::Retrieve(CZR40Transport& transport, CDualPortRAMTask& task,
                                          std::vector<std::uint16_t>& record, std::uint16_t address) {
  task.ReadWords(transport, address, record);
}

void CDualPortRAMRecordRetriever::Retrieve(CZR40Transport& transport, CDualPortRAMTask& task,
                                           std::vector<std::uint16_t>& record, std::uint16_t address) {
  task.ReadBlock(transport, address, record);
}

void CDualPortRAMTask::WriteWord(CZR40Transport& transport, std::uint16_t address, std::uint16_t value) {
  const Command request = WriteWordCommand(address, value);
  std::uint8_t response[kResponseSize] = {};
  std::uint32_t writeCount = kCommandLength;
  std::uint32_t readCount = 2;
  WithTaskErrors(owner_, [&] {
    transport.Transact(request.data(), writeCount, kDefaultTimeoutMs, response, readCount, kDefaultTimeoutMs);
  });
}

namespace {

// What the unit sent beyond the reply it was asked for, drained now (bounded: a unit that streams without
// pause cannot hold the caller for ever).
std::uint32_t DrainSurplusReply(CZR40Transport& transport) {
  std::uint8_t scratch[256];
  std::uint32_t total = 0;
  try {
    for (int round = 0; round < 64; ++round) {
      const std::uint32_t n = transport.ReadAvailable(scratch, sizeof scratch);
      if (n == 0) break;
      total += n;
    }
  } catch (const std::shared_ptr<CNonFatalError>&) {
    // A line that closed right after the reply has nothing more to give; the next exchange finds it closed.
  } catch (const std::shared_ptr<CError>&) {
  }
  return total;
}

// One read exchange whose reply must be exactly `expected` bytes. A longer reply is no answer to this command
// (its first bytes may be anything): the exchange is made once more, and a second such reply fails it.
void TransactExactReply(CZR40Transport& transport, const Command& request, std::uint8_t* response,
                        std::uint32_t expected) {
  for (int attempt = 0;; ++attempt) {
    std::uint32_t writeCount = kCommandLength;
    std::uint32_t readCount = expected;
    transport.Transact(request.data(), writeCount, kDefaultTimeoutMs, response, readCount, kDefaultTimeoutMs);
    if (readCount < expected)
      ThrowError<CZR40ErrorInCommandFailed>(request.data(), response, writeCount, readCount);
    const std::uint32_t surplus = DrainSurplusReply(transport);
    if (surplus == 0) return;
    if (attempt > 0) ThrowError<CZR40ErrorReplyTooLong>(request.data(), response, writeCount, readCount, surplus);
  }
}

}  // namespace

void CDualPortRAMTask::ReadWord(CZR40Transport& transport, std::uint16_t address, std::uint16_t& value) {
  const Command request = ReadWordCommand(address);
  std::uint8_t response[kResponseSize] = {};
  WithTaskErrors(owner_, [&] { TransactExactReply(transport, request, response, 2); });
  value = static_cast<std::uint16_t>(response[0] | (response[1] << 8));
}

void CDualPortRAMTask::ReadBlock(CZR40Transport& transport, std::uint16_t address,
                                 std::vector<std::uint16_t>& record) {
  const auto words = static_cast<std::uint32_t>(record.size());
  const Command request = ReadBlockCommand(address, static_cast<std::uint8_t>(words));
  std::uint8_t response[kResponseSize] = {};
  WithTaskErrors(owner_, [&] {
    TransactExactReply(transport, request, response, 2 * words);
  });
  for (std::uint32_t i = 0; i < words; ++i)
    record[i] = static_cast<std::uint16_t>(response[2 * i] | (response[2 * i + 1] << 8));
}

void CDualPortRAMTask::ReadWords(CZR40Transport& transport, std::uint16_t address,
                                 std::vector<std::uint16_t>& record) {
  for (std::size_t i = 0; i < record.size(); ++i)
    ReadWord(transport, static_cast<std::uint16_t>(address + i), record[i]);
}

void CDualPortRAMTask::ReadRingPointers(CZR40Transport& transport) {
  std::uint16_t value = 0;
  ReadWord(transport, kRingStartWord, value);
  ringStart_ = value;
  ReadWord(transport, kRingLimitWord, value);
  ringLimit_ = value;
  const std::uint32_t sent = platform::GetTickCount();
  ReadWord(transport, kWriteIndexWord, value);
  writeIndex_ = value;
  NoteLook(sent);
  readIndex_ = ringStart_;
}

void CDualPortRAMTask::ReadWriteIndex(CZR40Transport& transport) {
  std::uint16_t value = 0;
  const std::uint32_t sent = platform::GetTickCount();
  ReadWord(transport, kWriteIndexWord, value);
  writeIndex_ = value;
  NoteLook(sent);
}

void CDualPortRAMTask::NoteRecordsStarted(std::uint32_t sentMs) {
  lookSentMs_ = lookDoneMs_ = sentMs;
  startNoted_ = true;
}

void CDualPortRAMTask::NoteLook(std::uint32_t sentMs) {
  previousLookSentMs_ = lookSentMs_;
  lookSentMs_ = sentMs;
  lookDoneMs_ = platform::GetTickCount();
}

std::uint32_t CDualPortRAMTask::ImpossibleMove(std::uint32_t stride, std::uint32_t previousWriteIndex,
                                               double recordsPerSecond) const {
  if (recordsPerSecond <= 0 || stride == 0 || !RingIsValid(stride) || previousWriteIndex < ringStart_ ||
      previousWriteIndex >= ringLimit_)
    return 0;
  const std::uint64_t unitMs = ZR40Timing::UnitMs(GetLookSpanMs() + 2);  // both ticks may be a ms short
  if (unitMs == UINT64_MAX) return 0;
  const std::uint32_t slots = (ringLimit_ - ringStart_ + stride - 1) / stride;
  const std::uint32_t moved =
      ((writeIndex_ - ringStart_) / stride + slots - (previousWriteIndex - ringStart_) / stride) % slots;
  // A quarter more than the rate, and two records, for a unit clock a little fast and a record written just
  // as each look was answered.
  const double possible = recordsPerSecond * 1.25 * static_cast<double>(unitMs) / 1000.0 + 2.0;
  return static_cast<double>(moved) > possible ? moved : 0;
}

bool CDualPortRAMTask::RunValueRecordLoop(CZR40TaskControl& control, CZR40Transport& transport,
                                          CDualPortRAMProcessor& processor) {
  ReadRingPointers(transport);
  CDualPortRAMValueRetriever retriever;
  return PollRecords(control, transport, processor, retriever);
}

bool CDualPortRAMTask::RunBlockRecordLoop(CZR40TaskControl& control, CZR40Transport& transport,
                                          CDualPortRAMProcessor& processor) {
  ReadRingPointers(transport);
  CDualPortRAMRecordRetriever retriever;
  return PollRecords(control, transport, processor, retriever);
}

bool CDualPortRAMTask::RingIsValid(std::uint32_t stride) const {
  return ringLimit_ > ringStart_ && writeIndex_ >= ringStart_ && writeIndex_ < ringLimit_ &&
         (stride == 0 || (writeIndex_ - ringStart_) % stride == 0);
}

std::uint32_t CDualPortRAMTask::PendingRecords(std::uint32_t stride) const {
  if (stride == 0 || !RingIsValid(stride)) return 0;
  const std::uint32_t slots = (ringLimit_ - ringStart_ + stride - 1) / stride;
  const std::uint32_t read = (readIndex_ - ringStart_) / stride;
  const std::uint32_t write = (writeIndex_ - ringStart_) / stride;
  return (write + slots - read) % slots;
}

bool CDualPortRAMTask::PollRecords(CZR40TaskControl& control, CZR40Transport& transport,
                                   CDualPortRAMProcessor& processor, CDualPortRAMRetriever& retriever) {
  const std::uint32_t words = processor.GetWordsPerRecord();
  const std::uint32_t stride = processor.GetRecordStride();
  const std::uint32_t interval = processor.GetPollInterval();
  if (words == 0) return true;
  std::vector<std::uint16_t> record(words, 0);
  std::uint32_t errors = 0;
  bool goOn = true;
  // Two objects: the posted one is read on the GUI thread while whoever ran the loop throws this one.
  auto badRing = [&] {
    loopError_ = std::make_shared<CZR40RingPointerError>(ringStart_, ringLimit_, writeIndex_);
    control.PostError(std::make_shared<CZR40RingPointerError>(ringStart_, ringLimit_, writeIndex_));
    return false;
  };
  const double recordsPerSecond = processor.GetRecordsPerSecond();
  // A bad ring like the one above: what the slots it passed hold was never this acquisition's.
  auto impossibleMove = [&](std::uint32_t previousWriteIndex) {
    const std::uint32_t moved = ImpossibleMove(stride, previousWriteIndex, recordsPerSecond);
    if (moved == 0) return false;
    loopError_ = std::make_shared<CZR40WriteIndexJumpError>(moved, GetLookSpanMs(), writeIndex_);
    control.PostError(std::make_shared<CZR40WriteIndexJumpError>(moved, GetLookSpanMs(), writeIndex_));
    return true;
  };
  // Not posted: it ends the loop, and whoever ran the loop reports it.
  auto tooSlow = [&] {
    loopError_ = std::make_shared<CZR40LinkTooSlowError>(lostSinceRecord_);
    return false;
  };
  // The write index read before the loop (with the ring pointers) is the first one to compare with.
  if (!RingIsValid(stride)) return badRing();
  if (startNoted_ && impossibleMove(ringStart_)) return false;
  bool bridging = false;
  bool linkLost = false;
  std::uint32_t brokenSince = 0;
  const std::uint32_t loopStart = platform::GetTickCount();
  std::uint32_t processed = 0;
  auto count = [&](const std::shared_ptr<CError>& error) {
    // A copy of its own: the posted error is read on the GUI thread while the task may still use this one.
    loopError_ = std::make_shared<CError>(*error);
    control.PostError(error);
    ++errors;
  };
  // A broken link: told once, bridged while the ring can hold what the unit writes meanwhile. False ends
  // the loop (the break lasted too long, or the task is ending).
  auto bridge = [&](const std::shared_ptr<CError>& error) {
    if (!bridging) {
      bridging = true;
      brokenSince = platform::GetTickCount();
      control.PostError(error);
      // Told on the drop too, not only in the unit's log (see CZR40TaskControl::TellLinkState).
      control.TellLinkState(owner_, true);
    }
    const std::uint32_t broken = platform::GetTickCount() - brokenSince;
    if (broken >= ZR40Timing::Bridge(kLinkBridgeMs)) {
      // The records the unit held unread, and those it wrote while it could not be read, at the rate the
      // loop saw before the break.
      const std::uint32_t before = brokenSince - loopStart;
      const std::uint64_t during =
          before == 0 ? 0 : static_cast<std::uint64_t>(processed) * broken / before;
      const std::uint32_t abandoned =
          PendingRecords(stride) + static_cast<std::uint32_t>(during > 0xFFFFFFF ? 0xFFFFFFF : during);
      CountLost(control, abandoned, false);
      // Not posted: it ends the loop, and whoever ran the loop reports it.
      loopError_ = std::make_shared<CZR40LinkLostError>((broken + 999) / 1000, abandoned);
      linkLost = true;
      return false;
    }
    if (!transport.IsOpen()) {
      try {
        transport.Open();
      } catch (const std::shared_ptr<CNonFatalError>&) {
      } catch (const std::shared_ptr<CError>&) {
      }
    }
    if (!transport.IsOpen()) return control.WaitUnlessEnding(owner_, interval);
    return !control.IsEnding(owner_);
  };
  // The write index read after the last fetch serves as the next look.
  bool writeIndexFresh = false;
  while (goOn && errors < kMaxLoopErrors) {
    const std::uint32_t abandonedBefore = transport.GetAbandonedReplyCount();
    const bool wasOpen = transport.IsOpen();
    auto linkBroken = [&] {
      return bridging || (wasOpen && !transport.IsOpen()) || transport.GetAbandonedReplyCount() != abandonedBefore;
    };
    try {
      const std::uint32_t previousWriteIndex = writeIndex_;
      if (!writeIndexFresh) ReadWriteIndex(transport);
      writeIndexFresh = false;
      if (!RingIsValid(stride)) return badRing();
      if (impossibleMove(previousWriteIndex)) return false;
      if (bridging) {
        bridging = false;
        control.PostError(std::make_shared<CZR40LinkResumedError>());
        control.TellLinkState(owner_, false);
      }
      CheckForLap(control, stride, previousWriteIndex);
      if (lapsSinceRecord_ >= kMaxLapsWithoutRecord) return tooSlow();
      if (readIndex_ == writeIndex_) {
        processor.OnPoll(control, transport);
        goOn = control.WaitUnlessEnding(owner_, interval);
        continue;
      }
      if (!processor.CanTakeRecord()) {
        // The host is behind: the unit's ring holds the records meanwhile (a lap is still noticed above). Laps
        // meanwhile are the host's doing, not the link's.
        lapsSinceRecord_ = lostSinceRecord_ = 0;
        processor.OnPoll(control, transport);
        goOn = control.WaitUnlessEnding(owner_, kHostBusyWaitMs);
        continue;
      }
      bool fetched = true;
      try {
        retriever.Retrieve(transport, *this, record, static_cast<std::uint16_t>(readIndex_));
      } catch (const std::shared_ptr<CError>& error) {
        // What a failed fetch left in the record is no record (processed, its stale or zero words would
        // reach the drop as a measurement): the same index is fetched again.
        if (linkBroken()) {
          goOn = bridge(error);
          continue;
        }
        count(error);
        fetched = false;
      }
      goOn = !control.IsEnding(owner_);
      if (goOn && fetched) {
        // The unit may have come round to this slot while it was fetched (a slow link, a busy host, the
        // oldest slot just after a lap): the slot would then hold a record of a later lap. Only a record
        // the write index has not reached since the look before the fetch is processed.
        const std::uint32_t beforeFetch = writeIndex_;
        const std::uint32_t fetchedIndex = readIndex_;
        ReadWriteIndex(transport);
        if (!RingIsValid(stride)) return badRing();
        if (impossibleMove(beforeFetch)) return false;
        writeIndexFresh = true;
        CheckForLap(control, stride, beforeFetch);
        if (lapsSinceRecord_ >= kMaxLapsWithoutRecord) return tooSlow();
        if (readIndex_ != fetchedIndex) {
          processor.OnPoll(control, transport);
          continue;
        }
        goOn = processor.ProcessRecord(record);
        ++processed;
        lapsSinceRecord_ = lostSinceRecord_ = 0;
        if (goOn) {
          readIndex_ += stride;
          if (readIndex_ >= ringLimit_) readIndex_ = ringStart_;
        }
      }
      processor.OnPoll(control, transport);
    } catch (const std::shared_ptr<CError>& error) {
      if (linkBroken()) {
        goOn = bridge(error);
        continue;
      }
      count(error);
    }
  }
  if (!linkLost && errors < kMaxLoopErrors && !owner_.IsEndRequested() && control.IsEnding(owner_)) {
    // The controller stopped under the loop: a normal end would leave whoever waits for the records waiting
    // for ever, told neither why nor of the records left unread.
    const std::uint32_t abandoned = PendingRecords(stride);
    CountLost(control, abandoned, false);
    loopError_ = std::make_shared<CZR40CommunicationStoppedError>();
    return false;
  }
  return !linkLost && errors < kMaxLoopErrors;
}

void CDualPortRAMTask::CheckForLap(CZR40TaskControl& control, std::uint32_t stride,
                                   std::uint32_t previousWriteIndex) {
  if (stride == 0 || ringLimit_ <= ringStart_) return;
  const std::uint32_t slots = (ringLimit_ - ringStart_ + stride - 1) / stride;
  auto slotOf = [&](std::uint32_t address, std::uint32_t& slot) {
    if (address < ringStart_ || address >= ringLimit_ || (address - ringStart_) % stride != 0) return false;
    slot = (address - ringStart_) / stride;
    return true;
  };
  std::uint32_t read = 0, before = 0, now = 0;
  if (!slotOf(readIndex_, read) || !slotOf(previousWriteIndex, before) || !slotOf(writeIndex_, now)) return;
  const std::uint32_t pending = (before + slots - read) % slots;
  if (pending == 0) return;  // caught up: whatever the unit wrote since is new
  const std::uint32_t written = (now + slots - before) % slots;
  if (pending + written < slots) return;
  // The unit's write index reached or passed the host's read index: the ring holds slots - 1 readable
  // records, the oldest one just after the slot it writes next.
  const std::uint32_t lost = pending + written - (slots - 1);
  readIndex_ = ringStart_ + ((now + 1) % slots) * stride;
  ++laps_;
  ++lapsSinceRecord_;
  lostSinceRecord_ += lost;
  control.PostError(std::make_shared<CZR40RingOverrunError>(lost));
  CountLost(control, lost, true);
}

void CDualPortRAMTask::CountLost(CZR40TaskControl& control, std::uint32_t lost, bool tell) {
  lostRecords_ += lost;
  if (!ownersRecords_) return;
  owner_.AddLostRecords(lost);
  // Lost records are told on the drop, not only in the log (see CZR40Task::OnLostRecords).
  if (tell) control.TellLostRecords(owner_);
}
