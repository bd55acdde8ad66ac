#pragma once
#include <array>
#include <cstdint>

#include "platform/async_io.h"

// An overlapped-I/O record with its own manual-reset event, which the operation's completion sets.
class COverlapped : public platform::AsyncRecord {
 public:
  platform::AsyncRecord* GetOverlapped() { return this; }
};

// The fixed 4096-byte buffer of one read or write, with the number of bytes it holds for a send (or may
// take for a receive). The system calls take the data and the length as they are, so GetData with GetLength
// stands for a socket buffer descriptor.
class CDeviceBuffer {
 public:
  static constexpr unsigned kSize = 4096;
  char* GetData() { return storage_.data(); }
  const char* GetData() const { return storage_.data(); }
  unsigned GetSize() const { return kSize; }
  unsigned GetLength() const { return length_; }
  int GetBufferCount() const { return 1; }
  void SetLengthToCapacity() { length_ = kSize; }
  // Copies at most kSize bytes to the front; the length becomes their count.
  void SetData(const char* data, unsigned count);
  void CopyFrom(const char* data, unsigned count) { SetData(data, count); }
  // Copies at most kSize bytes from the front into the destination, whose length becomes their count.
  void CopyTo(CDeviceBuffer& destination, unsigned count) const;

 private:
  std::array<char, kSize> storage_{};
  unsigned length_ = 0;
};
