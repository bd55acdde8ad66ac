/*
 * Checks an ordered list of custom fields, first in memory and then as records. A field has a
 * name, a value and a default value, and the list looks fields up by exact name, giving its end
 * when there is none. WriteCustomFields puts each field into one CUSTFLD___ record with three
 * inner records, and ReadCustomFields appends one field for each such record it meets. Written and
 * ReadOf wrap these two calls, so that tests can compare whole byte strings and lists.
 */
#include "probes/probe_drop_custom_fields.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/met_file_io.h"
#include "support/record_bytes.h"

namespace {

using namespace std::string_literals;

std::string Written(const CCustomFieldManager& list) {
  std::ostringstream out(std::ios::binary);
  WriteCustomFields(list, out);
  return out.str();
}

// Reads into a new list, so the result holds only what the bytes gave; reading into a filled list
// would append.
CCustomFieldManager ReadOf(const std::string& bytes) {
  CCustomFieldManager list;
  std::istringstream in(bytes, std::ios::binary);
  ReadCustomFields(list, in);
  return list;
}

// Copies the fields into a vector, so that one comparison covers the order, the count and all
// three texts of each field.
std::vector<CCustomField> Fields(const CCustomFieldManager& list) { return {list.begin(), list.end()}; }

// AddField takes the default before the value, while the CCustomField constructor takes the value
// first. "Ship" therefore has the value "Vega" and the default "Aurora", and appears as {"Ship",
// "Vega", "Aurora"} in the expected lists.
CCustomFieldManager ThreeFields() {
  CCustomFieldManager list;
  list.AddField("Ship", "Aurora", "Vega");
  list.AddField("Cruise", "", "C-12");
  list.AddField("Leg", "7", "");
  return list;
}

TEST(CustomFieldManagerTest, AddingKeepsOrderAndNeverDuplicatesAName) {
  CCustomFieldManager list = ThreeFields();
  ASSERT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(Fields(list), (std::vector<CCustomField>{{"Ship", "Vega", "Aurora"}, {"Cruise", "C-12", ""},
                                                     {"Leg", "", "7"}}));

  // An existing name gives that field back untouched.
  const auto again = list.AddField("Cruise", "other default", "other value");
  // The result points at the existing field in second place, not at a new one at the end, and both
  // texts offered in the call are ignored.
  EXPECT_EQ(again - list.begin(), 1);
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(*again, CCustomField("Cruise", "C-12", ""));

  // Names compare exactly: case, blanks and the empty name all count.
  for (const std::string name : {"cruise", "Cruise ", " Cruise", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(list.NameExists(name));
    const auto added = list.AddField(name, "", "");
    EXPECT_EQ(added, list.end() - 1);
    EXPECT_TRUE(list.NameExists(name));
  }
  // The three fields from the start plus the four near matches, each of which counted as a new
  // name.
  EXPECT_EQ(list.GetCount(), 7u);
  EXPECT_EQ(list.FindByName("CRUISE"), list.end());
}

TEST(CustomFieldManagerTest, IndexedAccessGivesEmptyTextsPastTheEnd) {
  const CCustomFieldManager list = ThreeFields();
  EXPECT_EQ(list.GetName(0), "Ship");
  EXPECT_EQ(list.GetValue(0), "Vega");
  EXPECT_EQ(list.GetName(2), "Leg");
  // The indexes cover the first one past the end, the maximum count and the largest unsigned
  // value, which is what -1 turns into. None may reach beyond the list.
  for (unsigned index : {3u, 4u, 1000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(list.GetName(index), "");
    EXPECT_EQ(list.GetValue(index), "");
  }
  EXPECT_EQ(CCustomFieldManager::GetMaximumCount(), 1000u);
}

TEST(CustomFieldManagerTest, RemoveRenameAndSetValueWorkOnTheFirstFieldOfTheName) {
  CCustomFieldManager list = ThreeFields();
  EXPECT_FALSE(list.Remove("ship"));
  EXPECT_TRUE(list.Remove("Cruise"));
  // Removing closes the gap: "Leg" moves from index 2 to 1, so an index kept from before a removal
  // may mean another field or none.
  EXPECT_EQ(list.GetName(1), "Leg");
  EXPECT_EQ(list.GetName(2), "");
  EXPECT_EQ(list.GetCount(), 2u);

  // Renaming keeps the place and texts, and does not check for a clash; lookups then find the first.
  EXPECT_FALSE(list.Rename("Nothing", "X"));
  EXPECT_TRUE(list.Rename("Leg", "Ship"));
  EXPECT_EQ(Fields(list), (std::vector<CCustomField>{{"Ship", "Vega", "Aurora"}, {"Ship", "", "7"}}));
  EXPECT_EQ(list.FindByName("Ship"), list.begin());

  // With two fields of this name only the first one changes, and only its value; its default stays
  // "Aurora".
  EXPECT_EQ(list.SetValue("Ship", "Orion"), list.begin());
  EXPECT_EQ(list.begin()->GetValue(), "Orion");
  EXPECT_EQ(list.begin()->GetDefaultValue(), "Aurora");
  EXPECT_EQ(list.SetValue("ship", "x"), list.end());

  // Each call removes one field, so the two of the same name need two calls and the third finds
  // nothing.
  EXPECT_TRUE(list.Remove("Ship"));
  EXPECT_TRUE(list.Remove("Ship"));
  EXPECT_FALSE(list.Remove("Ship"));
  EXPECT_EQ(list.GetCount(), 0u);
}

// Resetting copies the default of each field over its value, even when that default is empty:
// "Cruise" loses "C-12" and ends up with an empty value.
TEST(CustomFieldManagerTest, ResetValuesToDefaultsAndCopies) {
  CCustomFieldManager list = ThreeFields();
  CCustomFieldManager copy = list;
  list.ResetValuesToDefaults();
  EXPECT_EQ(Fields(list), (std::vector<CCustomField>{{"Ship", "Aurora", "Aurora"}, {"Cruise", "", ""},
                                                     {"Leg", "7", "7"}}));
  EXPECT_EQ(copy.GetValue(0), "Vega");  // a copy is a list of its own

  CCustomFieldManager target;
  target.AddField("Old", "a", "b");
  target = copy;
  EXPECT_EQ(target, copy);

  CCustomFieldManager empty;
  empty.ResetValuesToDefaults();
  EXPECT_EQ(empty.GetCount(), 0u);
}

TEST(CustomFieldRecordsTest, OneFieldIsWrittenByteExact) {
  CCustomFieldManager list;
  list.AddField("Ship", "", "");
  const std::string bytes = Written(list);
  // The inner records take 19 + 4 for the name and 19 each for the empty value and default, which
  // makes 61. The outer header adds 19 more, giving 80.
  ASSERT_EQ(bytes.size(), 80u);
  const std::string inner = Record("CUSTFLDNAM", "Ship") + Record("CUSTFLDVAL", "") + Record("CUSTFLDDEF", "");
  EXPECT_EQ(inner.size(), 61u);
  EXPECT_EQ(bytes, "<TNX>CUSTFLD___" + Le32(61) + inner);

  // An empty list leaves no trace in the stream, not even a header, so a reader cannot tell it
  // from a list that was never written.
  EXPECT_EQ(Written(CCustomFieldManager()), "");

  // Value before default value, whatever the argument order of AddField.
  CCustomFieldManager two;
  two.AddField("A", "default", "value");
  two.AddField("B\xB0", "", "x");
  EXPECT_EQ(Written(two),
            Record("CUSTFLD___", Record("CUSTFLDNAM", "A") + Record("CUSTFLDVAL", "value") +
                                     Record("CUSTFLDDEF", "default")) +
                Record("CUSTFLD___", Record("CUSTFLDNAM", "B\xB0") + Record("CUSTFLDVAL", "x") +
                                         Record("CUSTFLDDEF", "")));
}

TEST(CustomFieldRecordsTest, ReadingRestoresWhatWasWrittenAndAppends) {
  CCustomFieldManager list = ThreeFields();
  // Texts that look like records stay texts.
  list.AddField("Memo <TNX>CUSTFLD___", "text with <TNX>CUSTFLDNAM\x04\0\0\0evil"s, "");
  const std::string bytes = Written(list);
  EXPECT_EQ(ReadOf(bytes), list);

  // Reading appends, without comparing names.
  CCustomFieldManager twice;
  std::istringstream in(bytes, std::ios::binary);
  // Both calls use the same stream with no rewind between them, so ReadCustomFields has to start
  // from the beginning by itself. Four fields read twice give 8, and index 4 is the second "Ship".
  ReadCustomFields(twice, in);
  ReadCustomFields(twice, in);
  EXPECT_EQ(twice.GetCount(), 8u);
  EXPECT_EQ(twice.GetName(4), "Ship");

  // The manager's own reading and writing are the same forms, so a settings file can nest them.
  std::ostringstream nested(std::ios::binary);
  MetFileIO::WriteElementInformation(nested, list, "PDRPCFGCFD");
  CCustomFieldManager fromNested;
  MetFileIO::CFileReader reader;
  // The element fills the list through this pointer while the reader runs, so the list is declared
  // before the reader and outlives it.
  reader.AddElement(std::make_unique<MetFileIO::CFileElementInformation<CCustomFieldManager>>("PDRPCFGCFD",
                                                                                              &fromNested));
  std::istringstream nestedIn(nested.str(), std::ios::binary);
  reader.Read(nestedIn);
  EXPECT_EQ(fromNested, list);
}

TEST(CustomFieldRecordsTest, DamagedAndPartialRecords) {
  const std::string ship = Record("CUSTFLD___", Record("CUSTFLDNAM", "Ship"));
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<CCustomField> expected;
  };
  // One outer record always gives one field, with empty texts for the inner records it lacks. In
  // the last case the claimed length swallows the whole following field record. Its key is none of
  // the three inner ones, so it is passed over and a single empty field remains.
  const std::vector<Case> cases = {
      {"no field record", Record("OTHERKEY__", "x") + Record("CUSTFLDNAM", "loose"), {}},
      {"value only", Record("CUSTFLD___", Record("CUSTFLDVAL", "v")), {{"", "v", ""}}},
      {"empty payload", Record("CUSTFLD___", ""), {{"", "", ""}}},
      {"any order, later duplicate wins, other keys passed over",
       Record("CUSTFLD___", Record("CUSTFLDDEF", "d") + Record("XXXXXXXXXX", "?") + Record("CUSTFLDNAM", "n1") +
                                Record("CUSTFLDNAM", "n2") + Record("CUSTFLDVAL", "v")),
       {{"n2", "v", "d"}}},
      {"two fields of one name", ship + ship, {{"Ship", "", ""}, {"Ship", "", ""}}},
      // A record that claims more than the stream holds takes what remains.
      {"length past the end", ship + "<TNX>CUSTFLD___" + Le32(500) + Record("CUSTFLDNAM", "cut"),
       {{"Ship", "", ""}, {"cut", "", ""}}},
      {"a damaged length takes the records after it into its payload",
       "<TNX>CUSTFLD___" + Le32(0x7FFFFFF0u) + ship, {{"", "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Fields(ReadOf(c.bytes)), c.expected);
  }
}

// A field record whose length has all 32 bits set ends the reading with the standard length error; the field
// read before it stays, and nothing after it is read.
TEST(CustomFieldRecordsTest, ALengthWithAllBitsSetEndsTheReading) {
  const std::string ship = Record("CUSTFLD___", Record("CUSTFLDNAM", "Ship"));
  CCustomFieldManager list;
  std::istringstream in(ship + "<TNX>CUSTFLD___" + Le32(0xFFFFFFFFu) + Record("CUSTFLDNAM", "Leg") + ship,
                        std::ios::binary);
  // Fields go into the list as they are read, so the exception leaves a partly filled list behind.
  // A caller that catches it has to expect the earlier fields there.
  EXPECT_THROW(ReadCustomFields(list, in), std::length_error);
  EXPECT_EQ(Fields(list), (std::vector<CCustomField>{{"Ship", "", ""}}));
}

TEST(CustomFieldRecordsTest, FailedStreamsAreLeftAlone) {
  const CCustomFieldManager list = ThreeFields();
  std::ostringstream out(std::ios::binary);
  out.setstate(std::ios::failbit);
  WriteCustomFields(list, out);
  out.clear();
  EXPECT_EQ(out.str(), "");

  std::istringstream in(Written(list), std::ios::binary);
  // The failure is set before the call, so the reader has to look at the state first. If it
  // cleared the state before rewinding, the intact bytes would give three fields.
  in.setstate(std::ios::failbit);
  CCustomFieldManager read;
  ReadCustomFields(read, in);
  EXPECT_EQ(read.GetCount(), 0u);
}

}  // namespace
