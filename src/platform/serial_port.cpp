/*
 * Opens, locks and configures Linux serial lines on raw descriptors. A port number is turned into
 * a device path, the path into a locked descriptor, and that descriptor is then given to the
 * settings, counting and flushing calls until it is closed. The only state kept between calls is
 * the table of path overrides, guarded by one mutex. The calls that can fail return an errno
 * value, with 0 for success.
 */
#include "platform/serial_port.h"

#include "platform/serial_rate.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <linux/serial.h>

namespace platform {
namespace {

std::mutex& PathMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<int, std::string>& PathTable() {
  static std::map<int, std::string> table;
  return table;
}

// Both adapter ranges hold 16 numbers and count from 0: 7 gives /dev/ttyUSB2, 23 gives
// /dev/ttyACM2, and 37 falls through to /dev/ttyS36.
std::string RulePath(int n) {
  if (n >= 5 && n <= 20) return "/dev/ttyUSB" + std::to_string(n - 5);
  if (n >= 21 && n <= 36) return "/dev/ttyACM" + std::to_string(n - 21);
  return "/dev/ttyS" + std::to_string(n - 1);
}

// Leaves speed untouched when it returns false, so the caller must choose its own fallback.
bool SpeedOf(int baud, speed_t& speed) {
  static const std::pair<int, speed_t> kSpeeds[] = {
      {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
      {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
      {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
      {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
      {576000, B576000}, {921600, B921600}, {1000000, B1000000}};
  for (const auto& [value, code] : kSpeeds) {
    if (value == baud) {
      speed = code;
      return true;
    }
  }
  return false;
}

void SetRts(int fd, bool on) {
  int bits = TIOCM_RTS;
  // A pseudo-terminal has no modem-control lines; that is no failure of the settings.
  (void)ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits);
}

}  // namespace

std::string ComPortPath(int portNumber) {
  {
    std::lock_guard<std::mutex> guard(PathMutex());
    const auto it = PathTable().find(portNumber);
    // The path is copied while the guard is held, since another thread may replace or erase the
    // entry right after.
    if (it != PathTable().end()) return it->second;
  }
  const std::string variable = "PELAGON_COM" + std::to_string(portNumber);
  // A variable that is set but empty counts as unset.
  if (const char* value = std::getenv(variable.c_str()); value && *value) return value;
  return RulePath(portNumber);
}

void SetComPortPath(int portNumber, const std::string& path) {
  std::lock_guard<std::mutex> guard(PathMutex());
  if (path.empty()) {
    PathTable().erase(portNumber);
  } else {
    PathTable()[portNumber] = path;
  }
}

int OpenSerialPort(const std::string& path, int& fd) {
  // Without O_NONBLOCK the open could wait for carrier detect, as CLOCAL is set only later, by
  // FillTermios.
  fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  if (!isatty(fd)) {
    ::close(fd);
    fd = -1;
    return ENOTTY;
  }
  // The lock is advisory: it stops only those who also call flock. LOCK_NB makes a taken port fail
  // at once instead of waiting.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close, which may change errno.
    const int err = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    fd = -1;
    return err;
  }
  return 0;
}

int FillTermios(const SerialLineSettings& s, termios& tio) {
  speed_t speed{};
  // Rate and byte size are both checked before tio is first changed, so a bad value leaves it as
  // it was.
  if (s.baudRate <= 0) return EINVAL;
  // A rate without a constant keeps a placeholder here; ApplySerialSettings sets the exact rate after.
  if (!SpeedOf(s.baudRate, speed)) speed = B38400;
  tcflag_t size = 0;
  switch (s.byteSize) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return EINVAL;
  }
  tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                                        IXANY | INPCK);
  tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // CIBAUD cleared: the input runs at the output's rate, also after an earlier rate set apart from it.
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CIBAUD);
  // CRTSCTS can survive only with kKeepRtsMode; no other mode sets it again.
  if (s.rtsMode != kKeepRtsMode) tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  tio.c_cflag |= size | CLOCAL | CREAD;
  switch (s.parity) {
    case 1: tio.c_cflag |= PARENB | PARODD; break;
    case 2: tio.c_cflag |= PARENB; break;
    // CMSPAR makes the parity bit constant: with PARODD it is 1 (mark), without it 0 (space).
    case 3: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (s.stopBits == 1 || s.stopBits == 2) tio.c_cflag |= CSTOPB;
  if (s.xonXoffOut) tio.c_iflag |= IXON;
  if (s.xonXoffIn) tio.c_iflag |= IXOFF;
  tio.c_cc[VSTART] = static_cast<cc_t>(s.xonChar);
  tio.c_cc[VSTOP] = static_cast<cc_t>(s.xoffChar);
  // With VMIN 1 and VTIME 0 one byte satisfies a read and no timer runs; on a non-blocking
  // descriptor an empty queue gives EAGAIN.
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return EINVAL;
  return 0;
}

int ApplySerialSettings(int fd, const SerialLineSettings& s) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return errno;
  if (const int err = FillTermios(s, tio); err != 0) return err;
  if (tcsetattr(fd, TCSANOW, &tio) != 0) return errno;
  speed_t speed{};
  // Must follow tcsetattr, which would otherwise write the 38400 placeholder over the exact rate.
  // At 14400 the line stands at 38400 until SetSerialRate has run.
  if (!SpeedOf(s.baudRate, speed)) {
    if (const int err = SetSerialRate(fd, static_cast<unsigned>(s.baudRate)); err != 0) return err;
  }
  switch (s.rtsMode) {
    case 0: SetRts(fd, false); break;
    case 1: SetRts(fd, true); break;
    // The handshake leaves the output free of CTS. The line has no receive-only RTS handshake (CRTSCTS would
    // hold every byte we send until the far end raises CTS), so RTS is raised as it is while input fits.
    case 2: SetRts(fd, true); break;
    case 3: {
      // RTS raised while sending: the kernel's RS-485 mode, where the driver offers it.
      serial_rs485 rs485{};
      rs485.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
      (void)ioctl(fd, TIOCSRS485, &rs485);
      break;
    }
    default: break;
  }
  return 0;
}

int SerialBytesWaiting(int fd, unsigned& count) {
  int n = 0;
  if (ioctl(fd, TIOCINQ, &n) != 0) return errno;
  count = n < 0 ? 0u : static_cast<unsigned>(n);
  return 0;
}

int FlushSerial(int fd, bool input, bool output) {
  // Selecting neither queue is a success, and the descriptor is not touched.
  if (!input && !output) return 0;
  const int which = input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
  return tcflush(fd, which) == 0 ? 0 : errno;
}

void CloseSerialPort(int fd) {
  if (fd >= 0) ::close(fd);
}

}  // namespace platform
