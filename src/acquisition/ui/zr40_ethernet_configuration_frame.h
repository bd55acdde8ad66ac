#pragma once
#include <cstdint>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class CZR40Ethernet;

// The IP address and TCP port of an Ethernet unit, for its OK/Cancel dialog. Both are read when the operator
// confirms: a bad one is refused with a message naming it, and nothing is handed back until both are good.
class TZR40EthernetConfigurationFrame : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kBadAddress =
      "IP Address must be a dotted IPv4 address such as 192.168.0.37.";

  explicit TZR40EthernetConfigurationFrame(QWidget* parent = nullptr);

  void LoadFromUnit(CZR40Ethernet& unit);
  // The typed values when both are good; otherwise the operator has been told which is wrong, and false.
  bool Read(std::string& address, std::uint16_t& port);

  QLabel* LabelIPAddressLabel;
  QLineEdit* EditIPAddress;
  QLabel* LabelPortLabel;
  QLineEdit* EditPort;
};

// Registers the Ethernet unit's configuration dialog.
void RegisterZR40EthernetScreens();
