#include "bufr/descriptor_bit_image.h"

CDescriptorBitImage::CDescriptorBitImage() : bytes_(1, 0) {}

CDescriptorBitImage::CDescriptorBitImage(std::istream& in) : bytes_(1, 0) { SetBytes(in); }

CDescriptorBitImage::CDescriptorBitImage(const std::vector<std::uint8_t>& octets) : bytes_(1, 0) {
  SetBytesFromBuffer(octets.data(), octets.size());
}

CDescriptorBitImage::CDescriptorBitImage(std::uint32_t capacityBits) {
  bytes_.reserve(capacityBits / 8);
  Clear();
}

void CDescriptorBitImage::Clear() {
  bytes_.resize(1);
  bytes_[0] = 0;
  bitsUsed_ = 0;
  readPosition_ = 0;
}

void CDescriptorBitImage::SetBytesFromBuffer(const std::uint8_t* bytes, std::size_t count) {
  bytes_.clear();
  if (count > 0) bytes_.assign(bytes, bytes + count);
  bytes_.push_back(0);
  bitsUsed_ = 0;
  readPosition_ = 0;
}

void CDescriptorBitImage::SetBytes(std::istream& in) {
  bytes_.clear();
  char c = 0;
  while (in.get(c)) bytes_.push_back(static_cast<std::uint8_t>(c));
  bytes_.push_back(0);
  bitsUsed_ = 0;
  readPosition_ = 0;
}

void CDescriptorBitImage::SetFromBitText(const std::string& text) {
  if (text.empty()) return;
  Clear();
  for (char c : text) {
    if (c == '0')
      AppendZeroBit();
    else
      AppendOneBit();
  }
}

void CDescriptorBitImage::GetBitText(std::string& text) const {
  const std::uint32_t count = GetBitCount();
  text.assign(count, '0');
  for (std::uint32_t p = 0; p < count; ++p)
    if ((bytes_[p / 8] >> (7 - p % 8)) & 1u) text[p] = '1';
}

std::ostream& CDescriptorBitImage::WriteBytes(std::ostream& out) const {
  if (bytes_.size() < 2) return out;
  std::size_t n = bytes_.size();
  if (bitsUsed_ == 0) --n;
  out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(n));
  return out;
}

void CDescriptorBitImage::AdvanceBit() {
  if (++bitsUsed_ == 8) {
    bytes_.push_back(0);
    bitsUsed_ = 0;
  }
}

void CDescriptorBitImage::AppendZeroBit() {
  bytes_.back() = static_cast<std::uint8_t>(bytes_.back() & ~(1u << (7 - bitsUsed_)));
  AdvanceBit();
}

void CDescriptorBitImage::AppendOneBit() {
  bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (1u << (7 - bitsUsed_)));
  AdvanceBit();
}

void CDescriptorBitImage::AppendZeroBits(std::uint32_t n) {
  for (std::uint32_t i = 0; i < n; ++i) AppendZeroBit();
}

void CDescriptorBitImage::AppendOneBits(std::uint32_t n) {
  for (std::uint32_t i = 0; i < n; ++i) AppendOneBit();
}

void CDescriptorBitImage::AppendBits(std::uint64_t value, std::uint32_t n) {
  for (std::uint32_t i = n; i > 0; --i) {
    const std::uint32_t bit = i - 1;
    if (bit < 64 && ((value >> bit) & 1u))
      AppendOneBit();
    else
      AppendZeroBit();
  }
}

void CDescriptorBitImage::AppendText(const std::string& text) {
  for (char c : text) AppendByte(static_cast<std::uint8_t>(c));
}

void CDescriptorBitImage::PadToOctet() {
  bytes_.push_back(0);
  bitsUsed_ = 0;
}

std::uint32_t CDescriptorBitImage::GetBitCount() const {
  if (bytes_.empty()) return 0;
  return static_cast<std::uint32_t>(8 * (bytes_.size() - 1) + bitsUsed_);
}

bool CDescriptorBitImage::GetBit(std::uint32_t position, int& bit) const {
  if (position >= GetBitCount()) return false;
  bit = (bytes_[position / 8] >> (7 - position % 8)) & 1;
  return true;
}

bool CDescriptorBitImage::ReadBitsAt(std::uint64_t& value, std::uint32_t position, std::uint32_t n) const {
  if (n == 0) return false;
  if (n > 64) n = 64;
  value = 0;
  const std::uint64_t end = static_cast<std::uint64_t>(position) + n;
  if (end > GetBitCount()) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    int bit = 0;
    GetBit(position + i, bit);
    value = (value << 1) | static_cast<std::uint64_t>(bit);
  }
  return true;
}

bool CDescriptorBitImage::ReadBits(std::uint64_t& value, std::uint32_t n) {
  if (!ReadBitsAt(value, readPosition_, n)) return false;
  readPosition_ += n;
  if (readPosition_ > GetBitCount()) readPosition_ = GetBitCount();
  return true;
}

bool CDescriptorBitImage::ReadByte(std::uint8_t& byte) {
  std::uint64_t value = 0;
  if (!ReadBits(value, 8)) return false;
  byte = static_cast<std::uint8_t>(value & 0xFF);
  return true;
}

std::uint32_t CDescriptorBitImage::SkipBits(std::uint32_t n) {
  const std::uint32_t count = GetBitCount();
  const std::uint64_t target = static_cast<std::uint64_t>(readPosition_) + n;
  readPosition_ = target > count ? count : static_cast<std::uint32_t>(target);
  return readPosition_;
}
