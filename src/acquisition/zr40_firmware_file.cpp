/*
 * Turns the lines of an Intel HEX file into a list of data records. ReadFile passes each line to
 * Parse, which checks the checksum before the type parsers look at the line. One record object
 * serves the whole file, because an extended linear address line sets the upper address that later
 * data lines keep. Copies of the data records go into the list in file order.
 */
#include "acquisition/zr40_firmware_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <ostream>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Every byte of an Intel HEX line, from the byte count to the checksum, adds up to 0 modulo 256. A line
// too short for its own byte count, or with anything but hexadecimal digits there, is damaged.
bool IsWholeAndChecksumCorrect(const std::string& line) {
  if (line.size() < 11 || line[0] != ':') return false;
  const int high = HexDigit(line[1]);
  const int low = HexDigit(line[2]);
  if (high < 0 || low < 0) return false;
  const std::size_t count = static_cast<std::size_t>(high * 16 + low);
  // A byte count of 10 hexadecimal gives 1 + 2 * (16 + 5) = 43 characters; whatever follows the
  // checksum is ignored.
  const std::size_t end = 1 + 2 * (count + 5);  // count, address (2), type, data, checksum
  if (line.size() < end) return false;
  unsigned sum = 0;
  for (std::size_t i = 1; i < end; i += 2) {
    const int h = HexDigit(line[i]);
    const int l = HexDigit(line[i + 1]);
    if (h < 0 || l < 0) return false;
    sum += static_cast<unsigned>(h * 16 + l);
  }
  return (sum & 0xFF) == 0;
}

}  // namespace

std::uint32_t CZR40FirmwareRecord::HexValue(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  std::uint32_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) break;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

bool CZR40FirmwareRecord::ParseData(const std::string& line) {
  if (line.size() < 15 || line[0] != ':' || line[7] != '0' || line[8] != '0') return false;
  const std::uint32_t length = HexValue(line.substr(1, 2));
  // The bound keeps the copy below inside data_; a data line that carries no bytes is refused.
  if (length == 0 || length > kMaxDataLength) return false;
  if (line.size() < 9 + 2 * length) return false;
  recordType_ = 0;
  dataLength_ = length;
  // upperAddress_ is left alone, as it comes from an earlier line: with 0001 there, address 2000
  // loads at 00012000 hexadecimal.
  address_ = HexValue(line.substr(3, 4));
  // The record is reused, so the bytes of a longer line before would otherwise remain behind a
  // shorter one.
  std::memset(data_, 0, sizeof data_);
  for (std::uint32_t i = 0; i < length; ++i) data_[i] = static_cast<std::uint8_t>(HexValue(line.substr(9 + 2 * i, 2)));
  return true;
}

bool CZR40FirmwareRecord::ParseExtendedLinearAddress(const std::string& line) {
  if (line.size() < 15 || line.compare(0, 9, ":02000004") != 0) return false;
  // Type 4 keeps ReadFile from storing this record; it only carries the upper address to the lines
  // after it.
  recordType_ = 4;
  upperAddress_ = HexValue(line.substr(9, 4));
  address_ = 0;
  dataLength_ = 0;
  std::memset(data_, 0, sizeof data_);
  return true;
}

bool CZR40FirmwareRecord::ParseEndOfFile(const std::string& line) {
  if (line.size() < 11 || line[0] != ':' || line[7] != '0' || line[8] != '1') return false;
  recordType_ = 1;
  upperAddress_ = address_ = dataLength_ = 0;
  std::memset(data_, 0, sizeof data_);
  return true;
}

void CZR40FirmwareRecord::Parse(const std::string& line) {
  // A damaged line must never reach the unit: a data byte changed in the file would be written and then
  // "verified" against the same wrong byte.
  if (!IsWholeAndChecksumCorrect(line)) ThrowError<CZR40FirmwareUpdateInvalidRecordError>(line);
  // Each parser tests the line before it changes a field, so one that declines leaves the record
  // as it was for the next.
  if (ParseData(line) || ParseExtendedLinearAddress(line) || ParseEndOfFile(line)) return;
  ThrowError<CZR40FirmwareUpdateInvalidRecordError>(line);
}

void CZR40FirmwareRecord::WriteTo(std::ostream& out) const {
  // Base, case and fill stay set on a stream, so the caller's are put back at the end; the width
  // lasts for one output and is set anew each time.
  const auto flags = out.flags();
  const char fill = out.fill();
  out << std::uppercase << std::hex << std::setfill('0') << std::setw(4) << upperAddress_ << ' ' << std::setw(4)
      << address_ << ' ' << std::dec << std::setfill(' ') << std::setw(4) << dataLength_;
  for (std::uint32_t i = 0; i < dataLength_; ++i)
    out << ' ' << std::hex << std::setfill('0') << std::setw(2) << static_cast<unsigned>(data_[i]);
  out.flags(flags);
  out.fill(fill);
}

void CZR40FirmwareUpdateInvalidRecordError::AddOwnMessages() const {
  AddMessage("zr40 firmware update - invalid firmware record error");
  AddMessage(line_);
}

void CZR40FirmwareFileUnsuitableError::AddOwnMessages() const {
  AddMessage("zr40 firmware update - unsuitable firmware file - " + reason_);
}

void CZR40FirmwareRecordManager::ReadFile(std::string path) {
  std::ifstream in(path);
  if (!in.is_open()) ThrowError<CFileNoOpenError>(path);
  Clear();
  CZR40FirmwareRecord record;
  {
    // A good file ends the loop with its end-of-file record. Without one, the read past the last
    // line gives an empty line, which Parse refuses; a blank line in between is refused too.
    while (!in.fail() && !in.bad() && !record.IsEndOfFile()) {
      std::string line;
      std::getline(in, line);
      // getline leaves the carriage return of a CR LF line ending on the line.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      record.Parse(line);
      if (record.IsData()) records_.push_back(record);
    }
  }
  // A file of no data would have the unit's program memory erased and nothing written back.
  if (records_.empty()) ThrowError<CZR40FirmwareFileUnsuitableError>("the file holds no firmware data");
}

std::uint32_t CZR40FirmwareRecordManager::GetTotalDataBytes() const {
  std::uint32_t total = 0;
  for (const CZR40FirmwareRecord& record : records_) total += record.GetDataLength();
  return total;
}
