/*
 * Turns values into message bits and back, and into display text. Integers, codes and reals are
 * written as unsigned numbers of GetWidth bits, texts as octets, and a sequence hands the work to
 * its children in group order. Nothing written here carries an id or a length, so decoding needs
 * the same descriptors, widths and order as encoding did.
 */
#include "bufr/value_descriptors.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

void CIntegerValueDescriptor::Encode(CDescriptorBitImage& image) const {
  // A negative width counts as 0; cast bare to unsigned, -1 would ask for 4294967295 bits.
  image.AppendBits(GetValue(), static_cast<std::uint32_t>(std::max(GetWidth(), 0)));
}

void CIntegerValueDescriptor::Decode(CDescriptorBitImage& image) {
  std::uint64_t value = 0;
  image.ReadBits(value, static_cast<std::uint32_t>(std::max(GetWidth(), 0)));
  // SetValue does the range test: with 8 bits and the default range, 255 is above the maximum of
  // 254 and ends up as the missing value, 255.
  SetValue(value);
}

bool CIntegerValueDescriptor::SetValue(std::uint64_t value) {
  if (value < GetMinimum() || value > GetMaximum()) {
    value_ = GetMissingValue();
    return false;
  }
  value_ = value;
  return true;
}

std::string CIntegerValueDescriptor::FormatValue(std::uint64_t value) const {
  if (value == GetMissingValue()) return {};
  return std::to_string(value);
}

std::string CIntegerValueDescriptor::GetValueText() const {
  return IsMissing() ? "Missing" : FormatValue(GetValue());
}

bool CIntegerValueDescriptor::IsMissing() const {
  const std::uint64_t value = GetValue();
  // Both patterns count because a new object holds all 64 bits set until a value or Reset replaces
  // it, whatever its width; at 8 bits the other pattern is 255.
  return value == AllBitsSet || value == GetMissingValue();
}

void CCodeTableDescriptor::Encode(CDescriptorBitImage& image) const {
  image.AppendBits(GetCode(), static_cast<std::uint32_t>(std::max(GetWidth(), 0)));
}

void CCodeTableDescriptor::Decode(CDescriptorBitImage& image) {
  std::uint64_t code = 0;
  image.ReadBits(code, static_cast<std::uint32_t>(std::max(GetWidth(), 0)));
  // Stored without the range test that integers get, so a code the table does not list survives
  // decoding and encoding.
  code_ = code;
}

std::string CCodeTableDescriptor::GetValueText() const {
  std::string text;
  GetMeaning(GetCode(), text);
  return text;
}

void CFloatValueDescriptor::Encode(CDescriptorBitImage& image) const {
  image.AppendBits(raw_, static_cast<std::uint32_t>(std::max(GetWidth(), 0)));
}

void CFloatValueDescriptor::Decode(CDescriptorBitImage& image) {
  std::uint64_t raw = 0;
  image.ReadBits(raw, static_cast<std::uint32_t>(std::max(GetWidth(), 0)));
  SetRawValue(raw);
}

std::string CFloatValueDescriptor::FixedText(double value) const {
  std::ostringstream out;
  // The classic locale keeps the decimal point a '.' and leaves out digit grouping, whatever the
  // program's global locale is.
  out.imbue(std::locale::classic());
  out.setf(std::ios::fixed, std::ios::floatfield);
  // The scale is the number of decimals: 0.29 at scale 2 gives "0.29"; a negative scale gives
  // none.
  out.precision(std::max(GetScale(), 0));
  out << value;
  return out.str();
}

std::string CFloatValueDescriptor::GetValueText() const {
  double value = 0.0;
  if (!GetValue(value)) return "Missing";
  const std::string text = FixedText(value);
  return text + " (" + text + ")";
}

std::string CFloatValueDescriptor::FormatValue(double value) const {
  if (value == static_cast<double>(GetMissingRaw())) return {};
  return FixedText(value);
}

double PowerOfTenOtherScale(std::int32_t scale) { return std::pow(10.0, scale); }

bool CTextDescriptor::IsMissing() const {
  // True for an empty text as well. The cast matters where char is signed: 0xFF would compare as
  // -1 and never match.
  return std::all_of(text_.begin(), text_.end(), [](char c) { return static_cast<unsigned char>(c) == 0xFF; });
}

std::uint32_t CTextDescriptor::GetLength() const {
  return static_cast<std::uint32_t>(std::max(GetWidth(), 0) / 8);
}

void CTextDescriptor::SetText(std::string text) {
  if (text.size() > GetLength()) text.resize(GetLength());
  text_ = std::move(text);
}

