#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bufr/descriptor_interfaces.h"

class CDescriptorGroup;

// Reads a SEAS 2000 binary XBT message file (".bin", type 1 or 2), decodes it into the descriptor list of its
// type and keeps every value the message gives back, which its questions then answer (1579 points, one every
// 0.1 s). Only a whole message is taken: a file must be exactly as long as the message of the type its type
// field names (2447 bytes for type 1, 2460 for type 2); anything else is refused with a reason, and a
// refused read changes nothing. GUI thread only.
class CSEAS2000BinaryXBTFile : public CDescriptorDataSource {
 public:
  CSEAS2000BinaryXBTFile();

  // Empties every value; 1579 points without values; message type -1.
  void Clear();
  // True when read: the group (expected empty) then holds the file's descriptors with their values.
  bool ReadFile(const std::string& path, CDescriptorGroup& group);
  bool ReadBytes(const std::vector<std::uint8_t>& bytes, CDescriptorGroup& group);
  // ReadFile into a group of its own, which is then dropped: only the values and the type stay.
  bool BuildMessage(const std::string& path);
  int GetMessageType() const { return messageType; }
  // Why the last read was refused; empty after a read that succeeded.
  const std::string& GetError() const { return error; }

  // Answers.
  bool GetPointCount(std::uint32_t& count) override;
  bool GetTimeAtPoint(double& time, std::uint32_t point) override;
  bool GetTemperatureAtPoint(double& value, std::uint32_t point) override;
  bool GetLatitude(double& value) override { return Real(latitude, value); }
  bool GetLongitude(double& value) override { return Real(longitude, value); }
  bool GetTotalWaterDepth(double& value) override { return Real(totalWaterDepth, value); }
  bool GetYear(std::uint32_t& value) override { return Whole(year, value); }
  bool GetMonth(std::uint32_t& value) override { return Whole(month, value); }
  bool GetDay(std::uint32_t& value) override { return Whole(day, value); }
  bool GetHour(std::uint32_t& value) override { return Whole(hour, value); }
  bool GetMinute(std::uint32_t& value) override { return Whole(minute, value); }
  bool GetSequenceNumber(std::uint32_t& value) override { return Whole(sequenceNumber, value); }
  bool GetSEASVersion(std::uint32_t& value) override { return Whole(seasVersion, value); }
  bool GetLloydsNumber(std::uint32_t& value) override { return Whole(lloydsNumber, value); }
  bool GetWMOId(std::string& value) override { return Text(wmoId, value); }
  bool GetShipName(std::string& value) override { return Text(shipName, value); }
  bool GetProbeSerialText(std::string& value) override { return Text(probeSerial, value); }
  bool IsInstrumentType1() override { return instrument == 1; }
  bool IsInstrumentType2() override { return instrument == 2; }
  bool IsInstrumentType3() override { return instrument == 3; }
  bool IsInstrumentType4() override { return instrument == 4; }
  bool IsInstrumentType5() override { return instrument == 5; }
  bool IsInstrumentType6() override { return instrument == 6; }
  bool IsInstrumentType7() override { return instrument == 7; }
  bool IsInstrumentType8() override { return instrument == 8; }
  bool IsInstrumentType9() override { return instrument == 9; }
  bool IsInstrumentType10() override { return instrument == 10; }
  bool IsInstrumentType11() override { return instrument == 11; }
  bool IsInstrumentType12() override { return instrument == 12; }
  bool IsInstrumentType13() override { return instrument == 13; }
  bool IsInstrumentType14() override { return instrument == 14; }
  bool IsInstrumentType15() override { return instrument == 15; }
  bool IsInstrumentType16() override { return instrument == 16; }
  bool IsRecorderZR40() override { return recorderZR40; }

  // What a decoded message gives back.
  void SetPointCount(std::uint32_t count) override;
  void SetTemperatureAtTime(double value, double time) override;
  void SetLatitude(double value) override { latitude = value; }
  void SetLongitude(double value) override { longitude = value; }
  void SetTotalWaterDepth(double value) override { totalWaterDepth = value; }
  void SetYear(std::uint32_t value) override { year = static_cast<std::int64_t>(value); }
  void SetMonth(std::uint32_t value) override { month = static_cast<std::int64_t>(value); }
  void SetDay(std::uint32_t value) override { day = static_cast<std::int64_t>(value); }
  void SetHour(std::uint32_t value) override { hour = static_cast<std::int64_t>(value); }
  void SetMinute(std::uint32_t value) override { minute = static_cast<std::int64_t>(value); }
  void SetSequenceNumber(std::uint32_t value) override { sequenceNumber = static_cast<std::int64_t>(value); }
  void SetSEASVersion(std::uint32_t value) override { seasVersion = static_cast<std::int64_t>(value); }
  void SetLloydsNumber(std::uint32_t value) override { lloydsNumber = static_cast<std::int64_t>(value); }
  void SetWMOId(const std::string& value) override { wmoId = value; }
  void SetShipName(const std::string& value) override { shipName = value; }
  void SetProbeSerialText(const std::string& value) override { probeSerial = value; }
  void SetInstrumentType1() override { instrument = 1; }
  void SetInstrumentType2() override { instrument = 2; }
  void SetInstrumentType3() override { instrument = 3; }
  void SetInstrumentType4() override { instrument = 4; }
  void SetInstrumentType5() override { instrument = 5; }
  void SetInstrumentType6() override { instrument = 6; }
  void SetInstrumentType7() override { instrument = 7; }
  void SetInstrumentType8() override { instrument = 8; }
  void SetInstrumentType9() override { instrument = 9; }
  void SetInstrumentType10() override { instrument = 10; }
  void SetInstrumentType11() override { instrument = 11; }
  void SetInstrumentType12() override { instrument = 12; }
  void SetInstrumentType13() override { instrument = 13; }
  void SetInstrumentType14() override { instrument = 14; }
  void SetInstrumentType15() override { instrument = 15; }
  void SetRecorderZR40() override { recorderZR40 = true; }

 private:
  static bool Real(double stored, double& out);
  static bool Whole(std::int64_t stored, std::uint32_t& out);
  static bool Text(const std::string& stored, std::string& out);

  int messageType = -1;
  std::string error;
  double latitude, longitude, totalWaterDepth;
  std::int64_t year, month, day, hour, minute, sequenceNumber, seasVersion, lloydsNumber;
  std::string wmoId, shipName, probeSerial;
  int instrument = 0;
  bool recorderZR40 = false;
  std::vector<double> temperatures;
};
