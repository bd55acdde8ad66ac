/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions, and the reversible
 * coding of names into file names that builds on the same two encodings.
 */
#include "foundation/text_codec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodecTest, Windows1252ToUtf8) {
  struct Case {
    std::string cp1252;
    std::string utf8;
  };
  // A hex escape takes in every hex digit that follows, so "\xB0" and "C" are kept as separate
  // literals. The undefined bytes map to the code points of the same value, 0x81 to U+0081, which
  // lets them survive the way back. The text with a zero byte needs its length given, or it would
  // end at "a".
  const Case cases[] = {
      {"plain", "plain"},
      {"\xB0" "C", "\xC2\xB0" "C"},                 // degree sign
      {"kg/m\xB3", "kg/m\xC2\xB3"},                 // superscript three
      {"\x80", "\xE2\x82\xAC"},                     // euro sign
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined bytes
      {"\x9F\xFF", "\xC5\xB8\xC3\xBF"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

TEST(TextCodecTest, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(TextCodecTest, UnmappableAndMalformedBecomeQuestionMarks) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xE2\x98\x83", "?"},              // a snowman has no byte
      {"\xF0\x9F\x98\x80x", "?x"},        // nor an emoji
      {"\xC3", "?"},                      // cut sequence
      {"\xC3(", "?("},                    // bad continuation
      {"\xC0\xAF", "??"},                 // overlong form
      {"\xED\xA0\x80", "???"},            // surrogate
      {"\xFF", "?"},
  };
  for (const auto& [utf8, cp1252] : cases) EXPECT_EQ(Utf8ToCp1252(utf8), cp1252) << utf8;
}

TEST(TextCodecTest, NamesBecomeSafeFileNames) {
  struct Case {
    std::string name;
    std::string file;
  };
  // Only a leading dot is escaped, so ".." becomes "%2E." and can no longer mean the parent
  // folder. The percent sign must be escaped too, or a name that really contains "%2F" would come
  // back with a slash.
  const Case cases[] = {
      {"Model 2.5", "Model 2.5"},
      {"T5/20", "T5%2F20"},
      {"..", "%2E."},
      {".hidden", "%2Ehidden"},
      {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd"},
      {"100%", "100%25"},
      {"a\nb\x7F", "a%0Ab%7F"},
      {"Caf\xE9 \xB0", "Caf\xC3\xA9 \xC2\xB0"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::string file = NameToFileName(c.name);
    EXPECT_EQ(file, c.file) << c.name;
    EXPECT_EQ(file.find('/'), std::string::npos);
    EXPECT_EQ(FileNameToName(file), c.name);
  }
  // Two different names must not end up sharing one file.
  EXPECT_NE(NameToFileName("T5/20"), NameToFileName("T5_20"));
  EXPECT_EQ(FileNameToName("plain%zz%4"), "plain%zz%4");  // not an escape: kept
}

}  // namespace
