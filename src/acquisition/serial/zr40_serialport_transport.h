#pragma once
#include <cstdint>
#include <mutex>

#include "acquisition/zr40_transport.h"
#include "devices/device_winapi.h"
#include "devices/device_winapi_comport.h"

// The transport of a unit on a serial port: 40-byte commands and their answers, the ZR60 byte stream, and
// short text commands, all on the calling thread (the unit's controller thread).
//
// A read waits up to its time-out for the first byte, then takes bytes until its count is full or the line
// has been quiet for the read interval: that silence ends one answer or one burst of the stream. A read or
// write never stays pending after it returns: a write that did not finish in time is purged, so that no
// late completion lands in a buffer its caller has given up. A time-out is no error here (0 bytes);
// CancelWait ends every wait with "communication closing" until Close.

// The port could not be opened or set up; its cause's lines, nothing of its own.
class CSerialPortUnavailableError : public CNonFatalError {};

class CZR40SerialPortTransport : public CZR40Transport {
 public:
  static constexpr std::uint32_t kMaxTransfer = 4096;

  CZR40SerialPortTransport();
  ~CZR40SerialPortTransport() override;

  // Any thread; takes effect at the next Open.
  void SetPortSettings(int portNumber, int baudRate, unsigned readIntervalMs);
  CWinAPICOMPortConfiguration GetPortSettings() const;

  void Open() override;
  void Close() override;
  bool IsOpen() override { return port_.IsOpen(); }
  std::uint32_t ReadAvailable(std::uint8_t* buffer, std::uint32_t count) override;
  std::uint32_t Read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t timeoutMs) override;
  std::uint32_t Write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t timeoutMs) override;
  void ClearReadBuffer() override;
  std::uint32_t Transact(const std::uint8_t* command, std::uint32_t& commandCount, std::uint32_t writeTimeoutMs,
                         std::uint8_t* response, std::uint32_t& responseCount, std::uint32_t readTimeoutMs) override {
    return ExchangeRepeatingOnce(command, commandCount, writeTimeoutMs, response, responseCount, readTimeoutMs);
  }
  bool SupportsLampControl() override { return true; }
  bool CancelIO() override {
    CancelWait();
    return true;
  }
  void ClearCancel() override { cancel_.Reset(); }
  // Any thread: every wait of Read and Write ends at once, until Close.
  virtual void CancelWait() { cancel_.Set(); }
  // One attempt of Transact: clear, write, read.
  virtual std::uint32_t TransactOnce(const std::uint8_t* command, std::uint32_t& commandCount,
                                     std::uint32_t writeTimeoutMs, std::uint8_t* response,
                                     std::uint32_t& responseCount, std::uint32_t readTimeoutMs) {
    return ExchangeOnce(command, commandCount, writeTimeoutMs, response, responseCount, readTimeoutMs);
  }

 private:
  // Both attempts of Transact are TransactOnce.
  std::uint32_t ExchangeAttempt(const std::uint8_t* command, std::uint32_t& commandCount,
                                std::uint32_t writeTimeoutMs, std::uint8_t* response, std::uint32_t& responseCount,
                                std::uint32_t readTimeoutMs) override {
    return TransactOnce(command, commandCount, writeTimeoutMs, response, responseCount, readTimeoutMs);
  }
  void CheckOpen();
  // True when the line holds a byte within ms; raises on cancel or a failed wait.
  bool WaitReadable(std::uint32_t ms);

  mutable std::mutex settingsLock_;
  CWinAPICOMPortConfiguration settings_;
  CWinAPICOMPort port_;
  CWinAPIEvent cancel_;
};
