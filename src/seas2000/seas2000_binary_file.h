#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bufr/wmobufr_message_file.h"

class CDescriptorGroup;

// Reads a SEAS 2000 binary XBT message file (".bin", type 1 or 2), decodes it into the descriptor list of its
// type and keeps every value the message gives back in the message store, whose questions then answer them
// (1579 points, one every 0.1 s; a value the message did not give gets no answer). The type field decides:
// 1 reads the type 1 list, 0 and 2 the type 2 list; a type above 2 is refused with a reason, and a refused
// read changes nothing. The file's length is not checked: bits past its end read as 0. GUI thread only.
class CSEAS2000BinaryXBTFile : public CWMOBUFRMessageFile {
 public:
  CSEAS2000BinaryXBTFile();

  // Empties every value; 1579 points without values; message type -1.
  void Clear() override;
  // True when read: the group (expected empty) then holds the file's descriptors with their values.
  bool ReadFile(std::string path, CDescriptorGroup& group) override;
  // ReadFile into a group of its own, which is then dropped: only the values and the type stay.
  bool ReadMessageFile(std::string path) override { return BuildMessage(path); }
  bool ReadBytes(const std::vector<std::uint8_t>& bytes, CDescriptorGroup& group);
  bool BuildMessage(const std::string& path);
  int GetMessageType() const { return messageType; }
  // The bytes the last read was given (at most the longest message's).
  std::size_t GetBytesRead() const { return bytesRead; }
  // Why the last read was refused; empty after a read that succeeded.
  const std::string& GetError() const { return error; }

  // Answers only for what the message gave.
  bool GetTemperatureAtPoint(double& value, std::uint32_t point) override;
  bool GetLatitude(double& value) override { return Real(GetLatitudeValue(), value); }
  bool GetLongitude(double& value) override { return Real(GetLongitudeValue(), value); }
  bool GetTotalWaterDepth(double& value) override { return Real(GetTotalWaterDepthValue(), value); }
  bool GetYear(std::uint32_t& value) override { return Whole(GetYearValue(), value); }
  bool GetMonth(std::uint32_t& value) override { return Whole(GetMonthValue(), value); }
  bool GetDay(std::uint32_t& value) override { return Whole(GetDayValue(), value); }
  bool GetHour(std::uint32_t& value) override { return Whole(GetHourValue(), value); }
  bool GetMinute(std::uint32_t& value) override { return Whole(GetMinuteValue(), value); }
  bool GetSequenceNumber(std::uint32_t& value) override { return Whole(GetSequenceNumberValue(), value); }
  bool GetLloydsNumber(std::uint32_t& value) override { return Whole(GetLloydsNumberValue(), value); }
  bool GetSEASVersion(std::uint32_t& value) override;
  bool GetWMOId(std::string& value) override { return Text(GetWMOIdValue(), value); }
  bool GetShipName(std::string& value) override { return Text(GetShipNameValue(), value); }
  bool GetProbeSerialText(std::string& value) override { return Text(GetProbeSerialTextValue(), value); }

 private:
  static bool Real(double stored, double& out);
  static bool Whole(std::int32_t stored, std::uint32_t& out);
  static bool Text(const std::string& stored, std::string& out);

  int messageType = -1;
  std::size_t bytesRead = 0;
  std::string error;
};
