/*
 * Runs a modal dialog over one XCTD configuration: the terminal depth, plus a second group of
 * inputs chosen by whether the configuration is of the air-launched type. LoadFromConfiguration
 * copies the settings into the widgets, and StoreToConfiguration copies them back once the dialog
 * has been closed with OK. The combo boxes carry their value as item data and use the text for
 * display only, so a value makes the round trip without being parsed. The registration function at
 * the end installs the dialog in the configuration class as two callbacks, which have to be in
 * place before a configuration can open it.
 */
#include "probes/xctd/ui/probe_xctdtsk_configuration_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <utility>

#include "foundation/text_codec.h"
#include "foundation/ui/foundation_form_design.h"
#include "probes/ui/probe_configuration_depth_frame.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"

namespace {
// Turns a level counted in hundredths into its display text: 5 gives "0.05" and 100 gives "1.00".
// The buffer holds any int, since the longest result, "-21474836.48", needs 12 characters and the
// terminator.
QString Level(int i) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%01.02f", i * 0.01);
  return QString::fromLatin1(buffer);
}
}  // namespace

// Matches on the item data, not on the text, so the display format can change without breaking the
// lookup. An added item goes to the end of the list whatever its number: 55 in the 0 to 40 list
// becomes index 41, after 40. It stays there for the life of the box.
void SelectOrAddItem(QComboBox* box, int number, const QString& text) {
  int found = -1;
  for (int i = 0; i < box->count(); ++i)
    if (box->itemData(i).toInt() == number) found = i;  // the last matching item wins
  if (found < 0) {
    box->addItem(text, number);
    found = box->count() - 1;
  }
  box->setCurrentIndex(found);
}

// The air pointer is the one switch between the two layouts: null for a sea model, whose three
// level boxes then stay null, and set for the air model, whose conductivity box and label stay
// null. Code that touches these widgets has to test air or the pointer first.
TXCTDTSKProbeConfigurationForm::TXCTDTSKProbeConfigurationForm(CXCTDTSKProbeConfiguration& configuration,
                                                               QWidget* parent)
    : QDialog(parent),
      configuration(configuration),
      air(dynamic_cast<CXCTDTSK01AirProbeConfiguration*>(&configuration)) {
  setWindowTitle(air ? QStringLiteral("XCTD Air Configuration") : QStringLiteral("XCTD Probe Configuration"));
  setFont(FormDesign::Tahoma());
  const QFont bold = FormDesign::Tahoma(11, true);
  const QFont normal = FormDesign::Tahoma();
  auto* layout = new QVBoxLayout(this);
  auto* depthBox = new QGroupBox(QStringLiteral("Terminal Depth "), this);
  // A child widget inherits the font of its group box, so the bold meant for the title would
  // spread to the inputs. That is why the depth frame, the labels and the combo boxes are given
  // the normal font explicitly.
  depthBox->setFont(bold);
  auto* depthLayout = new QVBoxLayout(depthBox);
  DepthFrame = new TProbeDepthConfigurationFrame(configuration, depthBox);
  DepthFrame->setFont(normal);
  depthLayout->addWidget(DepthFrame);
  layout->addWidget(depthBox);
  auto* second = new QGroupBox(air ? QStringLiteral("Signal Levels") : QStringLiteral("Launch Detect "), this);
  second->setFont(bold);
  auto* form = new QFormLayout(second);
  if (air) {
    ComboBoxInitialSignalLevel = new QComboBox(second);
    ComboBoxLaunchReductionFactor = new QComboBox(second);
    ComboBoxLaunchTone = new QComboBox(second);
    for (QComboBox* box : {ComboBoxInitialSignalLevel, ComboBoxLaunchReductionFactor, ComboBoxLaunchTone})
      for (int i = 1; i <= 100; ++i) box->addItem(Level(i), i);
    // The items start at 1, so an index is one less than its level: index 4 is "0.05" and index 99
    // is "1.00". These selections last until LoadFromConfiguration replaces them.
    ComboBoxInitialSignalLevel->setCurrentIndex(4);
    ComboBoxLaunchReductionFactor->setCurrentIndex(99);
    ComboBoxLaunchTone->setCurrentIndex(4);
    for (const auto& [caption, box] : {std::pair{"Initial Signal Level", ComboBoxInitialSignalLevel},
                                       std::pair{"Launch Reduction Factor", ComboBoxLaunchReductionFactor},
                                       std::pair{"Launch Tone", ComboBoxLaunchTone}}) {
      auto* label = new QLabel(QString::fromLatin1(caption), second);
      label->setFont(normal);
      box->setFont(normal);
      form->addRow(label, box);
    }
  } else {
    ComboBoxMinimumConductivityToDetectLaunch = new QComboBox(second);
    // This list starts at 0, so here index and number are the same.
    for (int i = 0; i <= 40; ++i) ComboBoxMinimumConductivityToDetectLaunch->addItem(QString::number(i), i);
    ComboBoxMinimumConductivityToDetectLaunch->setCurrentIndex(40);
    LabelMinimumConductivityToDetectLaunch = new QLabel(QStringLiteral("Minimum Conductivity (mS/cm)"), second);
    LabelMinimumConductivityToDetectLaunch->setFont(normal);
    ComboBoxMinimumConductivityToDetectLaunch->setFont(normal);
    form->addRow(LabelMinimumConductivityToDetectLaunch, ComboBoxMinimumConductivityToDetectLaunch);
  }
  layout->addWidget(second);
  ButtonSetDefaults = new QPushButton(QStringLiteral("Set Defaults"), this);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(ButtonSetDefaults, &QPushButton::clicked, this, [this] { ButtonSetDefaultsClick(); });
  // OK and Cancel only end exec() with a result; the storing is left to Edit, which is why the
  // same buttons can serve the read-only display.
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonSetDefaults);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);
  // The sea dialog has a single fixed border, the air dialog a dialog border; neither has title-bar buttons.
  FormDesign::ApplyFormDesign(
      this,
      {FormDesign::Tahoma(), air ? FormDesign::Border::Dialog : FormDesign::Border::SingleFixed,
       FormDesign::NoButtons, air ? QSize(339, 313) : QSize(367, 281), FormDesign::Position::ScreenCentre});
}

