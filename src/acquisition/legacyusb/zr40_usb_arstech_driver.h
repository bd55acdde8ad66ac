#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The legacy ZR40 USB units (part number 914067-3) give the computer their 16-bit registers, device by device
// (numbers 0 to 7), through their maker's driver library; the 40-byte commands are carried out here as
// register accesses. That library exists for 32-bit Windows only: on Linux these units cannot be used (the
// manager's IsSupported is false), and the emulation runs over the six library calls given as an interface,
// which tests implement.
class CLegacyUSBLibrary {
 public:
  virtual ~CLegacyUSBLibrary() = default;
  // Each answers non-zero for success; read results of device n appear at the start of its packet buffer.
  virtual std::uint16_t DrvOpen(std::uint8_t n) = 0;
  virtual std::uint16_t DrvClose(std::uint8_t n) = 0;
  virtual std::uint16_t InW(std::uint16_t port, std::uint8_t n) = 0;
  virtual std::uint16_t OutW(std::uint16_t port, std::uint16_t value, std::uint8_t n) = 0;
  virtual std::uint16_t InFIFOW(std::uint16_t port, std::uint16_t count, std::uint8_t n) = 0;
  // The packet buffer the library fills (65536 bytes).
  virtual const std::uint16_t* PacketBuffer() const = 0;
};

// The one driver of all legacy units of the process: every register access holds its lock for one library
// call (a FIFO or control-word block for the whole block); a sequence of accesses is not atomic. Accesses
// waiting for the lock give up when the driver is being destroyed.
class CZR40USBARSTechDriver {
 public:
  static constexpr std::uint16_t kBasePort = 0x0C00;
  enum Register : std::uint16_t { Control = 0, Data = 2, Flash = 6, Address = 8, Page = 10 };
  static constexpr std::uint16_t kFIFOAddress = 0x3FFE;
  static constexpr int kDevices = 8;

  // The sleep is given the unit's own milliseconds (the DSP pulse, the flash status polls).
  CZR40USBARSTechDriver(CLegacyUSBLibrary& library, std::function<void(std::uint32_t)> sleep);
  ~CZR40USBARSTechDriver();

  // The driver of the loaded library (LoadLegacyUSBLibrary), or none.
  static CZR40USBARSTechDriver* GetInstance();

  bool OpenDevice(std::uint8_t n);
  bool CloseDevice(std::uint8_t n);
  bool IsDeviceOpen(std::uint8_t n) const;
  bool WriteRegister(std::uint16_t reg, std::uint16_t value, std::uint8_t n);
  bool ReadRegister(std::uint16_t reg, std::uint16_t& value, std::uint8_t n);
  bool WriteAddressed(std::uint16_t reg, std::uint16_t address, std::uint16_t value, std::uint8_t n);
  bool ReadAddressed(std::uint16_t reg, std::uint16_t address, std::uint16_t& value, std::uint8_t n);
  bool WriteMemoryWord(std::uint16_t address, std::uint16_t value, std::uint8_t n);
  bool ReadMemoryWord(std::uint16_t address, std::uint16_t& value, std::uint8_t n);
  bool ReadFIFO(std::uint16_t* destination, std::uint16_t count, std::uint8_t n);
  bool ReadControlWords(std::uint16_t* destination, std::uint16_t count, std::uint8_t n);
  bool EraseFlashBlock(std::uint16_t block, std::uint8_t n);
  bool ProgramFlash(std::uint16_t page, std::uint16_t offset, std::uint16_t count, const std::uint8_t* bytes,
                    std::uint8_t n);
  bool VerifyFlash(std::uint16_t page, std::uint16_t offset, std::uint16_t count, const std::uint8_t* bytes,
                   std::uint8_t n);
  bool WaitFlashReady(std::uint32_t limitMs, std::uint8_t n);
  bool SendDSPCommand(std::uint16_t code, std::uint8_t n);
  bool WriteControl(std::uint16_t value, std::uint8_t n) { return WriteRegister(Control, value, n); }
  bool InitialiseDevice(std::uint8_t n);
  std::string GetDeviceText(std::uint8_t n) const;

 private:
  bool Lock();
  bool Valid(std::uint8_t n) const { return n < kDevices; }

  CLegacyUSBLibrary& library_;
  std::function<void(std::uint32_t)> sleep_;
  std::timed_mutex lock_;
  std::atomic<bool> stopping_{false};
  std::array<std::atomic<std::uint16_t>, kDevices> open_{};
  mutable std::mutex textLock_;
  std::array<std::string, kDevices> serials_;
};

// What a probe tells the manager, and what it must not disturb.
class CLegacyUSBProbeSink {
 public:
  virtual ~CLegacyUSBProbeSink() = default;
  virtual void AddLegacyUSBUnit(std::string serial, std::uint8_t deviceNumber) = 0;
  virtual void OnLegacyUSBDeviceAbsent(std::uint8_t deviceNumber) = 0;
  // A unit that communicates holds this device: the probe leaves it alone.
  virtual bool IsLegacyDeviceInUse(std::uint8_t deviceNumber) = 0;
};

// Probes device numbers 0 to 7: closes, opens and initialises each (reading its serial number) and reports
// it found or absent, skipping the devices of units that communicate, which a reset would disturb mid-task.
void ProbeLegacyUSBDevices(CZR40USBARSTechDriver& driver, CLegacyUSBProbeSink& sink);