void CTextDescriptor::Encode(CDescriptorBitImage& image) const {
  if (IsMissing()) {
    image.AppendOneBits(static_cast<std::uint32_t>(std::max(GetWidth(), 0)));
    return;
  }
  // Starts as all blanks and takes the text from the left, so "AB" in a field of 4 goes out as
  // "AB" and two blanks.
  std::string octets(GetLength(), ' ');
  octets.replace(0, std::min(text_.size(), octets.size()), text_, 0, std::min(text_.size(), octets.size()));
  image.AppendText(octets);
}

void CTextDescriptor::Decode(CDescriptorBitImage& image) {
  const std::uint32_t length = GetLength();
  std::string read(length, ' ');
  for (std::uint32_t i = 0; i < length; ++i) {
    std::uint8_t byte = 0;
    image.ReadByte(byte);
    read[i] = (byte >= 0x20 && byte <= 0x7E) ? static_cast<char>(byte) : ' ';
  }
  // Cleared before the early return, so a field of blanks or of 0xFF octets, which were just
  // turned into blanks, leaves the empty text that IsMissing reports.
  text_.clear();
  const auto first = read.find_first_not_of(' ');
  if (first == std::string::npos) return;
  const auto last = read.find_last_not_of(' ');
  text_ = read.substr(first, last - first + 1);
}

namespace {
// Does nothing for a null group, so the sequence methods need no check of their own; the second
// overload serves the const methods.
template <typename Op>
void ForEachChild(CDescriptorGroup* group, Op op) {
  if (group)
    for (const CDescriptorPtr& d : *group) op(d);
}
template <typename Op>
void ForEachChild(const CDescriptorGroup* group, Op op) {
  if (group)
    for (const CDescriptorPtr& d : *group) op(d);
}
}  // namespace

void CSequenceDescriptor::Reset() { ForEachChild(GetChildren(), CDescriptorResetFunctor{}); }

void CSequenceDescriptor::PushValue(CDescriptorDataSource& source) const {
  ForEachChild(GetChildrenConst(), CDescriptorPushValueFunctor{source});
}

void CSequenceDescriptor::PullValue(CDescriptorDataSource& source) {
  ForEachChild(GetChildren(), CDescriptorPullValueFunctor{source});
}

void CSequenceDescriptor::Encode(CDescriptorBitImage& image) const {
  ForEachChild(GetChildrenConst(), CDescriptorEncodeFunctor{image});
}

void CSequenceDescriptor::Decode(CDescriptorBitImage& image) {
  ForEachChild(GetChildren(), CDescriptorDecodeFunctor{image});
}

void CSequenceDescriptor::SetMissing() {
  ForEachChild(GetChildren(), [](const CDescriptorPtr& d) { d->SetMissing(); });
}

// The sum of the children's widths: 7 and 12 bits give 19, no children give 0.
std::int32_t CSequenceDescriptor::GetWidth() const {
  std::int32_t width = 0;
  ForEachChild(GetChildrenConst(), [&width](const CDescriptorPtr& d) { width += d->GetWidth(); });
  return width;
}

// One child with a value is enough to make the sequence present; without children it is missing.
bool CSequenceDescriptor::IsMissing() const {
  const CDescriptorGroup* group = GetChildrenConst();
  if (!group) return true;
  for (const CDescriptorPtr& d : *group)
    if (!d->IsMissing()) return false;
  return true;
}

void CSequenceDescriptor::WriteInfo(std::ostream& out, CDescriptorBitImage& scratch, std::uint32_t& level) const {
  CDescriptor::WriteInfo(out, scratch, level);
  const CDescriptorGroup* group = GetChildrenConst();
  if (!group) return;
  // The level is the caller's own variable, so it is raised only for the children and must be put
  // back before returning.
  ++level;
  CDescriptorWriteInfoFunctor writer(out, scratch, level);
  for (const CDescriptorPtr& d : *group) writer(d);
  --level;
}

std::string SequenceValueText(const CDescriptor& sequence) {
  if (sequence.IsMissing()) return "Missing";
  std::string text;
  if (const CDescriptorGroup* group = sequence.GetChildrenConst()) {
    // A flag rather than a test for empty text, so that a child with an empty text still gets its
    // separator. Integers 12, missing and 3 give "12 Missing 3".
    bool first = true;
    for (const CDescriptorPtr& d : *group) {
      if (!first) text += ' ';
      text += d->GetValueText();
      first = false;
    }
  }
  return text;
}
