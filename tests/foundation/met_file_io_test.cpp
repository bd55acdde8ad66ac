/*
 * Checks the tagged record format in both directions: the exact bytes the writers produce, and
 * what the reader makes of whole, damaged and nested records. A record is the tag <TNX>, a
 * ten-character key, a four-byte little-endian length and the value. To read, a test registers a
 * target variable under each key and then runs the reader over a stream; a key that is not
 * registered is passed over. Small helpers build records by hand, so expected bytes do not depend
 * on the writers under test. The last test covers the separate check that names the first fault in
 * a file's bytes.
 */
#include "foundation/met_file_io.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "foundation/font.h"

namespace {

using namespace MetFileIO;

// Appends one char per value, so zero bytes are kept, which a string built from a plain literal
// would cut off at.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// Takes the length separately from the value, so that a test can state a wrong length or, for
// lists of doubles, a count of values. The length goes out lowest byte first: 12 becomes 0C 00 00
// 00. The header is 5 + 10 + 4 = 19 bytes when the key has its ten characters; the key is not
// padded or checked here.
std::string Record(const std::string& key, const std::string& value, std::uint32_t length) {
  std::string s = "<TNX>" + key;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((length >> (8 * i)) & 0xFF);
  return s + value;
}
// The ordinary case, where the length field is the true size of the value in bytes.
std::string Record(const std::string& key, const std::string& value) {
  return Record(key, value, static_cast<std::uint32_t>(value.size()));
}
// Shifts the value as unsigned, so that negative numbers give their two's complement bytes: -2
// becomes FE FF FF FF.
std::string Int32(std::int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

// Runs a writer on an empty stream and returns its bytes. The stream is binary because the format
// is compared byte by byte.
template <class F>
std::string Written(F write) {
  std::ostringstream out(std::ios::binary);
  write(out);
  return out.str();
}

// Pins the format with literal bytes, independent of the Record helper, before the helper is
// relied on for the rest. The first example is 19 header bytes plus a 4-byte integer, 23 in all.
TEST(MetFileIOTest, WorkedExamplesAreByteExact) {
  EXPECT_EQ(Written([](std::ostream& o) { WriteElement<std::int32_t>(o, 10, "FONT_SIZE_"); }),
            Bytes({0x3C, 0x54, 0x4E, 0x58, 0x3E, 0x46, 0x4F, 0x4E, 0x54, 0x5F, 0x53, 0x49, 0x5A, 0x45, 0x5F, 0x04,
                   0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Written([](std::ostream& o) { WriteElement<std::string>(o, "Tahoma", "FONT_NAME_"); }),
            Bytes({0x3C, 0x54, 0x4E, 0x58, 0x3E, 0x46, 0x4F, 0x4E, 0x54, 0x5F, 0x4E, 0x41, 0x4D, 0x45, 0x5F, 0x06,
                   0x00, 0x00, 0x00, 0x54, 0x61, 0x68, 0x6F, 0x6D, 0x61}));

  const std::string font = Written([](std::ostream& o) { CFont().WriteTo(o); });
  // Seven records have 7 * 19 = 133 header bytes; the values add 6 for the name and 6 * 4 = 24 for
  // the numbers, which makes 163. The order of the records is checked below as well.
  EXPECT_EQ(font.size(), 163u);
  EXPECT_EQ(font, Record("FONT_NAME_", "Tahoma") + Record("FONT_COLOR", Int32(0)) + Record("FONT_SIZE_", Int32(10)) +
                      Record("FONTSTYLEB", Int32(0)) + Record("FONTSTYLEI", Int32(0)) +
                      Record("FONTSTYLEU", Int32(0)) + Record("FONTSTYLES", Int32(0)));
  const std::string nested =
      Written([](std::ostream& o) { WriteElementInformation(o, CFont(), CFont::GetElementKey()); });
  // The font's 163 bytes become the value of one outer record, so 19 more header bytes give 182.
  // The outer length byte 0xA3 is that same 163.
  EXPECT_EQ(nested.size(), 182u);
  EXPECT_EQ(nested.substr(0, 19), Bytes({0x3C, 0x54, 0x4E, 0x58, 0x3E, 0x46, 0x4F, 0x4E, 0x54, 0x43, 0x4F, 0x4E,
                                         0x46, 0x49, 0x47, 0xA3, 0x00, 0x00, 0x00}));
  EXPECT_EQ(nested.substr(19), font);
}

TEST(MetFileIOTest, ValueEncodings) {
  // Enumerators are written by their number as a four-byte integer, so renumbering one would
  // change the meaning of saved files.
  enum class EPos { Left = 0, Right = 7 };
  struct Case {
    const char* name;
    std::string written;
    std::string expected;
  };
  // Three rules here are easy to break. An unsigned long takes 4 bytes even where the platform's
  // own type has 8. A container of doubles stores the number of values in its length field, 3 for
  // 24 bytes, while the other records store bytes. An empty string list writes nothing at all, but
  // an empty container of doubles still writes a header with length 0.
  const Case cases[] = {
      {"bool", Written([](std::ostream& o) { WriteElement<bool>(o, true, "FLAG______"); }),
       Record("FLAG______", Bytes({1}))},
      {"char", Written([](std::ostream& o) { WriteElement<char>(o, 'x', "CHAR______"); }),
       Record("CHAR______", "x")},
      {"uchar", Written([](std::ostream& o) { WriteElement<unsigned char>(o, 0xB0, "BYTE______"); }),
       Record("BYTE______", Bytes({0xB0}))},
      {"negative int", Written([](std::ostream& o) { WriteElement<int>(o, -2, "INT_______"); }),
       Record("INT_______", Bytes({0xFE, 0xFF, 0xFF, 0xFF}))},
      {"unsigned long is 4 bytes", Written([](std::ostream& o) { WriteElement<unsigned long>(o, 0x01020304ul, "UL________"); }),
       Record("UL________", Bytes({4, 3, 2, 1}))},
      {"enum", Written([](std::ostream& o) { WriteElement<EPos>(o, EPos::Right, "ENUM______"); }),
       Record("ENUM______", Int32(7))},
      {"double", Written([](std::ostream& o) { WriteElement<double>(o, 1.0, "DBL_______"); }),
       Record("DBL_______", Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}))},
      {"empty text", Written([](std::ostream& o) { WriteElement<std::string>(o, "", "TEXT______"); }),
       Record("TEXT______", "")},
      {"string list", Written([](std::ostream& o) { WriteElementList(o, std::vector<std::string>{"a", "bc", ""}, "LIST______"); }),
       Record("LIST______", "a") + Record("LIST______", "bc") + Record("LIST______", "")},
      {"empty string list", Written([](std::ostream& o) { WriteElementList(o, std::vector<std::string>{}, "LIST______"); }),
       ""},
      {"doubles count values", Written([](std::ostream& o) { WriteElementContainer(o, std::vector<double>{1, 2, 3}, "VALUES____"); }),
       Record("VALUES____", Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}) + Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40}) + Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x40}), 3)},
      {"empty doubles", Written([](std::ostream& o) { WriteElementContainer(o, std::vector<double>{}, "VALUES____"); }),
       Record("VALUES____", "", 0)},
      {"no-value double", Written([](std::ostream& o) { WriteDoubleElement(o, NoValueDouble, "DBL_______"); }), ""},
      {"double element", Written([](std::ostream& o) { WriteDoubleElement(o, 0.0, "DBL_______"); }),
       Record("DBL_______", Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}))},
  };
  for (const Case& c : cases) EXPECT_EQ(c.written, c.expected) << c.name;
  // Only WriteDoubleElement leaves out NoValueDouble; the plain writer stores it like any other
  // number.
  EXPECT_EQ(Written([](std::ostream& o) { WriteElement<double>(o, NoValueDouble, "DBL_______"); }),
            Record("DBL_______", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F})));
}

