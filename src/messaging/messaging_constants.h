#pragma once
#include <cstdint>

// Texts and numbers shared by the messaging framework and the message formats.
namespace MessagingTexts {
inline constexpr const char* kTextFileExtension = ".txt";
inline constexpr const char* kTextSavedMessagesFileType = ".msg_txt";
inline constexpr const char* kNoDefaultSet = "There is not a default set of Messaging services.";
}  // namespace MessagingTexts

// The waits of the messaging area, read through one place so that tests can shorten them. Each is read when
// the thread or screen that uses it starts.
namespace MessagingTiming {
// Longest wait for one record's write on a transmission port before it counts as failed (60000 ms).
std::uint32_t WriteLimitMs();
void SetWriteLimitMs(std::uint32_t ms);
// Pause between two attempts to reopen a port's device after it failed (5000 ms).
std::uint32_t ReopenPeriodMs();
void SetReopenPeriodMs(std::uint32_t ms);
// Refresh period of the port status in the configuration form (3000 ms).
std::uint32_t StatusRefreshMs();
void SetStatusRefreshMs(std::uint32_t ms);
// The most a transmission port holds unsent (64 MiB); a record that would go beyond is dropped and logged.
std::uint32_t MaxBytesQueued();
void SetMaxBytesQueued(std::uint32_t bytes);
}  // namespace MessagingTiming
