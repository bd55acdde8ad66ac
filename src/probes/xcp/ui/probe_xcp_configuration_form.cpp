/*
 * Shows an XCP probe configuration and its default calibration in a modal dialog and writes both
 * back once OK is accepted. The registered editor builds one form per call; Execute loads the
 * controls, runs the dialog and stores only after accept has let it close, which needs every
 * calibration entry to read. The option lists hold whole-number item values, each list in a unit
 * of its own, and small functions turn these back into settings. A stored setting off a list's
 * grid travels in an extra item that carries its exact value. The read-only run shares the loading
 * but skips validation and storing.
 */
#include "probes/xcp/ui/probe_xcp_configuration_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_ui_text.h"
#include "probes/xcp/probe_xcp_configuration.h"
#include "probes/xcp/ui/probe_xcp_calibration_frame.h"
#include "probes/xctd/ui/probe_xctdtsk_configuration_form.h"

namespace {

// The value always arrives as a double, so the format must hold exactly one floating-point
// conversion; a whole number such as the -k of the level list is converted on the way in. Text
// beyond 63 characters is cut to fit the buffer.
QString XcpPrintf(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return QString::fromLatin1(buffer);
}

// A setting as its list's item value: the setting times the list's factor, cut toward zero, low 32 bits.
int ItemValue(double setting, double factor) {
  const double scaled = setting * factor;
  // The test is negated so that NaN, for which the comparison is false, gives 0 as well. The limit
  // lies just below the largest 64-bit integer, about 9.22e18, because casting a double beyond
  // that range is undefined.
  if (!(std::fabs(scaled) < 9.2e18)) return 0;
  // The detour through unsigned 32 bits keeps the bit pattern of a depth above the int range:
  // 4294967295 becomes -1, the value of the "No termination" item. An ordinary 609.6 with factor 1
  // becomes 609.
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled)));
}

// The exact setting an added item stands for, where the item value, a whole number of the list's unit, cannot.
constexpr int KeptSettingRole = Qt::UserRole + 1;

// Selects the item that stands for the setting. A setting that no item gives back exactly (off the grid, or
// finer than the list's unit: a depth of 609.6 m from a file in feet) gets an item of its own that carries the
// setting, so an OK without a change stores it unchanged instead of a value the operator never chose.
void SelectOrKeep(QComboBox* box, double setting, double factor, double (*toSetting)(int), const char* format) {
  // Drops the extra item left by an earlier load, so that a list carries at most one. Counting
  // down keeps the indexes still to be visited right, since a removal shifts the items after it.
  for (int i = box->count() - 1; i >= 0; --i)
    if (box->itemData(i, KeptSettingRole).isValid()) box->removeItem(i);
  for (int i = 0; i < box->count(); ++i) {
    const double item = toSetting(box->itemData(i).toInt());
    // The tolerance absorbs the rounding of products such as 15 * 0.001: it is 1e-9 up to a
    // magnitude of 1 and relative to the setting above that. A NaN setting matches no item and so
    // gets one of its own.
    if (std::fabs(item - setting) <= 1e-9 * std::fmax(1.0, std::fabs(setting))) {
      box->setCurrentIndex(i);
      return;
    }
  }
  // The list's own format where it shows the setting whole, else every digit the setting has.
  QString text = XcpPrintf(format, setting);
  // For 609.6 the format "%.0f" gives 610, which reads back as a different number, so "%g" shows
  // 609.6 instead. The text is for display; what gets stored comes from the item's data.
  if (text.toDouble() != setting) text = XcpPrintf("%g", setting);
  box->addItem(text, ItemValue(setting, factor));
  // The value under this role is what ChosenSetting returns, and its presence is how the next load
  // finds the item to remove.
  box->setItemData(box->count() - 1, setting, KeptSettingRole);
  box->setCurrentIndex(box->count() - 1);
}

// The setting the selected item stands for.
double ChosenSetting(const QComboBox* box, double (*toSetting)(int)) {
  // The exact setting takes precedence: for a kept 609.6 the plain item value is 609 and would
  // lose the fraction.
  const QVariant kept = box->currentData(KeptSettingRole);
  if (kept.isValid()) return kept.toDouble();
  return toSetting(GetSelectedComboBoxObject(box));
}

