/*
 * Builds the sections of a BUFR message as lists of fields and works out their lengths, counts and
 * descriptor entries. Sections 3 and 4 are laid out from a data group they do not own, so the
 * group must outlive them, and a change in its membership shows in their field lists only after
 * Reset or Bind. Lengths are summed from the field widths on each request, so they follow the
 * lists without being stored. A copied message has to bind sections 0, 3 and 4 to its own groups,
 * while a section's length is tied to its own fields by the copy itself.
 */
#include "bufr/sections.h"

#include "bufr/descriptor.h"

namespace {
// Columns are part number, name, width in bits, value when built, value after Reset, minimum,
// maximum and whether it can be configured. Rows are found by position, so they must stay
// consecutive from 14. The widths add up to 152 bits, which with the 24-bit length make 22 octets.
const Section1FieldEntry kSection1Fields[] = {
    {14, "BUFR master table", 8, 10, 10, 0, 10, true},
    {15, "Identification of originating/generating centre", 16, 0, 0, 0, 65534, true},
    {16, "Identification of originating/generating sub-centre", 16, 0, 0, 0, 65534, true},
    {17, "Update sequence number", 8, 0, 0, 0, 254, true},
    {18, "Optional section", 8, 0, 0, 0, 1, true},
    {19, "Data category", 8, 31, 31, 0, 254, true},
    {20, "International data sub-category", 8, 5, 5, 0, 254, true},
    {21, "Local data sub-category", 8, 0, 0, 0, 254, true},
    {22, "Version number of master table", 8, 0, 0, 0, 254, true},
    {23, "Version number of local tables", 8, 0, 0, 0, 254, true},
    {24, "Section 1 Year", 16, 2014, 2000, 0, 65534, false},
    {25, "Section 1 Month", 8, 1, 1, 1, 12, false},
    {26, "Section 1 Day", 8, 1, 1, 1, 31, false},
    {27, "Section 1 Hour", 8, 0, 0, 0, 23, false},
    {28, "Section 1 Minute", 8, 0, 0, 0, 59, false},
    {29, "Section 1 Second", 8, 0, 0, 0, 59, false},
};

// Adds up widths without encoding anything. A length field is itself in the group it measures, so
// its own 24 bits count too. 177 bits give 23 octets, and no group gives 0.
std::uint32_t OctetsOf(const CDescriptorGroup* group) {
  if (!group) return 0;
  std::uint32_t bits = 0;
  for (const CDescriptorPtr& d : *group) bits += static_cast<std::uint32_t>(d->GetWidth());
  return bits / 8 + (bits % 8 != 0 ? 1 : 0);
}
}  // namespace

const Section1FieldEntry& Section1Field(std::uint32_t k) {
  // An unknown part number gets the first row, so the reference returned is valid for every k;
  // GetField answers null instead.
  if (k < 14 || k > 29) k = 14;
  return kSection1Fields[k - 14];
}

std::uint64_t CWMOBUFRMessageLength::GetValue() const { return OctetsOf(measured_); }

// Copies F, X and Y and keeps no link to the descriptor. Without one the parts stay -1 and the
// entry encodes as 0.
CWMOBUFRSection3Descriptor::CWMOBUFRSection3Descriptor(const CDescriptorPtr& descriptor) : CWMOBUFRField(0) {
  if (descriptor) {
    f_ = descriptor->GetF();
    x_ = descriptor->GetX();
    y_ = descriptor->GetY();
  }
}

std::uint64_t CWMOBUFRSection3Descriptor::GetValue() const {
  if (f_ == -1 || x_ == -1 || y_ == -1) return 0;
  // The masks keep each part inside its own bits. For 3 15 005 this is 49152 + 3840 + 5 = 52997.
  return (static_cast<std::uint64_t>(f_ & 3) << 14) | (static_cast<std::uint64_t>(x_ & 63) << 8) |
         static_cast<std::uint64_t>(y_ & 255);
}

std::string CWMOBUFRSection3Descriptor::GetValueText() const {
  auto part = [](std::int32_t v) { return v == -1 ? std::string() : std::to_string(v); };
  return "F=" + part(f_) + ", X=" + part(x_) + ", Y=" + part(y_);
}

// Copied lengths still point at the source's fields until rebound here. The cast skips the total
// length of section 0, which measures the message group and is set by that section's Bind.
CWMOBUFRSection::CWMOBUFRSection(const CWMOBUFRSection& other) : CSequenceDescriptor(other), fields_(other.fields_) {
  for (const CDescriptorPtr& field : fields_)
    if (auto* length = dynamic_cast<CWMOBUFRSectionLength*>(field.get())) length->Bind(&fields_);
}

// Bind looks for the length at position 1, so the order of these fields matters beyond the layout
// of the octets.
CWMOBUFRSection0::CWMOBUFRSection0(CDescriptorGroup* messageGroup) : messageGroup_(messageGroup) {
  fields_.Add(std::make_shared<CWMOBUFRSection0Header>());
  fields_.Add(std::make_shared<CWMOBUFRMessageLength>(messageGroup));
  fields_.Add(std::make_shared<CWMOBUFRSection0BUFREdition>());
}

void CWMOBUFRSection0::Bind(CDescriptorGroup* messageGroup) {
  messageGroup_ = messageGroup;
  if (auto length = std::dynamic_pointer_cast<CWMOBUFRMessageLength>(fields_.GetAt(1))) length->Bind(messageGroup);
}

