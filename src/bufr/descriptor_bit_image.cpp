/*
 * Packs bit fields into a byte vector and reads them back. The appenders share one state: the last
 * byte is the open one and bitsUsed_, from 0 to 7, counts its filled bits. Reads move a separate
 * readPosition_, so they can alternate with appends. Wide fields pass through a 64-bit word that
 * is put into memory order just before a store or after a load. CDescriptorBitWriter takes over
 * the open byte and its count, works in its own accumulator, and hands both back in Finish.
 */
#include "bufr/descriptor_bit_image.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
// The swap is its own inverse, so one function serves both loads and stores.
std::uint64_t BigEndian(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(word);
  return word;
}

// The first `count` (at most eight) octets of a word, most significant first.
void StoreHighOctets(std::uint8_t* out, std::uint64_t word, std::uint32_t count) {
  const std::uint64_t octets = BigEndian(word);
  std::memcpy(out, &octets, count);
}

// Eight octets as one word, the first most significant; octets past the end read as zeros.
std::uint64_t LoadOctets(const std::vector<std::uint8_t>& bytes, std::size_t first) {
  std::uint64_t octets = 0;
  // Eight whole octets in one load where the image has them (all but the last few).
  if (first + 8 <= bytes.size())
    std::memcpy(&octets, bytes.data() + first, 8);
  else if (first < bytes.size())
    std::memcpy(&octets, bytes.data() + first, bytes.size() - first);
  return BigEndian(octets);
}
}  // namespace

CDescriptorBitImage::CDescriptorBitImage() : bytes_(1, 0) {}

CDescriptorBitImage::CDescriptorBitImage(std::istream& in) : bytes_(1, 0) { SetBytes(in); }

CDescriptorBitImage::CDescriptorBitImage(std::uint32_t capacityBits) {
  bytes_.reserve(capacityBits / 8);
  Clear();
}

void CDescriptorBitImage::Clear() {
  // Shrinking to one byte keeps the vector's capacity, so the room reserved by the constructor
  // survives a Clear.
  bytes_.resize(1);
  bytes_[0] = 0;
  bitsUsed_ = 0;
  readPosition_ = 0;
}

void CDescriptorBitImage::SetBytesFromBuffer(const std::uint8_t* bytes, std::size_t count) {
  bytes_.clear();
  if (count > 0) bytes_.assign(bytes, bytes + count);
  // The extra zero is the open byte. Without it the last octet would count as open, and
  // GetBitCount would come out eight bits short.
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
  // With no bits used, the last byte is only the open placeholder and is not part of the message.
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

// Zero bits are already there: the open byte's unused bits are zero, and so are new bytes.
void CDescriptorBitImage::AppendZeroBits(std::uint32_t n) {
  // From 5 used bits, 12 zeros give a total of 17: two new bytes, and 1 bit used in the last.
  const std::uint64_t total = static_cast<std::uint64_t>(bitsUsed_) + n;
  bytes_.resize(bytes_.size() + static_cast<std::size_t>(total / 8));
  bitsUsed_ = static_cast<std::uint32_t>(total % 8);
}

void CDescriptorBitImage::AppendOneBits(std::uint32_t n) {
  if (n == 0) return;
  const std::uint64_t total = static_cast<std::uint64_t>(bitsUsed_) + n;
  if (total < 8) {
    // With 2 bits used and n = 3 the total is 5, so 111 moves up by 3 and sets 0x38, right behind
    // the used bits.
    bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (((1u << n) - 1) << (8 - total)));
    bitsUsed_ = static_cast<std::uint32_t>(total);
    return;
  }
  // From 6 used bits, 13 ones give a total of 19: two ones fill the open byte, 19 / 8 - 1 = 1 full
  // 0xFF byte follows, and the new open byte takes the last three as 0xE0.
  bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (0xFFu >> bitsUsed_));
  bytes_.resize(bytes_.size() + static_cast<std::size_t>(total / 8 - 1), 0xFF);
  bitsUsed_ = static_cast<std::uint32_t>(total % 8);
  bytes_.push_back(static_cast<std::uint8_t>(0xFF00u >> bitsUsed_));
}

// The open byte and the field shifted into one word, stored eight octets at most at a time.
void CDescriptorBitImage::AppendBits(std::uint64_t value, std::uint32_t n) {
  // A field wider than the value begins with zeros.
  if (n > 64) {
    AppendZeroBits(n - 64);
    n = 64;
  }
  if (n == 0) return;
  // Stray high bits would otherwise be ORed over bits already written. A width of 64 needs no
  // mask, and shifting by 64 is undefined.
  if (n < 64) value &= (std::uint64_t{1} << n) - 1;
  std::size_t open = bytes_.size() - 1;
  // From 5 used bits, a 62-bit field needs 67. Its top 3 bits close the open byte, and the other
  // 59 fit the word below.
  if (bitsUsed_ + n > 64) {
    // Close the open byte first; the rest then starts on an octet.
    n -= 8 - bitsUsed_;
    bytes_[open] = static_cast<std::uint8_t>(bytes_[open] | (value >> n));
    value &= (std::uint64_t{1} << n) - 1;
    bytes_.push_back(0);
    ++open;
    bitsUsed_ = 0;
  }
  const std::uint32_t total = bitsUsed_ + n;
  const std::uint64_t word = (static_cast<std::uint64_t>(bytes_[open]) << 56) | (value << (64 - total));
  // From 3 used bits, 7 more make 10: two bytes are stored and 2 bits are used in the second. A
  // total of 64 needs nine bytes but stores eight; the ninth, zeroed by the resize, becomes the
  // open byte.
  bytes_.resize(open + total / 8 + 1);
  StoreHighOctets(bytes_.data() + open, word, std::min<std::uint32_t>(total / 8 + 1, 8));
  bitsUsed_ = total % 8;
}

