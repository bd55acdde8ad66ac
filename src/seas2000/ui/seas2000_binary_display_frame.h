#pragma once
#include <string>

#include "bufr/ui/wmobufr_display_frame.h"
#include "seas2000/seas2000_binary_messaging.h"

namespace SEAS2000BinaryDisplayTexts {
inline constexpr const char* kFileDescription = "SEAS2000 Binary XBT Type 1 or 2";
inline constexpr const char* kOpenTitle = "Read data from SEAS2000 Binary XBT Type 1/2 file";
inline constexpr const char* kSaveTitle = "Save SEAS2000 Binary XBT file";
}  // namespace SEAS2000BinaryDisplayTexts

// The descriptor page of a SEAS 2000 binary service: the BUFR descriptor page whose file commands read the
// service's values from a ".bin" file of the service's type and write its message to a ".bin" file.
class TSEAS2000BinaryDisplayFrame : public TWMOBUFRDisplayFrame {
  Q_OBJECT

 public:
  TSEAS2000BinaryDisplayFrame(CSEAS2000BinaryMessaging& service, CDataSetManager* manager, QWidget* parent = nullptr);

  void MenuItemSetDescriptorValuesFromFileClick();
  void MenuItemWriteBUFRFileClick();
  // The commands with the path the dialog would give (empty: cancelled). WriteBinFile throws
  // CWMOBUFRErrorNoOpenFile when the file cannot be written.
  void SetDescriptorValuesFromBinFile(const std::string& path);
  void WriteBinFile(const std::string& path);

  // The filter text of both file dialogs.
  static std::string FileFilter();
  // The text shown when a file holds the other type's message.
  static std::string TypeMismatchText(int fileType, int serviceType);

 private:
  CSEAS2000BinaryMessaging& service;
};

// The screen of a SEAS 2000 binary service: the BUFR messaging screen with the SEAS descriptor page.
class TSEAS2000BinaryMessagingFrame : public TWMOBUFRMessagingFrame {
  Q_OBJECT

 public:
  TSEAS2000BinaryMessagingFrame(CSEAS2000BinaryMessaging& service, CDataSetManager* manager, QWidget* parent = nullptr);

  TSEAS2000BinaryDisplayFrame* BinaryDisplayFrame;
};

void RegisterSEAS2000BinaryScreens();
void UnregisterSEAS2000BinaryScreens();
