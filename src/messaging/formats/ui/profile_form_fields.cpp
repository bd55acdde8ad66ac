#include "messaging/formats/ui/profile_form_fields.h"

#include <QLineEdit>
#include <QLocale>
#include <cmath>
#include <optional>

#include "foundation/text_codec.h"
#include "foundation/ui/foundation_typed_numbers.h"

bool ReadProfileFormNumber(const QLineEdit* edit, double low, double high, double& value) {
  const std::optional<double> number = ParseTypedNumber(edit->text());
  value = number.value_or(0.0);
  return number && value >= low && value <= high;
}

bool ReadProfileFormWholeNumber(const QLineEdit* edit, double low, double high, std::uint32_t& value) {
  const std::optional<double> number = ParseTypedNumber(edit->text());
  if (!number || *number != std::trunc(*number) || *number < low || *number > high) return false;
  value = static_cast<std::uint32_t>(*number);
  return true;
}

bool ReadProfileFormText(const QLineEdit* edit, std::string& text) {
  const std::string utf8 = edit->text().toStdString();
  text = Utf8ToCp1252(utf8);
  return Cp1252ToUtf8(text) == utf8;
}

QString ProfileFormNumberText(double value) {
  return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}
