#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "messaging/formats/pelagon_ascii.h"
#include "messaging/formats/pelagon_ascii_session.h"
#include "messaging/formats/pelagon_ascii_xbp.h"

class CDataSetManager;

// "Pelagon Standard ASCII Transmission" (type 6003): each probe drop as a commented header and one
// comma-separated line per sample or inflection point. The six text operations shape every line, so a
// derived service changes the layout by answering them otherwise.
class CPelagonASCIITXMessaging : public CPelagonASCIIMessaging {
 public:
  static int MessagingTypeId() { return 6003; }
  static std::string MessagingTypeName() { return "Pelagon Standard ASCII Transmission"; }
  static std::string MessagingFileType() { return ".msg_pelagonascii"; }

  explicit CPelagonASCIITXMessaging(CDataSetManager* manager);
  ~CPelagonASCIITXMessaging() override;

  std::string GetFileExtension() override { return MessagingFileType(); }
  std::string GetTypeName() override { return MessagingTypeName(); }
  CDataSetManager* GetDataSetManager() override { return manager; }
  std::string GetSavedMessagesExtension() override { return ".txt"; }
  SessionPtr CreateSession(std::uint32_t dataSetId) override;

  virtual bool IsExportDataFile() { return false; }
  virtual std::string GetBannerText() { return "// This is a Pelagon Transmission"; }
  virtual std::string GetSectionPrefix() { return "//"; }
  virtual std::string GetLabelSeparator() { return ":  "; }
  virtual std::string GetValueSeparator() { return ","; }
  virtual std::string GetCommentPrefix() { return "//"; }

 private:
  CDataSetManager* manager;
};

// The header block that every probe family of the transmission shares.
class CPelagonASCIITXSession : public CPelagonASCIISession {
 public:
  CPelagonASCIITXSession(CPelagonASCIITXMessaging* service, CDataSet* dataSet);

  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteInfoFields(CBasicTextHelper& helper);
  void WriteMemo(CBasicTextHelper& helper);
  std::string GetUnitsText();
  // The calibration phrase only for a session whose columns hold calibrated temperatures (see the .cpp).
  std::string GetDataReductionNote(bool calibratedColumns = false);

 protected:
  CPelagonASCIITXMessaging* TX() const { return txService; }
  // The end of the header of the five families with the note: the note, a comment line, the salinity line
  // (XBT families) and the column heading.
  void WriteHeaderEnd(CBasicTextHelper& helper, bool salinityLine, const char* metricHeading,
                      const char* englishHeading, bool calibratedColumns = false);
  // Values in fixed notation, joined by the value separator, the line terminator at the end.
  void WriteValues(CBasicTextHelper& helper, std::initializer_list<std::pair<double, int>> values,
                   const char* tail = nullptr);

 private:
  CPelagonASCIITXMessaging* txService;
};

class CPelagonASCIITXSessionXBT : public CPelagonASCIITXSession {
 public:
  using CPelagonASCIITXSession::CPelagonASCIITXSession;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
};

class CPelagonASCIITXSessionXBTAir : public CPelagonASCIITXSession {
 public:
  using CPelagonASCIITXSession::CPelagonASCIITXSession;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
};

class CPelagonASCIITXSessionXSV : public CPelagonASCIITXSession {
 public:
  using CPelagonASCIITXSession::CPelagonASCIITXSession;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
  int GetMainChannelId() override { return ProfileChannels::kSoundVelocity; }
  double GetTolerance() override;
};

class CPelagonASCIITXSessionXCTD : public CPelagonASCIITXSession {
 public:
  using CPelagonASCIITXSession::CPelagonASCIITXSession;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
};

// Its lines start at the launch record: making the session switches the service's pre-launch data off, so
// the later drops of the service start there too and the service saves the setting off.
class CPelagonASCIITXSessionXCP : public CPelagonASCIITXSession {
 public:
  CPelagonASCIITXSessionXCP(CPelagonASCIITXMessaging* service, CDataSet* dataSet);
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
};

class CPelagonASCIITXSessionXBP : public CPelagonASCIIXBPSessionOf<CPelagonASCIITXSession> {
 public:
  using CPelagonASCIIXBPSessionOf::CPelagonASCIIXBPSessionOf;
  void WriteXBPHeader(CBasicTextHelper& helper, std::uint32_t mode) override;
  void WriteReducedLine(CBasicTextHelper& helper, std::uint32_t index) override;
  void WriteCompleteLine(CBasicTextHelper& helper, std::uint32_t index) override;
};
