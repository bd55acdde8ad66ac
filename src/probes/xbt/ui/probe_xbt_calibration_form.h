#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

class CProbeDropInformation;
class CXBTProbeConfiguration;

// The thermistor calibration of a drop's probe: temperature and resistance of calibration points A, B, C.
// Each typed number goes at once into the configuration given, which is the drop's working copy: the drop
// takes it over only on OK.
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

  // Each stores its edit's number into its coefficient; a text that does not read stores nothing.
  void EditTempAChange();
  void EditTempBChange();
  void EditTempCChange();
  void EditResAChange();
  void EditResBChange();
  void EditResCChange();
  void ButtonClearClick();

 protected:
  void accept() override;

 private:
  void StoreIfNumber(const QLineEdit* edit, bool (CXBTProbeConfiguration::*setter)(double));

  CXBTProbeConfiguration& configuration;
  CProbeDropInformation& information;
};

// Installs the form as the XBT drops' calibration editor.
void RegisterXBTProbeCalibrationScreens();
