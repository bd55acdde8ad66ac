#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bufr/descriptor.h"

// The two failures of message-file handling. Empty and outside the CError tree: the commands that write or
// load message files catch them and show their own texts.
class CWMOBUFRErrorNoOpenFile {};
class CWMOBUFRErrorNotXBTBUFRFile {};

// The value store into which a stored message file is decoded: the setters keep what a decoded message gives
// back (values outside their ranges are ignored), the getters hand it to the stored-drop readers. A real
// value not given is the invalid value, an integer -1, a text empty. Reads nothing of its own.
class CWMOBUFRMessageFile : public CDescriptorDataSource {
 public:
  // The most points a profile sequence carries.
  static constexpr std::uint32_t kMaximumPoints = 20000;

  CWMOBUFRMessageFile() { Clear(); }

  static int NotGivenInteger() { return -1; }
  static double NotGivenReal();

  virtual void Clear();
  // Decodes a file into the given message group; this store reads nothing and answers false.
  virtual bool ReadFile(std::string path, CDescriptorGroup& message);
  // Decodes a file into a message the reader builds itself; this store reads nothing and answers false.
  virtual bool ReadMessageFile(std::string path);

  bool GetPointCount(std::uint32_t& count) override;
  bool GetTimeAtPoint(double& t, std::uint32_t i) override { return GetChannel1AtPoint(t, i); }
  bool GetChannel1AtPoint(double& t, std::uint32_t i) override;
  bool GetTemperatureAtPoint(double& v, std::uint32_t i) override;
  bool GetLatitude(double& v) override { return v = latitude, true; }
  bool GetLongitude(double& v) override { return v = longitude, true; }
  bool GetTotalWaterDepth(double& v) override { return v = totalWaterDepth, true; }
  bool GetYear(std::uint32_t& v) override { return Give(year, v); }
  bool GetMonth(std::uint32_t& v) override { return Give(month, v); }
  bool GetDay(std::uint32_t& v) override { return Give(day, v); }
  bool GetHour(std::uint32_t& v) override { return Give(hour, v); }
  bool GetMinute(std::uint32_t& v) override { return Give(minute, v); }
  bool GetSequenceNumber(std::uint32_t& v) override { return Give(sequenceNumber, v); }
  bool GetSEASVersion(std::uint32_t& v) override { return Give(seasVersion, v); }
  bool GetLloydsNumber(std::uint32_t& v) override { return Give(lloydsNumber, v); }
  bool GetWMOId(std::string& v) override { return v = wmoId, true; }
  bool GetShipName(std::string& v) override { return v = shipName, true; }
  bool GetProbeSerialText(std::string& v) override { return v = probeSerialText, true; }
  bool IsInstrumentType1() override { return instrumentType == 1; }
  bool IsInstrumentType2() override { return instrumentType == 2; }
  bool IsInstrumentType3() override { return instrumentType == 3; }
  bool IsInstrumentType4() override { return instrumentType == 4; }
  bool IsInstrumentType5() override { return instrumentType == 5; }
  bool IsInstrumentType6() override { return instrumentType == 6; }
  bool IsInstrumentType7() override { return instrumentType == 7; }
  bool IsInstrumentType8() override { return instrumentType == 8; }
  bool IsInstrumentType9() override { return instrumentType == 9; }
  bool IsInstrumentType10() override { return instrumentType == 10; }
  bool IsInstrumentType11() override { return instrumentType == 11; }
  bool IsInstrumentType12() override { return instrumentType == 12; }
  bool IsInstrumentType13() override { return instrumentType == 13; }
  bool IsInstrumentType14() override { return instrumentType == 14; }
  bool IsInstrumentType15() override { return instrumentType == 15; }
  bool IsInstrumentType16() override { return instrumentType == 16; }
  bool IsRecorderZR40() override { return recorder == 1; }

