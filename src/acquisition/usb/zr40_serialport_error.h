#pragma once
#include <cstdint>
#include <sstream>

#include "foundation/error.h"

// The failures of the Silicon Labs USB library calls, of the waits that follow them and of calls on a
// transport that is not open: one line each, the text and, where the class carries one, "error id: " and
// the library status (signed) or the wait result (unsigned). The four wait and completion failures are
// non-fatal: a transaction repeats once after them. Each class derives straight from its base and overrides
// nothing but AddOwnMessages.

#define PELAGON_USB_ERROR(Name, Base, Id, text)        \
  class Name : public Base {                           \
   public:                                             \
    explicit Name(Id id) : id_(id) {}                  \
    Id GetId() const { return id_; }                   \
                                                       \
   protected:                                          \
    void AddOwnMessages() const override {             \
      std::ostringstream line;                         \
      line << text << "error id: " << id_;             \
      AddMessage(line);                                \
    }                                                  \
                                                       \
   private:                                            \
    const Id id_;                                      \
  };

PELAGON_USB_ERROR(CGetNumDevicesError, CError, std::int32_t, "zr40 serial error: get number of devices failed. ")
PELAGON_USB_ERROR(COpenError, CError, std::int32_t, "zr40 serial error: open failed. ")
PELAGON_USB_ERROR(CFlushBufferFailed, CError, std::int32_t, "zr40 serial error: flush buffer failed. ")
PELAGON_USB_ERROR(CCheckRXQueueFailed, CError, std::int32_t, "zr40 serial error: check rx queue failed. ")
PELAGON_USB_ERROR(CWriteFailed, CError, std::int32_t, "zr40 serial error: write failed. ")
PELAGON_USB_ERROR(CWriteWaitFailed, CNonFatalError, std::uint32_t, "zr40 serial error: write wait failed. ")
PELAGON_USB_ERROR(CWriteOverlapFailed, CNonFatalError, std::uint32_t, "zr40 serial error: write overlap failed. ")
PELAGON_USB_ERROR(CReadFailed, CError, std::int32_t, "zr40 serial error: read failed. ")
PELAGON_USB_ERROR(CReadWaitFailed, CNonFatalError, std::uint32_t, "zr40 serial error: read wait error. ")
PELAGON_USB_ERROR(CReadOverlapFailed, CNonFatalError, std::uint32_t, "zr40 serial error: read overlap failed. ")

#undef PELAGON_USB_ERROR

class CNotOpened : public CError {
 protected:
  void AddOwnMessages() const override { AddMessage("zr40 serial error: communication has not been established"); }
};

class CIDNotSet : public CError {
 protected:
  void AddOwnMessages() const override { AddMessage("zr40 usb error: can't open usb because usb id is not set."); }
};
