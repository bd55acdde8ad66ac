/*
 * Turns a serial configuration into line settings and runs a port with them. Open stores the
 * descriptor and starts the thread only after the settings were accepted; Close undoes this in
 * reverse order. An fd_ of -1 marks the port as closed, and the derived devices hold the
 * configuration that the base reaches by pointer.
 */
#include "devices/comm_serial_device.h"

platform::SerialLineSettings SerialLineSettingsOf(const CSerialPortConfiguration& configuration) {
  platform::SerialLineSettings settings;
  settings.baudRate = configuration.GetBaudRate();
  // Only the low byte is kept, so a stored 264 (0x108) is applied as 8.
  settings.byteSize = configuration.GetByteSize() & 0xFF;
  settings.parity = configuration.GetParity() & 0xFF;
  settings.stopBits = configuration.GetStopBits() & 0xFF;
  settings.rtsMode = 0;
  if (configuration.GetRTSCTSMode() != 0) {
    const unsigned mode = configuration.GetRTSCTSMode();
    // Modes 1 to 3 pass through; a 5, for example, becomes kKeepRtsMode.
    settings.rtsMode = mode <= 3 ? static_cast<int>(mode) : platform::kKeepRtsMode;
  } else if (configuration.UsesXonXoff()) {
    settings.xonXoffOut = configuration.UsesTXXonXoff();
    settings.xonXoffIn = configuration.UsesRXXonXoff();
    settings.xonChar = static_cast<int>(configuration.GetXonChar() & 0xFF);
    settings.xoffChar = static_cast<int>(configuration.GetXoffChar() & 0xFF);
  }
  return settings;
}

CSerialPort::CSerialPort(CSerialPortConfiguration* configuration) : configuration_(configuration) {}
CSerialPort::CSerialPort(CSerialPortConfiguration* configuration, CParser* parser)
    : CWin32Device(parser), configuration_(configuration) {}

CSerialPort::~CSerialPort() { Close(); }

bool CSerialPort::Open() {
  if (IsOpen()) return true;
  int fd = -1;
  if (platform::OpenSerialPort(configuration_->GetDevicePath(), fd) != 0) return false;
  if (platform::ApplySerialSettings(fd, SerialLineSettingsOf(*configuration_)) != 0) {
    // fd_ is not set yet, so Close would not release this descriptor.
    platform::CloseSerialPort(fd);
    return false;
  }
  fd_ = fd;
  StartThread();
  return true;
}

void CSerialPort::Close() {
  // Makes a repeated call harmless, such as the destructor's after an explicit Close.
  if (fd_ == -1) return;
  // The reader ends before the descriptor goes, so no read is under way when it is closed.
  StopThread();
  platform::CloseSerialPort(fd_);
  fd_ = -1;
}

// The base gets the address of own_ before own_ is constructed, so its constructor may store the
// pointer but not read through it.
CSerialPortDeluxe::CSerialPortDeluxe(const CSerialPortConfigurationDeluxe& configuration)
    : CSerialPort(&own_), own_(configuration) {}
CSerialPortDeluxe::CSerialPortDeluxe(CParser* parser, const CSerialPortConfigurationDeluxe& configuration)
    : CSerialPort(&own_, parser), own_(configuration) {}
// The copy goes first; the port part then closes the port. The worker never reads the copy.
CSerialPortDeluxe::~CSerialPortDeluxe() = default;

CSerialPortSimple::CSerialPortSimple(const CSerialPortConfigurationSimple& configuration)
    : CSerialPort(&own_), own_(configuration) {}
CSerialPortSimple::CSerialPortSimple(CParser* parser, const CSerialPortConfigurationSimple& configuration)
    : CSerialPort(&own_, parser), own_(configuration) {}
CSerialPortSimple::~CSerialPortSimple() = default;
