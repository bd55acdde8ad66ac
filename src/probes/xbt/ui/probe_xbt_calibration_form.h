#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

class CProbeDropInformation;
class CXBTProbeConfiguration;

// The thermistor calibration of a drop's probe: temperature and resistance of calibration points A, B, C.
// The typed values are checked and stored together into the configuration given (the drop's working copy)
// when the operator confirms: stored per keystroke, a text that does not read would leave its last readable
// part behind ("7851.5" retyped as "7851.5x" keeps 7851.5 while the edit shows something else).
class TXBTProbeCalibrationForm : public QDialog {
 public:
  TXBTProbeCalibrationForm(CXBTProbeConfiguration& configuration, CProbeDropInformation& information,
                           QWidget* parent = nullptr);

  bool EditCoefficients();
  // After a failed look-up in the calibration file: the drop's probe serial number, which the file does not
  // know, is cleared.
  bool EditAfterLoadFailure(int code);
  void ShowCoefficients();
  // Checks the fields on OK; false, after a message listing the invalid ones, when one is.
  bool Validate();
  // Appends the invalid fields to the list, one per line; true when there are none.
  bool CheckFields(QString& list);
  // The edit's text as a number in the desktop's number format (its decimal separator); false, with value
  // unchanged, when it does not read as one.
  static bool ReadNumber(const QLineEdit* edit, double& value);
  QString GetCaptionText() const;
  // The text of the message that lists invalid fields.
  static QString InvalidInputText(const QString& list);

  QLineEdit* EditTempCal[3];
  QLineEdit* EditResCal[3];
  QLabel* LabelLoadCalFileResultsLabel;
  QPushButton* ButtonClear;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 protected:
  void accept() override;

 private:
  // Stores each field that reads as a number; one that does not (only A or C, once checked) keeps its value.
  void StoreTypedValues();

  CXBTProbeConfiguration& configuration;
  CProbeDropInformation& information;
};

// Installs the form as the XBT drops' calibration editor.
void RegisterXBTProbeCalibrationScreens();
