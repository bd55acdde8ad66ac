#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "bufr/value_descriptors.h"

// The sections of a BUFR edition 4 message and their fields. Lengths, the data-subset count, the flags octet
// and the descriptor entries are computed from the groups whenever they are asked for; what decoding stores
// in them is never reported.

namespace bufr_sections {
constexpr std::uint64_t FourCharacters(const char (&text)[5]) {
  return (std::uint64_t{static_cast<unsigned char>(text[0])} << 24) |
         (std::uint64_t{static_cast<unsigned char>(text[1])} << 16) |
         (std::uint64_t{static_cast<unsigned char>(text[2])} << 8) | std::uint64_t{static_cast<unsigned char>(text[3])};
}
constexpr std::uint64_t BUFRMarker = FourCharacters("BUFR");
constexpr std::uint64_t EndMarker = FourCharacters("7777");
constexpr std::uint64_t Edition = 4;
}  // namespace bufr_sections

// Integer field of a section: no editor, no F X Y. One base for every field, so none of them opens an editor.
class CWMOBUFRField : public CIntegerValueDescriptor {
 public:
  using CIntegerValueDescriptor::CIntegerValueDescriptor;
  void Show(CDescriptorDisplay& display) override { display.ShowNotConfigurable(); }
};

// An integer field that only ever holds one value: header, edition and "7777" differ only in that value, so
// one template serves them.
template <std::uint32_t K, std::int32_t Width, std::uint64_t Value>
class CWMOBUFRFixedField : public CWMOBUFRField {
 public:
  CWMOBUFRFixedField() : CWMOBUFRField(Value) {}
  void Reset() override { SetValue(Value); }
  std::int32_t GetFXY() const override { return NonTableFXY(K); }
  std::int32_t GetWidth() const override { return Width; }
  std::uint64_t GetMaximum() const override { return Value; }
  std::uint64_t GetMinimum() const override { return Value; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRFixedField>(*this); }
};

class CWMOBUFRSection0Header : public CWMOBUFRFixedField<7, 32, bufr_sections::BUFRMarker> {
 public:
  std::string GetValueText() const override { return "BUFR"; }
  std::string GetName() const override { return "BUFR message Header"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRSection0Header>(*this); }
};

class CWMOBUFRSection0BUFREdition : public CWMOBUFRFixedField<8, 8, bufr_sections::Edition> {
 public:
  std::string GetName() const override { return "BUFR edition"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRSection0BUFREdition>(*this); }
};

// Length in octets of a group, a partial octet counting whole.
class CWMOBUFRMessageLength : public CWMOBUFRField {
 public:
  explicit CWMOBUFRMessageLength(const CDescriptorGroup* measured) : CWMOBUFRField(0), measured_(measured) {}
  std::int32_t GetFXY() const override { return NonTableFXY(12); }
  std::int32_t GetWidth() const override { return 24; }
  std::string GetName() const override { return "Total BUFR message length"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRMessageLength>(*this); }
  std::uint64_t GetValue() const override;
  void Bind(const CDescriptorGroup* measured) { measured_ = measured; }

 private:
  const CDescriptorGroup* measured_;
};

class CWMOBUFRSectionLength : public CWMOBUFRMessageLength {
 public:
  using CWMOBUFRMessageLength::CWMOBUFRMessageLength;
  std::int32_t GetFXY() const override { return NonTableFXY(13); }
  std::string GetName() const override { return "BUFR section length"; }
  std::string GetUnits() const override { return "numeric"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRSectionLength>(*this); }
};

class CWMOBUFRSection3DataCount : public CWMOBUFRField {
 public:
  explicit CWMOBUFRSection3DataCount(const CDescriptorGroup* data) : CWMOBUFRField(0), data_(data) {}
  std::int32_t GetFXY() const override { return NonTableFXY(9); }
  std::int32_t GetWidth() const override { return 16; }
  std::string GetName() const override { return "Number of data subsets"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRSection3DataCount>(*this); }
  std::uint64_t GetValue() const override { return data_ ? data_->GetCount() : 0; }
  void Bind(const CDescriptorGroup* data) { data_ = data; }

 private:
  const CDescriptorGroup* data_;
};

