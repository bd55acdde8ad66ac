// The Silicon Labs bridge through libusb-1.0: every USB device is offered (the finder picks the bridge by its
// vendor and product id texts); an open device is its first interface's bulk IN and OUT endpoints. Bytes that
// arrive beyond what a read asked for wait in a receive buffer of the device, where CheckRXQueue counts them.
// The program does not link libusb: it is loaded at the first search (or version asked for), so that a start
// does not wait for it and the udev library it brings.
#include "acquisition/usb/zr40_usb_siliconlabs_devicedriver.h"

#ifdef PELAGON_HAVE_LIBUSB

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include <libusb.h>

#include "platform/shared_module.h"

namespace {

// Failure statuses of this library. The callers compare with kSuccess and kIOPending alone, so
// none of these may be 0 or 15.
constexpr std::uint32_t kInvalidHandle = 0x01;
constexpr std::uint32_t kReadError = 0x02;
constexpr std::uint32_t kWriteError = 0x04;
constexpr std::uint32_t kIOFailed = 0x08;
constexpr std::uint32_t kDeviceNotFound = 0xFF;
// Reads ask for this much however little the caller wants: libusb reports an overflow when a
// packet is larger than the space given. 4096 is a whole multiple of the bulk packet sizes 64 and
// 512.
constexpr int kChunk = 4096;

// The calls into libusb, loaded once; null members until then.
struct CLibusbCalls {
  decltype(&::libusb_alloc_transfer) alloc_transfer = nullptr;
  decltype(&::libusb_bulk_transfer) bulk_transfer = nullptr;
  decltype(&::libusb_cancel_transfer) cancel_transfer = nullptr;
  decltype(&::libusb_claim_interface) claim_interface = nullptr;
  decltype(&::libusb_close) close = nullptr;
  decltype(&::libusb_exit) exit = nullptr;
  decltype(&::libusb_free_config_descriptor) free_config_descriptor = nullptr;
  decltype(&::libusb_free_device_list) free_device_list = nullptr;
  decltype(&::libusb_free_transfer) free_transfer = nullptr;
  decltype(&::libusb_get_active_config_descriptor) get_active_config_descriptor = nullptr;
  decltype(&::libusb_get_device_descriptor) get_device_descriptor = nullptr;
  decltype(&::libusb_get_device_list) get_device_list = nullptr;
  decltype(&::libusb_get_version) get_version = nullptr;
  decltype(&::libusb_handle_events_timeout_completed) handle_events_timeout_completed = nullptr;
  decltype(&::libusb_init) init = nullptr;
  decltype(&::libusb_open) open = nullptr;
  decltype(&::libusb_release_interface) release_interface = nullptr;
  decltype(&::libusb_set_auto_detach_kernel_driver) set_auto_detach_kernel_driver = nullptr;
  decltype(&::libusb_submit_transfer) submit_transfer = nullptr;
};

std::mutex g_loadLock;
std::string g_modulePath = "libusb-1.0.so.0";
std::string g_loadError;  // why the last load failed
std::atomic<const CLibusbCalls*> g_calls{nullptr};

// libusb's calls, the library loaded at the first call; nullptr when it cannot be (the reason in
// g_loadError). A failed load is tried again at the next call: libusb installed meanwhile is found then.
const CLibusbCalls* Libusb() {
  if (const CLibusbCalls* ready = g_calls.load(std::memory_order_acquire)) return ready;
  std::lock_guard<std::mutex> guard(g_loadLock);
  // Asked again under the lock: another thread may have finished the load while this one waited.
  if (const CLibusbCalls* ready = g_calls.load(std::memory_order_acquire)) return ready;
  // Static, so the pointer handed out stays valid for the rest of the run; a load after
  // SetLibusbModulePath refills this same table.
  static CLibusbCalls loaded;
  std::string error;
  bool complete = true;
  // After the first symbol that fails the others are skipped, so error keeps the reason for that
  // one. The cast takes its type from the member, which ties each pointer to the signature in
  // libusb.h.
  auto load = [&](auto& member, const char* name) {
    using Call = std::remove_reference_t<decltype(member)>;
    if (complete) member = reinterpret_cast<Call>(platform::LoadModuleSymbol(g_modulePath, name, error));
    complete = complete && member;
  };
  load(loaded.alloc_transfer, "libusb_alloc_transfer");
  load(loaded.bulk_transfer, "libusb_bulk_transfer");
  load(loaded.cancel_transfer, "libusb_cancel_transfer");
  load(loaded.claim_interface, "libusb_claim_interface");
  load(loaded.close, "libusb_close");
  load(loaded.exit, "libusb_exit");
  load(loaded.free_config_descriptor, "libusb_free_config_descriptor");
  load(loaded.free_device_list, "libusb_free_device_list");
  load(loaded.free_transfer, "libusb_free_transfer");
  load(loaded.get_active_config_descriptor, "libusb_get_active_config_descriptor");
  load(loaded.get_device_descriptor, "libusb_get_device_descriptor");
  load(loaded.get_device_list, "libusb_get_device_list");
  load(loaded.get_version, "libusb_get_version");
  load(loaded.handle_events_timeout_completed, "libusb_handle_events_timeout_completed");
  load(loaded.init, "libusb_init");
  load(loaded.open, "libusb_open");
  load(loaded.release_interface, "libusb_release_interface");
  load(loaded.set_auto_detach_kernel_driver, "libusb_set_auto_detach_kernel_driver");
  load(loaded.submit_transfer, "libusb_submit_transfer");
  if (complete) {
    g_loadError.clear();
    // Published only when every member is set, so whoever gets the table can call its members
    // without a null test.
    g_calls.store(&loaded, std::memory_order_release);
    return &loaded;
  }
  g_loadError = error;
  return nullptr;
}

struct Device {
  libusb_device_handle* handle = nullptr;
  // Endpoint addresses, 0 while not found; address 0 is the control endpoint and cannot be a bulk
  // one.
  unsigned char in = 0, out = 0;
  std::mutex lock;
  std::vector<std::uint8_t> received;  // arrived and not yet read
};

// One transfer in flight, with a buffer of its own: the caller's buffer is touched only when the caller
// collects the result.
struct Transfer {
  libusb_transfer* transfer = nullptr;
  // Set by OnTransferDone through a pointer to this field, so a Transfer must stay at its address
  // while in flight.
  int completed = 0;
  std::vector<std::uint8_t> data;
  std::uint8_t* destination = nullptr;  // reads: where the caller wants the bytes
  std::uint32_t count = 0;
  Device* device = nullptr;
  ~Transfer() {
    if (transfer) Libusb()->free_transfer(transfer);
  }
};

// Runs inside libusb's event handling and for a failed or cancelled transfer as well, so completed
// says only that the transfer is over; transfer->status tells how it ended.
void LIBUSB_CALL OnTransferDone(libusb_transfer* transfer) { *static_cast<int*>(transfer->user_data) = 1; }

// libusb is loaded and started when the binding is loaded (the load asks GetUnavailableReason).
class CLibusbUSBXpress : public CUSBXpressLibrary {
 public:
  CLibusbUSBXpress() = default;
  ~CLibusbUSBXpress() override {
    // Devices go first, then the list, then the context they belong to. When Start never succeeded
    // all three are empty and no libusb call is made.
    for (auto& [handle, device] : open_) {
      Libusb()->release_interface(device->handle, 0);
      Libusb()->close(device->handle);
    }
    if (list_) Libusb()->free_device_list(list_, 1);
    if (context_) Libusb()->exit(context_);
  }

