#include "probes/ui/probe_drop_information_form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "location/ui/location_element_frame.h"
#include "probes/probe_drop_information.h"
#include "probes/ui/probe_drop_custom_fields_frame.h"

namespace {

QFont TahomaFont(bool bold) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  font.setBold(bold);
  return font;
}

QGroupBox* MakeGroup(QWidget* parent, const char* caption, QRect place) {
  auto* box = new QGroupBox(QString::fromLatin1(caption), parent);
  box->setGeometry(place);
  box->setFont(TahomaFont(true));
  return box;
}

QLabel* MakeLabel(QWidget* parent, const char* caption, int left, int top) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setFont(TahomaFont(false));
  label->move(left, top);
  label->adjustSize();
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, QRect place) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(place);
  edit->setFont(TahomaFont(false));
  return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* caption, QRect place) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setGeometry(place);
  button->setFont(TahomaFont(false));
  button->setAutoDefault(false);  // no default button: Return in a box neither stores nor closes
  return button;
}

// Greys a box in the form's own colour, or gives it back the colour of an enabled edit box.
void SetBoxColour(QLineEdit* edit, bool editable) {
  QPalette palette = QPalette();
  if (!editable) palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  edit->setPalette(palette);
}

// Shows a position value, or empty boxes for one that is not known.
void ShowAngle(TFrameLocationElement* frame, double value) {
  if (value == InvalidValue) {
    for (QLineEdit* edit : {frame->EditLocation, frame->EditLocationDegrees, frame->EditLocationMinutes,
                            frame->EditLocationSeconds}) {
      const QSignalBlocker quiet(edit);
      edit->clear();
    }
    return;
  }
  frame->SetValue(value);
}

// The value an angle box stands for: the frame's reading, or "not known" when the box is empty or unreadable
// (the position limits a number to its range).
double AngleOf(const TFrameLocationElement* frame) {
  const double value = frame->GetValue();
  return value == InvalidNumberInput ? InvalidValue : value;
}

}  // namespace