TEST(MetFileIOTest, RoundTripOfEveryKind) {
  enum EKind { KindA = 1, KindB = 5 };
  std::ostringstream out(std::ios::binary);
  // The size 5 is given because the text has a zero byte inside; without it the string would end
  // after "na".
  WriteElement<std::string>(out, std::string("na\0me", 5), "NAME______");
  WriteElement<int>(out, -123456, "INT_______");
  // This and the next value lie above 2147483647, so reading them through a signed 32-bit type
  // would show.
  WriteElement<unsigned int>(out, 4000000000u, "UINT______");
  WriteElement<unsigned long>(out, 4000000001ul, "ULONG_____");
  WriteElement<bool>(out, true, "BOOL______");
  WriteElement<char>(out, 'q', "CHAR______");
  WriteElement<unsigned char>(out, 0xE9, "UCHAR_____");
  WriteElement<double>(out, -0.0, "DOUBLE____");
  WriteElement<EKind>(out, KindB, "ENUM______");
  WriteElementList(out, std::list<std::string>{"x", "y"}, "LIST______");
  WriteElementContainer(out, std::deque<double>{1.5, -2.5}, "VALUES____");

  // The targets start with values other than the saved ones, so a record that was not read cannot
  // pass unnoticed.
  std::string name;
  int i = 0;
  unsigned int ui = 0;
  unsigned long ul = 0;
  bool b = false;
  char c = 0;
  unsigned char uc = 0;
  double d = 7;
  EKind kind = KindA;
  // The element already present shows that reading a string list appends and does not clear the
  // target first.
  std::vector<std::string> list{"kept"};
  std::deque<double> values;
  // The reader is given the addresses of the variables above and writes through them during Read,
  // so they must still exist then.
  CFileReader reader;
  reader.AddElement<std::string>("NAME______", &name);
  reader.AddElement<int>("INT_______", &i);
  reader.AddElement<unsigned int>("UINT______", &ui);
  reader.AddElement<unsigned long>("ULONG_____", &ul);
  reader.AddElement<bool>("BOOL______", &b);
  reader.AddElement<char>("CHAR______", &c);
  reader.AddElement<unsigned char>("UCHAR_____", &uc);
  reader.AddElement<double>("DOUBLE____", &d);
  reader.AddElement<EKind>("ENUM______", &kind);
  reader.AddElement(std::make_unique<CFileElementStringList>("LIST______", &list));
  reader.AddElement(std::make_unique<CFileElementContainer<std::deque<double>>>("VALUES____", &values));
  std::istringstream in(out.str(), std::ios::binary);
  reader.Read(in);

  EXPECT_EQ(name, std::string("na\0me", 5));
  EXPECT_EQ(i, -123456);
  EXPECT_EQ(ui, 4000000000u);
  EXPECT_EQ(ul, 4000000001ul);
  EXPECT_TRUE(b);
  EXPECT_EQ(c, 'q');
  EXPECT_EQ(uc, 0xE9);
  // Negative zero compares equal to zero, so the sign bit is needed to tell that it survived.
  EXPECT_TRUE(d == 0.0 && std::signbit(d));
  EXPECT_EQ(kind, KindB);
  EXPECT_EQ(list, (std::vector<std::string>{"kept", "x", "y"}));
  EXPECT_EQ(values, (std::deque<double>{1.5, -2.5}));
  // Read leaves the stream where it started, with a clear state.
  EXPECT_TRUE(in.good());
  EXPECT_EQ(in.tellg(), std::streampos(0));
}

