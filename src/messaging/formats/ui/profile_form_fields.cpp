/*
 * Turns form fields into numbers or Windows-1252 text, and numbers back into field text; both
 * number readers go through ParseUserNumber, so they accept the same notation.
 */
#include "messaging/formats/ui/profile_form_fields.h"

#include <QLineEdit>
#include <QLocale>
#include <cmath>
#include <optional>

#include "foundation/text_codec.h"
#include "foundation/ui/foundation_typed_numbers.h"

namespace {

// A number as the operator types it: with the user's decimal separator.
std::optional<double> ParseUserNumber(const QString& text) {
  QString t = text.trimmed();
  const QString decimal = QLocale().decimalPoint();
  if (decimal != QStringLiteral(".")) {
    // With a decimal comma, "1,5" becomes 1.5 while "1.500" is refused, since its point could mean
    // thousands.
    if (t.contains(QLatin1Char('.'))) return std::nullopt;
    t.replace(decimal, QStringLiteral("."));
  }
  return ParseTypedNumber(t);
}

}  // namespace

bool ReadProfileFormNumber(const QLineEdit* edit, double low, double high, double& value) {
  const std::optional<double> number = ParseUserNumber(edit->text());
  value = number.value_or(0.0);
  return number && value >= low && value <= high;
}

bool ReadProfileFormWholeNumber(const QLineEdit* edit, double low, double high, std::uint32_t& value) {
  const std::optional<double> number = ParseUserNumber(edit->text());
  // The range must itself fit 32 unsigned bits, as the cast below relies on this test.
  if (!number || *number != std::trunc(*number) || *number < low || *number > high) return false;
  value = static_cast<std::uint32_t>(*number);
  return true;
}

bool ReadProfileFormText(const QLineEdit* edit, std::string& text) {
  const std::string utf8 = edit->text().toStdString();
  text = Utf8ToCp1252(utf8);
  // Comparing the round trip detects a character lost in the conversion.
  return Cp1252ToUtf8(text) == utf8;
}

QString ProfileFormNumberText(double value) {
  QLocale user;
  // ParseUserNumber would refuse a text such as "1.234,5", so no thousands separators are written.
  user.setNumberOptions(QLocale::OmitGroupSeparator);
  return user.toString(value, 'g', QLocale::FloatingPointShortest);
}
