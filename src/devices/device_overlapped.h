#pragma once
#include <cstdint>

#include "foundation/thread.h"
#include "platform/async_io.h"

// An overlapped-I/O record with its own manual-reset event, which the operation's completion sets.
class COverlapped : public platform::AsyncRecord {
 public:
  platform::AsyncRecord* GetOverlapped() { return this; }
};

// Waits up to ms for the record's operation to complete or for the thread's stop: true only when the
// operation came first (it wins over a stop that is also set).
inline bool WaitForOverlapped(CThread& thread, COverlapped& overlapped, std::uint32_t ms) {
  return thread.WaitForHandle(overlapped.GetWaitable(), ms);
}