  void SetPointCount(std::uint32_t n) override;
  void SetDepthAtTime(double v, double t) override;
  void SetDepthAtPoint(double v, std::uint32_t i) override;
  void SetTemperatureAtTime(double v, double t) override;
  void SetTemperatureAtPoint(double v, std::uint32_t i) override;
  void SetLatitude(double v) override;
  void SetLongitude(double v) override;
  void SetTotalWaterDepth(double v) override;
  void SetYear(std::uint32_t v) override { Keep(year, v, 3000); }
  void SetMonth(std::uint32_t v) override { Keep(month, v, 12); }
  void SetDay(std::uint32_t v) override { Keep(day, v, 31); }
  void SetHour(std::uint32_t v) override { Keep(hour, v, 24); }
  void SetMinute(std::uint32_t v) override { Keep(minute, v, 60); }
  void SetSequenceNumber(std::uint32_t v) override { sequenceNumber = static_cast<std::int32_t>(v); }
  void SetSEASVersion(std::uint32_t v) override { seasVersion = static_cast<std::int32_t>(v); }
  void SetLloydsNumber(std::uint32_t v) override { lloydsNumber = static_cast<std::int32_t>(v); }
  void SetWMOId(const std::string& v) override { wmoId = v; }
  void SetShipName(const std::string& v) override { shipName = v; }
  void SetProbeSerialText(const std::string& v) override { probeSerialText = v; }
  void SetInstrumentType1() override { instrumentType = 1; }
  void SetInstrumentType2() override { instrumentType = 2; }
  void SetInstrumentType3() override { instrumentType = 3; }
  void SetInstrumentType4() override { instrumentType = 4; }
  void SetInstrumentType5() override { instrumentType = 5; }
  void SetInstrumentType6() override { instrumentType = 6; }
  void SetInstrumentType7() override { instrumentType = 7; }
  void SetInstrumentType8() override { instrumentType = 8; }
  void SetInstrumentType9() override { instrumentType = 9; }
  void SetInstrumentType10() override { instrumentType = 10; }
  void SetInstrumentType11() override { instrumentType = 11; }
  void SetInstrumentType12() override { instrumentType = 12; }
  void SetInstrumentType13() override { instrumentType = 13; }
  void SetInstrumentType14() override { instrumentType = 14; }
  void SetInstrumentType15() override { instrumentType = 15; }
  void SetRecorderZR40() override { recorder = 1; }

  // Values as stored, for the stored-drop readers.
  std::int32_t GetYearValue() const { return year; }
  std::int32_t GetMonthValue() const { return month; }
  std::int32_t GetDayValue() const { return day; }
  std::int32_t GetHourValue() const { return hour; }
  std::int32_t GetMinuteValue() const { return minute; }
  std::int32_t GetSequenceNumberValue() const { return sequenceNumber; }
  std::int32_t GetLloydsNumberValue() const { return lloydsNumber; }
  std::int32_t GetInstrumentTypeValue() const { return instrumentType; }
  double GetLatitudeValue() const { return latitude; }
  double GetLongitudeValue() const { return longitude; }
  double GetTotalWaterDepthValue() const { return totalWaterDepth; }
  const std::string& GetWMOIdValue() const { return wmoId; }
  const std::string& GetShipNameValue() const { return shipName; }
  const std::string& GetProbeSerialTextValue() const { return probeSerialText; }
  std::uint32_t GetPointCountValue() const { return static_cast<std::uint32_t>(temperatures.size()); }
  // The temperature of a point in degrees Celsius; the invalid value for none.
  double GetTemperatureValue(std::uint32_t i) const;
  double GetDepthValue(std::uint32_t i) const;

 private:
  static bool Give(std::int32_t value, std::uint32_t& out) { return out = static_cast<std::uint32_t>(value), true; }
  static void Keep(std::int32_t& target, std::uint32_t value, std::uint32_t maximum) {
    if (value <= maximum) target = static_cast<std::int32_t>(value);
  }
  static bool TimeToIndex(double t, std::uint32_t& index);

  double latitude = 0.0, longitude = 0.0, totalWaterDepth = 0.0;
  std::int32_t year = -1, month = -1, day = -1, hour = -1, minute = -1;
  std::int32_t seasVersion = -1, lloydsNumber = -1, sequenceNumber = -1, instrumentType = -1, recorder = -1;
  std::string wmoId, shipName, probeSerialText;
  std::vector<double> temperatures, depths;
};

// The reader of a ".bufr" file that holds one WMO BUFR edition 4 message with one XBT temperature profile
// (3 15 004) at its first byte. The whole message is read, however long: its stated length, bounded by the
// file, decides. Only what finds the sections and knows the profile is checked (the section lengths, one
// data subset, 3 15 004 first), each section to lie inside the message, before anything is decoded (a
// message that fails a check changes nothing in the message given and leaves the store cleared).
class CWMOBUFRXBTFile : public CWMOBUFRMessageFile {
 public:
  // The most a message can state in its 24-bit length.
  static constexpr std::size_t kMaximumMessageOctets = 0xFFFFFF;

  bool ReadFile(std::string path, CDescriptorGroup& message) override;
  bool ReadMessageFile(std::string path) override;
  // ReadFile's decoding of the octets it read, public so that the tests and the fuzz target can hand it
  // octets without a file; the program reads only through ReadFile.
  bool ReadBytes(const std::uint8_t* data, std::size_t size, CDescriptorGroup& message);
  // Why the last read failed; empty after a successful one. Only the tests read it, to tell which check
  // refused a message: the program's callers report a refused file by its path alone.
  const std::string& GetError() const { return error; }

 private:
  std::string error;
};

// Writes every member of the group, encoded in order, to a binary file (replaced when it exists); the open
// byte of the image that holds no bit is not written. Throws CWMOBUFRErrorNoOpenFile when the file cannot be
// written.
void WriteBitImageFile(std::string path, const CDescriptorGroup& message);
