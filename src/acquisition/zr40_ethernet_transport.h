#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "acquisition/zr40_transport.h"
#include "platform/event.h"

// The unit protocol over one TCP connection (port 3562 unless set otherwise).
//
// A reply is read until the expected number of bytes has come or the time-out has passed, so a reply split
// over several TCP segments arrives whole; a time-out with nothing received is a recoverable error, and the
// whole exchange is then tried once more. Nothing in a reply names its command, so once a reply is given up
// (a time-out, or a reply cut off at its time-out) whatever is still on its way would be read as the next
// command's: the connection is dropped and made again at once, and the retry goes out on the new one. The
// connect waits until the system reports its outcome, and every wait (connect, read, write) also ends when
// CancelIO is called from another thread. A unit that closes the connection, or a connection that fails,
// leaves the transport closed, so that its controller connects again; only a send that fails after its wait
// is recoverable, and the exchange's retry goes out on a new connection.
//
// The address is read and written under a lock: the GUI thread changes it (settings, discovery) while the
// controller thread may be connecting; a new address takes effect at the next Open.
class CZR40EthernetTransport : public CZR40Transport {
 public:
  static constexpr std::uint16_t kDefaultPort = 3562;
  static constexpr std::uint32_t kWriteWaitMs = 2000;
  static constexpr std::uint32_t kClearChunk = 1024;

  CZR40EthernetTransport();
  ~CZR40EthernetTransport() override;
  CZR40EthernetTransport(const CZR40EthernetTransport&) = delete;
  CZR40EthernetTransport& operator=(const CZR40EthernetTransport&) = delete;

  void Open() override;
  // Also ends a cancel: after CancelIO, Close and Open the transport works again.
  void Close() override;
  bool IsOpen() override { return fd_ >= 0; }
  std::uint32_t ReadAvailable(std::uint8_t* buffer, std::uint32_t maximum) override;
  std::uint32_t Read(std::uint8_t* buffer, std::uint32_t maximum, std::uint32_t timeoutMs) override;
  // The time-out argument is not used: a send that cannot go out is waited for 2000 ms.
  std::uint32_t Write(const std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs) override;
  void ClearReadBuffer() override;
  std::uint32_t Transact(const std::uint8_t* command, std::uint32_t& writeCount, std::uint32_t writeTimeoutMs,
                         std::uint8_t* response, std::uint32_t& readCount, std::uint32_t readTimeoutMs) override;
  bool SupportsLampControl() override { return true; }
  // Answers whether the cancel event could be set.
  bool CancelIO() override { return cancel_.Set(); }
  void ClearCancel() override { cancel_.Reset(); }
  // One attempt; both attempts of Transact are TransactOnce.
  virtual std::uint32_t TransactOnce(const std::uint8_t* command, std::uint32_t& writeCount,
                                     std::uint32_t writeTimeoutMs, std::uint8_t* response, std::uint32_t& readCount,
                                     std::uint32_t readTimeoutMs);

  // Any thread.
  std::string GetIPAddress() const;
  void SetIPAddress(std::string address);
  // The unit's port is kDefaultPort; it can be set (by the manager from PELAGON_ZR40_PORT) so that tests and
  // the simulated unit run on loopback beside other units, unset it stays the unit's fixed port.
  void SetPort(std::uint16_t port) { port_.store(port); }
  std::uint16_t GetPort() const { return port_.load(); }

 private:
  std::uint32_t ExchangeAttempt(const std::uint8_t* command, std::uint32_t& writeCount,
                                std::uint32_t writeTimeoutMs, std::uint8_t* response, std::uint32_t& readCount,
                                std::uint32_t readTimeoutMs) override {
    return TransactOnce(command, writeCount, writeTimeoutMs, response, readCount, readTimeoutMs);
  }
  void CheckOpen() const;
  // Closes the socket and keeps a cancel: a stop that came during the exchange still ends the connect
  // that follows a dropped connection.
  void DropConnection();
  // The reply to the command just sent will not be read: a new connection, so that it never is.
  void Resynchronize();

  int fd_ = -1;
  bool reconnectPending_ = false;  // controller thread
  platform::Event cancel_{platform::EventMode::ManualReset};
  mutable std::mutex addressLock_;
  std::string address_;
  std::atomic<std::uint16_t> port_{kDefaultPort};
};
