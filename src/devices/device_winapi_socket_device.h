#pragma once
#include "devices/device_queued.h"
#include "devices/device_winapi_socket.h"

class CSocketConfiguration;

// The engine of the TCP client, TCP host and UDP devices: one worker thread runs connections one after
// another, each serving one socket object from a single wait on the stop, peer-close, read-done, write-done
// and write-request events, in that order of priority (every read also moves the writes on, so that input
// that keeps coming never holds output back for good). Whatever ends a connection (an error, the peer's
// close) is followed by a new one after the reconnect pause, until the device is closed.
class CWinAPISocketDevice : public CQueuedDevice {
 public:
  CWinAPISocketDevice() : CQueuedDevice(nullptr) {}
  explicit CWinAPISocketDevice(CParser* parser) : CQueuedDevice(parser) {}

  // Checks nothing: a port the socket cannot use (unset, beyond 16 bits, 0 for a peer) is refused by the
  // socket at each attempt, and that error is queued.
  bool Open() override;
  CDeviceConfiguration* GetConfiguration() override = 0;
  virtual CSocketConfiguration* GetSocketConfiguration() = 0;
  virtual CSocketConfiguration* GetSocketSettings() = 0;
  // A new socket object, not yet opened, built from the configuration copied at Open; the caller owns it.
  virtual CWinAPISocket* CreateSocket() = 0;

 protected:
  void RunConnection() override;
  bool StopsOnError() const override { return false; }
  void SetWriteRequest() override { writeRequest_.Set(); }
  void ResetWriteRequest() override { writeRequest_.Reset(); }

 private:
  void EventLoop(CWinAPISocket& socket);
  void HandleReceived(CWinAPISocket& socket, CWinAPISocketBuffer& received, unsigned count);

  CWinAPISocketEvent writeRequest_;
};
