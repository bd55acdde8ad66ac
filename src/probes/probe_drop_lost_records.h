#pragma once
#include <cstdint>
#include <string>

// The line a drop's information and log carry for records of the drop that never reached it.
inline std::string LostRecordsText(std::uint32_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records") + " lost between the unit and the drop";
}
