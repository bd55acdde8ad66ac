#pragma once
#include <cstdint>

// The byte channel between a unit's task-controller thread and the acquisition unit. Every command of the
// unit protocol is one Transact. Only the controller thread calls it (one task at a time, so no lock),
// except CancelIO, which any thread may call to cut a wait short.
//
// The transport also keeps the shadow of the unit's control byte: the unit cannot report it back, so every
// change is computed from the last value written (0x0E when the transport is made). It survives Close and
// Open.
class CZR40Transport {
 public:
  static constexpr std::uint8_t kInitialControlByte = 0x0E;

  virtual ~CZR40Transport() = default;

  // Connects when not connected; raises on failure (a shared_ptr<CNonFatalError> when trying again later
  // may help).
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  // At most maximum bytes of what has already arrived, without waiting.
  virtual std::uint32_t ReadAvailable(std::uint8_t* buffer, std::uint32_t maximum) = 0;
  virtual std::uint32_t Read(std::uint8_t* buffer, std::uint32_t maximum, std::uint32_t timeoutMs) = 0;
  virtual std::uint32_t Write(const std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs) = 0;
  virtual void ClearReadBuffer() = 0;
  // One command exchange: on entry writeCount is the command length and readCount the response capacity
  // (the number of bytes hoped for); on return they hold the bytes sent and received. Answers readCount.
  // The response is not checked: a short reply is the caller's to detect.
  virtual std::uint32_t Transact(const std::uint8_t* command, std::uint32_t& writeCount, std::uint32_t writeTimeoutMs,
                                 std::uint8_t* response, std::uint32_t& readCount, std::uint32_t readTimeoutMs) = 0;
  virtual bool SupportsLampControl() = 0;
  // Any thread: ends the waits of Open, Read and Write at once until Close of an open transport, or
  // ClearCancel. Answers whether the cancel could be set; a transport whose waits cannot be cut short does
  // nothing and answers false. Declared here rather than by each transport so that the controller can cut
  // short whichever transport its unit has (shape only).
  virtual bool CancelIO() { return false; }
  // Controller thread or before the controller starts: waits are no longer cut short. A stop that came while
  // the controller was connecting leaves the cancel set on a transport that never opened, which no Close
  // ends: the next start would have its connect cut short at once and give the unit up.
  virtual void ClearCancel() {}

  // Exchanges whose reply the transport gave up on after the command went out (a time-out, a reply cut off
  // at its time-out): the unit may have acted on them, and a destructive read (the FIFO) lost its data.
  // Controller thread.
  std::uint32_t GetAbandonedReplyCount() const { return abandonedReplies_; }

  std::uint8_t GetControlByteShadow() const { return controlByteShadow_; }
  void SetControlByteShadow(std::uint8_t value) { controlByteShadow_ = value; }

 protected:
  // Clear, write, read: one attempt of an exchange, storing each count only when its step succeeded.
  std::uint32_t ExchangeOnce(const std::uint8_t* command, std::uint32_t& writeCount, std::uint32_t writeTimeoutMs,
                             std::uint8_t* response, std::uint32_t& readCount, std::uint32_t readTimeoutMs);
  // One attempt as ExchangeRepeatingOnce makes it; a transport that must do more per attempt overrides it.
  virtual std::uint32_t ExchangeAttempt(const std::uint8_t* command, std::uint32_t& writeCount,
                                        std::uint32_t writeTimeoutMs, std::uint8_t* response,
                                        std::uint32_t& readCount, std::uint32_t readTimeoutMs) {
    return ExchangeOnce(command, writeCount, writeTimeoutMs, response, readCount, readTimeoutMs);
  }
  // The exchange, run once more with the same arguments when the first attempt raised a non-fatal error. A
  // second non-fatal error takes over the first one's lines and is raised as a plain CError; other errors
  // pass at once.
  std::uint32_t ExchangeRepeatingOnce(const std::uint8_t* command, std::uint32_t& writeCount,
                                      std::uint32_t writeTimeoutMs, std::uint8_t* response, std::uint32_t& readCount,
                                      std::uint32_t readTimeoutMs);
  void CountAbandonedReply() { ++abandonedReplies_; }

 private:
  std::uint32_t abandonedReplies_ = 0;
  std::uint8_t controlByteShadow_ = kInitialControlByte;
};
