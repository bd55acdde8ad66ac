/*
 * Reads numbers by hand from the start of a text field, stopping at the first character that
 * cannot belong to the number. ReadUnsigned builds its value digit by digit, while ReadNumber
 * copies the accepted characters into a separate text and lets the standard library convert it.
 * Neither depends on the locale.
 */
#include "hostremote/hostremote_arguments.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace HostRemoteArgs {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<std::uint32_t> ReadUnsigned(const std::string& field) {
  std::size_t i = 0;
  while (i < field.size() && IsBlank(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  const std::size_t digits = i;
  std::uint64_t value = 0;
  for (; i < field.size() && IsDigit(field[i]); ++i) {
    value = value * 10 + static_cast<unsigned>(field[i] - '0');
    // Testing after each digit keeps the 64-bit value from overflowing however long the digit run
    // is: 4294967295 passes, 4294967296 is refused.
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  if (i == digits) return std::nullopt;
  const auto magnitude = static_cast<std::uint32_t>(value);
  // Unsigned subtraction wraps modulo 2^32, so "-5" gives 4294967291 and "-0" gives 0.
  return negative ? static_cast<std::uint32_t>(0u - magnitude) : magnitude;
}

std::optional<double> ReadNumber(const std::string& field) {
  std::size_t i = 0;
  while (i < field.size() && IsBlank(field[i])) ++i;
  std::string text;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    // Only a minus is copied, because from_chars does not accept a leading plus.
    if (field[i] == '-') text += '-';
    ++i;
  }
  std::size_t digits = 0;
  for (; i < field.size() && IsDigit(field[i]); ++i, ++digits) text += field[i];
  if (i < field.size() && field[i] == '.') {
    text += field[i++];
    for (; i < field.size() && IsDigit(field[i]); ++i, ++digits) text += field[i];
  }
  // Digits on one side of the point are enough: ".5" and "5." are numbers, "." is not.
  if (digits == 0) return std::nullopt;
  // An exponent counts only with its digits: "2e" reads 2.
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < field.size() && (field[j] == '+' || field[j] == '-')) exponent += field[j++];
    const std::size_t first = j;
    for (; j < field.size() && IsDigit(field[j]); ++j) exponent += field[j];
    if (j > first) text += exponent;
  }
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value too large for a double, such as "1e999", is refused here.
  if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace HostRemoteArgs
