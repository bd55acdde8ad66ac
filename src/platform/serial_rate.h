#pragma once

namespace platform {

// The line rate in bits per second through the kernel's arbitrary-rate interface, for the rates that have
// no speed constant of their own (14400 among them). The rest of the line settings stay as they are.
// 0 or an errno value (EINVAL for rate 0 or one the driver refuses).
int SetSerialRate(int fd, unsigned rate);

// The input and output rates the line has now, whatever way they were set; 0 or an errno value.
int GetSerialRate(int fd, unsigned& inRate, unsigned& outRate);

}  // namespace platform
