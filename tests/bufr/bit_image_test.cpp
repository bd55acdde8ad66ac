/*
 * Pins down how a CDescriptorBitImage packs bits most significant first, holds them as octets and
 * reads them back. A table of small fills compares four views of each image: bit text, bit count,
 * octets held and octets written to a stream. Further tests cover reads that move the position,
 * refused reads and 64-bit fields. The last test feeds two images the same random fields, one a
 * field at a time and one bit by bit, and demands equal octets.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bufr/descriptor_bit_image.h"

namespace {

std::string Bits(const CDescriptorBitImage& image) {
  std::string text;
  image.GetBitText(text);
  return text;
}

std::string Written(const CDescriptorBitImage& image) {
  std::ostringstream out;
  image.WriteBytes(out);
  return out.str();
}

TEST(BitImage, AppendsMostSignificantBitFirstAndKeepsAnOpenByte) {
  struct Case {
    const char* name;
    void (*fill)(CDescriptorBitImage&);
    std::string bits;
    // The held octets include the open one, even with no bits in it: 8 bits give two octets, 12
    // bits also give two.
    std::vector<std::uint8_t> held;
    // The stream gets no empty open octet. Twelve bits write two octets, yet the images of only 3
    // bits are expected to write nothing. Expected strings with a zero byte need an explicit
    // length, or they would end at it.
    std::string written;
  };
  const Case cases[] = {
      {"empty", [](CDescriptorBitImage&) {}, "", {0x00}, ""},
      {"5 in 3 bits", [](CDescriptorBitImage& i) { i.AppendBits(5, 3); }, "101", {0xA0}, ""},
      {"one octet", [](CDescriptorBitImage& i) { i.AppendByte(0xC3); }, "11000011", {0xC3, 0x00}, "\xC3"},
      {"twelve bits", [](CDescriptorBitImage& i) { i.AppendBits(0xABC, 12); }, "101010111100", {0xAB, 0xC0},
       "\xAB\xC0"},
      {"pad after 3 bits", [](CDescriptorBitImage& i) { i.AppendOneBits(3); i.PadToOctet(); }, "11100000",
       {0xE0, 0x00}, "\xE0"},
      {"pad on a boundary adds an octet", [](CDescriptorBitImage& i) { i.AppendByte(0xFF); i.PadToOctet(); },
       "1111111100000000", {0xFF, 0x00, 0x00}, std::string("\xFF\x00", 2)},
      {"text byte 0xE9", [](CDescriptorBitImage& i) { i.AppendText("\xE9"); }, "11101001", {0xE9, 0x00}, "\xE9"},
      {"bit text", [](CDescriptorBitImage& i) { i.SetFromBitText("01x"); }, "011", {0x60}, ""},
      {"zero and one runs", [](CDescriptorBitImage& i) { i.AppendZeroBits(2); i.AppendOneBits(7); }, "001111111",
       {0x3F, 0x80}, std::string("\x3F\x80", 2)},
  };
  for (const Case& c : cases) {
    CDescriptorBitImage image;
    c.fill(image);
    EXPECT_EQ(Bits(image), c.bits) << c.name;
    EXPECT_EQ(image.GetBitCount(), c.bits.size()) << c.name;
    EXPECT_EQ(image.GetBytes(), c.held) << c.name;
    EXPECT_EQ(Written(image), c.written) << c.name;
  }
}

TEST(BitImage, ReadsAllOrNothingAndNeverPastTheEnd) {
  const std::uint8_t bytes[] = {0x12, 0x34, 0x56};
  CDescriptorBitImage image;
  image.SetBytesFromBuffer(bytes, sizeof bytes);
  EXPECT_EQ(image.GetBitCount(), 24u);
  // Three whole octets plus the empty open one.
  EXPECT_EQ(image.GetBytes().size(), 4u);

  std::uint64_t value = 99;
  // A read of no bits is refused and leaves the value alone, unlike the read past the end below,
  // which zeroes it.
  EXPECT_FALSE(image.ReadBits(value, 0));
  EXPECT_EQ(value, 99u);
  ASSERT_TRUE(image.ReadBits(value, 4));
  EXPECT_EQ(value, 0x1u);
  ASSERT_TRUE(image.ReadBits(value, 12));
  EXPECT_EQ(value, 0x234u);
  // After 4 + 12 bits the position is 16 and 8 bits are left, so 9 are refused whole and the
  // position stays for the next read.
  EXPECT_FALSE(image.ReadBits(value, 9)) << "one bit past the end";
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(image.GetReadPosition(), 16u);
  std::uint8_t byte = 0;
  ASSERT_TRUE(image.ReadByte(byte));
  EXPECT_EQ(byte, 0x56);
  byte = 7;
  EXPECT_FALSE(image.ReadByte(byte));
  EXPECT_EQ(byte, 7);
  // Skipping stops at the end, 24, however many bits are asked for.
  image.SkipBits(1000);
  EXPECT_EQ(image.GetReadPosition(), 24u);
  int bit = 5;
  EXPECT_FALSE(image.GetBit(24, bit));
  EXPECT_EQ(bit, 5);
}

// A read of more than 64 bits takes the first 64 into the value and passes over all it was asked for.
TEST(BitImage, AWideReadAdvancesByItsWholeWidth) {
  CDescriptorBitImage image;
  image.AppendBits(0xFFFFFFFFFFFFFFFFull, 64);
  image.AppendBits(0x3, 2);
  std::uint64_t value = 0;
  ASSERT_TRUE(image.ReadBits(value, 70));
  EXPECT_EQ(value, 0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(image.GetReadPosition(), 70u);
  // The image holds 66 bits and the position is already 70, so even one bit is refused, and the
  // refusal does not move the position.
  EXPECT_FALSE(image.ReadBits(value, 1));
  EXPECT_EQ(image.GetReadPosition(), 70u);
}

TEST(BitImage, SixtyFourBitValuesAndStreamsRoundTrip) {
  const std::uint64_t value = 0xF123456789ABCDEFull;
  CDescriptorBitImage image;
  // Three bits in front push the 64-bit field off the octet boundary: it covers bits 3 to 66 and
  // so touches nine octets.
  image.AppendBits(1, 3);
  image.AppendBits(value, 64);
  std::uint64_t read = 0;
  ASSERT_TRUE(image.ReadBitsAt(read, 3, 64));
  EXPECT_EQ(read, value);

  std::istringstream in(std::string("\x01\xFF\x80", 3));
  CDescriptorBitImage loaded(in);
  EXPECT_EQ(Bits(loaded), "000000011111111110000000");
  loaded.SetFromBitText("");
  EXPECT_EQ(loaded.GetBitCount(), 24u) << "an empty bit text leaves the image as it is";
  loaded.Clear();
  EXPECT_EQ(loaded.GetBitCount(), 0u);
  EXPECT_EQ(loaded.GetBytes(), std::vector<std::uint8_t>{0});
}

}  // namespace

// Fields written and read a byte's worth at a time land on exactly the bits a bit-by-bit copy gives, at
// every alignment and width (wider than the value included), and read back.
TEST(BitImage, FieldsAtEveryAlignmentMatchBitByBitWriting) {
  // The fixed seed gives the same fields on each run, so a failing field number can be reproduced.
  std::mt19937_64 random(37);
  CDescriptorBitImage fast, slow;
  struct Field {
    std::uint32_t position, width;
    std::uint64_t value;
  };
  std::vector<Field> fields;
  for (int i = 0; i < 3000; ++i) {
    const std::uint32_t width = static_cast<std::uint32_t>(random() % 71);
    const std::uint64_t value = random() >> (random() % 64);
    fields.push_back({fast.GetBitCount(), width, value});
    switch (random() % 4) {
      case 0:
        fast.AppendZeroBits(width);
        for (std::uint32_t b = 0; b < width; ++b) slow.AppendZeroBit();
        fields.back().value = 0;
        break;
      case 1:
        fast.AppendOneBits(width);
        for (std::uint32_t b = 0; b < width; ++b) slow.AppendOneBit();
        // Shifting a 64-bit value by 64 is undefined, so widths of 64 and more take all ones
        // directly; a width of 3 gives (1 << 3) - 1 = 7.
        fields.back().value = width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
        break;
      default:
        fast.AppendBits(value, width);
        for (std::uint32_t b = width; b > 0; --b) {
          // Bits above the value's 64 are written as zeros without shifting that far: a width of
          // 70 begins with six zeros.
          if (b - 1 < 64 && ((value >> (b - 1)) & 1u))
            slow.AppendOneBit();
          else
            slow.AppendZeroBit();
        }
        // Only the low bits of the value fit the field: 0x1F in 3 bits reads back as 7.
        if (width < 64) fields.back().value &= (std::uint64_t{1} << width) - 1;
        break;
    }
    ASSERT_EQ(fast.GetBitCount(), slow.GetBitCount()) << "field " << i;
  }
  ASSERT_EQ(fast.GetBytes(), slow.GetBytes());
  for (const Field& f : fields) {
    // A read of no bits is refused, and a read wider than 64 gives just the field's first 64 bits,
    // which need not equal the value.
    if (f.width == 0 || f.width > 64) continue;
    std::uint64_t read = 0;
    ASSERT_TRUE(fast.ReadBitsAt(read, f.position, f.width));
    EXPECT_EQ(read, f.value) << "at " << f.position << " width " << f.width;
  }
}
