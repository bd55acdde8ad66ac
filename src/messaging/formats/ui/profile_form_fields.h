#pragma once
#include <cstdint>
#include <string>

#include <QString>

class QLineEdit;

// The readers the profile services' configuration forms share. They refuse nothing themselves: the form marks
// a field while it is typed and refuses it, by name, when the operator confirms.

// The field's number, with the user's decimal separator; false when it is not one or lies outside
// [low, high] (value then 0 or the number).
bool ReadProfileFormNumber(const QLineEdit* edit, double low, double high, double& value);
// The same for a whole number: "9.7" is refused, not cut to 9.
bool ReadProfileFormWholeNumber(const QLineEdit* edit, double low, double high, std::uint32_t& value);
// The field's text as Windows-1252 bytes; false when a character has no such byte.
bool ReadProfileFormText(const QLineEdit* edit, std::string& text);
// Enough digits to give the value back exactly, so that opening and closing the dialog changes nothing; the
// user's decimal separator.
QString ProfileFormNumberText(double value);
