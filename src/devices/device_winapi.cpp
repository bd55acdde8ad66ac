#include "devices/device_winapi.h"

#include <algorithm>
#include <cstring>

#include "devices/device_serial_errors.h"

void CWinAPIBuffer::CopyFrom(const char* data, unsigned count) {
  std::memcpy(storage_.data(), data, std::min(count, kSize));
}

void CWinAPIBuffer::CopyTo(CWinAPIBuffer& destination, unsigned count) const {
  std::memcpy(destination.storage_.data(), storage_.data(), std::min(count, kSize));
}

void CWinAPINonFatalError::AddOwnMessages() const {
  AddMessage(GetDescription());
  AddWindowsErrorMessage(GetCode());
}

void CZR40SerialPortError::AddOwnMessages() const {
  AddMessage(GetText());
  AddWindowsErrorMessage(GetCode());
}