// These functions undo the factors passed to SelectOrKeep (-1 for the level, 100 for smoothing,
// 1000 for the error, 1 for the others), so a list's factor, function and item values must change
// together. Level items hold the decibels without their sign: 40 stands for -40.
double LevelSetting(int k) { return -k; }
double WholeSetting(int n) { return n; }
double SmoothingSetting(int k) { return k * 0.01; }
double ErrorSetting(int k) { return k * 0.001; }
// Read as unsigned, the -1 of "No termination" becomes 4294967295, so that choice is passed on as
// the largest 32-bit depth and not as a negative one.
double DepthSetting(int n) { return static_cast<double>(static_cast<std::uint32_t>(n)); }

QLabel* XcpBoldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

// Builds both pages, fills the lists and selects a first choice in each, but takes no option from
// the configuration; LoadFromConfiguration does that. The form keeps a reference to the
// configuration and the frame a pointer to the calibration, so both objects must outlive the form.
TProbeConfigurationXCPForm::TProbeConfigurationXCPForm(CXCPProbeConfiguration& configuration,
                                                       CXCPCalibration& calibration, QWidget* parent)
    : QDialog(parent), configuration(configuration) {
  setWindowTitle(QStringLiteral("XCP Probe Configuration"));
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  layout->addWidget(PageControl1);
  // The pages are made without a parent; addTab hands them to the tab widget, which then owns
  // them.
  TabSheetStandard = new QWidget;
  TabSheetCalibration = new QWidget;
  PageControl1->addTab(TabSheetStandard, QStringLiteral("General"));
  PageControl1->addTab(TabSheetCalibration, QStringLiteral("Default Probe Calibration"));

  auto* general = new QVBoxLayout(TabSheetStandard);
  GroupBoxTerminalDepth = new QGroupBox(QStringLiteral("Terminal Depth "), TabSheetStandard);
  auto* depth = new QFormLayout(GroupBoxTerminalDepth);
  LabelDefaultTerminalDepthLabel = XcpBoldLabel(QStringLiteral("Default Terminal Depth"), GroupBoxTerminalDepth);
  LabelDefaultTerminalDepth = new QLabel(GroupBoxTerminalDepth);
  depth->addRow(LabelDefaultTerminalDepthLabel, LabelDefaultTerminalDepth);
  CheckBoxCustomDepth = new QCheckBox(QStringLiteral("Use custom terminal depth"), GroupBoxTerminalDepth);
  depth->addRow(CheckBoxCustomDepth);
  LabelCustomTerminalDepthLabel = XcpBoldLabel(QStringLiteral("Custom Terminal Depth"), GroupBoxTerminalDepth);
  ComboBoxCustomTerminalDepth = new QComboBox(GroupBoxTerminalDepth);
  depth->addRow(LabelCustomTerminalDepthLabel, ComboBoxCustomTerminalDepth);
  general->addWidget(GroupBoxTerminalDepth);

  GroupBoxProcessingOptions = new QGroupBox(QStringLiteral("XCP Processing Options"), TabSheetStandard);
  auto* options = new QFormLayout(GroupBoxProcessingOptions);
  CheckBoxTiltCorrection = new QCheckBox(QStringLiteral("Enable tilt correction"), GroupBoxProcessingOptions);
  CheckBoxTrueHeading =
      new QCheckBox(QStringLiteral("Use true north instead of magnetic north"), GroupBoxProcessingOptions);
  CheckBoxReverseCoilFix = new QCheckBox(QStringLiteral("Enable reverse coil fix"), GroupBoxProcessingOptions);
  options->addRow(CheckBoxTiltCorrection);
  options->addRow(CheckBoxTrueHeading);
  options->addRow(CheckBoxReverseCoilFix);
  LabelMinimumSignalLevelLabel = new QLabel(QStringLiteral("Minimum Signal Level (dBFS)"), GroupBoxProcessingOptions);
  ComboBoxMinimumSignalLevel = new QComboBox(GroupBoxProcessingOptions);
  LabelMinimumSignalLevel = new QLabel(GroupBoxProcessingOptions);
  auto* level = new QHBoxLayout;
  level->addWidget(ComboBoxMinimumSignalLevel);
  level->addWidget(LabelMinimumSignalLevel);
  options->addRow(LabelMinimumSignalLevelLabel, level);
  LabelMinimumProbeRotation = new QLabel(QStringLiteral("Minimum Probe Rotation (Hz)"), GroupBoxProcessingOptions);
  ComboBoxMinimumProbeRotation = new QComboBox(GroupBoxProcessingOptions);
  options->addRow(LabelMinimumProbeRotation, ComboBoxMinimumProbeRotation);
  LabelMaximumErrorLabel = new QLabel(QStringLiteral("Maximum Velocity Error (cm/sec)"), GroupBoxProcessingOptions);
  ComboBoxMaximumError = new QComboBox(GroupBoxProcessingOptions);
  options->addRow(LabelMaximumErrorLabel, ComboBoxMaximumError);
  LabelSmoothingTimeConstant = new QLabel(QStringLiteral("Smoothing Time Constant"), GroupBoxProcessingOptions);
  ComboBoxSmoothingTimeConstant = new QComboBox(GroupBoxProcessingOptions);
  options->addRow(LabelSmoothingTimeConstant, ComboBoxSmoothingTimeConstant);
  LabelSalinityLabel = new QLabel(QStringLiteral("Salinity (ppm)"), GroupBoxProcessingOptions);
  ComboBoxSalinity = new QComboBox(GroupBoxProcessingOptions);
  options->addRow(LabelSalinityLabel, ComboBoxSalinity);
  QFont bold = GroupBoxProcessingOptions->font();
  bold.setBold(true);
  GroupBoxTerminalDepth->setFont(bold);
  GroupBoxProcessingOptions->setFont(bold);
  // A group box passes its bold font on to its children, so they get the dialog's font back and
  // the titles alone stay bold. The two depth headings lose their bold here too, hence the two
  // lines after the loops. A control added to a box after this point would miss the reset.
  for (QWidget* child : GroupBoxTerminalDepth->findChildren<QWidget*>()) child->setFont(QDialog::font());
  for (QWidget* child : GroupBoxProcessingOptions->findChildren<QWidget*>()) child->setFont(QDialog::font());
  LabelDefaultTerminalDepthLabel->setFont(bold);
  LabelCustomTerminalDepthLabel->setFont(bold);
  general->addWidget(GroupBoxProcessingOptions);
  general->addStretch();

  // The frame edits a working copy; the edits reach the calibration through ApplyToCalibration,
  // which StoreToConfiguration calls.
  CalibrationFrame = new TXCPCalibrationFrame(&calibration, TabSheetCalibration);
  auto* calibrationLayout = new QVBoxLayout(TabSheetCalibration);
  calibrationLayout->addWidget(CalibrationFrame);
  CalibrationFrame->HideProbeSerialNumber();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonOK->setDefault(true);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(), FormDesign::Border::SingleFixed, FormDesign::NoButtons, QSize(782, 485),
             FormDesign::Position::ScreenCentre});

  // The text carries the sign and the item value does not: "-40.0" has the value 40.
  for (int k = 10; k <= 80; k += 10) AddListItem(ComboBoxMinimumSignalLevel, XcpPrintf("%.01f", -k), k);
  SelectItemByObject(40, ComboBoxMinimumSignalLevel);
  for (int n = 10; n <= 16; ++n) AddListItem(ComboBoxMinimumProbeRotation, XcpPrintf("%.0f", n), n);
  SelectItemByObject(13, ComboBoxMinimumProbeRotation);
  // Item values are hundredths: 50 is shown as "0.5" and becomes 0.5 again in SmoothingSetting.
  for (int k = 10; k <= 100; k += 10) AddListItem(ComboBoxSmoothingTimeConstant, XcpPrintf("%.01f", k * 0.01), k);
  SelectItemByObject(50, ComboBoxSmoothingTimeConstant);
  for (int n = 100; n <= 2000; n += 100) AddComboItemNumber(ComboBoxCustomTerminalDepth, n);
  AddListItem(ComboBoxCustomTerminalDepth, QStringLiteral("No termination"), -1);
  SelectItemByObject(1500, ComboBoxCustomTerminalDepth);
  // Item values are thousandths of a metre per second while the text is in cm/s: 15 is shown as
  // "1.5" and stands for 0.015 m/s.
  for (int k = 10; k <= 100; k += 5) AddListItem(ComboBoxMaximumError, XcpPrintf("%.01f", k * 0.1), k);
  SelectItemByObject(100, ComboBoxMaximumError);
  for (int n = 15; n <= 60; ++n) AddComboItemNumber(ComboBoxSalinity, n);
  SelectItemByObject(30, ComboBoxSalinity);

  // Connected after the lists are filled, so the additions and first selections above do not run
  // the handlers. The label beside the signal level therefore stays blank until
  // LoadFromConfiguration sets it.
  connect(CheckBoxCustomDepth, &QCheckBox::toggled, this, [this] { CheckBoxCustomDepthClick(); });
  connect(ComboBoxMinimumSignalLevel, &QComboBox::currentIndexChanged, this,
          [this] { ComboBoxMinimumSignalLevelChange(); });
  // No toggled signal has fired yet, so the depth list is matched to the unchecked box by hand.
  CheckBoxCustomDepthClick();
}

