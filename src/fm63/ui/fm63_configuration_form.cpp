#include "fm63/ui/fm63_configuration_form.h"

#include <QLocale>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>

#include "foundation/text_codec.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_typed_numbers.h"
#include "messaging/formats/ui/profile_form_fields.h"

namespace {

template <class Control>
Control* PlaceControl(Control* control, int x, int y, int w, int h) {
  QFont plain = control->font();
  plain.setBold(false);
  control->setFont(plain);
  control->setGeometry(x, y, w, h);
  return control;
}

// At its designed place and size, only wider or higher where the substitute for Tahoma draws one of its
// captions larger than the design: cut short, the caption would not say what its field holds.
QLabel* Caption(std::initializer_list<const char*> captions, QWidget* parent, int x, int y, int w, int h) {
  auto* label = PlaceControl(new QLabel(parent), x, y, w, h);
  int width = w;
  for (const char* caption : captions) {
    label->setText(caption);
    width = std::max(width, label->sizeHint().width());
  }
  label->setText(*captions.begin());
  label->resize(width, std::max(h, label->fontMetrics().height()));
  return label;
}

QGroupBox* GroupBox(const char* caption, QWidget* parent, int x, int y, int w, int h) {
  auto* box = new QGroupBox(caption, parent);
  box->setGeometry(x, y, w, h);
  QFont bold = box->font();
  bold.setBold(true);
  box->setFont(bold);
  return box;
}

void MarkValidity(QLineEdit* edit, bool valid) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, valid ? QPalette().color(QPalette::Base) : QColor(Qt::red));
  edit->setPalette(palette);
  edit->setProperty("invalid", !valid);
}

bool ReadTolerance(const QLineEdit* edit, double& value) {
  return ReadProfileFormNumber(edit, CWMOFM63Messaging::kMinimumTolerance, CWMOFM63Messaging::kMaximumTolerance,
                               value);
}

bool ReadWhole(const QLineEdit* edit, int low, int high, std::uint32_t& value) {
  return ReadProfileFormWholeNumber(edit, low, high, value);
}

// The call sign as Windows-1252 bytes; a character without such a byte becomes "?".
std::string CallSignBytes(const QLineEdit* edit) { return Utf8ToCp1252(edit->text().toStdString()); }

// "%.01f", with the desktop's decimal separator, which the field is read with.
QString ToleranceText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.01f", value);
  return QString::fromLatin1(buffer).replace('.', QLocale().decimalPoint());
}

}  // namespace

