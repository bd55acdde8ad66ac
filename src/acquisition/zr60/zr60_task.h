#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <boost/circular_buffer.hpp>

#include "acquisition/zr40_task_dsp.h"
#include "acquisition/zr60/zr60_task_record_processing.h"
#include "foundation/lock.h"
#include "foundation/message_handler.h"

class CLog;

// The base of the drop tasks of a ZR60 unit whose measurements arrive as a byte stream of frames. The
// controller thread reads the transport and feeds the frame reader; records and status texts go to the GUI
// thread through two bounded queues, each item announced by one message to the task's own handler.
//
// A queue that overflows loses its oldest item; the lost records are counted on the task (AddLostRecords) so
// that the drop hears of them. A read that fails with a non-fatal error is dropped and read again at once;
// only another error ends the read loop.
class CZrc60Task : public CZR40DSPTask, public CMessageHandler {
 public:
  static constexpr std::uint32_t kRecordQueued = 2127;
  static constexpr std::uint32_t kTextQueued = 2128;
  static constexpr std::size_t kRecordQueueCapacity = 128;
  static constexpr std::size_t kTextQueueCapacity = 16;
  static constexpr std::uint32_t kReadTimeoutMs = 100;

  CZrc60Task();

  bool Succeeded() override { return true; }
  bool OnStarted(CZR40TaskControl& control) override;
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl& control) override;
  std::string GetName() const override = 0;
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

  virtual void OnRecord(std::vector<CRecordValue>& words) = 0;
  virtual void OnText(std::string text) = 0;
  virtual CLog& GetLog() = 0;
  virtual void OnReadPass(CZR40TaskControl& control, CZR40Transport& transport) {}
  // Until the task is ending. Throws what the transport or the processor throws, except non-fatal errors,
  // which are waited out (see above).
  virtual void ReadRecords(CZR40TaskControl& control, CZR40Transport& transport,
                           CZrc60RecordProcessor& recordProcessor);

  // Any thread.
  void PostRecord(const std::vector<CRecordValue>& words);
  void PostText(const std::string& text);
  void WriteLog(const std::string& text);

  void DeliverNextRecord();
  void DeliverNextText();

 private:
  CLock lock_;
  boost::circular_buffer<std::vector<CRecordValue>> records_;
  boost::circular_buffer<std::string> texts_;
  std::vector<CRecordValue> currentRecord_;
  std::string currentText_;
};
