#pragma once
#include <string>

#include "devices/comm_screens.h"
#include "devices/device_configuration.h"

// The one-line text of serial settings: "COM" and the port, baud rate, byte size, parity word, stop-bits word
// and flow-control word, joined by separator.
std::string FormatSerialDescription(int port, int baudRate, int byteSize, int parity, int stopBits, int rtsMode,
                                    bool xonXoff, const char* separator);

// The serial port settings that every serial configuration holds and stores (thirteen records "SPCOMPORT_"
// to "SP_RTSCTS_"). The serial and modem kinds of the communication configurations build their screens and
// devices on it; here it carries what the COM port device of the device layer needs. Its frames belong to
// the screens: until they are registered the frame operations do nothing.
class CSerialPortConfiguration : public CDeviceConfigurationWithoutFrame {
 public:
  CSerialPortConfiguration() = default;
  CSerialPortConfiguration(const CSerialPortConfiguration& other) { CopyFrom(other); }
  CSerialPortConfiguration& operator=(const CSerialPortConfiguration&) = delete;

  void Read(std::istream& in) override;
  void Write(std::ostream& out) override;
  // "COM1, 9600, 8, None, 1, No flow control"
  std::string GetDescription() override;
  // "Serial (COM) Port" and "SERPORTCFG", which the kinds keep unless they name their own.
  std::string GetTypeName() override;
  std::string GetTag() override;

  void CopyFrom(const CSerialPortConfiguration& other);

  int GetPort() const { return port_; }
  int GetByteSize() const { return byteSize_; }
  int GetParity() const { return parity_; }
  int GetBaudRate() const { return baudRate_; }
  int GetStopBits() const { return stopBits_; }
  bool UsesTXXonXoff() const { return txXonXoff_; }
  bool UsesRXXonXoff() const { return rxXonXoff_; }
  bool GetContinueTX() const { return continueTX_; }
  unsigned GetXonChar() const { return xonChar_; }
  unsigned GetXoffChar() const { return xoffChar_; }
  unsigned GetXonLimit() const { return xonLimit_; }
  unsigned GetXoffLimit() const { return xoffLimit_; }
  unsigned GetRTSCTSMode() const { return rtsMode_; }
  bool HasNoFlowControl() const { return rtsMode_ == 0 && !UsesXonXoff(); }
  bool IsRTSControlEnable() const { return rtsMode_ == 1; }
  bool IsRTSControlHandshake() const { return rtsMode_ == 2; }
  bool IsRTSControlToggle() const { return rtsMode_ == 3; }
  bool UsesXonXoff() const { return txXonXoff_ || rxXonXoff_; }
  bool UsesRTSCTS() const { return rtsMode_ != 0; }
  // The device file the port number stands for (the COM port numbering of platform::ComPortPath).
  std::string GetDevicePath() const;

  void SetPort(int port) { port_ = port; }
  void SetByteSize(int size) { byteSize_ = size; }
  void SetParity(int parity) { parity_ = parity; }
  void SetBaudRate(int baud) { baudRate_ = baud; }
  void SetStopBits(int stopBits) { stopBits_ = stopBits; }
  void SetContinueTX(bool on) { continueTX_ = on; }
  void SetXonChar(int c) { xonChar_ = static_cast<unsigned>(c); }
  void SetXoffChar(int c) { xoffChar_ = static_cast<unsigned>(c); }
  void SetXonLimit(int limit) { xonLimit_ = static_cast<unsigned>(limit); }
  void SetXoffLimit(int limit) { xoffLimit_ = static_cast<unsigned>(limit); }
  // The flow-control kinds stay exclusive: RTS/CTS clears both Xon/Xoff flags, a set Xon/Xoff flag clears
  // the RTS/CTS mode.
  void SetNoFlowControl() { SetRTSCTSMode(0); }
  void SetRTSControlEnable() { SetRTSCTSMode(1); }
  void SetRTSControlHandshake() { SetRTSCTSMode(2); }
  void SetRTSControlToggle() { SetRTSCTSMode(3); }
  void SetTXXonXoff(bool on) {
    txXonXoff_ = on;
    if (on) rtsMode_ = 0;
  }
  void SetRXXonXoff(bool on) {
    rxXonXoff_ = on;
    if (on) rtsMode_ = 0;
  }

 private:
  void SetRTSCTSMode(unsigned mode) {
    txXonXoff_ = false;
    rxXonXoff_ = false;
    rtsMode_ = mode;
  }

  int port_ = 1;
  int byteSize_ = 8;
  int stopBits_ = 0;
  int parity_ = 0;
  int baudRate_ = 9600;
  bool txXonXoff_ = false;
  bool rxXonXoff_ = false;
  bool continueTX_ = true;
  unsigned xonChar_ = 17;
  unsigned xoffChar_ = 19;
  unsigned xonLimit_ = 0;
  unsigned xoffLimit_ = 0;
  unsigned rtsMode_ = 0;
};

// The full serial port configuration (kind 1). Its kind operations and screens come with the communication
// configurations (comm_serial_configuration.cpp); the device layer's COM port configuration derives from it.
class CSerialPortConfigurationDeluxe : public CCommFramed<CSerialPortConfiguration, true> {
 public:
  CSerialPortConfigurationDeluxe() = default;
  CSerialPortConfigurationDeluxe(const CSerialPortConfigurationDeluxe& other) = default;
  CDeviceConfiguration* Clone() override;
  CDevice* CreateDevice() override;
  CDevice* CreateDevice(CParser* parser) override;
  int GetTypeId() override;
};