TWMOFM63MessagingConfigurationForm::TWMOFM63MessagingConfigurationForm(CWMOFM63Messaging& service, QWidget* parent)
    : TVerudUvizezBasicTextMessagingConfigurationForm(service, parent), service(service) {
  setFixedSize(643, 497);
  FormDesign::CentreOnScreen(this);
  ListViewTransports->setFixedSize(508, 209);
  const TPages pages = AddMessageGenerationPage();
  ComboBoxDisplay = pages.display;
  Pages = pages.pages;
  GroupBoxMessageGeneration = pages.generation;
  // The page chooser, the two pages (on top of each other) and "Close" at their designed places, not where
  // the profile forms' column would stack them.
  delete layout();
  FormDesign::Place(ComboBoxDisplay, 2, 4, 191, 21);
  FormDesign::Place(Pages, 2, 30, 633, 423);
  FormDesign::Place(ButtonClose, 560, 464, 75, 25);

  QWidget* page = GroupBoxMessageGeneration;
  GroupBoxMessageFormat = GroupBox("Message Format", page, 10, 20, 250, 262);
  QWidget* format = GroupBoxMessageFormat;
  RadioButtonCodeFM63XJJYY =
      PlaceControl(new QRadioButton("Code FM 63-X (JJYY) message", format), 10, 22, 233, 17);
  RadioButtonCodeFM63XIJJVV =
      PlaceControl(new QRadioButton("Code FM 63-XI (JJVV) message", format), 10, 46, 229, 17);
  RadioButtonCodeFM63XJJYY->setChecked(true);
  CheckBoxIncludeSection3 = PlaceControl(new QCheckBox("Include section 3", format), 10, 72, 217, 17);
  CheckBoxIncludeSignificantLevelListing =
      PlaceControl(new QCheckBox("Include significant level listing", format), 10, 93, 217, 17);
  CheckBoxSection4IdentifierGroup =
      PlaceControl(new QCheckBox("In section 4, use group 99999", format), 10, 114, 217, 17);
  LabelShipCallSignLabel = Caption({"Ship call sign", "Ship Call Sign", "Group 99999"}, format, 10, 135, 60, 13);
  EditShipCallSign = PlaceControl(new QLineEdit(format), 10, 150, 145, 21);
  EditShipCallSign->setMaxLength(10);
  LabelGroupsPerLineLabel = Caption({"Number of code groups per line"}, format, 10, 175, 150, 13);
  EditGroupsPerLine = PlaceControl(new QLineEdit(format), 10, 190, 145, 21);
  EditGroupsPerLine->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), EditGroupsPerLine));
  LabelEndOfLineLabel = Caption({"End of line sequence"}, format, 10, 216, 99, 13);
  ComboBoxEndOfLine = PlaceControl(new QComboBox(format), 10, 232, 145, 21);
  ComboBoxEndOfLine->addItems({"<LF> (\\n)", "<CR><LF> (\\r\\n)"});

  GroupBoxInflectionPoints = GroupBox("Significant levels", page, 10, 287, 250, 115);
  QWidget* levels = GroupBoxInflectionPoints;
  LabelMaximumNumberOfPointsLabel = Caption({"Maximum number of levels"}, levels, 10, 25, 126, 13);
  EditMaximumNumberOfPoints = PlaceControl(new QLineEdit(levels), 10, 40, 145, 21);
  EditMaximumNumberOfPoints->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), EditMaximumNumberOfPoints));
  LabelToleranceLabel = Caption({"Tolerance"}, levels, 10, 69, 47, 13);
  EditTolerance = PlaceControl(new QLineEdit(levels), 10, 84, 145, 21);
  EditTolerance->setMaxLength(5);

  connect(ComboBoxDisplay, &QComboBox::currentIndexChanged, this, [this] { ComboBoxDisplayChange(); });
  connect(EditTolerance, &QLineEdit::textChanged, this, [this] { EditToleranceChange(); });
  connect(EditGroupsPerLine, &QLineEdit::textChanged, this, [this] { EditGroupsPerLineChange(); });
  connect(CheckBoxSection4IdentifierGroup, &QCheckBox::toggled, this, [this] { UpdateShipCallSignLabel(); });
  ComboBoxDisplay->setCurrentIndex(0);
  ComboBoxEndOfLine->setCurrentIndex(0);
  Pages->setCurrentWidget(GroupBoxMessageGeneration);
}

void TWMOFM63MessagingConfigurationForm::ComboBoxDisplayChange() {
  Pages->setCurrentWidget(ComboBoxDisplay->currentIndex() != 0 ? static_cast<QWidget*>(GroupBoxDataDestinations)
                                                                : GroupBoxMessageGeneration);
}

void TWMOFM63MessagingConfigurationForm::UpdateShipCallSignLabel() {
  LabelShipCallSignLabel->setText(CheckBoxSection4IdentifierGroup->isChecked() ? "Group 99999" : "Ship Call Sign");
}

bool TWMOFM63MessagingConfigurationForm::IsMarkedInvalid(const QLineEdit* edit) {
  return edit->property("invalid").toBool();
}

void TWMOFM63MessagingConfigurationForm::EditToleranceChange() {
  double value;
  MarkValidity(EditTolerance, ReadTolerance(EditTolerance, value));
}

void TWMOFM63MessagingConfigurationForm::EditGroupsPerLineChange() {
  std::uint32_t value;
  MarkValidity(EditGroupsPerLine,
               ReadWhole(EditGroupsPerLine, kMinimumGroupsPerLine, kMaximumGroupsPerLine, value));
}

