#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "messaging/basictext.h"

namespace ConfigurationFormTexts {
inline constexpr const char* kInvalidDelay =
    "An invalid value was entered. Enter a value between 0 and 5000. The default is 0 (no delay).";
}

// The configuration dialog of a text messaging service: its transmission ports (add, configure, delay,
// rename, open or close, remove, automatic use), the port choice at the start of each real-time
// acquisition, and the automatic saving with its folder. Every control acts on the service at once.
class TBasicTextMessagingConfigurationForm : public QDialog {
  Q_OBJECT

 public:
  enum Column { kName, kStatus, kDelay, kConnection, kColumns };
  static constexpr int kCloseResult = 11;

  explicit TBasicTextMessagingConfigurationForm(CBasicTextMessaging& messaging, QWidget* parent = nullptr);

  bool Execute();
  virtual void LoadSettings();
  virtual void StoreSettings() {}
  void ShowTransports();
  void SetTransportItem(QTreeWidgetItem* row, CMessagingTransport& port);
  void UpdateEnableButton(QTreeWidgetItem* row, CMessagingTransport& port);
  QTreeWidgetItem* FindTransportItem(CMessagingTransport& port) const;
  void UpdateAutoSaveControls();

  void ButtonAddSerialPortClick();
  void ButtonAddTCPIPClick();
  void ButtonAddUDPClick();
  void ButtonConfigureClick();
  void ButtonSetTXDelayClick();
  void ButtonRenameClick();
  void ButtonEnableDisableClick();
  void ButtonRemoveClick();
  void TimerTimer();
  void ButtonSelectAutoSaveDirectoryClick();
  void ButtonSetDefaultDirectoryClick();

  QGroupBox* GroupBoxDataDestinations;
  QLabel* LabelInstructions;
  QLabel* LabelInstructions2;
  QTreeWidget* ListViewTransports;
  QPushButton* ButtonAddSerialPort;
  QPushButton* ButtonAddTCPIP;
  QPushButton* ButtonAddUDP;
  QPushButton* ButtonConfigure;
  QPushButton* ButtonSetTXDelay;
  QPushButton* ButtonRename;
  QPushButton* ButtonEnableDisable;
  QPushButton* ButtonRemove;
  QCheckBox* CheckBoxSelectAtAcquisitionStart;
  QCheckBox* CheckBoxTransmitAtEnd;
  QCheckBox* CheckBoxAutomaticallySave;
  QLabel* LabelAutoSaveDirectory;
  QLineEdit* EditAutoSaveDirectory;
  QPushButton* ButtonSelectAutoSaveDirectory;
  QPushButton* ButtonSetDefaultDirectory;
  QLabel* LabelAutoSaveFileInformation;
  QPushButton* ButtonClose;
  QTimer* Timer;

 protected:
  CBasicTextMessaging& messaging;

 private:
  void AddPort(const CBasicTextMessaging::TransportPtr& port);
  QTreeWidgetItem* SelectedRow() const;
  CBasicTextMessaging::TransportPtr SelectedPort() const;
  bool loading = false;
};

// Asks for one port's pause between records, 0 to 5000 ms.
class TBasicTextMessagingTXDelayForm : public QDialog {
  Q_OBJECT

 public:
  explicit TBasicTextMessagingTXDelayForm(CMessagingTransport& port, QWidget* parent = nullptr);
  // True when a new delay was stored in the port.
  bool Execute();
  // Shows the invalid-value message; tests replace it.
  static void (*ShowInvalidValue)();
  // Runs the dialog once; tests replace it (1: OK).
  int (*RunModal)(TBasicTextMessagingTXDelayForm& form) = [](TBasicTextMessagingTXDelayForm& form) { return form.exec(); };

  QLabel* LabelPromptLabel;
  QLineEdit* EditTXDelay;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  CMessagingTransport& port;
};
