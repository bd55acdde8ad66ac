#include "acquisition/serial/zr40_serialport_transport.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "foundation/error.h"
#include "platform/event.h"

CZR40SerialPortTransport::CZR40SerialPortTransport() {
  settings_.SetPort(1);
  settings_.SetByteSize(8);
  settings_.SetStopBits(0);
  settings_.SetParity(0);
  settings_.SetBaudRate(9600);
  settings_.SetNoFlowControl();
  settings_.SetReadIntervalTimeout(1);
}

CZR40SerialPortTransport::~CZR40SerialPortTransport() { Close(); }

void CZR40SerialPortTransport::SetPortSettings(int portNumber, int baudRate, unsigned readIntervalMs) {
  std::lock_guard<std::mutex> guard(settingsLock_);
  settings_.SetPort(portNumber);
  settings_.SetBaudRate(baudRate);
  settings_.SetReadIntervalTimeout(readIntervalMs);
}

CWinAPICOMPortConfiguration CZR40SerialPortTransport::GetPortSettings() const {
  std::lock_guard<std::mutex> guard(settingsLock_);
  return settings_;
}

void CZR40SerialPortTransport::Open() {
  if (port_.IsOpen()) return;
  port_.SetConfiguration(GetPortSettings());
  try {
    port_.Open(cancel_.GetHandle());
  } catch (const std::shared_ptr<CError>& error) {
    // Thrown as fatal, the open would end the controller's attempts at the first failure: a unit whose
    // adapter is plugged in (or whose port is freed) later would never connect while still enabled.
    auto retry = std::make_shared<CSerialPortUnavailableError>();
    retry->AddMessages(*error);
    throw std::shared_ptr<CNonFatalError>(retry);
  }
}

void CZR40SerialPortTransport::Close() {
  port_.Close();
  cancel_.Reset();
}

void CZR40SerialPortTransport::CheckOpen() {
  if (!port_.IsOpen()) ThrowErrno<CInvalidHandleError>(EBADF);
}

bool CZR40SerialPortTransport::WaitReadable(std::uint32_t ms) {
  const int result = platform::WaitAny(
      {cancel_.GetWaitable(), platform::Waitable::ForFd(port_.GetHandle(), POLLIN)}, ms);
  if (result == 0) ThrowError<CCommunicationClosingError>();
  if (result == 1) return true;
  if (result == platform::kWaitTimeout) return false;
  ThrowErrno<CWaitFailedError>(errno);
}

std::uint32_t CZR40SerialPortTransport::Read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t timeoutMs) {
  CheckOpen();
  count = std::min(count, kMaxTransfer);
  if (count == 0) return 0;
  if (!WaitReadable(timeoutMs)) return 0;
  const unsigned interval = port_.GetConfiguration().GetReadIntervalTimeout();
  const int fd = port_.GetHandle();
  std::uint32_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer + total, count - total);
    if (n > 0) {
      total += static_cast<std::uint32_t>(n);
      if (total == count || !WaitReadable(interval)) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    if (total > 0) break;  // the failure shows again at the next read
    // A line that reports ready and gives nothing is gone (an adapter pulled out, the far end closed): the
    // waited-for read's result failed, as on the port itself.
    ThrowErrno<CGetOverlappedFailedError>(n == 0 ? EIO : errno);
  }
  return total;
}

std::uint32_t CZR40SerialPortTransport::Write(const std::uint8_t* buffer, std::uint32_t count,
                                              std::uint32_t timeoutMs) {
  CheckOpen();
  count = std::min(count, kMaxTransfer);
  port_.StartWrite(reinterpret_cast<const char*>(buffer), count);
  unsigned written = 0;
  if (port_.GetWriteResult(written)) return written;
  if (port_.WaitForWrite(cancel_, timeoutMs) && port_.GetWriteResult(written)) return written;
  // Not done in time: nothing stays pending behind the caller's back.
  port_.AbortWrite();
  return 0;
}

std::uint32_t CZR40SerialPortTransport::ReadAvailable(std::uint8_t* buffer, std::uint32_t count) {
  CheckOpen();
  unsigned read = 0;
  port_.ReadAvailable(reinterpret_cast<char*>(buffer), count, read);
  return read;
}

void CZR40SerialPortTransport::ClearReadBuffer() {
  CheckOpen();
  port_.PurgeRX();
}