void TProbeConfigurationXCPForm::CheckBoxCustomDepthClick() {
  const bool on = CheckBoxCustomDepth->isChecked();
  LabelCustomTerminalDepthLabel->setEnabled(on);
  ComboBoxCustomTerminalDepth->setEnabled(on);
  QPalette palette = ComboBoxCustomTerminalDepth->palette();
  // The colour is taken from the application's palette because the list's own was overwritten by
  // the previous call and no longer holds the normal background.
  const QColor colour = QApplication::palette().color(on ? QPalette::Base : QPalette::Button);
  // Both roles get the colour, so the list looks the same whichever of them the style paints it
  // with.
  palette.setColor(QPalette::Base, colour);
  palette.setColor(QPalette::Button, colour);
  ComboBoxCustomTerminalDepth->setPalette(palette);
}

void TProbeConfigurationXCPForm::ComboBoxMinimumSignalLevelChange() {
  // Without a usable item value the label keeps its text, rather than showing a power worked out
  // from the marker.
  if (GetSelectedComboBoxObject(ComboBoxMinimumSignalLevel) == InvalidIntegerInput) return;
  // The same ratio as the configuration's minimum signal power: whole tens of decibels, cut toward zero.
  const int n = static_cast<int>(GetSelectedComboBoxObject(ComboBoxMinimumSignalLevel) * -1 * 0.1);
  // Ten decibels are one power of ten: item value 40 gives n = -4 and the text 0.0001. A kept
  // level with item value 25 gives -2.5, cut to -2, and so 0.01.
  LabelMinimumSignalLevel->setText(XcpPrintf("%g", std::pow(10.0, static_cast<double>(n))));
}

