/*
 * Checks the naming settings object for probe drops: its start values, mode selection, number and
 * date formatting, and its record layout in a file. The mode, increment and numbering tests drive
 * the object through setters and observe it through its predicates and getters. The storage tests
 * add a round trip, in which one object is written to a byte string and the bytes are read into
 * another. Reading is not a full reset, so what the target held beforehand matters and several
 * tests fill it on purpose.
 */
#include "probes/probe_drop_naming.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/data_set.h"
#include "foundation/invalid_value.h"
#include "foundation/met_file_io.h"
#include "support/record_bytes.h"
#include "support/stub_data_set.h"

namespace {

// Binary mode keeps the stream from translating line ends, so the result can be compared byte for
// byte with built records.
std::string Written(const CProbeDropNaming& naming) {
  std::ostringstream out(std::ios::binary);
  naming.WriteTo(out);
  return out.str();
}

// Reads over the object as it stands. Whatever the bytes leave alone keeps its earlier value,
// which the storage tests rely on.
void ReadInto(CProbeDropNaming& naming, const std::string& bytes) {
  std::istringstream in(bytes, std::ios::binary);
  naming.ReadFrom(in);
}

// The mode whose test is true, or -1 when none is.
int ModeOf(const CProbeDropNaming& naming) {
  // -1 doubles as "nothing found yet": a second true test finds another value here and fails the
  // check. That failure is not fatal, so the loop goes on and the last match is returned.
  int found = -1;
  for (const auto& entry : CProbeDropNaming::GetModes()) {
    if ((naming.*entry.test)()) {
      EXPECT_EQ(found, -1) << "two mode tests are true";
      found = entry.mode;
    }
  }
  return found;
}

// A drop that answers the integer attributes it was given.
class CAttributeDrop : public CStubDataSet {
 public:
  explicit CAttributeDrop(std::map<int, int> attributes) : attributes_(std::move(attributes)) {}
  void GetAttributeInt(int id, int* out) override {
    const auto it = attributes_.find(id);
    // An unknown id leaves *out untouched, so the zeros expected for missing attributes must come
    // from what the caller put there before the call.
    if (it != attributes_.end()) *out = it->second;
  }

