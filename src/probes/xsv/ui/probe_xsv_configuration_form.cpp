/*
 * Shows the terminal depth and fall-rate coefficients of one XSV configuration in a modal dialog
 * and writes the operator's changes back. Execute sets the mode, loads the controls and runs the
 * dialog; accept then stores what that mode allows. In the full mode a typed coefficient goes
 * straight into the configuration, while the depth choice waits for OK. In the coefficients-only
 * mode typed values wait in the accepted array until OK. The loading flag keeps the form's own
 * filling of the fields from being taken for typing.
 */
#include "probes/xsv/ui/probe_xsv_configuration_form.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMessageBox>
#include <QPalette>
#include <algorithm>
#include <vector>
#include <initializer_list>
#include <cmath>
#include <optional>

#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_message_boxes.h"
#include "foundation/ui/foundation_typed_numbers.h"
#include "foundation/user_interaction.h"
#include "probes/xbt/ui/probe_xbt_configuration_form.h"

namespace {
using Mode = CXSVProbeConfiguration::EditMode;
// Item data standing for "No termination" in the depth list. It cannot be mistaken for a custom
// depth, because SetCustomTerminalDepth refuses negative values.
constexpr int kXsvNoTerminationItem = -1;
// Serve both as the field labels and as the names listed in the message about invalid input.
const char* const kXsvCoefficientCaptions[] = {"Custom Coefficient A", "Custom Coefficient B", "Custom Coefficient C"};
// Used only to measure the value column. It has to repeat the text of the bold labels built in the
// constructor: a longer label missing here would not widen the column.
const char* const kXsvCaptions[] = {"Default Terminal Depth", "Custom Terminal Depth", "Standard Depth =",
                                    "Custom Coefficient A",   "Custom Coefficient B",  "Custom Coefficient C",
                                    "Custom Depth ="};

// Left edge of the values: 160, or where a substitute font's wider bold captions (from 15) end with a 4-pixel
// gap, since at 160 a caption would run under its value and be cut.
int XsvValueColumn(const QFont& font) {
  // Measured in bold because the captions are drawn in bold. A widest caption of 120 pixels gives
  // 139, so the column stays at 160; one of 150 gives 169 and moves it.
  QFont bold = font;
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  int widest = 0;
  for (const char* caption : kXsvCaptions) widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(caption)));
  return std::max(160, 15 + widest + 4);
}

// A value label keeps its designed size, or grows to the least that shows its text whole: in the substitute
// font an equation can run past 150 pixels, and a cut equation reads as another.
void ShowXsvValue(QLabel* label, const QString& text, int designWidth, int designHeight) {
  // The text is set first, since the size hint depends on it. Each call starts again from the
  // designed size, so a label that grew for a long equation shrinks back for a short one.
  label->setText(text);
  const QSize hint = label->sizeHint();
  label->resize(std::max(designWidth, hint.width()), std::max(designHeight, hint.height()));
}

// The caption alone takes the box's bold: every control in it keeps the weight it has.
void BoldCaption(QGroupBox* box) {
  // Works in three passes: note the children's fonts, embolden the box, put the fonts back. A
  // child inherits the font attributes it has not set itself, so the box has to have its children
  // before this is called; one added later would turn bold with it.
  const QList<QWidget*> children = box->findChildren<QWidget*>();
  std::vector<QFont> fonts;
  fonts.reserve(static_cast<std::size_t>(children.size()));
  for (QWidget* child : children) {
    QFont font = child->font();
    font.setBold(font.bold());  // held by the child, not taken from the box
    fonts.push_back(font);
  }
  QFont bold = box->font();
  bold.setBold(true);
  box->setFont(bold);
  for (qsizetype i = 0; i < children.size(); ++i) children[i]->setFont(fonts[static_cast<std::size_t>(i)]);
}

// Gives at most six significant digits, so 1500 shows as "1500" but 6.656325 as "6.65633". Text
// made here can therefore differ from the stored value and should not be read back unless the
// operator typed it.
QString XsvNumber(double v) { return QString::asprintf("%g", v); }
// The font is set before adjustSize, so that the label is sized for bold text. The parent owns the
// label.
QLabel* BoldLabel(const QString& text, QWidget* parent, int x, int y) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->move(x, y);
  label->adjustSize();
  return label;
}
}  // namespace

