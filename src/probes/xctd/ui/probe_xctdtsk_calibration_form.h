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
// their formulas. A box that holds no number strictly between -100 and 100 is red and keeps its last good
// value; OK stores all twelve working values as custom coefficients (an unedited box its exact value); Revert
// only shows the probe's own or the model's values again, Cancel changes nothing.
class TXCTDTSKProbeCalibrationForm : public QDialog {
 public:
  explicit TXCTDTSKProbeCalibrationForm(CXCTDTSKProbeConfiguration& configuration, QWidget* parent = nullptr);

  QLineEdit* Edit(int row, int column) const { return edits[row * 4 + column]; }
  QLabel* Equation(int row) const { return equations[row]; }
  QPushButton* ButtonRevert;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

  // Fills the form, shows it modally and, closed with OK, writes every working value back: true then.
  bool Execute();
  // The boxes and formulas from the working values; a box keeps its colour.
  void Fill();
  void ButtonRevertClick();
  // The configuration takes every working value.
  void Commit();

 private:
  void EditChanged(int index);
  void ShowFormula(int row);
  static bool Parse(const QString& text, double& value);

  CXCTDTSKProbeConfiguration& configuration;
  QLineEdit* edits[12];
  QLabel* equations[3];
  double working[12];
  bool filling = false;
};

// Installs the calibration dialog as the configurations' calibration editor.
void RegisterXCTDProbeCalibrationScreens();
