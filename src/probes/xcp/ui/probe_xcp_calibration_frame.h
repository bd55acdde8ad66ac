#pragma once
#include <QDialog>
#include <QString>
#include <QWidget>

#include "probes/xcp/probe_xcp_calibration.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The 34 editable coefficients of an XCP calibration and its serial number, with the factory file, the older
// unit's file, the two default sets and Revert acting on a working copy. Each edit shows its value with 12
// significant digits and OK stores every edit as it reads, the unchanged ones included. Numbers are read in
// the C locale, the form they are shown in: in a locale with a decimal comma every shown value would be refused.
class TXCPCalibrationFrame : public QWidget {
 public:
  explicit TXCPCalibrationFrame(CXCPCalibration* target, QWidget* parent = nullptr);

  void ShowCalibration();
  // True when every numeric edit reads; otherwise the error box listing the invalid fields, and false.
  bool Validate();
  // One line per invalid edit ("<label>[ <column>]\n"), in the checking order; true when there is none.
  // Validate shows it in its box; public so that the tests read the list without a box to answer.
  bool ListInvalidFields(QString& list) const;
  // The edits into the working copy in checking order, up to the first that does not read; then (all valid)
  // the working copy into the target. Nothing is told: its callers have run Validate first.
  void ApplyToCalibration();
  void HideProbeSerialNumber();
  // The controls are placed by hand: in a dialog's layout (the configuration's calibration page) the frame
  // asks for the room they take, so the buttons on its right stay inside it.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  void ButtonReadFromFactoryFileClick();
  void ButtonReadFromZR12aXCPCALClick();
  void ButtonFactoryDefaultClick();
  void ButtonUWAPLDefaultClick();
  void ButtonRevertClick();
  // The file buttons with the path already chosen (the buttons ask for it first; the tests call these, with
  // no file dialog). The two accessors after them are the tests' only: what the frame holds and shows.
  void ReadFactoryFile(const std::string& path);
  void ReadZR12aFile(const std::string& path);

  const CXCPCalibration& GetWorkingCopy() const { return working_; }
  QLineEdit* Edit(int index) const { return edits_[index]; }
  static constexpr int kEdits = 34;
  QLabel* LabelProbeSerialNumber;
  QLineEdit* EditProbeSerialNumber;
  QPushButton* ButtonReadFromFactoryFile;
  QPushButton* ButtonReadFromZR12aXCPCAL;
  QPushButton* ButtonFactoryDefault;
  QPushButton* ButtonUWAPLDefault;
  QPushButton* ButtonRevert;

 private:
  void EditChange(int index);
  void RestoreEditColor(int index);
  bool ReadEditValue(int index, double& value) const;

  CXCPCalibration* target_;
  const CXCPCalibration previous_;
  CXCPCalibration working_;
  QLineEdit* edits_[kEdits];
  QLabel* rowLabels_[kEdits];
};

class TXCPCalibrationForm : public QDialog {
 public:
  explicit TXCPCalibrationForm(CXCPCalibration* calibration, QWidget* parent = nullptr);
  bool Execute();
  void accept() override;

  TXCPCalibrationFrame* Frame;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;
};

// Installs the dialog behind CXCPCalibration::ShowDialog.
void RegisterXCPCalibrationScreens();
