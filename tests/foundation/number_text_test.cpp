/*
 * Compares the number formatting functions with a standard stream, which serves as the reference.
 * A helper writes each value through a stream with the same settings, and the test expects
 * identical text from the string form and, where it fits, from the form that fills a caller's
 * buffer.
 */
#include "foundation/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ios>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace {

// Notation 'g' sets no flag, because a stream's default format is already the general one.
std::string StreamText(double value, char notation, int precision, bool showPoint, bool upperCase) {
  std::ostringstream text;
  // Fixes the decimal point and leaves out digit grouping, whatever the program's global locale
  // is.
  text.imbue(std::locale::classic());
  if (notation == 'f') text.setf(std::ios::fixed, std::ios::floatfield);
  if (notation == 'e') text.setf(std::ios::scientific, std::ios::floatfield);
  if (showPoint) text.setf(std::ios::showpoint);
  if (upperCase) text.setf(std::ios::uppercase);
  text.precision(precision);
  text << value;
  return text.str();
}

}  // namespace

// The writers' numbers must read exactly as a classic-locale stream wrote them: every notation, the
// precisions the formats use and their edges (0, negative, long), the decimal point shown or not, an
// upper-case exponent, and the values where the notations differ most.
TEST(NumberText, WritesWhatAClassicStreamWrites) {
  const double values[] = {0.0,     -0.0,    1.0,        -1.0,      0.5,     2.5,      0.125,    1234.5678,
                           -31000.5, 1e-5,   123456789.0, 1e15,     1e21,    -1e-300,  1.7e308,  4.9e-324,
                           0.1,     99.995,  -0.000456,  6.02214076e23,     std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::nan(""), -std::nan("")};
  const int precisions[] = {-1, 0, 1, 2, 3, 6, 12, 17, 40, 70};
  for (double value : values)
    for (char notation : {'f', 'e', 'g'})
      for (int precision : precisions)
        for (bool showPoint : {false, true})
          for (bool upperCase : {false, true}) {
            // An assertion that fails here ends the test at once, so a single mismatch does not
            // flood the output.
            const std::string expected = StreamText(value, notation, precision, showPoint, upperCase);
            ASSERT_EQ(StreamDoubleText(value, notation, precision, showPoint, upperCase), expected)
                << value << " " << notation << " precision " << precision << " showpoint " << showPoint
                << " uppercase " << upperCase;
            char buffer[64];
            // Longer texts are left out: 1.7e308 in fixed notation has 309 digits before the
            // point.
            if (expected.size() < sizeof buffer) {
              // The string is built from the returned length, so that length is checked together
              // with the characters.
              EXPECT_EQ(std::string(buffer, FormatStreamDouble(buffer, sizeof buffer, value, notation, precision,
                                                               showPoint, upperCase)),
                        expected);
            }
          }
}
