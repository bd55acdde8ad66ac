/*
 * Carries out a unit's command bytes as register accesses of the process's driver instead of
 * sending them anywhere. Transact passes each command to EmulateCommand, which picks the driver
 * operation by the first byte, takes its arguments from fixed positions and packs 16-bit results
 * low byte first. The device number can change between commands, so each call works with one copy
 * of it.
 */
#include "acquisition/legacyusb/zr40_usb_arstech_transport.h"

#include "acquisition/legacyusb/zr40_usb_arstech_driver.h"

namespace {
// Joins two bytes, low byte first: 0x34, 0x12 gives 0x1234.
std::uint16_t Word(const std::uint8_t* bytes, int at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
}  // namespace

bool CZR40USBARSTechTransport::IsOpen() {
  const std::uint8_t n = deviceNumber_;
  return n != kNoDevice && driver_ && driver_->IsDeviceOpen(n);
}

std::uint32_t CZR40USBARSTechTransport::Transact(const std::uint8_t* command, std::uint32_t&, std::uint32_t,
                                                 std::uint8_t* response, std::uint32_t& responseCount,
                                                 std::uint32_t) {
  // The command count and both timeouts play no part; the call lasts as long as the driver's
  // register accesses do.
  responseCount = EmulateCommand(command, response);
  return responseCount;
}

std::uint32_t CZR40USBARSTechTransport::EmulateCommand(const std::uint8_t* c, std::uint8_t* response) {
  const std::uint8_t n = deviceNumber_;
  // This also stops kNoDevice, 255, so an unbound unit answers 0 bytes.
  if (!driver_ || n >= CZR40USBARSTechDriver::kDevices) return 0;
  switch (c[0]) {
    case 1:
      return driver_->WriteAddressed(c[5], Word(c, 3), Word(c, 6), n) ? 1 : 0;
    case 2: {
      std::uint16_t value = 0;
      if (!driver_->ReadMemoryWord(Word(c, 3), value, n)) return 0;
      response[0] = static_cast<std::uint8_t>(value & 0xFF);
      response[1] = static_cast<std::uint8_t>(value >> 8);
      return 2;
    }
    case 3: {
      // The count is one byte, at most 255, so 256 words suffice; the response must have room for
      // two bytes per word, up to 510.
      std::uint16_t words[256] = {};
      if (!driver_->ReadFIFO(words, c[1], n)) return 0;
      for (int i = 0; i < c[1]; ++i) {
        response[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
        response[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
      }
      return 1;
    }
    case 4: {
      // Byte 3 chooses between a DSP command with the code in byte 1 and a plain control write of
      // byte 2.
      const bool ok = c[3] != 0 ? driver_->SendDSPCommand(c[1], n) : driver_->WriteControl(c[2], n);
      return ok ? 1 : 0;
    }
    case 5:
      if (!driver_->EraseFlashBlock(c[1], n)) return 0;
      response[0] = 0;
      return 1;
    case 6:
    case 8: {
      // Page and offset are words at 1 and 3, the count is byte 5 and the data start at byte 7,
      // which leaves room for 33 data bytes in a 40-byte command.
      const bool ok = c[0] == 6 ? driver_->ProgramFlash(Word(c, 1), Word(c, 3), c[5], c + 7, n)
                                : driver_->VerifyFlash(Word(c, 1), Word(c, 3), c[5], c + 7, n);
      if (!ok) return 0;
      response[0] = 0;
      return 1;
    }
    case 7: {
      std::uint16_t words[256] = {};
      if (!driver_->ReadControlWords(words, c[1], n)) return 0;
      for (int i = 0; i < c[1]; ++i) {
        response[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
        response[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
      }
      return c[1];
    }
    default:
      // Not a register sequence this unit has (a block read, the firmware version): not done.
      return 0;
  }
}
