/*
 * Adds the message lines of two error kinds: the description first, then the system's text for the
 * code.
 */
#include "devices/device_winapi.h"

#include <algorithm>
#include <cstring>

#include "devices/device_serial_errors.h"

void CWinAPINonFatalError::AddOwnMessages() const {
  AddMessage(GetDescription());
  AddWindowsErrorMessage(GetCode());
}

void CZR40SerialPortError::AddOwnMessages() const {
  AddMessage(GetErrorDescription());
  AddWindowsErrorMessage(GetCode());
}
