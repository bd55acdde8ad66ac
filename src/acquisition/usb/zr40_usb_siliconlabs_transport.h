#pragma once
#include <cstdint>

#include "acquisition/usb/zr40_usb_siliconlabs_devicedriver.h"
#include "acquisition/zr40_transport.h"

// The transport of a ZR40 USB unit: the 40-byte command protocol over one device of the Silicon Labs
// library, reached through its binding only. Used on the unit's controller thread alone; the device index
// changes only while the device is closed. A read or write that did not end in time is cancelled and
// collected before the call returns; its wait failure is non-fatal, so Transact repeats the exchange once.
class CZR40SiliconLabsUSBTransport : public CZR40Transport {
 public:
  static constexpr std::uint32_t kMaxWrite = 4096;
  static constexpr std::uint32_t kMaxReadAvailable = 65536;

  CZR40SiliconLabsUSBTransport() = default;
  ~CZR40SiliconLabsUSBTransport() override { Close(); }

  void SetDeviceIndex(int index) {
    if (!IsOpen()) deviceIndex_ = index;
  }
  int GetDeviceIndex() const { return deviceIndex_; }

  void Open() override;
  void Close() override;
  bool IsOpen() override { return handle_ != kInvalidUSBXpressHandle; }
  std::uint32_t ReadAvailable(std::uint8_t* buffer, std::uint32_t maximum) override;
  std::uint32_t Read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t timeoutMs) override;
  std::uint32_t Write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t timeoutMs) override;
  void ClearReadBuffer() override;
  std::uint32_t Transact(const std::uint8_t* command, std::uint32_t& commandCount, std::uint32_t writeTimeoutMs,
                         std::uint8_t* response, std::uint32_t& responseCount, std::uint32_t readTimeoutMs) override {
    return ExchangeRepeatingOnce(command, commandCount, writeTimeoutMs, response, responseCount, readTimeoutMs);
  }
  bool SupportsLampControl() override { return true; }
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
  void CheckOpen() const;

  USBXpressHandle handle_ = kInvalidUSBXpressHandle;
  CUSBXpressOverlapped readOverlapped_;
  CUSBXpressOverlapped writeOverlapped_;
  int deviceIndex_ = -1;
};
