/*
 * Edits or shows a probe configuration in one dialog with three entry methods: full editing,
 * read-only viewing and editing for a drop. Each sets the caption, fills the fields through
 * ShowConfiguration and runs exec; the storing and validating flags tell accept what OK has to do.
 * Typing changes just colours and the equation preview, while the typed numbers are stored in
 * accept. Full editing then calls ApplyToConfiguration for the depth choice and the custom
 * coefficients switch. Filling mutes the text handlers while the fields are loaded.
 */
#include "probes/xbt/ui/probe_xbt_configuration_form.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QVBoxLayout>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "probes/xbt/probe_xbt_configuration.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_typed_numbers.h"
#include "probes/xbt/probe_xbt_drop.h"

namespace {
// Item data for the entry without a depth. It is an int, and ApplyToConfiguration checks that type
// to tell it from a stored depth, which is kept as a double.
constexpr int kNoTerminationItem = -1;
constexpr double kNoSelectionDepth = 9999999.0;  // what the list's object reads as while nothing is selected
const char* const kCoefficientCaptions[] = {"Custom Coefficient A", "Custom Coefficient B", "Custom Coefficient C"};

// Gives up to six significant digits without trailing zeros, so 1500.0 reads 1500. Labels use this
// form with a decimal point, while the edits use EditNumber, which follows the desktop's format.
QString XbtNumber(double v) { return QString::asprintf("%g", v); }

// A number for an edit, in the format ReadNumber reads back.
QString EditNumber(double v, char format, int precision) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(v, format, precision);
}

// What each setter accepts.
bool IsCoefficient(double v) { return v >= -100 && v <= 100; }
bool IsSalinity(double v) { return v >= 0 && v <= 100; }
bool IsNoiseThreshold(double v) { return v >= 0 && v <= 10; }
// Cut toward zero, as the window is stored: 9.7 is the window 9.
bool IsAveragingWindow(double v) {
  // The range test has to come before the cast, because casting a negative, huge or NaN double to
  // an unsigned integer is undefined. The odd windows 1 to 21 pass: 21.9 is cut to 21 and
  // accepted, 8.5 is cut to 8 and refused, 22 fails the range.
  if (!(v >= 1 && v < 22)) return false;
  return static_cast<std::uint32_t>(v) % 2 == 1;
}

// A field and the caption its row shows are enabled together.
void EnableWithCaption(QWidget* field, bool on) {
  // The field needs a parent widget that already has its layout, since both are used without a
  // null test. A layout that is no form layout, or a row without a caption, leaves just the field
  // changed.
  field->setEnabled(on);
  if (auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout()))
    if (QWidget* caption = form->labelForField(field)) caption->setEnabled(on);
}
}  // namespace

