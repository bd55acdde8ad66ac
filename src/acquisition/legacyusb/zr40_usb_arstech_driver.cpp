/*
 * Turns register, memory, FIFO and flash operations on up to eight devices into calls on the
 * maker's library. A device must be opened first, since register access to a closed one fails;
 * opening also initialises it and reads its serial number. The larger operations are chains of
 * register accesses that stop at the first failure, and a memory word is reached by setting the
 * page, then the address, then using the data register. The devices share one lock and one packet
 * buffer, so read results are copied out before the lock is released.
 */
#include "acquisition/legacyusb/zr40_usb_arstech_driver.h"

#include <chrono>

CZR40USBARSTechDriver::CZR40USBARSTechDriver(CLegacyUSBLibrary& library, std::function<void(std::uint32_t)> sleep)
    : library_(library), sleep_(std::move(sleep)) {}

CZR40USBARSTechDriver::~CZR40USBARSTechDriver() {
  stopping_ = true;
  for (std::uint8_t n = 0; n < kDevices; ++n) {
    if (open_[n] != 0) library_.DrvClose(n);
    open_[n] = 0;
  }
}

bool CZR40USBARSTechDriver::Lock() {
  // Bounded rounds, each given up when the driver is going.
  while (!stopping_) {
    if (lock_.try_lock_for(std::chrono::milliseconds(10))) {
      // The flag is looked at again once the lock is held, because the driver may have begun to
      // stop during the wait.
      if (!stopping_) return true;
      lock_.unlock();
    }
  }
  return false;
}

bool CZR40USBARSTechDriver::OpenDevice(std::uint8_t n) {
  if (!Valid(n)) return false;
  if (open_[n] == 0) {
    open_[n] = library_.DrvOpen(n);
    // The open mark must be set before this: the initialisation works through WriteRegister, which
    // refuses a device not marked open. A device that is already open is not initialised again.
    if (open_[n] != 0) InitialiseDevice(n);
  }
  return open_[n] != 0;
}

bool CZR40USBARSTechDriver::CloseDevice(std::uint8_t n) {
  if (!Valid(n)) return false;
  if (open_[n] != 0) {
    library_.DrvClose(n);
    open_[n] = 0;
  }
  return true;
}

bool CZR40USBARSTechDriver::IsDeviceOpen(std::uint8_t n) const { return Valid(n) && open_[n] != 0; }

bool CZR40USBARSTechDriver::WriteRegister(std::uint16_t reg, std::uint16_t value, std::uint8_t n) {
  if (!IsDeviceOpen(n) || !Lock()) return false;
  // The sum of two 16-bit values is an int, hence the cast; Flash, 6, becomes port 0x0C06.
  const bool ok = library_.OutW(static_cast<std::uint16_t>(kBasePort + reg), value, n) != 0;
  lock_.unlock();
  return ok;
}

bool CZR40USBARSTechDriver::ReadRegister(std::uint16_t reg, std::uint16_t& value, std::uint8_t n) {
  if (!IsDeviceOpen(n) || !Lock()) return false;
  const bool ok = library_.InW(static_cast<std::uint16_t>(kBasePort + reg), n) != 0;
  // Copied while the lock is held, because another thread's read would overwrite the buffer.
  value = library_.PacketBuffer()[0];
  lock_.unlock();
  return ok;
}

bool CZR40USBARSTechDriver::WriteAddressed(std::uint16_t reg, std::uint16_t address, std::uint16_t value,
                                           std::uint8_t n) {
  return WriteRegister(Page, 0, n) && WriteRegister(Address, address, n) && WriteRegister(reg, value, n);
}

bool CZR40USBARSTechDriver::ReadAddressed(std::uint16_t reg, std::uint16_t address, std::uint16_t& value,
                                          std::uint8_t n) {
  return WriteRegister(Page, 0, n) && WriteRegister(Address, address, n) && ReadRegister(reg, value, n);
}

bool CZR40USBARSTechDriver::WriteMemoryWord(std::uint16_t address, std::uint16_t value, std::uint8_t n) {
  return WriteAddressed(Data, address, value, n);
}

bool CZR40USBARSTechDriver::ReadMemoryWord(std::uint16_t address, std::uint16_t& value, std::uint8_t n) {
  return ReadAddressed(Data, address, value, n);
}

bool CZR40USBARSTechDriver::ReadFIFO(std::uint16_t* destination, std::uint16_t count, std::uint8_t n) {
  if (!IsDeviceOpen(n) || !Lock()) return false;
  // The library is called directly: WriteRegister would try to take the same lock again, and it is
  // not recursive. Holding it throughout keeps another thread from moving the page or address
  // before the block is read.
  bool ok = library_.OutW(kBasePort + Page, 0, n) != 0;
  if (ok) ok = library_.OutW(kBasePort + Address, kFIFOAddress, n) != 0;
  if (ok) {
    ok = library_.InFIFOW(kBasePort + Data, count, n) != 0;
    for (std::uint16_t i = 0; i < count; ++i) destination[i] = library_.PacketBuffer()[i];
  }
  lock_.unlock();
  return ok;
}

bool CZR40USBARSTechDriver::ReadControlWords(std::uint16_t* destination, std::uint16_t count, std::uint8_t n) {
  if (!IsDeviceOpen(n) || !Lock()) return false;
  bool ok = true;
  // Reads the one control port count times and stops at the first failure, so the words are
  // successive readings, not neighbouring registers.
  for (std::uint16_t i = 0; i < count && ok; ++i) {
    ok = library_.InW(kBasePort + Control, n) != 0;
    destination[i] = library_.PacketBuffer()[0];
  }
  lock_.unlock();
  return ok;
}

