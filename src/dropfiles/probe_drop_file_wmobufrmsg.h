#pragma once
#include <memory>
#include <string>
#include <vector>

#include "bufr/wmobufr_message_file.h"
#include "dropfiles/probe_drop_file.h"

// A stored message file opened as a drop: the file is decoded into a message store and the drop-file
// questions are answered from it. One temperature per point in degrees Celsius, points 0.1 s apart; the
// identification items (WMO ID, Lloyd's number) come back as information fields. A file that does not read
// gives no probe type, no points and no items; nothing is shown or thrown.
class CPelagonWMOBUFRFile : public CProbeDropFile {
 public:
  void Read(CProgressDisplay& progress, const std::string& path) override;
  void WriteDebugDump(CProgressDisplay&, const std::string&) override {}
  bool IsMessageFile() override { return true; }
  std::string GetFileName() override { return fileName; }
  std::string GetProbeTypeName() override;
  std::string GetSequenceNumber() override;
  std::string GetProbeSerialNumber() override;
  // A ZR40 recorder named by the message comes back as the drop's unit type: with no unit type a message
  // made again from the reopened drop would send its recorder code (0 22 068) as missing, a value of the
  // file lost on the way through the drop.
  std::string GetDeviceTypeName() override;
  bool GetDropDate(std::uint32_t& year, std::uint32_t& month, std::uint32_t& day) override;
  bool GetDropTime(std::uint32_t& hour, std::uint32_t& minute, std::uint32_t& second) override;
  int GetInformationFieldCount() override { return static_cast<int>(labels.size()); }
  std::string GetInformationFieldValue(int i) override;
  std::string GetInformationFieldLabel(int i) override;
  std::uint32_t GetPointCount() override;
  std::uint32_t GetColumnCount() override { return 1; }
  double GetValue(int point, int) override { return GetTemperatureAt(point); }
  double GetLatitude() override;
  double GetLongitude() override;
  // The total water depth (0 22 063) is answered as the sea's depth and the terminal depth stays invalid: the
  // session writes the sea's depth there, never the probe's terminal depth, so read back as the terminal
  // depth it would lose on reopening the sea depth the file holds, and a message made again from that drop
  // would go out without its total water depth.
  double GetOceanDepth() override;
  bool HasResistanceData() override { return false; }
  double GetTemperatureAt(int point) override;
  // The depth the message stores for a point: the message's depths are its data, and the drop's own
  // fall-rate equation would give others (the coefficients the depths were made with are not in the
  // message). The invalid value where it stores none (a SEAS 2000 message never does), so that the drop
  // takes its own equation there.
  double GetDepthAt(int point) override;
  // An XCTD drop reads its profile through these questions only: with the base's invalid answers a stored
  // message of an XCTD drop would open with none of the temperatures and depths the file holds.
  double GetXCTDTemperatureAt(int point) override { return GetTemperatureAt(point); }
  double GetXCTDDepthAt(int point) override { return GetDepthAt(point); }

  virtual CWMOBUFRMessageFile* GetMessageFile() = 0;
  virtual const CWMOBUFRMessageFile* GetMessageFile() const = 0;
  virtual void AddIdentificationItems(std::vector<std::string>& labels, std::vector<std::string>& values);

 private:
  std::string fileName;
  std::vector<std::string> values;
  std::vector<std::string> labels;
};

// ".bufr": one WMO BUFR XBT profile message (3 15 004).
class CPelagonWMOBUFRXBTFile : public CPelagonWMOBUFRFile {
 public:
  static std::string FileExtension() { return ".bufr"; }
  static std::string FileDescription() { return "WMO BUFR Message"; }

  std::string GetKindExtension() override { return FileExtension(); }
  std::string GetKindDescription() override { return FileDescription(); }
  CWMOBUFRMessageFile* GetMessageFile() override { return &file; }
  const CWMOBUFRMessageFile* GetMessageFile() const override { return &file; }

 private:
  CWMOBUFRXBTFile file;
};

// The probe type name of an instrument type number of the message store (1 to 16); empty for none.
std::string WMOBUFRProbeTypeName(int instrumentType);
