#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// Growable bit buffer of a BUFR or SEAS 2000 message, written and read most significant bit first.
// The byte vector always ends with the byte being filled (its unused bits zero), so an image that ends on
// an octet boundary carries one trailing zero byte. Reads never go past the bits written.
class CDescriptorBitImage {
 public:
  CDescriptorBitImage();
  explicit CDescriptorBitImage(std::istream& in);
  explicit CDescriptorBitImage(std::uint32_t capacityBits);

  void Clear();
  void SetBytesFromBuffer(const std::uint8_t* bytes, std::size_t count);
  void SetBytes(std::istream& in);
  // An empty text leaves the image as it is; otherwise '0' gives a 0 bit and any other character a 1 bit.
  void SetFromBitText(const std::string& text);

  void GetBitText(std::string& text) const;
  void AppendBitText(std::string& text) const { GetBitText(text); }
  std::ostream& WriteBytes(std::ostream& out) const;
  const std::vector<std::uint8_t>& GetBytes() const { return bytes_; }

  void AppendZeroBit();
  void AppendOneBit();
  void AppendZeroBits(std::uint32_t n);
  void AppendOneBits(std::uint32_t n);
  void AppendBits(std::uint64_t value, std::uint32_t n);
  void AppendByte(std::uint8_t byte) { AppendBits(byte, 8); }
  void AppendText(const std::string& text);
  // Whole octets: one copy when the image is on an octet, else each octet split across two bytes.
  void AppendOctets(const std::uint8_t* octets, std::size_t count);
  void PadToOctet();

  std::uint32_t GetBitCount() const {
    if (bytes_.empty()) return 0;
    return static_cast<std::uint32_t>(8 * (bytes_.size() - 1) + bitsUsed_);
  }
  bool GetBit(std::uint32_t position, int& bit) const;
  // All or nothing: a field that reaches past the end answers false with value 0.
  bool ReadBitsAt(std::uint64_t& value, std::uint32_t position, std::uint32_t n) const;
  bool ReadBits(std::uint64_t& value, std::uint32_t n) {
    // Inline for a field of up to 57 bits with eight octets after its first one: most of a message's fields.
    const std::size_t first = readPosition_ / 8;
    const std::uint32_t skip = readPosition_ % 8;
    if (n - 1 < 57 && first + 8 < bytes_.size() && readPosition_ + std::uint64_t{n} <= GetBitCount()) {
      std::uint64_t octets = 0;
      std::memcpy(&octets, bytes_.data() + first, 8);
      if constexpr (std::endian::native == std::endian::little) octets = __builtin_bswap64(octets);
      value = (octets << skip) >> (64 - n);
      readPosition_ += n;
      return true;
    }
    return ReadBitsFrom(value, n);
  }
  bool ReadByte(std::uint8_t& byte);
  void SkipBits(std::uint32_t n);
  std::uint32_t GetReadPosition() const { return readPosition_; }

 private:
  friend class CDescriptorBitWriter;
  bool ReadBitsFrom(std::uint64_t& value, std::uint32_t n);
  void AdvanceBit();

  std::uint32_t bitsUsed_ = 0;
  std::uint32_t readPosition_ = 0;
  std::vector<std::uint8_t> bytes_;
};

// Appends many narrow fields to an image through a 64-bit accumulator, eight octets stored at a time: a
// message's profile is thousands of fields, and AppendBits resizes the image for each. The image is whole
// again (and may be used) only once the writer is finished or gone.
class CDescriptorBitWriter {
 public:
  static constexpr std::uint32_t MaximumWidth = 57;

  // Room is made for `bits` more bits at once; writing more grows the image as needed.
  CDescriptorBitWriter(CDescriptorBitImage& image, std::uint64_t bits);
  ~CDescriptorBitWriter() { Finish(); }
  CDescriptorBitWriter(const CDescriptorBitWriter&) = delete;
  CDescriptorBitWriter& operator=(const CDescriptorBitWriter&) = delete;

  // A field of n bits (at most 64); bits of the value above the field are dropped.
  void Put(std::uint64_t value, std::uint32_t n) {
    if (n > MaximumWidth) {
      Put(value >> 32, n - 32);
      n = 32;
    }
    if (n == 0) return;
    held_ += n;
    word_ |= (value & ((std::uint64_t{1} << n) - 1)) << (64 - held_);
    if (held_ >= 8) Store();
  }
  void Finish();

 private:
  void Store();

  CDescriptorBitImage* image_;
  std::size_t at_;  // the byte the accumulator's first bit belongs to
  std::uint64_t word_ = 0;
  std::uint32_t held_ = 0;
};
