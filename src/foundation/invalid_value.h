#pragma once
#include <bit>
#include <cstdint>

// The program-wide marker of a missing value: a subnormal double compared by exact equality only.
// Stored files carry its bit pattern, so it must never change.
inline constexpr double InvalidValue = std::bit_cast<double>(std::uint64_t{0x0000000037FA9614});
// Marks missing values in a few processing records, whose test accepts either value.
inline constexpr double AlternateInvalidValue = std::bit_cast<double>(std::uint64_t{0x0000000037FA9634});

// What the GUI input routines answer for unreadable text (these are not InvalidValue).
inline constexpr int InvalidIntegerInput = 9999999;
inline constexpr double InvalidNumberInput = -9999999.0;

inline constexpr bool IsInvalidValue(double v) { return v == InvalidValue; }
inline constexpr bool IsInvalidOrAlternate(double v) { return v == InvalidValue || v == AlternateInvalidValue; }
