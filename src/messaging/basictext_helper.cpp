/*
 * Puts text messages together line by line: pieces are appended to a shared line buffer, and a
 * flush hands the finished line to the virtual OutputLine, which decides where it goes. The Write
 * methods each make a complete line and first discard whatever was appended but not flushed; the
 * Append methods leave the line open for more pieces. Notation, precision and upper case are state
 * shared by all of them and survive a flush, so the order of calls shapes the numbers. Data lines
 * of fixed values take a faster path through their own buffer, which has to leave the same text
 * and state as the piecewise one.
 */
#include "messaging/basictext_helper.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "dataset/data_set.h"
#include "foundation/number_text.h"
#include "messaging/basictext.h"

CBasicTextHelper::CBasicTextHelper(CDataSet& dataSet, CBasicTextMessaging& messaging)
    : dataSet(dataSet), messaging(messaging) {
  LoadServiceSettings();
}

// The buffer holds any 64-bit value, whose longest text is 20 characters with the sign. Going
// through Put lets a width set beforehand pad the number.
void CBasicTextHelper::PutInteger(std::int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  Put(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

// The unsigned value is widened to 64 bits, so 4294967295 is written as such and not as -1.
void CBasicTextHelper::AppendInteger(std::uint32_t value) { PutInteger(value); }

// The terminator and the invalid text are copied here, so a change in what the service returns
// reaches the lines only after another call.
void CBasicTextHelper::LoadServiceSettings() {
  lineTerminator = messaging.GetLineTerminator();
  invalidDataText = messaging.GetInvalidDataText();
}

// Only the text goes; the number format stays as the last piece left it.
void CBasicTextHelper::ClearLine() {
  line.clear();
  textField.clear();
}

// OutputLine gets a view of the line buffer, which is cleared right after, so an override must use
// or copy the text before it returns.
void CBasicTextHelper::FlushLine() {
  OutputLine(line);
  ClearLine();
}

void CBasicTextHelper::WriteEmptyLine() {
  ClearLine();
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLine(const std::string& text) {
  ClearLine();
  Put(text);
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteTextLine(const char* text) {
  ClearLine();
  Put(text);
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelValueLine(const char* label, const std::string& value) {
  ClearLine();
  Put(label);
  Put(value);
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelIntegerLine(const char* label, std::int32_t value) {
  ClearLine();
  Put(label);
  PutInteger(value);
  AppendLineTerminator();
  FlushLine();
}

// The general notation comes back, but the precision is whatever an earlier call set.
void CBasicTextHelper::WriteLabelDoubleFieldLine(const char* label, int attribute) {
  ClearLine();
  ResetNumberFormat();
  Put(label);
  AppendDouble(DoubleAttribute(attribute));
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelDoubleFieldFixedLine(const char* label, int attribute, int precision) {
  ClearLine();
  SetFixedPrecision(precision);
  Put(label);
  AppendDouble(DoubleAttribute(attribute));
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelDoubleFieldFixedWidthLine(const char* label, int attribute, int precision,
                                                           int width) {
  ClearLine();
  SetFixedPrecision(precision);
  Put(label);
  // Set only after the label, because Put uses the width up on the next piece and would pad the
  // label instead of the number.
  this->width = width;
  AppendDouble(DoubleAttribute(attribute));
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelDoubleFieldScientificLine(const char* label, int attribute) {
  ClearLine();
  ResetNumberFormat();
  Put(label);
  // The precision is not touched here; if it is below 1, AppendDouble writes six digits.
  notation = 'e';
  AppendDouble(DoubleAttribute(attribute));
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelDoubleFieldScientificPrecisionLine(const char* label, int attribute,
                                                                    int precision) {
  ClearLine();
  SetScientificPrecision(precision);
  Put(label);
  AppendDouble(DoubleAttribute(attribute));
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelTextFieldLine(const char* label, int attribute) {
  ClearLine();
  textField.clear();
  dataSet.GetAttributeString(attribute, &textField);
  Put(label);
  Put(textField);
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelBoolFieldLine(const char* label, int attribute) {
  ClearLine();
  Put(label);
  AppendBoolField(attribute);
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteFixedValuesLine(std::string_view separator,
                                            std::initializer_list<std::pair<double, int>> values, const char* tail) {
  ClearLine();
  // A width still set, a point always shown or a precision past the usual buffer: piece by piece.
  bool plain = width == 0 && !showPoint;
  // More than 64 decimals could outgrow the space reckoned per value below.
  for (const auto& value : values) plain = plain && value.second <= 64;
  if (!plain) {
    bool first = true;
    for (const auto& [value, decimals] : values) {
      if (!first) AppendString(separator);
      first = false;
      AppendDoubleFixed(value, decimals);
    }
    if (tail) {
      AppendString(separator);
      AppendText(tail);
    }
    AppendLineTerminator();
    FlushLine();
    return;
  }
  const std::string_view tailText = tail ? std::string_view(tail) : std::string_view();
  // Room for every piece: a fixed notation of up to 64 decimals of any double takes at most 309 + 66 characters.
  std::size_t room = lineTerminator.size() + separator.size() + tailText.size();
  // Each value gets 380 characters or the length of the invalid text if that is longer. Three
  // values with a one-character separator, a two-character terminator, a two-character invalid
  // text and no tail reserve 2 + 1 + 3 * 381 = 1146.
  room += values.size() * (separator.size() + std::max<std::size_t>(invalidDataText.size(), 380));
  // The buffer only grows, so after the first lines there is usually no allocation; its size says
  // nothing of the length of the current line.
  if (dataLine.size() < room) dataLine.resize(room);
  char* const start = dataLine.data();
  char* at = start;
  const auto put = [&at](std::string_view text) { at = std::copy(text.begin(), text.end(), at); };
  bool first = true;
  for (const auto& [value, decimals] : values) {
    if (!first) put(separator);
    first = false;
    // Set for an invalid value too, as AppendDoubleFixed does, so that later pieces find the same
    // precision whichever path ran.
    precision = decimals;
    if (messaging.IsInvalidDouble(value))
      put(invalidDataText);
    else
      at += FormatStreamDouble(at, static_cast<std::size_t>(start + room - at), value, 'f', decimals, false, upperCase);
  }
  // Without values the piecewise path would not have switched to fixed notation either.
  if (values.size() > 0) notation = 'f';
  if (tail) {
    put(separator);
    put(tailText);
  }
  put(lineTerminator);
  OutputLine(std::string_view(start, static_cast<std::size_t>(at - start)));
}

void CBasicTextHelper::AppendStringWidth(std::string_view text, int width) {
  this->width = width;
  Put(text);
}

void CBasicTextHelper::AppendIntegerWidth(std::uint32_t value, int width) {
  this->width = width;
  PutInteger(value);
}

// Upper-case digits, zeros in front; the upper case goes off afterwards.
void CBasicTextHelper::AppendHexWidth(std::uint32_t value, int width) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, 16);
  const std::size_t size = static_cast<std::size_t>(result.ptr - digits);
  for (char* d = digits; d != result.ptr; ++d)
    if (*d >= 'a' && *d <= 'f') *d = static_cast<char>(*d - 'a' + 'A');
  // The digits go into the line without Put, so the width has to be used up here or it would pad
  // the next piece.
  this->width = 0;
  // The value 0xAB in a width of 4 gives 00AB, while 0x12345 stays 12345: a number too long for
  // its width is never cut.
  if (width > 0 && size < static_cast<std::size_t>(width)) line.append(width - size, '0');
  line.append(digits, size);
  upperCase = false;
}

void CBasicTextHelper::AppendDouble(double value) {
  if (messaging.IsInvalidDouble(value)) {
    // The invalid text is padded like a number, so columns of a fixed width stay aligned.
    Put(invalidDataText);
    return;
  }
  // Outside fixed notation a precision below 1 means the default of 6, not one digit.
  const int digits = notation != 'f' && precision < 1 ? 6 : precision;
  // The local buffer leaves 400 characters for the number, enough for 64 decimals of any double;
  // higher precisions take the path that returns a string.
  if (digits > 64) {
    Put(StreamDoubleText(value, notation, digits, showPoint, upperCase));
    return;
  }
  // The digits go in behind room for the padding, so that the field joins the line in one piece.
  constexpr std::size_t kRoom = 32;
  char buffer[kRoom + 400];
  char* const text = buffer + kRoom;
  const std::size_t length =
      FormatStreamDouble(text, sizeof buffer - kRoom, value, notation, digits, showPoint, upperCase);
  const std::size_t pad = width > 0 && length < static_cast<std::size_t>(width) ? width - length : 0;
  // The room in front holds 32 spaces at most. Put does wider padding itself, which works because
  // the width is still set at this point.
  if (pad > kRoom) {
    Put(std::string_view(text, length));
    return;
  }
  // The spaces are filled in backwards from the first digit. For 3.5 with two decimals and a width
  // of 8, the text 3.50 has length 4, so four spaces go in front and eight characters are
  // appended.
  for (std::size_t i = 1; i <= pad; ++i) text[-static_cast<std::ptrdiff_t>(i)] = ' ';
  width = 0;
  line.append(text - pad, length + pad);
}

// The fixed notation and this precision stay in force for later numbers, not just for this one.
void CBasicTextHelper::AppendDoubleFixed(double value, int precision) {
  SetFixedPrecision(precision);
  AppendDouble(value);
}

void CBasicTextHelper::AppendDoubleFixedWidth(double value, int precision, int width) {
  SetFixedPrecision(precision);
  this->width = width;
  AppendDouble(value);
}

void CBasicTextHelper::AppendDoubleWidth(double value, int width) {
  this->width = width;
  AppendDouble(value);
}

void CBasicTextHelper::AppendDoubleScientificWidth(double value, int precision, int width) {
  SetScientificPrecision(precision);
  this->width = width;
  AppendDouble(value);
}

void CBasicTextHelper::AppendDoubleFieldFixed(int attribute, int precision) {
  AppendDoubleFixed(DoubleAttribute(attribute), precision);
}

void CBasicTextHelper::AppendBoolField(int attribute) {
  bool value = false;
  dataSet.GetAttributeBool(attribute, &value);
  Put(value ? "T" : "F");
}

// Precision and upper case are kept. After SetFixedPrecision(2) and this call, 1234.5 has two
// significant digits and comes out as 1.2e+03.
void CBasicTextHelper::ResetNumberFormat() {
  notation = 'g';
  showPoint = false;
}

void CBasicTextHelper::SetFixedPrecision(int value) {
  notation = 'f';
  precision = value;
}

void CBasicTextHelper::SetScientificPrecision(int value) {
  notation = 'e';
  precision = value;
}

double CBasicTextHelper::DoubleAttribute(int attribute) {
  // If the data set leaves the variable untouched, 0.0 is returned and goes through the same test
  // for invalid values as a measured one.
  double value = 0.0;
  dataSet.GetAttributeDouble(attribute, &value);
  return value;
}

// Called once per flush, so a line flushed without its terminator makes a record without one.
void CBasicTextSessionHelper::OutputLine(std::string_view text) { session.AddRecord(text); }
