#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bufr/descriptor_bit_image.h"

namespace {

// The plainest writer there is: one bool per bit, packed most significant first only when compared.
struct ReferenceBits {
  std::vector<bool> bits;

  void Put(std::uint64_t value, std::uint32_t n) {
    for (std::uint32_t b = n; b > 0; --b) bits.push_back(b - 1 < 64 && ((value >> (b - 1)) & 1u));
  }
  void Run(bool one, std::uint32_t n) { bits.insert(bits.end(), n, one); }
  void Pad() { Run(false, 8 - bits.size() % 8); }
  // As the image holds them: every whole octet, then the open one (zero when none is begun).
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> bytes(bits.size() / 8 + 1, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
      if (bits[i]) bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] | (0x80u >> (i % 8)));
    return bytes;
  }
  std::uint64_t Read(std::size_t position, std::uint32_t n) const {
    std::uint64_t value = 0;
    for (std::uint32_t i = 0; i < n; ++i) value = (value << 1) | (bits[position + i] ? 1u : 0u);
    return value;
  }
};

// Random fields (widths 0 to 70, at every offset) through every way of appending land on the reference's bits, and every field read back at random positions gives the reference's value.
TEST(BitImage, RandomFieldsMatchAReferenceWriter) {
  std::mt19937_64 random(20261217);
  auto below = [&random](std::uint64_t n) { return static_cast<std::uint32_t>(random() % n); };
  for (int round = 0; round < 300; ++round) {
    CDescriptorBitImage image;
    ReferenceBits reference;
    const int operations = 1 + static_cast<int>(below(40));
    for (int op = 0; op < operations; ++op) {
      const std::uint64_t value = random() >> below(64);
      switch (below(7)) {
        case 0:
        case 1: {
          const std::uint32_t n = below(71);
          image.AppendBits(value, n);
          reference.Put(value, n);
          break;
        }
        case 2: {
          const std::uint32_t n = below(150);
          image.AppendZeroBits(n);
          reference.Run(false, n);
          break;
        }
        case 3: {
          const std::uint32_t n = below(150);
          image.AppendOneBits(n);
          reference.Run(true, n);
          break;
        }
        case 4: {
          std::vector<std::uint8_t> octets(below(20));
          for (std::uint8_t& o : octets) o = static_cast<std::uint8_t>(random());
          if (below(2)) {
            image.AppendOctets(octets.data(), octets.size());
          } else {
            image.AppendText(std::string(octets.begin(), octets.end()));
          }
          for (std::uint8_t o : octets) reference.Put(o, 8);
          break;
        }
        case 5:
          image.PadToOctet();
          reference.Pad();
          break;
        default: {
          // A run of many narrow fields, as a profile's rows append them.
          const std::uint32_t fields = below(300);
          for (std::uint32_t f = 0; f < fields; ++f) {
            const std::uint64_t field = random() >> below(64);
            const std::uint32_t n = below(65);
            image.AppendBits(field, n);
            reference.Put(field, n);
          }
          break;
        }
      }
    }
    ASSERT_EQ(image.GetBitCount(), reference.bits.size()) << "round " << round;
    ASSERT_EQ(image.GetBytes(), reference.Bytes()) << "round " << round;

    const std::size_t count = reference.bits.size();
    for (int r = 0; r < 200; ++r) {
      const std::uint32_t position = below(count + 8);
      const std::uint32_t n = 1 + below(64);
      std::uint64_t read = 12345;
      if (position + n <= count) {
        ASSERT_TRUE(image.ReadBitsAt(read, position, n)) << position << "+" << n;
        ASSERT_EQ(read, reference.Read(position, n)) << position << "+" << n << " of " << count;
      } else {
        EXPECT_FALSE(image.ReadBitsAt(read, position, n)) << position << "+" << n << " of " << count;
        EXPECT_EQ(read, 0u);
      }
    }
  }
}

}  // namespace
