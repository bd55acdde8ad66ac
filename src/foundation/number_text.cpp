/*
 * Turns doubles into text that does not follow the process locale. FormatC does the printf work
 * with the calling thread switched to the "C" locale, and FormatStreamDoubleC builds a format from
 * stream-style settings and hands it over. StreamDoubleText picks a buffer large enough first,
 * then calls the inline FormatStreamDouble, which falls back to FormatStreamDoubleC.
 */
#include "foundation/number_text.h"

#include <charconv>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <vector>

int FormatC(char* buffer, std::size_t size, const char* format, ...) {
  // Created on a thread's first call and reused, so later calls cost only the two switches.
  // uselocale affects the calling thread alone.
  static thread_local const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const locale_t previous = uselocale(classic);
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
  uselocale(previous);
  return length;
}

std::size_t FormatStreamDoubleC(char* buffer, std::size_t size, double value, char notation, int precision,
                                bool showPoint, bool upperCase) {
  if (precision < 0) precision = 6;
  // The longest format, such as "%#.*E", takes five characters and the terminator.
  char format[8];
  char* f = format;
  *f++ = '%';
  if (showPoint) *f++ = '#';
  *f++ = '.';
  *f++ = '*';
  *f++ = notation == 'f' ? 'f' : upperCase ? static_cast<char>(notation - 'a' + 'A') : notation;
  *f = '\0';
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int length = FormatC(buffer, size, format, precision, value);
#pragma GCC diagnostic pop
  if (length < 0) return 0;
  // vsnprintf reports the length it wanted even when it cut the text: 80 wanted in 64 bytes gives
  // 63 here.
  return static_cast<std::size_t>(length) < size ? static_cast<std::size_t>(length) : size - 1;
}

std::string StreamDoubleText(double value, char notation, int precision, bool showPoint, bool upperCase) {
  char buffer[64];
  const int wanted = precision < 0 ? 6 : precision;
  // A fixed notation of a large number or a long precision takes more than the usual buffer.
  if (notation == 'f' && (wanted > 16 || !(value > -1e30 && value < 1e30))) {
    // The largest double has 309 digits before the point; sign, point and terminator also fit in
    // the 330. NaN fails both comparisons and comes here too.
    std::vector<char> large(static_cast<std::size_t>(wanted) + 330);
    return std::string(large.data(),
                       FormatStreamDouble(large.data(), large.size(), value, notation, precision, showPoint, upperCase));
  }
  if (notation != 'f' && wanted > 30) {
    std::vector<char> large(static_cast<std::size_t>(wanted) + 40);
    return std::string(large.data(),
                       FormatStreamDouble(large.data(), large.size(), value, notation, precision, showPoint, upperCase));
  }
  return std::string(buffer, FormatStreamDouble(buffer, sizeof buffer, value, notation, precision, showPoint, upperCase));
}
