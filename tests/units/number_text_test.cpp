/*
 * Checks the conversion of numbers to text against independent references. Plain fixed and
 * scientific texts are compared with what printf writes for the same value. Time and position
 * texts are parsed back into their fields, which must stay below 60 after the first and add up to
 * the value within half a unit of the last field, or a whole unit where it is cut.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "units/formatter_factory.h"
#include "units/number_text.h"

namespace {

std::string Printf(const char* format, double value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// glibc's printf in the C locale (the test main's) is a correctly rounded reference for both notations.
TEST(NumberText, MatchesCLocalePrintf) {
  // The fixed seed repeats the same draws on each run, so a failure can be reproduced.
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-8, 12);
  for (int i = 0; i < 3000; ++i) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    for (int decimals = 0; decimals <= 7; ++decimals) {
      const std::string format = "%." + std::to_string(decimals) + "f";
      ASSERT_EQ(FormatFixed(value, decimals), Printf(format.c_str(), value)) << value;
    }
    ASSERT_EQ(FormatScientific(value), Printf("%.6e", value)) << value;
  }
  // Exact ties go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, and 0.125 to two
  // decimals gives 0.12. The last three are extremes of size.
  for (double tie : {0.5, 1.5, 2.5, -0.5, 0.125, 1e300, -1e-300, 5e-324}) {
    EXPECT_EQ(FormatFixed(tie, 0), Printf("%.0f", tie)) << tie;
    EXPECT_EQ(FormatFixed(tie, 2), Printf("%.2f", tie)) << tie;
    EXPECT_EQ(FormatScientific(tie), Printf("%.6e", tie)) << tie;
  }
}

TEST(NumberText, ZeroFilledWidthIsAMinimum) {
  // The width counts the sign and the point, zeros go after the sign, and a longer number is not
  // cut; inf gets no zeros.
  EXPECT_EQ(FormatFixedZeroFilled(5.3, 1, 4), "05.3");
  EXPECT_EQ(FormatFixedZeroFilled(5.0, 0, 2), "05");
  EXPECT_EQ(FormatFixedZeroFilled(123.0, 0, 2), "123");
  EXPECT_EQ(FormatFixedZeroFilled(-5.0, 0, 3), "-05");
  EXPECT_EQ(FormatFixedZeroFilled(INFINITY, 0, 6), "inf");
  EXPECT_EQ(FormatFixed(1.7976931348623157e308, 7).size(), 309u + 8u);
}

// Reads "[-]A:B[:C]" into its fields.
std::vector<double> Fields(std::string text) {
  std::vector<double> fields;
  if (!text.empty() && text[0] == '-') text.erase(0, 1);
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = text.find(':', start);
    // After the last colon the count is npos - start, and substr stops at the end of the text.
    fields.push_back(std::strtod(text.substr(start, colon - start).c_str(), nullptr));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return fields;
}

// Around every minute and hour boundary no field below the first shows 60, and the text reads back
// as the value to within the rounding (or cutting) of its last field.
TEST(TimeFormatter, FieldsStayBelowSixtyAndReadBack) {
  struct Layout {
    int id;
    double secondsPerLastUnit;
    double tolerance;  // in seconds
    bool hasHours;
  };
  const Layout layouts[] = {
      {11, 1.0, 1.0, true}, {12, 1.0, 0.05, true}, {13, 60.0, 30.0, true}, {14, 60.0, 3.0, true},
      {15, 1.0, 1.0, false}, {16, 1.0, 0.05, false},
  };
  for (const Layout& layout : layouts) {
    const auto formatter = CreateFormatter(layout.id);
    for (double boundary = 0.0; boundary <= 7200.0; boundary += 60.0) {
      // An offset of -0.04 gives 59.96 seconds, which rounds to 60.0 in tenths and must carry into
      // the minutes; -0.06 gives 59.94 and must not.
      for (double offset : {-0.5, -0.06, -0.04, -1e-9, 0.0, 1e-9, 0.04, 0.5, 29.9, 30.0}) {
        for (double sign : {1.0, -1.0}) {
          const double value = sign * (boundary + offset);
          const std::string text = formatter->Format(value);
          const std::vector<double> fields = Fields(text);
          for (std::size_t i = 1; i < fields.size(); ++i) ASSERT_LT(fields[i], 60.0) << layout.id << " " << text;
          double seconds = 0.0;
          const double sizes3[] = {3600.0, 60.0, 1.0};
          // Two fields are hours and minutes in a layout with hours, else minutes and seconds,
          // whose sizes start one place later.
          const double* sizes = fields.size() == 3 ? sizes3 : (layout.hasHours ? sizes3 : sizes3 + 1);
          for (std::size_t i = 0; i < fields.size(); ++i) seconds += fields[i] * sizes[i];
          ASSERT_NEAR(seconds, std::fabs(value), layout.tolerance) << layout.id << " " << value << " " << text;
          // The sign must survive even when all fields come out as zero, as for -1e-9; -0.0 is not
          // below zero and gets none.
          ASSERT_EQ(text[0] == '-', value < 0.0) << text;
        }
      }
    }
  }
}

TEST(PositionFormatter, FieldsStayBelowSixtyAndReadBack) {
  for (int id : {30, 31}) {
    const auto formatter = CreateFormatter(id);
    for (int step = 0; step <= 3600; ++step) {
      // Steps of 0.05 degrees are three minutes, so the grid falls on minute boundaries, and the
      // small terms move values slightly to either side: -1e-5 degrees is -0.036 seconds.
      const double value = -90.0 + step * 0.05 + 1e-6 * (step % 7) - 1e-5 * (step % 3);
      const std::string text = formatter->Format(value);
      int degrees = 0;
      int minutes = 0;
      double seconds = 0.0;
      const char* body = text.c_str() + (text[0] == '-' ? 1 : 0);
      ASSERT_EQ(std::sscanf(body, "%d\xB0%d'%lf\"", &degrees, &minutes, &seconds), 3) << text;
      ASSERT_LT(minutes, 60) << text;
      ASSERT_LT(seconds, 60.0) << text;
      const double readBack = degrees + minutes / 60.0 + seconds / 3600.0;
      ASSERT_NEAR(readBack, std::fabs(value), (id == 30 ? 0.5 : 0.05) / 3600.0 + 1e-12) << text;
    }
  }
}

}  // namespace
