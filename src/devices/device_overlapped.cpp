/*
 * Fills and copies the fixed 4096-byte buffers, cutting larger counts to that size and recording
 * the number kept as the length.
 */
#include "devices/device_overlapped.h"

#include <algorithm>
#include <cstring>

void CDeviceBuffer::SetData(const char* data, unsigned count) {
  length_ = std::min(count, kSize);
  std::memcpy(storage_.data(), data, length_);
}

void CDeviceBuffer::CopyTo(CDeviceBuffer& destination, unsigned count) const {
  const unsigned n = std::min(count, kSize);
  std::memcpy(destination.storage_.data(), storage_.data(), n);
  destination.length_ = n;
}
