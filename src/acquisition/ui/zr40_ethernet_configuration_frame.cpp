/*
 * Shows an Ethernet unit's IP address and port in an OK/Cancel dialog and checks what was typed.
 * The frame is filled from the unit, and its Read runs as the dialog's check on confirmation.
 * Accepted values go back to the caller, who applies them; the unit is only read here.
 */
#include "acquisition/ui/zr40_ethernet_configuration_frame.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGridLayout>

#include "acquisition/zr40_ethernet.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/foundation_typed_numbers.h"
#include "foundation/ui/foundation_ui_text.h"
#include "platform/socket.h"

TZR40EthernetConfigurationFrame::TZR40EthernetConfigurationFrame(QWidget* parent) : QWidget(parent) {
  setObjectName("TZR40EthernetConfigurationFrame");
  auto* grid = new QGridLayout(this);
  LabelIPAddressLabel = new QLabel(QStringLiteral("IP Address"), this);
  EditIPAddress = new QLineEdit(this);
  EditIPAddress->setObjectName("EditIPAddress");
  EditIPAddress->setMaxLength(15);
  LabelPortLabel = new QLabel(QStringLiteral("Port"), this);
  EditPort = new QLineEdit(this);
  EditPort->setObjectName("EditPort");
  EditPort->setMaxLength(5);
  // Wide enough for the longest address whatever the desktop's font.
  EditIPAddress->setMinimumWidth(QFontMetrics(EditIPAddress->font()).horizontalAdvance("255.255.255.255") + 16);
  grid->addWidget(LabelIPAddressLabel, 0, 0);
  grid->addWidget(EditIPAddress, 0, 1);
  grid->addWidget(LabelPortLabel, 1, 0);
  grid->addWidget(EditPort, 1, 1);
  LabelIPAddressLabel->setBuddy(EditIPAddress);
  LabelPortLabel->setBuddy(EditPort);
  // The dialog takes the frame's size: as small as the fields allow, wide enough for its caption.
  const QSize fitted = sizeHint();
  resize(std::max(fitted.width(), 420), fitted.height());
}

void TZR40EthernetConfigurationFrame::LoadFromUnit(CZR40Ethernet& unit) {
  EditIPAddress->setText(ToQString(unit.GetIPAddress()));
  EditPort->setText(QString::number(unit.GetEthernetTransport().GetPort()));
}

// Both outputs are written only after both checks pass, so a good address with port 0 or 65536
// changes neither. Blanks around the address are trimmed before the check and don't reach the
// result.
bool TZR40EthernetConfigurationFrame::Read(std::string& address, std::uint16_t& port) {
  const std::string typed = ToAnsiString(EditIPAddress->text().trimmed());
  if (platform::ParseIPv4(typed) == platform::kAddressNone) return RefuseTypedField(EditIPAddress, kBadAddress);
  long long number = 0;
  if (!ReadTypedInteger(EditPort, "Port", 1, 65535, number)) return false;
  address = typed;
  port = static_cast<std::uint16_t>(number);
  return true;
}

namespace {

class CQtEthernetScreens : public CZR40EthernetScreens {
 public:
  bool ShowConfiguration(CZR40Ethernet& unit, std::string& address, std::uint16_t& port) override {
    // The frame has no parent and is deleted by hand below, whether confirmed or not. That has to
    // wait until the dialog returns, because its check calls Read on the frame.
    auto* frame = new TZR40EthernetConfigurationFrame;
    frame->LoadFromUnit(unit);
    std::string typedAddress;
    std::uint16_t typedPort = 0;
    const bool confirmed = ShowControlInOkCancelDialog(frame, unit.GetModelText() + " - " + unit.GetName(),
                                                       [&] { return frame->Read(typedAddress, typedPort); });
    delete frame;
    if (!confirmed) return false;
    address = typedAddress;
    port = typedPort;
    return true;
  }
};

}  // namespace

void RegisterZR40EthernetScreens() {
  // Static, so that the registered pointer stays valid after this function returns.
  static CQtEthernetScreens screens;
  SetZR40EthernetScreens(&screens);
}
