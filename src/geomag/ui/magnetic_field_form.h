#pragma once
#include <QDate>
#include <QDialog>
#include <QString>

#include "geomag/magnetic_field.h"

class CHyperlinkLabelHandler;
class CClickableLabel;
class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TLocationFrame;

// "Geomagnetic Field": the operator sets an XCP drop's field by computing it from a date and a position with
// one of the shipped models (IGRF-14, WMM2025) or by typing the three components. The dialog works on a copy
// of the field; OK (with five valid values shown) gives the copy back, Cancel leaves the field as it was (a
// model or a position only tried must not change the drop's field). An output with no value is empty; 0 is
// a value like any other (a field on the agonic line has declination 0.0). A field without a position shows
// empty position entries: zeros there would be a place at 0 N 0 E.
class TMagneticFieldForm : public QDialog {
 public:
  explicit TMagneticFieldForm(CMagneticField* field, QWidget* parent = nullptr);
  ~TMagneticFieldForm() override;

  bool Execute();
  void accept() override;

  void ShowFieldLocation();
  void ShowFieldValues();
  void ShowFieldDate(const QDate& defaultDate);
  // One line per invalid output, in the order north-south, east-west, vertical, horizontal, declination.
  bool ListInvalidFields(QString& list) const;
  bool Validate();
  const CMagneticField& GetWorkingField() const { return working_; }

  void ButtonComputeMagneticFieldClick();
  void RadioButtonGeoMagComputeIGRFClick();
  void RadioButtonGeoMagComputeWMMClick();
  void RadioButtonGeoMagEnterCustomValuesClick();
  void LabelEnterFromLocationDatabaseClick();
  void PanelLocationExit();

  QCalendarWidget* Calendar;
  QWidget* PanelLocation;
  TLocationFrame* LocationFrame;
  CClickableLabel* LabelEnterFromLocationDatabase;
  QPushButton* ButtonComputeMagneticField;
  QRadioButton* RadioButtonGeoMagComputeIGRF;
  QRadioButton* RadioButtonGeoMagComputeWMM;
  QRadioButton* RadioButtonGeoMagEnterCustomValues;
  QLineEdit* EditNorthSouth;
  QLineEdit* EditEastWest;
  QLineEdit* EditVertical;
  QLineEdit* EditHorizontal;
  QLineEdit* EditDeclination;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  bool ReadFieldValue(const QLineEdit* edit, double& value) const;
  void UpdateEditColor(QLineEdit* edit);
  void ClearOutputs();
  // Computes the field for the date and position shown when the position is complete; a position or date
  // the model refuses clears the outputs without a message (the compute button and OK say why). True when
  // computed.
  bool ComputeQuietly();
  void SetComputeMode(bool compute);
  void CustomEditChange(QLineEdit* edit);
  void ApplyCustomValues();

  CMagneticField* field_;
  CMagneticField working_;
  CHyperlinkLabelHandler* linkHandler_;
  QLabel* captions_[5];
  QMetaObject::Connection focusConnection_;
  bool updating_ = false;
  // The field held typed components (no model file) when the dialog opened.
  bool openedWithTypedValues_ = false;
  // The position the panel showed last, and whether the operator typed the altitude for it.
};

// Installs the dialog behind CMagneticField::ShowDialog.
void RegisterMagneticFieldScreens();
