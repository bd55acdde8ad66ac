/*
 * Opens one device by its index and turns the statuses of the binding into exceptions. Read and
 * Write start an overlapped operation, wait for it with the caller's timeout and collect it, or
 * cancel it when the wait or the result fails. A refused call raises CError, while a failed wait
 * or result raises CNonFatalError; neither closes the handle. Open has to come first, since the
 * transfer methods raise CNotOpened without a handle.
 */
#include "acquisition/usb/zr40_usb_siliconlabs_transport.h"

#include <algorithm>
#include <memory>

#include "acquisition/usb/zr40_serialport_error.h"

namespace {
// Thrown as a shared_ptr to the base, because a handler for shared_ptr<CError> does not catch a
// shared_ptr to a derived class.
template <class E, class Id>
[[noreturn]] void Raise(Id id) {
  throw std::shared_ptr<CError>(std::make_shared<E>(id));
}
template <class E>
[[noreturn]] void RaiseNonFatal(std::uint32_t id) {
  throw std::shared_ptr<CNonFatalError>(std::make_shared<E>(id));
}
}  // namespace

void CZR40SiliconLabsUSBTransport::Open() {
  if (IsOpen()) return;
  if (deviceIndex_ == -1) throw std::shared_ptr<CError>(std::make_shared<CIDNotSet>());
  USBXpressHandle handle = kInvalidUSBXpressHandle;
  const std::uint32_t status = USBXpressOpen(static_cast<std::uint32_t>(deviceIndex_), handle);
  if (status != USBXpress::kSuccess) {
    handle_ = kInvalidUSBXpressHandle;
    Raise<COpenError>(static_cast<std::int32_t>(status));
  }
  handle_ = handle;
}

void CZR40SiliconLabsUSBTransport::Close() {
  if (!IsOpen()) return;
  // The statuses are ignored, so a device that no longer answers is still given up and handle_
  // ends invalid.
  USBXpressFlushBuffers(handle_, 1, 1);
  USBXpressClose(handle_);
  handle_ = kInvalidUSBXpressHandle;
}

void CZR40SiliconLabsUSBTransport::CheckOpen() const {
  if (handle_ == kInvalidUSBXpressHandle) throw std::shared_ptr<CError>(std::make_shared<CNotOpened>());
}

std::uint32_t CZR40SiliconLabsUSBTransport::ReadAvailable(std::uint8_t* buffer, std::uint32_t maximum) {
  CheckOpen();
  std::uint32_t queued = 0, queueStatus = 0;
  const std::uint32_t status = USBXpressCheckRXQueue(handle_, queued, queueStatus);
  if (status != USBXpress::kSuccess) Raise<CCheckRXQueueFailed>(static_cast<std::int32_t>(status));
  if (queued == 0) return 0;
  // With 300 queued and a maximum of 100, at most 100 are read and the rest stays queued for the
  // next call.
  const std::uint32_t count = std::min({queued, maximum, kMaxReadAvailable});
  std::uint32_t done = 0;
  const std::uint32_t readStatus = USBXpressRead(handle_, buffer, count, done, nullptr);
  if (readStatus != USBXpress::kSuccess) Raise<CReadFailed>(static_cast<std::int32_t>(readStatus));
  return done;
}

std::uint32_t CZR40SiliconLabsUSBTransport::Read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t timeoutMs) {
  CheckOpen();
  std::uint32_t done = 0;
  const std::uint32_t status = USBXpressRead(handle_, buffer, count, done, &readOverlapped_);
  // Finished at once, without a wait; done can be less than count, so a caller that needs more has
  // to read again.
  if (status == USBXpress::kSuccess) return done;
  if (status != USBXpress::kIOPending) Raise<CReadFailed>(static_cast<std::int32_t>(status));
  const std::uint32_t wait = USBXpressWaitOverlapped(handle_, readOverlapped_, timeoutMs);
  if (wait != USBXpress::kWaitSignalled) {
    // The caller's buffer is given up: the read must not end into it later.
    USBXpressCancelOverlapped(handle_, readOverlapped_);
    CountAbandonedReply();
    RaiseNonFatal<CReadWaitFailed>(wait);
  }
  done = 0;
  if (!USBXpressGetOverlappedResult(handle_, readOverlapped_, done)) {
    // The wait ended but the transfer gave no result; cancelling drops the state left in
    // readOverlapped_.
    USBXpressCancelOverlapped(handle_, readOverlapped_);
    RaiseNonFatal<CReadOverlapFailed>(0);
  }
  return done;
}

std::uint32_t CZR40SiliconLabsUSBTransport::Write(const std::uint8_t* buffer, std::uint32_t count,
                                                  std::uint32_t timeoutMs) {
  CheckOpen();
  // A longer buffer is cut, so the caller has to look at the returned number and send the rest
  // itself.
  count = std::min(count, kMaxWrite);
  std::uint32_t done = 0;
  const std::uint32_t status = USBXpressWrite(handle_, buffer, count, done, &writeOverlapped_);
  if (status == USBXpress::kSuccess) return done;
  if (status != USBXpress::kIOPending) Raise<CWriteFailed>(static_cast<std::int32_t>(status));
  const std::uint32_t wait = USBXpressWaitOverlapped(handle_, writeOverlapped_, timeoutMs);
  if (wait != USBXpress::kWaitSignalled) {
    USBXpressCancelOverlapped(handle_, writeOverlapped_);
    RaiseNonFatal<CWriteWaitFailed>(wait);
  }
  done = 0;
  if (!USBXpressGetOverlappedResult(handle_, writeOverlapped_, done)) {
    USBXpressCancelOverlapped(handle_, writeOverlapped_);
    RaiseNonFatal<CWriteOverlapFailed>(0);
  }
  return done;
}

void CZR40SiliconLabsUSBTransport::ClearReadBuffer() {
  CheckOpen();
  const std::uint32_t status = USBXpressFlushBuffers(handle_, 1, 1);
  if (status != USBXpress::kSuccess) Raise<CFlushBufferFailed>(static_cast<std::int32_t>(status));
}