  std::uint32_t GetNumDevices(std::uint32_t& count) override {
    std::lock_guard<std::mutex> guard(lock_);
    count = 0;
    if (!context_ && !Start()) return kIOFailed;
    // The old list goes, and with it the meaning of earlier indices: GetProductString and Open
    // count in the latest list. Devices already open stay usable, as libusb keeps a reference of
    // its own for an open handle.
    if (list_) Libusb()->free_device_list(list_, 1);
    list_ = nullptr;
    const ssize_t n = Libusb()->get_device_list(context_, &list_);
    if (n < 0) {
      list_ = nullptr;
      count = 0;
      return kIOFailed;
    }
    listSize_ = static_cast<std::size_t>(n);
    count = static_cast<std::uint32_t>(n);
    return USBXpress::kSuccess;
  }

  std::string GetUnavailableReason() override {
    std::lock_guard<std::mutex> guard(lock_);
    if (context_ || Start()) return {};
    return startError_;
  }

  std::uint32_t GetProductString(std::uint32_t index, char* buffer, std::uint32_t option) override {
    std::lock_guard<std::mutex> guard(lock_);
    if (!list_ || index >= listSize_) return kDeviceNotFound;
    libusb_device_descriptor descriptor{};
    if (Libusb()->get_device_descriptor(list_[index], &descriptor) != 0) return kIOFailed;
    // Four lower-case hex digits with leading zeros: id 0x10C4 becomes "10c4", the form the finder
    // compares with.
    if (option == USBXpress::kVendorId)
      std::snprintf(buffer, USBXpress::kProductStringSize, "%04x", descriptor.idVendor);
    else if (option == USBXpress::kProductId)
      std::snprintf(buffer, USBXpress::kProductStringSize, "%04x", descriptor.idProduct);
    else
      return kIOFailed;
    return USBXpress::kSuccess;
  }