TXBTProbeConfigurationForm::TXBTProbeConfigurationForm(CXBTProbeConfiguration& configuration, QWidget* parent)
    : QDialog(parent), configuration(configuration) {
  setWindowTitle(QStringLiteral("XBT Probe Configuration"));
  auto* layout = new QVBoxLayout(this);

  auto* depthBox = new QGroupBox(QStringLiteral("Terminal Depth"), this);
  auto* depthForm = new QFormLayout(depthBox);
  LabelDefaultTerminalDepth = new QLabel(depthBox);
  depthForm->addRow(QStringLiteral("Default Terminal Depth"), LabelDefaultTerminalDepth);
  CheckBoxCustomDepth = new QCheckBox(QStringLiteral("Use custom terminal depth"), depthBox);
  depthForm->addRow(CheckBoxCustomDepth);
  ComboBoxCustomTerminalDepth = new QComboBox(depthBox);
  // The depths 100 to 2000 in steps of 100 carry their value as an int. The list starts at 1500,
  // and SelectDepth leaves that in place when a standard depth has no item of its own.
  for (int depth = 100; depth <= 2000; depth += 100) ComboBoxCustomTerminalDepth->addItem(QString::number(depth), depth);
  ComboBoxCustomTerminalDepth->addItem(QStringLiteral("No termination"), kNoTerminationItem);
  ComboBoxCustomTerminalDepth->setCurrentIndex(ComboBoxCustomTerminalDepth->findData(1500));
  depthForm->addRow(QStringLiteral("Custom Terminal Depth"), ComboBoxCustomTerminalDepth);
  // The check box starts unticked, and setting it to unticked again emits no toggled signal, so
  // the disabled state has to be set by hand here. The coefficient rows below need the same.
  EnableWithCaption(ComboBoxCustomTerminalDepth, false);
  layout->addWidget(depthBox);

  auto* rateBox = new QGroupBox(QStringLiteral("Drop Rate Equation"), this);
  auto* rateForm = new QFormLayout(rateBox);
  LabelStandardDepthEquation = new QLabel(rateBox);
  rateForm->addRow(QStringLiteral("Standard Depth ="), LabelStandardDepthEquation);
  LabelIGOSSDepthEquation = new QLabel(rateBox);
  LabelIGOSSDepthEquationLabel = new QLabel(QStringLiteral("IGOSS Depth ="), rateBox);
  rateForm->addRow(LabelIGOSSDepthEquationLabel, LabelIGOSSDepthEquation);
  CheckBoxCalculateCustom = new QCheckBox(QStringLiteral("Calculate depth using custom coefficients"), rateBox);
  rateForm->addRow(CheckBoxCalculateCustom);
  for (int i = 0; i < 3; ++i) {
    EditCustomDepthCoefficient[i] = new QLineEdit(rateBox);
    rateForm->addRow(QString::fromLatin1(kCoefficientCaptions[i]), EditCustomDepthCoefficient[i]);
    EnableWithCaption(EditCustomDepthCoefficient[i], false);
    // Only the preview and the edit's colour follow the typing; the coefficient is stored on OK.
    connect(EditCustomDepthCoefficient[i], &QLineEdit::textChanged, this, [this, i] { CustomCoefficientChange(i); });
  }
  LabelCustomEquation = new QLabel(rateBox);
  rateForm->addRow(QStringLiteral("Custom Depth ="), LabelCustomEquation);
  EnableWithCaption(LabelCustomEquation, false);
  layout->addWidget(rateBox);

  auto* settingsBox = new QGroupBox(QStringLiteral("Salinity/Averaging"), this);
  auto* settingsForm = new QFormLayout(settingsBox);
  EditSalinity = new QLineEdit(settingsBox);
  EditNoiseThreshold = new QLineEdit(settingsBox);
  EditAveragingWindow = new QLineEdit(settingsBox);
  settingsForm->addRow(QStringLiteral("Salinity (ppt)"), EditSalinity);
  settingsForm->addRow(QStringLiteral("Noise Threshold"), EditNoiseThreshold);
  settingsForm->addRow(QStringLiteral("Averaging Window"), EditAveragingWindow);
  layout->addWidget(settingsBox);

  // Pairs each edit with the test that decides its colour. The lambda copies both pointers,
  // because this array is gone once the constructor returns.
  const std::pair<QLineEdit*, bool (*)(double)> settings[] = {
      {EditSalinity, IsSalinity}, {EditNoiseThreshold, IsNoiseThreshold}, {EditAveragingWindow, IsAveragingWindow}};
  for (const auto& setting : settings)
    connect(setting.first, &QLineEdit::textChanged, this, [this, edit = setting.first, accepts = setting.second] {
      if (Filling) return;
      double v = 0;
      MarkAccepted(edit, ReadNumber(edit, v) && accepts(v));
    });

  auto* buttons = new QHBoxLayout;
  ButtonSetDefault = new QPushButton(QStringLiteral("Set Defaults"), this);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonOK->setDefault(true);
  buttons->addWidget(ButtonSetDefault);
  buttons->addStretch();
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);
  // The equation labels and the edits take the width of their texts, and the dialog grows past its design
  // size to hold them: at 150 and 50 pixels "0 + 6.472*t - 0.00216*t^2" and "-0.00216" would be cut and
  // read as other coefficients.
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(13), FormDesign::Border::SingleFixed, FormDesign::NoButtons, QSize(345, 469),
             FormDesign::Position::ScreenCentre});
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The defaults go into the configuration at once, before OK, and the refill replaces whatever
  // was typed. The this-> is needed: the bare name would mean the constructor's parameter, which
  // the lambda does not capture.
  connect(ButtonSetDefault, &QPushButton::clicked, this, [this] {
    this->configuration.ResetToDefaults();
    ShowConfiguration();
  });
  // The isEnabled test keeps the depth list off while the check box itself is disabled, as it is
  // when editing for a drop.
  connect(CheckBoxCustomDepth, &QCheckBox::toggled, this,
          [this](bool on) { EnableWithCaption(ComboBoxCustomTerminalDepth, on && CheckBoxCustomDepth->isEnabled()); });
  connect(CheckBoxCalculateCustom, &QCheckBox::toggled, this, [this] { CheckBoxCalculateCustomClick(); });
}