// The qualified call names the version that runs, since virtual dispatch in a constructor does not
// reach a derived class.
CWMOBUFRSection3::CWMOBUFRSection3(CDescriptorGroup* data) : data_(data) { CWMOBUFRSection3::Reset(); }

void CWMOBUFRSection3::Reset() {
  fields_.Clear();
  fields_.Add(std::make_shared<CWMOBUFRSectionLength>(&fields_));
  fields_.Add(std::make_shared<CReservedDescriptor>(8, false));
  fields_.Add(std::make_shared<CWMOBUFRSection3DataCount>(data_));
  fields_.Add(std::make_shared<CWMOBUFRSection3DataConfig>(true, false));
  if (data_)
    for (const CDescriptorPtr& member : *data_) fields_.Add(std::make_shared<CWMOBUFRSection3Descriptor>(member));
  // Comes after the rebuild, so the base works on the new fields and not on those just cleared.
  CSequenceDescriptor::Reset();
}

// Only the count is pointed at the new group. The entries keep the F, X and Y they were built
// with, so they fit a group with the same descriptors in the same order; for another list, Reset
// rebuilds them.
void CWMOBUFRSection3::Bind(CDescriptorGroup* data) {
  data_ = data;
  for (const CDescriptorPtr& field : fields_)
    if (auto* count = dynamic_cast<CWMOBUFRSection3DataCount*>(field.get())) count->Bind(data);
}

CWMOBUFRSection4::CWMOBUFRSection4(CDescriptorGroup* data) : data_(data) { CWMOBUFRSection4::Reset(); }

// The data members are added as shared handles, not copies, so a value changed through the data
// group is the one this section encodes.
void CWMOBUFRSection4::Reset() {
  fields_.Clear();
  fields_.Add(std::make_shared<CWMOBUFRSectionLength>(&fields_));
  fields_.Add(std::make_shared<CReservedDescriptor>(8, false));
  if (data_)
    for (const CDescriptorPtr& member : *data_) fields_.Add(member);
  CSequenceDescriptor::Reset();
}

void CWMOBUFRSection4::Bind(CDescriptorGroup* data) {
  data_ = data;
  // Held here so that Clear does not destroy them. The length measures this same field list and
  // needs no rebinding once the new members are in.
  const CDescriptorPtr length = fields_.GetAt(0);
  const CDescriptorPtr reserved = fields_.GetAt(1);
  fields_.Clear();
  if (length) fields_.Add(length);
  if (reserved) fields_.Add(reserved);
  if (data_)
    for (const CDescriptorPtr& member : *data_) fields_.Add(member);
}

void CWMOBUFRSection5::Encode(CDescriptorBitImage& image) const {
  const std::uint32_t bits = image.GetBitCount();
  // Section 4 may end inside an octet, and its length already counts that octet whole. At 805
  // bits, 3 fill bits bring the message to 808 before the end marker.
  if (bits > 0 && bits % 8 != 0) image.PadToOctet();
  image.AppendBits(GetValue(), 32);
}

void CWMOBUFRSection5::Decode(CDescriptorBitImage& image) {
  const std::uint32_t position = image.GetReadPosition();
  // Skips the fill that Encode wrote, from 805 to 808; this needs an image whose first bit starts
  // an octet.
  if (position % 8 != 0) image.SkipBits(8 - position % 8);
  CWMOBUFRField::Decode(image);
}

// The order is that of the octets in the message, and GetField depends on it as well.
CWMOBUFRSection1::CWMOBUFRSection1() {
  fields_.Add(std::make_shared<CWMOBUFRSectionLength>(&fields_));
  fields_.Add(std::make_shared<CWMOBUFRSection1BUFRMasterTable>());
  fields_.Add(std::make_shared<CWMOBUFRSection1GeneratingCenter>());
  fields_.Add(std::make_shared<CWMOBUFRSection1GeneratingSubCenter>());
  fields_.Add(std::make_shared<CWMOBUFRSection1UpdateSequenceNumber>());
  fields_.Add(std::make_shared<CWMOBUFRSection1OptionalSection>());
  fields_.Add(std::make_shared<CWMOBUFRSection1DataCategory>());
  fields_.Add(std::make_shared<CWMOBUFRSection1InternationalDataSubCategory>());
  fields_.Add(std::make_shared<CWMOBUFRSection1LocalDataSubCategory>());
  fields_.Add(std::make_shared<CWMOBUFRSection1MasterTableVersion>());
  fields_.Add(std::make_shared<CWMOBUFRSection1LocalTablesVersion>());
  fields_.Add(std::make_shared<CWMOBUFRSection1Year>());
  fields_.Add(std::make_shared<CWMOBUFRSection1Month>());
  fields_.Add(std::make_shared<CWMOBUFRSection1Day>());
  fields_.Add(std::make_shared<CWMOBUFRSection1Hour>());
  fields_.Add(std::make_shared<CWMOBUFRSection1Minute>());
  fields_.Add(std::make_shared<CWMOBUFRSection1Second>());
}

CDescriptorPtr CWMOBUFRSection1::Clone() const { return std::make_shared<CWMOBUFRSection1>(*this); }

std::shared_ptr<CIntegerValueDescriptor> CWMOBUFRSection1::GetField(std::uint32_t k) const {
  if (k < 14 || k > 29) return nullptr;
  // The length takes position 0, so part 14 is at 1 and the year, part 24, at 11.
  return std::dynamic_pointer_cast<CIntegerValueDescriptor>(fields_.GetAt(k - 13));
}