// The starting values stand for "not touched": a test that finds -1 or "default" knows that no
// record was delivered to that target.
struct Targets {
  std::int32_t size = -1;
  std::int32_t other = -1;
  std::string text = "default";
  bool flag = false;
};

// Uses new targets, a new reader and a new stream for each call, so one case cannot affect the
// next.
Targets ReadTargets(const std::string& data) {
  Targets t;
  CFileReader reader;
  reader.AddElement<std::int32_t>("FONT_SIZE_", &t.size);
  reader.AddElement<std::int32_t>("OTHER_____", &t.other);
  reader.AddElement<std::string>("TEXT______", &t.text);
  reader.AddElement<bool>("FLAG______", &t.flag);
  std::istringstream in(data, std::ios::binary);
  reader.Read(in);
  return t;
}

TEST(MetFileIOTest, RecordLoopCases) {
  // Each of these whole records is 23 bytes: the key ends at byte 15 and the length at byte 19.
  // Cutting one at 12 therefore falls inside the key, and cutting it at 17 falls inside the
  // length.
  const std::string size12 = Record("FONT_SIZE_", Int32(12));
  const std::string other5 = Record("OTHER_____", Int32(5));
  struct Case {
    const char* name;
    std::string data;
    std::int32_t size;
    std::int32_t other;
    std::string text;
  };
  // The reader must step over a record by its stated length, not by what the target took. In the
  // forged case the length 27 is 4 bytes for the integer plus a 23-byte record; the integer is
  // taken and the other 23 bytes are skipped, so the 9 is not delivered. If a length runs past the
  // end, text takes what is there, a fixed-size target stays as it was, and an unregistered record
  // is scanned for further tags instead of being skipped.
  const Case cases[] = {
      {"empty stream", "", -1, -1, "default"},
      {"bytes around records", "junk" + size12 + "\x01\x02" + other5 + "tail", 12, 5, "default"},
      {"later duplicate wins", size12 + Record("FONT_SIZE_", Int32(13)), 13, -1, "default"},
      {"surplus bytes of a fixed-size value", Record("FONT_SIZE_", Int32(12) + Int32(0), 8) + other5, 12, 5,
       "default"},
      {"surplus holding a forged record", Record("FONT_SIZE_", Int32(12) + Record("OTHER_____", Int32(9)), 27) + other5,
       12, 5, "default"},
      {"surplus holding a forged record, nothing after", Record("FONT_SIZE_", Int32(12) + Record("OTHER_____", Int32(9)), 27),
       12, -1, "default"},
      {"short fixed-size value keeps target and next record", Record("FONT_SIZE_", "\x01\x02", 2) + other5, -1, 5,
       "default"},
      {"zero-length text", Record("TEXT______", ""), -1, -1, ""},
      {"text ending in < does not hide the next record", Record("TEXT______", "a<") + size12, 12, -1, "a<"},
      {"stray < right before a tag of an unregistered record", Record("UNKNOWN___", "x<") + size12, 12, -1,
       "default"},
      {"unregistered integer 60 ends in a < that does not hide the next record",
       Record("UNKNOWN___", Int32(60)) + size12, 12, -1, "default"},
      {"forged record inside an unregistered text is not delivered",
       Record("UNKNOWN___", "x" + Record("FONT_SIZE_", Int32(99))) + other5, -1, 5, "default"},
      {"nine-character key never matches", Record("FONT_SIZE", Int32(12) + "_"), -1, -1, "default"},
      {"keys compare case-sensitively", Record("font_size_", Int32(12)), -1, -1, "default"},
      {"stream cut inside the last header", size12 + other5.substr(0, 12), 12, -1, "default"},
      {"stream cut inside the last length", size12 + other5.substr(0, 17), 12, -1, "default"},
      {"text longer than the stream takes what is there", size12 + Record("TEXT______", "abc", 0x7FFFFFFF), 12, -1,
       "abc"},
      {"fixed-size value cut by the end", size12 + Record("OTHER_____", "\x05\x00", 4), 12, -1, "default"},
      {"unregistered record with a damaged length is scanned", Record("UNKNOWN___", "", 0xFFFFFFF0) + size12, 12, -1,
       "default"},
      {"broken tag is passed over", "<TNY>" + size12 + "<TN" + other5, 12, 5, "default"},
  };
  for (const Case& c : cases) {
    // The targets are compared one by one, with the case's name in the message, so a failure tells
    // both the case and the field.
    const Targets t = ReadTargets(c.data);
    EXPECT_EQ(t.size, c.size) << c.name;
    EXPECT_EQ(t.other, c.other) << c.name;
    EXPECT_EQ(t.text, c.text) << c.name;
  }
}

