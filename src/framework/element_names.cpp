#include "framework/element_names.h"

#include "foundation/text_codec.h"

namespace {
// A file name may hold 255 bytes; an element's extension and the temporary name used while its file is
// saved need up to 55 of them.
constexpr std::size_t kLongestFileName = 200;
}  // namespace

std::string RefusedElementNameReason(const std::string& name) {
  bool refused = name == "." || name == "..";
  for (char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) refused = true;
  }
  if (refused)
    return "That name cannot be used as a file name. Please enter a name without \\, / or :, without control "
           "characters, and other than . or ..";
  if (NameToFileName(name).size() > kLongestFileName)
    return "That name is too long to be used as a file name. Please enter a shorter name.";
  return {};
}