// Only builds and connects the controls; their values come from LoadFromConfiguration when Execute
// runs. The configuration is held by reference and has to outlive the form.
TXSVProbeConfigurationForm::TXSVProbeConfigurationForm(CXSVProbeConfiguration& configuration, QWidget* parent)
    : QDialog(parent), configuration(configuration) {
  setWindowTitle(QStringLiteral("XSV Probe Configuration"));
  FormDesign::ApplyFormDesign(
      this, {FormDesign::PointFont(QStringLiteral("Tahoma"), 8), FormDesign::Border::SingleFixed,
             FormDesign::NoButtons, QSize(381, 341), FormDesign::Position::ScreenCentre});
  const int valueColumn = XsvValueColumn(font());

  auto* depthBox = new QGroupBox(QStringLiteral("Terminal Depth"), this);
  depthBox->setGeometry(0, 0, 381, 111);
  BoldLabel(QStringLiteral("Default Terminal Depth"), depthBox, 15, 23);
  LabelDefaultTerminalDepth = new QLabel(depthBox);
  LabelDefaultTerminalDepth->move(valueColumn, 23);
  CheckBoxCustomDepth = new QCheckBox(QStringLiteral("Use custom terminal depth"), depthBox);
  CheckBoxCustomDepth->setGeometry(15, 56, 259, 17);
  LabelCustomTerminalDepthLabel = BoldLabel(QStringLiteral("Custom Terminal Depth"), depthBox, 15, 82);
  ComboBoxCustomTerminalDepth = new QComboBox(depthBox);
  ComboBoxCustomTerminalDepth->setGeometry(valueColumn, 78, 135, 24);
  ComboBoxCustomTerminalDepth->setFont(FormDesign::PointFont(QStringLiteral("Tahoma"), 10));
  // Depths are stored as int item data, 100 to 2000 in steps of 100. SelectDepth looks them up by
  // an int key, and StoreToConfiguration tells the no-termination marker by its int type.
  for (int depth = 100; depth <= 2000; depth += 100) ComboBoxCustomTerminalDepth->addItem(QString::number(depth), depth);
  ComboBoxCustomTerminalDepth->addItem(QStringLiteral("No termination"), kXsvNoTerminationItem);
  // This selection remains when the configuration uses a standard depth that no item carries.
  ComboBoxCustomTerminalDepth->setCurrentIndex(ComboBoxCustomTerminalDepth->findData(1500));

  auto* rateBox = new QGroupBox(QStringLiteral("Drop Rate Equation"), this);
  rateBox->setGeometry(0, 111, 381, 188);
  BoldLabel(QStringLiteral("Standard Depth ="), rateBox, 15, 24);
  LabelStandardDepthEquation = new QLabel(rateBox);
  LabelStandardDepthEquation->setGeometry(valueColumn, 24, 150, 13);
  CheckBoxCalculateCustom = new QCheckBox(QStringLiteral("Calculate depth using custom coefficients"), rateBox);
  CheckBoxCalculateCustom->setGeometry(15, 51, 259, 17);
  const int tops[] = {78, 102, 127};
  for (int i = 0; i < 3; ++i) {
    LabelCustomDepthCoefficientLabel[i] = BoldLabel(QString::fromLatin1(kXsvCoefficientCaptions[i]), rateBox, 15, tops[i] + 3);
    // With the column at 160 the label is 141 wide and ends at 156, so the right-aligned caption
    // stops 4 pixels before its field.
    LabelCustomDepthCoefficientLabel[i]->setFixedWidth(valueColumn - 15 - 4);
    LabelCustomDepthCoefficientLabel[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditCustomDepthCoefficient[i] = new QLineEdit(rateBox);
    // 57 pixels, or what shows a standard coefficient such as -0.001476 whole in the substitute font: a cut
    // text would read as another coefficient.
    const int width = std::max(57, EditCustomDepthCoefficient[i]->fontMetrics().horizontalAdvance(QStringLiteral("-0.001476")) + 10);
    EditCustomDepthCoefficient[i]->setGeometry(valueColumn, tops[i], width, 21);
    connect(EditCustomDepthCoefficient[i], &QLineEdit::textChanged, this, [this, i] { CustomCoefficientChange(i); });
  }
  LabelCustomEquationLabel = BoldLabel(QStringLiteral("Custom Depth ="), rateBox, 15, 159);
  LabelCustomEquation = new QLabel(rateBox);
  LabelCustomEquation->setGeometry(valueColumn, 159, 150, 13);
  QFont bold = LabelCustomEquation->font();
  bold.setBold(true);
  LabelCustomEquation->setFont(bold);
  // Called once both boxes have all their controls, as BoldCaption protects only the children it
  // finds.
  BoldCaption(depthBox);
  BoldCaption(rateBox);

  ButtonSetDefault = new QPushButton(QStringLiteral("Set Default"), this);
  ButtonSetDefault->setGeometry(142, 308, 75, 25);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonOK->setGeometry(220, 308, 75, 25);
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonCancel->setGeometry(298, 308, 75, 25);
  // QDialog::accept is virtual, so the click reaches this form's accept, which may refuse to
  // close.
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The configuration goes back to the model's standard values at once, and the controls show them.
  connect(ButtonSetDefault, &QPushButton::clicked, this, [this] {
    // The reload also empties the accepted coefficients; kept, they would be stored over the
    // defaults at OK in the coefficients-only mode.
    this->configuration.SetDefaults();
    LoadFromConfiguration();
  });
  connect(CheckBoxCustomDepth, &QCheckBox::toggled, this, [this] { CheckBoxCustomDepthClick(); });
  connect(CheckBoxCalculateCustom, &QCheckBox::toggled, this, [this] { CheckBoxCalculateCustomClick(); });
}

QString TXSVProbeConfigurationForm::ComposeCaption(bool readOnly) const {
  QString text = QStringLiteral("XSV Probe Configuration");
  const std::string name = configuration.GetName();
  if (!name.empty()) text += QStringLiteral(" - ") + QString::fromStdString(name);
  if (readOnly) text += QStringLiteral(" (Read-only)");
  return text;
}

// A custom depth that no item carries (a stored 850 m) is shown as it is in an item of its own: left on the
// list's selection, an OK without a change would make a probe set to end at 850 m end at 1500 m.
void TXSVProbeConfigurationForm::SelectDepth(double depth) {
  // The key stays invalid unless the depth is one of the built-in items: 1500 gives the int key
  // 1500, while 850 leaves a remainder of 50 and gets none.
  QVariant key;
  if (depth == kNoTerminationDepth)
    key = kXsvNoTerminationItem;
  else if (depth == std::trunc(depth) && depth >= 100 && depth <= 2000 && std::fmod(depth, 100) == 0)
    key = static_cast<int>(depth);
  if (key.isValid()) {
    ComboBoxCustomTerminalDepth->setCurrentIndex(ComboBoxCustomTerminalDepth->findData(key));
    return;
  }
  // An item added by an earlier load is found again here, so loading the same depth twice does not
  // add it twice.
  int index = ComboBoxCustomTerminalDepth->findData(depth);
  if (index < 0) {
    ComboBoxCustomTerminalDepth->addItem(XsvNumber(depth), depth);
    index = ComboBoxCustomTerminalDepth->count() - 1;
  }
  ComboBoxCustomTerminalDepth->setCurrentIndex(index);
}

void TXSVProbeConfigurationForm::CheckBoxCustomDepthClick() {
  const bool customDepth = CheckBoxCustomDepth->isChecked();
  LabelCustomTerminalDepthLabel->setEnabled(customDepth);
  ComboBoxCustomTerminalDepth->setEnabled(customDepth);
}

void TXSVProbeConfigurationForm::CheckBoxCalculateCustomClick() {
  const bool readOnly = mode == Mode::ReadOnly;
  // The labels and the equation follow the check box alone, so a read-only view still shows custom
  // coefficients as in use. Only the fields also depend on the mode.
  const bool custom = CheckBoxCalculateCustom->isChecked();
  for (int i = 0; i < 3; ++i) {
    LabelCustomDepthCoefficientLabel[i]->setEnabled(custom);
    // Nothing typed in the read-only view can reach a configuration.
    EditCustomDepthCoefficient[i]->setEnabled(custom && !readOnly);
    PaintEdit(EditCustomDepthCoefficient[i], custom ? QPalette::Base : QPalette::Button);
  }
  LabelCustomEquationLabel->setEnabled(custom);
  LabelCustomEquation->setEnabled(custom);
}

// Setting the text fires textChanged for each field, so the caller has to have the loading flag
// set.
void TXSVProbeConfigurationForm::ShowCoefficients(double a, double b, double c) {
  const double values[] = {a, b, c};
  for (int i = 0; i < 3; ++i) EditCustomDepthCoefficient[i]->setText(XsvNumber(values[i]));
  ShowXsvValue(LabelCustomEquation, FormatEquation(a, b, c), 150, 13);
}

// Overwrites the field's Base colour with the application's colour for the role. Button gives the
// grey of an unused field, and Base restores the normal look and removes a red mark.
void TXSVProbeConfigurationForm::PaintEdit(QLineEdit* edit, QPalette::ColorRole role) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, QApplication::palette().color(role));
  edit->setPalette(palette);
}

