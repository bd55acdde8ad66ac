#pragma once
#include <cstddef>
#include <cstdint>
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

  std::uint32_t GetBitCount() const;
  bool GetBit(std::uint32_t position, int& bit) const;
  // All or nothing: a field that reaches past the end answers false with value 0.
  bool ReadBitsAt(std::uint64_t& value, std::uint32_t position, std::uint32_t n) const;
  bool ReadBits(std::uint64_t& value, std::uint32_t n);
  bool ReadByte(std::uint8_t& byte);
  void SkipBits(std::uint32_t n);
  std::uint32_t GetReadPosition() const { return readPosition_; }

 private:
  void AdvanceBit();

  std::uint32_t bitsUsed_ = 0;
  std::uint32_t readPosition_ = 0;
  std::vector<std::uint8_t> bytes_;
};
