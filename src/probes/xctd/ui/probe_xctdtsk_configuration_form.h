#pragma once
#include <QComboBox>
#include <QDialog>
#include <QString>

class CXCTDTSKProbeConfiguration;
class CXCTDTSK01AirProbeConfiguration;
class QLabel;
class QPushButton;
class TProbeDepthConfigurationFrame;

// The XCTD configuration dialog: the terminal depth frame and, for ship-launched models, the launch-detect
// minimum conductivity (0-40 mS/cm), for the air-launched model its three signal levels ("0.01"-"1.00"). A
// stored value that no list item carries is shown as an extra item: otherwise OK on a dialog the operator did
// not touch would replace a stored 15.7 mS/cm by 15, or 55 by 40. One form serves the sea and the air dialog: they share the depth frame, the buttons and the
// whole OK, Cancel and defaults behaviour, and differ in the one group the configuration's model chooses.
class TXCTDTSKProbeConfigurationForm : public QDialog {
 public:
  explicit TXCTDTSKProbeConfigurationForm(CXCTDTSKProbeConfiguration& configuration, QWidget* parent = nullptr);

  QString BuildCaption(bool readOnly) const;
  void LoadFromConfiguration();
  void StoreToConfiguration();
  void ButtonSetDefaultsClick();
  // Edit: the dialog on the configuration, stored on OK. ShowReadOnly: every input disabled, nothing stored.
  bool Edit();
  bool ShowReadOnly();

  TProbeDepthConfigurationFrame* DepthFrame;
  QLabel* LabelMinimumConductivityToDetectLaunch = nullptr;
  QComboBox* ComboBoxMinimumConductivityToDetectLaunch = nullptr;
  QComboBox* ComboBoxInitialSignalLevel = nullptr;
  QComboBox* ComboBoxLaunchReductionFactor = nullptr;
  QComboBox* ComboBoxLaunchTone = nullptr;
  QPushButton* ButtonSetDefaults;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  void SetInputsEnabled(bool on);

  CXCTDTSKProbeConfiguration& configuration;
  CXCTDTSK01AirProbeConfiguration* air;
};

// The air-launched model's dialog (caption "XCTD Air Configuration").
using TXCTDTSKAirProbeConfigurationForm = TXCTDTSKProbeConfigurationForm;

// Selects the item carrying the number; a number no item carries is added as its own item (text given).
void SelectOrAddItem(QComboBox* box, int number, const QString& text);

// Installs the dialog as the XCTD configurations' editor.
void RegisterXCTDProbeConfigurationScreens();
