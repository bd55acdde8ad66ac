#pragma once
#include <cstddef>
#include <cstdint>

class CDescriptorGroup;

// The SEAS 2000 binary XBT profile message: no BUFR sections, only the values of a fixed list of descriptors
// laid end to end, most significant bit first, the last byte completed with zero bits. Type 2 adds the SOOP
// line and transect, the sequence number, the launch height and the ship's course and speed, and carries the
// probe serial number in 24 bits instead of 20. Both end with 1579 temperatures, one every 0.1 s.
namespace SEAS2000Binary {
inline constexpr std::uint32_t kTemperatureCount = 1579;
inline constexpr std::uint32_t kType1Bits = 19569, kType2Bits = 19679;
inline constexpr std::size_t kType1Bytes = 2447, kType2Bytes = 2460;
// The message type field (0 48 216) of both types.
inline constexpr std::uint32_t kTypeFieldBit = 78, kTypeFieldWidth = 10;
inline constexpr std::size_t BytesOf(int type) { return type == 1 ? kType1Bytes : kType2Bytes; }
}  // namespace SEAS2000Binary

// Append the descriptor list of the type, every field with its initial value, to the group.
void BuildSEAS2000BinaryType1Message(CDescriptorGroup& group);
void BuildSEAS2000BinaryType2Message(CDescriptorGroup& group);
