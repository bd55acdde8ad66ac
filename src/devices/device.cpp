/*
 * Numbers devices from one process-wide counter, holds the shared reconnect period, words the
 * device states, and keeps received bytes until a parser uses them. Bytes enter a parse buffer
 * through Append, or through GetWritePointer followed by Commit; Parse then offers them from the
 * front, and what is left waits for the next round.
 */
#include "devices/device.h"

#include <algorithm>
#include <cstring>

namespace {
std::atomic<std::uint32_t> g_deviceCounter{0};
std::atomic<std::uint32_t> g_reconnectPeriodMs{5000};
}  // namespace

std::uint32_t DeviceReconnectPeriodMs() { return g_reconnectPeriodMs.load(); }
void SetDeviceReconnectPeriodMs(std::uint32_t ms) { g_reconnectPeriodMs.store(ms); }

const char* DeviceStateWord(int state) {
  switch (state) {
    case DEVICE_STATE_DISABLED: return DeviceTexts::kDisabled;
    case DEVICE_STATE_STARTING: return DeviceTexts::kStarting;
    case DEVICE_STATE_STARTED: return DeviceTexts::kStarted;
    case DEVICE_STATE_ENDING: return DeviceTexts::kEnding;
    case DEVICE_STATE_ENDED: return DeviceTexts::kEnded;
    case DEVICE_STATE_ERROR: return DeviceTexts::kError;
    default: return DeviceTexts::kUnknown;
  }
}

void AppendDeviceStateText(int state, std::string& text) {
  text += DeviceTexts::kCommunication;
  text += DeviceStateWord(state);
}

CDevice::CDevice() : number_(++g_deviceCounter) {}

CParseBuffer::CParseBuffer(CParser* parser, unsigned capacity) : parser_(parser), storage_(capacity, 0) {}

unsigned CParseBuffer::Append(const char* data, unsigned count) {
  const unsigned n = std::min(count, GetFreeSpace());
  if (n > 0) std::memcpy(GetWritePointer(), data, n);
  length_.fetch_add(n);
  return n;
}

bool CParseBuffer::AppendByte(char byte) { return Append(&byte, 1) == 1; }

void CParseBuffer::Parse() {
  // With 10 bytes held, a parser that uses 4 is called again with the other 6; a result of 0 must
  // end the loop, or it would spin on the same bytes.
  while (GetLength() > 0) {
    const unsigned used = parser_->Parse(storage_.data(), GetLength());
    if (used == 0) return;
    DropFront(used);
  }
}

void CParseBuffer::DropFront(unsigned n) {
  const unsigned length = GetLength();
  // Without this cap, a parser reporting more than it was given would make length - n wrap.
  n = std::min(n, length);
  if (n == 0) return;
  std::memmove(storage_.data(), storage_.data() + n, length - n);
  length_.store(length - n);
}

void CParseBuffer::Commit(unsigned n) { length_.fetch_add(std::min(n, GetFreeSpace())); }