TEST(MetFileIOTest, FlagWithZeroLengthDoesNotSwallowTheNextRecord) {
  // A reader that took one byte for the flag regardless of the length would eat the "<" of the
  // next tag, and the size would be lost.
  const Targets t = ReadTargets(Record("FLAG______", "", 0) + Record("FONT_SIZE_", Int32(3)));
  EXPECT_FALSE(t.flag);
  EXPECT_EQ(t.size, 3);
}

// A saved zero or tiny magnitude must come back as saved, not as the target's default.
TEST(MetFileIOTest, DoubleElementTakesEveryValueButNoValueAndNaN) {
  struct Case {
    const char* name;
    std::string data;
    double expected;
  };
  // Cases expecting 42 are those where the target must keep its default: the no-value marker, NaN,
  // 4 bytes where a double needs 8, and no record at all.
  const Case cases[] = {
      {"zero survives", Record("DOUBLE____", Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})), 0.0},
      {"tiny value", Record("DOUBLE____", Bytes({0x4F, 0x9B, 0x0E, 0x0A, 0xB4, 0xE3, 0x92, 0x3B})), 1e-21},
      {"negative", Record("DOUBLE____", Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0})), -2.5},
      {"no-value", Record("DOUBLE____", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F})), 42.0},
      {"NaN", Record("DOUBLE____", Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F})), 42.0},
      {"short record", Record("DOUBLE____", "1234"), 42.0},
      {"missing", "", 42.0},
  };
  for (const Case& c : cases) {
    // Set again for each case, so that a kept default can be told from a value left by the case
    // before.
    double target = 42.0;
    CFileReader reader;
    reader.AddElement(std::make_unique<CFileElementDouble>("DOUBLE____", &target));
    std::istringstream in(c.data, std::ios::binary);
    reader.Read(in);
    EXPECT_EQ(target, c.expected) << c.name;
  }
  // Checked apart from the table, because an equality test there would also accept positive zero.
  // The start value 1.0 shows that the record was really taken.
  double negZero = 1.0;
  CFileReader reader;
  reader.AddElement(std::make_unique<CFileElementDouble>("DOUBLE____", &negZero));
  std::istringstream in(Record("DOUBLE____", Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80})), std::ios::binary);
  reader.Read(in);
  EXPECT_TRUE(negZero == 0.0 && std::signbit(negZero));
}

