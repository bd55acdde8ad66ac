#pragma once
#include <cstdint>

#include "acquisition/zr40_protocol.h"
#include "foundation/error.h"

class CZR40DSPTask;
class CZR40TaskControl;
class CZR40Transport;

class CFIFOProcessor {
 public:
  virtual ~CFIFOProcessor() = default;
  // The bytes one FIFO read brought (up to 512; possibly none).
  virtual void ProcessFIFOData(const std::uint8_t* bytes, std::uint32_t count) = 0;
};

// Reads the unit's FIFO in 512-byte blocks and hands each block to the processor until the owner is
// ending; no pause between reads (the unit's answer sets the pace). Only the bytes a read brought are
// handed on, so a short read never passes the previous block's bytes again. A transport failure ends the
// loop as a CZR40TaskError of the owner.
//
// A FIFO read is destructive: a reply the transport gave up on (a time-out, or a reply cut off at its
// time-out) took its block out of the unit's FIFO for good. Each one is counted as a lost block, as a
// block's words of the owner's lost records and, once per run of losses, in the unit's log; a reply cut off
// is not handed on.
class CFIFOTask {
 public:
  static constexpr std::uint32_t kBlockSize = 512;
  static constexpr std::uint32_t kWordsPerBlock = kBlockSize / 2;

  explicit CFIFOTask(CZR40DSPTask& owner);
  virtual ~CFIFOTask() = default;

  // Answers the number of bytes received.
  std::uint32_t ReadFIFO(CZR40Transport& transport, std::uint8_t* buffer);
  void RunFIFOLoop(CZR40TaskControl& control, CZR40Transport& transport, CFIFOProcessor& processor);
  std::uint32_t GetLostBlockCount() const { return lostBlocks_; }

 private:
  CZR40DSPTask& owner_;
  ZR40Protocol::Command request_;
  std::uint8_t data_[kBlockSize] = {};
  std::uint32_t lostBlocks_ = 0;
  std::uint32_t reportedBlocks_ = 0;
  bool cutOff_ = false;  // the last read's reply was given up
};

// For the unit's log: FIFO blocks whose replies were given up.
class CZR40FIFOBlocksLostError : public CError {
 public:
  explicit CZR40FIFOBlocksLostError(std::uint32_t lost) : lost_(lost) {}

 protected:
  void AddOwnMessages() const override;

 private:
  std::uint32_t lost_;
};