QString TXCTDTSKProbeConfigurationForm::BuildCaption(bool readOnly) const {
  QString caption = air ? QStringLiteral("XCTD Air Probe Configuration") : QStringLiteral("XCTD Probe Configuration");
  const std::string name = configuration.GetName();
  // The name is held as Windows-1252 bytes while fromStdString expects UTF-8; without the
  // conversion, accented letters would come out garbled.
  if (!name.empty()) caption += QStringLiteral(" - ") + QString::fromStdString(Cp1252ToUtf8(name));
  if (readOnly) caption += QStringLiteral(" (Read-only)");
  return caption;
}

void TXCTDTSKProbeConfigurationForm::LoadFromConfiguration() {
  DepthFrame->LoadFromConfiguration();
  if (air) {
    // A level outside 1 to 100 gets an item of its own, for example 0 as "0.00", so that OK writes
    // back the same number.
    SelectOrAddItem(ComboBoxInitialSignalLevel, static_cast<int>(air->GetInitialSignalLevel()),
                    Level(static_cast<int>(air->GetInitialSignalLevel())));
    SelectOrAddItem(ComboBoxLaunchReductionFactor, static_cast<int>(air->GetLaunchReductionFactor()),
                    Level(static_cast<int>(air->GetLaunchReductionFactor())));
    SelectOrAddItem(ComboBoxLaunchTone, static_cast<int>(air->GetLaunchTone()),
                    Level(static_cast<int>(air->GetLaunchTone())));
  } else {
    const double minimum = configuration.GetMinimumConductivity();
    // The cast drops the fraction, so the comparison below tells whole numbers from the rest: 15.0
    // equals 15 and selects that item, while 15.7 differs from 15 and is shown under the marker
    // -1.
    const int whole = static_cast<int>(minimum);
    if (minimum == whole)
      SelectOrAddItem(ComboBoxMinimumConductivityToDetectLaunch, whole, QString::number(whole));
    else  // a fraction no list item carries: an item of its own, so that OK keeps it
      SelectOrAddItem(ComboBoxMinimumConductivityToDetectLaunch, -1, QString::number(minimum));
  }
}

