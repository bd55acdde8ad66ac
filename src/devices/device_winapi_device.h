#pragma once
#include "devices/device_queued.h"
#include "devices/device_winapi.h"

class CDeviceConfiguration;

// The engine of the devices that talk through a descriptor opened for overlapped I/O (the COM port): one
// worker thread runs communication cycles, each serving one handle object from a single wait on the stop,
// write-request, read-done and write-done events, in that order of priority. A recoverable error ends the
// cycle and the next one starts after the reconnect pause; any other error stops the worker.
class CWinAPIDevice : public CQueuedDevice {
 public:
  CWinAPIDevice() : CQueuedDevice(nullptr) {}
  explicit CWinAPIDevice(CParser* parser) : CQueuedDevice(parser) {}

  CDeviceConfiguration* GetConfiguration() override = 0;
  // A new handle object, not yet opened, built from the configuration copied at Open; the caller owns it.
  virtual CWinAPICommunication* CreateCommunication() = 0;

 protected:
  void RunConnection() override;
  bool StopsOnError() const override { return true; }
  void SetWriteRequest() override { writeRequest_.Set(); }
  void ResetWriteRequest() override { writeRequest_.Reset(); }

 private:
  void EventLoop(CWinAPICommunication& communication);

  CWinAPIEvent writeRequest_;
};
