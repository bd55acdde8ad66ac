// SEAS 2000 binary XBT files: any bytes are refused with a reason or read by their type field (0 with the type
// 2 layout), whatever their length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bufr/descriptor.h"
#include "seas2000/seas2000_binary_file.h"
#include "seas2000/seas2000_binary_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  CSEAS2000BinaryXBTFile file;
  CDescriptorGroup group;
  if (file.ReadBytes(bytes, group)) {
    const int type = file.GetMessageType();
    if (type < 0 || type > 2) std::abort();
    if (group.GetCount() != (type == 1 ? 29u : 35u) + SEAS2000Binary::kTemperatureCount) std::abort();
    std::uint32_t count = 0;
    if (!file.GetPointCount(count) || count != SEAS2000Binary::kTemperatureCount) std::abort();
  } else if (file.GetError().empty() || group.GetCount() != 0) {
    std::abort();
  }
  return 0;
}
