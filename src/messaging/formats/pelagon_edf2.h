#pragma once
#include <string>

#include "messaging/formats/pelagon_ascii_tx.h"

// "Pelagon 2.x Export Data Format (.edf)" (type 7002): the ASCII transmission text laid out as an export
// data file, with the export banner, labels and column heading without the comment prefix, the raw data
// file name in the header and tab-separated values. Same settings, form and sessions as the transmission.
class CPelagonEDF2Messaging : public CPelagonASCIITXMessaging {
 public:
  static int MessagingTypeId() { return 7002; }
  static std::string MessagingTypeName() { return "Pelagon 2.x Export Data Format (.edf)"; }
  static std::string MessagingFileType() { return ".msg_pelagonedf2"; }

  using CPelagonASCIITXMessaging::CPelagonASCIITXMessaging;

  std::string GetFileExtension() override { return MessagingFileType(); }
  std::string GetTypeName() override { return MessagingTypeName(); }
  std::string GetSavedMessagesExtension() override { return ".edf"; }
  bool IsExportDataFile() override { return true; }
  std::string GetBannerText() override { return "// This is a ZR40 EXPORT DATA FILE  (EDF)"; }
  std::string GetSectionPrefix() override { return {}; }
  std::string GetValueSeparator() override { return "\t"; }
  std::string GetCommentPrefix() override { return "//"; }
};