void TXCTDTSKProbeConfigurationForm::StoreToConfiguration() {
  DepthFrame->StoreToConfiguration();
  if (air) {
    air->SetInitialSignalLevel(static_cast<std::uint32_t>(ComboBoxInitialSignalLevel->currentData().toInt()));
    air->SetLaunchReductionFactor(static_cast<std::uint32_t>(ComboBoxLaunchReductionFactor->currentData().toInt()));
    air->SetLaunchTone(static_cast<std::uint32_t>(ComboBoxLaunchTone->currentData().toInt()));
  } else {
    // The marker -1 stands for a value that item data cannot hold as an int. Skipping the setter
    // leaves the configuration's own fraction as it was, whereas choosing another item replaces
    // it.
    const int number = ComboBoxMinimumConductivityToDetectLaunch->currentData().toInt();
    if (number >= 0) configuration.SetMinimumConductivity(number);  // -1: the stored fraction, kept
  }
}

// The defaults go into the configuration itself and the widgets are then reloaded from it. Cancel
// afterwards only skips StoreToConfiguration and does not bring the earlier settings back.
void TXCTDTSKProbeConfigurationForm::ButtonSetDefaultsClick() {
  configuration.SetDefaults();
  LoadFromConfiguration();
}

void TXCTDTSKProbeConfigurationForm::SetInputsEnabled(bool on) {
  if (on)
    DepthFrame->EnableCustomDepth();
  else
    DepthFrame->DisableCustomDepth();
  // Set Defaults has to be disabled with the inputs because it writes to the configuration without
  // waiting for OK. OK and Cancel stay enabled so that a read-only dialog can still be closed.
  ButtonSetDefaults->setEnabled(on);
  if (LabelMinimumConductivityToDetectLaunch) LabelMinimumConductivityToDetectLaunch->setEnabled(on);
  // Whichever layout was built, some of these pointers are null, hence the test in the loop.
  for (QComboBox* box : {ComboBoxMinimumConductivityToDetectLaunch, ComboBoxInitialSignalLevel,
                         ComboBoxLaunchReductionFactor, ComboBoxLaunchTone})
    if (box) box->setEnabled(on);
}

bool TXCTDTSKProbeConfigurationForm::Edit() {
  LoadFromConfiguration();
  if (exec() != QDialog::Accepted) return false;
  StoreToConfiguration();
  return true;
}

// The return value tells only whether the dialog was closed with OK; StoreToConfiguration is not
// called in either case.
bool TXCTDTSKProbeConfigurationForm::ShowReadOnly() {
  setWindowTitle(BuildCaption(true));
  LoadFromConfiguration();
  SetInputsEnabled(false);
  const bool ok = exec() == QDialog::Accepted;
  SetInputsEnabled(true);
  return ok;
}

// Each callback builds its form on the stack, so the widgets live exactly as long as the modal
// call. Both form names are the same class, so the layout follows the type of the configuration
// passed in and not the callback that was used.
void RegisterXCTDProbeConfigurationScreens() {
  CXCTDTSKProbeConfiguration::SetEditor([](CXCTDTSKProbeConfiguration& configuration, bool readOnly) {
    TXCTDTSKProbeConfigurationForm form(configuration);
    return readOnly ? form.ShowReadOnly() : form.Edit();
  });
  CXCTDTSKProbeConfiguration::SetAirEditor([](CXCTDTSKProbeConfiguration& configuration, bool readOnly) {
    TXCTDTSKAirProbeConfigurationForm form(configuration);
    return readOnly ? form.ShowReadOnly() : form.Edit();
  });
}