  std::uint32_t Open(std::uint32_t index, USBXpressHandle& handle) override {
    std::lock_guard<std::mutex> guard(lock_);
    if (!list_ || index >= listSize_) return kDeviceNotFound;
    auto device = std::make_unique<Device>();
    if (Libusb()->open(list_[index], &device->handle) != 0) return kDeviceNotFound;
    // Lets the claim below take the interface from a kernel driver that holds it, and gives it
    // back at release. The result is ignored: a platform without this feature answers an error,
    // and the claim then decides.
    Libusb()->set_auto_detach_kernel_driver(device->handle, 1);
    if (Libusb()->claim_interface(device->handle, 0) != 0 || !FindEndpoints(list_[index], *device)) {
      // Device does not close its handle when it is destroyed, so a failed open has to do it here.
      Libusb()->close(device->handle);
      return kIOFailed;
    }
    handle = next_++;
    open_[handle] = std::move(device);
    return USBXpress::kSuccess;
  }

  std::uint32_t Close(USBXpressHandle handle) override {
    // Taken out of the map under lock_, then released without it: other calls no longer find the
    // handle, and slow USB work does not hold up other units. Reads and writes in flight must be
    // collected or cancelled before, as their Transfer points to this Device.
    std::unique_ptr<Device> device;
    {
      std::lock_guard<std::mutex> guard(lock_);
      auto it = open_.find(handle);
      if (it == open_.end()) return kInvalidHandle;
      device = std::move(it->second);
      open_.erase(it);
    }
    Libusb()->release_interface(device->handle, 0);
    Libusb()->close(device->handle);
    return USBXpress::kSuccess;
  }

  std::uint32_t Read(USBXpressHandle handle, std::uint8_t* buffer, std::uint32_t count, std::uint32_t& done,
                     CUSBXpressOverlapped* overlapped) override {
    Device* device = Find(handle);
    if (!device) return kInvalidHandle;
    // Bytes left over from earlier come first and end the read at once, even when fewer than asked
    // for: with 3 waiting and count 10, done is 3. Without an overlapped nothing is fetched from
    // the bridge, so such a caller runs CheckRXQueue first.
    done = Take(*device, buffer, count);
    if (done > 0 || !overlapped || count == 0) return USBXpress::kSuccess;
    auto state = std::make_shared<Transfer>();
    state->data.resize(kChunk);
    state->destination = buffer;
    state->count = count;
    state->device = device;
    if (!Submit(*state, device->in)) return kReadError;
    overlapped->state = state;
    return USBXpress::kIOPending;
  }

  std::uint32_t Write(USBXpressHandle handle, const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& done,
                      CUSBXpressOverlapped* overlapped) override {
    Device* device = Find(handle);
    if (!device) return kInvalidHandle;
    done = 0;
    if (!overlapped) {
      int sent = 0;
      if (Libusb()->bulk_transfer(device->handle, device->out, const_cast<std::uint8_t*>(buffer),
                               static_cast<int>(count), &sent, 1000) != 0)
        return kWriteError;
      done = static_cast<std::uint32_t>(sent);
      return USBXpress::kSuccess;
    }
    auto state = std::make_shared<Transfer>();
    // Copied, so the caller's buffer is free again as soon as Write returns.
    state->data.assign(buffer, buffer + count);
    state->device = device;
    if (!Submit(*state, device->out)) return kWriteError;
    overlapped->state = state;
    return USBXpress::kIOPending;
  }

  std::uint32_t FlushBuffers(USBXpressHandle handle, std::uint8_t, std::uint8_t receive) override {
    Device* device = Find(handle);
    if (!device) return kInvalidHandle;
    if (!receive) return USBXpress::kSuccess;
    std::lock_guard<std::mutex> guard(device->lock);
    device->received.clear();
    // What the bridge still holds goes too; a bounded number of short reads.
    std::uint8_t scratch[kChunk];
    // At most 16 reads of 4096 bytes, 65536 in all, so a device that keeps sending cannot hold the
    // loop. The timeout is 1 ms because 0 means unlimited to libusb.
    for (int i = 0; i < 16; ++i) {
      int got = 0;
      if (Libusb()->bulk_transfer(device->handle, device->in, scratch, kChunk, &got, 1) != 0 || got == 0) break;
    }
    return USBXpress::kSuccess;
  }

