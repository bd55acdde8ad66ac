/*
 * Exercises single table elements without a message around them: a value goes in through a setter
 * or a bit image and comes out as a raw number, a text or bits. The tests pin how the kinds of
 * element differ on bad input. An integer falls back to missing, a float keeps the raw value it
 * had, a text is cut or blank-filled to its width, and a code is held whole and cut only when
 * encoded. The case names serve to label failures.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "bufr/table_b.h"

namespace values_test {

namespace {

// Gives the encoded bits as '0' and '1' characters, so an expected string checks the width along
// with the value: "001100" is 12 in exactly six bits.
std::string Encoded(const CDescriptor& d) {
  CDescriptorBitImage image;
  d.Encode(image);
  std::string bits;
  image.GetBitText(bits);
  return bits;
}

std::string TextOf(const CTextDescriptor& d) {
  std::string text;
  d.GetText(text);
  return text;
}

CDescriptorBitImage Image(const std::string& bits) {
  CDescriptorBitImage image;
  image.SetFromBitText(bits);
  return image;
}

TEST(IntegerValues, RangeAndMissingValue) {
  CFXY001012 direction;  // 9 bits: 0 to 510, missing 511
  EXPECT_TRUE(direction.IsMissing());
  EXPECT_EQ(Encoded(direction), "111111111");
  EXPECT_TRUE(direction.SetValue(510));
  EXPECT_EQ(direction.GetValueText(), "510");
  // The refusal also discards the 510 stored just before. 511 is all ones in 9 bits, which is the
  // missing code and so cannot be sent as a direction.
  EXPECT_FALSE(direction.SetValue(511));
  EXPECT_TRUE(direction.IsMissing()) << "a refused value is never kept";
  EXPECT_EQ(direction.GetValueText(), "Missing");
  EXPECT_EQ(direction.FormatValue(511), "");

  CFXY004002 month;  // 1 to 12
  auto decode = Image("0000");
  month.Decode(decode);
  EXPECT_TRUE(month.IsMissing()) << "0 is outside the month's range";
  // Two bits are too few for the month's four. The read gives 0, which the month's range turns
  // into missing, while the hour below accepts the same 0 as midnight.
  auto exhausted = Image("11");
  month.Decode(exhausted);
  EXPECT_TRUE(month.IsMissing());
  CFXY004004 hour;  // 0 to 23: an exhausted image reads 0
  hour.Decode(exhausted);
  EXPECT_EQ(hour.GetValue(), 0u);
}

// A value becomes a raw number by scaling and cutting down, but a product that falls short only
// through binary rounding must still reach its step: 0.29 * 100 is 28.999... and has to give 29,
// while 57.8 gives 57. In 20 bits the raw value 1048575 is the missing code, so 1048574, or
// 10485.74 m, is the largest depth.
TEST(FloatValues, CutDownToTheStepAndRefuseOutOfRange) {
  struct Case {
    const char* name;
    double value;
    bool accepted;
    std::uint64_t raw;
    const char* text;
  };
  const Case depthCases[] = {
      {"0.29 m is 29, not 28 (28.999... as a double)", 0.29, true, 29, "0.29 (0.29)"},
      {"0.57 m is 57", 0.57, true, 57, "0.57 (0.57)"},
      {"0.578 m is cut to 57", 0.578, true, 57, "0.57 (0.57)"},
      {"largest", 10485.74, true, 1048574, "10485.74 (10485.74)"},
      {"just past the largest", 10485.75, false, 0, nullptr},
      {"negative", -0.01, false, 0, nullptr},
  };
  for (const Case& c : depthCases) {
    CFXY007063 depth;  // 20 bits, scale 2
    // A known start value shows what a refusal does: the refused cases expect this 0 to be still
    // there.
    depth.SetRawValue(0);
    EXPECT_EQ(depth.SetValue(c.value), c.accepted) << c.name;
    // 99 is the result of no case, so a getter that left its argument alone would fail here.
    std::uint64_t raw = 99;
    depth.GetRawValue(raw);
    EXPECT_EQ(raw, c.raw) << c.name;
    if (c.text) {
      EXPECT_EQ(depth.GetValueText(), c.text) << c.name;
    }
  }

  // Two elements for the same quantity differ in scale: 12.75 is cut to 12 in whole steps, and is
  // held exactly as 1275 in steps of 0.01.
  struct SpeedCase {
    std::shared_ptr<CFloatValueDescriptor> element;
    double value;
    std::uint64_t raw;
    const char* text;
  };
  const SpeedCase speedCases[] = {
      {std::make_shared<CFXY001013>(), 12.75, 12, "12 (12)"},  // scale 0: steps of 1
      {std::make_shared<CFXY001013>(), 12.0, 12, "12 (12)"},
      {std::make_shared<CFXY001013SEAS2000>(), 12.75, 1275, "12.75 (12.75)"},
  };
  for (const SpeedCase& c : speedCases) {
    ASSERT_TRUE(c.element->SetValue(c.value)) << c.value;
    std::uint64_t raw = 0;
    c.element->GetRawValue(raw);
    EXPECT_EQ(raw, c.raw) << c.element->GetWidth() << " bits, " << c.value;
    EXPECT_EQ(c.element->GetValueText(), c.text) << c.element->GetWidth() << " bits, " << c.value;
  }

  CFXY005001 latitude;
  EXPECT_TRUE(latitude.SetValue(-35.12345));
  std::uint64_t raw = 0;
  latitude.GetRawValue(raw);
  // Raw latitudes count steps of 0.00001 degree up from -90, which keeps them positive: (-35.12345
  // + 90) * 100000 = 5487655.
  EXPECT_EQ(raw, 5487655u);
  EXPECT_EQ(latitude.GetValueText(), "-35.12345 (-35.12345)");
  EXPECT_FALSE(latitude.SetValue(90.00001));
  EXPECT_FALSE(latitude.SetValue(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(latitude.SetValue(-90.0));
  EXPECT_EQ(latitude.GetValueText(), "-90.00000 (-90.00000)");

  // Unlike the integer elements above, which turn missing, this float element passes over the
  // missing pattern and keeps its 1234.
  CFXY007032 height;  // 16 bits: all ones is missing and not stored on decoding
  height.SetRawValue(1234);
  auto ones = Image(std::string(16, '1'));
  height.Decode(ones);
  height.GetRawValue(raw);
  EXPECT_EQ(raw, 1234u);
  EXPECT_EQ(height.FormatValue(65535.0), "");
  CFXY022177 launcher;  // scale 0
  EXPECT_EQ(launcher.FormatValue(12.0), "12");
  EXPECT_TRUE(launcher.SetValue(12.0));
  EXPECT_EQ(Encoded(launcher), "001100");
  // 63 is 111111, the missing code of a 6-bit element.
  EXPECT_FALSE(launcher.SetValue(63.0));
}

// The value editors store through the float base class, not through an element's own compile-time copy of the
// arithmetic: the base must take 0.29 m as 29 and refuse NaN just the same, keeping the raw value it had.
TEST(FloatValues, TheBaseClassStoresLikeTheElements) {
  struct Case {
    const char* name;
    std::shared_ptr<CFloatValueDescriptor> element;
    double value;
    bool accepted;
    std::uint64_t raw;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"0.29 m at scale 2", std::make_shared<CFXY007063>(), 0.29, true, 29},
      {"0.57 m at scale 2", std::make_shared<CFXY007063>(), 0.57, true, 57},
      {"0.578 m is cut to 57", std::make_shared<CFXY007063>(), 0.578, true, 57},
      {"a NaN depth", std::make_shared<CFXY007063>(), nan, false, 1234},
      {"a NaN latitude", std::make_shared<CFXY005001>(), nan, false, 1234},
      {"a latitude past 90", std::make_shared<CFXY005001>(), 90.00001, false, 1234},
  };
  for (const Case& c : cases) {
    // Calling through this reference selects the base's own SetValue, the path under test here.
    CFloatValueDescriptor& base = *c.element;
    // 1234 differs from the raw value of every accepted case, so a refusal that overwrote it, or
    // an acceptance that stored nothing, would show.
    base.SetRawValue(1234);
    EXPECT_EQ(base.SetValue(c.value), c.accepted) << c.name;
    std::uint64_t raw = 0;
    base.GetRawValue(raw);
    EXPECT_EQ(raw, c.raw) << c.name;
  }
}

// The element is a fixed 9 characters, or 72 bits. Longer text loses its tail, shorter text is
// filled with blanks, and a missing text is all ones, the same as nine 0xFF characters. Decoding
// drops the outer blanks again, so "A B" survives the trip although its fill was sent.
TEST(TextValues, BlankFillOnEncodingAndTrimmedDecoding) {
  CFXY001011 station;  // 9 characters
  EXPECT_EQ(Encoded(station), std::string(72, '1'));
  station.SetText("VRXY7ABCDEFG");
  EXPECT_EQ(TextOf(station), "VRXY7ABCD");
  // Three 0xFF characters are enough to mean missing; the text need not fill the element.
  station.SetText("\xFF\xFF\xFF");
  EXPECT_TRUE(station.IsMissing());
  EXPECT_EQ(Encoded(station), std::string(72, '1'));

  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"inner blank kept", "AB CD    ", "AB CD"},
      {"leading blanks dropped", "  XYZ    ", "XYZ"},
      {"control character becomes a blank", "AB\tCD    ", "AB CD"},
      {"all 0xFF is missing", std::string(9, '\xFF'), ""},
      {"short image", "AB", "AB"},
  };
  for (const Case& c : cases) {
    CDescriptorBitImage image;
    image.AppendText(c.bytes);
    CFXY001011 decoded;
    decoded.Decode(image);
    EXPECT_EQ(TextOf(decoded), c.text) << c.name;
  }
  station.SetText("A B");
  CDescriptorBitImage image;
  station.Encode(image);
  EXPECT_EQ(image.GetBitCount(), 72u);
  CFXY001011 back;
  back.Decode(image);
  EXPECT_EQ(TextOf(back), "A B");
}

TEST(CodeTables, MeaningsAndEditorRows) {
  struct Case {
    const char* name;
    std::shared_ptr<CCodeTableDescriptor> table;
    std::uint64_t code;
    std::string meaning;
  };
  // Flag bits are numbered from the most significant end, so in a 4-bit table bit 1 is code 8 and
  // bit 2 is code 4. Codes with bit 32 set must not be shortened to 32 bits before the lookup, or
  // (1 << 32) | 19 would get the meaning of 19. Literals are split after some hex escapes because
  // a following letter such as 'a' or 'E' would be taken as another hex digit.
  const Case cases[] = {
      {"agency", std::make_shared<CFXY001036>(), 250002,
       "France, Institut Fran\xE7" "ais de Recherche pour l\x92" "Exploitation de la mer (IFREMER)"},
      {"agency without entry", std::make_shared<CFXY001036>(), 999, ""},
      {"wind flag knots is bit 2, 0100", std::make_shared<CFXY002002>(), 4, "Originally measured in knots"},
      {"wind flag certified is bit 1, 1000", std::make_shared<CFXY002002>(), 8, "Certified instruments"},
      {"wind flag 1 is no flag", std::make_shared<CFXY002002>(), 1, "Missing"},
      {"wind flags combined", std::make_shared<CFXY002002>(), 6, "Missing"},
      {"current method unlisted", std::make_shared<CFXY002030>(), 9, ""},
      {"current duration", std::make_shared<CFXY002031>(), 1, "(between H \x96 1 and H) Instantaneous"},
      {"current duration upper bits", std::make_shared<CFXY002031>(), (1ull << 32) | 19, ""},
      {"significance reserved", std::make_shared<CFXY008041>(), 32, "Reserved"},
      {"qualifier", std::make_shared<CFXY008080>(), 13, "Water depth at a level"},
      {"instrument T-7", std::make_shared<CFXY022067>(), 42, "SIPPICAN T-7"},
      {"instrument 854", std::make_shared<CFXY022067>(), 854, "Reserved"},
      {"instrument upper bits", std::make_shared<CFXY022067>(), (1ull << 32) | 1, "Reserved"},
      {"instrument missing", std::make_shared<CFXY022067>(), 1023, "Missing"},
      {"recorder MK-21", std::make_shared<CFXY022068>(), 6, "SIPPICAN MK-21"},
      {"recorder 44", std::make_shared<CFXY022068>(), 44, "Reserved"},
      {"launcher missing", std::make_shared<CFXY022178>(), 255, "Missing"},
      {"GTSPP flag 8", std::make_shared<CFXY033050>(), 8, "Interpolated value"},
      {"GTSPP flag 6", std::make_shared<CFXY033050>(), 6, "Reserved"},
      {"this data is", std::make_shared<CTableBCode<48303>>(), 9, "Reserved"},
  };
  for (const Case& c : cases) {
    c.table->SetCode(c.code);
    EXPECT_EQ(c.table->GetValueText(), c.meaning) << c.name;
  }

  CFXY001036 agency;
  std::uint64_t code = 7;
  std::string text = "unchanged";
  // Index 50 is one past the last row: both outputs keep what the caller put in them. Row 49 is
  // the missing entry, with all 20 bits set (1048575).
  agency.GetEntry(50, code, text);
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(text, "unchanged");
  agency.GetEntry(49, code, text);
  EXPECT_EQ(code, 1048575u);
  EXPECT_EQ(text, "Missing");
  // The flag table holds 255 as its missing entry, wider than its 4 bits. IsMissing is therefore
  // false on a new element, even though the low four bits go out as 1111.
  CFXY002002 wind;
  EXPECT_FALSE(wind.IsMissing()) << "255 is not the 4-bit missing code";
  EXPECT_EQ(Encoded(wind), "1111");
  wind.GetEntry(3, code, text);
  EXPECT_EQ(code, 255u);
  EXPECT_TRUE(wind.IsFlagTable());
  CFXY022067 instrument;
  EXPECT_EQ(instrument.GetEntryCount(), 1024u);
  instrument.GetEntry(1023, code, text);
  EXPECT_EQ(text, "Missing");
  CFXY008080 qualifier;
  EXPECT_EQ(Encoded(qualifier), "111111");
  // 5000 is 78 * 64 + 8, so the low six bits hold 8.
  qualifier.SetCode(5000);
  EXPECT_EQ(Encoded(qualifier), "001000") << "only the low bits of a code are written";
}

}  // namespace

}  // namespace values_test
