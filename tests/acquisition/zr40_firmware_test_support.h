#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zr40_test {

// One Intel HEX line with its checksum.
inline std::string HexLine(std::uint32_t address, std::uint8_t type, const std::vector<std::uint8_t>& data) {
  char text[16];
  std::string line = ":";
  unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8 & 0xFF) + (address & 0xFF) + type;
  std::snprintf(text, sizeof text, "%02X%04X%02X", static_cast<unsigned>(data.size()), address & 0xFFFF, type);
  line += text;
  for (std::uint8_t byte : data) {
    std::snprintf(text, sizeof text, "%02X", byte);
    line += text;
    sum += byte;
  }
  std::snprintf(text, sizeof text, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
  return line + text;
}

// A firmware image made for the tests: data records at 32-bit load addresses with their bytes.
struct CGeneratedFirmware {
  struct Block {
    std::uint32_t load;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Block> blocks;
  std::string text;
};

// `records` records of up to 32 bytes from load address `start` on, crossing into the next 64 KiB page
// when they reach it (an extended linear address record before each page); bytes from `seed`.
inline CGeneratedFirmware GenerateFirmware(std::uint32_t start, int records, std::uint32_t seed, bool crlf = false) {
  CGeneratedFirmware firmware;
  const char* end = crlf ? "\r\n" : "\n";
  std::uint32_t load = start;
  std::uint32_t page = 0xFFFFFFFF;
  for (int i = 0; i < records; ++i) {
    if (load >> 16 != page) {
      page = load >> 16;
      firmware.text += HexLine(0, 4, {static_cast<std::uint8_t>(page >> 8), static_cast<std::uint8_t>(page)}) + end;
    }
    const std::uint32_t length = 32 - static_cast<std::uint32_t>(i % 3) * 8;  // 32, 24, 16
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t b = 0; b < length; ++b) {
      seed = seed * 1103515245u + 12345u;
      bytes.push_back(static_cast<std::uint8_t>(seed >> 16));
    }
    firmware.text += HexLine(load & 0xFFFF, 0, bytes) + end;
    firmware.blocks.push_back({load, bytes});
    load += length;
    if ((load & 0xFFFF) + 32 > 0x10000) load = (load & 0xFFFF0000u) + 0x10000;
  }
  firmware.text += std::string(":00000001FF") + end;
  return firmware;
}

// A folder of its own below the system's temporary folder, removed with the object.
class CTemporaryFolder {
 public:
  CTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelagon-fw-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~CTemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

 private:
  std::string path_;
};

}  // namespace zr40_test
