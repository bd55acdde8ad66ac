/*
 * Checks how a CLocationInputRecord takes NMEA sentences character by character, which values it
 * reads from them and how sentences merge into one fix. Cases builds a table of sentences with the
 * values expected from them, and the first test feeds each row to a new record through Feed. Two
 * further tests look at framing: where a sentence starts, ends or is given up. The merge and age
 * tests replace the program-wide clock, so ages are exact, and must put it back, since other tests
 * share it.
 */
#include "location/location_input_record.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "support/nmea_sentence.h"

namespace {

using boost::posix_time::ptime;
using boost::posix_time::seconds;
using boost::posix_time::time_from_string;

using pelagon_test::Sentence;

// Feeds the bytes; true when the last one completed a sentence (and no earlier one did).
bool Feed(CLocationInputRecord& record, const std::string& bytes) {
  // Stays false for empty input, so nothing fed counts as nothing completed.
  bool completed = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool done = record.PutCharacter(bytes[i]);
    // A completion before the last byte counts as failure: a good sentence followed by CR LF gives
    // false here, which is why the rows in Cases carry no line end.
    if (done && i + 1 != bytes.size()) return false;
    completed = done;
  }
  return completed;
}

constexpr double kAny = -12345.0;  // not checked

// Rows fill the members by position and leave off the tail, which then keeps its defaults. To
// reach a late member the ones before it must be padded: a DPT row passes three kAny and six -1
// before it gets to feet. Inserting or reordering members shifts the existing rows.
struct SentenceCase {
  const char* what;
  std::string bytes;
  bool accepted;
  int kind = 0;
  bool hasPosition = false;
  double latitude = kAny, longitude = kAny, altitude = kAny;
  // A negative hour switches off the check of the whole time, and a negative year below that of
  // the whole date. 0 is a real expectation: 0, 0, 0 says that a new record's time was left alone.
  int hour = -1, minute = -1, second = -1;
  int year = -1, month = -1, day = -1;
  double feet = kAny, meters = kAny, fathoms = kAny, offset = kAny;
};