  std::uint32_t CheckRXQueue(USBXpressHandle handle, std::uint32_t& queued, std::uint32_t& status) override {
    Device* device = Find(handle);
    if (!device) return kInvalidHandle;
    std::lock_guard<std::mutex> guard(device->lock);
    // The bridge is asked only when nothing is waiting, so queued can be less than what is on its
    // way. A timeout is not an error here: whatever it brought is kept, and with no bytes queued
    // is 0.
    if (device->received.empty()) {
      std::uint8_t scratch[kChunk];
      int got = 0;
      const int result = Libusb()->bulk_transfer(device->handle, device->in, scratch, kChunk, &got, 1);
      if (result != 0 && result != LIBUSB_ERROR_TIMEOUT) return kReadError;
      device->received.insert(device->received.end(), scratch, scratch + got);
    }
    queued = static_cast<std::uint32_t>(device->received.size());
    status = queued > 0 ? 2 : 0;
    return USBXpress::kSuccess;
  }

  std::uint32_t GetDLLVersion(std::uint32_t& high, std::uint32_t& low) override {
    if (!Libusb()) return kIOFailed;
    const libusb_version* version = Libusb()->get_version();
    // Two 16-bit numbers in each word: major 1 and minor 0 give high 0x00010000, micro 2 and nano
    // 5 give low 0x00020005.
    high = (static_cast<std::uint32_t>(version->major) << 16) | version->minor;
    low = (static_cast<std::uint32_t>(version->micro) << 16) | (version->nano & 0xFFFFu);
    return USBXpress::kSuccess;
  }
  std::uint32_t GetDriverVersion(std::uint32_t& high, std::uint32_t& low) override { return GetDLLVersion(high, low); }

  std::uint32_t WaitOverlapped(USBXpressHandle, CUSBXpressOverlapped& overlapped, std::uint32_t timeoutMs) override {
    auto* state = static_cast<Transfer*>(overlapped.state.get());
    if (!state) return USBXpress::kWaitFailed;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // No background thread handles events here: a completion is noticed only while some caller is
    // inside libusb, so this loop drives the transfer. An event round can end for another
    // transfer, hence the time left is worked out anew. With timeoutMs 0 only a transfer already
    // marked completed counts as signalled.
    while (!state->completed) {
      const auto left = until - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero()) return USBXpress::kWaitTimeout;
      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
      timeval tv{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
      if (Libusb()->handle_events_timeout_completed(context_, &tv, &state->completed) != 0 &&
          !state->completed)
        return USBXpress::kWaitFailed;
    }
    return USBXpress::kWaitSignalled;
  }

  bool GetOverlappedResult(USBXpressHandle, CUSBXpressOverlapped& overlapped, std::uint32_t& done) override {
    auto* state = static_cast<Transfer*>(overlapped.state.get());
    // A transfer that is unfinished or ended badly answers false and leaves the state in place;
    // the caller drops it with CancelOverlapped.
    if (!state || !state->completed || state->transfer->status != LIBUSB_TRANSFER_COMPLETED) return false;
    const auto actual = static_cast<std::uint32_t>(state->transfer->actual_length);
    if (state->destination) {  // a read: the caller's part now, the rest waits for the next read
      // With count 10 and 64 bytes arrived, 10 go to the caller and 54 to received, where the next
      // Read or CheckRXQueue finds them.
      done = std::min(actual, state->count);
      std::memcpy(state->destination, state->data.data(), done);
      std::lock_guard<std::mutex> guard(state->device->lock);
      state->device->received.insert(state->device->received.end(), state->data.begin() + done,
                                     state->data.begin() + actual);
    } else {
      done = actual;
    }
    overlapped.state.reset();
    return true;
  }

  void CancelOverlapped(USBXpressHandle, CUSBXpressOverlapped& overlapped) override {
    auto* state = static_cast<Transfer*>(overlapped.state.get());
    if (!state) return;
    if (!state->completed) {
      // This only asks; the end is reported through event handling, so the loop below has to run
      // it. 200 rounds of 10 ms make about 2 seconds at most. Bytes a read had already brought are
      // dropped with the state.
      Libusb()->cancel_transfer(state->transfer);
      // Bounded: a cancelled transfer reports back within a few event rounds.
      for (int i = 0; i < 200 && !state->completed; ++i) {
        timeval tv{0, 10000};
        Libusb()->handle_events_timeout_completed(context_, &tv, &state->completed);
      }
    }
    if (state->completed) overlapped.state.reset();  // else kept: the transfer must outlive the library's use
  }

