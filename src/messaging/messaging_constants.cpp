/*
 * Keeps the limits and periods of the messaging area in process-wide atomics, so that one thread
 * can set a value while another reads it. A change reaches the next read; a copy taken earlier
 * keeps the old value.
 */
#include "messaging/messaging_constants.h"

#include <atomic>

namespace {
std::atomic<std::uint32_t> writeLimitMs{60000};
std::atomic<std::uint32_t> reopenPeriodMs{5000};
std::atomic<std::uint32_t> statusRefreshMs{3000};
}  // namespace

namespace MessagingTiming {
std::uint32_t WriteLimitMs() { return writeLimitMs.load(); }
void SetWriteLimitMs(std::uint32_t ms) { writeLimitMs.store(ms); }
// This is 67108864 bytes, which fits the 32-bit type.
std::atomic<std::uint32_t> maxBytesQueued{64u * 1024u * 1024u};
std::uint32_t MaxBytesQueued() { return maxBytesQueued.load(); }
void SetMaxBytesQueued(std::uint32_t bytes) { maxBytesQueued.store(bytes); }
std::uint32_t ReopenPeriodMs() { return reopenPeriodMs.load(); }
void SetReopenPeriodMs(std::uint32_t ms) { reopenPeriodMs.store(ms); }
std::uint32_t StatusRefreshMs() { return statusRefreshMs.load(); }
void SetStatusRefreshMs(std::uint32_t ms) { statusRefreshMs.store(ms); }
}  // namespace MessagingTiming
