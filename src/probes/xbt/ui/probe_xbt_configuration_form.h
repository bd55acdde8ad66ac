#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

class CXBTProbeConfiguration;

// The dialog of one XBT probe configuration: terminal depth, fall-rate equation, salinity, noise threshold
// and averaging window. Each value a setter accepts is stored as it is typed.
class TXBTProbeConfigurationForm : public QDialog {
 public:
  explicit TXBTProbeConfigurationForm(CXBTProbeConfiguration& configuration, QWidget* parent = nullptr);

  // Full editing: on OK with valid input, the terminal depth and the custom-coefficient switch are applied.
  bool ExecuteEdit();
  bool ExecuteReadOnly();
  // The configuration of an open drop: its custom terminal depth cannot be switched.
  bool ExecuteForProbeDrop();

  void ShowConfiguration();
  void ApplyToConfiguration();
  // The captions of the fields that do not read as numbers, each followed by a line break.
  QString CheckFields() const;
  QString GetCaptionText(bool readOnly) const;
  static QString FormatDepthEquation(double a, double b, double c);

  QLabel* LabelDefaultTerminalDepth;
  QCheckBox* CheckBoxCustomDepth;
  QComboBox* ComboBoxCustomTerminalDepth;
  QLabel* LabelStandardDepthEquation;
  QLabel* LabelIGOSSDepthEquation;
  QCheckBox* CheckBoxCalculateCustom;
  QLineEdit* EditCustomDepthCoefficient[3];
  QLabel* LabelCustomEquation;
  QLineEdit* EditSalinity;
  QLineEdit* EditNoiseThreshold;
  QLineEdit* EditAveragingWindow;
  QPushButton* ButtonSetDefault;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 protected:
  void accept() override;

 private:
  static bool ReadNumber(const QLineEdit* edit, double& value);
  void SetValid(QLineEdit* edit, bool valid);
  void CoefficientChanged(int i);
  void CheckBoxCalculateCustomClick();
  void SelectDepth(double depth);

  CXBTProbeConfiguration& configuration;
  bool filling = false;
  bool validating = false;
};

// Installs the dialog as the XBT configurations' and drops' editor.
void RegisterXBTProbeConfigurationScreens();
