/*
 * Checks the builders that append formatters and conversions to a caller's list, then the text
 * given to time values and time units for each format choice. Names and Ids reduce a list to a
 * plain vector, so one comparison covers content, order and length. The builders only append, so a
 * list that is reused must be cleared first. A depth channel is passed throughout, and the time
 * and temperature entries are still expected from it.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/artifacts_channels.h"
#include "dataset/artifacts_lists.h"

namespace artifacts_lists_test {

namespace {

using VerudUvizez::Artifacts::CDepth;

std::vector<std::string> Names(const CDataArtifacts::FormatterList& list) {
  std::vector<std::string> names;
  for (const auto& f : list) names.push_back(f->GetName());
  return names;
}

std::vector<int> Ids(const CDataArtifacts::ConversionList& list) {
  std::vector<int> ids;
  for (const auto& c : list) ids.push_back(c->GetId());
  return ids;
}

TEST(ArtifactLists, FormatBuildersAppendInOrder) {
  const CDepth artifact;
  CDataArtifacts::FormatterList list;
  AddNumberFormatters(artifact, list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{
                             "Scientific Notation", "Fixed Notation - 0 decimal places",
                             "Fixed Notation - 1 decimal place", "Fixed Notation - 2 decimal places",
                             "Fixed Notation - 3 decimal places", "Fixed Notation - 4 decimal places",
                             "Fixed Notation - 5 decimal places", "Fixed Notation - 6 decimal places"}));
  list.clear();
  AddTimeFormatters(artifact, list);
  // Called again without clearing, so the second ten entries must follow the first ten.
  AddTimeFormatters(artifact, list);
  const std::vector<std::string> time{"hrs:mins:secs", "hrs:mins:secs.x", "hrs:mins", "hrs:mins.x", "mins:secs",
                                      "mins:secs.x",   "minutes",         "minutes.x", "minutes.xx", "seconds"};
  std::vector<std::string> twice = time;
  twice.insert(twice.end(), time.begin(), time.end());
  EXPECT_EQ(Names(list), twice);
  // Index 10 is the first entry of the second call and has the same name as the front, so only the
  // addresses can tell whether the object is shared.
  EXPECT_NE(list.front().get(), (*std::next(list.begin(), 10)).get());  // every entry is a new object
}

TEST(ArtifactLists, ConversionBuildersAppendInOrder) {
  const CDepth artifact;
  struct Case {
    // The four builders share this signature, which lets one loop call them through a pointer.
    void (*build)(const CDataArtifacts&, CDataArtifacts::ConversionList&);
    std::vector<int> ids;
  };
  const Case cases[] = {{AddTimeConversions, {17, 18}},
                        {AddTemperatureConversions, {11, 12}},
                        {AddVelocityConversions, {1, 2, 3, 4, 5}},
                        {AddDepthConversions, {6, 7, 8, 9, 10}}};
  for (const auto& c : cases) {
    // A new list for each row, or the ids of the earlier builders would come first.
    CDataArtifacts::ConversionList list;
    c.build(artifact, list);
    EXPECT_EQ(Ids(list), c.ids);
  }

  // Nothing already in the list is looked at: a second metres entry is appended.
  CDataArtifacts::ConversionList list{std::make_shared<CMeters>()};
  AddDepthConversions(artifact, list);
  EXPECT_EQ(Ids(list), (std::vector<int>{6, 6, 7, 8, 9, 10}));
}

TEST(ArtifactLists, FormatTimeValue) {
  const CDepth artifact;
  struct Case {
    double seconds;
    int choice;
    const char* text;
  };
  // 3725 seconds is 1 h 2 min 5 s: with hours shown it reads "01:02:05", without them the minutes
  // run past 59 to "62:05". A minus sign goes in front of the whole text. Choice 12 cuts off
  // fractions, so 119.7 gives "01:59", while 13 rounds its 1.995 minutes to "2" and 16 rounds 59.7
  // seconds up to "01:00".
  const Case cases[] = {
      {3725, 10, "01:02:05"},  {3725, 11, "1:02"},    {3725, 12, "62:05"},     {3725, 13, "62"},
      {3725, 14, "3725.0"},    {3725, 17, "62:05.0"}, {3725, 18, "62:05.00"},  {3725, 19, "62:05.000"},
      {3725, 16, "62:05"},     {3725, 0, "62:05"},    {3725, 2, "62:05"},      {3725, 1, "62"},
      {3725, 3, "62:05"},      {3725, 20, "62:05"},   {-75, 12, "-01:15"},     {-75, 10, "-00:01:15"},
      {-75, 14, "-75.0"},      {-75, 17, "-01:15.0"}, {0, 10, "00:00:00"},     {0, 11, "0:00"},
      {0, 12, "00:00"},        {0, 13, "0"},          {0, 14, "0.0"},          {119.7, 13, "2"},
      {119.7, 12, "01:59"},    {5.25, 18, "00:05.25"}, {36000, 11, "10:00"},   {7.5, 19, "00:07.500"},
      // Rounded whole parts that would show 60 are carried into the next field; seconds with decimals are not.
      {59.7, 16, "01:00"},     {59.97, 17, "00:60.0"}, {3599.9, 11, "1:00"},   {119.9996, 19, "01:60.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatTimeValue(artifact, c.seconds, MISSING_VALUE, c.choice), c.text)
        << c.seconds << " choice " << c.choice;
  }
}

TEST(ArtifactLists, FormatTimeValueOfMissingValues) {
  const CDepth artifact;
  // The range takes in choices that the table above leaves out, such as 4 to 9, 15 and 21.
  for (int choice = 0; choice <= 21; ++choice) {
    EXPECT_EQ(FormatTimeValue(artifact, -9999999.0, MISSING_VALUE, choice), "//") << choice;
  }

  // Only -9999999.0 reads "//". The program's missing value is a tiny positive number and is written as that
  // number; the missing value passed in is not read, and no other value is tested.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double seconds, missing;
    int choice;
    const char* text;
  };
  // The two rows with 3725 on both sides pass a value equal to the given missing value and still
  // expect a number. NaN goes through to the output as "nan".
  const Case cases[] = {
      {MISSING_VALUE, MISSING_VALUE, 10, "00:00:00"}, {MISSING_VALUE, MISSING_VALUE, 11, "0:00"},
      {MISSING_VALUE, MISSING_VALUE, 12, "00:00"},    {MISSING_VALUE, MISSING_VALUE, 13, "0"},
      {MISSING_VALUE, MISSING_VALUE, 14, "0.0"},      {MISSING_VALUE, MISSING_VALUE, 16, "00:00"},
      {MISSING_VALUE, MISSING_VALUE, 17, "00:00.0"},  {MISSING_VALUE, MISSING_VALUE, 19, "00:00.000"},
      {3725, 3725, 12, "62:05"},                      {3725, 3725, 14, "3725.0"},
      {nan, MISSING_VALUE, 14, "nan"},                {nan, MISSING_VALUE, 13, "nan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatTimeValue(artifact, c.seconds, c.missing, c.choice), c.text) << c.seconds << " choice " << c.choice;
  }
}

TEST(ArtifactLists, TimeUnitsText) {
  const CDepth artifact;
  struct Case {
    int choice;
    const char* text;
  };
  // Choices without a text of their own, negative and very large ones included, get "seconds". The
  // unit selection is null in every row.
  const Case cases[] = {{0, "min:sec"},  {2, "min:sec"},    {12, "min:sec"}, {1, "minutes"},  {13, "minutes"},
                        {10, "hr:min:sec"}, {11, "hr:min"}, {3, "seconds"},  {9, "seconds"},  {14, "seconds"},
                        {17, "seconds"}, {19, "seconds"},   {20, "seconds"}, {-1, "seconds"}, {999, "seconds"}};
  for (const auto& c : cases) EXPECT_EQ(TimeUnitsText(artifact, nullptr, c.choice), c.text) << c.choice;
}

}  // namespace

}  // namespace artifacts_lists_test
