#include "framework/element_names.h"

#include "foundation/text_codec.h"

namespace {
// A file name may hold 255 bytes; an element's extension and the temporary name used while its file is
// saved need up to 55 of them.
constexpr std::size_t kLongestFileName = 200;
}  // namespace

std::string RefusedElementNameReason(const std::string& name) {
  // The element files' names escape dots and control bytes; these three name no element file at all.
  if (name.find_first_of("\\/:") != std::string::npos)
    return "That name cannot be used as a file name. Please enter a name without \\, / or :.";
  if (NameToFileName(name).size() > kLongestFileName)
    return "That name is too long to be used as a file name. Please enter a shorter name.";
  return {};
}