void TXSVProbeConfigurationForm::MarkRefused(QLineEdit* edit) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, Qt::red);
  edit->setPalette(palette);
}

// The full edit works on a working copy, which takes each coefficient as it is typed; in the drop's own
// configuration (the coefficients-only edit) an accepted coefficient waits for OK.
void TXSVProbeConfigurationForm::CustomCoefficientChange(int index) {
  // Without this, filling the fields would store the displayed standard coefficients as custom
  // ones, rounded to six digits, and the configuration would no longer count as using the standard
  // set.
  if (loading) return;
  double value = 0.0;
  bool taken = ReadNumber(EditCustomDepthCoefficient[index], value);
  if (taken && mode == Mode::Full) {
    taken = index == 0   ? configuration.SetCustomCoefficientA(value)
            : index == 1 ? configuration.SetCustomCoefficientB(value)
                         : configuration.SetCustomCoefficientC(value);
  } else if (taken) {
    // Outside the full mode only the range is tested and the configuration stays untouched: 100 is
    // taken, -100 is refused.
    taken = CXSVProbeConfiguration::IsValidCoefficient(value);
  }
  if (!taken) {
    MarkRefused(EditCustomDepthCoefficient[index]);
    return;
  }
  if (mode != Mode::Full) accepted[index] = value;
  // Starts from the configuration and lays the waiting values over it. If B is 5 in the
  // configuration and 5.2 was typed, a later change of C still shows 5.2 for B. In the full mode
  // nothing waits, as the setter has already stored the value.
  double shown[] = {configuration.GetFallRateCoefficientA(), configuration.GetFallRateCoefficientB(),
                    configuration.GetFallRateCoefficientC()};
  for (int i = 0; i < 3; ++i)
    if (accepted[i]) shown[i] = *accepted[i];
  shown[index] = value;
  ShowXsvValue(LabelCustomEquation, FormatEquation(shown[0], shown[1], shown[2]), 150, 13);
  PaintEdit(EditCustomDepthCoefficient[index], QPalette::Base);
}

