#pragma once
#include <cstdint>

#include "platform/event.h"

// Writing on a non-blocking descriptor for the communication channels: every byte is handed to the system
// before the call returns, so the caller's buffer is free afterwards. Waits for room at most timeoutMs
// (platform::kInfinite: without limit) and gives up when stop is set. A datagram goes out whole or not at all.
// True only when every byte was accepted.
// A write made without waiting still waits for room, but never longer than this.
inline constexpr std::uint32_t kCommUnwaitedWriteLimitMs = 2000;

enum class CommWriteKind { Stream, Socket, Datagram };
bool CommWriteAll(int fd, const char* data, unsigned count, std::uint32_t timeoutMs, const platform::Event& stop,
                  CommWriteKind kind);

// Waits for reply or stop: true only when reply comes first and within timeoutMs.
bool CommWaitReply(const platform::EventHandle& reply, const platform::Event& stop, std::uint32_t timeoutMs);

// The time left of a wait of timeoutMs that began at start (a tick count).
std::uint32_t CommRemainingMs(std::uint32_t start, std::uint32_t timeoutMs);