// Setting the controls can fire the connected handlers, but these touch just the look of the depth
// list and the level label, so loading writes nothing to the configuration.
void TProbeConfigurationXCPForm::LoadFromConfiguration() {
  CalibrationFrame->ShowCalibration();
  CheckBoxTiltCorrection->setChecked(configuration.IsTiltCorrectionEnabled());
  CheckBoxTrueHeading->setChecked(configuration.UsesTrueNorth());
  CheckBoxReverseCoilFix->setChecked(configuration.IsReverseCoilFixEnabled());
  LabelDefaultTerminalDepth->setText(XcpPrintf("%g meters", CXCPProbeConfiguration::StandardTerminalDepth()));
  CheckBoxCustomDepth->setChecked(!configuration.UsesStandardTerminalDepth());
  // toggled fires only when the state changes; the direct call sets the look of the depth list in
  // either case.
  CheckBoxCustomDepthClick();
  // Values off a list's grid (from a file or the host) show as an extra item, so OK keeps them: left on the
  // list's default, an OK without a change would turn a stored error limit of 0.042 m/s into 0.1 m/s.
  SelectOrKeep(ComboBoxMinimumSignalLevel, configuration.GetMinimumSignalLevel(), -1.0, LevelSetting, "%.01f");
  SelectOrKeep(ComboBoxMinimumProbeRotation, configuration.GetMinimumProbeRotation(), 1.0, WholeSetting, "%.0f");
  SelectOrKeep(ComboBoxSmoothingTimeConstant, configuration.GetSmoothingTimeConstant(), 100.0, SmoothingSetting,
               "%.01f");
  // Loaded even when the custom depth is off and the list is disabled; StoreToConfiguration reads
  // the list only if the box is checked.
  SelectOrKeep(ComboBoxCustomTerminalDepth, configuration.GetTerminalDepth(), 1.0, DepthSetting, "%.0f");
  // Shown in cm/s, kept in m/s.
  const double error = configuration.GetMaximumVelocityError();
  SelectOrKeep(ComboBoxMaximumError, error, 1000.0, ErrorSetting, "%.01f");
  // SelectOrKeep writes an extra item's text in the setting's own unit, here m/s, while this list
  // reads in cm/s. For a stored 0.042 the text 0.042 is replaced by 4.2; the kept setting itself
  // stays 0.042.
  if (ComboBoxMaximumError->currentData(KeptSettingRole).isValid()) {
    QString text = XcpPrintf("%.01f", error * 100.0);
    if (text.toDouble() != error * 100.0) text = XcpPrintf("%g", error * 100.0);
    ComboBoxMaximumError->setItemText(ComboBoxMaximumError->currentIndex(), text);
  }
  SelectOrKeep(ComboBoxSalinity, configuration.GetSalinity(), 1.0, WholeSetting, "%.0f");
  // Comes after the level is selected, because that handler writes the same label from whole tens
  // of decibels. It is also needed when the stored level is the one the constructor selected: the
  // index does not change then and no signal fires.
  LabelMinimumSignalLevel->setText(XcpPrintf("%g", configuration.GetMinimumSignalPower()));
}

