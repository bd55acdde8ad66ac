/*
 * Tables of short texts are run through the date, time, position and leading-number parsers, and
 * each row gives the expected verdict and values. Every row is put in a SCOPED_TRACE or printed on
 * failure, so a broken case names its text. Where a test starts the outputs at a marker such as 7,
 * 9 or 777, it also requires a refused text to leave them as they were. The tests share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "dropfiles/probe_drop_file_pelagon.h"

namespace {

// One row for both dates and times: the time test stores hour, minute and second in year, month
// and day. When ok is false the three numbers are only filler and are not compared.
struct DateCase {
  const char* text;
  bool ok;
  std::uint32_t year, month, day;
};

// Dates must be real calendar dates: month 0, day 0, 31 February and overflowing groups are refused.
TEST(DropFileTextParsers, Dates) {
  // Years are the subtle part: 95 and 0095 both become 1995, 150 stays 150, a bare 19 is refused,
  // and 2050 is the last year accepted. Text after the day-and-year group, such as a time, is
  // ignored, but a leading blank is refused.
  const DateCase monthFirst[] = {
      {"12/25/2019", true, 2019, 12, 25}, {"7-4-95", true, 1995, 7, 4},     {"12/25/0095", true, 1995, 12, 25},
      {"12/25/150", true, 150, 12, 25},   {"12/25/2050", true, 2050, 12, 25}, {"12/25/2051", false, 0, 0, 0},
      {"12/25/19", false, 0, 0, 0},       {"13/01/2019", false, 0, 0, 0},   {"12/32/2019", false, 0, 0, 0},
      {"00/00/2019", false, 0, 0, 0},     {"02/31/2019", false, 0, 0, 0},   {"02/29/2019", false, 0, 0, 0},
      {"02/29/2020", true, 2020, 2, 29},  {"99999999999/25/2019", false, 0, 0, 0},
      {"12//25/2019", false, 0, 0, 0},    {"12/25", false, 0, 0, 0},        {" 12/25/2019", false, 0, 0, 0},
      {"", false, 0, 0, 0},               {"12/25/2019 13:45:00", true, 2019, 12, 25},
  };
  for (const DateCase& c : monthFirst) {
    SCOPED_TRACE(c.text);
    std::uint32_t y = 7, m = 7, d = 7;
    EXPECT_EQ(ParseDateText(c.text, y, m, d), c.ok);
    if (c.ok) {
      EXPECT_EQ((std::vector<std::uint32_t>{y, m, d}), (std::vector<std::uint32_t>{c.year, c.month, c.day}));
    } else {
      EXPECT_EQ((std::vector<std::uint32_t>{y, m, d}), (std::vector<std::uint32_t>{7, 7, 7}));
    }
  }
  // The same separators and two-digit rule apply with the year in front. 12/25/2019 fails here
  // because 25 lands in the month's place.
  const DateCase yearFirst[] = {{"2019/12/25", true, 2019, 12, 25},
                                {"95/07/04", true, 1995, 7, 4},
                                {"2019-12-25T13:45", true, 2019, 12, 25},
                                {"12/25/2019", false, 0, 0, 0}};
  for (const DateCase& c : yearFirst) {
    SCOPED_TRACE(c.text);
    std::uint32_t y = 0, m = 0, d = 0;
    EXPECT_EQ(ParseDateTextYearFirst(c.text, y, m, d), c.ok);
    if (c.ok) {
      EXPECT_EQ((std::vector<std::uint32_t>{y, m, d}), (std::vector<std::uint32_t>{c.year, c.month, c.day}));
    }
  }
}

// All three groups are required, so 13:45 fails, and second 60 is refused like minute 60. A
// fraction is cut off, not rounded: 13:45:30.75 gives second 30.
TEST(DropFileTextParsers, Times) {
  const DateCase cases[] = {{"13:45:30", true, 13, 45, 30}, {"0:0:0", true, 0, 0, 0},
                            {"23:59:59", true, 23, 59, 59}, {"13:45:30.75", true, 13, 45, 30},
                            {"13h45m30s", true, 13, 45, 30}, {"24:00:00", false, 0, 0, 0},
                            {"12:60:00", false, 0, 0, 0},   {"12:00:60", false, 0, 0, 0},
                            {"13:45", false, 0, 0, 0},      {"99999999999:00:00", false, 0, 0, 0}};
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::uint32_t h = 9, m = 9, s = 9;
    EXPECT_EQ(ParseTimeText(c.text, h, m, s), c.ok);
    const std::vector<std::uint32_t> expected =
        c.ok ? std::vector<std::uint32_t>{c.year, c.month, c.day} : std::vector<std::uint32_t>{9, 9, 9};
    EXPECT_EQ((std::vector<std::uint32_t>{h, m, s}), expected);
  }
}

// Positions: the hemisphere letter may follow a blank, a sign counts with the letter and is refused against
// it, a point behind the degrees parts them from the minutes, minutes of 60 or more add up into the degrees,
// and a text without its degrees or out of range gives no position (never 0° N 0° E).
TEST(DropFileTextParsers, Positions) {
  struct Case {
    const char* text;
    bool ok;
    double degrees;
  };
  // Minutes carry upward, so 95 75.0N is 95 + 75/60 = 96.25. The sign must survive zero degrees: 0
  // 30.0S is -0.5. An e is no exponent: 12 30e1N stays 12.5, where 300 minutes would give 17.
  const Case cases[] = {
      {"12 30.00000N", true, 12.5},   {"12 30.00000S", true, -12.5},     {"123 45.0W", true, -123.75},
      {"45 15.5E", true, 45.0 + 15.5 / 60}, {"0 30.0S", true, -0.5},     {"12 30", true, 12.5},
      {"12", true, 12.0},             {"12 30.0 S", true, -12.5},        {"12 30.0s", true, -12.5},
      {"12.5S", true, -(12 + 5 / 60.0)}, {"-12 30.0", true, -12.5},         {"  47 12.5N", true, 47 + 12.5 / 60},
      {"95 75.0N", true, 96.25},  {"10 60.00000N", true, 11.0},         {"181 00.0E", false, 0},           {"N/A", false, 0},
      {"not available", false, 0},    {"", false, 0},                    {"NOT AVAILABLE", false, 0},
      {"INVALID", false, 0},          {"12 30.0S NOT", false, 0},
      {"12-30.0S", true, -12.5},      {"12/30.0N", true, 12.5},          {"12\xB0 30.0S", true, -12.5},
      {"12 S", true, -12.0},          {"12 30e1N", true, 12.5},          {"12 30.5.2S", true, -(12 + 30.5 / 60)},
      {"12.5e1S", true, 12 + 5 / 60.0}, {"12 30.0w", true, -12.5},       {"12.30N", true, 12.5},
      {"-12 30.0S", true, -12.5},     {"-123 45.0W", true, -123.75},     {"+12 30.0N", true, 12.5},
      {"-12 30.0N", false, 0},        {"-12 30.0e", false, 0},           {"+12 30.0S", false, 0},
      {"+12 30.0w", false, 0},        {".5N", false, 0},                 {"N12 30.0", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 777.0;
    EXPECT_EQ(ParseLatLonText(c.text, value), c.ok);
    // A refused text must leave the 777 in place, so this one check covers both outcomes.
    EXPECT_NEAR(value, c.ok ? c.degrees : 777.0, 1e-12);
  }
}

// Minutes times 1/60 in extended precision, then rounded once: a double minutes / 60.0 rounds twice and
// misses the last bit of these.
TEST(DropFileTextParsers, PositionsRoundOnce) {
  const std::pair<const char*, double> cases[] = {
      {"1 8.40N", 1.1399999999999999}, {"1 8.54N", 1.1423333333333334}, {"1 11.06S", -1.1843333333333332}};
  for (const auto& [text, degrees] : cases) {
    double value = 0.0;
    EXPECT_TRUE(ParseLatLonText(text, value));
    // Exact equality is needed here, since the 1e-12 tolerance of the test above would hide a
    // wrong last bit.
    EXPECT_EQ(value, degrees) << text;
  }
}

TEST(DropFileTextParsers, LeadingNumbers) {
  struct Case {
    const char* text;
    std::size_t used;
    double value;
  };
  // The count includes leading blanks and the sign, so " +.5" uses 4. An exponent without digits
  // is left unread: 1e+ uses 1. A count of 0 means no number, which includes the overflowing
  // 1e999.
  const Case cases[] = {{"12.5", 4, 12.5}, {"-3", 2, -3},     {"1e3", 3, 1000}, {"12.5*", 4, 12.5},
                        {"1,5", 1, 1},     {" +.5", 4, 0.5},  {"1e", 1, 1},     {"1e+", 1, 1},
                        {"-2E1", 4, -20},  {"abc", 0, 0},     {"*", 0, 0},      {"", 0, 0},
                        {".", 0, 0},       {"-", 0, 0},       {"1e999", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    double value = 0.0;
    EXPECT_EQ(ReadLeadingNumber(text.data(), text.data() + text.size(), value), c.used);
    EXPECT_EQ(value, c.value);
  }
}

}  // namespace