QString TXBTProbeConfigurationForm::GetCaptionText(bool readOnly) const {
  QString text = QStringLiteral("XBT Probe Configuration");
  const std::string name = configuration.GetName();
  if (!name.empty()) text += QStringLiteral(" - ") + QString::fromStdString(name);
  if (readOnly) text += QStringLiteral(" (Read-only)");
  return text;
}

QString TXBTProbeConfigurationForm::FormatDepthEquation(double a, double b, double c) {
  const QChar bullet(0x2219);
  const QChar squared(0x00B2);
  // The signs of b and c become the operators and their magnitudes follow, so 0, 6.472 and
  // -0.00216 give "0 + 6.472∙t - 0.00216∙t²" and not "+ -0.00216". The first coefficient keeps its
  // own sign.
  return XbtNumber(a) + QLatin1Char(' ') + QLatin1Char(b < 0 ? '-' : '+') + QLatin1Char(' ') + XbtNumber(std::fabs(b)) + bullet +
         QLatin1Char('t') + QLatin1Char(' ') + QLatin1Char(c < 0 ? '-' : '+') + QLatin1Char(' ') + XbtNumber(std::fabs(c)) +
         bullet + QLatin1Char('t') + squared;
}

bool TXBTProbeConfigurationForm::ReadNumber(const QLineEdit* edit, double& value) {
  const std::optional<double> number = ParseDesktopNumber(edit->text());
  // On failure value is left untouched, so a caller has to test the result before using it.
  if (!number) return false;
  value = *number;
  return true;
}

// The equation labels and the edits take the width of their texts, and the fixed dialog grows past its design
// size to hold them: at 150 and 50 pixels "0 + 6.472*t - 0.00216*t^2" and "-0.00216" would be cut and read as
// other coefficients.
void TXBTProbeConfigurationForm::FitToTexts() {
  // Polishing first gives the widgets their final fonts and styles, and invalidating drops the
  // layout's cached sizes, so the hint below is measured from the current texts.
  ensurePolished();
  if (QLayout* grid = layout()) {
    grid->invalidate();
    grid->activate();
  }
  // The dialog can grow but not shrink: at 345 by 469, a hint of 380 by 450 gives 380 by 469. A
  // shorter equation later leaves the width as it is.
  setFixedSize(size().expandedTo(minimumSizeHint()));
}

void TXBTProbeConfigurationForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitToTexts();  // the texts are measured as shown
}

void TXBTProbeConfigurationForm::MarkAccepted(QLineEdit* edit, bool accepted) {
  QPalette palette = edit->palette();
  // The normal colour comes from the application's palette, because the edit's own palette may
  // still hold the red of an earlier refusal.
  palette.setColor(QPalette::Base, accepted ? QApplication::palette(edit).color(QPalette::Base) : QColor(Qt::red));
  edit->setPalette(palette);
}

void TXBTProbeConfigurationForm::CustomCoefficientChange(int which) {
  // While the fields are being filled, a half-loaded set of coefficients would otherwise show an
  // equation mixing old and new values.
  if (Filling) return;
  double v = 0;
  const bool accepted = ReadNumber(EditCustomDepthCoefficient[which], v) && IsCoefficient(v);
  // The preview keeps the last accepted value of each coefficient. Typing 150 into B shows 1, then
  // 15; the third digit passes the limit of 100, so the edit turns red and the equation stays at
  // 15.
  if (accepted) {
    previewCoefficients[which] = v;
    LabelCustomEquation->setText(
        FormatDepthEquation(previewCoefficients[0], previewCoefficients[1], previewCoefficients[2]));
    FitToTexts();
  }
  MarkAccepted(EditCustomDepthCoefficient[which], accepted);
}