 private:
  std::map<int, int> attributes_;
};

TEST(ProbeDropNamingTest, NewObjectStartsAtModeZeroAndFiveZeros) {
  const CProbeDropNaming naming;
  EXPECT_EQ(ModeOf(naming), 0);
  EXPECT_TRUE(naming.IsIncrementAtInitiation());
  EXPECT_FALSE(naming.IsIncrementAtLaunch());
  EXPECT_EQ(naming.GetSequenceNumber(), 0u);
  EXPECT_EQ(naming.FormatSequenceNumber(), "00000");
  EXPECT_EQ(naming.GetPrefix(), "");
  EXPECT_EQ(naming.GetDropSiteSuffix(), "");
  EXPECT_FALSE(naming.IsDropSiteInputEnabled());
}

TEST(ProbeDropNamingTest, EachSelectorSetsItsOwnModeAndTheTextsAreInModeOrder) {
  const auto& modes = CProbeDropNaming::GetModes();
  for (int i = 0; i < CProbeDropNaming::kModeCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(modes[i].mode, i);
    // A fresh object in each round, so a selector that does nothing shows up as mode 0 instead of
    // passing on the previous round's mode.
    CProbeDropNaming naming;
    (naming.*modes[i].select)();
    EXPECT_EQ(ModeOf(naming), i);
    // The mode number is what the file keeps.
    CProbeDropNaming read;
    ReadInto(read, Written(naming));
    EXPECT_EQ(ModeOf(read), i);
  }
  EXPECT_STREQ(modes[0].text, "Use probe serial number (default)");
  EXPECT_STREQ(modes[4].text, "Use probe type + sequence number");
  EXPECT_STREQ(modes[9].text, "Pelagon 3.x style prefix + serial number");
  EXPECT_STREQ(modes[12].text, "ZR12a style prefix + sequence number");
}

TEST(ProbeDropNamingTest, SequenceNumberFormatsWithAtLeastFiveDigitsAndGrowsWithoutWrap) {
  // Five digits is a minimum width, not a limit: 7 is padded to "00007", while 100000 keeps its
  // six digits. The largest case is one below the 32-bit maximum.
  const std::vector<std::pair<std::uint32_t, std::string>> cases = {
      {0, "00000"}, {7, "00007"}, {99999, "99999"}, {100000, "100000"}, {123456, "123456"},
      {99999999, "99999999"}, {4294967294u, "4294967294"}};
  for (const auto& [number, text] : cases) {
    CProbeDropNaming naming;
    naming.SetSequenceNumber(number);
    EXPECT_EQ(naming.FormatSequenceNumber(), text);
  }
  CProbeDropNaming naming;
  naming.SetSequenceNumber(99999);
  naming.IncrementSequenceNumber();
  EXPECT_EQ(naming.FormatSequenceNumber(), "100000");
  naming.SetSequenceNumber(99999999);
  naming.IncrementSequenceNumber();
  EXPECT_EQ(naming.GetSequenceNumber(), 100000000u);
}

TEST(ProbeDropNamingTest, DropSiteSuffixGetsAnUnderscoreWhenNotEmpty) {
  // The underscore is added even when the text already begins with one, so "_x" is stored as
  // "__x". Passing a getter's result back to the setter would therefore lengthen it. Blanks count
  // as text.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""}, {"A", "_A"}, {"Leg7", "_Leg7"}, {"   ", "_   "}, {"_x", "__x"}};
  CProbeDropNaming naming;
  for (const auto& [typed, stored] : cases) {
    naming.SetDropSiteSuffix(typed);
    EXPECT_EQ(naming.GetDropSiteSuffix(), stored) << typed;
  }
}

TEST(ProbeDropNamingTest, DropDateTimeIsFourteenDigitsWithZerosFilledIn) {
  // Ids 1011 to 1016 supply year, month, day, hour, minute and second. The year is padded to four
  // digits and the others to two, so 987 gives "0987". With only 2024 and day 5 answered, the
  // month becomes "00" and the time "000000".
  const std::vector<std::pair<std::map<int, int>, std::string>> cases = {
      {{{1011, 2024}, {1012, 3}, {1013, 7}, {1014, 14}, {1015, 25}, {1016, 9}}, "20240307142509"},
      {{{1011, 2019}, {1012, 12}, {1013, 31}, {1014, 23}, {1015, 59}, {1016, 58}}, "20191231235958"},
      {{{1011, 987}, {1012, 1}, {1013, 2}, {1014, 3}, {1015, 4}, {1016, 5}}, "09870102030405"},
      // Attributes the drop does not answer count as 0.
      {{{1011, 2024}, {1013, 5}}, "20240005000000"},
      {{}, "00000000000000"},
  };
  for (const auto& [attributes, text] : cases) {
    CAttributeDrop drop(attributes);
    EXPECT_EQ(CProbeDropNaming::FormatDropDateTime(drop), text);
  }
}

TEST(ProbeDropNamingTest, RecordsAreWrittenInOrderAndReadBack) {
  CProbeDropNaming naming;
  naming.SetIncrementAtLaunch();
  naming.SetSequenceNumber(42);
  naming.SetModeCustomPrefixSequence();
  naming.SetPrefix("CR24_");
  naming.SetDropSiteInputEnabled(true);
  naming.SetDropSiteSuffix("Leg7");
  const std::string bytes = Written(naming);
  // The PDNNAMSUFX record holds the one-byte drop site input flag, not the suffix text: "Leg7"
  // appears nowhere in the expected bytes.
  EXPECT_EQ(bytes, Record("PDNINCMODE", Le32(1)) + Record("PDNSEQNUMR", Le32(42)) + Record("PDNNAMMODE", Le32(7)) +
                       Record("PDNNAMPRFX", "CR24_") + Record("PDNNAMSUFX", std::string(1, '\1')));

  CProbeDropNaming read;
  // A suffix different from the writer's shows that reading neither loads "Leg7" nor clears what
  // was there.
  read.SetDropSiteSuffix("Site");
  ReadInto(read, bytes);
  EXPECT_TRUE(read.IsIncrementAtLaunch());
  EXPECT_EQ(read.GetSequenceNumber(), 42u);
  EXPECT_TRUE(read.IsModeCustomPrefixSequence());
  EXPECT_EQ(read.GetPrefix(), "CR24_");
  EXPECT_TRUE(read.IsDropSiteInputEnabled());
  EXPECT_EQ(read.GetDropSiteSuffix(), "_Site");  // the suffix is never stored
  EXPECT_EQ(Written(read), bytes);

  // Nested in its owner's file as one record.
  std::ostringstream file(std::ios::binary);
  MetFileIO::WriteElementInformation(file, naming, "PDRPCFGNAM");
  EXPECT_EQ(file.str(), Record("PDRPCFGNAM", bytes));
}

TEST(ProbeDropNamingTest, ReadingTakesStoredNumbersUncheckedSetsMissingNumbersToZeroAndKeepsTheRest) {
  // Every field set here differs from a new object's value, so a number reset to 0 can be told
  // from one that was kept.
  CProbeDropNaming base;
  base.SetIncrementAtLaunch();
  base.SetSequenceNumber(500);
  base.SetModeProbeTypeDateTime();
  base.SetPrefix("P_");
  base.SetDropSiteInputEnabled(true);

  struct Case {
    const char* what;
    std::string bytes;
    bool atInitiation, atLaunch;
    std::uint32_t sequence;
    // The result expected from ModeOf, not the stored number: a stored 13 is expected as -1.
    int mode;
    std::string prefix;
    bool dropSite;
  };
  const std::string all = Record("PDNINCMODE", Le32(1)) + Record("PDNSEQNUMR", Le32(500)) +
                          Record("PDNNAMMODE", Le32(5));
  // In the last case the sequence record has two bytes instead of four. The result is 0, neither
  // the 500 of the base object nor a number made from the two bytes.
  const std::vector<Case> cases = {
      {"nothing stored: numbers 0, prefix and flag kept", "", true, false, 0, 0, "P_", true},
      {"all three numbers", all, false, true, 500, 5, "P_", true},
      {"sequence number only", Record("PDNSEQNUMR", Le32(77)), true, false, 77, 0, "P_", true},
      {"numbers, an empty prefix and the flag off", all + Record("PDNNAMPRFX", "") + Record("PDNNAMSUFX", std::string(1, '\0')), false,
       true, 500, 5, "", false},
      {"increment mode 2 never advances", Record("PDNINCMODE", Le32(2)), false, false, 0, 0, "P_", true},
      {"mode 13 stays, no test is true", Record("PDNNAMMODE", Le32(13)), true, false, 0, -1, "P_", true},
      {"mode with all bits set", Record("PDNNAMMODE", Le32(0xFFFFFFFFu)), true, false, 0, -1, "P_", true},
      {"short number record counts as missing", Record("PDNINCMODE", Le32(1)) + Record("PDNSEQNUMR", "\x01\x02"),
       false, true, 0, 0, "P_", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CProbeDropNaming naming = base;
    ReadInto(naming, c.bytes);
    EXPECT_EQ(naming.IsIncrementAtInitiation(), c.atInitiation);
    EXPECT_EQ(naming.IsIncrementAtLaunch(), c.atLaunch);
    EXPECT_EQ(naming.GetSequenceNumber(), c.sequence);
    EXPECT_EQ(ModeOf(naming), c.mode);
    EXPECT_EQ(naming.GetPrefix(), c.prefix);
    EXPECT_EQ(naming.IsDropSiteInputEnabled(), c.dropSite);
  }

  // A mode or increment mode out of range is written back as it was read.
  CProbeDropNaming odd;
  // All five records are needed for the comparison, because the writer also emits an empty prefix
  // and a flag that is off. The flag byte is built with a length, since a plain "\0" literal would
  // convert to an empty string.
  const std::string oddBytes = Record("PDNINCMODE", Le32(9)) + Record("PDNSEQNUMR", Le32(3)) +
                               Record("PDNNAMMODE", Le32(13)) + Record("PDNNAMPRFX", "") +
                               Record("PDNNAMSUFX", std::string(1, '\0'));
  ReadInto(odd, oddBytes);
  EXPECT_EQ(Written(odd), oddBytes);
}

}  // namespace