void TXSVProbeConfigurationForm::LoadFromConfiguration() {
  loading = true;
  ShowXsvValue(LabelDefaultTerminalDepth, XsvNumber(configuration.GetStandardTerminalDepth()) + QStringLiteral(" meters"), 0, 0);
  CheckBoxCustomDepth->setChecked(!configuration.UsesStandardTerminalDepth());
  if (configuration.UsesStandardTerminalDepth()) {
    // The list shows the standard depth where an item carries it; else it keeps its selection.
    const double depth = configuration.GetTerminalDepth();
    // The lookup uses the truncated depth, so the next line also requires a whole number: 1500.5
    // would find the 1500 item but must not select it.
    const int item = ComboBoxCustomTerminalDepth->findData(static_cast<int>(std::trunc(depth)));
    if (depth == std::trunc(depth) && item >= 0) ComboBoxCustomTerminalDepth->setCurrentIndex(item);
  } else {
    SelectDepth(configuration.GetTerminalDepth());
  }
  ShowXsvValue(LabelStandardDepthEquation,
               FormatEquation(configuration.GetStandardCoefficientA(), configuration.GetStandardCoefficientB(),
                              configuration.GetStandardCoefficientC()),
               150, 13);
  CheckBoxCalculateCustom->setChecked(!configuration.UsesStandardCoefficients());
  ShowCoefficients(configuration.GetFallRateCoefficientA(), configuration.GetFallRateCoefficientB(),
                   configuration.GetFallRateCoefficientC());
  // Values left from an earlier load would otherwise appear in the equation and be stored at OK.
  for (std::optional<double>& value : accepted) value.reset();
  // Called directly because toggled fires only when a check box changes state. A box that already
  // had the right state would leave its controls enabled or painted for the previous configuration
  // or mode.
  CheckBoxCustomDepthClick();
  CheckBoxCalculateCustomClick();
  loading = false;
}

