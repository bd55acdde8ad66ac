/*
 * Lets the operator choose a modem and enter a phone number, and carries both between the widgets
 * and one configuration. The constructor only lays out empty widgets, so FillFromConfiguration has
 * to run before stored values show; StoreToConfiguration takes the way back. Each list item
 * carries its modem's number as data, and selecting and reading back go by that number, not by the
 * name shown. The configuration is held by plain pointer and has to stay alive while the frame
 * loads or stores.
 */
#include "devices/ui/comm_modem_frame.h"

#include <algorithm>

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>

#include "devices/comm_modem_configuration.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/ui/foundation_ui_text.h"

namespace {

// A label at its designed place and size; it grows to what its caption needs only where a substitute font is
// wider or taller than the design's (the program-wide font rule of FormDesign), so that no caption is cut.
void PlaceLabel(QLabel* label, int left, int top, int width, int height) {
  // A label designed 107 wide whose hint is 120 is placed 120 wide; with a hint of 90 it keeps
  // 107.
  const QSize needed = label->sizeHint();
  FormDesign::Place(label, left, top, std::max(width, needed.width()), std::max(height, needed.height()));
}

}  // namespace

TDeviceConfigurationModemFrame::TDeviceConfigurationModemFrame(CModemConfiguration* configuration)
    : configuration_(configuration) {
  FormDesign::ApplyFormDesign(this, {FormDesign::PointFont(QStringLiteral("Tahoma"), 8), FormDesign::Border::None,
                                     FormDesign::NoButtons, QSize(451, 304)});
  LabelDevices = new QLabel(QStringLiteral("Available modems:"), this);
  ComboBoxDevices = new QComboBox(this);
  LabelPhoneNumber = new QLabel(QStringLiteral("Enter the phone number used to establish the connection:"), this);
  EditBoxPhoneNumber = new QLineEdit(this);
  // The bold font is set before PlaceLabel runs, because the size hint measured there depends on
  // it.
  for (QLabel* label : {LabelDevices, LabelPhoneNumber})
    label->setFont(FormDesign::PointFont(QStringLiteral("Tahoma"), 8, true));
  PlaceLabel(LabelDevices, 15, 18, 107, 13);
  FormDesign::Place(ComboBoxDevices, 15, 33, 292, 21);
  PlaceLabel(LabelPhoneNumber, 15, 59, 326, 13);
  FormDesign::Place(EditBoxPhoneNumber, 15, 75, 292, 21);
  SetEditNumbersOnly(EditBoxPhoneNumber);
}

void TDeviceConfigurationModemFrame::FillFromConfiguration() {
  // Emptied first: appended to, the list would show every modem once more at each load.
  ComboBoxDevices->clear();
  for (const auto& [modem, name] : configuration_->GetModems()) AddModem(name, modem);
  // Selected only after the list is filled, since the lookup needs the item that carries this
  // number.
  SelectModem(configuration_->GetModem());
  SetPhoneNumber(configuration_->GetPhoneNumber());
}

bool TDeviceConfigurationModemFrame::StoreToConfiguration() {
  configuration_->SetModem(GetSelectedModem());
  configuration_->SetPhoneNumber(GetPhoneNumber());
  return true;
}

void TDeviceConfigurationModemFrame::AddModem(const std::string& name, std::uint32_t modem) {
  // Numbers above 2147483647 turn negative in this cast; SelectModem casts the same way, so the
  // two still match.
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
  // InvalidIntegerInput is not cast like a modem number but replaced by 9999999, which
  // StoreToConfiguration then passes on to SetModem.
  return modem == InvalidIntegerInput ? 9999999u : static_cast<std::uint32_t>(modem);
}

std::string TDeviceConfigurationModemFrame::GetPhoneNumber() const {
  return ToAnsiString(EditBoxPhoneNumber->text());
}
