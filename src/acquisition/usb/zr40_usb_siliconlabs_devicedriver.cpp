/*
 * Holds the one library object that talks to the bridge and forwards free functions to it.
 * LoadSiliconLabsUSBLibrary makes the object, through an installed factory or else the libusb one,
 * and publishes it through an atomic pointer; after that each wrapper fetches the pointer and
 * passes its arguments on unchanged. Before a load, or after UnloadSiliconLabsUSBLibrary, the
 * wrappers that return something answer with a fixed failure and the cancel does nothing.
 */
#include "acquisition/usb/zr40_usb_siliconlabs_devicedriver.h"

#include <atomic>

namespace {

// A static inside the function is built at its first use, so a factory can be installed even from
// another file's static initialiser.
std::function<std::unique_ptr<CUSBXpressLibrary>()>& Factory() {
  static std::function<std::unique_ptr<CUSBXpressLibrary>()> factory;
  return factory;
}

// Written by Load and Unload only (GUI thread, while no unit talks to it); read by every wrapper.
std::unique_ptr<CUSBXpressLibrary> g_owned;
// The release store and the acquire load belong together: a thread that sees the pointer also sees
// the fully built object behind it.
std::atomic<CUSBXpressLibrary*> g_library{nullptr};

CUSBXpressLibrary* Library() { return g_library.load(std::memory_order_acquire); }

}  // namespace

void SetSiliconLabsUSBLibraryFactory(std::function<std::unique_ptr<CUSBXpressLibrary>()> factory) {
  Factory() = std::move(factory);
}

// A second call keeps the library already there, so a newly set factory takes effect only after an
// unload.
bool LoadSiliconLabsUSBLibrary() {
  if (Library()) return true;
  std::unique_ptr<CUSBXpressLibrary> library = Factory() ? Factory()() : CreateLibusbUSBXpressLibrary();
  // A library that is there but cannot start (libusb missing or failing) counts as not loaded: the wrappers
  // then answer 240, as without the library.
  if (!library || !library->GetUnavailableReason().empty()) return false;
  g_owned = std::move(library);
  g_library.store(g_owned.get(), std::memory_order_release);
  return true;
}

bool UnloadSiliconLabsUSBLibrary() {
  if (!Library()) return false;
  // Withdrawn before the object is destroyed, so that no later call picks up a dangling pointer; a
  // call already running is not waited for.
  g_library.store(nullptr, std::memory_order_release);
  g_owned.reset();
  return true;
}

bool IsSiliconLabsUSBLibraryLoaded() { return Library() != nullptr; }

// Declares a local and returns, so it must be the whole body of a wrapper. The pointer is read
// once, for both the test and the call.
#define PELAGON_USBXPRESS_CALL(call)                    \
  CUSBXpressLibrary* library = Library();               \
  if (!library) return USBXpress::kNotLoaded;           \
  return library->call;

std::uint32_t USBXpressGetNumDevices(std::uint32_t& count) { PELAGON_USBXPRESS_CALL(GetNumDevices(count)) }
std::uint32_t USBXpressGetProductString(std::uint32_t index, char* buffer, std::uint32_t option) {
  PELAGON_USBXPRESS_CALL(GetProductString(index, buffer, option))
}
std::uint32_t USBXpressOpen(std::uint32_t index, USBXpressHandle& handle) { PELAGON_USBXPRESS_CALL(Open(index, handle)) }
std::uint32_t USBXpressClose(USBXpressHandle handle) { PELAGON_USBXPRESS_CALL(Close(handle)) }
std::uint32_t USBXpressRead(USBXpressHandle handle, std::uint8_t* buffer, std::uint32_t count, std::uint32_t& done,
                            CUSBXpressOverlapped* overlapped) {
  PELAGON_USBXPRESS_CALL(Read(handle, buffer, count, done, overlapped))
}
std::uint32_t USBXpressWrite(USBXpressHandle handle, const std::uint8_t* buffer, std::uint32_t count,
                             std::uint32_t& done, CUSBXpressOverlapped* overlapped) {
  PELAGON_USBXPRESS_CALL(Write(handle, buffer, count, done, overlapped))
}
std::uint32_t USBXpressFlushBuffers(USBXpressHandle handle, std::uint8_t transmit, std::uint8_t receive) {
  PELAGON_USBXPRESS_CALL(FlushBuffers(handle, transmit, receive))
}
std::uint32_t USBXpressCheckRXQueue(USBXpressHandle handle, std::uint32_t& queued, std::uint32_t& status) {
  PELAGON_USBXPRESS_CALL(CheckRXQueue(handle, queued, status))
}
std::uint32_t USBXpressGetDLLVersion(std::uint32_t& high, std::uint32_t& low) {
  PELAGON_USBXPRESS_CALL(GetDLLVersion(high, low))
}
std::uint32_t USBXpressGetDriverVersion(std::uint32_t& high, std::uint32_t& low) {
  PELAGON_USBXPRESS_CALL(GetDriverVersion(high, low))
}

#undef PELAGON_USBXPRESS_CALL

std::uint32_t USBXpressWaitOverlapped(USBXpressHandle handle, CUSBXpressOverlapped& overlapped,
                                      std::uint32_t timeoutMs) {
  CUSBXpressLibrary* library = Library();
  // A wait has its own set of answers, and kNotLoaded is not one of them; kWaitFailed sends the
  // caller down its failure path.
  return library ? library->WaitOverlapped(handle, overlapped, timeoutMs) : USBXpress::kWaitFailed;
}

bool USBXpressGetOverlappedResult(USBXpressHandle handle, CUSBXpressOverlapped& overlapped, std::uint32_t& done) {
  CUSBXpressLibrary* library = Library();
  return library && library->GetOverlappedResult(handle, overlapped, done);
}

void USBXpressCancelOverlapped(USBXpressHandle handle, CUSBXpressOverlapped& overlapped) {
  if (CUSBXpressLibrary* library = Library()) library->CancelOverlapped(handle, overlapped);
}
