// The kernel's own terminal interface, kept apart: its headers cannot share a file with <termios.h>.
#include "platform/serial_rate.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

namespace platform {

int SetSerialRate(int fd, unsigned rate) {
  if (rate == 0) return EINVAL;
  termios2 tio{};
  if (ioctl(fd, TCGETS2, &tio) != 0) return errno;
  tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = rate;
  tio.c_ospeed = rate;
  if (ioctl(fd, TCSETS2, &tio) != 0) return errno;
  return 0;
}

int GetSerialRate(int fd, unsigned& inRate, unsigned& outRate) {
  termios2 tio{};
  if (ioctl(fd, TCGETS2, &tio) != 0) return errno;
  inRate = tio.c_ispeed;
  outRate = tio.c_ospeed;
  return 0;
}

}  // namespace platform
