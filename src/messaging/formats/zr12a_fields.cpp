/*
 * Formats values and texts as right-aligned columns and puts the invalid-data text where a value
 * is invalid. A line object clears the helper's line when constructed, appends its columns in call
 * order and emits the line in End, so only one may be open on a helper at a time.
 */
#include "messaging/formats/zr12a_fields.h"

#include <cstddef>

#include "foundation/number_text.h"
#include "messaging/basictext_helper.h"
#include "messaging/formats/pelagon_ascii.h"

namespace zr12a {

namespace {
// An empty field would shift the later columns of the line when the file is read back.
std::string InvalidFieldText(CPelagonASCIIMessaging& service) {
  std::string text = service.GetInvalidDataText();
  return text.empty() ? std::string(kEmptyInvalidDataText) : text;
}
}  // namespace

std::string FieldText(CPelagonASCIIMessaging& service, double value, std::ios::fmtflags notation,
                      int precision, bool showPoint) {
  if (service.IsInvalidDouble(value)) return InvalidFieldText(service);
  const std::ios::fmtflags field = notation & std::ios::floatfield;
  const char letter = field == std::ios::fixed ? 'f' : field == std::ios::scientific ? 'e' : 'g';
  return StreamDoubleText(value, letter, precision, showPoint);
}

CFieldLine::CFieldLine(CBasicTextHelper& helper, CPelagonASCIIMessaging& service)
    : helper(helper), service(service) {
  helper.ClearLine();
}

void CFieldLine::Field(std::string_view text, int width) {
  // A text of 10 characters in a column of 10 would touch its neighbour, so it gets one blank and
  // takes 11. The first field of a line has nothing to its left and skips this.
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

void CFieldLine::Number(double value, char notation, int precision, bool showPoint, int width) {
  if (service.IsInvalidDouble(value)) {
    Field(InvalidFieldText(service), width);
    return;
  }
  // Up to 64 decimals the buffer holds any double: the largest has 309 digits in fixed notation,
  // 375 characters with sign, point and decimals, and 400 are kept.
  if (precision > 64) {
    Field(StreamDoubleText(value, notation, precision, showPoint), width);
    return;
  }
  // The digits go in behind room for the padding (or the one blank), so that the field joins the line in one
  // piece.
  constexpr std::size_t kRoom = 32;
  char buffer[kRoom + 400];
  char* const text = buffer + kRoom;
  const std::size_t length =
      FormatStreamDouble(text, sizeof buffer - kRoom, value, notation, precision, showPoint, false);
  const auto columns = static_cast<std::size_t>(width > 0 ? width : 0);
  // In a column of 10, 7 characters get 3 blanks, while 10 or more get one blank unless the line
  // is still empty. A width of 0 adds none.
  const std::size_t pad = length < columns ? columns - length : started && columns > 0 ? 1 : 0;
  if (pad > kRoom) {
    Field(std::string_view(text, length), width);
    return;
  }
  // Fills backwards from the first digit, which is why pad may not exceed kRoom.
  for (std::size_t i = 1; i <= pad; ++i) text[-static_cast<std::ptrdiff_t>(i)] = ' ';
  helper.AppendString(std::string_view(text - pad, length + pad));
  started = true;
}

void CFieldLine::Fixed(double value, int decimals, int width) { Number(value, 'f', decimals, false, width); }

void CFieldLine::Scientific(double value, int decimals, int width) { Number(value, 'e', decimals, true, width); }

void CFieldLine::General(double value, int digits, int width) { Number(value, 'g', digits, true, width); }

void CFieldLine::End() {
  helper.AppendLineTerminator();
  helper.EmitLine();
}

}  // namespace zr12a
