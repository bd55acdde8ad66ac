#pragma once
#include <string>

#include "foundation/error.h"

// The serial port errors that the COM port raises. Each takes errno when it is constructed, so construct it
// right after the failing call. The base stands for any failure of a serial channel; each kind names its step.
class CZR40SerialPortError : public CSerialError {
 public:
  CZR40SerialPortError() = default;
  explicit CZR40SerialPortError(int code) : CSerialError(code) {}
  // The first line of the error's own messages.
  virtual std::string GetErrorDescription() const { return "serial port communications error"; }

 protected:
  void AddOwnMessages() const override;
};

// The four set-up errors take errno; the read error can also be given the code.
#define PELAGON_SERIAL_ERROR(Name, text)                              \
  class Name : public CZR40SerialPortError {                          \
   public:                                                            \
    Name() = default;                                                 \
    std::string GetErrorDescription() const override { return text; } \
  };

PELAGON_SERIAL_ERROR(CSetCommTimeoutError, "set comm timeouts error")
PELAGON_SERIAL_ERROR(CSetupCommError, "setup comm error")
PELAGON_SERIAL_ERROR(CSetCommStateError, "set comm state error")
PELAGON_SERIAL_ERROR(CSetCommMaskError, "set comm mask error")

class CReadOverlappedIOFailedError : public CZR40SerialPortError {
 public:
  CReadOverlappedIOFailedError() = default;
  explicit CReadOverlappedIOFailedError(int code) : CZR40SerialPortError(code) {}
  std::string GetErrorDescription() const override { return "serial read overlapped io failed"; }
};

#undef PELAGON_SERIAL_ERROR