void TXBTProbeConfigurationForm::CheckBoxCalculateCustomClick() {
  // ShowConfiguration also calls this directly, since toggled is not emitted when the box already
  // has the wanted state.
  const bool on = CheckBoxCalculateCustom->isChecked() && CheckBoxCalculateCustom->isEnabled();
  for (QLineEdit* edit : EditCustomDepthCoefficient) {
    EnableWithCaption(edit, on);
    QPalette palette = edit->palette();
    // The switched-off edits take the button colour so that they look inactive; either colour
    // replaces a red mark left by an earlier refusal.
    palette.setColor(QPalette::Base, QApplication::palette(edit).color(on ? QPalette::Base : QPalette::Button));
    edit->setPalette(palette);
  }
  EnableWithCaption(LabelCustomEquation, on);
}

// A custom depth that no item carries (one from a stored drop) is shown as it is, in an item of its own:
// selecting another item would have OK overwrite the stored depth with one nobody chose. A standard depth
// that no item carries leaves the selection as it is.
void TXBTProbeConfigurationForm::SelectDepth(double depth) {
  // The key stays invalid for a depth that no built-in item carries. 1500.0 becomes the int key
  // 1500, while 850 and 2100 get no key and go on to the code below.
  QVariant key;
  if (depth == kNoTerminationDepth)
    key = kNoTerminationItem;
  else if (depth == std::trunc(depth) && depth >= 100 && depth <= 2000 && std::fmod(depth, 100) == 0)
    key = static_cast<int>(depth);
  if (key.isValid()) {
    ComboBoxCustomTerminalDepth->setCurrentIndex(ComboBoxCustomTerminalDepth->findData(key));
    return;
  }
  if (configuration.UsesStandardTerminalDepth()) return;
  // An item added by an earlier call is looked up first, so refilling the dialog does not add the
  // same depth twice.
  int index = ComboBoxCustomTerminalDepth->findData(depth);
  if (index < 0) {
    ComboBoxCustomTerminalDepth->addItem(XbtNumber(depth), depth);
    index = ComboBoxCustomTerminalDepth->count() - 1;
  }
  ComboBoxCustomTerminalDepth->setCurrentIndex(index);
}

void TXBTProbeConfigurationForm::ShowConfiguration() {
  // setText emits textChanged before it returns, so the flag has to stay set until the last edit
  // is filled. The check box handlers do not test it and still run.
  Filling = true;
  LabelDefaultTerminalDepth->setText(XbtNumber(configuration.GetStandardTerminalDepth()) + QStringLiteral(" meters"));
  CheckBoxCustomDepth->setChecked(!configuration.UsesStandardTerminalDepth());
  // Set here as well as in the toggled handler, which does not run when setChecked changes
  // nothing.
  EnableWithCaption(ComboBoxCustomTerminalDepth, CheckBoxCustomDepth->isChecked() && CheckBoxCustomDepth->isEnabled());
  SelectDepth(configuration.GetTerminalDepth());
  LabelStandardDepthEquation->setText(FormatDepthEquation(configuration.GetStandardCoefficientA(),
                                                          configuration.GetStandardCoefficientB(),
                                                          configuration.GetStandardCoefficientC()));
  const bool distinct = configuration.HasDistinctIGOSSCoefficients();
  LabelIGOSSDepthEquationLabel->setEnabled(distinct);
  LabelIGOSSDepthEquation->setEnabled(distinct);
  LabelIGOSSDepthEquation->setText(distinct ? FormatDepthEquation(configuration.GetIGOSSCoefficientA(),
                                                                  configuration.GetIGOSSCoefficientB(),
                                                                  configuration.GetIGOSSCoefficientC())
                                            : QStringLiteral("N/A"));
  CheckBoxCalculateCustom->setChecked(!configuration.UsesStandardCoefficients());
  CheckBoxCalculateCustomClick();
  const double coefficients[] = {configuration.GetFallRateCoefficientA(), configuration.GetFallRateCoefficientB(),
                                 configuration.GetFallRateCoefficientC()};
  for (int i = 0; i < 3; ++i) {
    EditCustomDepthCoefficient[i]->setText(EditNumber(coefficients[i], 'g', 6));
    // The muted handler does not update the preview, so its values are loaded here; otherwise the
    // first edit of one coefficient would combine it with stale values of the other two.
    previewCoefficients[i] = coefficients[i];
  }
  LabelCustomEquation->setText(FormatDepthEquation(coefficients[0], coefficients[1], coefficients[2]));
  EditSalinity->setText(EditNumber(configuration.GetSalinity(), 'f', 1));
  EditNoiseThreshold->setText(EditNumber(configuration.GetStoredNoiseThreshold(), 'f', 1));
  EditAveragingWindow->setText(QString::asprintf("%u", configuration.GetAveragingWindow()));
  // The colour handlers were muted too, so a red mark from before Set Defaults has to be removed
  // here. The coefficient edits got their colour from CheckBoxCalculateCustomClick above.
  for (QLineEdit* edit : {EditSalinity, EditNoiseThreshold, EditAveragingWindow}) MarkAccepted(edit, true);
  FitToTexts();
  Filling = false;
}

