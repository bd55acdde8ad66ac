/*
 * Emulates the USBXpress calls on top of in-memory units. Write runs a command through the
 * device's unit and appends the reply to the handle's receive queue. Read takes bytes from that
 * queue at once or leaves a Pending in the overlapped state, which WaitOverlapped tests and
 * GetOverlappedResult completes. The status fields make individual calls fail or pend. One mutex
 * guards the queues and the call log, but the public fields can be reached without it.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "acquisition/usb/zr40_usb_siliconlabs_devicedriver.h"
#include "fake_unit_transport.h"

namespace zr40_test {

// The Silicon Labs library as a test scripts it: devices with their id texts, each an in-memory unit that
// answers the 40-byte commands written to it; statuses and wait results to give; and a record of the calls.
class CFakeUSBXpress : public CUSBXpressLibrary {
 public:
  // Copies share the unit, since only the pointer is copied. A nonzero openStatus makes Open fail
  // with that status.
  struct Device {
    std::string vendor = "10c4";
    std::string product = "ea60";
    std::uint32_t openStatus = 0;
    std::shared_ptr<CFakeUnitTransport> unit = std::make_shared<CFakeUnitTransport>();
  };
  // A null buffer marks a write, any other a read. The buffer is the caller's and must live until
  // the result is fetched or the call is cancelled.
  struct Pending {
    std::uint8_t* buffer = nullptr;
    std::uint32_t count = 0;
  };

  std::uint32_t GetNumDevices(std::uint32_t& count) override {
    std::lock_guard<std::mutex> guard(lock);
    count = static_cast<std::uint32_t>(devices.size());
    return numDevicesStatus;
  }
  std::uint32_t GetProductString(std::uint32_t index, char* buffer, std::uint32_t option) override {
    std::lock_guard<std::mutex> guard(lock);
    if (index >= devices.size()) return 0xFF;
    const std::string& text = option == USBXpress::kVendorId ? devices[index].vendor : devices[index].product;
    std::snprintf(buffer, USBXpress::kProductStringSize, "%s", text.c_str());
    return 0;
  }
  std::uint32_t Open(std::uint32_t index, USBXpressHandle& handle) override {
    std::lock_guard<std::mutex> guard(lock);
    // Logged before the checks, so failed attempts show up in calls too.
    calls.push_back("open " + std::to_string(index));
    if (index >= devices.size()) return 0xFF;
    if (devices[index].openStatus != 0) return devices[index].openStatus;
    // Device 2 gets handle 102; UnitOf subtracts the 100 again.
    handle = static_cast<USBXpressHandle>(100 + index);
    return 0;
  }
  std::uint32_t Close(USBXpressHandle handle) override {
    std::lock_guard<std::mutex> guard(lock);
    calls.push_back("close " + std::to_string(handle));
    return 0;
  }
  std::uint32_t Read(USBXpressHandle handle, std::uint8_t* buffer, std::uint32_t count, std::uint32_t& done,
                     CUSBXpressOverlapped* overlapped) override {
    std::lock_guard<std::mutex> guard(lock);
    calls.push_back("read " + std::to_string(count) + (overlapped ? " overlapped" : ""));
    if (readStatus != 0 && readStatus != USBXpress::kIOPending) return readStatus;
    auto& rx = received[handle];
    // Without an overlapped the read never waits: with 2 bytes queued and 4 wanted, done is 2.
    if (!overlapped || (readStatus == 0 && !rx.empty())) {
      done = Take(rx, buffer, count);
      return 0;
    }
    // With the default readStatus this happens even when bytes are already queued; they are handed
    // over in GetOverlappedResult.
    overlapped->state = std::make_shared<Pending>(Pending{buffer, count});
    return USBXpress::kIOPending;
  }
  std::uint32_t Write(USBXpressHandle handle, const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& done,
                      CUSBXpressOverlapped* overlapped) override {
    std::unique_lock<std::mutex> guard(lock);
    calls.push_back("write " + std::to_string(count));
    if (writeStatus != 0 && writeStatus != USBXpress::kIOPending) return writeStatus;
    std::shared_ptr<CFakeUnitTransport> unit = UnitOf(handle);
    // Transact may run a hook that waits, and other calls must get the lock meanwhile. The shared
    // pointer keeps the unit alive.
    guard.unlock();
    std::vector<std::uint8_t> reply(600);
    std::uint32_t readCount = ReplyLength(buffer[0]);
    // readCount goes in as the limit and comes back as the actual length. A write of another size
    // gets no reply but still counts as written.
    if (unit && count == 40) {
      std::uint32_t writeCount = 40;
      unit->Transact(buffer, writeCount, 0, reply.data(), readCount, 0);
    } else {
      readCount = 0;
    }
    guard.lock();
    // The unit has already carried out the command; only its reply is dropped.
    if (silentCommands > 0) {
      --silentCommands;
    } else {
      auto& rx = received[handle];
      rx.insert(rx.end(), reply.begin(), reply.begin() + readCount);
    }
    done = count;
    // The reply is queued before the write is reported as pending, so a read can complete ahead of
    // the write's result.
    if (writeStatus == USBXpress::kIOPending && overlapped) {
      overlapped->state = std::make_shared<Pending>();
      return USBXpress::kIOPending;
    }
    return 0;
  }
  std::uint32_t FlushBuffers(USBXpressHandle handle, std::uint8_t transmit, std::uint8_t receive) override {
    std::lock_guard<std::mutex> guard(lock);
    calls.push_back("flush " + std::to_string(transmit) + " " + std::to_string(receive));
    if (flushStatus != 0) return flushStatus;
    // Clears the receive queue whatever the two flags say; they are only logged.
    received[handle].clear();
    return 0;
  }
  std::uint32_t CheckRXQueue(USBXpressHandle handle, std::uint32_t& queued, std::uint32_t& status) override {
    std::lock_guard<std::mutex> guard(lock);
    if (checkStatus != 0) return checkStatus;
    queued = static_cast<std::uint32_t>(received[handle].size());
    status = 0;
    return 0;
  }
  std::uint32_t GetDLLVersion(std::uint32_t& high, std::uint32_t& low) override {
    // Each value packs two 16-bit numbers, upper half first: here 3 and 2, then 1 and 0.
    high = 3 * 65536 + 2;
    low = 1 * 65536;
    return 0;
  }
  std::uint32_t GetDriverVersion(std::uint32_t& high, std::uint32_t& low) override {
    high = 7;
    low = 0x00090001;
    return 0;
  }
  // Returns at once and ignores the timeout. A pending read with an empty queue times out; a write
  // is signalled.
  std::uint32_t WaitOverlapped(USBXpressHandle handle, CUSBXpressOverlapped& overlapped, std::uint32_t) override {
    std::lock_guard<std::mutex> guard(lock);
    if (waitResult != USBXpress::kWaitSignalled) return waitResult;
    auto* pending = static_cast<Pending*>(overlapped.state.get());
    if (pending && pending->buffer && received[handle].empty()) return USBXpress::kWaitTimeout;
    return USBXpress::kWaitSignalled;
  }
  bool GetOverlappedResult(USBXpressHandle handle, CUSBXpressOverlapped& overlapped, std::uint32_t& done) override {
    std::lock_guard<std::mutex> guard(lock);
    if (!overlapResult) return false;
    auto* pending = static_cast<Pending*>(overlapped.state.get());
    // A write reports 40 bytes, the size of a command; a read may get fewer than it asked for.
    done = pending && pending->buffer ? Take(received[handle], pending->buffer, pending->count) : 40;
    overlapped.state.reset();
    return true;
  }
  // Bytes in the receive queue stay there for the next read.
  void CancelOverlapped(USBXpressHandle, CUSBXpressOverlapped& overlapped) override {
    std::lock_guard<std::mutex> guard(lock);
    ++cancels;
    overlapped.state.reset();
  }

  void Queue(USBXpressHandle handle, std::size_t bytes) {
    std::lock_guard<std::mutex> guard(lock);
    // Bytes count up from 0 and wrap after 255, so the last of 300 is 43.
    for (std::size_t i = 0; i < bytes; ++i) received[handle].push_back(static_cast<std::uint8_t>(i));
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> guard(lock);
    return calls;
  }

  std::mutex lock;
  // Handles are derived from the position, so reordering the list redirects those already open.
  std::vector<Device> devices;
  std::map<USBXpressHandle, std::deque<std::uint8_t>> received;
  std::vector<std::string> calls;
  std::uint32_t numDevicesStatus = 0;
  std::uint32_t readStatus = USBXpress::kIOPending;  // 15: reads wait for the unit's answer
  std::uint32_t writeStatus = 0;
  std::uint32_t flushStatus = 0;
  std::uint32_t checkStatus = 0;
  std::uint32_t waitResult = USBXpress::kWaitSignalled;
  bool overlapResult = true;
  int silentCommands = 0;  // the first commands that get no answer
  int cancels = 0;

 private:
  // Upper limits for Transact, which may answer less: opcode 11 gives two bytes per word asked
  // for, at most 255 words. All of them fit Write's 600-byte buffer.
  static std::uint32_t ReplyLength(std::uint8_t opcode) {
    switch (opcode) {
      case 2: return 2;
      case 3: return 512;
      case 7: return 32;
      case 9: return 4;
      case 11: return 510;
      default: return 1;
    }
  }
  std::shared_ptr<CFakeUnitTransport> UnitOf(USBXpressHandle handle) {
    // A handle below 100 wraps to a huge index and so yields null.
    const auto index = static_cast<std::size_t>(handle - 100);
    return index < devices.size() ? devices[index].unit : nullptr;
  }
  // The caller holds the lock.
  static std::uint32_t Take(std::deque<std::uint8_t>& rx, std::uint8_t* buffer, std::uint32_t count) {
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(count, rx.size()));
    for (std::uint32_t i = 0; i < n; ++i) buffer[i] = rx[i];
    rx.erase(rx.begin(), rx.begin() + n);
    return n;
  }
};

// Installs a fake library for the test's lifetime (loaded), and unloads it after.
class CFakeUSBXpressInstalled {
 public:
  CFakeUSBXpressInstalled() {
    // The factory captures this, so it is set before the load that is to use it and cleared in the
    // destructor after the unload.
    SetSiliconLabsUSBLibraryFactory([this] {
      auto library = std::make_unique<CFakeUSBXpress>();
      fake = library.get();
      return library;
    });
    LoadSiliconLabsUSBLibrary();
  }
  ~CFakeUSBXpressInstalled() {
    UnloadSiliconLabsUSBLibrary();
    SetSiliconLabsUSBLibraryFactory(nullptr);
  }
  // Not owned: valid only while the library stays loaded.
  CFakeUSBXpress* fake = nullptr;
};

}  // namespace zr40_test
