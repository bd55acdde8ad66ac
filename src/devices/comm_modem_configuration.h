#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "devices/comm_screens.h"
#include "devices/comm_socket_configuration.h"

// The modems a configuration can choose from, by modem id (the number of the COM port the modem stands on)
// with the name the modem reports. Without a telephony service there are no data-modem lines to list: a
// modem is known by the port it stands on.
using CModemList = std::map<std::uint32_t, std::string>;

// The data modems of this computer: of the COM ports whose device exists (COM1 to COM36 by the platform's
// rule, or the path a COM number is pointed at), those where a modem answers its identification command
// within the probe wait, each named by what it answers ("COMn" when it gives no name). A port with another
// device, or none, is left out without a word. Tests put their own list in its place.
CModemList EnumerateSystemModems();
void SetModemEnumerator(std::function<CModemList()> enumerator);  // empty: the system's
// The modems as the enumerator in place lists them (the system's when none is set).
CModemList ListModems();

// Kind 2: a dial-up connection through a modem on a serial port: which modem and which number to dial. The
// modem list is built once, when the configuration is made, and never stored.
class CModemConfiguration : public CCommFramed<CDeviceConfiguration, false, true> {
 public:
  // Enumerates the modems; the last one found is chosen.
  CModemConfiguration();
  CModemConfiguration(const CModemConfiguration& other) = default;
  CModemConfiguration& operator=(const CModemConfiguration&) = delete;

  void Read(std::istream& in) override;
  void Write(std::ostream& out) override;
  // Without a frame: makes one and fills it.
  QWidget* GetFrame() override { return frame_.GetOrCreate(*this); }
  CDeviceConfiguration* Clone() override { return new CModemConfiguration(*this); }
  CDevice* CreateDevice() override;
  CDevice* CreateDevice(CParser* parser) override;
  int GetTypeId() override { return 2; }
  std::string GetTypeName() override;
  // "Modem: <name>  Phone Number: <number>", or "<No modems installed on this PC>".
  std::string GetDescription() override;
  std::string GetTag() override;

  std::uint32_t GetModem() const { return modem_; }
  // Only a listed modem is taken.
  void SetModem(std::uint32_t modem);
  std::string GetPhoneNumber() const { return phoneNumber_; }
  void SetPhoneNumber(const std::string& number) { phoneNumber_ = number; }
  // Lists the modem (or renames it) and chooses it.
  void AddModem(std::uint32_t modem, const std::string& name);
  void EnumerateModems();
  const CModemList& GetModems() const { return modems_; }

 private:
  std::uint32_t modem_ = kCommUnset;
  std::string phoneNumber_;
  CModemList modems_;
};
