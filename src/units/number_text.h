#pragma once
#include <string>

// Numbers as text in the C locale whatever the process locale: "." as the decimal point, no grouping,
// correctly rounded. Infinities and NaN come out as "inf", "-inf" and "nan".

// Fixed notation with exactly `decimals` digits after the point (none and no point for 0); a negative
// value keeps its "-" even where it rounds to zero.
std::string FormatFixed(double value, int decimals);

// FormatFixed, filled on the left with "0" up to `width` characters (a minimum: longer text stays whole).
std::string FormatFixedZeroFilled(double value, int decimals, int width);

// Exponent notation as "1.234568e+03": `digits` after the point, a signed exponent of at least two digits.
std::string FormatScientific(double value, int digits = 6);
