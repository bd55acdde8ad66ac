#include "devices/ui/comm_modem_frame.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "devices/comm_modem_configuration.h"
#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/ui/foundation_ui_text.h"

TDeviceConfigurationModemFrame::TDeviceConfigurationModemFrame(CModemConfiguration* configuration)
    : configuration_(configuration) {
  resize(451, 304);
  auto* rows = new QVBoxLayout(this);
  LabelDevices = new QLabel(QStringLiteral("Available modems:"), this);
  ComboBoxDevices = new QComboBox(this);
  LabelPhoneNumber = new QLabel(QStringLiteral("Enter the phone number used to establish the connection:"), this);
  EditBoxPhoneNumber = new QLineEdit(this);
  for (QLabel* label : {LabelDevices, LabelPhoneNumber}) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  rows->addWidget(LabelDevices);
  rows->addWidget(ComboBoxDevices);
  rows->addWidget(LabelPhoneNumber);
  rows->addWidget(EditBoxPhoneNumber);
  rows->addStretch();
  SetEditNumbersOnly(EditBoxPhoneNumber);
}

void TDeviceConfigurationModemFrame::FillFromConfiguration() {
  // Emptied first: appended to, the list would show every modem once more at each load.
  ComboBoxDevices->clear();
  for (const auto& [modem, name] : configuration_->GetModems()) AddModem(name, modem);
  SelectModem(configuration_->GetModem());
  SetPhoneNumber(configuration_->GetPhoneNumber());
}

bool TDeviceConfigurationModemFrame::StoreToConfiguration() {
  configuration_->SetModem(GetSelectedModem());
  configuration_->SetPhoneNumber(GetPhoneNumber());
  return true;
}

void TDeviceConfigurationModemFrame::AddModem(const std::string& name, std::uint32_t modem) {
  ComboBoxDevices->addItem(ToQString(name), static_cast<int>(modem));
}

void TDeviceConfigurationModemFrame::SelectModem(std::uint32_t modem) {
  SelectItemByObject(static_cast<int>(modem), ComboBoxDevices);
}

void TDeviceConfigurationModemFrame::SetPhoneNumber(const std::string& number) {
  EditBoxPhoneNumber->setText(ToQString(number));
}

std::uint32_t TDeviceConfigurationModemFrame::GetSelectedModem() const {
  const int modem = GetSelectedComboBoxObject(ComboBoxDevices);
  return modem == InvalidIntegerInput ? 9999999u : static_cast<std::uint32_t>(modem);
}

std::string TDeviceConfigurationModemFrame::GetPhoneNumber() const {
  return ToAnsiString(EditBoxPhoneNumber->text());
}
