#pragma once
#include "framework/ui/system_element_form.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TLogFrame;
class CHostRemoteMessaging;

// The view of the host remote service: protocol state, the probe and unit the host's drops use, units, the
// link with its counters (log lines, bytes received, bytes waiting to be sent, bytes sent) and the service's
// log. It only shows: its one editing control, "Write Debug File" (the protocol test script), is hidden.
class THostRemoteFrame : public TSystemElementFrame {
  Q_OBJECT
 public:
  explicit THostRemoteFrame(CHostRemoteMessaging& service, QWidget* parent = nullptr);
  ~THostRemoteFrame() override;

  void OnNewData() override;
  void Refresh() override;

  void ShowState();
  void ShowMessageCount();
  void ShowProbeConfiguration();
  void ShowDevice();
  void ShowCommunicationConfiguration();
  void ShowCommunicationStatus();
  void ButtonWriteDebugFileClick();
  // Writes the script to path; a path that cannot be written leaves no file and no message.
  void WriteDebugFile(const std::string& path);

  QGroupBox* GroupBoxRemoteControl;
  QLabel* LabelState;
  QLabel* LabelProbeConfiguration;
  QLabel* LabelProbeTerminalDepth;
  QLabel* LabelProbeDepthEquation;
  QLabel* LabelDataAcquisitionDevice;
  QLabel* LabelDataAcquisitionDeviceStatus;
  QLabel* LabelUnits;
  QPushButton* ButtonWriteDebugFile;
  QGroupBox* GroupBoxCommunicationStatus;
  QLabel* LabelConfiguration;
  QLabel* LabelStatus;
  QLabel* LabelMessageCount;
  QGroupBox* GroupBoxLog;
  TLogFrame* LogFrame;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CHostRemoteMessaging& service_;
  int valueShift_ = 0;  // how far the values moved on for a caption wider than designed
};

// Registers the host remote screens: the status view and the configuration dialog.
void RegisterHostRemoteScreens();
void UnregisterHostRemoteScreens();
