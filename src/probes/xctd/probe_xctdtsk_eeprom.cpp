/*
 * Collects a probe's EEPROM text and analog readings from frame words and turns the text into
 * numbers. AddFrame sorts each word by its top four bits into the character array or the analog
 * array, and the completeness checks look for places still unfilled in the characters. The getters
 * for serial number and terminal depth make no such check, so callers must ask the matching Has
 * method first.
 */
#include "probes/xctd/probe_xctdtsk_eeprom.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "foundation/invalid_value.h"

namespace {
constexpr int kSerialFirst = 1 * CXCTDTSKEEPROMImage::kColumns + 4;
constexpr int kDepthFirst = 2 * CXCTDTSKEEPROMImage::kColumns;

// The number at the front of a text, read in the C locale as a scan for a double reads it (a leading "+"
// is a sign); 0 when the text does not begin with one.
double Scan(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars rejects a leading "+", so it is skipped here; "+-5" must still read as 0, not as
  // -5.
  if (first != last && *first == '+' && ++first != last && *first == '-') return 0.0;
  double value = 0.0;
  if (std::from_chars(first, last, value).ec != std::errc()) return 0.0;
  return value;
}
}  // namespace

void CXCTDTSKEEPROMImage::Clear() {
  characters.fill('?');
  analog.fill(-1);
  frameCount = 0;
}

int CXCTDTSKEEPROMImage::GetCharacterAddress(std::uint32_t word) {
  return (word >> 28) == 0x8u ? static_cast<int>((word >> 22) & 0x3Fu) : -1;
}

int CXCTDTSKEEPROMImage::GetAnalogChannel(std::uint32_t word) {
  return (word >> 28) == 0xBu ? static_cast<int>((word >> 22) & 0x7u) : -1;
}

void CXCTDTSKEEPROMImage::AddFrame(std::uint32_t word) {
  if (word == 0 || word == 0xFFFFFFFFu) return;
  // Repeated frames count too, so the count alone does not show that the rows are filled.
  ++frameCount;
  const int address = GetCharacterAddress(word);
  if (address >= 0) {
    // The address is at most 63, so the index stays within 255 of 504. Address 4 with codes 1, 2,
    // 3, 4 in bits 21-6 fills characters 16-19, the first half of the serial number. The code
    // table has no "?", so a received character cannot pass for an empty place.
    for (int i = 0; i < 4; ++i) {
      char& c = characters[4 * address + i];
      if (c == '?') c = kCodeTable[(word >> (18 - 4 * i)) & 0xFu];
    }
    return;
  }
  const int channel = GetAnalogChannel(word);
  if (channel >= 0 && analog[channel] == -1) analog[channel] = static_cast<std::int32_t>((word >> 6) & 0xFFFu);
}

bool CXCTDTSKEEPROMImage::Complete(int first, int count) const {
  for (int i = first; i < first + count; ++i)
    if (characters[i] == '?') return false;
  return true;
}

bool CXCTDTSKEEPROMImage::IsRowComplete(int row) const {
  return row >= 0 && row < kRows && Complete(row * kColumns, kColumns);
}
bool CXCTDTSKEEPROMImage::RowsComplete(int first) const {
  for (int row = first; row < first + 4; ++row)
    if (!IsRowComplete(row)) return false;
  return true;
}
bool CXCTDTSKEEPROMImage::HasSerialNumber() const { return Complete(kSerialFirst, 8); }
bool CXCTDTSKEEPROMImage::HasTerminalDepth() const { return Complete(kDepthFirst, 4); }

bool CXCTDTSKEEPROMImage::IsIncomplete() const {
  // Missing analog readings do not make the image incomplete.
  return !(frameCount >= 72 && HasSerialNumber() && HasTerminalDepth() && RowsComplete(4) && RowsComplete(8) &&
           RowsComplete(12));
}

std::string CXCTDTSKEEPROMImage::GetSerialNumber() const {
  return std::string(characters.data() + kSerialFirst, 8);
}

double CXCTDTSKEEPROMImage::GetTerminalDepth() const {
  // Characters that spell no number read as 0, as the scan of the coefficients does.
  return Scan(std::string(characters.data() + kDepthFirst, 4));
}

double CXCTDTSKEEPROMImage::GetCoefficient(int row) const {
  if (!IsRowComplete(row)) return InvalidValue;
  const char* r = characters.data() + row * kColumns;
  // The row "+12345678-03" gives mantissa 1.2345678 and exponent 3, negated below: 0.0012345678.
  double mantissa = Scan(std::string(1, r[1]) + "." + std::string(r + 2, 7));
  double exponent = Scan(std::string(r + 10, 2));
  if (r[0] == '-') mantissa = -mantissa;
  if (r[9] == '-') exponent = -exponent;
  return mantissa * std::pow(10.0, exponent);
}

std::int32_t CXCTDTSKEEPROMImage::GetAnalogValue(int channel) const {
  return channel >= 0 && channel < 8 ? analog[channel] : -1;
}
