#pragma once
#include <string>

#include "acquisition/zr40_ethernet.h"

// A ZRC60 unit on Ethernet: a ZR40 Ethernet unit with its own identity, whose part number and serial number
// come from what the unit reports about itself, and on which firmware updates are refused.
class CZR60Ethernet : public CZR40Ethernet {
 public:
  static constexpr int kPartNumberValue = 8064973;
  static constexpr const char* kTypeName = "ZRC60 Ethernet";
  static constexpr const char* kFileExtension = ".ZRC60_Ethernet";
  static constexpr const char* kFrameKind = "ZRC60 Ethernet status";

  explicit CZR60Ethernet(CZR40EthernetManager* manager) : CZR40Ethernet(manager) {}

  static int PartNumber() { return kPartNumberValue; }
  static std::string TypeNameText() { return kTypeName; }
  static std::string ModelText();
  static std::string FileExtension() { return kFileExtension; }

  std::string GetFileExtension() override { return kFileExtension; }
  std::string GetTypeName() override { return kTypeName; }
  CElementFrame* CreateFrame() override { return CreateRegisteredFrame(kFrameKind); }
  bool IsConfigurable() override { return false; }
  void StartFirmwareUpdate() override;
  void StartFirmwareVerify() override {}
  std::string GetModelPartNumber() override { return GetInformation().GetPartNumber(); }
  std::string GetModelText() override { return ModelText(); }
  // The serial number shown to the operator (GetSerialNumberDisplayText): the unit's ZR60 one.
  std::string GetDisplaySerialNumber() override { return GetInformation().GetZR60SerialNumber(); }
  // XCP drops read the unit's frame stream; every other family runs the shared tasks.
  std::shared_ptr<CZR40Task> CreateXCPProbeDropTask(std::weak_ptr<CXCPAcquisitionBridge> bridge) override;
};