void TWMOFM63MessagingConfigurationForm::LoadSettings() {
  TVerudUvizezBasicTextMessagingConfigurationForm::LoadSettings();
  (service.IsCodeFM63X() ? RadioButtonCodeFM63XJJYY : RadioButtonCodeFM63XIJJVV)->setChecked(true);
  ComboBoxEndOfLine->setCurrentIndex(service.IsLineEndCRLF() ? 1 : 0);
  CheckBoxIncludeSection3->setChecked(service.IsSection3Included());
  CheckBoxSection4IdentifierGroup->setChecked(service.IsSection4Group99999());
  UpdateShipCallSignLabel();
  CheckBoxIncludeSignificantLevelListing->setChecked(service.IsSignificantLevelListingIncluded());
  // What the field shows, which its ten characters may cut: the close compares against that.
  EditShipCallSign->setText(QString::fromStdString(Cp1252ToUtf8(service.GetShipCallSign())));
  loadedCallSign = EditShipCallSign->text();
  loadedLevels = QString::number(service.GetMaximumLevels());
  EditMaximumNumberOfPoints->setText(loadedLevels);
  loadedGroups = QString::number(service.GetGroupsPerLine());
  EditGroupsPerLine->setText(loadedGroups);
  loadedTolerance = ToleranceText(service.GetTolerance());
  EditTolerance->setText(loadedTolerance);
}

void TWMOFM63MessagingConfigurationForm::StoreSettings() {
  TVerudUvizezBasicTextMessagingConfigurationForm::StoreSettings();
  RadioButtonCodeFM63XJJYY->isChecked() ? service.SetCodeFM63X() : service.SetCodeFM63XI();
  ComboBoxEndOfLine->currentIndex() == 1 ? service.SetLineEndCRLF() : service.SetLineEndLF();
  service.SetSection3Included(CheckBoxIncludeSection3->isChecked());
  service.SetSection4Group99999(CheckBoxSection4IdentifierGroup->isChecked());
  service.SetSignificantLevelListingIncluded(CheckBoxIncludeSignificantLevelListing->isChecked());
  // A field is stored only when the operator changed it (a number field also only when it holds an accepted
  // value): stored as it stands, a call sign longer than its field's ten characters (a settings file holds
  // any length), which the field shows cut, would lose its end at every close, and a tolerance of more than
  // one decimal (0.25 typed earlier, shown "0.2") would become its shown form at every close, so the
  // messages would keep other inflection points though nobody changed the setting. Nothing is reported: the
  // tolerance and groups fields showed red.
  if (EditShipCallSign->text() != loadedCallSign) service.SetShipCallSign(CallSignBytes(EditShipCallSign));
  std::uint32_t count;
  if (EditMaximumNumberOfPoints->text() != loadedLevels && ReadWhole(EditMaximumNumberOfPoints, 0, kMaximumLevels, count))
    service.SetMaximumLevels(count);
  if (EditGroupsPerLine->text() != loadedGroups && ReadWhole(EditGroupsPerLine, 0, kMaximumGroupsField, count))
    service.SetGroupsPerLine(count);
  double value;
  if (EditTolerance->text() != loadedTolerance && ReadTolerance(EditTolerance, value)) service.SetTolerance(value);
}

namespace {

class CQtWMOFM63Screens : public CWMOFM63Screens {
 public:
  void RunConfigurationForm(CWMOFM63Messaging& service) override {
    TWMOFM63MessagingConfigurationForm form(service);
    form.Execute();
  }
};

CQtWMOFM63Screens fm63Screens;

}  // namespace

void RegisterWMOFM63Screens() { SetWMOFM63Screens(&fm63Screens); }

void UnregisterWMOFM63Screens() {
  if (GetWMOFM63Screens() == &fm63Screens) SetWMOFM63Screens(nullptr);
}
