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
// and averaging window. Typed values are stored when the operator confirms, each one its setter accepts; one
// it refuses (shown red while typed) leaves the value the configuration had. Stored per keystroke, a refused
// text would leave its last accepted part behind: "150" typed as salinity (0 to 100) would store 15, a value
// nobody typed, and pass OK.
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
  // On OK: false, after one message listing them, when editable fields do not read as numbers.
  bool Validate();
  // Appends the caption of each editable field that is no number to the list, one per line; true when none.
  bool CheckFields(QString& list);
  // Stores every editable field whose number its setter accepts; the others keep the configuration's values.
  void StoreTypedValues();
  // The edit's text as a number in the desktop's number format (its decimal separator); false, with value
  // unchanged, when it does not read as one.
  static bool ReadNumber(const QLineEdit* edit, double& value);
  QString GetCaptionText(bool readOnly) const;
  static QString FormatDepthEquation(double a, double b, double c);

  QLabel* LabelDefaultTerminalDepth;
  QCheckBox* CheckBoxCustomDepth;
  QComboBox* ComboBoxCustomTerminalDepth;
  QLabel* LabelStandardDepthEquation;
  QLabel* LabelIGOSSDepthEquationLabel;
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
  void showEvent(QShowEvent* event) override;

 private:
  // A typed coefficient the configuration would accept takes its place in "Custom Depth ="; one it would
  // refuse leaves the equation as it was. Either way the edit shows whether it would be accepted.
  void CustomCoefficientChange(int which);
  // Red while the edit's text is no value its setter accepts, else the window colour.
  static void MarkAccepted(QLineEdit* edit, bool accepted);
  void FitToTexts();
  void CheckBoxCalculateCustomClick();
  void SelectDepth(double depth);

  CXBTProbeConfiguration& configuration;
  bool Filling = false;
  bool storing = false;
  bool validating = false;  // full editing only
  double previewCoefficients[3] = {0, 0, 0};
};

// Installs the dialog as the XBT configurations' and drops' editor.
void RegisterXBTProbeConfigurationScreens();
