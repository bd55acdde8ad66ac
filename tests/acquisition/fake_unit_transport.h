#pragma once
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "acquisition/zr40_transport.h"
#include "foundation/error.h"

namespace zr40_test {

class CFakeTransportError : public CError {
 protected:
  void AddOwnMessages() const override { AddMessage("fake transport failure"); }
};

class CFakeOpenError : public CNonFatalError {
 protected:
  void AddOwnMessages() const override { AddMessage("fake unit not reachable"); }
};

// An in-memory unit behind the transport interface: dual-port RAM words, the ping status byte 31, and
// hooks to make a command fail or answer short. Thread-safe, so that a controller's thread may use it while
// the test looks on.
class CFakeUnitTransport : public CZR40Transport {
 public:
  using Bytes = std::array<std::uint8_t, 40>;
  // Answers how many reply bytes to give (the full reply when it returns -1) or throws.
  using Hook = std::function<int(const Bytes& command)>;

  void Open() override {
    if (openFailures.load() > 0) {
      --openFailures;
      ThrowError<CFakeOpenError>();
    }
    open = true;
  }
  void Close() override { open = false; }
  bool IsOpen() override { return open.load(); }
  // What a garbled reply left behind it (see garbleAddress).
  std::uint32_t ReadAvailable(std::uint8_t* buffer, std::uint32_t maximum) override {
    std::lock_guard<std::mutex> guard(mutex);
    const std::uint32_t n = std::min(maximum, surplus_);
    std::memset(buffer, 0xEE, n);
    surplus_ -= n;
    return n;
  }
  std::uint32_t Read(std::uint8_t*, std::uint32_t, std::uint32_t) override { return 0; }
  std::uint32_t Write(const std::uint8_t*, std::uint32_t length, std::uint32_t) override { return length; }
  void ClearReadBuffer() override {}
  bool SupportsLampControl() override { return lampControl; }

  std::uint32_t Transact(const std::uint8_t* command, std::uint32_t& writeCount, std::uint32_t,
                         std::uint8_t* response, std::uint32_t& readCount, std::uint32_t) override {
    Bytes bytes{};
    std::memcpy(bytes.data(), command, 40);
    Hook hook;
    {
      std::lock_guard<std::mutex> guard(mutex);
      commands.push_back(bytes);
      hook = this->hook;
    }
    int give = -1;
    if (hook) give = hook(bytes);  // outside the lock: a hook may wait
    std::lock_guard<std::mutex> guard(mutex);
    std::vector<std::uint8_t> reply = Answer(bytes);
    std::uint32_t count = static_cast<std::uint32_t>(reply.size());
    if (give >= 0 && static_cast<std::uint32_t>(give) < count) count = static_cast<std::uint32_t>(give);
    if (count > readCount) count = readCount;
    std::memcpy(response, reply.data(), count);
    surplus_ = 0;
    const int address = bytes[3] | (bytes[4] << 8);
    if (bytes[0] == 2 && address == garbleAddress.load() && garbleCount.load() > 0) {
      // Garbage ahead of the reply: the reply's length of garbage is read, the real reply is left over.
      --garbleCount;
      std::memset(response, 0xEE, count);
      surplus_ = count;
    }
    writeCount = 40;
    readCount = count;
    return count;
  }

  void SetWord(std::uint16_t address, std::uint16_t value) {
    std::lock_guard<std::mutex> guard(mutex);
    ram[address] = value;
  }
  std::uint16_t GetWord(std::uint16_t address) {
    std::lock_guard<std::mutex> guard(mutex);
    return ram[address];
  }
  std::vector<Bytes> Commands() {
    std::lock_guard<std::mutex> guard(mutex);
    return commands;
  }
  void SetHook(Hook h) {
    std::lock_guard<std::mutex> guard(mutex);
    hook = std::move(h);
  }

  std::atomic<bool> open{false};
  std::atomic<int> openFailures{0};
  std::atomic<bool> lampControl{true};
  std::atomic<std::uint8_t> statusByte31{0};
  // Word reads of this address answer garbage followed by the reply, garbleCount times.
  std::atomic<int> garbleAddress{-1};
  std::atomic<int> garbleCount{0};

 private:
  std::uint32_t surplus_ = 0;
  std::vector<std::uint8_t> Answer(const Bytes& c) {
    const std::uint16_t address = static_cast<std::uint16_t>(c[3] | (c[4] << 8));
    switch (c[0]) {
      case 1:
        ram[address] = static_cast<std::uint16_t>(c[6] | (c[7] << 8));
        return {c[6], c[7]};
      case 2:
        return {static_cast<std::uint8_t>(ram[address] & 0xFF), static_cast<std::uint8_t>(ram[address] >> 8)};
      case 11: {
        std::vector<std::uint8_t> reply;
        for (int i = 0; i < c[5]; ++i) {
          const std::uint16_t word = ram[static_cast<std::uint16_t>(address + i)];
          reply.push_back(static_cast<std::uint8_t>(word & 0xFF));
          reply.push_back(static_cast<std::uint8_t>(word >> 8));
        }
        return reply;
      }
      case 3: {
        std::vector<std::uint8_t> reply(512);
        for (std::size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<std::uint8_t>(i);
        return reply;
      }
      case 4:
        return {0};
      case 7: {
        std::vector<std::uint8_t> reply(32, 0);
        reply[31] = statusByte31.load();
        return reply;
      }
      case 9:
        return {2, 1, 7, 0};
      default:
        return {0xFF};
    }
  }

  std::mutex mutex;
  std::vector<std::uint16_t> ram = std::vector<std::uint16_t>(65536, 0);
  std::vector<Bytes> commands;
  Hook hook;
};

}  // namespace zr40_test
