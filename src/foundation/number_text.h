#pragma once
#include <charconv>
#include <cstddef>
#include <system_error>
#include <string>

// printf formatting in the "C" locale whatever the process locale is, into the caller's buffer: the
// numbers of files and messages never follow the operator's locale, and a buffer costs no allocation.
// Returns what vsnprintf returns.
int FormatC(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// A number as a standard stream writes it in the classic locale: notation 'f' (fixed), 'e' (scientific)
// or 'g' (neither), the precision as the stream holds it (negative: 6), the decimal point always shown
// when showPoint, an upper-case exponent when upperCase. The buffer must hold 32 characters plus the
// digits a fixed notation needs; the text's length is returned.
// Through the C library: what FormatStreamDouble does for every other notation, or a fixed one that does not fit.
std::size_t FormatStreamDoubleC(char* buffer, std::size_t size, double value, char notation, int precision,
                                bool showPoint, bool upperCase);
// Fixed notation is what every data line writes, value after value: to_chars gives the same bytes as the C
// library (both round the exact binary value, ties to even) without a locale switch or a format to parse,
// and inline, without a call per value.
inline std::size_t FormatStreamDouble(char* buffer, std::size_t size, double value, char notation, int precision,
                                      bool showPoint, bool upperCase) {
  if (notation == 'f' && !showPoint && size > 0) {
    const auto [end, error] = std::to_chars(buffer, buffer + size - 1, value, std::chars_format::fixed,
                                            precision < 0 ? 6 : precision);
    if (error == std::errc()) {
      *end = '\0';
      return static_cast<std::size_t>(end - buffer);
    }
  }
  return FormatStreamDoubleC(buffer, size, value, notation, precision, showPoint, upperCase);
}
std::string StreamDoubleText(double value, char notation, int precision, bool showPoint = false,
                             bool upperCase = false);
