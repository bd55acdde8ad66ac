// What a ZR60 unit adds to the simulated unit: the frame stream of an XCP drop and a serial line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace unitsim {

// One 64-byte ZR60 frame ("$$$$", length 16 words, spare 0, checksum, 12 payload words, every field
// little-endian) for an XCP ring record (index high, index low, then ten singles as high/low word pairs):
// word 0 the index, words 1 to 10 the singles, word 11 zero.
std::vector<uint8_t> Zr60XcpFrame(const std::vector<uint16_t>& xcp_record);

// True, and the text taken out, when the input starts with the firmware update command "update\r\n".
bool TakeUpdateCommand(std::vector<uint8_t>& input);

// Opens the simulator's end of a serial line (a pseudo-terminal) raw, non-blocking. -1 on failure.
int OpenSerialLine(const std::string& path);

}  // namespace unitsim
