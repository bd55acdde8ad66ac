/*
 * Lets the operator pick, from two combo boxes, the probe configuration and the device that one
 * probe drop configuration refers to by name. The constructor builds and connects the controls and
 * fills the lists from the application; from then on a choice goes through its change handler
 * straight into the configuration. The filling flag keeps the handlers silent during the fill. The
 * dialog function shows the frame on the caller's copy and runs Apply after OK, because a
 * preselected item that nobody touched has not been written by a handler.
 */
#include "probes/ui/probe_drop_configuration_frame.h"

#include <list>

#include <QComboBox>
#include <QLabel>

#include "framework/veruduvizez_application.h"
#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "probes/probe_drop_configuration.h"

namespace {

QLabel* MakeLabel(QWidget* parent, const char* caption, int y) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  QFont font(QStringLiteral("Tahoma"), 8);
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // As wide as its caption, so the caption starts at the label's left edge.
  label->setGeometry(QRect(QPoint(5, y), label->sizeHint()));
  return label;
}

QComboBox* MakeCombo(QWidget* parent, int y) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(false);
  combo->setFont(QFont(QStringLiteral("Tahoma"), 10));
  combo->setGeometry(5, y, 273, 24);
  return combo;
}

// An empty list leaves the combo at index -1, which GetSelectedText turns into an empty string.
void Fill(QComboBox* combo, const std::list<std::string>& names) {
  for (const std::string& name : names) combo->addItem(ToQString(name));
  if (combo->count() > 0) combo->setCurrentIndex(0);
}

}  // namespace

TProbeDropConfigurationFrame::TProbeDropConfigurationFrame(CProbeDropConfiguration* configuration,
                                                           CVerudUvizezApplication* application)
    : TSystemElementFrame(configuration), configuration(configuration), application(application) {
  // The two caption and combo pairs repeat at a distance of 50 pixels (15 and 30, then 65 and 80);
  // the second combo ends at 80 + 24 = 104, inside the height of 118.
  resize(286, 118);
  LabelProbeConfigurationLabel = MakeLabel(this, "Probe Configuration", 15);
  ComboBoxProbeConfiguration = MakeCombo(this, 30);
  LabelDataAcquisitionDeviceLabel = MakeLabel(this, "Data Acquisition Device", 65);
  ComboBoxDataAcquisitionDevice = MakeCombo(this, 80);
  // A choice counts also when the operator picks the item that is already shown.
  for (auto signal : {&QComboBox::currentIndexChanged, &QComboBox::activated}) {
    connect(ComboBoxProbeConfiguration, signal, this, [this] { ComboBoxProbeConfigurationChange(); });
    connect(ComboBoxDataAcquisitionDevice, signal, this, [this] { ComboBoxDataAcquisitionDeviceChange(); });
  }

  // Selecting while the lists are filled must not write a name into the configuration.
  filling = true;
  // Without an application both lists stay empty; without a device list only the second one does.
  std::list<std::string> probeConfigurations;
  std::list<std::string> devices;
  if (application) {
    application->GetProbeConfigurationNames(probeConfigurations);
    if (CVerudUvizezDataAcquisitionDevices* list = application->GetDataAcquisitionDevices())
      list->GetDeviceNames(devices);
  }
  Fill(ComboBoxProbeConfiguration, probeConfigurations);
  SelectItemByText(ComboBoxProbeConfiguration, configuration->GetProbeConfigurationName());
  Fill(ComboBoxDataAcquisitionDevice, devices);
  SelectItemByText(ComboBoxDataAcquisitionDevice, configuration->GetDeviceName());
  filling = false;
}

void TProbeDropConfigurationFrame::SelectItemByText(QComboBox* combo, const std::string& name) {
  if (name.empty()) return;
  const QString text = ToQString(name);
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemText(i) == text) combo->setCurrentIndex(i);
}

std::string TProbeDropConfigurationFrame::GetSelectedText(const QComboBox* combo) {
  return combo->currentIndex() < 0 ? std::string() : ToAnsiString(combo->currentText());
}

void TProbeDropConfigurationFrame::ComboBoxProbeConfigurationChange() {
  if (filling) return;
  const std::string name = GetSelectedText(ComboBoxProbeConfiguration);
  if (!name.empty()) configuration->SetProbeConfigurationName(name);
}

void TProbeDropConfigurationFrame::ComboBoxDataAcquisitionDeviceChange() {
  if (filling) return;
  const std::string name = GetSelectedText(ComboBoxDataAcquisitionDevice);
  if (!name.empty()) configuration->SetDeviceName(name);
}

// Only empty names are completed, so a name stored earlier or chosen by hand stays, even when the
// list lacks it. With an empty list the name handed over is empty as well.
void TProbeDropConfigurationFrame::Apply() {
  if (configuration->GetProbeConfigurationName().empty())
    configuration->SetProbeConfigurationName(GetSelectedText(ComboBoxProbeConfiguration));
  if (configuration->GetDeviceName().empty())
    configuration->SetDeviceName(GetSelectedText(ComboBoxDataAcquisitionDevice));
}

bool EditProbeDropConfigurationInDialog(CProbeDropConfiguration& workingCopy, CVerudUvizezApplication* application) {
  TProbeDropConfigurationFrame frame(&workingCopy, application);
  // After Cancel the copy may already hold new choices, since the handlers write at once; the
  // caller has to drop it when the result is false.
  if (!ShowControlInOkCancelDialog(&frame, "Probe Drop Configuration")) return false;
  frame.Apply();
  return true;
}