// Rows about the checksum spell out the full text; the others pass a body without "$" and sum to
// Sentence, so that a refusal comes from the fields and not from a wrong sum.
std::vector<SentenceCase> Cases() {
  using R = CLocationInputRecord;
  std::vector<SentenceCase> cases;
  auto add = [&cases](SentenceCase c) { cases.push_back(std::move(c)); };
  // Sentences as a reader of the format gives them, checksums as sent.
  add({"GGA example", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", true, R::kGGA, true,
       48.1173, 11.516667, 545.4, 12, 35, 19});
  // The last field runs straight into the checksum, and "0.5*62" must still give an offset of 0.5.
  add({"DPT with the checksum in its last field", "$SDDPT,12.3,0.5*62", true, R::kDPT, false, kAny, kAny, kAny, -1,
       -1, -1, -1, -1, -1, kAny, 12.3, kAny, 0.5});
  add({"DBT three depths", "$SDDBT,40.4,f,12.3,M,6.7,F*07", true, R::kDBT, false, kAny, kAny, kAny, -1, -1, -1, -1,
       -1, -1, 40.4, 12.3, 6.7});
  add({"lower-case checksum digits", "$SDDPT,0.8,0.5*5a", true, R::kDPT, false, kAny, kAny, kAny, -1, -1, -1, -1, -1,
       -1, kAny, 0.8});
  // West is negative: 12311.12,W is -(123 + 11.12/60) = -123.185333.
  add({"GLL with time", Sentence("GPGLL,4916.45,N,12311.12,W,225444,A"), true, R::kGLL, true, 49.274167,
       -123.185333, kAny, 22, 54, 44});
  add({"GLL without its time field has too few fields", Sentence("GPGLL,4916.45,N,12311.12,W"), false});
  // A two-digit year 80-99 is 1980-1999, never 2080-2099: GPS dates begin in 1980.
  add({"RMC south and east, year 98 is 1998", Sentence("GPRMC,081836,A,3751.65,S,14507.36,E,000.0,360.0,130998,011.3,E"),
       true, R::kRMC, true, -37.860833, 145.122667, kAny, 8, 18, 36, 1998, 9, 13});
  add({"RMC year 24 is 2024", Sentence("GNRMC,235959.00,A,0000.5000,N,00000.5000,W,0.0,0.0,311224,,,A"), true,
       R::kRMC, true, 0.008333, -0.008333, kAny, 23, 59, 59, 2024, 12, 31});
  add({"ZDA with hhmmss.ss", Sentence("GPZDA,201530.00,04,07,2002,00,00"), true, R::kZDA, false, kAny, kAny, kAny,
       20, 15, 30, 2002, 7, 4});
  // Differs from the row above by the missing ".00" alone: the date is taken, but the time stays
  // at a new record's 0:00:00 instead of becoming 20:15:30.
  add({"ZDA with a six-character time keeps the time", Sentence("GPZDA,201530,04,07,2002,00,00"), true, R::kZDA,
       false, kAny, kAny, kAny, 0, 0, 0, 2002, 7, 4});
  add({"RMA takes the fields after its status", Sentence("GPRMA,A,3352.000,S,15112.000,E,,,,,,"), true, R::kRMA, true,
       -33.866667, 151.2});
  // What real receivers send.
  add({"GN talker", Sentence("GNGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,"), true, R::kGGA,
       true, 53.361337, -6.505620, 61.7, 9, 27, 50});
  // The 0.0 pair is what a new record holds; the time 00:21:53 is taken although there is no fix.
  add({"GGA quality 0: accepted, no position", Sentence("GPGGA,002153.000,,,,,0,00,99.99,,,,,,"), true, R::kGGA,
       false, 0.0, 0.0, kAny, 0, 21, 53});
  // Coordinates are present here, yet without a quality they do not count as a position.
  add({"GGA quality empty: no position", Sentence("GPGGA,002153.000,3342.6618,N,11751.3858,W,,,,,,,,,"), true,
       R::kGGA, false});
  add({"RMC status V: accepted with date, no position", Sentence("GPRMC,225446,V,,,,,,,191194,,"), true, R::kRMC,
       false, 0.0, 0.0, kAny, 22, 54, 46, 1994, 11, 19});
  add({"GLL status V: no position", Sentence("GPGLL,,,,,225444,V,N"), true, R::kGLL, false});
  // Fix qualities: 1 to 5 are fixes; an estimate, a position typed in or a simulation is none.
  for (const char* quality : {"2", "4", "5"})
    add({"GGA differential or RTK quality is a fix",
         Sentence(std::string("GPGGA,123519,4807.038,N,01131.000,E,") + quality + ",08,0.9,545.4,M,46.9,M,,"), true,
         R::kGGA, true, 48.1173, 11.516667, 545.4});
  // The altitude is left out together with the position, hence 0.0 although 545.4 was sent, while
  // the time is still taken.
  for (const char* quality : {"6", "7", "8"})
    add({"GGA estimated, manual or simulated quality: accepted, no position",
         Sentence(std::string("GPGGA,123519,4807.038,N,01131.000,E,") + quality + ",08,0.9,545.4,M,46.9,M,,"), true,
         R::kGGA, false, 0.0, 0.0, 0.0, 12, 35, 19});
  // The fields after the position that are not read change nothing: the position and field 9 as the altitude
  // are taken whatever they hold, and a quality that is no fix (one of them shifted into its place) only leaves
  // the position out.
  for (const char* tail : {"1,x8,0.9,545.4,M,46.9,M,,", "1,08,0.9,545.4,F,46.9,M,,", "1,08,-0.9,545.4,M,46.9,M,,",
                           "1,08,0.9,545.4,M,46.9,M,,0001x", "1,08,0.9,545.4,M,46.9,M,,,"})
    add({"GGA fields that are not read", Sentence(std::string("GPGGA,123519,4807.038,N,01131.000,E,") + tail), true,
         R::kGGA, true, 48.1173, 11.516667, 545.4, 12, 35, 19});
  // "11" must not pass as quality 1 on the strength of its first character.
  for (const char* tail : {"N,08,0.9,545.4,M,46.9,M,,", "9,08,0.9,545.4,M,46.9,M,,", "11,08,0.9,545.4,M,46.9,M,,"})
    add({"GGA quality that is no fix: accepted, no position",
         Sentence(std::string("GPGGA,123519,4807.038,N,01131.000,E,") + tail), true, R::kGGA, false, 0.0, 0.0, 0.0,
         12, 35, 19});
  // Counting the time as field 1, the quality is field 6 and the extra "1" moves 0.90 into field
  // 9, so the altitude becomes 0.9 and 545.4 goes unread.
  add({"GGA with one field too many after the longitude hemisphere: field 9 is the altitude",
       Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,1,08,0.90,545.4,M,46.9,M,,"), true, R::kGGA, true, 48.1173,
       11.516667, 0.9});
  // The extra comma leaves field 6 empty and puts the 0 into field 7, so there is no fix and the
  // empty coordinates are not held against the sentence.
  add({"GGA with one field too many and no fix", Sentence("GPGGA,123519,,,,,,0,00,0.90,,,,,,"), true, R::kGGA, false});
  add({"GGA with differential age and station", Sentence("GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,1.2,0031"),
       true, R::kGGA, true, 48.1173, 11.516667, 545.4});
  add({"GGA with missing trailing fields is too short", Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08"), false});
  add({"lower-case hemisphere is rejected", Sentence("GPGGA,123519,4807.038,s,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
       false});
  add({"empty hemisphere with a fix is rejected", Sentence("GPRMC,081836,A,3751.65,,14507.36,E,0,0,130998,,"), false});
  add({"wrong hemisphere letter is rejected", Sentence("GPGLL,4916.45,E,12311.12,W,225444,A"), false});
  add({"coordinate without a point is rejected", Sentence("GPGGA,123519,4807,N,01131.000,E,1,08,0.9,545.4,M,,M,,"),
       false});
  // The two digits before the point are the whole minutes, so 07.038 has no degrees at all.
  add({"coordinate with two digits before the point is rejected",
       Sentence("GPGGA,123519,07.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,"), false});
  add({"coordinate ending in a point is rejected", Sentence("GPGGA,123519,4807.,N,01131.000,E,1,08,0.9,545.4,M,,M,,"),
       false});
  add({"empty coordinate with a fix is rejected", Sentence("GPGGA,123519,,N,01131.000,E,1,08,0.9,545.4,M,,M,,"), false});
  add({"letters in a coordinate are rejected", Sentence("GPGGA,123519,48O7.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,"),
       false});
  // Minutes run up to but not including 60, so 4860.000 is refused and not carried over to 49
  // degrees.
  add({"minutes of 60 are rejected", Sentence("GPGGA,123519,4860.000,N,01131.000,E,1,08,0.9,545.4,M,,M,,"), false});
  add({"latitude above 90 is rejected", Sentence("GPGGA,123519,9100.000,N,01131.000,E,1,08,0.9,545.4,M,,M,,"), false});
  add({"RMA status V: accepted, no position", Sentence("GPRMA,V,3352.000,S,15112.000,E,,,,,,"), true, R::kRMA, false});
  // A valid checksum does not make a depth valid: one that is no number or outside its range refuses the sentence.
  add({"DPT depth nan", Sentence("SDDPT,nan,0.5"), false});
  add({"DPT depth inf", Sentence("SDDPT,inf,0.5"), false});
  add({"DPT negative depth", Sentence("SDDPT,-12.3,0.5"), false});
  add({"DPT depth 1e22", Sentence("SDDPT,1e22,0.5"), false});
  add({"DPT depth of 23 digits", Sentence("SDDPT,10000000000000000000000,0.5"), false});
  add({"DPT offset nan", Sentence("SDDPT,12.3,nan"), false});
  add({"DPT offset 1e22", Sentence("SDDPT,12.3,1e22"), false});
  // The sign is refused for the depth but not for the offset, so the two need different ranges.
  add({"DPT negative offset (keel) is a reading", Sentence("SDDPT,12.3,-1.5"), true, R::kDPT, false, kAny, kAny,
       kAny, -1, -1, -1, -1, -1, -1, kAny, 12.3, kAny, -1.5});
  add({"DBT depth nan", Sentence("SDDBT,40.4,f,nan,M,6.7,F"), false});
  add({"DBT negative feet", Sentence("SDDBT,-40.4,f,12.3,M,6.7,F"), false});
  // Times, dates and altitudes are taken as sent: a position never waits on them.
  add({"GGA altitude inf has no digits: 0, the position taken",
       Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,inf,M,46.9,M,,"), true, R::kGGA, true, 48.1173, 11.516667,
       0.0, 12, 35, 19});
  // Reading stops at the "x" and keeps 250000.5; no upper limit applies to the altitude.
  add({"GGA altitude read up to its first non-digit, far beyond the sky",
       Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,250000.5x,M,46.9,M,,"), true, R::kGGA, true, kAny, kAny,
       250000.5});
  add({"GGA time 99:61:99 as sent", Sentence("GPGGA,996199,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), true,
       R::kGGA, true, 48.1173, 11.516667, 545.4, 99, 61, 99});
  // 1235 is not read as 12:35: a time that is too short leaves all three parts as they were.
  add({"GGA time of four characters leaves the time", Sentence("GPGGA,1235,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,"),
       true, R::kGGA, true, 48.1173, kAny, kAny, 0, 0, 0});
  add({"GLL time 24:00:00 as sent", Sentence("GPGLL,4916.45,N,12311.12,W,240000,A"), true, R::kGLL, true, kAny, kAny,
       kAny, 24, 0, 0});
  // The time is read in pairs: "12", "x0" and "00" give 12, 0 and 0, and the bad pair does not
  // cost the sentence its position.
  add({"RMC time with a letter: that pair reads 0", Sentence("GPRMC,12x000,A,3751.65,S,14507.36,E,000.0,360.0,130998,011.3,E"),
       true, R::kRMC, true, -37.860833, kAny, kAny, 12, 0, 0, 1998, 9, 13});
  // Split in pairs without a range test: day 99, month 99 and year 99, which the two-digit rule
  // turns into 1999. Code that builds a calendar date from these values has to expect this.
  add({"RMC date 99-99-99 as sent", Sentence("GPRMC,081836,A,3751.65,S,14507.36,E,000.0,360.0,999999,011.3,E"), true,
       R::kRMC, true, kAny, kAny, kAny, 8, 18, 36, 1999, 99, 99});
  add({"RMC 30 February as sent", Sentence("GPRMC,081836,A,3751.65,S,14507.36,E,000.0,360.0,300298,011.3,E"), true,
       R::kRMC, true, kAny, kAny, kAny, -1, -1, -1, 1998, 2, 30});
  add({"RMC date of five characters leaves the date", Sentence("GPRMC,081836,A,3751.65,S,14507.36,E,000.0,360.0,13099,,"),
       true, R::kRMC, true, kAny, kAny, kAny, -1, -1, -1, 0, 0, 0});
  add({"ZDA date 9999-99-99 as sent", Sentence("GPZDA,201530.00,99,99,9999,00,00"), true, R::kZDA, false, kAny, kAny,
       kAny, 20, 15, 30, 9999, 99, 99});
  // Two characters are used for day and month and four for the year: "041" gives 4, "07x" gives 7
  // and "20021" gives 2002.
  add({"ZDA day, month and year from their first characters", Sentence("GPZDA,201530.00,041,07x,20021,00,00"), true,
       R::kZDA, false, kAny, kAny, kAny, 20, 15, 30, 2002, 7, 4});
  add({"ZDA 29 February of a leap year", Sentence("GPZDA,201530.00,29,02,2024,00,00"), true, R::kZDA, false, kAny,
       kAny, kAny, 20, 15, 30, 2024, 2, 29});
  add({"ZDA time 99:61:99 as sent", Sentence("GPZDA,996199.00,04,07,2002,00,00"), true, R::kZDA, false, kAny, kAny,
       kAny, 99, 61, 99, 2002, 7, 4});
  add({"bad checksum", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48", false});
  // Reading as hexadecimal stops at the "G" and yields 6, which is not the hexadecimal 62 this
  // sentence sums to.
  add({"checksum 6G reads as 6, not the sum 62", "$SDDPT,12.3,0.5*6G", false});
  // The checksum is read as a hexadecimal number: blanks before it skipped, up to the first non-hex character.
  add({"checksum 7 with a blank before it", "$SDDBT,40.4,f,12.3,M,6.7,F* 7", true, R::kDBT, false, kAny, kAny, kAny,
       -1, -1, -1, -1, -1, -1, 40.4, 12.3, 6.7});
  add({"checksum 7 with a blank after it", "$SDDBT,40.4,f,12.3,M,6.7,F*7 ", true, R::kDBT});
  add({"talker must be letters", Sentence("G1DPT,12.3,0.5"), false});
  add({"type must be upper case", Sentence("GPdpt,12.3,0.5"), false});
  add({"unknown type", Sentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"), false});
  return cases;
}

TEST(LocationInputRecord, ParsesSentencesAsTheyAreSentAndRejectsMalformedOnes) {
  for (const SentenceCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    CLocationInputRecord record;
    // ASSERT leaves the test at the first row whose acceptance is wrong, since the values of such
    // a record would say nothing.
    ASSERT_EQ(Feed(record, c.bytes), c.accepted) << c.bytes;
    if (!c.accepted) {
      EXPECT_EQ(record.GetKind(), 0) << "a rejected sentence writes nothing";
      EXPECT_FALSE(record.HasPosition());
      continue;
    }
    EXPECT_EQ(record.GetKind(), c.kind);
    EXPECT_EQ(record.HasPosition(), c.hasPosition);
    // The text is kept whole, from the "$" to the checksum digits.
    EXPECT_EQ(record.GetText(), c.bytes);
    // The tolerance fits expected values rounded to six decimals: 11.516667 is about 3.3e-7 away
    // from 11 + 31/60.
    auto check = [](double expected, double actual, const char* name) {
      if (expected != kAny) {
        EXPECT_NEAR(actual, expected, 5e-7) << name;
      }
    };
    check(c.latitude, record.GetLatitude(), "latitude");
    check(c.longitude, record.GetLongitude(), "longitude");
    check(c.altitude, record.GetAltitude(), "altitude");
    check(c.feet, record.GetDepthFeet(), "feet");
    check(c.meters, record.GetDepthMeters(), "metres");
    check(c.fathoms, record.GetDepthFathoms(), "fathoms");
    check(c.offset, record.GetDepthOffset(), "offset");
    if (c.hour >= 0) {
      EXPECT_EQ(record.GetHour(), c.hour);
      EXPECT_EQ(record.GetMinute(), c.minute);
      EXPECT_EQ(record.GetSecond(), c.second);
    }
    if (c.year >= 0) {
      EXPECT_EQ(record.GetYear(), c.year);
      EXPECT_EQ(record.GetMonth(), c.month);
      EXPECT_EQ(record.GetDay(), c.day);
    }
  }
}

TEST(LocationInputRecord, FramesSentencesInAStreamOfBytes) {
  const std::string dpt = "$SDDPT,12.3,0.5*62";
  struct Case {
    const char* what;
    std::string bytes;
    int completions;
  };
  // The number is how many sentences must complete. In the row on the 128th character, "$SDDPT,"
  // and 120 digits make 127 characters, so the "*" is the 128th and gives the sentence up; the
  // good one behind it still counts. In the last row the GLL is refused for its missing time field
  // and the following line has no "$" to start it, so nothing completes.
  const Case cases[] = {
      {"noise, CR LF and two sentences", "xx\r\n" + dpt + "\r\n" + dpt + "\r\n", 2},
      {"a $ restarts the sentence", "$SDDPT,99" + dpt, 1},
      {"upper- and lower-case checksum", "$SDDPT,0.8,0.5*5A$SDDPT,0.8,0.5*5a", 2},
      {"nine characters never complete", "$GPA*00\r\n", 0},
      {"the 128th character abandons the sentence", "$SDDPT," + std::string(120, '1') + "*00" + dpt, 1},
      {"a failed parse leaves it open until the next $", "$SDDPT,1*00\r\n" + dpt, 1},
      {"a line end closes a refused sentence: the next line, its $ lost, is not read into it",
       Sentence("GPGLL,4916.45,N,12311.12,W") + "\r\nGPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLocationInputRecord record;
    int completions = 0;
    for (char ch : c.bytes) {
      if (record.PutCharacter(ch)) {
        ++completions;
        EXPECT_EQ(record.GetKind(), CLocationInputRecord::kDPT);
        // Empties the record so that the next sentence in the same stream is judged afresh.
        record.Clear();
      }
    }
    EXPECT_EQ(completions, c.completions);
  }
}

// Only a sentence without a "*" and two characters after it counts as sent without a checksum at its line end.
TEST(LocationInputRecord, ALineEndTellsASentenceWithoutAChecksumFromARefusedOne) {
  const struct {
    const char* what;
    std::string bytes;
    bool lacksChecksum;
  } cases[] = {
      {"no checksum", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n", true},
      {"a \"*\" without its digits", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*\r\n", true},
      {"a kind this reader does not take", Sentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K") + "\r\n", false},
      {"too few fields", Sentence("GPGLL,4916.45,N,12311.12,W") + "\r\n", false},
  };
  // The line end belongs to the input, because that is where the record decides whether a checksum
  // was lacking. The last two rows carry a good checksum and fail for other reasons, so they must
  // not be reported as sent without one.
  for (const auto& c : cases) {
    CLocationInputRecord record;
    EXPECT_FALSE(Feed(record, c.bytes)) << c.what;
    EXPECT_EQ(record.LacksChecksum(), c.lacksChecksum) << c.what;
  }
}

// Makes the program-wide clock return now_ for as long as the object lives. The installed function
// holds this and reads now_ at each call, so Advance and Set show at the next reading. The
// destructor takes the function out again; otherwise a later reading would reach a dead object.
class FixedClock {
 public:
  explicit FixedClock(ptime now) : now_(now) {
    SetLocationInputClock([this] { return now_; });
  }
  ~FixedClock() { SetLocationInputClock(nullptr); }
  void Advance(int s) { now_ += seconds(s); }
  void Set(ptime t) { now_ = t; }

 private:
  ptime now_;
};

CLocationInputRecord Parsed(const std::string& bytes) {
  CLocationInputRecord record;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
  // that returns a record.
  EXPECT_TRUE(Feed(record, bytes)) << bytes;
  return record;
}

TEST(LocationInputRecord, MergeKeepsEachValueFromTheSentenceThatLastCarriedIt) {
  FixedClock clock(time_from_string("2026-12-17 03:00:00"));
  CLocationInputRecord fix;
  EXPECT_FALSE(fix.IsYoungerThan(10)) << "never merged";
  fix.Merge(Parsed("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"));
  clock.Advance(3);
  // Three seconds on, the depth sentence replaces kind, text and time stamp, while latitude,
  // altitude, hour and the position's own stamp remain those of the GGA.
  fix.Merge(Parsed("$SDDPT,12.3,0.5*62"));
  EXPECT_EQ(fix.GetKind(), CLocationInputRecord::kDPT);
  EXPECT_NEAR(fix.GetLatitude(), 48.1173, 1e-4);
  EXPECT_NEAR(fix.GetAltitude(), 545.4, 1e-9);
  EXPECT_EQ(fix.GetHour(), 12);
  EXPECT_NEAR(fix.GetDepthMeters(), 12.3, 1e-9);
  EXPECT_EQ(fix.GetText(), "$SDDPT,12.3,0.5*62");
  EXPECT_EQ(fix.GetTimeStamp(), time_from_string("2026-12-17 03:00:03"));
  EXPECT_EQ(fix.GetPositionTimeStamp(), time_from_string("2026-12-17 03:00:00"));

  // A void fix brings its time but leaves the position (and its age) alone.
  clock.Advance(5);
  // The clock now stands 3 + 5 = 8 seconds after the position. The record as a whole is 0 seconds
  // old again, but the position is younger than 9 and not younger than 8.
  fix.Merge(Parsed(Sentence("GPRMC,130000,V,,,,,,,170926,,")));
  EXPECT_NEAR(fix.GetLatitude(), 48.1173, 1e-4);
  EXPECT_EQ(fix.GetHour(), 13);
  EXPECT_EQ(fix.GetYear(), 2026);
  EXPECT_TRUE(fix.IsYoungerThan(1));
  EXPECT_TRUE(fix.IsPositionYoungerThan(9));
  EXPECT_FALSE(fix.IsPositionYoungerThan(8)) << "the position is 8 s old";
  fix.Merge(Parsed(Sentence("GPGGA,130001,,,,,0,00,99.99,,,,,,")));
  EXPECT_NEAR(fix.GetAltitude(), 545.4, 1e-9) << "a GGA without a fix leaves the altitude with the position";
  EXPECT_EQ(fix.GetSecond(), 1);
}

TEST(LocationInputRecord, AgeIsStrictAndAFutureStampIsYoung) {
  FixedClock clock(time_from_string("2026-12-17 03:00:00"));
  CLocationInputRecord fix;
  fix.Merge(Parsed("$SDDPT,12.3,0.5*62"));
  struct Case {
    int elapsed;
    int limit;
    bool young;
  };
  // Young means an age below the limit: 9 < 10 holds, 10 < 10 and 0 < 0 do not, and a limit of -1
  // rejects even a new record. At -5 the clock has been set back to before the merge, and the
  // negative age counts as young.
  const Case cases[] = {{9, 10, true}, {10, 10, false}, {0, 0, false}, {0, -1, false}, {-5, 10, true}};
  for (const Case& c : cases) {
    // Set from the fixed start and not advanced, so the rows do not add up.
    clock.Set(time_from_string("2026-12-17 03:00:00") + seconds(c.elapsed));
    EXPECT_EQ(fix.IsYoungerThan(c.limit), c.young) << c.elapsed << " s old, limit " << c.limit;
  }
}

TEST(LocationInputRecord, AClockThatFailsPropagatesFromMerge) {
  SetLocationInputClock([]() -> ptime { throw std::out_of_range("Day of month is not valid for year"); });
  CLocationInputRecord fix;
  EXPECT_THROW(fix.Merge(Parsed("$SDDPT,12.3,0.5*62")), std::out_of_range);
  // No FixedClock guards this test, so the throwing clock must be taken out by hand, or later
  // tests would read it.
  SetLocationInputClock(nullptr);
}

}  // namespace
