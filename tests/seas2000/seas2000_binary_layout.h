#pragma once
#include <cstdint>
#include <map>
#include <string>

// The two SEAS 2000 binary layouts as the message format defines them, written from its layout table and not
// from the program's descriptor lists, and a reader of their fields straight from the bytes.
namespace seas2000_test {

// The fields of both layouts as the message format defines them: first bit in type 1 and type 2 (-1: the
// type has no such field) and width. Written from the layout table, not from the program's lists.
struct Field {
  const char* name;
  int bit1, bit2, width1, width2;
};
constexpr Field kFields[] = {
    {"ship id", 0, 0, 72, 72},          {"old type", 72, 72, 6, 6},        {"new type", 78, 78, 10, 10},
    {"latitude", 88, 88, 25, 25},       {"longitude", 113, 113, 26, 26},   {"soop line", -1, 139, 0, 48},
    {"transect", -1, 187, 0, 7},        {"sequence", -1, 194, 0, 16},      {"year", 139, 210, 12, 12},
    {"month", 151, 222, 4, 4},          {"day", 155, 226, 6, 6},           {"hour", 161, 232, 5, 5},
    {"minute", 166, 237, 6, 6},         {"ship name", 172, 243, 240, 240}, {"lloyds", 412, 483, 24, 24},
    {"tag", 436, 507, 32, 32},          {"seas version", 468, 539, 10, 10}, {"serial", 478, 549, 20, 24},
    {"data is", 498, 573, 3, 3},        {"quality", 501, 576, 3, 3},       {"launch height", -1, 579, 0, 13},
    {"course", -1, 592, 0, 9},          {"speed", -1, 601, 0, 13},         {"instrument", 504, 614, 10, 10},
    {"recorder", 514, 624, 7, 7},       {"wind kind", 521, 631, 4, 4},     {"wind direction", 525, 635, 9, 9},
    {"wind speed", 534, 644, 12, 12},   {"air temperature", 546, 656, 12, 12}, {"current kind", 558, 668, 3, 3},
    {"current direction", 561, 671, 9, 9}, {"current speed", 570, 680, 13, 13}, {"water depth", 583, 693, 14, 14},
    {"replicated", 597, 707, 8, 8},     {"count", 605, 715, 16, 16},
};
constexpr int kFirstTemperatureBit[] = {0, 621, 731};

inline std::uint64_t Bits(const std::string& bytes, int at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) {
    const int bit = at + i;
    const int byte = static_cast<unsigned char>(bytes.at(static_cast<std::size_t>(bit / 8)));
    value = value << 1 | static_cast<std::uint64_t>((byte >> (7 - bit % 8)) & 1);
  }
  return value;
}

inline std::map<std::string, std::uint64_t> Fields(const std::string& bytes, int type) {
  std::map<std::string, std::uint64_t> fields;
  for (const Field& f : kFields) {
    const int bit = type == 1 ? f.bit1 : f.bit2;
    if (bit >= 0) fields[f.name] = Bits(bytes, bit, type == 1 ? f.width1 : f.width2);
  }
  return fields;
}

inline std::string Text(const std::string& bytes, int at, int characters) {
  std::string text;
  for (int i = 0; i < characters; ++i) text += static_cast<char>(Bits(bytes, at + 8 * i, 8));
  return text;
}

}  // namespace seas2000_test
