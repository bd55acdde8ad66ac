#pragma once
#include <cstdint>
#include <string>

#include "devices/ui/comm_frame_base.h"

class CModemConfiguration;
class QComboBox;
class QLabel;
class QLineEdit;

// The modem's choice and phone number; shown in the "Modem Configuration" dialog or in an owner's screen.
class TDeviceConfigurationModemFrame : public TCommFrameBase {
  Q_OBJECT
 public:
  explicit TDeviceConfigurationModemFrame(CModemConfiguration* configuration);
  // Lists the configuration's modems afresh (the list is cleared first), selects its modem, shows its number.
  void FillFromConfiguration() override;
  bool StoreToConfiguration() override;

  void AddModem(const std::string& name, std::uint32_t modem);
  void SelectModem(std::uint32_t modem);
  void SetPhoneNumber(const std::string& number);
  std::uint32_t GetSelectedModem() const;
  std::string GetPhoneNumber() const;

  QLabel* LabelDevices;
  QComboBox* ComboBoxDevices;
  QLabel* LabelPhoneNumber;
  QLineEdit* EditBoxPhoneNumber;

 private:
  CModemConfiguration* configuration_;
};
