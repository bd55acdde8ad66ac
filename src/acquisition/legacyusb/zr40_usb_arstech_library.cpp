/*
 * Loads the maker's library at run time, wraps its entry points as a CLegacyUSBLibrary and builds
 * the process's one register driver over it. Loading opens the module, looks up all the functions,
 * hands over the packet buffer and creates the driver last; unloading goes the other way round.
 * Library and driver live together in one static binding, and the presence of the driver is what
 * counts as loaded.
 */
#include "acquisition/legacyusb/zr40_usb_arstech_library.h"

#include <chrono>
#include <cstdint>
#include <dlfcn.h>
#include <memory>
#include <thread>
#include <vector>

#include "acquisition/legacyusb/zr40_usb_arstech_driver.h"

namespace {

using InitFunction = std::uint16_t (*)(void*, std::uint8_t);
using DeviceFunction = std::uint16_t (*)(std::uint8_t);
using InWFunction = std::uint16_t (*)(std::uint16_t, std::uint8_t);
using OutWFunction = std::uint16_t (*)(std::uint16_t, std::uint16_t, std::uint8_t);
using InFIFOWFunction = std::uint16_t (*)(std::uint16_t, std::uint16_t, std::uint8_t);

constexpr std::size_t kPacketBufferBytes = 65536;

// The six entry points that are called, looked up by their decorated names.
class CLoadedLegacyUSBLibrary : public CLegacyUSBLibrary {
 public:
  // Takes over the module handle, which the destructor closes, even when LookUp has failed. The
  // buffer is counted in 16-bit words, so 65536 bytes make 32768 elements.
  explicit CLoadedLegacyUSBLibrary(void* module) : module_(module), buffer_(kPacketBufferBytes / 2, 0) {}
  ~CLoadedLegacyUSBLibrary() override { ::dlclose(module_); }

  // False when one is missing: no call may go through it.
  bool LookUp() {
    return Find("?USBInit_@@YAGPAT_USB_PACK@@E@Z", init_) && Find("?DrvOpen_@@YAGE@Z", open_) &&
           Find("?DrvClose_@@YAGE@Z", close_) && Find("?InW_@@YAGGE@Z", inW_) && Find("?OutW_@@YAGGGE@Z", outW_) &&
           Find("?InFIFOW_@@YAGGGE@Z", inFIFOW_);
  }
  // Hands the library the address of the buffer, so the vector must not be resized afterwards.
  void Init(std::uint8_t n) { init_(buffer_.data(), n); }

  std::uint16_t DrvOpen(std::uint8_t n) override { return open_(n); }
  std::uint16_t DrvClose(std::uint8_t n) override { return close_(n); }
  std::uint16_t InW(std::uint16_t port, std::uint8_t n) override { return inW_(port, n); }
  std::uint16_t OutW(std::uint16_t port, std::uint16_t value, std::uint8_t n) override {
    return outW_(port, value, n);
  }
  std::uint16_t InFIFOW(std::uint16_t port, std::uint16_t count, std::uint8_t n) override {
    return inFIFOW_(port, count, n);
  }
  const std::uint16_t* PacketBuffer() const override { return buffer_.data(); }

 private:
  template <class Function>
  bool Find(const char* name, Function& function) {
    // The cast is unchecked: the function type of the member must match the entry point's real
    // signature.
    function = reinterpret_cast<Function>(::dlsym(module_, name));
    return function != nullptr;
  }

  void* module_;
  std::vector<std::uint16_t> buffer_;
  InitFunction init_ = nullptr;
  DeviceFunction open_ = nullptr;
  DeviceFunction close_ = nullptr;
  InWFunction inW_ = nullptr;
  OutWFunction outW_ = nullptr;
  InFIFOWFunction inFIFOW_ = nullptr;
};

// Members are destroyed in reverse order, so the driver goes before the library; its destructor
// still calls DrvClose through it.
struct CLegacyUSBBinding {
  std::unique_ptr<CLoadedLegacyUSBLibrary> library;
  std::unique_ptr<CZR40USBARSTechDriver> driver;
};

CLegacyUSBBinding& Binding() {
  static CLegacyUSBBinding binding;
  return binding;
}

}  // namespace

// No system module here offers the 32-bit-on-64-bit question: the function is missing, so true.
bool IsNotWow64Process() { return true; }

bool LoadLegacyUSBLibrary() {
  if (!IsNotWow64Process()) return false;
  CLegacyUSBBinding& binding = Binding();
  // A second call keeps the existing driver, so pointers from GetInstance stay good.
  if (binding.driver) return true;
  void* module = ::dlopen("arsusb1.dll", RTLD_NOW | RTLD_LOCAL);
  if (!module) return false;
  auto library = std::make_unique<CLoadedLegacyUSBLibrary>(module);
  if (!library->LookUp()) return false;
  library->Init(0);
  library->Init(1);
  // The library moves to its lasting place first, because the driver keeps a reference to it and
  // the local pointer is empty from here on.
  binding.library = std::move(library);
  binding.driver = std::make_unique<CZR40USBARSTechDriver>(
      *binding.library, [](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
  return true;
}

void UnloadLegacyUSBLibrary() {
  CLegacyUSBBinding& binding = Binding();
  // The driver must go first, as it closes its open devices through the library. Pointers obtained
  // from GetInstance are dead after this.
  binding.driver.reset();
  binding.library.reset();
}

bool IsLegacyUSBLibraryLoaded() { return Binding().driver != nullptr; }

// Null before a successful load and after unloading.
CZR40USBARSTechDriver* CZR40USBARSTechDriver::GetInstance() { return Binding().driver.get(); }
