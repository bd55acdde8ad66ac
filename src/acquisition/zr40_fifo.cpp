#include "acquisition/zr40_fifo.h"

#include <memory>
#include <string>

#include "acquisition/zr40_task_dsp.h"
#include "acquisition/zr40_transport.h"

using namespace ZR40Protocol;

void CZR40FIFOBlocksLostError::AddOwnMessages() const {
  AddMessage("zr40 fifo: " + std::to_string(lost_) + " blocks lost with replies that did not come in time");
}

CFIFOTask::CFIFOTask(CZR40DSPTask& owner) : owner_(owner), request_(ReadFIFOCommand()) {}

std::uint32_t CFIFOTask::ReadFIFO(CZR40Transport& transport, std::uint8_t* buffer) {
  std::uint32_t writeCount = kCommandLength;
  std::uint32_t readCount = kBlockSize;
  const std::uint32_t abandoned = transport.GetAbandonedReplyCount();
  auto countLost = [&] {
    const std::uint32_t lost = transport.GetAbandonedReplyCount() - abandoned;
    lostBlocks_ += lost;
    // What the block held is gone with it: counted as a whole block's words, each a sample of the drop (the
    // unit fills a block it cannot fill with filler, so this is as many as the block can have held).
    owner_.AddLostRecords(lost * kWordsPerBlock, false, true);
    return lost;
  };
  try {
    WithTaskErrors(owner_, [&] {
      transport.Transact(request_.data(), writeCount, kDefaultTimeoutMs, buffer, readCount, kDefaultTimeoutMs);
    });
  } catch (...) {
    countLost();
    throw;
  }
  // A reply cut off at its time-out counts among the given-up ones; a whole reply after a given-up one is
  // the retry's own block.
  cutOff_ = countLost() > 0 && readCount < kBlockSize;
  return readCount > kBlockSize ? kBlockSize : readCount;
}

void CFIFOTask::RunFIFOLoop(CZR40TaskControl& control, CZR40Transport& transport, CFIFOProcessor& processor) {
  auto reportLost = [&] {
    if (lostBlocks_ == reportedBlocks_) return;
    // Told on the drop as well as in the unit's log below (see CZR40TaskControl::TellLostRecords).
    control.TellLostRecords(owner_);
    control.PostError(std::make_shared<CZR40FIFOBlocksLostError>(lostBlocks_ - reportedBlocks_));
    reportedBlocks_ = lostBlocks_;
  };
  try {
    do {
      const std::uint32_t received = ReadFIFO(transport, data_);
      if (cutOff_) continue;
      reportLost();
      processor.ProcessFIFOData(data_, received);
    } while (!control.IsEnding(owner_));
  } catch (...) {
    reportLost();
    throw;
  }
  reportLost();
  // The controller stopped under the loop: a normal end would leave the drop waiting for blocks that never
  // come, told of nothing.
  if (!owner_.IsEndRequested()) ThrowError<CZR40CommunicationStoppedError>();
}
