#pragma once
#include "devices/device_win32.h"
#include "devices/comm_serial_configuration.h"
#include "platform/serial_port.h"

// The line settings a serial configuration gives the port: the first flow-control kind that applies
// decides (none; an RTS/CTS mode, where a mode outside 1 to 3 sets no RTS control; Xon/Xoff with its two
// directions and characters). The Xon/Xoff limits and the continue-transmission setting have no
// counterpart in a Linux line discipline and are not applied.
platform::SerialLineSettings SerialLineSettingsOf(const CSerialPortConfiguration& configuration);

// One COM port driven with the settings of a serial configuration. COM n is the path that the platform's
// rule gives it. Open reports every failure by false and leaves the port closed; nothing is thrown.
class CSerialPort : public CWin32Device {
 public:
  explicit CSerialPort(CSerialPortConfiguration* configuration);
  CSerialPort(CSerialPortConfiguration* configuration, CParser* parser);
  ~CSerialPort() override;

  // An open port is not reconfigured.
  bool Open() override;
  void Close() override;
  // A port whose reads have failed stays open (writes go on); the engine reports the failure.
  bool IsOpen() override { return fd_ != -1; }
  CDeviceConfiguration* GetConfiguration() override { return configuration_; }
  int GetHandle() override { return fd_; }

 private:
  int fd_ = -1;
  CSerialPortConfiguration* configuration_;
};

// The devices of the two serial kinds: each opens with its own copy of the configuration it was made from.
class CSerialPortDeluxe : public CSerialPort {
 public:
  explicit CSerialPortDeluxe(const CSerialPortConfigurationDeluxe& configuration);
  CSerialPortDeluxe(CParser* parser, const CSerialPortConfigurationDeluxe& configuration);
  ~CSerialPortDeluxe() override;

 private:
  CSerialPortConfigurationDeluxe own_;
};

class CSerialPortSimple : public CSerialPort {
 public:
  explicit CSerialPortSimple(const CSerialPortConfigurationSimple& configuration);
  CSerialPortSimple(CParser* parser, const CSerialPortConfigurationSimple& configuration);
  ~CSerialPortSimple() override;

 private:
  CSerialPortConfigurationSimple own_;
};