bool CZR40USBARSTechDriver::WaitFlashReady(std::uint32_t limitMs, std::uint8_t n) {
  std::uint32_t elapsed = 0;
  for (;;) {
    std::uint16_t status = 0;
    if (!ReadRegister(Flash, status, n)) return false;
    if (status & 0x80) return true;
    // The limit counts the pauses, not the time the register reads take. With 2000 the status is
    // read at most 20 times with 19 pauses between; a limit of 100 or less gives a single reading.
    elapsed += 100;
    if (elapsed >= limitMs) return false;
    sleep_(100);
  }
}

bool CZR40USBARSTechDriver::EraseFlashBlock(std::uint16_t block, std::uint8_t n) {
  // The && chain fixes the order and leaves out the remaining writes after a failure. A block
  // covers two pages, so block 3 starts at page 6.
  return WriteRegister(Control, 0x0D00, n) && WriteRegister(Page, static_cast<std::uint16_t>(block * 2), n) &&
         WriteRegister(Address, 0, n) && WriteRegister(Flash, 0x20, n) && WriteRegister(Flash, 0xD0, n) &&
         WaitFlashReady(50000, n) && WriteRegister(Flash, 0xFF, n);
}

bool CZR40USBARSTechDriver::ProgramFlash(std::uint16_t page, std::uint16_t offset, std::uint16_t count,
                                         const std::uint8_t* bytes, std::uint8_t n) {
  if (!WriteRegister(Control, 0x0D00, n) || !WriteRegister(Page, page, n)) return false;
  for (std::uint16_t i = 0; i < count; ++i) {
    if (!WriteRegister(Address, offset, n) || !WriteRegister(Flash, 0x40, n) || !WriteRegister(Flash, bytes[i], n) ||
        !WaitFlashReady(2000, n))
      return false;
    // The address register holds 16 bits, so the run goes on at offset 0 of the next page. Three
    // bytes from page 4, offset 0xFFFE land at 4:FFFE, 4:FFFF and 5:0000.
    if (offset == 0xFFFF) {
      offset = 0;
      ++page;
      if (!WriteRegister(Page, page, n)) return false;
    } else {
      ++offset;
    }
  }
  return WriteRegister(Flash, 0xFF, n);
}

bool CZR40USBARSTechDriver::VerifyFlash(std::uint16_t page, std::uint16_t offset, std::uint16_t count,
                                        const std::uint8_t* bytes, std::uint8_t n) {
  if (!WriteRegister(Control, 0x0D00, n) || !WriteRegister(Page, page, n)) return false;
  for (std::uint16_t i = 0; i < count; ++i) {
    std::uint16_t value = 0;
    if (!WriteRegister(Address, offset, n) || !ReadRegister(Flash, value, n)) return false;
    // Flash is compared byte by byte, so the upper half of the 16-bit register is masked off.
    if ((value & 0xFF) != bytes[i]) return false;
    if (offset == 0xFFFF) {
      offset = 0;
      ++page;
      if (!WriteRegister(Page, page, n)) return false;
    } else {
      ++offset;
    }
  }
  return true;
}

bool CZR40USBARSTechDriver::SendDSPCommand(std::uint16_t code, std::uint8_t n) {
  // The code must be in memory word 0 before the control writes. After the pause, 0x0700 and then
  // 0x0F00 take bit 0x0800 low and high again.
  if (!WriteMemoryWord(0, code, n) || !WriteRegister(Control, 0x0F00, n)) return false;
  sleep_(200);
  return WriteRegister(Control, 0x0700, n) && WriteRegister(Control, 0x0F00, n);
}

bool CZR40USBARSTechDriver::InitialiseDevice(std::uint8_t n) {
  std::uint16_t high = 0, low = 0;
  if (!WriteRegister(Control, 0x000E, n) || !WriteRegister(Control, 0x000F, n) || !SendDSPCommand(18, n) ||
      !ReadMemoryWord(256, high, n) || !ReadMemoryWord(257, low, n))
    return false;
  std::lock_guard<std::mutex> guard(textLock_);
  // The word at 256 is the upper half: high 2 and low 5 give 2 * 65536 + 5, the text "131077". The
  // text is replaced only after both words were read.
  serials_[n] = std::to_string(static_cast<std::uint32_t>(high) * 65536u + low);
  return true;
}

std::string CZR40USBARSTechDriver::GetDeviceText(std::uint8_t n) const {
  if (!Valid(n)) return {};
  std::lock_guard<std::mutex> guard(textLock_);
  return serials_[n];
}

void ProbeLegacyUSBDevices(CZR40USBARSTechDriver& driver, CLegacyUSBProbeSink& sink) {
  for (std::uint8_t n = 0; n < CZR40USBARSTechDriver::kDevices; ++n) {
    if (sink.IsLegacyDeviceInUse(n)) continue;
    // Closing first makes OpenDevice really open the device; for one still marked open it would
    // skip the initialisation and the serial number would not be read again.
    driver.CloseDevice(n);
    if (driver.OpenDevice(n))
      sink.AddLegacyUSBUnit(driver.GetDeviceText(n), n);
    else
      sink.OnLegacyUSBDeviceAbsent(n);
  }
}
