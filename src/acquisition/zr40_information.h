#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

// The identity of one acquisition unit as the unit reports it, stored with the unit as twelve nested
// records. A value type, touched on the GUI thread only. Besides holding values it decides one thing:
// whether the DSP firmware is recent enough for probe drops, by the date its version text carries.
class CZR40Information {
 public:
  void SetSerialNumber(std::int32_t value) { serialNumber_ = value; }
  bool HasSerialNumber() const { return serialNumber_ != -1; }
  // At least six digits, zero-filled on the left; empty without a serial number.
  std::string FormatSerialNumber() const;
  void SetManufactureYear(std::int32_t value) { year_ = value; }
  void SetManufactureMonth(std::int32_t value) { month_ = value; }
  void SetManufactureDay(std::int32_t value) { day_ = value; }
  std::int32_t GetManufactureYear() const { return year_; }
  std::int32_t GetManufactureMonth() const { return month_; }
  std::int32_t GetManufactureDay() const { return day_; }
  void SetBTOffset(double value) { btOffset_ = value; }
  void SetBTScaleFactor(double value) { btScaleFactor_ = value; }
  double GetBTOffset() const { return btOffset_; }
  double GetBTScaleFactor() const { return btScaleFactor_; }
  void SetPartNumber(std::string text) { partNumber_ = std::move(text); }
  void SetZR60SerialNumber(std::string text) { zr60SerialNumber_ = std::move(text); }
  void SetFirmwareVersion(std::string text) { firmwareVersion_ = std::move(text); }
  void SetDSPFirmwareVersion(std::string text) { dspFirmwareVersion_ = std::move(text); }
  std::string GetPartNumber() const { return partNumber_; }
  std::string GetZR60SerialNumber() const { return zr60SerialNumber_; }
  std::string GetFirmwareVersion() const { return firmwareVersion_; }
  std::string GetDSPFirmwareVersion() const { return dspFirmwareVersion_; }

  // True when the DSP firmware version text begins with "<Month> <day>, <year>" (commas count as blanks),
  // an English month name in full, a day of 1 to 31 and a year of 2014 to 3000.
  bool IsFirmwareCurrent() const;

  void WriteTo(std::ostream& stream) const;
  // Fields whose records are missing keep their values.
  void ReadFrom(std::istream& stream);

 private:
  std::int32_t serialNumber_ = -1;
  std::int32_t year_ = -1;
  std::int32_t month_ = -1;
  std::int32_t day_ = -1;
  double btOffset_ = -1.0;
  double btScaleFactor_ = -1.0;
  double lrValue_ = -1.0;
  std::string partNumber_;
  std::string zr60SerialNumber_;
  std::string firmwareVersion_;
  std::string dspFirmwareVersion_;
  std::string mfText_;
};
