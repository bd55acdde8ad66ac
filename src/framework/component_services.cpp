/*
 * Turns element names into file titles and back by percent-escaping the bytes that would upset a
 * path, and judges names typed by the operator. The percent sign is escaped as well, which keeps
 * the mapping reversible. The check on typed names lets a percent sign through, because the
 * escaping copes with it.
 */
#include "framework/component_services.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace ComponentServices {

namespace {
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool NeedsEscape(unsigned char c) { return c == '/' || c == '\\' || c == ':' || c == '%' || IsControl(c); }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

std::string ElementFileName(const std::string& name) {
  if (name.empty()) return {};
  std::string out;
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      // Room for the percent sign, two hex digits and the closing zero: "T5/20" becomes "T5%2F20".
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  // "." and ".." name folders, not files.
  if (out == "." || out == "..") out = out == "." ? "%2E" : "%2E%2E";
  return out;
}

std::string ElementNameOfFile(const std::string& fileTitle) {
  std::string out;
  for (std::size_t i = 0; i < fileTitle.size(); ++i) {
    // Only a percent sign followed by two hex digits is decoded; otherwise it is copied as it
    // stands, so "50%" comes back unchanged.
    if (fileTitle[i] == '%' && i + 2 < fileTitle.size()) {
      int hi = HexValue(fileTitle[i + 1]);
      int lo = HexValue(fileTitle[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // For "%2F" this is 2 * 16 + 15 = 47, the slash.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += fileTitle[i];
  }
  return out;
}

std::string RefusedNameReason(const std::string& name) {
  bool bad = name == "." || name == "..";
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '/' || c == '\\' || c == ':' || IsControl(c)) bad = true;
  }
  if (!bad) return {};
  return "That name cannot be used as a file name. Please enter a name without \\, / or :, without control "
         "characters, and other than . or ..";
}

}  // namespace ComponentServices
