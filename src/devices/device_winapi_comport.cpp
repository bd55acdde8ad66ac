/*
 * Drives a serial port through one read record and one write record. Open applies the settings and
 * keeps the descriptor; StartRead and StartWrite mark an operation pending, the WaitFor calls wait
 * for it, and GetReadResult and GetWriteResult do the remaining transfer and clear the record. A
 * result call may answer false, which means that the operation is still pending and has to be
 * waited for again. ReadAvailable bypasses StartRead and takes bytes the line already holds.
 * System failures are raised as errors built from errno.
 */
#include "devices/device_winapi_comport.h"

#include <poll.h>
#include <unistd.h>

#include "devices/device.h"
#include "devices/device_serial_configuration.h"
#include "devices/device_serial_errors.h"
#include "platform/serial_port.h"

void CWinAPICOMPortConfiguration::SetTXXonXoff(bool on) {
  txXonXoff_ = on;
  // Switching a flag on ends any RTS mode, which keeps the two flow-control kinds apart; switching
  // it off does not bring the mode back.
  if (on) rtsMode_ = 0;
}

void CWinAPICOMPortConfiguration::SetRXXonXoff(bool on) {
  rxXonXoff_ = on;
  if (on) rtsMode_ = 0;
}

std::string CWinAPICOMPortConfiguration::GetPortName() const { return "\\\\.\\COM" + std::to_string(port_); }

std::string CWinAPICOMPortConfiguration::GetDevicePath() const { return platform::ComPortPath(port_); }

std::string CWinAPICOMPortConfiguration::GetDescription() const {
  return FormatSerialDescription(port_, baudRate_, byteSize_, parity_, stopBits_, rtsMode_, UsesXonXoff(), ",");
}

void CCOMPortError::AddOwnMessages() const {
  CWin32Error::AddOwnMessages();
  AddMessage(settings_.GetPortName());
}

std::string CWinAPICOMPort::GetTypeName() { return DeviceTexts::kTypeSerialPort; }

void CWinAPICOMPort::Open(const platform::EventHandle& stopEvent) {
  // An open port keeps its settings and its earlier stop event; the new one is ignored.
  if (fd_ >= 0) return;
  stop_ = stopEvent;
  int fd = -1;
  if (const int err = platform::OpenSerialPort(settings_.GetDevicePath(), fd); err != 0) {
    // CCOMPortError takes errno at construction, so it must be set before the raise.
    errno = err;
    ThrowError<CCOMPortError>(settings_);
  }
  platform::SerialLineSettings line;
  line.baudRate = settings_.GetBaudRate();
  line.byteSize = settings_.GetByteSize();
  line.parity = settings_.GetParity();
  line.stopBits = settings_.GetStopBits();
  line.rtsMode = settings_.GetRTSMode();
  // Any RTS mode overrules the Xon/Xoff flags, should a record carry both.
  if (settings_.HasNoFlowControl() || settings_.UsesRTSCTS()) {
    line.xonXoffOut = false;
    line.xonXoffIn = false;
  } else {
    line.xonXoffOut = settings_.UsesTXXonXoff();
    line.xonXoffIn = settings_.UsesRXXonXoff();
  }
  line.xonChar = settings_.GetXonChar();
  line.xoffChar = settings_.GetXoffChar();
  if (const int err = platform::ApplySerialSettings(fd, line); err != 0) {
    // A port whose settings did not take is closed again, so that a retry applies them.
    platform::CloseSerialPort(fd);
    // err was saved before the close, which may change errno.
    ThrowErrno<CSetCommStateError>(err);
  }
  // Stored last, so a failure above leaves fd_ at -1 and Open can be tried again.
  fd_ = fd;
  readOverlapped_.Clear();
  writeOverlapped_.Clear();
}

// Answers -1 when nothing was open, 1 when closed and 0 when the system reported a failure; the
// descriptor is forgotten in both latter cases, so a second call does no harm.
int CWinAPICOMPort::Close() {
  if (fd_ < 0) return -1;
  readOverlapped_.Clear();
  writeOverlapped_.Clear();
  const int result = ::close(fd_) == 0 ? 1 : 0;
  fd_ = -1;
  return result;
}

// The caller takes over the descriptor and must close it, because Close no longer knows it.
int CWinAPICOMPort::ReleaseHandle() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void CWinAPICOMPort::CheckHandle() const {
  if (fd_ < 0) {
    errno = EBADF;
    ThrowError<CInvalidHandleError>();
  }
}

void CWinAPICOMPort::StartRead() {
  CheckHandle();
  readOverlapped_.SetPending(fd_, POLLIN);
}

void CWinAPICOMPort::StartWrite(const char* data, unsigned count) {
  CheckHandle();
  // Bytes beyond the buffer size are not taken; the count from GetWriteResult tells the caller how
  // many were.
  writeLength_ = std::min(count, CWinAPIBuffer::kSize);
  writeBuffer_.CopyFrom(data, writeLength_);
  writeOverlapped_.SetPending(fd_, POLLOUT);
  if (ContinueWrite()) writeOverlapped_.SetCompleted(writeLength_);
}

// Resumes at the stored progress: of 10 bytes with 4 done, a write of 3 followed by EAGAIN stores
// 7 and answers false.
bool CWinAPICOMPort::ContinueWrite() {
  unsigned done = writeOverlapped_.Progress();
  while (done < writeLength_) {
    const ssize_t n = ::write(fd_, writeBuffer_.GetData() + done, writeLength_ - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) break;
      ThrowErrno<CWriteFileError>(errno);
    }
    done += static_cast<unsigned>(n);
  }
  writeOverlapped_.SetProgress(done);
  return done == writeLength_;
}

