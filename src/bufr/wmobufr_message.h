#pragma once
#include <cstdint>
#include <memory>

#include "bufr/value_descriptors.h"

// A whole message as one descriptor: its top-level parts (the message group: for BUFR sections 0, 1, 3, 4 and
// 5; for the SEAS 2000 binary messages the bare descriptors) and the data group that sections 3 and 4 list
// and carry. A copy is independent of its source: sections 0, 3 and 4 of the copy measure, list and carry the
// copy's own groups, and every part keeps the serial id of what it was copied from.
class CWMOBUFRMessage : public CSequenceDescriptor {
 public:
  CWMOBUFRMessage() = default;
  CWMOBUFRMessage(const CWMOBUFRMessage& other);
  CWMOBUFRMessage& operator=(const CWMOBUFRMessage&) = delete;
  ~CWMOBUFRMessage() override;

  // Empties both groups: the message then has no parts. Reset the parts (ResetParts) to restore values.
  void Reset() override;
  // Sessions pull part by part; the message itself takes nothing.
  void PullValue(CDescriptorDataSource&) override {}
  void Encode(CDescriptorBitImage& image) const override;
  void Decode(CDescriptorBitImage& image) override;
  std::int32_t GetFXY() const override { return 0; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRMessage>(*this); }
  CDescriptorGroup* GetChildren() override { return &descriptors_; }
  const CDescriptorGroup* GetChildrenConst() const override { return &descriptors_; }

  CDescriptorGroup& GetDescriptors() { return descriptors_; }
  const CDescriptorGroup& GetDescriptors() const { return descriptors_; }
  CDescriptorGroup& GetDataGroup() { return data_; }
  const CDescriptorGroup& GetDataGroup() const { return data_; }
  // Reset of every part in message order (every field back to its reset value), section 1 then back on the
  // tables an XBT profile message is built on.
  void ResetParts();
  // The message's octets: every whole octet and a partly filled last one.
  std::vector<std::uint8_t> EncodeOctets() const;

 private:
  CDescriptorGroup descriptors_;
  CDescriptorGroup data_;
};

using CWMOBUFRMessagePtr = std::shared_ptr<CWMOBUFRMessage>;

// The BUFR section 1 values a new XBT profile service writes: WMO master table 0, whose entries 3 15 004 and
// its elements are, the master table version that holds them (3 15 004 first appears in version 19), no local
// tables.
namespace WMOBUFRXBTDefaults {
inline constexpr std::uint64_t kMasterTable = 0;
inline constexpr std::uint64_t kMasterTableVersion = 19;
inline constexpr std::uint64_t kLocalTablesVersion = 0;
}  // namespace WMOBUFRXBTDefaults

// Fills an empty message with the XBT profile message: 3 15 004 in the data group, sections 0, 1, 3, 4 and 5
// in the message group (no section 2), every part reset, section 1 on the WMO master table.
void BuildWMOBUFRXBTMessage(CDescriptorGroup& messageGroup, CDescriptorGroup& dataGroup);
// The same into a message object.
void BuildWMOBUFRXBTMessage(CWMOBUFRMessage& message);
// Octets of an image: the whole octets and a partly filled last one, never the open byte that holds no bit.
std::vector<std::uint8_t> ImageOctets(const CDescriptorBitImage& image);
