#pragma once
#include "devices/ui/comm_frame_base.h"

class CFileConfiguration;
class QLabel;
class QPushButton;

// The file of a file device: its name shown whole (wrapped) and "Browse..." to choose another. The choice
// goes to the configuration at once; the frame shows it even when the configuration does not hold this frame
// (the frame of the "File Configuration" dialog).
class TDeviceConfigurationFileFrame : public TCommFrameBase {
  Q_OBJECT
 public:
  explicit TDeviceConfigurationFileFrame(CFileConfiguration* configuration);
  void FillFromConfiguration() override { ShowFileName(); }
  bool StoreToConfiguration() override { return true; }

  void ShowFileName();
  void ButtonSelectFileNameClick();

  QLabel* LabelFileNameLabel;
  QLabel* LabelFileName;
  QPushButton* ButtonSelectFileName;

 private:
  CFileConfiguration* configuration_;
};