TEST(MetFileIOTest, ContainersAndListsAppend) {
  // The 9 must stay in front: a container record adds to its target, and so does a second record
  // with the same key.
  std::vector<double> values{9};
  std::vector<std::string> list;
  CFileReader reader;
  reader.AddElement(std::make_unique<CFileElementContainer<std::vector<double>>>("VALUES____", &values));
  reader.AddElement(std::make_unique<CFileElementStringList>("LIST______", &list));
  // The second container record is cut inside its second value: only its whole values count.
  const std::string data = Record("VALUES____", Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}) + Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40}), 2) + Record("LIST______", "a") +
                           Record("VALUES____", Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x40}) + "\x01\x02", 2);
  std::istringstream in(data, std::ios::binary);
  reader.Read(in);
  // The first record's count of 2 covers 16 bytes, after which the list record is found. The
  // second also claims 2 values but has 10 bytes, so it yields only the 3 and the remaining two
  // bytes are dropped.
  EXPECT_EQ(values, (std::vector<double>{9, 1, 2, 3}));
  EXPECT_EQ(list, (std::vector<std::string>{"a"}));
}

TEST(MetFileIOTest, NestedRecords) {
  CFont font;
  font.SetName("Courier");
  font.SetBold(1);
  std::ostringstream out(std::ios::binary);
  // A reader that searched inside nested values would find the font's own size 10 under this key
  // and overwrite the 1.
  WriteElement<std::int32_t>(out, 1, "FONT_SIZE_");  // the same key at the outer level
  WriteElementInformation(out, font, CFont::GetElementKey());

  // Registered: the nested object reads only its own bytes, the outer key keeps its own value.
  CFont read;
  // Set to 1 beforehand, so that the 0 expected later can only come from the record.
  read.SetItalic(1);
  std::int32_t outerSize = 0;
  {
    CFileReader reader;
    reader.AddElement<std::int32_t>("FONT_SIZE_", &outerSize);
    // The reader owns the element, and the returned pointer is used only while the reader is
    // alive, hence the inner block.
    auto* confirm = reader.AddElement(
        std::make_unique<CFileElementInformationConfirm<CFont>>(CFont::GetElementKey(), &read));
    EXPECT_FALSE(confirm->WasFound());
    std::istringstream in(out.str(), std::ios::binary);
    reader.Read(in);
    EXPECT_TRUE(confirm->WasFound());
  }
  EXPECT_EQ(outerSize, 1);
  EXPECT_EQ(read.GetName(), "Courier");
  EXPECT_EQ(read.GetBold(), 1);
  EXPECT_EQ(read.GetItalic(), 0);  // stored in the record
  // This is the size stored with the font; the outer record's 1 has not leaked into it.
  EXPECT_EQ(read.GetSize(), 10);

  // Unregistered: its inner records stay inside it.
  {
    // The font name occurs only inside the nested record. Since nobody registered the outer key,
    // its value is skipped whole and the name stays "none".
    std::string name = "none";
    CFileReader reader;
    reader.AddElement<std::string>("FONT_NAME_", &name);
    std::istringstream in(out.str(), std::ios::binary);
    reader.Read(in);
    EXPECT_EQ(name, "none");
  }
}

