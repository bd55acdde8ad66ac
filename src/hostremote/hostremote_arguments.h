#pragma once
#include <cstdint>
#include <optional>
#include <string>

// How a command reads a number from one of its argument fields: from the start of the field, blanks skipped,
// an optional sign, the digits; whatever follows the number is ignored ("12abc" reads 12). A whole number
// is read as an unsigned 32-bit value, so a minus sign wraps it far beyond every range a command accepts.
// A field that holds no number, or one too large, gives nothing: the caller refuses it (a parse flag, never
// a sentinel value that a host could also send).
namespace HostRemoteArgs {
std::optional<std::uint32_t> ReadUnsigned(const std::string& field);
// A decimal number with an optional fraction and exponent; no "nan", "inf" or hexadecimal forms.
std::optional<double> ReadNumber(const std::string& field);
}  // namespace HostRemoteArgs
