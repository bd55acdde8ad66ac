/*
 * Two status frames and one configuration frame for the serial-port and USB units. The status
 * frames extend TZR40StatusFrame, whose constructor builds the tabs and the three standard groups
 * first; they then shift those groups or add their own below. Configuration runs through
 * ShowConfiguration: the unit's values are loaded into the widgets, the dialog runs, and on OK
 * they are written back. RegisterZR40SerialPortScreens makes both kinds of screen reachable and
 * has to run before they are asked for.
 */
#include "acquisition/ui/zr40_serialport_frames.h"

#include <charconv>

#include <QFont>
#include <QIntValidator>
#include <QRegularExpressionValidator>

#include "acquisition/serial/zr40_serialport.h"
#include "acquisition/usb/zr40_usb_siliconlabs.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "framework/screen_registry.h"

TZR40SerialPortConfigurationFrame::TZR40SerialPortConfigurationFrame(QWidget* parent) : QWidget(parent) {
  setObjectName("TZR40SerialPortConfigurationFrame");
  resize(198, 63);
  setMinimumSize(198, 63);
  LabelSerialPortNameLabel = new QLabel(QStringLiteral("Serial port"), this);
  LabelSerialPortNameLabel->setGeometry(8, 10, 70, 16);
  ComboBoxSerialPort = new QComboBox(this);
  ComboBoxSerialPort->setObjectName("ComboBoxSerialPort");
  ComboBoxSerialPort->setGeometry(84, 6, 106, 22);
  // Item index n - 1 holds port n, so COM3 sits at index 2. StoreToUnit computes the port from the
  // index alone, so the list must start at 1 and have no gaps.
  for (int n = 1; n <= static_cast<int>(CZR40SerialPort::kMaxPortNumber); ++n)
    ComboBoxSerialPort->addItem(QStringLiteral("COM%1").arg(n), n);
  // A combo box selects the first item added to it; without this a unit with no port would appear
  // to be on COM1.
  ComboBoxSerialPort->setCurrentIndex(-1);
  LabelBaudRateLabel = new QLabel(QStringLiteral("Baud rate"), this);
  LabelBaudRateLabel->setGeometry(8, 38, 70, 16);
  EditBaudRate = new QLineEdit(this);
  EditBaudRate->setObjectName("EditBaudRate");
  EditBaudRate->setGeometry(84, 34, 106, 22);
  EditBaudRate->setMaxLength(7);
  // The pattern also accepts an empty field, so StoreToUnit still has to reject that case. Seven
  // digits at most keep a typed number far below the 32-bit limit.
  EditBaudRate->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

void TZR40SerialPortConfigurationFrame::LoadFromUnit(const CZR40SerialPort& unit) {
  const std::uint32_t port = unit.GetPortNumber();
  int index = -1;
  // A port outside 1 to kMaxPortNumber leaves the index at -1 and clears the selection, which also
  // wipes what an earlier load had selected.
  if (port > 0 && port <= CZR40SerialPort::kMaxPortNumber) {
    index = ComboBoxSerialPort->findData(static_cast<int>(port));
  }
  ComboBoxSerialPort->setCurrentIndex(index);
  EditBaudRate->setText(QString::number(unit.GetBaudRate()));
}

std::string TZR40SerialPortConfigurationFrame::StoreToUnit(CZR40SerialPort& unit) const {
  // With no port selected this is 0, which the setter ignores.
  unit.SetPortNumber(static_cast<std::uint32_t>(ComboBoxSerialPort->currentIndex() + 1));
  const std::string text = EditBaudRate->text().toStdString();
  std::uint32_t rate = 0;
  // The parse stops at the first character that is not a digit, so success alone is not enough:
  // "96x" would yield 96. Requiring the end pointer to reach the end of the text accepts "9600"
  // and refuses "96x".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return "'" + text + "' is not a valid integer value";
  unit.SetBaudRate(rate);
  return {};
}

TZR40SerialPortStatusFrame::TZR40SerialPortStatusFrame(CZR40SerialPort* unit, QWidget* parent)
    : TZR40StatusFrame(unit, parent), serialUnit(unit) {
  resize(338, 520);
  // The base's caption is renamed before the new "Firmware version" row is added, as the loop
  // matches by text and would rename that one too. The base's value label stays beside it and now
  // reads as the date.
  for (QLabel* label : GroupBoxBasicParameters->findChildren<QLabel*>())
    if (label->text() == QStringLiteral("Firmware version")) label->setText(QStringLiteral("Firmware date"));
  // Two more rows at a pitch of 20 need 40 more pixels, 90 to 130. The XBT group below moves down
  // by the same 40, from y 273 to 313.
  GroupBoxBasicParameters->resize(GroupBoxBasicParameters->width(), 130);
  AddLabel(GroupBoxBasicParameters, "Firmware version", 5, 85);
  LabelSerialPortFirmwareVersion = AddLabel(GroupBoxBasicParameters, "", 120, 85, 200);
  AddLabel(GroupBoxBasicParameters, "Part number", 5, 105);
  LabelPartNumber = AddLabel(GroupBoxBasicParameters, "", 120, 105, 200);
  GroupBoxXBT->move(GroupBoxXBT->x(), GroupBoxXBT->y() + 40);
  GroupBoxSerialPortStatus = new QGroupBox(QStringLiteral("Serialport Status"), TabSheetStatus);
  // Placed from the XBT group's position after its move: 313 + 70 + 1 = 384. Doing this before the
  // move would make the two groups overlap.
  GroupBoxSerialPortStatus->setGeometry(3, GroupBoxXBT->y() + GroupBoxXBT->height() + 1, 323, 70);
  QFont font = GroupBoxSerialPortStatus->font();
  font.setBold(true);
  font.setPixelSize(11);
  GroupBoxSerialPortStatus->setFont(font);
  AddLabel(GroupBoxSerialPortStatus, "Communication port", 5, 25);
  LabelComport = AddLabel(GroupBoxSerialPortStatus, "", 120, 25, 150);
  AddLabel(GroupBoxSerialPortStatus, "Baud Rate", 5, 45);
  LabelBaudRate = AddLabel(GroupBoxSerialPortStatus, "", 120, 45, 150);
}

void TZR40SerialPortStatusFrame::UpdateStatus() {
  TZR40StatusFrame::UpdateStatus();
  // LabelBaudRate is the last row the constructor creates, so once it is set the other labels used
  // below exist as well.
  if (!LabelBaudRate) return;  // the base's own first update, before the rows exist
  LabelPartNumber->setText(ToQString(serialUnit->GetModelPartNumber()));
  // Replaces the serial number the base has just written, so the base's update has to come first.
  LabelSerialNumber->setText(ToQString(serialUnit->GetSerialNumberDisplayText()));
  LabelSerialPortFirmwareVersion->setText(ToQString(serialUnit->GetFirmwareVersionText()));
  LabelComport->setText(QStringLiteral("COM %1").arg(serialUnit->GetPortNumber()));
  LabelBaudRate->setText(QString::number(serialUnit->GetBaudRate()));
}

// Adds only the version group and does not override UpdateStatus: the base refreshes everything
// else, and the versions stay as read here for the life of the frame.
TZR40USBSiliconLabsStatusFrame::TZR40USBSiliconLabsStatusFrame(CZR40SiliconLabsUSB* unit, QWidget* parent)
    : TZR40StatusFrame(unit, parent) {
  resize(338, 450);
  GroupBoxUSBSettings = new QGroupBox(QStringLiteral("USB driver status"), TabSheetStatus);
  GroupBoxUSBSettings->setGeometry(3, GroupBoxXBT->y() + GroupBoxXBT->height() + 1, 323, 70);
  QFont font = GroupBoxUSBSettings->font();
  font.setBold(true);
  font.setPixelSize(11);
  GroupBoxUSBSettings->setFont(font);
  AddLabel(GroupBoxUSBSettings, "USBXpress version", 5, 25, 130);
  LabelUSBXpressVersion = AddLabel(GroupBoxUSBSettings, "", 140, 25, 150);
  AddLabel(GroupBoxUSBSettings, "USBXPress driver ver.", 5, 45, 130);
  LabelUSBXpressDriverVersion = AddLabel(GroupBoxUSBSettings, "", 140, 45, 150);
  // Both texts come from static functions, since they describe the installed library and driver
  // and not this unit.
  LabelUSBXpressVersion->setText(ToQString(CZR40SiliconLabsUSB::GetUSBXpressDLLVersionText()));
  LabelUSBXpressDriverVersion->setText(ToQString(CZR40SiliconLabsUSB::GetUSBXpressDriverVersionText()));
}

namespace {

class CQtSerialPortScreens : public CZR40SerialPortScreens {
 public:
  // Returns true only when the dialog was confirmed and the baud rate could be parsed. A false
  // result does not prove the unit unchanged, as the port may already be stored.
  bool ShowConfiguration(CZR40SerialPort& unit, const std::string& caption) override {
    // The frame has no parent and is deleted here on both paths. It must outlive the dialog,
    // because its widgets are read after the dialog has closed.
    auto* frame = new TZR40SerialPortConfigurationFrame;
    frame->LoadFromUnit(unit);
    if (!ShowControlInOkCancelDialog(frame, caption)) {
      delete frame;
      return false;
    }
    const std::string conversionError = frame->StoreToUnit(unit);
    delete frame;
    if (conversionError.empty()) return true;
    // The conversion error ends the dialog unconfirmed after the port was stored; it is told in a box here,
    // since thrown on through the dialog's caller it would end the program.
    ::ShowMessage(conversionError);
    return false;
  }
};

}  // namespace

void RegisterZR40SerialPortScreens() {
  // Static because its address is handed out and used after this function returns.
  static CQtSerialPortScreens screens;
  SetZR40SerialPortScreens(&screens);
  CScreenRegistry::RegisterFrame(CZR40SerialPort::kFrameKind, [](CSystemElement* element) -> CElementFrame* {
    // An element of another type gives a null frame instead of a frame bound to the wrong unit.
    auto* unit = dynamic_cast<CZR40SerialPort*>(element);
    return unit ? new TZR40SerialPortStatusFrame(unit) : nullptr;
  });
  CScreenRegistry::RegisterFrame(CZR40SiliconLabsUSB::kFrameKind, [](CSystemElement* element) -> CElementFrame* {
    auto* unit = dynamic_cast<CZR40SiliconLabsUSB*>(element);
    return unit ? new TZR40USBSiliconLabsStatusFrame(unit) : nullptr;
  });
}