TEST(MetFileIOTest, FontReadsOnlyWhatTheStreamHolds) {
  CFont font;
  font.SetName("Arial");
  std::istringstream in(Record("FONT_SIZE_", Int32(12)), std::ios::binary);
  font.ReadFrom(in);
  EXPECT_EQ(font.GetSize(), 12);
  // A key missing from the stream leaves the field alone: the name set beforehand stays and is not
  // reset to a default.
  EXPECT_EQ(font.GetName(), "Arial");
  EXPECT_EQ(font.GetColor(), 0);
  // Like the reader, ReadFrom puts the stream back where it started.
  EXPECT_EQ(in.tellg(), std::streampos(0));
}

TEST(MetFileIOTest, ReadersInTurnAndStreamStates) {
  const std::string data = Record("FONT_SIZE_", Int32(4)) + Record("OTHER_____", Int32(6));
  std::istringstream in(data, std::ios::binary);
  std::int32_t size = 0;
  std::int32_t other = 0;
  CFileReader first;
  first.AddElement<std::int32_t>("FONT_SIZE_", &size);
  CFileReader second;
  second.AddElement<std::int32_t>("OTHER_____", &other);
  // Both readers use the same stream with no rewinding in between, which works because Read
  // returns it to its starting position.
  first.Read(in);
  second.Read(in);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(other, 6);

  // ReadElements leaves the stream at its end, failed.
  ReadElements(in, first);
  EXPECT_TRUE(in.eof());
  EXPECT_TRUE(in.fail());

  // A failed stream is left alone by Read.
  size = 0;
  first.Read(in);
  EXPECT_EQ(size, 0);
  EXPECT_TRUE(in.fail());
}

// A damaged length may claim almost 4 GB. Space must follow the bytes that are present, 2 in each
// stream here, whether the value is text, a list entry or a nested object.
TEST(MetFileIOTest, HugeLengthsAllocateOnlyWhatIsThere) {
  std::string name;
  std::vector<std::string> list;
  CFont font;
  CFileReader reader;
  reader.AddElement<std::string>("TEXT______", &name);
  reader.AddElement(std::make_unique<CFileElementStringList>("LIST______", &list));
  reader.AddElement(std::make_unique<CFileElementInformation<CFont>>("FONTCONFIG", &font));
  // Each kind gets its own stream, since the overlong length makes its record the last one that
  // could be read.
  for (const std::string key : {"TEXT______", "LIST______", "FONTCONFIG"}) {
    std::istringstream in(Record(key, "xy", 0xFFFFFFFF), std::ios::binary);
    reader.Read(in);  // would throw length_error or bad_alloc if it trusted the length
  }
  EXPECT_EQ(name, "xy");
  // The cut list entry is still added, with the bytes that were there.
  EXPECT_EQ(list, (std::vector<std::string>{"xy"}));
}

