/*
 * Carries the SEAS version, probe serial number and sequence number between a data source and
 * their descriptors. Pulling asks the source for a value and either stores it, stores the missing
 * value or leaves the descriptor alone, depending on the element; pushing sends back only what is
 * not missing. The 20-bit serial number is the involved case, as it has to be searched for in free
 * text.
 */
#include "bufr/seas2000_descriptors.h"

#include <cctype>

void CFXY048201::PullValue(CDescriptorDataSource& source) {
  std::uint32_t version = 0;
  // Without a version from the source the value already held stays.
  if (source.GetSEASVersion(version)) SetValue(version);
}

void CFXY048201::PushValue(CDescriptorDataSource& source) const {
  if (!IsMissing()) source.SetSEASVersion(static_cast<std::uint32_t>(GetValue()));
}

namespace {
// Reads an unsigned decimal number at the start of a text as a stream extraction does (white space, an
// optional sign, digits; a minus sign wraps around). False when no digit is read or the number overflows.
bool ReadLeadingDescriptorNumber(const std::string& text, std::uint64_t& number) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t value = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const std::uint64_t digit = static_cast<std::uint64_t>(text[i] - '0');
    // Tests for overflow before multiplying. With 1844674407370955161 read so far, a next digit 5
    // gives exactly the 64-bit maximum and passes, while 6 is refused.
    if (value > (~std::uint64_t{0} - digit) / 10) return false;
    value = value * 10 + digit;
    digits = true;
  }
  if (!digits) return false;
  // Two's complement negation, so "-1" becomes the largest 64-bit number and "-0" stays 0. On
  // failure the caller's number is left unchanged.
  number = negative ? (~value + 1) : value;
  return true;
}
}  // namespace

void CFXY048300_20Bits::PullValue(CDescriptorDataSource& source) {
  std::string text;
  if (!source.GetProbeSerialText(text)) return;
  const std::uint64_t maximum = GetMaximum();
  // Starting at the maximum gets the loop going, and a failed read leaves the candidate too large,
  // so both cases drop one character and try again. "SN1234" gives 1234 after two drops;
  // "12345678" is too large for 20 bits, as is 2345678, and ends as 345678. If the text runs out,
  // the descriptor keeps its value.
  std::uint64_t candidate = maximum;
  while (candidate >= maximum && !text.empty()) {
    ReadLeadingDescriptorNumber(text, candidate);
    if (candidate >= maximum) text.erase(0, 1);
  }
  if (candidate < maximum) SetValue(candidate);
}

void CFXY048300_20Bits::PushValue(CDescriptorDataSource& source) const {
  // Only the number found goes back: text pulled as "SN1234" returns as "1234".
  if (!IsMissing()) source.SetProbeSerialText(std::to_string(GetValue()));
}

void CFXY048300_24Bits::PullValue(CDescriptorDataSource& source) {
  std::uint32_t number = 0;
  // Unlike the 20-bit form, a failed request overwrites an earlier number with the missing value.
  if (!source.GetProbeSerialNumber(number)) number = static_cast<std::uint32_t>(GetMissingValue());
  SetValue(number);
}

void CFXY048300_24Bits::PushValue(CDescriptorDataSource& source) const {
  if (!IsMissing()) source.SetProbeSerialText(std::to_string(GetValue()));
}

void CFXY048304::PullValue(CDescriptorDataSource& source) {
  std::uint32_t number = 0;
  if (!source.GetSequenceNumber(number)) number = static_cast<std::uint32_t>(GetMissingValue());
  SetValue(number);
}

void CFXY048304::PushValue(CDescriptorDataSource& source) const {
  if (!IsMissing()) source.SetSequenceNumber(static_cast<std::uint32_t>(GetValue()));
}