class CWMOBUFRSection3DataConfig : public CWMOBUFRField {
 public:
  CWMOBUFRSection3DataConfig(bool observed, bool compressed)
      : CWMOBUFRField(0), observed_(observed), compressed_(compressed) {}
  std::int32_t GetFXY() const override { return NonTableFXY(10); }
  std::int32_t GetWidth() const override { return 8; }
  std::string GetName() const override { return "Data configuration"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRSection3DataConfig>(*this); }
  std::uint64_t GetValue() const override { return (observed_ ? 0x80u : 0u) + (compressed_ ? 0x40u : 0u); }

 private:
  bool observed_;
  bool compressed_;
};

// One data descriptor of section 3: F in 2 bits, X in 6, Y in 8.
class CWMOBUFRSection3Descriptor : public CWMOBUFRField {
 public:
  explicit CWMOBUFRSection3Descriptor(const CDescriptorPtr& descriptor);
  std::int32_t GetFXY() const override { return NonTableFXY(11); }
  std::int32_t GetWidth() const override { return 16; }
  std::string GetValueText() const override;
  std::string GetName() const override { return "BUFR descriptor"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRSection3Descriptor>(*this); }
  std::uint64_t GetValue() const override;

 private:
  std::int32_t f_ = -1;
  std::int32_t x_ = -1;
  std::int32_t y_ = -1;
};

// A section made of its own field group; sections 0, 1, 3 and 4 share it so that the copy of every one
// rebinds its length to its own fields in one place.
class CWMOBUFRSection : public CSequenceDescriptor {
 public:
  CWMOBUFRSection() = default;
  // A copy's section length measures the copy's own fields.
  CWMOBUFRSection(const CWMOBUFRSection& other);
  CWMOBUFRSection& operator=(const CWMOBUFRSection&) = delete;
  CDescriptorGroup* GetChildren() override { return &fields_; }
  const CDescriptorGroup* GetChildrenConst() const override { return &fields_; }

 protected:
  CDescriptorGroup fields_;
};

// Section 0: "BUFR", the total length of the message group and the edition.
class CWMOBUFRSection0 : public CWMOBUFRSection {
 public:
  explicit CWMOBUFRSection0(CDescriptorGroup* messageGroup);
  std::int32_t GetFXY() const override { return NonTableFXY(1); }
  std::string GetName() const override { return "WMO BUFR section 0"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRSection0>(*this); }
  CDescriptorGroup* GetSecondaryChildren() override { return messageGroup_; }
  const CDescriptorGroup* GetSecondaryChildrenConst() const override { return messageGroup_; }
  // Points the total length at a message group (a copied message binds its own).
  void Bind(CDescriptorGroup* messageGroup);

 private:
  CDescriptorGroup* messageGroup_;
};

// Section 3: length, reserved octet, data-subset count, flags and one entry per data-group member.
class CWMOBUFRSection3 : public CWMOBUFRSection {
 public:
  explicit CWMOBUFRSection3(CDescriptorGroup* data);
  void Reset() override;
  std::int32_t GetFXY() const override { return NonTableFXY(4); }
  std::string GetName() const override { return "WMO BUFR section 3"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRSection3>(*this); }
  CDescriptorGroup* GetSecondaryChildren() override { return data_; }
  const CDescriptorGroup* GetSecondaryChildrenConst() const override { return data_; }
  // Lists and counts another data group (a copied message binds its own).
  void Bind(CDescriptorGroup* data);

 private:
  CDescriptorGroup* data_;
};

// Section 4: length, reserved octet, then the data group's own members.
class CWMOBUFRSection4 : public CWMOBUFRSection {
 public:
  explicit CWMOBUFRSection4(CDescriptorGroup* data);
  void Reset() override;
  std::int32_t GetFXY() const override { return NonTableFXY(5); }
  std::string GetName() const override { return "WMO BUFR section 4"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRSection4>(*this); }
  bool IsEditable() const override { return true; }
  bool IsConfigurable() const override { return true; }
  CDescriptorGroup* GetSecondaryChildren() override { return data_; }
  const CDescriptorGroup* GetSecondaryChildrenConst() const override { return data_; }
  // Carries another data group's members (a copied message binds its own), keeping length and reserved octet.
  void Bind(CDescriptorGroup* data);

