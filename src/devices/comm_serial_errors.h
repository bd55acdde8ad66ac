#pragma once
#include "devices/device_serial_errors.h"
#include "foundation/error.h"

// The serial port errors of the unit channels that the device layer does not raise itself.

// The query of the bytes waiting to be read failed; carries the code the caller passes.
class CCheckRXBufferFailedError : public CZR40SerialPortError {
 public:
  explicit CCheckRXBufferFailedError(int code) : CZR40SerialPortError(code) {}
  std::string GetErrorDescription() const override { return "check serial rx buffer failed"; }
};

// A send that was signalled as done reported failure; recoverable.
class CWriteOverlappedIOFailedError : public CNonFatalError {
 protected:
  void AddOwnMessages() const override { AddMessage("serial write overlapped io failed"); }
};

// A read, write or buffer call found no open channel (of any kind: the unit transports raise it too).
class CNotOpenedError : public CError {
 protected:
  void AddOwnMessages() const override { AddMessage("serial error: communication has not been established"); }
};
