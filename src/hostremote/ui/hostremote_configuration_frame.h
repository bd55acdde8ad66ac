#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class CHostRemoteMessaging;

// The host remote settings on two pages: "General" (protocol, link and its switch, RCA interval, units,
// checksum and start-up options) and "Probe Drop Config" (the probe drop configuration the host's drops
// use, with its probe and unit). Every edit reaches the configuration at once; there is no OK or Cancel.
// The lists show what the configuration holds, also a value that is not one of their usual items. The
// allowed hosts are typed as text and taken when the operator leaves the box or presses Enter; a text that
// is not a list of addresses is refused with a message and nothing is stored.
class THostRemoteConfigurationFrame : public QWidget {
  Q_OBJECT
 public:
  explicit THostRemoteConfigurationFrame(CHostRemoteMessaging& service, QWidget* parent = nullptr);

  void ShowSettings();
  void ShowCommunication();
  void ShowProbeDropConfigurations();
  void ShowProbeDropConfigurationDetails();
  // ShowSettings, then the frame in a modal dialog titled "Host Remote Configuration".
  void ShowInDialog();

  void ComboBoxProtocolVersionChange();
  void ComboBoxCommunicationChange();
  void ButtonConfigureCommunicationClick();
  void ButtonEnableDisableClick();
  void CheckBoxEnableChecksumClick();
  void CheckBoxEnableCommunicationAtStartupClick();
  void CheckBoxMinimizeMainWindowAtStartupClick();
  void ComboBoxRCAIntervalChange();
  void ComboBoxUnitsChange();
  // False (and a message to the operator) when the text is refused.
  bool EditAllowedHostsDone();
  void ComboBoxProbeDropConfigurationChange();
  void ButtonProbeDropConfigurationClick();
  void ButtonAddProbeDropConfigurationClick();

  QTabWidget* PageControl;
  QComboBox* ComboBoxProtocolVersion;
  QLabel* LabelCommunication;
  QComboBox* ComboBoxCommunication;
  QPushButton* ButtonEnableDisable;
  QPushButton* ButtonConfigureCommunication;
  QComboBox* ComboBoxRCAInterval;
  QComboBox* ComboBoxUnits;
  QCheckBox* CheckBoxEnableChecksum;
  QCheckBox* CheckBoxEnableCommunicationAtStartup;
  QCheckBox* CheckBoxMinimizeMainWindowAtStartup;
  QLineEdit* EditAllowedHosts;
  QComboBox* ComboBoxProbeDropConfiguration;
  QPushButton* ButtonProbeDropConfiguration;
  QPushButton* ButtonAddProbeDropConfiguration;
  QLabel* LabelProbeType;
  QLabel* LabelTerminalDepth;
  QLabel* LabelDepthEquation;
  QLabel* LabelDeviceType;
  QLabel* LabelDeviceSerialNumber;
  QLabel* LabelStatus;
  QTimer* Timer;

 private:
  CHostRemoteMessaging& service_;
  bool updating_ = false;
};

// The texts both host remote screens show of the probe drop configuration's probe and unit.
struct HostRemoteProbeTexts {
  std::string probe = "N/A", terminalDepth = "N/A", equation = "N/A";
};
HostRemoteProbeTexts DescribeHostRemoteProbe(CHostRemoteMessaging& service);
// "Device ready to perform drops" and the like, by the unit's status code.
std::string HostRemoteDeviceStatusText(CHostRemoteMessaging& service, const std::string& deviceName);
