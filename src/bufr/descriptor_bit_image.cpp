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
  for (; n > 64; n -= 64) AppendBits(0, 64);
  AppendBits(0, n);
}

void CDescriptorBitImage::AppendOneBits(std::uint32_t n) {
  for (; n > 64; n -= 64) AppendBits(~std::uint64_t{0}, 64);
  AppendBits(~std::uint64_t{0}, n);
}

// As many bits at a time as the byte being filled takes: a whole byte when the image is on an octet.
void CDescriptorBitImage::AppendBits(std::uint64_t value, std::uint32_t n) {
  // A field wider than the value begins with zeros.
  if (n > 64) {
    AppendZeroBits(n - 64);
    n = 64;
  }
  while (n > 0) {
    const std::uint32_t space = 8 - bitsUsed_;
    const std::uint32_t take = n < space ? n : space;
    const std::uint32_t ones = (1u << take) - 1;
    const std::uint32_t chunk = static_cast<std::uint32_t>(value >> (n - take)) & ones;
    const std::uint32_t shift = space - take;
    std::uint8_t& byte = bytes_.back();
    byte = static_cast<std::uint8_t>((byte & ~(ones << shift)) | (chunk << shift));
    n -= take;
    bitsUsed_ += take;
    if (bitsUsed_ == 8) {
      bytes_.push_back(0);
      bitsUsed_ = 0;
    }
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
  // A byte's worth at a time.
  while (n > 0) {
    const std::uint32_t space = 8 - position % 8;
    const std::uint32_t take = n < space ? n : space;
    const std::uint32_t bits = (static_cast<std::uint32_t>(bytes_[position / 8]) >> (space - take)) & ((1u << take) - 1);
    value = (value << take) | bits;
    position += take;
    n -= take;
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