TProbeDropInformationForm::TProbeDropInformationForm(CProbeDropInformation& information, QWidget* parent)
    : QDialog(parent), information(information) {
  setObjectName(QStringLiteral("TProbeDropInformationForm"));
  setWindowTitle(QStringLiteral("Probe Drop Information"));
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(), FormDesign::Border::SingleFixed, FormDesign::NoButtons, QSize(616, 360),
             FormDesign::Position::ScreenCentre});

  GroupBoxBasicInfo = MakeGroup(this, "Basic Drop Information", QRect(2, 3, 300, 157));
  LabelProbeSerialNumberLabel = MakeLabel(GroupBoxBasicInfo, "Serial Number", 10, 29);
  EditProbeSerialNumber = MakeEdit(GroupBoxBasicInfo, QRect(100, 25, 190, 21));
  LabelOperatorNameLabel = MakeLabel(GroupBoxBasicInfo, "Operator Name", 10, 61);
  EditOperatorName = MakeEdit(GroupBoxBasicInfo, QRect(100, 57, 190, 21));
  LabelSequenceNumberLabel = MakeLabel(GroupBoxBasicInfo, "Sequence Number", 10, 94);
  EditSequenceNumber = MakeEdit(GroupBoxBasicInfo, QRect(100, 90, 190, 21));
  SetEditNumbersOnly(EditSequenceNumber);
  // The captions were measured for an 11-pixel Tahoma; a wider substitute would run under the boxes, so the
  // boxes give way to the widest caption.
  int boxLeft = 100;
  for (QLabel* caption : {LabelProbeSerialNumberLabel, LabelOperatorNameLabel, LabelSequenceNumberLabel})
    boxLeft = std::max(boxLeft, caption->x() + caption->width() + 4);
  for (QLineEdit* box : {EditProbeSerialNumber, EditOperatorName, EditSequenceNumber})
    box->setGeometry(boxLeft, box->y(), 290 - boxLeft, box->height());

  GroupBoxLocation = MakeGroup(this, "Location", QRect(308, 3, 300, 157));
  FrameLatitude = new TFrameLocationLatitude(GroupBoxLocation);
  FrameLatitude->move(20, 19);
  FrameLongitude = new TFrameLocationLongitude(GroupBoxLocation);
  FrameLongitude->move(20, FrameLatitude->y() + FrameLatitude->height() + 5);
  FrameOceanDepth = new TFrameLocationOceanDepth(GroupBoxLocation);
  FrameOceanDepth->move(14, FrameLongitude->y() + FrameLongitude->height() + 5);
  for (QLabel* caption :
       {FrameLatitude->LabelLocation, FrameLongitude->LabelLocation, FrameOceanDepth->LabelOceanDepth})
    caption->setFont(TahomaFont(false));

  GroupBoxCustomFields = MakeGroup(this, "Custom Fields", QRect(2, 166, 300, 155));
  ListViewCustomFields = new QTreeWidget(GroupBoxCustomFields);
  ListViewCustomFields->setGeometry(10, 20, 280, 130);
  ListViewCustomFields->setFont(TahomaFont(false));
  ListViewCustomFields->setRootIsDecorated(false);
  ListViewCustomFields->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewCustomFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewCustomFields->setHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Field Value")});
  ListViewCustomFields->setColumnWidth(0, 125);
  ListViewCustomFields->setColumnWidth(1, 125);
  connect(ListViewCustomFields, &QTreeWidget::itemDoubleClicked, this,
          &TProbeDropInformationForm::ListViewCustomFieldsDblClick);

  GroupBoxMemo = MakeGroup(this, "Memo", QRect(308, 166, 300, 155));
  Memo = new QPlainTextEdit(GroupBoxMemo);
  Memo->setGeometry(10, 20, 280, 130);
  QFont memoFont(QStringLiteral("Lucida Console"));
  memoFont.setStyleHint(QFont::Monospace);
  memoFont.setPixelSize(11);
  memoFont.setBold(false);
  Memo->setFont(memoFont);

  ButtonCustomFields = MakeButton(this, "Edit Custom Fields...", QRect(328, 330, 118, 25));
  ButtonOK = MakeButton(this, "OK", QRect(452, 330, 75, 25));
  ButtonCancel = MakeButton(this, "Cancel", QRect(533, 330, 75, 25));
  connect(ButtonCustomFields, &QPushButton::clicked, this,
          &TProbeDropInformationForm::ButtonCustomFieldsClick);
  connect(ButtonOK, &QPushButton::clicked, this, &TProbeDropInformationForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The three location frames are detached and freed before the form.
TProbeDropInformationForm::~TProbeDropInformationForm() {
  for (QWidget* frame : {static_cast<QWidget*>(FrameLatitude), static_cast<QWidget*>(FrameLongitude),
                         static_cast<QWidget*>(FrameOceanDepth)}) {
    frame->setParent(nullptr);
    delete frame;
  }
}

void TProbeDropInformationForm::FixProbeSerialNumber() {
  LabelProbeSerialNumberLabel->setEnabled(false);
  EditProbeSerialNumber->setEnabled(false);
  SetBoxColour(EditProbeSerialNumber, false);
}

void TProbeDropInformationForm::SetSequenceNumberEditable(bool editable) {
  EditSequenceNumber->setEnabled(editable);
  SetBoxColour(EditSequenceNumber, editable);
}

bool TProbeDropInformationForm::EditWithSequenceNumber() { return Edit(true); }

bool TProbeDropInformationForm::EditWithSequenceNumberFixed() { return Edit(false); }

bool TProbeDropInformationForm::Edit(bool sequenceNumberEditable) {
  LoadFromInformation();
  FillCustomFieldList();
  SetSequenceNumberEditable(sequenceNumberEditable);
  // OK stores before it closes the dialog (ButtonOKClick), so an accepted dialog has been stored.
  return exec() == QDialog::Accepted;
}

void TProbeDropInformationForm::LoadFromInformation() {
  EditProbeSerialNumber->setText(ToQString(information.GetProbeSerialNumber()));
  EditSequenceNumber->setText(ToQString(information.GetSequenceNumber()));
  EditOperatorName->setText(ToQString(information.GetOperatorName()));
  ShowAngle(FrameLongitude, information.GetLongitude());
  ShowAngle(FrameLatitude, information.GetLatitude());
  // SetDepth would write the not-known marker into the box as a tiny number, which OK then stores as a real
  // depth: a not-known depth stays an empty box (read as 0).
  if (information.GetOceanDepth() != InvalidValue) FrameOceanDepth->SetDepth(information.GetOceanDepth());
  Memo->clear();
  for (int i = 0; i < information.GetMemoLineCount(); ++i)
    Memo->appendPlainText(ToQString(information.GetMemoLine(i)));
}

void TProbeDropInformationForm::FillCustomFieldList() {
  ListViewCustomFields->clear();
  for (const CCustomField& field : information.GetCustomFields())
    new QTreeWidgetItem(ListViewCustomFields, {ToQString(field.GetName()), ToQString(field.GetValue())});
}

void TProbeDropInformationForm::StoreToInformation() {
  const double latitude = AngleOf(FrameLatitude);
  const double longitude = AngleOf(FrameLongitude);
  const double depth = FrameOceanDepth->GetDepth();

  information.SetOperatorName(ToAnsiString(EditOperatorName->text()));
  information.SetProbeSerialNumber(ToAnsiString(EditProbeSerialNumber->text()));
  information.SetSequenceNumber(ToAnsiString(EditSequenceNumber->text()));
  // The dialog does not show the depth offset: setting it to 0 on OK would lose the offset that the drop's
  // position came with (a stored drop's, or the GPS input's), which its export data files carry.
  information.SetPositionAndDepth(latitude, longitude, depth, information.GetDepthOffset());
  information.ClearMemo();
  // An empty memo box is no memo line, not one empty line.
  if (!Memo->document()->isEmpty())
    for (QTextBlock line = Memo->document()->begin(); line.isValid(); line = line.next())
      information.AddMemoLine(ToAnsiString(line.text()));
}

void TProbeDropInformationForm::ButtonOKClick() {
  StoreToInformation();
  accept();
}

void TProbeDropInformationForm::ButtonCustomFieldsClick() {
  // Custom fields are the information's own: what is changed here stays, whatever closes the dialog.
  EditCustomFields(information.GetCustomFields());
  FillCustomFieldList();
}

void TProbeDropInformationForm::ListViewCustomFieldsDblClick() {
  QTreeWidgetItem* row = ListViewCustomFields->currentItem();
  if (!row || !row->isSelected()) return;
  const std::string name = ToAnsiString(row->text(0));
  const std::string current = ToAnsiString(row->text(1));
  const std::string answer = InputTextBox("Custom field entry - " + name, "Enter a new value", current);
  if (answer.empty()) return;
  information.GetCustomFields().SetValue(name, answer);
  row->setText(1, ToQString(answer));
}

bool EditProbeDropInformation(CProbeDropInformation& information, bool serialNumberEditable,
                              bool sequenceNumberEditable) {
  TProbeDropInformationForm form(information);
  if (!serialNumberEditable) form.FixProbeSerialNumber();
  return sequenceNumberEditable ? form.EditWithSequenceNumber() : form.EditWithSequenceNumberFixed();
}