void CDescriptorBitImage::AppendText(const std::string& text) {
  AppendOctets(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void CDescriptorBitImage::AppendOctets(const std::uint8_t* octets, std::size_t count) {
  if (count == 0) return;
  if (bitsUsed_ == 0) {
    bytes_.back() = octets[0];
    bytes_.insert(bytes_.end(), octets + 1, octets + count);
    bytes_.push_back(0);
    return;
  }
  const std::uint32_t shift = bitsUsed_;
  // The octets must not lie in this image's own vector, since growing it may move them.
  bytes_.reserve(bytes_.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    // With 3 bits used, 0xFF puts 0x1F into the open byte and 0xE0 into the next. Whole octets
    // leave bitsUsed_ unchanged.
    bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (octets[i] >> shift));
    bytes_.push_back(static_cast<std::uint8_t>(octets[i] << (8 - shift)));
  }
}

void CDescriptorBitImage::PadToOctet() {
  bytes_.push_back(0);
  bitsUsed_ = 0;
}

bool CDescriptorBitImage::GetBit(std::uint32_t position, int& bit) const {
  // On false, the caller's bit keeps its old value.
  if (position >= GetBitCount()) return false;
  bit = (bytes_[position / 8] >> (7 - position % 8)) & 1;
  return true;
}

bool CDescriptorBitImage::ReadBitsAt(std::uint64_t& value, std::uint32_t position, std::uint32_t n) const {
  // A width of zero would need a shift by 64 below, so it is refused, leaving value untouched.
  if (n == 0) return false;
  if (n > 64) n = 64;
  value = 0;
  const std::uint64_t end = static_cast<std::uint64_t>(position) + n;
  if (end > GetBitCount()) return false;
  // One word from the field's first octet; a field that reaches into a ninth octet takes its bits from there.
  const std::size_t first = position / 8;
  const std::uint32_t skip = position % 8;
  std::uint64_t bits = LoadOctets(bytes_, first) << skip;
  // For position 5 and n = 62, the shifted load holds 59 valid bits, and the ninth octet moved
  // right by 3 supplies the next ones. The check against the bit count ensures that octet exists.
  if (skip + n > 64) bits |= static_cast<std::uint64_t>(bytes_[first + 8]) >> (8 - skip);
  value = bits >> (64 - n);
  return true;
}

bool CDescriptorBitImage::ReadBitsFrom(std::uint64_t& value, std::uint32_t n) {
  // A failed read leaves the position where it was.
  if (!ReadBitsAt(value, readPosition_, n)) return false;
  readPosition_ += n;
  return true;
}

bool CDescriptorBitImage::ReadByte(std::uint8_t& byte) {
  std::uint64_t value = 0;
  if (!ReadBits(value, 8)) return false;
  byte = static_cast<std::uint8_t>(value & 0xFF);
  return true;
}

void CDescriptorBitImage::SkipBits(std::uint32_t n) {
  const std::uint32_t count = GetBitCount();
  // The 64-bit sum cannot wrap, so a large skip stops at the end of the written bits.
  const std::uint64_t target = static_cast<std::uint64_t>(readPosition_) + n;
  readPosition_ = target > count ? count : static_cast<std::uint32_t>(target);
}

CDescriptorBitWriter::CDescriptorBitWriter(CDescriptorBitImage& image, std::uint64_t bits) : image_(&image) {
  std::vector<std::uint8_t>& bytes = image.bytes_;
  at_ = bytes.size() - 1;
  held_ = image.bitsUsed_;
  // The accumulator starts with the open byte's bits on top, so the first store rewrites that byte
  // with its old bits intact.
  word_ = static_cast<std::uint64_t>(bytes[at_]) << 56;
  // Eight octets past the last one written, for the last store.
  bytes.resize(at_ + static_cast<std::size_t>((held_ + bits) / 8) + 9);
}

void CDescriptorBitWriter::Store() {
  std::vector<std::uint8_t>& bytes = image_->bytes_;
  if (at_ + 8 > bytes.size()) bytes.resize(std::max<std::size_t>(at_ + 8, bytes.size() + bytes.size() / 2));
  // All eight octets are written, but only the whole ones count. With 13 bits held, at_ moves by
  // one and 5 bits stay in the word; the next store overwrites the partial octet.
  StoreHighOctets(bytes.data() + at_, word_, 8);
  const std::uint32_t whole = held_ / 8;
  at_ += whole;
  // At 64 held bits the word is used up, and a shift by 64 would be undefined.
  word_ = whole == 8 ? 0 : word_ << (8 * whole);
  held_ -= 8 * whole;
}

void CDescriptorBitWriter::Finish() {
  if (!image_) return;
  std::vector<std::uint8_t>& bytes = image_->bytes_;
  // This cuts off the spare room, making the byte at at_ the open one again, as the image's
  // appenders expect.
  bytes.resize(at_ + 1);
  bytes[at_] = static_cast<std::uint8_t>(word_ >> 56);
  image_->bitsUsed_ = held_;
  // The null pointer turns the destructor's second Finish into a no-op. No Put may follow, because
  // Store uses this pointer.
  image_ = nullptr;
}