 private:
  // Loads libusb and starts its context; under lock_. False, with the reason kept, when either fails.
  bool Start() {
    if (!Libusb()) {
      // Libusb has released g_loadLock by now, so it can be taken again. The order is lock_ and
      // then g_loadLock; nothing here takes them the other way round.
      std::lock_guard<std::mutex> guard(g_loadLock);
      startError_ = g_loadError;
      return false;
    }
    if (const int error = Libusb()->init(&context_); error != 0) {
      context_ = nullptr;
      startError_ = "libusb could not be started (error " + std::to_string(error) + ")";
      return false;
    }
    return true;
  }

  // The pointer outlives the lock: it is good until Close of this handle, which must not run while
  // another call uses it.
  Device* Find(USBXpressHandle handle) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = open_.find(handle);
    return it == open_.end() ? nullptr : it->second.get();
  }

  static std::uint32_t Take(Device& device, std::uint8_t* buffer, std::uint32_t count) {
    std::lock_guard<std::mutex> guard(device.lock);
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(count, device.received.size()));
    std::copy_n(device.received.begin(), n, buffer);
    device.received.erase(device.received.begin(), device.received.begin() + n);
    return n;
  }

  bool Submit(Transfer& state, unsigned char endpoint) {
    state.transfer = Libusb()->alloc_transfer(0);
    if (!state.transfer) return false;
    // libusb keeps pointers to data and completed, so neither may move or be resized until the
    // transfer ends. The last argument, 0, sets no timeout: the caller's limit is kept by
    // WaitOverlapped and CancelOverlapped.
    libusb_fill_bulk_transfer(state.transfer, state.device->handle, endpoint, state.data.data(),
                              static_cast<int>(state.data.size()), OnTransferDone, &state.completed, 0);
    return Libusb()->submit_transfer(state.transfer) == 0;
  }

  // Looks at the first alternate setting of interface 0, the interface Open claims. The direction
  // is the top bit of the address: 0x81 is IN, 0x02 is OUT. With several bulk endpoints in one
  // direction the last one wins; with a direction lacking, the open fails.
  static bool FindEndpoints(libusb_device* usb, Device& device) {
    libusb_config_descriptor* config = nullptr;
    if (Libusb()->get_active_config_descriptor(usb, &config) != 0) return false;
    if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0) {
      const libusb_interface_descriptor& alt = config->interface[0].altsetting[0];
      for (int i = 0; i < alt.bNumEndpoints; ++i) {
        const libusb_endpoint_descriptor& e = alt.endpoint[i];
        if ((e.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK) continue;
        if (e.bEndpointAddress & LIBUSB_ENDPOINT_IN)
          device.in = e.bEndpointAddress;
        else
          device.out = e.bEndpointAddress;
      }
    }
    Libusb()->free_config_descriptor(config);
    return device.in != 0 && device.out != 0;
  }

  libusb_context* context_ = nullptr;
  std::string startError_;
  // Guards the device list, the open devices and next_. Transfers and waits run without it, so a
  // unit waiting for its answer does not hold up another.
  std::mutex lock_;
  libusb_device** list_ = nullptr;
  std::size_t listSize_ = 0;
  std::map<USBXpressHandle, std::unique_ptr<Device>> open_;
  // Counts up and is not reused, so an old handle finds nothing instead of a later device.
  USBXpressHandle next_ = 1;
};

}  // namespace

std::unique_ptr<CUSBXpressLibrary> CreateLibusbUSBXpressLibrary() { return std::make_unique<CLibusbUSBXpress>(); }

// Clearing g_calls sends the next Libusb call to the slow path, where the new path is used.
void SetLibusbModulePath(const std::string& path) {
  std::lock_guard<std::mutex> guard(g_loadLock);
  g_modulePath = path;
  g_calls.store(nullptr, std::memory_order_release);
}

#else

// Built without libusb: null makes LoadSiliconLabsUSBLibrary answer false unless a factory is
// installed.
std::unique_ptr<CUSBXpressLibrary> CreateLibusbUSBXpressLibrary() { return nullptr; }

void SetLibusbModulePath(const std::string&) {}

#endif
