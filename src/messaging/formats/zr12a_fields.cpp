#include "messaging/formats/zr12a_fields.h"

#include <locale>
#include <sstream>

#include "messaging/basictext_helper.h"
#include "messaging/formats/pelagon_ascii.h"

namespace zr12a {

std::string FieldText(CPelagonASCIIMessaging& service, double value, std::ios::fmtflags notation,
                      int precision, bool showPoint) {
  if (service.IsInvalidDouble(value)) {
    // An empty field would shift the later columns of the line when the file is read back.
    std::string text = service.GetInvalidDataText();
    return text.empty() ? std::string(kEmptyInvalidDataText) : text;
  }
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.setf(notation, std::ios::floatfield);
  if (showPoint) text.setf(std::ios::showpoint);
  text.precision(precision);
  text << value;
  return text.str();
}

CFieldLine::CFieldLine(CBasicTextHelper& helper, CPelagonASCIIMessaging& service)
    : helper(helper), service(service) {
  helper.ClearLine();
}

void CFieldLine::Field(const std::string& text, int width) {
  if (started && width > 0 && text.size() >= static_cast<std::size_t>(width)) {
    helper.AppendChar(' ');
    helper.AppendString(text);
  } else {
    helper.AppendStringWidth(text, width);
  }
  started = true;
}

void CFieldLine::Text(const std::string& text) {
  helper.AppendString(text);
  started = true;
}

void CFieldLine::Fixed(double value, int decimals, int width) {
  Field(FieldText(service, value, std::ios::fixed, decimals, false), width);
}

void CFieldLine::Scientific(double value, int decimals, int width) {
  Field(FieldText(service, value, std::ios::scientific, decimals, true), width);
}

void CFieldLine::General(double value, int digits, int width) {
  Field(FieldText(service, value, std::ios::fmtflags{}, digits, true), width);
}

void CFieldLine::End() {
  helper.AppendLineTerminator();
  helper.EmitLine();
}

}  // namespace zr12a
