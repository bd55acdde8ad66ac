/*
 * Builds the unit's commands and turns word pairs into floating-point values. Each builder starts
 * from a zeroed buffer with the opcode in byte 0 and sets only the bytes its command uses, so the
 * rest stay zero.
 */
#include "acquisition/zr40_protocol.h"

#include <bit>

namespace ZR40Protocol {
namespace {
Command Make(std::uint8_t opcode) {
  Command command{};
  command[0] = opcode;
  return command;
}
// Low byte first whatever the host's byte order: 0x1234 is stored as 0x34, then 0x12.
void PutWord(Command& command, std::size_t at, std::uint16_t value) {
  command[at] = static_cast<std::uint8_t>(value & 0xFF);
  command[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
}  // namespace

Command WriteWordCommand(std::uint16_t address, std::uint16_t value) {
  Command command = Make(kWriteWord);
  PutWord(command, 3, address);
  command[5] = 2;
  PutWord(command, 6, value);
  command[8] = 1;
  return command;
}

Command ReadWordCommand(std::uint16_t address) {
  Command command = Make(kReadWord);
  PutWord(command, 3, address);
  return command;
}

Command ReadBlockCommand(std::uint16_t address, std::uint8_t words) {
  Command command = Make(kReadBlock);
  PutWord(command, 3, address);
  command[5] = words;
  return command;
}

Command ReadFIFOCommand() {
  Command command = Make(kReadFIFO);
  command[1] = 255;
  return command;
}

Command DSPCommand(std::uint8_t code) {
  Command command = Make(kDSPOrControl);
  command[1] = code;
  command[3] = 8;
  return command;
}

// Shares its opcode with DSPCommand, but the value goes in byte 2 and byte 1 stays zero.
Command ControlByteCommand(std::uint8_t value) {
  Command command = Make(kDSPOrControl);
  command[2] = value;
  return command;
}

Command PingCommand() {
  Command command = Make(kPingStatus);
  command[1] = 16;
  return command;
}

Command FirmwareVersionCommand() { return Make(kFirmwareVersion); }

}  // namespace ZR40Protocol

// The bits are reinterpreted, not converted: 0x3F80 and 0x0000 give 0x3F800000, which is 1.0.
float WordsToFloat(std::uint16_t high, std::uint16_t low) { return std::bit_cast<float>(CombineWords(high, low)); }

double WordsToDouble(std::uint16_t high, std::uint16_t low) { return static_cast<double>(WordsToFloat(high, low)); }
