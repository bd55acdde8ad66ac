#pragma once
#include <memory>

#include <QDialog>

#include "devices/comm_socket_configuration.h"
#include "devices/ui/comm_frame_base.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The base of the socket configuration frames: besides showing and storing the bound configuration, each one
// enables and disables its own controls.
class TDeviceConfigurationSocketFrame : public TCommFrameBase {
  Q_OBJECT
 public:
  using TCommFrameBase::TCommFrameBase;
  void EnableControls() override = 0;
  void DisableControls() override = 0;
};

// The address as four octet edits and the port. Typing keeps every octet within 0 to 255 and the port within
// 0 to 65535; "." moves on to the next octet.
class TDeviceConfigurationSocketBasicFrame : public TDeviceConfigurationSocketFrame {
  Q_OBJECT
 public:
  explicit TDeviceConfigurationSocketBasicFrame(CSocketConfiguration* configuration);
  void FillFromConfiguration() override;
  // Always true: what the setters refuse leaves the configuration as it was, and is not reported.
  bool StoreToConfiguration() override;
  void EnableControls() override { SetControlsEnabled(true); }
  void DisableControls() override { SetControlsEnabled(false); }

  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QLineEdit* EditPort;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The key filter of the first three octets: "." is consumed and the focus moves on to the next octet;
  // digits and their range are left to the numeric filter. True when the key was consumed.
  bool FilterOctetKey(const QKeyEvent& key, QLineEdit* next);
  void SetControlsEnabled(bool enabled);
  CSocketConfiguration* configuration_;
  QList<QLabel*> labels_;
};

// The receive address as one text and the port, coloured red while they are not valid.
class TUDPInSocketConfigurationFrame : public TDeviceConfigurationSocketFrame {
  Q_OBJECT
 public:
  explicit TUDPInSocketConfigurationFrame(CCommSocketConfiguration* configuration);
  void FillFromConfiguration() override;
  // Always true, as the basic frame's.
  bool StoreToConfiguration() override;
  void EnableControls() override { SetControlsEnabled(true); }
  void DisableControls() override { SetControlsEnabled(false); }
  void EditPortChange();
  void EditIPAddressChange();

  QLabel* LabelPrompt;
  QLineEdit* EditIPAddress;
  QLineEdit* EditPort;

 private:
  void SetControlsEnabled(bool enabled);
  CCommSocketConfiguration* configuration_;
  QLabel* LabelIPAddress;
  QLabel* LabelPort;
  bool Loading = false;
};

// The UDP pair: the remote address and port, and the local address (its port edit is not kept).
class TDeviceConfigurationSocketUDPFrame : public TDeviceConfigurationSocketFrame {
  Q_OBJECT
 public:
  explicit TDeviceConfigurationSocketUDPFrame(CSocketConfigurationUDP* configuration);
  ~TDeviceConfigurationSocketUDPFrame() override;
  void FillFromConfiguration() override;
  bool StoreToConfiguration() override;
  void EnableControls() override;
  void DisableControls() override;

  TDeviceConfigurationSocketBasicFrame* RemoteFrame;
  TUDPInSocketConfigurationFrame* LocalFrame;

 private:
  CUDPInSocketConfiguration scratch_;
  CSocketConfigurationUDP* configuration_;
};

// "IP Address Configuration": hosts one socket frame with OK and Cancel; OK stores the frame's values.
class TDeviceConfigurationSocketForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDeviceConfigurationSocketForm(TDeviceConfigurationSocketFrame* frame);
  void accept() override;

  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  TDeviceConfigurationSocketFrame* frame_;
};

// The frame of a socket configuration's kind (the UDP pair and UDP-in kinds have their own).
TDeviceConfigurationSocketFrame* CreateSocketFrame(CSocketConfiguration& configuration);
