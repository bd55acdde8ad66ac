#include "bufr/wmobufr_message.h"

#include "bufr/sections.h"
#include "bufr/table_d.h"

// The parts keep their ids; the copy is a message of its own and takes a new one.
CWMOBUFRMessage::CWMOBUFRMessage(const CWMOBUFRMessage& other) : CSequenceDescriptor() {
  for (const CDescriptorPtr& member : other.data_) data_.Add(member->Clone());
  for (const CDescriptorPtr& part : other.descriptors_) {
    CDescriptorPtr copy = part->Clone();
    // The copied sections still point at the source's groups; bind them to this message's own.
    if (auto* section0 = dynamic_cast<CWMOBUFRSection0*>(copy.get())) section0->Bind(&descriptors_);
    if (auto* section3 = dynamic_cast<CWMOBUFRSection3*>(copy.get())) section3->Bind(&data_);
    if (auto* section4 = dynamic_cast<CWMOBUFRSection4*>(copy.get())) section4->Bind(&data_);
    descriptors_.Add(copy);
  }
}

CWMOBUFRMessage::~CWMOBUFRMessage() {
  // Sections refer to the groups; release the data first, then the parts.
  data_.Clear();
  descriptors_.Clear();
}

void CWMOBUFRMessage::Reset() {
  data_.Clear();
  descriptors_.Clear();
}

namespace {
// 3 15 004 and every element it holds are entries of WMO master table 0: a section 1 naming master table 10
// (version 0) tells every receiver to look them up in another table set, so the message would say something
// other than what it holds and the drop would be lost to the receiver. A reset must not bring that back.
void ApplyXBTTables(CWMOBUFRSection1& section1) {
  section1.GetField(14)->SetValue(WMOBUFRXBTDefaults::kMasterTable);
  section1.GetField(22)->SetValue(WMOBUFRXBTDefaults::kMasterTableVersion);
  section1.GetField(23)->SetValue(WMOBUFRXBTDefaults::kLocalTablesVersion);
}
}  // namespace

void CWMOBUFRMessage::ResetParts() {
  for (const CDescriptorPtr& part : descriptors_) {
    part->Reset();
    if (auto* section1 = dynamic_cast<CWMOBUFRSection1*>(part.get())) ApplyXBTTables(*section1);
  }
}

void CWMOBUFRMessage::Encode(CDescriptorBitImage& image) const {
  for (const CDescriptorPtr& part : descriptors_) part->Encode(image);
}

void CWMOBUFRMessage::Decode(CDescriptorBitImage& image) {
  for (const CDescriptorPtr& part : descriptors_) part->Decode(image);
}

std::vector<std::uint8_t> CWMOBUFRMessage::EncodeOctets() const {
  CDescriptorBitImage image;
  Encode(image);
  return ImageOctets(image);
}

std::vector<std::uint8_t> ImageOctets(const CDescriptorBitImage& image) {
  const std::vector<std::uint8_t>& bytes = image.GetBytes();
  const std::size_t count = (static_cast<std::size_t>(image.GetBitCount()) + 7) / 8;
  return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count, bytes.size())));
}

void BuildWMOBUFRXBTMessage(CDescriptorGroup& messageGroup, CDescriptorGroup& dataGroup) {
  dataGroup.Add(std::make_shared<CFXY315004>());
  messageGroup.Add(std::make_shared<CWMOBUFRSection0>(&messageGroup));
  auto section1 = std::make_shared<CWMOBUFRSection1>();
  messageGroup.Add(section1);
  messageGroup.Add(std::make_shared<CWMOBUFRSection3>(&dataGroup));
  messageGroup.Add(std::make_shared<CWMOBUFRSection4>(&dataGroup));
  messageGroup.Add(std::make_shared<CWMOBUFRSection5>());
  for (const CDescriptorPtr& part : messageGroup) part->Reset();
  ApplyXBTTables(*section1);
}

void BuildWMOBUFRXBTMessage(CWMOBUFRMessage& message) {
  BuildWMOBUFRXBTMessage(message.GetDescriptors(), message.GetDataGroup());
}
