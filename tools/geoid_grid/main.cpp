// Turns the EGM96 15-minute geoid grid as published (721 rows of 1440 big-endian 16-bit centimetre values)
// into the file the program reads: 721 rows of 1441 little-endian doubles in metres, the column for 360°
// repeating the one for 0°. Usage: pelagon_geoid_grid <WW15MGH.DAC> <ww15mgh.bin>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 721;
constexpr int kSourceColumns = 1440;
constexpr int kColumns = 1441;

// Shifting the bits out lowest byte first gives the same file on a machine of either byte order:
// 1.0, bits 0x3FF0000000000000, becomes six zero bytes, then F0, 3F.
void PutLittleEndian(std::string& out, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  for (int i = 0; i < 8; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pelagon_geoid_grid <WW15MGH.DAC> <ww15mgh.bin>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<unsigned char> source(static_cast<std::size_t>(kRows) * kSourceColumns * 2);
  // The read must fill all 721 * 1440 * 2 = 2076480 bytes and the peek must then meet the end, so
  // a shorter or longer file is refused.
  if (!in.read(reinterpret_cast<char*>(source.data()), static_cast<std::streamsize>(source.size())) ||
      in.peek() != std::char_traits<char>::eof()) {
    std::cerr << argv[1] << ": not a grid of 721 x 1440 16-bit values\n";
    return 1;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(kRows) * kColumns * 8);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // Column 1440 wraps to column 0 of the same row: in row 1 both give (1440 + 0) * 2 = 2880.
      const std::size_t at = (static_cast<std::size_t>(row) * kSourceColumns + column % kSourceColumns) * 2;
      // The signed cast keeps negative heights: FF 9C is 65436 unsigned but -100 signed, so -1 m.
      const auto centimetres = static_cast<std::int16_t>(static_cast<std::uint16_t>(source[at] << 8 | source[at + 1]));
      PutLittleEndian(out, centimetres / 100.0);
    }
  }
  // Written under another name and renamed once closed, so a failed write leaves an earlier target
  // untouched.
  const std::string temporary = std::string(argv[2]) + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file.write(out.data(), static_cast<std::streamsize>(out.size())) || !file.flush()) {
      std::cerr << temporary << ": cannot be written\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
