#pragma once
#include "foundation/error.h"

// The serial port errors that the COM port raises. Each takes errno when it is constructed, so construct it
// right after the failing call.
class CZR40SerialPortError : public CSerialError {
 public:
  CZR40SerialPortError() = default;
  explicit CZR40SerialPortError(int code) : CSerialError(code) {}
  virtual const char* GetText() const = 0;

 protected:
  void AddOwnMessages() const override;
};

#define PELAGON_SERIAL_ERROR(Name, text)                        \
  class Name : public CZR40SerialPortError {                    \
   public:                                                      \
    Name() = default;                                           \
    explicit Name(int code) : CZR40SerialPortError(code) {}     \
    const char* GetText() const override { return text; }       \
  };

PELAGON_SERIAL_ERROR(CSetCommTimeoutError, "set comm timeouts error")
PELAGON_SERIAL_ERROR(CSetupCommError, "setup comm error")
PELAGON_SERIAL_ERROR(CSetCommStateError, "set comm state error")
PELAGON_SERIAL_ERROR(CSetCommMaskError, "set comm mask error")
PELAGON_SERIAL_ERROR(CReadOverlappedIOFailedError, "serial read overlapped io failed")

#undef PELAGON_SERIAL_ERROR
