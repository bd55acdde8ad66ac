#pragma once
#include <QDialog>
#include <QString>

class CXCTDTSKProbeConfiguration;
class QLabel;
class QLineEdit;
class QPushButton;

// "0.0 + 1.0∙X" for the identity, else the non-zero terms of A + B·x + C·x² + D·x³ ("%g", signs between
// terms); empty when all four are 0.
QString XCTDFormulaText(double a, double b, double c, double d, QChar letter);

// The twelve conversion coefficients of an XCTD configuration (depth, temperature, conductivity; A to D) with
// their formulas. OK stores all twelve working values as custom coefficients (an unedited box its exact value);
// Revert only shows the probe's own or the model's values again, Cancel changes nothing.
class TXCTDTSKProbeCalibrationForm : public QDialog {
 public:
  explicit TXCTDTSKProbeCalibrationForm(CXCTDTSKProbeConfiguration& configuration, QWidget* parent = nullptr);

  QLineEdit* Edit(int row, int column) const { return edits[row * 4 + column]; }
  QLabel* Equation(int row) const { return equations[row]; }
  QPushButton* ButtonRevert;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

  void ButtonRevertClick();
  // Checks every changed box; false, with a message naming the first bad field, when one does not hold a
  // number strictly between -100 and 100. On success the configuration takes every working value.
  bool Commit();
  void accept() override;

 private:
  void Fill();
  void EditChanged(int index);
  static bool Parse(const QString& text, double& value);

  CXCTDTSKProbeConfiguration& configuration;
  QLineEdit* edits[12];
  QLabel* equations[3];
  double shown[12];      // the values the boxes were filled with
  QString shownText[12];
  bool filling = false;
};

// Installs the calibration dialog as the configurations' calibration editor.
void RegisterXCTDProbeCalibrationScreens();
