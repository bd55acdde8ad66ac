#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "messaging/basictext_session.h"
#include "messaging/formats/transmit_as_messaging.h"

class CDataSet;
class CDataSetManager;
class CDataWrapper;

// "NMEA 0183": each probe drop as proprietary sentences: the probe type, one data sentence per 2 ft of
// depth and an end sentence. XCTD and XCP drops go out as XBT (temperature) or XSV (sound velocity) data.
class CNMEA0183Messaging : public CTransmitAsMessaging {
 public:
  static int MessagingTypeId() { return 6002; }
  static std::string MessagingTypeName() { return "NMEA 0183"; }
  static std::string MessagingFileType() { return ".msg_nmea0183"; }

  using CTransmitAsMessaging::CTransmitAsMessaging;

  std::string GetFileExtension() override { return MessagingFileType(); }
  std::string GetTypeName() override { return MessagingTypeName(); }
  std::string GetDataSetIdCaption() override { return ProfileMessageTexts::kDataSetIdCaption; }
  std::string GetDataSetKindName() override { return ProfileMessageTexts::kKindName; }
  std::string GetDataSetKindPluralName() override { return "Probe Drops"; }
  SessionPtr CreateSession(std::uint32_t dataSetId) override;

 protected:
  void RunConfigurationForm(CProfileMessagingScreens& screens) override;
};

// The sentences of one probe drop.
class CNMEA0183MessagingSession : public CProfileColumnsSession {
 public:
  static constexpr double kStepMetres = 0.6096;  // 2 ft
  static constexpr double kDepthLimit = 1000.0;

  CNMEA0183MessagingSession(CNMEA0183Messaging* service, CDataSet* dataSet);
  ~CNMEA0183MessagingSession() override;

  void Reset() override;
  void Update() override;
  void WriteHeader() override;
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
  void WriteDataSentences();
  // The time at which the profile reached the depth, or false when the drop has none there.
  bool TimeAtDepth(double depth, double& time) const;
  // The column's value at the time; false when the column is absent or answers a missing value.
  static bool ValueAtTime(const CDataWrapper* column, double time, double& value);

  CNMEA0183Messaging* nmea;
  bool headerWritten = false;
  bool dataComplete = false;
  bool endWritten = false;
  std::uint32_t step = 0;
};
