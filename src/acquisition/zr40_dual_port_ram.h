#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/error.h"

class CZR40DSPTask;
class CZR40TaskControl;
class CZR40Transport;
class CDualPortRAMTask;

// The consumer of the records of the unit's ring, usually the running drop task itself.
class CDualPortRAMProcessor {
 public:
  virtual ~CDualPortRAMProcessor() = default;
  // Milliseconds (the unit's own) to wait when no new record is there.
  virtual std::uint32_t GetPollInterval() { return 100; }
  // Once per cycle: after an empty poll and after each record.
  virtual void OnPoll(CZR40TaskControl& control, CZR40Transport& transport) {}
  // Takes one record's words; false ends the loop.
  virtual bool ProcessRecord(const std::vector<std::uint16_t>& record) = 0;
  virtual std::uint32_t GetWordsPerRecord() = 0;
  // The words by which the read index moves on after a record.
  virtual std::uint32_t GetRecordStride() = 0;
  // False while the host has nowhere to put one more record: the loop leaves the records in the unit's ring
  // and fetches them once there is room again, where overwriting a record not yet taken would lose it untold.
  virtual bool CanTakeRecord() { return true; }
  // The records the unit writes a second (the unit's own seconds); 0: not known, the write index may move
  // any distance between two looks. Known, a write index that moved further than that is no record the unit
  // wrote: the stale slots it passed would reach the drop as measurements.
  virtual double GetRecordsPerSecond() { return 0; }
};

// How one record is fetched: word by word, or as one block.
class CDualPortRAMRetriever {
 public:
  virtual ~CDualPortRAMRetriever() = default;
  virtual void Retrieve(CZR40Transport& transport, CDualPortRAMTask& task, std::vector<std::uint16_t>& record,
                        std::uint16_t address) = 0;
};

class CDualPortRAMValueRetriever : public CDualPortRAMRetriever {
 public:
  void Retrieve(CZR40Transport& transport, CDualPortRAMTask& task, std::vector<std::uint16_t>& record,
                std::uint16_t address) override;
};

class CDualPortRAMRecordRetriever : public CDualPortRAMRetriever {
 public:
  void Retrieve(CZR40Transport& transport, CDualPortRAMTask& task, std::vector<std::uint16_t>& record,
                std::uint16_t address) override;
};

// Word access to the unit's dual-port RAM for the running task, and the loop that follows the unit's write
// index around the record ring (words 1 to 3: start, limit, write index). The host's read index lives only
// here. Every failure of a word operation is a CZR40TaskError of the owner.
//
// Inside the loop a failed fetch is posted, counted and retried at the same index: the record is never
// processed. The third failure in the loop's life ends it. A failure of the link itself (the connection
// closed, or a reply given up at its time-out) is not counted: the loop connects again and goes on where it
// left off for as long as the unit's ring can hold what it writes meanwhile (kLinkBridgeMs), and ends with
// a CZR40LinkLostError naming the records it abandoned when the break lasts longer (those unread at the
// break, and those the unit wrote during it at the rate seen before). Counted as failures, a break of a
// second or two would end the drop while every record it missed still waited in the unit's ring: the rest
// of the drop would be lost. Ring pointers or a write
// index outside the ring end the loop at once with a CZR40RingPointerError: slots read from such a ring
// would be never-written or stale words. So does a write index that moved on further since the look before
// than the unit can have written meanwhile at the processor's rate (a CZR40WriteIndexJumpError): the slots
// it passed hold stale words, and the unit's count of its own records cannot be trusted. A unit that laps
// the host (its write index passes records not yet read) is detected when the host sees the write index
// move past its read index: the lost records are counted, posted as an error for the unit's log, and
// reading goes on with the oldest record still in the ring. A lap of a whole ring or more between two looks
// cannot be seen. A link too slow to keep up with the unit (it laps the host again and again while not one
// record gets through) ends the loop with a CZR40LinkTooSlowError naming the records lost meanwhile, so
// that the drop ends with its reason instead of waiting for records that never come.
class CDualPortRAMTask {
 public:
  static constexpr std::uint32_t kMaxLoopErrors = 3;
  // The unit's ring holds at least this long of any family's records (512 records at up to 25 a second).
  static constexpr std::uint32_t kLinkBridgeMs = 10000;
  // How long the loop leaves the unit's records where they are while the host has no room for one more.
  static constexpr std::uint32_t kHostBusyWaitMs = 10;
  // Laps of the unit in a row without a record taken between them: the link cannot keep up.
  static constexpr std::uint32_t kMaxLapsWithoutRecord = 3;

  explicit CDualPortRAMTask(CZR40DSPTask& owner) : owner_(owner) {}
  // A ring of records that are not the owner's own: the loop-resistance readings read inside a drop, which
  // ends the loop with its own end. Their losses are counted here only: told to the owner, the readings the
  // self test lost would reach the drop as records lost between the unit and the drop, and be placed among
  // the drop's rows, though the drop has every record the unit wrote for it.
  struct NotOwnersRecords {};
  CDualPortRAMTask(CZR40DSPTask& owner, NotOwnersRecords) : owner_(owner), ownersRecords_(false) {}
  virtual ~CDualPortRAMTask() = default;

