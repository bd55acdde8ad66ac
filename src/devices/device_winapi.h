#pragma once
#include <memory>
#include <array>
#include <cstdint>
#include <string>

#include "devices/device_overlapped.h"
#include "foundation/error.h"
#include "platform/async_io.h"
#include "platform/event.h"

#include <cerrno>

class CWinAPICOMPortConfiguration;

// Raises an error of kind E that takes errno at construction, with errno set to err first.
template <class E>
[[noreturn]] void ThrowErrno(int err) {
  errno = err;
  ThrowError<E>();
}

// A manual-reset event, created not set.
class CWinAPIEvent {
 public:
  // Never raises: an event that cannot be made holds no descriptor, Set and Reset then answer 0 and a wait on
  // it fails, which the waiting engine reports.
  CWinAPIEvent() : event_(platform::EventMode::ManualReset, std::nothrow) {}
  platform::EventHandle GetHandle() const { return event_.Handle(); }
  // What a wait on several objects takes for this event: the descriptor form of GetHandle.
  platform::Waitable GetWaitable() const { return platform::Waitable::ForEvent(event_); }
  int Set() { return event_.Set() ? 1 : 0; }
  int Reset() {
    if (event_.Fd() < 0) return 0;
    event_.Reset();
    return 1;
  }

 private:
  platform::Event event_;
};

// The record of one direction of overlapped I/O, and the buffer of one read or write.
using CWinAPIOverlapped = COverlapped;
using CWinAPIBuffer = CDeviceBuffer;

// ---- The errors of the COM port and its engine.

class CInvalidHandleError : public CNonFatalWin32Error {
 protected:
  void AddOwnMessages() const override { AddMessage("invalid handle"); }
};

// A recoverable failure of one call: its text, then "windows error id: " and the errno text.
// It stands for CNonFatalWin32Error as the base of the three call errors below: it holds the GetDescription
// slot and the lines they would each repeat, and adds no state, so each answers as one derived from
// CNonFatalWin32Error with its own GetDescription.
class CWinAPINonFatalError : public CNonFatalWin32Error {
 public:
  virtual std::string GetDescription() const = 0;

 protected:
  void AddOwnMessages() const override;
};

class CWriteFileError : public CWinAPINonFatalError {
 public:
  std::string GetDescription() const override { return "windows api error: write file"; }
};
class CReadFileError : public CWinAPINonFatalError {
 public:
  std::string GetDescription() const override { return "windows api error: read file"; }
};
class CGetOverlappedFailedError : public CWinAPINonFatalError {
 public:
  std::string GetDescription() const override { return "windows api error: get overlapped result failed"; }
};

class CWaitFailedError : public CWin32Error {
 public:
  std::string GetDescription() const override { return "windows api error: wait for objects failed"; }
};
class CClearCommErrorError : public CWin32Error {
 public:
  std::string GetDescription() const override { return "windows api error: clear comm error"; }
};
class CPurgeCommError : public CWin32Error {
 public:
  std::string GetDescription() const override { return "windows api error: purge comm error"; }
};

class CCommunicationClosingError : public CError {
 protected:
  void AddOwnMessages() const override { AddMessage("communication closing"); }
};

// ---- The handle object that the device engine runs for one communication cycle.

class CWinAPICommunication {
 public:
  virtual ~CWinAPICommunication() = default;
  virtual void Open(const platform::EventHandle& stopEvent) = 0;
  virtual int Close() = 0;
  virtual void StartRead() = 0;
  virtual void StartWrite(const char* data, unsigned count) = 0;
  virtual bool GetReadResult(unsigned& count) = 0;
  virtual bool GetWriteResult(unsigned& count) = 0;
  virtual int GetHandle() = 0;
  virtual int ReleaseHandle() = 0;
  // The events of the overlapped records. They stand for the records' CWinAPIEvent objects: a record's
  // completion sets the platform's event it carries, so that event is the one to wait on; a CWinAPIEvent
  // of its own would be a second event that no completion ever sets.
  virtual platform::Event& GetReadEvent() = 0;
  virtual platform::Event& GetWriteEvent() = 0;
  virtual CWinAPIBuffer& GetReadBuffer() = 0;
  virtual CWinAPIBuffer& GetWriteBuffer() = 0;
  virtual CWinAPIOverlapped& GetReadOverlapped() = 0;
  virtual CWinAPIOverlapped& GetWriteOverlapped() = 0;
  virtual std::string GetTypeName() = 0;
  virtual std::string GetDescription() = 0;
};