 private:
  CDescriptorGroup* data_;
};

// Section 5: the fill bits that close section 4 on an octet, then "7777".
class CWMOBUFRSection5 : public CWMOBUFRFixedField<6, 32, bufr_sections::EndMarker> {
 public:
  void Encode(CDescriptorBitImage& image) const override;
  void Decode(CDescriptorBitImage& image) override;
  std::string GetValueText() const override { return "7777"; }
  std::string GetName() const override { return "WMO BUFR section 5"; }
  std::string GetUnits() const override { return "(none)"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRSection5>(*this); }
};

// Section 1 fields in octet order, numbered 14 to 29 among the message parts.
struct Section1FieldEntry {
  std::uint32_t k;
  const char* name;
  std::int32_t width;
  std::uint64_t built;
  std::uint64_t reset;
  std::uint64_t minimum;
  std::uint64_t maximum;
  bool configurable;
};
const Section1FieldEntry& Section1Field(std::uint32_t k);

// The sixteen section 1 field classes are this one template over the table above: each field's limits and
// whether it is editable come from its row, so a field whose row gives the integer element's own answer
// (no limit beyond its width, not editable) answers exactly as if it kept the base's operation, and the
// sixteen cannot drift apart.
template <std::uint32_t K>
class CWMOBUFRSection1Field : public CIntegerValueDescriptor {
 public:
  CWMOBUFRSection1Field() : CIntegerValueDescriptor(Section1Field(K).built) {}
  void Reset() override { SetValue(Section1Field(K).reset); }
  std::int32_t GetFXY() const override { return NonTableFXY(K); }
  std::int32_t GetWidth() const override { return Section1Field(K).width; }
  std::string GetName() const override { return Section1Field(K).name; }
  std::string GetUnits() const override { return "numeric"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CWMOBUFRSection1Field>(*this); }
  bool IsEditable() const override { return Section1Field(K).configurable; }
  bool IsConfigurable() const override { return Section1Field(K).configurable; }
  std::uint64_t GetMaximum() const override { return Section1Field(K).maximum; }
  std::uint64_t GetMinimum() const override { return Section1Field(K).minimum; }
};

using CWMOBUFRSection1BUFRMasterTable = CWMOBUFRSection1Field<14>;
using CWMOBUFRSection1GeneratingCenter = CWMOBUFRSection1Field<15>;
using CWMOBUFRSection1GeneratingSubCenter = CWMOBUFRSection1Field<16>;
using CWMOBUFRSection1UpdateSequenceNumber = CWMOBUFRSection1Field<17>;
using CWMOBUFRSection1DataCategory = CWMOBUFRSection1Field<19>;
using CWMOBUFRSection1InternationalDataSubCategory = CWMOBUFRSection1Field<20>;
using CWMOBUFRSection1LocalDataSubCategory = CWMOBUFRSection1Field<21>;
using CWMOBUFRSection1MasterTableVersion = CWMOBUFRSection1Field<22>;
using CWMOBUFRSection1LocalTablesVersion = CWMOBUFRSection1Field<23>;
using CWMOBUFRSection1Year = CWMOBUFRSection1Field<24>;
using CWMOBUFRSection1Month = CWMOBUFRSection1Field<25>;
using CWMOBUFRSection1Day = CWMOBUFRSection1Field<26>;
using CWMOBUFRSection1Hour = CWMOBUFRSection1Field<27>;
using CWMOBUFRSection1Minute = CWMOBUFRSection1Field<28>;
using CWMOBUFRSection1Second = CWMOBUFRSection1Field<29>;

using CWMOBUFRSection1OptionalSection = CWMOBUFRSection1Field<18>;

// Section 1 of edition 4: its length and sixteen fields, 22 octets.
class CWMOBUFRSection1 : public CWMOBUFRSection {
 public:
  CWMOBUFRSection1();
  std::int32_t GetFXY() const override { return NonTableFXY(2); }
  std::string GetName() const override { return "WMO BUFR section 1"; }
  CDescriptorPtr Clone() const override;
  bool IsEditable() const override { return true; }
  bool IsConfigurable() const override { return true; }
  // The field of part number k (14 to 29).
  std::shared_ptr<CIntegerValueDescriptor> GetField(std::uint32_t k) const;
};