// An idle record answers true with a count of 0. A pending one is read here, gathering bytes until
// the buffer is full, the line falls quiet or the read fails.
bool CWinAPICOMPort::GetReadResult(unsigned& count) {
  CheckHandle();
  switch (readOverlapped_.GetState()) {
    case platform::AsyncRecord::State::Idle:
      count = 0;
      return true;
    case platform::AsyncRecord::State::Completed:
      count = readOverlapped_.Count();
      readOverlapped_.Clear();
      return true;
    case platform::AsyncRecord::State::Pending:
      break;
  }
  char* buffer = readBuffer_.GetData();
  unsigned total = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer + total, CWinAPIBuffer::kSize - total);
    if (n > 0) {
      total += static_cast<unsigned>(n);
      // The read ends when the buffer is full or the line has been quiet for the read interval.
      if (total == CWinAPIBuffer::kSize || !NextByteWithinInterval()) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // With nothing read yet, the record stays pending and count is not set; with some bytes in
      // hand, EAGAIN ends the read and they are delivered.
      if (total == 0) return false;
      break;
    }
    if (total > 0) break;  // the failure is taken by the next read
    ThrowErrno<CGetOverlappedFailedError>(n == 0 ? EIO : errno);
  }
  readOverlapped_.Clear();
  count = total;
  return true;
}

bool CWinAPICOMPort::NextByteWithinInterval() const {
  // The largest interval means "take what is there and return at once", as the system's read time-outs
  // define it; any other interval is cut short by the stop event.
  const unsigned interval = settings_.GetReadIntervalTimeout();
  if (interval == kReadIntervalReturnAtOnce) return platform::PollReady(fd_, POLLIN, 0);
  // Without a live stop event nothing could cut the wait short, so it is capped: an interval of
  // 100000 ms waits 60000.
  if (!stop_.IsAlive()) return platform::PollReady(fd_, POLLIN, static_cast<int>(std::min(interval, 60000u)));
  // Index 1 is the port; a stop or a time-out answers false, and GetReadResult then returns what
  // it has.
  return platform::WaitAny({platform::Waitable::ForHandle(stop_), platform::Waitable::ForFd(fd_, POLLIN)}, interval) ==
         1;
}

bool CWinAPICOMPort::GetWriteResult(unsigned& count) {
  CheckHandle();
  switch (writeOverlapped_.GetState()) {
    case platform::AsyncRecord::State::Idle:
      count = 0;
      return true;
    case platform::AsyncRecord::State::Completed:
      break;
    case platform::AsyncRecord::State::Pending:
      try {
        if (!ContinueWrite()) return false;
      } catch (const std::shared_ptr<CNonFatalError>&) {
        const int err = errno;
        // The write error caught here is raised again as the kind that belongs to collecting a
        // result.
        ThrowErrno<CGetOverlappedFailedError>(err);
      }
      break;
  }
  count = writeLength_;
  writeOverlapped_.Clear();
  return true;
}

void CWinAPICOMPort::ReadAvailable(char* destination, unsigned maximum, unsigned& count) {
  CheckHandle();
  unsigned waiting = 0;
  if (const int err = platform::SerialBytesWaiting(fd_, waiting); err != 0) ThrowErrno<CClearCommErrorError>(err);
  // Asks for no more than is waiting: with 5 bytes there, a maximum of 3 reads 3 and a maximum of
  // 10 reads 5.
  const unsigned wanted = std::min(maximum, waiting);
  if (wanted == 0) {
    count = 0;
    return;
  }
  ssize_t n;
  do {
    n = ::read(fd_, destination, wanted);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    if (errno == EAGAIN) {
      AbortRead();
      return;
    }
    ThrowErrno<CReadFileError>(errno);
  }
  count = static_cast<unsigned>(n);
}

void CWinAPICOMPort::Purge(bool input, bool output) {
  CheckHandle();
  if (const int err = platform::FlushSerial(fd_, input, output); err != 0) ThrowErrno<CPurgeCommError>(err);
}

void CWinAPICOMPort::PurgeRX() { Purge(true, false); }
void CWinAPICOMPort::PurgeTX() { Purge(false, true); }

// Input already received but not yet read is discarded too. The purge comes first, so if it
// raises, the record is left as it was.
void CWinAPICOMPort::AbortRead() {
  Purge(true, false);
  readOverlapped_.Clear();
}

void CWinAPICOMPort::AbortWrite() {
  Purge(false, true);
  writeOverlapped_.Clear();
}

// True when the record is signalled, false on a time-out; a cancel raises
// CCommunicationClosingError, so callers can tell closing from a quiet line.
bool CWinAPICOMPort::WaitFor(CWinAPIOverlapped& record, CWinAPIEvent& cancel, unsigned timeoutMs) {
  const int result =
      platform::WaitAny({record.GetWaitable(), cancel.GetWaitable()}, timeoutMs);
  if (result == 0) return true;
  if (result == 1) ThrowError<CCommunicationClosingError>();
  if (result == platform::kWaitTimeout) return false;
  ThrowErrno<CWaitFailedError>(errno);
}

bool CWinAPICOMPort::WaitForRead(CWinAPIEvent& cancel, unsigned timeoutMs) {
  return WaitFor(readOverlapped_, cancel, timeoutMs);
}

bool CWinAPICOMPort::WaitForWrite(CWinAPIEvent& cancel, unsigned timeoutMs) {
  return WaitFor(writeOverlapped_, cancel, timeoutMs);
}