void TXBTProbeConfigurationForm::ApplyToConfiguration() {
  // Runs after exec has ended with OK, when accept has already stored the typed numbers. What is
  // left are the choices that are not typed: the depth, and whether custom coefficients apply at
  // all.
  if (CheckBoxCustomDepth->isChecked()) {
    const QVariant item = ComboBoxCustomTerminalDepth->currentData();
    double depth = kNoSelectionDepth;
    // The data is invalid when nothing is selected, and the depth then keeps its preset value. The
    // type test matters because toInt rounds: a stored depth such as -1.2, held as a double, would
    // otherwise be taken for the no termination entry.
    if (item.isValid())
      depth = item.toInt() == kNoTerminationItem && item.typeId() == QMetaType::Int ? kNoTerminationDepth
                                                                                     : item.toDouble();
    configuration.SetCustomTerminalDepth(depth);
  } else {
    configuration.UseStandardTerminalDepth();
  }
  if (!CheckBoxCalculateCustom->isChecked()) configuration.ClearCustomCoefficients();
}

bool TXBTProbeConfigurationForm::CheckFields(QString& list) {
  const int before = list.size();
  auto check = [&list](QLineEdit* edit, const char* caption) {
    double v = 0;
    if (!ReadNumber(edit, v)) list += QString::fromLatin1(caption) + QLatin1Char('\n');
  };
  // Coefficients are checked just while their box is ticked, so unreadable text in a disabled edit
  // cannot block OK.
  if (CheckBoxCalculateCustom->isChecked())
    for (int i = 0; i < 3; ++i) check(EditCustomDepthCoefficient[i], kCoefficientCaptions[i]);
  // These checks ask whether the text is a number, not whether it is in range. A salinity of 150
  // is red but passes here, and StoreTypedValues leaves it to the setter.
  check(EditSalinity, "Salinity (ppt)");
  check(EditNoiseThreshold, "Noise Threshold");
  check(EditAveragingWindow, "Averaging Window");
  return list.size() == before;
}

bool TXBTProbeConfigurationForm::Validate() {
  QString list;
  if (CheckFields(list)) return true;
  QMessageBox::critical(this, windowTitle(), QStringLiteral("The following fields have invalid input:\n\n") + list);
  return false;
}