TEST(MetFileIOTest, ReadBytesOnAStreamWithoutSize) {
  // A stream that cannot seek grows only as bytes arrive.
  struct NoSeekBuf : std::stringbuf {
    using std::stringbuf::stringbuf;
    // A position of -1 is how a stream buffer reports that seeking failed, so both asking for the
    // position and moving it fail.
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(-1); }
  };
  NoSeekBuf buf(std::string(100000, 'a'));
  std::istream in(&buf);
  // With no way to seek, the size is unknown and the result is empty, which differs from a known
  // size of 0.
  EXPECT_FALSE(RemainingBytes(in).has_value());
  std::string out;
  // The result is false because fewer bytes came than were asked for, yet the 100000 that did
  // arrive are kept in the output.
  EXPECT_FALSE(ReadBytes(in, 0xFFFFFFFF, out));
  EXPECT_EQ(out.size(), 100000u);
}

// The record check takes what the writers write, nested records and lists of doubles included, and names
// the first fault of anything else: bytes between or after records, a cut record, a key that is no text, a
// damaged nested record.
TEST(MetFileIOTest, CheckRecordsTakesWrittenFilesAndNamesTheFirstFault) {
  const std::string font = Written([](std::ostream& o) { WriteElementInformation(o, CFont(), CFont::GetElementKey()); });
  // The length says 3 while the value has 24 bytes, so the check must accept a length that counts
  // doubles as well as one that counts bytes.
  const std::string doubles = Record("VALUES____", std::string(24, '\x01'), 3);
  // The offsets in the messages below follow from this layout: the name record takes 19 + 8 = 27
  // bytes, the font 182 up to byte 209, the doubles 43 up to 252, and the flag 20 up to 272.
  const std::string good = Record("SYSELMNTNM", "Displays") + font + doubles + Record("FLAG______", Bytes({1}));
  struct Case {
    const char* what;
    std::string bytes;
    const char* fault;  // "" when whole
  };
  // A fault is reported at the start of the record concerned, counted from the start of the whole
  // file even inside a nested one. In the damaged font, the outer header takes 19 bytes and the
  // inner name record 25, so the cut record starts at byte 44. The value that begins with a tag
  // must pass, because its length of 8 covers those bytes.
  const Case cases[] = {
      {"empty", "", ""},
      {"written", good, ""},
      {"a list of doubles last", Record("FLAG______", Bytes({1})) + doubles, ""},
      {"a number whose bytes begin with a tag", Record("DBL_______", "<TNX>FON") + Record("FLAG______", Bytes({1})), ""},
      {"cut in a value", good.substr(0, good.size() - 1),
       "the record \"FLAG______\" at byte 252 runs past the end of the file: it was cut off"},
      {"cut in a header", good + "<TNX>FLA", "the file ends inside the record at byte 272: it was cut off"},
      {"cut in the tag", good + "<TN", "the file ends inside the record at byte 272: it was cut off"},
      {"junk after", good + "xx", "the bytes at byte 272 are no record"},
      {"junk before", "\x01" + good, "the bytes at byte 0 are no record"},
      {"junk between", Record("SYSELMNTNM", "Displays") + "\xff" + font, "the bytes at byte 27 are no record"},
      {"a key that is no text", Record(std::string("SYSEL\x00\x01NTNM", 10), "x"), "the record at byte 0 has no key"},
      {"a nested record damaged", Record("FONTCONFIG", font.substr(19, 30) + "\x02\x03"),  // after its name
       "in the record \"FONTCONFIG\" at byte 0, the file ends inside the record at byte 44: it was cut off"},
      {"a length beyond the file", Record("TEXT______", "abc", 0xFFFFFFFFu),
       "the record \"TEXT______\" at byte 0 runs past the end of the file: it was cut off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts with text on purpose: on success the check must empty the string, not merely leave it
    // alone.
    std::string fault = "not cleared";
    // The result must be true exactly when no fault is expected.
    EXPECT_EQ(CheckRecords(c.bytes, fault), std::string(c.fault).empty());
    EXPECT_EQ(fault, c.fault);
  }
}

}  // namespace
