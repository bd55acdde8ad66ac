#pragma once
#include <cstdint>
#include <string>

#include "acquisition/usb/zr40_usb_siliconlabs_transport.h"
#include "acquisition/zr40.h"

// The "ZR40 USB" unit on the Silicon Labs bridge. Its device index is a binding made at run time by a search
// (by the unit's serial number); it is never stored, so a unit from its file has none until a search binds it.
class CZR40SiliconLabsUSB : public CZR40Impl {
 public:
  static constexpr int kPartNumberValue = 806319;
  static constexpr const char* kTypeName = "ZR40 USB";
  static constexpr const char* kModelText = "ZR40 USB (part number 806319)";
  static constexpr const char* kPartNumber = "806319";
  static constexpr const char* kFileExtension = ".zr40_806319";
  static constexpr const char* kFrameKind = "ZR40 USB status";

  CZR40SiliconLabsUSB() : controller_(transport_, *this) {}
  explicit CZR40SiliconLabsUSB(int deviceIndex);
  ~CZR40SiliconLabsUSB() override;

  static int PartNumber() { return kPartNumberValue; }
  static std::string TypeNameText() { return kTypeName; }
  static std::string ModelText() { return kModelText; }
  static std::string PartNumberText() { return kPartNumber; }
  static std::string FileExtension() { return kFileExtension; }
  // "a.b.c.d": the high and low halves of the high word, then of the low word.
  static std::string FormatUSBXpressVersion(std::uint32_t high, std::uint32_t low);
  static std::string GetUSBXpressDLLVersionText();
  static std::string GetUSBXpressDriverVersionText();

  std::string GetFileExtension() override { return kFileExtension; }
  std::string GetTypeName() override { return kTypeName; }
  CElementFrame* CreateFrame() override { return CreateRegisteredFrame(kFrameKind); }
  // UsesSiliconLabsDeviceIndex.
  bool IsSiliconLabsDeviceIndex(int index) override { return index == deviceIndex_; }
  // GetClassPartNumberText.
  std::string GetModelPartNumber() override { return kPartNumber; }
  virtual std::string GetModelText() { return kModelText; }
  CZR40TaskController& GetTaskController() override { return controller_; }
  const CZR40TaskController& GetTaskController() const override { return controller_; }
  CZR40Transport& GetTransport() override { return transport_; }
  const CZR40Transport& GetTransport() const override { return transport_; }

  // Communication that runs is stopped, the index set, and started again on the new device.
  void SetDeviceIndex(int index);
  int GetDeviceIndex() const { return deviceIndex_; }

 private:
  CZR40SiliconLabsUSBTransport transport_;
  CZR40TaskControllerImpl controller_;
  int deviceIndex_ = -1;
};
