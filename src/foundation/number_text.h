#pragma once
#include <cstddef>
#include <string>

// printf formatting in the "C" locale whatever the process locale is, into the caller's buffer: the
// numbers of files and messages never follow the operator's locale, and a buffer costs no allocation.
// Returns what vsnprintf returns.
int FormatC(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// A number as a standard stream writes it in the classic locale: notation 'f' (fixed), 'e' (scientific)
// or 'g' (neither), the precision as the stream holds it (negative: 6), the decimal point always shown
// when showPoint, an upper-case exponent when upperCase. The buffer must hold 32 characters plus the
// digits a fixed notation needs; the text's length is returned.
std::size_t FormatStreamDouble(char* buffer, std::size_t size, double value, char notation, int precision,
                               bool showPoint, bool upperCase);
std::string StreamDoubleText(double value, char notation, int precision, bool showPoint = false,
                             bool upperCase = false);
