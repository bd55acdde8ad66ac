#include "framework/element_names.h"

std::string RefusedElementNameReason(const std::string& name) {
  bool refused = name == "." || name == "..";
  for (char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) refused = true;
  }
  if (!refused) return {};
  return "That name cannot be used as a file name. Please enter a name without \\, / or :, without control "
         "characters, and other than . or ..";
}
