/*
 * Turns typed text into checked numbers and tells the operator when a field is refused. The two
 * Read functions parse with ParseTypedNumber, test the range, and either store the value or go
 * through RefuseTypedField, whose false they pass on. The caller's value changes only on success.
 */
#include "foundation/ui/foundation_typed_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <QLineEdit>
#include <QLocale>

#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"

namespace {
// %g drops trailing zeros, so a limit of 10.0 reads "10" in the message.
std::string G(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}
}  // namespace

std::optional<double> ParseDesktopNumber(const QString& text) {
  QLocale locale;
  // Where the comma groups digits, "1,234" is refused instead of being read as 1234.
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double number = locale.toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<double> ParseTypedNumber(const QString& text) {
  std::string s = ToAnsiString(text.trimmed());
  // from_chars takes no leading "+"; an operator may type one.
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  if (begin != end && *begin == '+') {
    ++begin;
    // Without this test "+-5" would pass as -5, since from_chars accepts the minus after the
    // skipped plus.
    if (begin != end && (*begin == '+' || *begin == '-')) return std::nullopt;
  }
  if (begin == end) return std::nullopt;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // ptr short of end means trailing text, as in "12abc"; the finite test turns away "inf" and
  // "nan", which from_chars accepts.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string TypedRangeMessage(const std::string& field, double minimum, double maximum, bool whole) {
  return field + (whole ? " must be a whole number from " : " must be a number from ") + G(minimum) + " to " +
         G(maximum) + ".";
}

// The edit may be null, and then only the message appears. Focus is set after the message, so the
// operator returns to the field.
bool RefuseTypedField(QLineEdit* edit, const std::string& message) {
  ::ShowMessage(message);
  if (edit) {
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
  }
  return false;
}

bool ReadTypedNumber(QLineEdit* edit, const std::string& field, double minimum, double maximum, double& value) {
  const std::optional<double> number = ParseTypedNumber(edit->text());
  if (!number || *number < minimum || *number > maximum)
    return RefuseTypedField(edit, TypedRangeMessage(field, minimum, maximum));
  value = *number;
  return true;
}

bool ReadTypedInteger(QLineEdit* edit, const std::string& field, long long minimum, long long maximum,
                      long long& value) {
  const std::optional<double> number = ParseTypedNumber(edit->text());
  // "5.0" and "1e3" pass as 5 and 1000, because the value counts and not the spelling.
  if (!number || *number != std::trunc(*number) || *number < static_cast<double>(minimum) ||
      *number > static_cast<double>(maximum))
    return RefuseTypedField(edit, TypedRangeMessage(field, static_cast<double>(minimum), static_cast<double>(maximum), true));
  value = static_cast<long long>(*number);
  return true;
}
