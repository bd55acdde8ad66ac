#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "foundation/error.h"

// One data record of a firmware file in Intel HEX form: its own 32-bit load address (upper half from the
// latest extended linear address record) and up to 32 data bytes. Records are never merged or sorted: the
// file's order is the order in which they reach the unit.
class CZR40FirmwareRecord {
 public:
  static constexpr std::uint32_t kMaxDataLength = 32;
  CZR40FirmwareRecord() = default;
  // Fills the record from one line; throws CZR40FirmwareUpdateInvalidRecordError for anything but a data,
  // extended linear address or end-of-file record with a correct checksum.
  void Parse(const std::string& line);
  bool IsData() const { return recordType_ == 0; }
  bool IsEndOfFile() const { return recordType_ == 1; }
  std::int32_t GetRecordType() const { return recordType_; }
  std::uint32_t GetUpperAddress() const { return upperAddress_; }
  std::uint32_t GetAddress() const { return address_; }
  std::uint32_t GetDataLength() const { return dataLength_; }
  std::uint8_t GetDataByte(std::uint32_t i) const { return data_[i]; }
  // The full load address of the first data byte.
  std::uint32_t GetLoadAddress() const { return upperAddress_ << 16 | address_; }
  // Hexadecimal digits up to the first other character, after leading blanks; 0 without a digit.
  static std::uint32_t HexValue(const std::string& text);
  // "UUUU AAAA" upper and lower address, the length in four columns, then each byte as " HH".
  void WriteTo(std::ostream& out) const;

 private:
  bool ParseData(const std::string& line);
  bool ParseExtendedLinearAddress(const std::string& line);
  bool ParseEndOfFile(const std::string& line);
  std::int32_t recordType_ = 0;
  std::uint32_t upperAddress_ = 0;
  std::uint32_t address_ = 0;
  std::uint32_t dataLength_ = 0;
  std::uint8_t data_[64] = {};
};

class CZR40FirmwareUpdateInvalidRecordError : public CError {
 public:
  explicit CZR40FirmwareUpdateInvalidRecordError(std::string line) : line_(std::move(line)) {}

 protected:
  void AddOwnMessages() const override;

 private:
  std::string line_;
};

// A file that reads cleanly but holds no data record: flashed, it would leave the unit's program memory
// erased with nothing written back, and its verification would pass on nothing.
class CZR40FirmwareFileUnsuitableError : public CError {
 public:
  explicit CZR40FirmwareFileUnsuitableError(std::string reason) : reason_(std::move(reason)) {}

 protected:
  void AddOwnMessages() const override;

 private:
  std::string reason_;
};

// The data records of one firmware file, in file order.
class CZR40FirmwareRecordManager {
 public:
  // Every data record is read whatever its address; gaps and overlaps are not examined.
  using const_iterator = std::vector<CZR40FirmwareRecord>::const_iterator;

  // Replaces the records with those of the file; reading stops after the end-of-file record. Throws
  // CFileNoOpenError (records unchanged), CZR40FirmwareUpdateInvalidRecordError or
  // CZR40FirmwareFileUnsuitableError; then the records hold the data records read before the failure.
  void ReadFile(std::string path);
  std::uint32_t GetTotalDataBytes() const;
  void Clear() { records_.clear(); }
  const_iterator begin() const { return records_.begin(); }
  const_iterator end() const { return records_.end(); }
  std::size_t size() const { return records_.size(); }

 private:
  std::vector<CZR40FirmwareRecord> records_;
};
