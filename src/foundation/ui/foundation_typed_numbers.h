#pragma once
#include <optional>
#include <string>

#include <QString>

class QLineEdit;

// Numbers the operator types into a dialog are read once, when the operator confirms (OK), never per
// keystroke: a half-typed "15" of "150" must never reach a setting. A text that is not a number, or a number
// outside its field's range, is refused with a message that names the field; the edit then gets the focus
// with its text selected, and the caller keeps the dialog open and stores nothing. Nothing is truncated or
// clamped.

// The whole trimmed text as a number in the C locale; nullopt for an empty text or anything else.
std::optional<double> ParseTypedNumber(const QString& text);

// The whole trimmed text as a finite number in the desktop's number format (its decimal separator, no group
// separators); nullopt for an empty text or anything else.
std::optional<double> ParseDesktopNumber(const QString& text);

// The edit's number when it lies in [minimum, maximum]; otherwise refused as above and false.
bool ReadTypedNumber(QLineEdit* edit, const std::string& field, double minimum, double maximum, double& value);
// The same for a whole number: "9.7" is refused, not cut to 9.
bool ReadTypedInteger(QLineEdit* edit, const std::string& field, long long minimum, long long maximum,
                      long long& value);
// Refuses a field for a reason of the caller's own (message names the field); false, for chaining.
bool RefuseTypedField(QLineEdit* edit, const std::string& message);
// "<field> must be a number from <minimum> to <maximum>." (and "a whole number" for integers).
std::string TypedRangeMessage(const std::string& field, double minimum, double maximum, bool whole = false);
