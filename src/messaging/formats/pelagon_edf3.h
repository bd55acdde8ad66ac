#pragma once
#include <cstdint>
#include <ios>
#include <ostream>
#include <string>

#include "messaging/formats/pelagon_ascii.h"
#include "messaging/formats/pelagon_ascii_session.h"
#include "messaging/formats/pelagon_ascii_xbp.h"

class CDataSetManager;

// "Pelagon 3.x Export Data Format (.edf)" (type 8000), the one service of the default set: every probe drop
// as an export data file, a header of labelled lines, a section of the drop's probe family, then one
// tab-separated line per output point. The export data file reader reads these files back, so the labels
// are the ones it looks for.
class CPelagonEDF3Messaging : public CPelagonASCIIMessaging {
 public:
  static int MessagingTypeId() { return 8000; }
  static std::string MessagingTypeName() { return "Pelagon 3.x Export Data Format (.edf)"; }
  static std::string MessagingFileType() { return ".msg_pelagonedf3"; }

  explicit CPelagonEDF3Messaging(CDataSetManager* manager);
  ~CPelagonEDF3Messaging() override;

  std::string GetFileExtension() override { return MessagingFileType(); }
  std::string GetTypeName() override { return MessagingTypeName(); }
  CDataSetManager* GetDataSetManager() override { return manager; }
  std::string GetSavedMessagesExtension() override { return ".edf"; }
  SessionPtr CreateSession(std::uint32_t dataSetId) override;
  virtual std::string GetValueSeparator() { return "\t"; }

 private:
  CDataSetManager* manager;
};

// The header every export data file begins with, whatever the probe family; the family sessions add their
// section and write the data lines.
class CPelagonEDF3Session : public CPelagonASCIISession {
 public:
  CPelagonEDF3Session(CPelagonEDF3Messaging* service, CDataSet* dataSet);

  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteCalibrationBlock(CBasicTextHelper& helper);
  void WriteInfoFields(CBasicTextHelper& helper);
  void WriteMemo(CBasicTextHelper& helper);
  // The post-processing line; the calibration phrase only for a session whose columns hold calibrated
  // temperatures.
  std::string GetOperationsText(bool calibratedColumns = false);
  std::string GetUnitsText();
  std::string GetTerminalDepthText();
  std::string GetDepthCoefficientText(int attribute);
  std::string GetLaunchDateText();
  std::string GetLaunchTimeText();
  std::string GetOceanDepthText();
  std::string GetKeelOffsetText();
  std::string GetInfoFieldCountText();

 protected:
  CPelagonEDF3Messaging* EDF() const { return edfService; }
  // "// Information - " and the family, "// Post-Processing" and the operations line, "// Data Fields".
  void WriteInformationLine(CBasicTextHelper& helper);
  void WritePostProcessing(CBasicTextHelper& helper, bool calibratedColumns = false);
  // "Num Data Fields" and one "FieldN" line per name.
  void WriteFieldList(CBasicTextHelper& helper, std::initializer_list<std::string> names);
  // Values in fixed notation, one tab between them, the line terminator at the end.
  void WriteValues(CBasicTextHelper& helper, std::initializer_list<std::pair<double, int>> values,
                   const char* tail = nullptr);
  // A number in the given notation (fixed, scientific, or general for none) and precision, in the C
  // locale; the invalid-data text for the invalid value.
  std::string ValueText(double value, std::ios::fmtflags notation, int precision, bool upperCase = false);
  std::string LengthText(double metres, int decimals);

 private:
  CPelagonEDF3Messaging* edfService;
};

class CPelagonEDF3SessionXBT : public CPelagonEDF3Session {
 public:
  using CPelagonEDF3Session::CPelagonEDF3Session;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
};

class CPelagonEDF3SessionXBTAir : public CPelagonEDF3Session {
 public:
  using CPelagonEDF3Session::CPelagonEDF3Session;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
};

class CPelagonEDF3SessionXSV : public CPelagonEDF3Session {
 public:
  using CPelagonEDF3Session::CPelagonEDF3Session;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
  int GetMainChannelId() override { return ProfileChannels::kSoundVelocity; }
  double GetTolerance() override;
};

class CPelagonEDF3SessionXCTD : public CPelagonEDF3Session {
 public:
  using CPelagonEDF3Session::CPelagonEDF3Session;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
};

class CPelagonEDF3SessionXCP : public CPelagonEDF3Session {
 public:
  using CPelagonEDF3Session::CPelagonEDF3Session;
  void WriteHeaderBlock(CBasicTextHelper& helper) override;
  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override;
};

class CPelagonEDF3SessionXBP : public CPelagonASCIIXBPSessionOf<CPelagonEDF3Session> {
 public:
  using CPelagonASCIIXBPSessionOf::CPelagonASCIIXBPSessionOf;
  void WriteXBPHeader(CBasicTextHelper& helper, std::uint32_t mode) override;
  void WriteReducedLine(CBasicTextHelper& helper, std::uint32_t index) override;
  void WriteCompleteLine(CBasicTextHelper& helper, std::uint32_t index) override;

 private:
  void WriteXBPLine(CBasicTextHelper& helper, std::uint32_t index, double time, double depth, double voltage,
                    double deceleration);
};
