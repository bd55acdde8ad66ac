#include "probes/ui/probe_drop_naming_frame.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/ui/foundation_ui_text.h"
#include "probes/probe_drop_naming.h"

namespace {

QGroupBox* BoldGroupBox(const char* caption, QWidget* parent) {
  auto* box = new QGroupBox(QString::fromLatin1(caption), parent);
  QFont bold = parent->font();
  bold.setBold(true);
  box->setFont(bold);
  return box;
}

// The caption alone is bold.
void UseNormalFont(QGroupBox* box) {
  QFont normal = box->parentWidget()->font();
  normal.setBold(false);  // set explicitly, or the children would inherit the box's bold
  for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setFont(normal);
}

}  // namespace

TProbeDropNamingFrame::TProbeDropNamingFrame(CProbeDropNaming& naming, QWidget* parent)
    : QWidget(parent), naming_(&naming) {
  FormDesign::ApplyFormDesign(this, {FormDesign::PointFont(QStringLiteral("Tahoma"), 8), FormDesign::Border::None,
                                     FormDesign::NoButtons, QSize(500, 200)});
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(5, 3, 5, 3);

  GroupBoxModePrefix = BoldGroupBox("Probe drop naming mode", this);
  auto* modeGrid = new QGridLayout(GroupBoxModePrefix);
  ComboBoxMode = new QComboBox(GroupBoxModePrefix);
  ComboBoxMode->setEditable(false);
  ComboBoxMode->setMinimumWidth(285);
  for (const CProbeDropNaming::ModeEntry& entry : CProbeDropNaming::GetModes()) {
    AddListItem(ComboBoxMode, std::string(entry.text), static_cast<int>(entry.mode));
  }
  ComboBoxMode->setCurrentIndex(-1);
  LabelPrefixLabel = new QLabel(QStringLiteral("Custom prefix"), GroupBoxModePrefix);
  EditPrefix = new QLineEdit(GroupBoxModePrefix);
  CheckBoxDropSite = new QCheckBox(QStringLiteral("Enable drop site input box"), GroupBoxModePrefix);
  CheckBoxDropSite->setToolTip(QStringLiteral("Displays an input box in toolbar for probe name suffix"));
  modeGrid->addWidget(ComboBoxMode, 0, 0);
  modeGrid->addWidget(CheckBoxDropSite, 0, 1);
  modeGrid->addWidget(LabelPrefixLabel, 1, 0);
  modeGrid->addWidget(EditPrefix, 2, 0);
  modeGrid->setColumnStretch(1, 1);
  UseNormalFont(GroupBoxModePrefix);
  ComboBoxMode->setFont(FormDesign::PointFont(QStringLiteral("Tahoma"), 10));
  // 151 x 24 as designed, or as wide as a wider substitute font needs to show the caption whole.
  CheckBoxDropSite->setFixedSize(std::max(151, CheckBoxDropSite->sizeHint().width()), 24);
  rows->addWidget(GroupBoxModePrefix);

  GroupBoxSequenceNumber = BoldGroupBox("Sequence number", this);
  auto* sequenceRows = new QVBoxLayout(GroupBoxSequenceNumber);
  EditSequenceNumber = new QLineEdit(GroupBoxSequenceNumber);
  EditSequenceNumber->setMaxLength(8);
  EditSequenceNumber->setMaximumWidth(285);
  SetEditNumbersOnly(EditSequenceNumber);
  RadioButtonSequenceNumberIncrementAtInit = new QRadioButton(
      QStringLiteral("Increment sequence number when the probe drop is initiated (default)"), GroupBoxSequenceNumber);
  RadioButtonSequenceNumberIncrementAtLaunch =
      new QRadioButton(QStringLiteral("Increment sequence number when launch is detected "), GroupBoxSequenceNumber);
  sequenceRows->addWidget(EditSequenceNumber);
  sequenceRows->addWidget(RadioButtonSequenceNumberIncrementAtInit);
  sequenceRows->addWidget(RadioButtonSequenceNumberIncrementAtLaunch);
  UseNormalFont(GroupBoxSequenceNumber);
  rows->addWidget(GroupBoxSequenceNumber);
  rows->addStretch();
}

void TProbeDropNamingFrame::LoadSettings() {
  EditPrefix->setText(ToQString(naming_->GetPrefix()));
  CheckBoxDropSite->setChecked(naming_->IsDropSiteInputEnabled());
  EditSequenceNumber->setText(QString::number(naming_->GetSequenceNumber()));
  // A stored mode that no test knows shows as the first mode.
  int mode = CProbeDropNaming::ModeSerialNumber;
  for (const CProbeDropNaming::ModeEntry& entry : CProbeDropNaming::GetModes()) {
    if ((naming_->*entry.test)()) {
      mode = entry.mode;
      break;
    }
  }
  SelectItemByObject(mode, ComboBoxMode);
  if (naming_->IsIncrementAtLaunch()) {
    RadioButtonSequenceNumberIncrementAtLaunch->setChecked(true);
  } else {
    RadioButtonSequenceNumberIncrementAtInit->setChecked(true);
  }
}

void TProbeDropNamingFrame::SaveSettings() {
  naming_->SetPrefix(ToAnsiString(EditPrefix->text()));
  naming_->SetDropSiteInputEnabled(CheckBoxDropSite->isChecked());
  bool isNumber = false;
  const unsigned number = EditSequenceNumber->text().toUInt(&isNumber);
  if (isNumber) naming_->SetSequenceNumber(number);
  const int mode = GetSelectedComboBoxObject(ComboBoxMode);
  for (const CProbeDropNaming::ModeEntry& entry : CProbeDropNaming::GetModes()) {
    if (entry.mode == mode) (naming_->*entry.select)();
  }
  if (RadioButtonSequenceNumberIncrementAtLaunch->isChecked()) {
    naming_->SetIncrementAtLaunch();
  } else {
    naming_->SetIncrementAtInitiation();
  }
}
