#pragma once
#include <array>
#include <cstdint>

// The unit command protocol: every command is 40 bytes, built in a zero-filled 64-byte buffer whose first 40
// bytes are sent; byte 0 is the opcode; wider numbers are little-endian. Each sender asks for a known
// number of reply bytes and judges what came.
namespace ZR40Protocol {

inline constexpr std::uint32_t kCommandLength = 40;
inline constexpr std::uint32_t kDefaultTimeoutMs = 1000;

enum Opcode : std::uint8_t {
  kWriteWord = 1,
  kReadWord = 2,
  kReadFIFO = 3,
  kDSPOrControl = 4,
  kFlashErase = 5,
  kFlashProgram = 6,
  kPingStatus = 7,
  kFlashVerify = 8,
  kFirmwareVersion = 9,
  kReadBlock = 11,
};

// Dual-port RAM words with a fixed meaning.
inline constexpr std::uint16_t kRingStartWord = 1;
inline constexpr std::uint16_t kRingLimitWord = 2;
inline constexpr std::uint16_t kWriteIndexWord = 3;
inline constexpr std::uint16_t kClearedWithRingWord = 4;
inline constexpr std::uint16_t kLauncherStatusWord = 5;

// Ping status block: bit 0x40 of byte 31 set means the Run/Program switch is in Program.
inline constexpr std::uint32_t kStatusLength = 32;
inline constexpr std::uint8_t kProgramBit = 0x40;

using Command = std::array<std::uint8_t, 64>;

Command WriteWordCommand(std::uint16_t address, std::uint16_t value);
Command ReadWordCommand(std::uint16_t address);
Command ReadBlockCommand(std::uint16_t address, std::uint8_t words);
Command ReadFIFOCommand();
Command DSPCommand(std::uint8_t code);
Command ControlByteCommand(std::uint8_t value);
Command PingCommand();
Command FirmwareVersionCommand();

// The control byte computed from the shadow of the last one written.
constexpr std::uint8_t Hold(std::uint8_t shadow) { return static_cast<std::uint8_t>((shadow & 0xC0) | 0x0E); }
constexpr std::uint8_t Release(std::uint8_t shadow) { return static_cast<std::uint8_t>(shadow | 0x0F); }
constexpr std::uint8_t ReloadLampOn(std::uint8_t shadow) { return static_cast<std::uint8_t>(shadow | 0x40); }
constexpr std::uint8_t ReloadLampOff(std::uint8_t shadow) { return static_cast<std::uint8_t>(shadow & 0xBF); }
constexpr std::uint8_t LaunchLampOn(std::uint8_t shadow) { return static_cast<std::uint8_t>(shadow | 0x80); }
constexpr std::uint8_t LaunchLampOff(std::uint8_t shadow) { return static_cast<std::uint8_t>(shadow & 0x7F); }
constexpr std::uint8_t AllLampsOff(std::uint8_t shadow) { return static_cast<std::uint8_t>(shadow & 0x1F); }
constexpr std::uint8_t Launched(std::uint8_t shadow) { return static_cast<std::uint8_t>((shadow & 0x1F) | 0x20); }

}  // namespace ZR40Protocol

// Two dual-port RAM words as one 32-bit pattern, the first (lower address) the high half.
constexpr std::uint32_t CombineWords(std::uint16_t high, std::uint16_t low) {
  return (static_cast<std::uint32_t>(high) << 16) | low;
}
// The pattern of two words as an IEEE 754 single.
float WordsToFloat(std::uint16_t high, std::uint16_t low);
double WordsToDouble(std::uint16_t high, std::uint16_t low);
