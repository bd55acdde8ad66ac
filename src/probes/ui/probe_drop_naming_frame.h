#pragma once
#include <QWidget>

class CProbeDropNaming;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The screen of the probe drop naming settings: naming mode, custom prefix, the drop-site input flag, the
// sequence number and when it advances. Nothing happens while the operator edits: LoadSettings shows the
// settings, SaveSettings stores the controls into them. The frame edits the settings it is given and does
// not own them; it is made without a parent, and its host puts it where it belongs.
class TProbeDropNamingFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TProbeDropNamingFrame(CProbeDropNaming& naming, QWidget* parent = nullptr);

  void LoadSettings();
  void SaveSettings();

  QGroupBox* GroupBoxModePrefix;
  QComboBox* ComboBoxMode;
  QLabel* LabelPrefixLabel;
  QLineEdit* EditPrefix;
  QCheckBox* CheckBoxDropSite;
  QGroupBox* GroupBoxSequenceNumber;
  QLineEdit* EditSequenceNumber;
  QRadioButton* RadioButtonSequenceNumberIncrementAtInit;
  QRadioButton* RadioButtonSequenceNumberIncrementAtLaunch;

 private:
  CProbeDropNaming* naming_;
};
