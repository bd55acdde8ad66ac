#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "messaging/basictext_session.h"
#include "messaging/formats/veruduvizez_basictext.h"

class CDataSet;
class CDataSetManager;
class CDataWrapper;

// "NMEA 0183": each probe drop as proprietary sentences: the probe type, one data sentence per 2 ft of
// depth and an end sentence. XCTD and XCP drops go out as XBT (temperature) or XSV (sound velocity) data.
class CNMEA0183Messaging : public CVerudUvizezBasicTextMessaging {
 public:
  static int MessagingTypeId() { return 6002; }
  static std::string MessagingTypeName() { return "NMEA 0183"; }
  static std::string MessagingFileType() { return ".msg_nmea0183"; }
  static constexpr int kTransmitAsXBT = 1, kTransmitAsXSV = 2;

  explicit CNMEA0183Messaging(CDataSetManager* manager);
  ~CNMEA0183Messaging() override;

  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  std::string GetFileExtension() override { return MessagingFileType(); }
  std::string GetTypeName() override { return MessagingTypeName(); }
  CDataSetManager* GetDataSetManager() override { return manager; }
  std::string GetSavedMessagesExtension() override { return ".txt"; }
  std::string GetDataSetIdCaption() override { return ProfileMessageTexts::kDataSetIdCaption; }
  std::string GetDataSetKindName() override { return ProfileMessageTexts::kKindName; }
  std::string GetDataSetKindPluralName() override { return "Probe Drops"; }
  SessionPtr CreateSession(std::uint32_t dataSetId) override;

  void SetTransmitAsXBT() { transmitAs = kTransmitAsXBT; }
  void SetTransmitAsXSV() { transmitAs = kTransmitAsXSV; }
  bool IsTransmitAsXBT() const { return transmitAs == kTransmitAsXBT; }
  bool IsTransmitAsXSV() const { return transmitAs == kTransmitAsXSV; }
  // Any stored value is kept and written back; only 1 and 2 choose a form.
  std::int32_t GetTransmitAs() const { return transmitAs; }
  void SetTransmitAs(std::int32_t value) { transmitAs = value; }

 private:
  CDataSetManager* manager;
  std::int32_t transmitAs = kTransmitAsXBT;
};

// The sentences of one probe drop.
class CNMEA0183MessagingSession : public CBasicTextDataSetSession {
 public:
  static constexpr double kStepMetres = 0.6096;  // 2 ft
  static constexpr double kDepthLimit = 1000.0;

  CNMEA0183MessagingSession(CNMEA0183Messaging* service, CDataSet* dataSet);
  ~CNMEA0183MessagingSession() override;

  void Reset() override;
  void Update() override;
  void WriteHeader() override;
  bool IsLaunched() override { return launchIndex != -1; }
  virtual void WriteEnd();

  std::string GetProbeTypeCode();
  std::string WriteDataSentence(double depth);
  std::string WriteTemperatureSentence(double depth);
  std::string WriteSoundVelocitySentence(double depth);
  double GetMaximumDepth();
  double GetTerminalDepth();

  // "*hh" and CR LF: the XOR of every byte after the leading "$".
  static void AppendChecksum(std::string& sentence);

 private:
  void ResetState();
  bool ReadLaunchIndex();
  void ReadLastIndex();
  void WriteDataSentences();
  // The time at which the profile reached the depth, or false when the drop has none there.
  bool TimeAtDepth(double depth, double& time) const;
  // The column's value at the time; false when the column is absent or answers a missing value.
  static bool ValueAtTime(const CDataWrapper* column, double time, double& value);

  CNMEA0183Messaging* nmea;
  std::unique_ptr<CDataWrapper> timeColumn, depthColumn, temperatureColumn, soundVelocityColumn;
  bool headerWritten = false;
  bool dataComplete = false;
  bool endWritten = false;
  std::uint32_t step = 0;
  int lastDataIndex = -1;
  int launchIndex = -1;
};