void TXBTProbeConfigurationForm::StoreTypedValues() {
  // Each field reads as a number here (Validate); each setter takes what it accepts, as it would have while
  // typing, and a refused value (red) leaves the one stored.
  double value = 0;
  if (CheckBoxCalculateCustom->isChecked()) {
    // The setters stand in the order A, B, C, matching the edits and their captions.
    bool (CXBTProbeConfiguration::*const setters[])(double) = {&CXBTProbeConfiguration::SetCustomCoefficientA,
                                                                &CXBTProbeConfiguration::SetCustomCoefficientB,
                                                                &CXBTProbeConfiguration::SetCustomCoefficientC};
    for (int i = 0; i < 3; ++i)
      if (ReadNumber(EditCustomDepthCoefficient[i], value)) (configuration.*setters[i])(value);
  }
  if (ReadNumber(EditSalinity, value)) configuration.SetSalinity(value);
  if (ReadNumber(EditNoiseThreshold, value)) configuration.SetNoiseThreshold(value);
  // The window is tested before the cast because its setter takes an unsigned integer: -3 has no
  // defined conversion, while 9.7 is stored as 9.
  if (ReadNumber(EditAveragingWindow, value) && IsAveragingWindow(value))
    configuration.SetAveragingWindow(static_cast<std::uint32_t>(value));
}

void TXBTProbeConfigurationForm::accept() {
  // Full editing lists the texts that are no number together and stays open; numbers are then stored.
  if (storing) {
    // Validation comes before any storing, so a list with one unreadable field leaves the
    // configuration without a partial update. With both flags off, as in read-only viewing, OK
    // just closes the dialog.
    if (validating && !Validate()) return;
    StoreTypedValues();
  }
  QDialog::accept();
}

bool TXBTProbeConfigurationForm::ExecuteEdit() {
  setWindowTitle(GetCaptionText(false));
  ShowConfiguration();
  // The flags have to be set before exec, because accept runs inside it, and they are reset once
  // it returns.
  storing = validating = true;
  const bool ok = exec() == QDialog::Accepted;
  storing = validating = false;
  // Cancel skips this step, and accept has not run either, so neither the typed numbers nor the
  // depth choice reach the configuration.
  if (ok) ApplyToConfiguration();
  return ok;
}

bool TXBTProbeConfigurationForm::ExecuteReadOnly() {
  setWindowTitle(GetCaptionText(true));
  ShowConfiguration();
  // Disabling comes after ShowConfiguration, which enables the coefficient edits when custom
  // coefficients are in use and would undo it. Neither flag is set, so accept stores nothing.
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxCustomDepth, CheckBoxCalculateCustom,
                                                    EditCustomDepthCoefficient[0], EditCustomDepthCoefficient[1],
                                                    EditCustomDepthCoefficient[2], EditSalinity, EditNoiseThreshold,
                                                    EditAveragingWindow, ButtonSetDefault})
    w->setEnabled(false);
  return exec() == QDialog::Accepted;
}

bool TXBTProbeConfigurationForm::ExecuteForProbeDrop() {
  setWindowTitle(GetCaptionText(false));
  ShowConfiguration();
  // Set Defaults calls ShowConfiguration again while the dialog is open. With this box disabled,
  // the isEnabled tests there and in the toggled handler keep the depth list disabled too.
  CheckBoxCustomDepth->setEnabled(false);
  // The terminal depth is not applied here: an enabled list would take a choice that OK silently ignores.
  ComboBoxCustomTerminalDepth->setEnabled(false);
  // Validating stays off, so OK closes without a message, and StoreTypedValues skips a text that
  // does not read as a number.
  storing = true;
  const bool ok = exec() == QDialog::Accepted;
  storing = false;
  CheckBoxCustomDepth->setEnabled(true);
  return ok;
}

void RegisterXBTProbeConfigurationScreens() {
  // Each of the three callbacks builds its own form around the copy it is given and returns true
  // for OK. The form ends with the call, so no widget or flag state carries over to the next one.
  CXBTModelProbeConfiguration::SetEditor([](CXBTModelProbeConfiguration& copy) {
    TXBTProbeConfigurationForm form(copy);
    return form.ExecuteEdit();
  });
  CXBTModelProbeConfiguration::SetReadOnlyViewer([](CXBTModelProbeConfiguration& copy) {
    TXBTProbeConfigurationForm form(copy);
    return form.ExecuteReadOnly();
  });
  CXBTModelProbeConfiguration::SetProbeDropEditor([](CXBTModelProbeConfiguration& copy) {
    TXBTProbeConfigurationForm form(copy);
    return form.ExecuteForProbeDrop();
  });
}