void TXSVProbeConfigurationForm::StoreToConfiguration() {
  if (CheckBoxCustomDepth->isChecked()) {
    const QVariant item = ComboBoxCustomTerminalDepth->currentData();
    // Without a current item the data is invalid, and the configuration keeps the depth it had.
    if (item.isValid()) {
      // The int marker becomes the no-termination value, and other data is used as a number: the
      // int 1500 gives 1500.0, and an added item's 850.0 passes unchanged.
      const double depth = item.typeId() == QMetaType::Int && item.toInt() == kXsvNoTerminationItem ? kNoTerminationDepth
                                                                                                 : item.toDouble();
      configuration.SetCustomTerminalDepth(depth);
    }
  } else {
    configuration.UseStandardTerminalDepth();
  }
  // When checked, the working copy took every accepted coefficient as it was typed.
  if (!CheckBoxCalculateCustom->isChecked()) configuration.UseStandardCoefficients();
}

// A coefficient the operator did not change has no entry here, so it keeps its stored value, or
// stays standard, instead of taking on the rounded text of its field.
void TXSVProbeConfigurationForm::StoreAcceptedCoefficients() {
  if (accepted[0]) configuration.SetCustomCoefficientA(*accepted[0]);
  if (accepted[1]) configuration.SetCustomCoefficientB(*accepted[1]);
  if (accepted[2]) configuration.SetCustomCoefficientC(*accepted[2]);
}

// Shares the XBT form's formatter, so a change to the equation text there shows here as well.
QString TXSVProbeConfigurationForm::FormatEquation(double a, double b, double c) {
  return TXBTProbeConfigurationForm::FormatDepthEquation(a, b, c);
}

bool TXSVProbeConfigurationForm::ReadNumber(const QLineEdit* edit, double& value) {
  // On text that is not a number the caller's value is left as it was.
  const std::optional<double> v = ParseTypedNumber(edit->text());
  if (v) value = *v;
  return v.has_value();
}

bool TXSVProbeConfigurationForm::ValidateCoefficients(QString& list) {
  if (!CheckBoxCalculateCustom->isChecked()) return true;
  // The length is compared with this starting value, so the result tells whether this call added a
  // name, even when the caller's list already held some.
  const int before = list.size();
  double value = 0.0;
  for (int i = 0; i < 3; ++i)
    if (!ReadNumber(EditCustomDepthCoefficient[i], value))
      list += QString::fromLatin1(kXsvCoefficientCaptions[i]) + QLatin1Char('\n');
  return list.size() == before;
}

bool TXSVProbeConfigurationForm::Validate() {
  QString list;
  if (ValidateCoefficients(list)) return true;
  QMessageBox::critical(this, FoundationUi::ProgramTitleText(),
                        QStringLiteral("The following fields have invalid input:\n\n") + list);
  return false;
}

// Returning before QDialog::accept keeps the dialog open for a correction. In the read-only mode
// OK stores nothing and just closes.
void TXSVProbeConfigurationForm::accept() {
  if (mode == Mode::Full) {
    if (!Validate()) return;
    StoreToConfiguration();
  } else if (mode == Mode::CoefficientsOnly) {
    StoreAcceptedCoefficients();
  }
  QDialog::accept();
}

bool TXSVProbeConfigurationForm::Execute(CXSVProbeConfiguration::EditMode editMode) {
  // Has to precede the load, which enables the coefficient fields according to the mode.
  mode = editMode;
  setWindowTitle(ComposeCaption(mode == Mode::ReadOnly));
  LoadFromConfiguration();
  CheckBoxCustomDepth->setEnabled(mode == Mode::Full);
  CheckBoxCalculateCustom->setEnabled(mode != Mode::ReadOnly);
  ButtonSetDefault->setEnabled(mode != Mode::ReadOnly);
  // Runs modally until the dialog closes; by then accept has stored the changes, and Cancel gives
  // false.
  const bool ok = exec() == QDialog::Accepted;
  for (QWidget* control : std::initializer_list<QWidget*>{CheckBoxCustomDepth, CheckBoxCalculateCustom, ButtonSetDefault})
    control->setEnabled(true);
  return ok;
}

void RegisterXSVProbeConfigurationScreens() {
  // The lambda captures nothing, as it has to convert to the plain function pointer Editor. A new
  // form is built for each call, so no mode or accepted value carries over from one dialog to the
  // next.
  CXSVProbeConfiguration::SetEditor([](CXSVProbeConfiguration& configuration, CXSVProbeConfiguration::EditMode mode) {
    TXSVProbeConfigurationForm form(configuration);
    return form.Execute(mode);
  });
}
