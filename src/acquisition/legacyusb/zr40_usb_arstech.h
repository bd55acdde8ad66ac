#pragma once
#include <cstdint>
#include <string>

#include "acquisition/legacyusb/zr40_usb_arstech_transport.h"
#include "acquisition/zr40.h"

// The "ZR40 Legacy USB" unit: the shared unit over the emulating transport. Its device number is never
// stored; only a probe binds it, by the unit's serial number. Not offered on Linux (no driver library).
class CZR40USBARSTech : public CZR40Impl {
 public:
  static constexpr int kPartNumberValue = 9140673;
  static constexpr const char* kPartNumber = "914067-3";
  static constexpr const char* kTypeName = "ZR40 Legacy USB";
  static constexpr const char* kModelText = "ZR40 Legacy USB (part number 914067-3)";
  static constexpr const char* kFileExtension = ".zr40_914067_3";

  explicit CZR40USBARSTech(CZR40USBARSTechDriver* driver) : transport_(driver), controller_(transport_, *this) {}
  CZR40USBARSTech(std::uint8_t deviceNumber, CZR40USBARSTechDriver* driver)
      : transport_(deviceNumber, driver), controller_(transport_, *this) {}
  ~CZR40USBARSTech() override { controller_.Stop(); }

  std::string GetFileExtension() override { return kFileExtension; }
  std::string GetTypeName() override { return kTypeName; }
  std::string GetModelPartNumber() override { return kPartNumber; }
  std::string GetModelText() { return kModelText; }
  bool IsUSBDeviceNumber(std::uint8_t n) override { return n == transport_.GetDeviceNumber(); }
  // Takes effect with the next command; communication goes on.
  void SetUSBDeviceNumber(std::uint8_t n) override { transport_.SetDeviceNumber(n); }
  CZR40TaskController& GetTaskController() override { return controller_; }
  const CZR40TaskController& GetTaskController() const override { return controller_; }
  CZR40Transport& GetTransport() override { return transport_; }
  const CZR40Transport& GetTransport() const override { return transport_; }

 private:
  CZR40USBARSTechTransport transport_;
  CZR40TaskControllerImpl controller_;
};
