/*
 * Writes doubles as text with std::to_chars, which ignores the locale; both notations share one
 * helper that limits the precision.
 */
#include "units/number_text.h"

#include <charconv>
#include <cmath>

namespace {

// Large enough for DBL_MAX in fixed notation with the most decimals any caller asks for.
constexpr int kBufferSize = 400;
// DBL_MAX has 309 digits before the point, so with a sign, the point and 60 decimals the text
// takes 371 of the 400 characters.
constexpr int kMaxDecimals = 60;

std::string NumberToChars(double value, std::chars_format format, int precision) {
  char buffer[kBufferSize];
  if (precision < 0) precision = 0;
  if (precision > kMaxDecimals) precision = kMaxDecimals;
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  if (result.ec != std::errc{}) return {};
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
  return NumberToChars(value, std::chars_format::fixed, decimals);
}

std::string FormatFixedZeroFilled(double value, int decimals, int width) {
  std::string text = FormatFixed(value, decimals);
  // Infinities and NaN are not filled, as zeros would give text such as "-00inf".
  if (!std::isfinite(value) || static_cast<int>(text.size()) >= width) return text;
  // The zeros go after the sign: -5.2 with 1 decimal and width 6 becomes "-005.2".
  const std::size_t digitsAt = (!text.empty() && text[0] == '-') ? 1 : 0;
  text.insert(digitsAt, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

std::string FormatScientific(double value, int digits) {
  return NumberToChars(value, std::chars_format::scientific, digits);
}