  void WriteWord(CZR40Transport& transport, std::uint16_t address, std::uint16_t value);
  void ReadWord(CZR40Transport& transport, std::uint16_t address, std::uint16_t& value);
  // One block read of record.size() words (1 to 255).
  void ReadBlock(CZR40Transport& transport, std::uint16_t address, std::vector<std::uint16_t>& record);
  // One word read per element, at consecutive addresses.
  void ReadWords(CZR40Transport& transport, std::uint16_t address, std::vector<std::uint16_t>& record);
  void ReadRingPointers(CZR40Transport& transport);
  void ReadWriteIndex(CZR40Transport& transport);
  // The host's tick when it sent the command that started the records from the ring's start: the first look
  // of the loop is then judged like any later one, the ring's start standing for the look before.
  void NoteRecordsStarted(std::uint32_t sentMs);
  // The host's ticks of the last two looks at the write index that succeeded: when the one before was sent,
  // and when the last one had its answer. The unit wrote what the index moved by between them.
  std::uint32_t GetLookSpanMs() const { return lookDoneMs_ - previousLookSentMs_; }
  std::uint32_t GetRingStart() const { return ringStart_; }
  std::uint32_t GetRingLimit() const { return ringLimit_; }
  std::uint32_t GetWriteIndex() const { return writeIndex_; }
  std::uint32_t GetReadIndex() const { return readIndex_; }

  // Both read the ring pointers first (a failure there leaves as an error), then poll. They answer false
  // when the loop ended because of failures; GetLoopError then holds the last one. A loop that gave up on
  // the third failure is not ended normally: the drop would be saved as complete while its records stopped
  // coming (a failure reported as success).
  bool RunValueRecordLoop(CZR40TaskControl& control, CZR40Transport& transport, CDualPortRAMProcessor& processor);
  bool RunBlockRecordLoop(CZR40TaskControl& control, CZR40Transport& transport, CDualPortRAMProcessor& processor);
  bool PollRecords(CZR40TaskControl& control, CZR40Transport& transport, CDualPortRAMProcessor& processor,
                   CDualPortRAMRetriever& retriever);

  std::shared_ptr<CError> GetLoopError() const { return loopError_; }
  // Records the unit overwrote before the host read them, and how many laps were seen.
  std::uint32_t GetLostRecordCount() const { return lostRecords_; }
  std::uint32_t GetLapCount() const { return laps_; }

 private:
  bool RingIsValid(std::uint32_t stride) const;
  // The records between the read index and the last write index seen.
  std::uint32_t PendingRecords(std::uint32_t stride) const;
  void CheckForLap(CZR40TaskControl& control, std::uint32_t stride, std::uint32_t previousWriteIndex);
  // The records the write index moved by since previousWriteIndex when that is more than the unit can have
  // written at recordsPerSecond in the span of the last two looks, else 0.
  std::uint32_t ImpossibleMove(std::uint32_t stride, std::uint32_t previousWriteIndex, double recordsPerSecond) const;
  void NoteLook(std::uint32_t sentMs);

  void CountLost(CZR40TaskControl& control, std::uint32_t lost, bool tell);

  CZR40DSPTask& owner_;
  bool ownersRecords_ = true;
  std::uint32_t readIndex_ = 0;
  std::uint32_t ringStart_ = 0;
  std::uint32_t ringLimit_ = 0;
  std::uint32_t writeIndex_ = 0;
  std::uint32_t previousLookSentMs_ = 0;
  std::uint32_t lookSentMs_ = 0;
  std::uint32_t lookDoneMs_ = 0;
  bool startNoted_ = false;
  std::shared_ptr<CError> loopError_;
  std::uint32_t lostRecords_ = 0;
  std::uint32_t laps_ = 0;
  std::uint32_t lapsSinceRecord_ = 0;
  std::uint32_t lostSinceRecord_ = 0;
};

// The ring pointers (words 1 to 3) do not describe a ring of the loop's records.
class CZR40RingPointerError : public CError {
 public:
  CZR40RingPointerError(std::uint32_t start, std::uint32_t limit, std::uint32_t writeIndex)
      : start_(start), limit_(limit), writeIndex_(writeIndex) {}

 protected:
  void AddOwnMessages() const override;

 private:
  std::uint32_t start_, limit_, writeIndex_;
};

// The write index moved on by more records than the unit can have written since the look before.
class CZR40WriteIndexJumpError : public CError {
 public:
  CZR40WriteIndexJumpError(std::uint32_t records, std::uint32_t ms, std::uint32_t writeIndex)
      : records_(records), ms_(ms), writeIndex_(writeIndex) {}

 protected:
  void AddOwnMessages() const override;

 private:
  std::uint32_t records_, ms_, writeIndex_;
};

// The link to the unit stayed broken longer than its ring can bridge.
class CZR40LinkLostError : public CError {
 public:
  CZR40LinkLostError(std::uint32_t seconds, std::uint32_t abandoned) : seconds_(seconds), abandoned_(abandoned) {}

 protected:
  void AddOwnMessages() const override;

 private:
  std::string Words() const;
  std::uint32_t seconds_, abandoned_;
};

// The unit lapped the host again and again without a record getting through between the laps.
class CZR40LinkTooSlowError : public CError {
 public:
  explicit CZR40LinkTooSlowError(std::uint32_t lost) : lost_(lost) {}

 protected:
  void AddOwnMessages() const override;

 private:
  std::string Words() const;
  std::uint32_t lost_;
};

// For the unit's log: a link break was bridged.
class CZR40LinkResumedError : public CError {
 protected:
  void AddOwnMessages() const override;
};

// The unit overwrote records of its ring before the host had read them.
class CZR40RingOverrunError : public CError {
 public:
  explicit CZR40RingOverrunError(std::uint32_t lost) : lost_(lost) {}

 protected:
  void AddOwnMessages() const override;

 private:
  std::uint32_t lost_;
};
