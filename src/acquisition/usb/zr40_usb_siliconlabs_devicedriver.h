#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The Silicon Labs USB bridge of ZR40 USB units, as the units see it: ten calls of the vendor's library, each
// answering a 32-bit status (0 success, 15 I/O pending), plus the waits on a read or write in flight. Only
// this binding touches the library; without one every call answers 240 and does nothing.
//
// Here the library is our own: libusb-1.0 for the bridge's vendor and product ids (bulk transfers), or one a
// test installs. A read or write in flight is cancelled and collected by CancelOverlapped before a caller
// gives its buffer up, so a late completion never lands in memory that is no longer the caller's.
namespace USBXpress {
inline constexpr std::uint32_t kSuccess = 0;
inline constexpr std::uint32_t kIOPending = 15;
inline constexpr std::uint32_t kNotLoaded = 240;
inline constexpr std::uint32_t kWaitSignalled = 0;
inline constexpr std::uint32_t kWaitTimeout = 258;
inline constexpr std::uint32_t kWaitFailed = 0xFFFFFFFFu;
inline constexpr std::uint32_t kVendorId = 3;
inline constexpr std::uint32_t kProductId = 4;
inline constexpr std::size_t kProductStringSize = 256;
}  // namespace USBXpress

using USBXpressHandle = std::intptr_t;
inline constexpr USBXpressHandle kInvalidUSBXpressHandle = -1;

// One read or write in flight; what it holds belongs to the library.
struct CUSBXpressOverlapped {
  std::shared_ptr<void> state;
};

class CUSBXpressLibrary {
 public:
  virtual ~CUSBXpressLibrary() = default;
  virtual std::uint32_t GetNumDevices(std::uint32_t& count) = 0;
  // A NUL-terminated text in a buffer of kProductStringSize bytes.
  virtual std::uint32_t GetProductString(std::uint32_t index, char* buffer, std::uint32_t option) = 0;
  virtual std::uint32_t Open(std::uint32_t index, USBXpressHandle& handle) = 0;
  virtual std::uint32_t Close(USBXpressHandle handle) = 0;
  // Without an overlapped: at once, from what has arrived. With one: 0 done, or 15 and it completes later.
  virtual std::uint32_t Read(USBXpressHandle handle, std::uint8_t* buffer, std::uint32_t count, std::uint32_t& done,
                             CUSBXpressOverlapped* overlapped) = 0;
  virtual std::uint32_t Write(USBXpressHandle handle, const std::uint8_t* buffer, std::uint32_t count,
                              std::uint32_t& done, CUSBXpressOverlapped* overlapped) = 0;
  virtual std::uint32_t FlushBuffers(USBXpressHandle handle, std::uint8_t transmit, std::uint8_t receive) = 0;
  virtual std::uint32_t CheckRXQueue(USBXpressHandle handle, std::uint32_t& queued, std::uint32_t& status) = 0;
  virtual std::uint32_t GetDLLVersion(std::uint32_t& high, std::uint32_t& low) = 0;
  virtual std::uint32_t GetDriverVersion(std::uint32_t& high, std::uint32_t& low) = 0;
  // kWaitSignalled when the operation ended within the time, kWaitTimeout when not, kWaitFailed.
  virtual std::uint32_t WaitOverlapped(USBXpressHandle handle, CUSBXpressOverlapped& overlapped,
                                       std::uint32_t timeoutMs) = 0;
  // Without waiting: false when it has not ended or failed.
  virtual bool GetOverlappedResult(USBXpressHandle handle, CUSBXpressOverlapped& overlapped, std::uint32_t& done) = 0;
  // Ends an operation still in flight and returns once the library no longer touches its buffer.
  virtual void CancelOverlapped(USBXpressHandle handle, CUSBXpressOverlapped& overlapped) = 0;
  // Why it cannot work (its own library cannot be loaded or started); "" when it can. Asked once, at the load.
  virtual std::string GetUnavailableReason() { return {}; }
};

// Which library LoadSiliconLabsUSBLibrary loads; null (the default) loads the libusb one. Tests.
void SetSiliconLabsUSBLibraryFactory(std::function<std::unique_ptr<CUSBXpressLibrary>()> factory);
// The libusb library, or null when the program was built without libusb.
std::unique_ptr<CUSBXpressLibrary> CreateLibusbUSBXpressLibrary();
// The file the libusb library loads libusb from (a name the loader looks up, or a path), loaded anew at the
// next call; tests, while no device is open.
void SetLibusbModulePath(const std::string& path);

bool LoadSiliconLabsUSBLibrary();
bool UnloadSiliconLabsUSBLibrary();
bool IsSiliconLabsUSBLibraryLoaded();

std::uint32_t USBXpressGetNumDevices(std::uint32_t& count);
std::uint32_t USBXpressGetProductString(std::uint32_t index, char* buffer, std::uint32_t option);
std::uint32_t USBXpressOpen(std::uint32_t index, USBXpressHandle& handle);
std::uint32_t USBXpressClose(USBXpressHandle handle);
std::uint32_t USBXpressRead(USBXpressHandle handle, std::uint8_t* buffer, std::uint32_t count, std::uint32_t& done,
                            CUSBXpressOverlapped* overlapped);
std::uint32_t USBXpressWrite(USBXpressHandle handle, const std::uint8_t* buffer, std::uint32_t count,
                             std::uint32_t& done, CUSBXpressOverlapped* overlapped);
std::uint32_t USBXpressFlushBuffers(USBXpressHandle handle, std::uint8_t transmit, std::uint8_t receive);
std::uint32_t USBXpressCheckRXQueue(USBXpressHandle handle, std::uint32_t& queued, std::uint32_t& status);
std::uint32_t USBXpressGetDLLVersion(std::uint32_t& high, std::uint32_t& low);
std::uint32_t USBXpressGetDriverVersion(std::uint32_t& high, std::uint32_t& low);
std::uint32_t USBXpressWaitOverlapped(USBXpressHandle handle, CUSBXpressOverlapped& overlapped,
                                      std::uint32_t timeoutMs);
bool USBXpressGetOverlappedResult(USBXpressHandle handle, CUSBXpressOverlapped& overlapped, std::uint32_t& done);
void USBXpressCancelOverlapped(USBXpressHandle handle, CUSBXpressOverlapped& overlapped);