// Call this only after Validate has passed: ApplyToCalibration stops without a word at the first
// entry that does not read, and the options below would be stored all the same.
void TProbeConfigurationXCPForm::StoreToConfiguration() {
  CalibrationFrame->ApplyToCalibration();
  configuration.SetTiltCorrection(CheckBoxTiltCorrection->isChecked());
  configuration.SetTrueNorth(CheckBoxTrueHeading->isChecked());
  configuration.SetReverseCoilFix(CheckBoxReverseCoilFix->isChecked());
  if (CheckBoxCustomDepth->isChecked())
    configuration.SetCustomTerminalDepth(ChosenSetting(ComboBoxCustomTerminalDepth, DepthSetting));
  else
    configuration.UseStandardTerminalDepth();
  // An untouched list writes back what was loaded: the exact setting from an extra item, or the
  // grid value that matched it within the tolerance.
  configuration.SetMinimumSignalLevel(ChosenSetting(ComboBoxMinimumSignalLevel, LevelSetting));
  configuration.SetMinimumProbeRotation(ChosenSetting(ComboBoxMinimumProbeRotation, WholeSetting));
  configuration.SetMaximumVelocityError(ChosenSetting(ComboBoxMaximumError, ErrorSetting));
  configuration.SetSmoothingTimeConstant(ChosenSetting(ComboBoxSmoothingTimeConstant, SmoothingSetting));
  configuration.SetSalinity(ChosenSetting(ComboBoxSalinity, WholeSetting));
}

// The OK button is connected to QDialog::accept, which is virtual, so its click arrives here. A
// read-only run skips the check, so an entry that does not read cannot keep that dialog open.
void TProbeConfigurationXCPForm::accept() {
  // The calibration frame names the entries that do not read; the dialog stays open with them as typed.
  if (!readOnly && !CalibrationFrame->Validate()) return;
  QDialog::accept();
}

// Returns true only when the values were stored. Cancel leaves the configuration and the
// calibration as they were, since the controls are read after exec has returned Accepted.
bool TProbeConfigurationXCPForm::Execute() {
  readOnly = false;
  setWindowTitle(QStringLiteral("XCP Probe Configuration - ") + ToQString(configuration.GetName()));
  LoadFromConfiguration();
  if (exec() != QDialog::Accepted) return false;
  StoreToConfiguration();
  return true;
}

// The result is true whichever button closes the dialog, so a caller cannot take it as a sign of a
// change.
bool TProbeConfigurationXCPForm::ExecuteReadOnly() {
  readOnly = true;
  setWindowTitle(QStringLiteral("XCP Probe Configuration - ") + ToQString(configuration.GetName()) +
                 QStringLiteral(" (Read-only)"));
  // Disabling a page disables the controls on it, and the setEnabled calls made while loading
  // cannot revive a child of a disabled parent. OK and Cancel lie outside the pages and keep
  // working.
  TabSheetStandard->setEnabled(false);
  TabSheetCalibration->setEnabled(false);
  LoadFromConfiguration();
  exec();
  TabSheetStandard->setEnabled(true);
  TabSheetCalibration->setEnabled(true);
  return true;
}

void RegisterXCPProbeConfigurationScreens() {
  // The form lives on the stack for a single call and edits the calibration that belongs to the
  // same configuration, so both references stay valid while it runs.
  CXCPProbeConfiguration::SetEditor([](CXCPProbeConfiguration& configuration, bool readOnly) {
    TProbeConfigurationXCPForm form(configuration, configuration.GetCalibration());
    return readOnly ? form.ExecuteReadOnly() : form.Execute();
  });
}
