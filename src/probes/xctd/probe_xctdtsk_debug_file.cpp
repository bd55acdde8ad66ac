/*
 * Renders a processed XCTD drop as fixed-width text and writes it to disk. WriteXCTDDebugText
 * reads everything from the processing object, which it leaves unchanged: first the EEPROM
 * characters, then the values decoded from them, then one row per raw word. The small formatters
 * turn a value into text, with "//" for a missing number, and Right pads the result to its column.
 * WriteXCTDDebugFile runs the same text through WriteWholeFile.
 */
#include "probes/xctd/probe_xctdtsk_debug_file.h"

#include <cstdio>

#include "foundation/invalid_value.h"
#include "foundation/whole_file.h"
#include "probes/xctd/probe_xctdtsk_processing.h"

namespace {
constexpr const char* kDebugLineEnd = "\r\n";

// Text as wide as the column or wider comes back uncut, so a long value shifts the rest of its row
// instead of losing digits. Right("42", 8) gives six spaces and then 42.
std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Fixed8(double v) {
  if (IsInvalidValue(v)) return "//";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.8f", v);
  return buffer;
}

std::string General8(double v) {
  if (IsInvalidValue(v)) return "//";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.8G", v);
  return buffer;
}

// -1 is the mark for a missing count or index, so it must never be a real value in the fields
// printed through this.
std::string DebugInt(long long v) { return v == -1 ? "//" : std::to_string(v); }

std::string Hex(std::uint32_t v, bool upper) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, upper ? "%08X" : "%08x", v);
  return buffer;
}

// Highest bit first and always 32 characters, which leaves one blank in the 33-wide columns.
std::string Bits(std::uint32_t v) {
  std::string s;
  for (int bit = 31; bit >= 0; --bit) s += ((v >> bit) & 1u) ? '1' : '0';
  return s;
}

// A negative number prints as 00, just as zero does; 7 prints as 07.
std::string TwoDigits(int v) {
  if (v < 0) return "00";
  std::string digits = v < 10 ? "0" : "";
  digits += std::to_string(v);
  return digits;
}
}  // namespace

std::string GetXCTDDebugFileExtension() { return ".xctd_debug"; }
std::string GetXCTDDebugFileDescription() { return "XCTD Debug File"; }

void WriteXCTDDebugText(const CXCTDTSKProcessing& processing, std::ostream& out) {
  const CXCTDTSKEEPROMImage& image = processing.GetEEPROMImage();
  out << "****************** EEPROM Bytes" << kDebugLineEnd << kDebugLineEnd;
  for (int row = 0; row < CXCTDTSKEEPROMImage::kRows; ++row) {
    for (int column = 0; column < CXCTDTSKEEPROMImage::kColumns; ++column) out << image.GetCharacter(row, column);
    out << kDebugLineEnd;
  }
  out << kDebugLineEnd << kDebugLineEnd << "****************** EEPROM Data" << kDebugLineEnd;
  out << Right("Serial Number: ", 25) << image.GetSerialNumber() << kDebugLineEnd;
  // A missing terminal depth is swapped for InvalidValue so that Fixed8 prints it as "//".
  const std::pair<const char*, double> values[] = {
      {"Terminal Depth: ", image.HasTerminalDepth() ? image.GetTerminalDepth() : InvalidValue},
      {"Depth A: ", image.GetDepthA()},
      {"Depth B: ", image.GetDepthB()},
      {"Depth C: ", image.GetDepthC()},
      {"Depth D: ", image.GetDepthD()},
      {"Temperature E: ", image.GetTemperatureA()},
      {"Temperature F: ", image.GetTemperatureB()},
      {"Temperature G: ", image.GetTemperatureC()},
      {"Temperature H: ", image.GetTemperatureD()},
      {"Conductivity I: ", image.GetConductivityA()},
      {"Conductivity J: ", image.GetConductivityB()},
      {"Conductivity K: ", image.GetConductivityC()},
      {"Conductivity L: ", image.GetConductivityD()},
  };
  for (const auto& [label, value] : values) out << Right(label, 25) << Fixed8(value) << kDebugLineEnd;
  for (int channel = 0; channel < 8; ++channel) {
    const std::int32_t reading = image.GetAnalogValue(channel);
    // 22 characters, one channel digit and ": " make 25, so the readings line up with the values
    // above.
    out << Right("Analog Frame", 22) << channel << ": " << Hex(static_cast<std::uint32_t>(reading), false);
    // A reading of -1 shows as ffffffff alone, without a decimal value.
    if (reading != -1) out << '(' << reading << ')';
    out << kDebugLineEnd;
  }
  out << kDebugLineEnd << "****************** Raw XCTD Frames" << kDebugLineEnd << kDebugLineEnd;

  const auto& raw = processing.GetRawWords();
  const auto& frames = processing.GetSynchronisedFrames();
  const auto& records = processing.GetRecordList();
  const std::int32_t first = processing.GetFirstDataFrameIndex();
  std::size_t next = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // The synchronised list may be shorter than the raw one; rows beyond its end show a zero
    // frame.
    const std::uint32_t frame = i < frames.size() ? frames[i] : 0;
    out << Right(std::to_string(i), 8) << ' ' << Right(Hex(raw[i], true), 8) << ' ' << Right(Hex(frame, true), 8)
        << Right(Bits(raw[i]), 33) << Right(Bits(frame), 33)
        << Right(TwoDigits(CXCTDTSKEEPROMImage::GetCharacterAddress(frame)), 3)
        << Right(TwoDigits(CXCTDTSKEEPROMImage::GetAnalogChannel(frame)), 3);
    // Records carry no row number here and are simply taken in order: if the first data frame is
    // word 40, row 40 gets record 0 and row 41 gets record 1. Rows before it, or after the records
    // run out, end at the channel column.
    if (first >= 0 && i >= static_cast<std::size_t>(first) && next < records.size()) {
      const CXCTDTSKRecord& r = records[next++];
      out << Right(Bits(r.GetRawFrame()), 33) << Right(DebugInt(r.GetFrameIndex()), 8)
          << Right(DebugInt(r.GetDropFrame()), 8) << Right(General8(r.GetAcquisitionTime()), 12)
          << Right(General8(r.GetDropTime()), 12) << Right(General8(r.GetDepth()), 12)
          << Right(DebugInt(r.GetTemperatureCount()), 8) << Right(DebugInt(r.GetConductivityCount()), 8)
          << Right(General8(r.GetTemperature()), 15) << Right(General8(r.GetTemperatureNoiseReduced()), 15)
          << Right(General8(r.GetTemperatureAveraged()), 15) << Right(General8(r.GetConductivity()), 15)
          << Right(General8(r.GetConductivityNoiseReduced()), 15)
          << Right(General8(r.GetConductivityAveraged()), 15);
    }
    out << kDebugLineEnd;
  }
  out << kDebugLineEnd << kDebugLineEnd;
}

bool WriteXCTDDebugFile(const CXCTDTSKProcessing& processing, const std::string& path) {
  return WriteWholeFile(path, [&](std::ostream& out) {
    WriteXCTDDebugText(processing, out);
    // A failed write leaves its mark on the stream, so this one test at the end also catches an
    // error in the middle of the text.
    return static_cast<bool>(out);
  });
}
