#pragma once
#include <atomic>
#include <cstdint>

#include "acquisition/zr40_transport.h"

class CZR40USBARSTechDriver;

// The transport of a legacy USB unit: each 40-byte command is carried out on the computer as register
// accesses through the process's driver. A failure, and any command it cannot carry out, answers 0 bytes,
// which the unit's tasks report as a failed command; nothing is answered as done that was not done.
class CZR40USBARSTechTransport : public CZR40Transport {
 public:
  static constexpr std::uint8_t kNoDevice = 255;

  explicit CZR40USBARSTechTransport(CZR40USBARSTechDriver* driver) : driver_(driver) { SetControlByteShadow(0); }
  CZR40USBARSTechTransport(std::uint8_t deviceNumber, CZR40USBARSTechDriver* driver)
      : deviceNumber_(deviceNumber), driver_(driver) {}

  void SetDeviceNumber(std::uint8_t n) { deviceNumber_ = n; }
  std::uint8_t GetDeviceNumber() const { return deviceNumber_; }

  void Open() override {}
  void Close() override {}
  bool IsOpen() override;
  std::uint32_t ReadAvailable(std::uint8_t*, std::uint32_t) override { return 0; }
  std::uint32_t Read(std::uint8_t*, std::uint32_t, std::uint32_t) override { return 0; }
  std::uint32_t Write(const std::uint8_t*, std::uint32_t, std::uint32_t) override { return 0; }
  void ClearReadBuffer() override {}
  std::uint32_t Transact(const std::uint8_t* command, std::uint32_t& commandCount, std::uint32_t writeTimeoutMs,
                         std::uint8_t* response, std::uint32_t& responseCount, std::uint32_t readTimeoutMs) override;
  bool SupportsLampControl() override { return false; }

  // The response count of one command (0: failed or not carried out).
  std::uint32_t EmulateCommand(const std::uint8_t* command, std::uint8_t* response);

 private:
  std::atomic<std::uint8_t> deviceNumber_{kNoDevice};
  CZR40USBARSTechDriver* driver_;
};
