#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "messaging/formats/pelagon_ascii.h"
#include "messaging/formats/pelagon_ascii_session.h"
#include "messaging/formats/pelagon_ascii_xbp.h"

class CDataSetManager;

// "ZR12a 4.x .dta file format" (type 9000): each probe drop as the older ZR12A unit's data file, three
// header lines, a section of the probe family and one fixed-width line per sample, so that the unit's data
// file reader opens the drop again. Settings, form, line ending and invalid-data text are the ASCII family's.
class CZR12aDTAMessaging : public CPelagonASCIIMessaging {
 public:
  static int MessagingTypeId() { return 9000; }
  static std::string MessagingTypeName() { return "ZR12a 4.x .dta file format"; }
  static std::string MessagingFileType() { return ".msg_zr12adta"; }

  explicit CZR12aDTAMessaging(CDataSetManager* manager);
  ~CZR12aDTAMessaging() override;

  std::string GetFileExtension() override { return MessagingFileType(); }
  std::string GetTypeName() override { return MessagingTypeName(); }
  CDataSetManager* GetDataSetManager() override { return manager; }
  std::string GetSavedMessagesExtension() override { return ".dta"; }
  SessionPtr CreateSession(std::uint32_t dataSetId) override;

 private:
  CDataSetManager* manager;
};

// What every ZR12A file begins with: probe type, launch date and launch time.
class CZR12aDTASession : public CPelagonASCIISession {
 public:
  // An XCP parameter that holds this value is not set, and its line is left out.
  static constexpr double kUnsetParameter = 4294967295.0;

  CZR12aDTASession(CZR12aDTAMessaging* service, CDataSet* dataSet);

  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  std::string GetLaunchDateText();
  std::string GetLaunchTimeText();
  std::string GetProbeTypeText();

 protected:
  CZR12aDTAMessaging* DTA() const { return dtaService; }
  // The service's invalid-data text for an invalid value, else the value in fixed notation.
  std::string FixedText(double value, int decimals);

 private:
  CZR12aDTAMessaging* dtaService;
};

class CZR12aDTASessionXBT : public CZR12aDTASession {
 public:
  using CZR12aDTASession::CZR12aDTASession;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
  // A calibration coefficient as the file shows it; "0.0" (and so no line) for 0 or an invalid value.
  std::string GetCoefficientText(int attribute);
};

class CZR12aDTASessionXBTAir : public CZR12aDTASession {
 public:
  using CZR12aDTASession::CZR12aDTASession;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
};

class CZR12aDTASessionXSV : public CZR12aDTASession {
 public:
  using CZR12aDTASession::CZR12aDTASession;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
  int GetMainChannelId() override { return ProfileChannels::kSoundVelocity; }
  double GetTolerance() override;
};

class CZR12aDTASessionXCTD : public CZR12aDTASession {
 public:
  using CZR12aDTASession::CZR12aDTASession;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
};

class CZR12aDTASessionXCP : public CZR12aDTASession {
 public:
  using CZR12aDTASession::CZR12aDTASession;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
  // The launch date as a year with its fraction; false when the year, month or day is unset or out of range.
  bool GetDecimalYear(double& year);
  void WriteThreeValueLine(CBasicTextHelper& helper, const char* label, const int (&attributes)[3]);
  void WriteTwoValueLine(CBasicTextHelper& helper, const char* label, const int (&attributes)[2]);
  void WriteDepthCoefficientLine(CBasicTextHelper& helper, const char* label, const int (&attributes)[3]);

 private:
  void WriteValuesLine(CBasicTextHelper& helper, const char* label, const int* attributes, int count,
                       bool depth);
};

class CZR12aDTASessionXBP : public CPelagonASCIIXBPSessionOf<CZR12aDTASession> {
 public:
  using CPelagonASCIIXBPSessionOf::CPelagonASCIIXBPSessionOf;
  void WriteXBPHeader(CBasicTextHelper& helper, std::uint32_t mode) override;
  void WriteReducedLine(CBasicTextHelper& helper, std::uint32_t index) override;
  void WriteCompleteLine(CBasicTextHelper& helper, std::uint32_t index) override;
};
