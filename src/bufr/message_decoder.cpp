/*
 * Checks the frame of a BUFR edition 4 message section by section, then fills the caller's
 * descriptors from it. One offset walks through the sections, and each length is checked before
 * the bytes it covers are used. The caller supplies dataGroup already built in the order section 3
 * must list; its members then read section 4 one after another. A refusal returns false with a
 * reason, and one that comes after decoding has begun leaves section1 or the group already
 * changed.
 */
#include "bufr/message_decoder.h"

#include "bufr/descriptor_bit_image.h"

namespace {
constexpr std::size_t Section0Octets = 8;
constexpr std::size_t Section1Octets = 22;
constexpr std::size_t Section5Octets = 4;

std::uint32_t Octets3(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | std::uint32_t{p[2]};
}

// A section that starts at offset and must end before limit; its length is in its first three octets.
bool SectionAt(const std::uint8_t* data, std::size_t offset, std::size_t limit, std::size_t minimum,
               std::size_t& length) {
  // This test also proves offset is below limit, so the subtraction further down cannot wrap.
  if (offset + 3 > limit) return false;
  length = Octets3(data + offset);
  return length >= minimum && length <= limit - offset;
}

bool Fail(std::string& error, const char* reason) {
  error = reason;
  return false;
}
}  // namespace

bool DecodeBUFRMessage(const std::uint8_t* data, std::size_t size, CWMOBUFRSection1& section1,
                       CDescriptorGroup& dataGroup, std::string& error) {
  error.clear();
  if (data == nullptr || size < Section0Octets + Section5Octets) return Fail(error, "not a BUFR message: too short");
  if (data[0] != 'B' || data[1] != 'U' || data[2] != 'F' || data[3] != 'R')
    return Fail(error, "not a BUFR message: no \"BUFR\" at its start");
  const std::size_t total = Octets3(data + 4);
  if (total > size) return Fail(error, "the message length exceeds the data");
  // The least total is 8 + 22 + 7 + 4 + 4 = 45 octets; the optional section 2 is not counted. This
  // also keeps the fixed indexes below inside the data.
  if (total < Section0Octets + Section1Octets + 7 + 4 + Section5Octets)
    return Fail(error, "the message length is too small for its sections");
  if (data[7] != 4) return Fail(error, "not a BUFR edition 4 message");
  // The end mark is sought at the stated length, so octets after the message are tolerated.
  if (data[total - 4] != '7' || data[total - 3] != '7' || data[total - 2] != '7' || data[total - 1] != '7')
    return Fail(error, "the message does not end with \"7777\"");
  const std::size_t end = total - Section5Octets;

  std::size_t offset = Section0Octets;
  std::size_t length = 0;
  if (!SectionAt(data, offset, end, Section1Octets, length)) return Fail(error, "section 1 has a wrong length");
  // The top bit of section 1's tenth octet tells whether section 2 follows.
  const bool hasSection2 = (data[offset + 9] & 0x80) != 0;
  {
    CDescriptorBitImage image;
    // The image holds section 1 alone, so reads through it cannot run into the next section.
    image.SetBytesFromBuffer(data + offset, length);
    section1.Decode(image);
  }
  offset += length;

  if (hasSection2) {
    if (!SectionAt(data, offset, end, 4, length)) return Fail(error, "section 2 has a wrong length");
    offset += length;
  }

  if (!SectionAt(data, offset, end, 7, length)) return Fail(error, "section 3 has a wrong length");
  const std::uint8_t* section3 = data + offset;
  if (((std::uint32_t{section3[4]} << 8) | section3[5]) != 1) return Fail(error, "the message holds more than one data subset");
  if (section3[6] & 0x40) return Fail(error, "compressed data are not read");
  // The division drops an odd padding octet: lengths 9 and 10 both give one entry.
  const std::size_t entries = (length - 7) / 2;
  if (entries != dataGroup.GetCount()) return Fail(error, "section 3 lists other data descriptors");
  std::size_t entry = 0;
  for (const CDescriptorPtr& member : dataGroup) {
    const std::uint32_t listed = (std::uint32_t{section3[7 + 2 * entry]} << 8) | section3[8 + 2 * entry];
    // F takes 2 bits, X 6 and Y 8, so 3 15 005 becomes 0xCF05.
    const std::uint32_t expected = (static_cast<std::uint32_t>(member->GetF() & 3) << 14) |
                                   (static_cast<std::uint32_t>(member->GetX() & 63) << 8) |
                                   static_cast<std::uint32_t>(member->GetY() & 255);
    if (listed != expected) return Fail(error, "section 3 lists other data descriptors");
    ++entry;
  }
  offset += length;

  if (!SectionAt(data, offset, end, 4, length)) return Fail(error, "section 4 has a wrong length");
  if (offset + length != end) return Fail(error, "section 4 does not end where section 5 begins");
  const std::size_t dataBits = 8 * (length - 4);
  CDescriptorBitImage image;
  image.SetBytesFromBuffer(data + offset + 4, length - 4);
  // The members share one read position, so each must consume exactly its own bits for the next to
  // start correctly.
  for (const CDescriptorPtr& member : dataGroup) member->Decode(image);

  // A refused replication or a section 4 of another size leaves the descriptors' widths short of, or beyond,
  // the data bits.
  std::uint64_t used = 0;
  for (const CDescriptorPtr& member : dataGroup)
    used += static_cast<std::uint64_t>(member->GetWidth() > 0 ? member->GetWidth() : 0);
  // Fewer than eight bits of padding may remain: with 80 data bits, 73 to 80 used bits pass. The
  // first test must come first, as the unsigned difference would wrap. The widths are summed after
  // decoding, when the values are already stored, so a caller should discard them on false.
  if (used > dataBits || dataBits - used >= 8) return Fail(error, "the data do not match their descriptors");
  return true;
}
