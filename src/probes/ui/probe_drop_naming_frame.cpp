/*
 * Lays out the controls at designed pixel positions and carries values between them and the
 * CProbeDropNaming object. The table from GetModes drives the mode handling: each entry's text and
 * number fill the list, its test picks the item to show on load, and its select function is called
 * on save. The constructor puts no settings into the controls, so LoadSettings has to run before
 * SaveSettings; otherwise a blank prefix and an unchecked drop-site flag would be stored.
 */
#include "probes/ui/probe_drop_naming_frame.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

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
  // Starts from the parent's font because the box's own is already bold. Only children that exist
  // at the call are reached, so it runs after the last control of the box is created.
  QFont normal = box->parentWidget()->font();
  normal.setBold(false);  // set explicitly, or the children would inherit the box's bold
  for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setFont(normal);
}

}  // namespace

TProbeDropNamingFrame::TProbeDropNamingFrame(CProbeDropNaming& naming, QWidget* parent)
    : QWidget(parent), naming_(&naming) {
  FormDesign::ApplyFormDesign(this, {FormDesign::PointFont(QStringLiteral("Tahoma"), 8), FormDesign::Border::None,
                                     FormDesign::NoButtons, QSize(500, 200)});
  // A control is as high as its font needs, and a caption as wide as the substitute font shows it whole.
  const auto place = [](QWidget* control, int left, int top, int width) {
    FormDesign::Place(control, left, top, width, control->sizeHint().height());
  };
  const auto placeCaption = [](QWidget* control, int left, int top) {
    FormDesign::Place(control, left, top, control->sizeHint().width(), control->sizeHint().height());
  };

  GroupBoxModePrefix = BoldGroupBox("Probe drop naming mode", this);
  FormDesign::Place(GroupBoxModePrefix, 5, 3, 489, 92);
  ComboBoxMode = new QComboBox(GroupBoxModePrefix);
  ComboBoxMode->setEditable(false);
  for (const CProbeDropNaming::ModeEntry& entry : CProbeDropNaming::GetModes()) {
    AddListItem(ComboBoxMode, std::string(entry.text), static_cast<int>(entry.mode));
  }
  // Qt selects the first item added to an empty list; -1 clears that, so no mode appears chosen
  // before LoadSettings.
  ComboBoxMode->setCurrentIndex(-1);
  LabelPrefixLabel = new QLabel(QStringLiteral("Custom prefix"), GroupBoxModePrefix);
  EditPrefix = new QLineEdit(GroupBoxModePrefix);
  CheckBoxDropSite = new QCheckBox(QStringLiteral("Enable drop site input box"), GroupBoxModePrefix);
  CheckBoxDropSite->setToolTip(QStringLiteral("Displays an input box in toolbar for probe name suffix"));
  // Has to precede the placing below, because the size hints that give heights and widths depend
  // on the font.
  UseNormalFont(GroupBoxModePrefix);
  // Set after UseNormalFont, which would overwrite it, and before the list's width is measured.
  ComboBoxMode->setFont(FormDesign::PointFont(QStringLiteral("Tahoma"), 10));
  place(ComboBoxMode, 7, 19, std::max(285, ComboBoxMode->sizeHint().width()));
  placeCaption(LabelPrefixLabel, 7, 49);
  place(EditPrefix, 7, 64, 285);
  // 151 x 24 as designed, or as wide as a wider substitute font needs to show the caption whole. A mode list
  // widened for its texts pushes the check box right by as much, and the group box and frame grow to hold it.
  const int dropSiteLeft = std::max(325, ComboBoxMode->x() + ComboBoxMode->width() + 33);
  FormDesign::Place(CheckBoxDropSite, dropSiteLeft, 19, std::max(151, CheckBoxDropSite->sizeHint().width()), 24);
  // A list 285 wide puts the check box at 7 + 285 + 33 = 325, and 325 + 151 + 13 gives the
  // designed 489. A list 320 wide moves it to 360 and the group box becomes 524 wide.
  const int groupWidth = std::max(489, CheckBoxDropSite->x() + CheckBoxDropSite->width() + 13);
  GroupBoxModePrefix->resize(groupWidth, 92);

  GroupBoxSequenceNumber = BoldGroupBox("Sequence number", this);
  FormDesign::Place(GroupBoxSequenceNumber, 5, 94, 489, 100);
  EditSequenceNumber = new QLineEdit(GroupBoxSequenceNumber);
  // Eight digits reach at most 99999999, which fits an unsigned, so typed digits cannot overflow
  // the conversion in SaveSettings.
  EditSequenceNumber->setMaxLength(8);
  SetEditNumbersOnly(EditSequenceNumber);
  // Both radio buttons share this group box as parent, so Qt keeps them exclusive: checking one
  // clears the other.
  RadioButtonSequenceNumberIncrementAtInit = new QRadioButton(
      QStringLiteral("Increment sequence number when the probe drop is initiated (default)"), GroupBoxSequenceNumber);
  RadioButtonSequenceNumberIncrementAtLaunch =
      new QRadioButton(QStringLiteral("Increment sequence number when launch is detected "), GroupBoxSequenceNumber);
  UseNormalFont(GroupBoxSequenceNumber);
  place(EditSequenceNumber, 7, 21, 285);
  placeCaption(RadioButtonSequenceNumberIncrementAtInit, 7, 50);
  placeCaption(RadioButtonSequenceNumberIncrementAtLaunch, 7, 73);
  GroupBoxSequenceNumber->resize(groupWidth, 100);
  // The margins are 5 on the left and 6 on the right: 489 gives the designed 500, and 524 gives
  // 535.
  if (groupWidth > 489) setFixedWidth(5 + groupWidth + 6);
}

void TProbeDropNamingFrame::LoadSettings() {
  EditPrefix->setText(ToQString(naming_->GetPrefix()));
  CheckBoxDropSite->setChecked(naming_->IsDropSiteInputEnabled());
  EditSequenceNumber->setText(QString::number(naming_->GetSequenceNumber()));
  // A stored mode that no test knows shows as the first mode.
  int mode = CProbeDropNaming::ModeSerialNumber;
  for (const CProbeDropNaming::ModeEntry& entry : CProbeDropNaming::GetModes()) {
    // The first entry whose test holds wins, so the table's order decides if several would match.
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
  // An empty box does not convert, and the sequence number held before stays; "00012" is stored as
  // 12.
  if (isNumber) naming_->SetSequenceNumber(number);
  const int mode = GetSelectedComboBoxObject(ComboBoxMode);
  for (const CProbeDropNaming::ModeEntry& entry : CProbeDropNaming::GetModes()) {
    // When no entry carries the selected number, no select function runs and the stored mode stays
    // as it was.
    if (entry.mode == mode) (naming_->*entry.select)();
  }
  if (RadioButtonSequenceNumberIncrementAtLaunch->isChecked()) {
    naming_->SetIncrementAtLaunch();
  } else {
    naming_->SetIncrementAtInitiation();
  }
}
