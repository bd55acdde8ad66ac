#pragma once
#include <string>
#include <termios.h>

namespace platform {

// Where COM port n lives. The rule: COM1 to COM4 are /dev/ttyS0 to /dev/ttyS3, COM5 to COM20 the USB serial
// adapters /dev/ttyUSB0 to /dev/ttyUSB15, COM21 to COM36 the modem-class adapters /dev/ttyACM0 to /dev/ttyACM15,
// and any higher number /dev/ttyS(n-1) again. The environment variable PELAGON_COM<n> (PELAGON_COM3=/dev/pts/7)
// or a path set with SetComPortPath points one number elsewhere; the setting wins over the variable.
std::string ComPortPath(int portNumber);

// Points COM n at a path; an empty path returns the number to the rule (and the environment variable).
void SetComPortPath(int portNumber, const std::string& path);

// The line settings a serial port can take, in the codes the system stores: parity 0 none, 1 odd, 2 even,
// 3 mark, 4 space; stop bits 0 one, 1 one and a half, 2 two; RTS mode 0 off, 1 on, 2 handshake, 3 toggle,
// kKeepRtsMode the RTS line and handshake as the port has them.
inline constexpr int kKeepRtsMode = -1;
struct SerialLineSettings {
  int baudRate = 9600;
  int byteSize = 8;
  int parity = 0;
  int stopBits = 0;
  int rtsMode = 0;
  bool xonXoffOut = false;  // the far end's Xoff stops our transmitter
  bool xonXoffIn = false;   // we send Xoff when our input fills
  int xonChar = 17;
  int xoffChar = 19;
};

// Opens a serial device read-write, non-blocking, without making it the controlling terminal, and takes an
// exclusive lock on it so that no other user of this layer opens it too. Returns 0 and the descriptor, or the
// errno value (EBUSY when the port is in use) and -1.
int OpenSerialPort(const std::string& path, int& fd);

// Raw 8-bit line with the given settings. Returns 0 or an errno value (EINVAL for a baud rate or byte size the
// line cannot take). A rate without a termios constant (14400, 28800 …) is set exactly through the kernel's
// arbitrary-rate interface. Modem-control lines (RTS) are set where the device has them; a pseudo-terminal has none.
// One and a half stop bits is set as two (what a UART gives for 1.5 at five data bits).
int ApplySerialSettings(int fd, const SerialLineSettings& settings);

// The termios fields for the settings, over what tio holds (what the driver had): 0, or EINVAL for a baud
// rate of 0 or less or a byte size the line cannot take. A rate without a termios constant gets 38400 here,
// which ApplySerialSettings then replaces with the exact rate.
int FillTermios(const SerialLineSettings& settings, struct termios& tio);

// Bytes waiting in the input queue; 0 or an errno value.
int SerialBytesWaiting(int fd, unsigned& count);

// Discards what waits in the input and/or output queue; 0 or an errno value.
int FlushSerial(int fd, bool input, bool output);

// Closes a descriptor opened by OpenSerialPort (the lock goes with it); -1 is ignored.
void CloseSerialPort(int fd);

}  // namespace platform
