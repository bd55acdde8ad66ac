#pragma once
#include <QDialog>
#include <QString>
#include <string>

#include "probes/probe_drop_custom_fields.h"

class CProbeDropInformation;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TFrameLocationLatitude;
class TFrameLocationLongitude;
class TFrameLocationOceanDepth;

// The modal dialog "Probe Drop Information": probe serial number, operator name, sequence number, position
// and ocean depth, memo and the values of the custom fields of one drop. The entries reach the information on
// OK only; custom-field changes act on it at once and stay whatever closes the dialog. An empty or unreadable
// position box means "not known"; the depth offset, which the dialog does not show, is never touched.
class TProbeDropInformationForm : public QDialog {
  Q_OBJECT
 public:
  explicit TProbeDropInformationForm(CProbeDropInformation& information, QWidget* parent = nullptr);
  ~TProbeDropInformationForm() override;

  void FixProbeSerialNumber();
  // Load, show modally, and on OK store; true on OK.
  bool EditWithSequenceNumber();
  bool EditWithSequenceNumberFixed();

  void LoadFromInformation();
  void FillCustomFieldList();
  // Stores the entries; run on OK only.
  void StoreToInformation();

  QGroupBox* GroupBoxBasicInfo;
  QLabel* LabelProbeSerialNumberLabel;
  QLineEdit* EditProbeSerialNumber;
  QLabel* LabelOperatorNameLabel;
  QLineEdit* EditOperatorName;
  QLabel* LabelSequenceNumberLabel;
  QLineEdit* EditSequenceNumber;
  QGroupBox* GroupBoxLocation;
  TFrameLocationLatitude* FrameLatitude;
  TFrameLocationLongitude* FrameLongitude;
  TFrameLocationOceanDepth* FrameOceanDepth;
  QGroupBox* GroupBoxCustomFields;
  QTreeWidget* ListViewCustomFields;
  QGroupBox* GroupBoxMemo;
  QPlainTextEdit* Memo;
  QPushButton* ButtonCustomFields;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 public slots:
  void ButtonCustomFieldsClick();
  void ListViewCustomFieldsDblClick();
  void ButtonOKClick();

 private:
  bool Edit(bool sequenceNumberEditable);
  void SetSequenceNumberEditable(bool editable);

  CProbeDropInformation& information;
};

// The dialog in one of its four forms; true when the operator closed it with OK.
bool EditProbeDropInformation(CProbeDropInformation& information, bool serialNumberEditable,
                              bool sequenceNumberEditable);
