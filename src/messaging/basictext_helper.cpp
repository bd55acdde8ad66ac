#include "messaging/basictext_helper.h"

#include <iomanip>
#include <locale>

#include "dataset/data_set.h"
#include "messaging/basictext.h"

CBasicTextHelper::CBasicTextHelper(CDataSet& dataSet, CBasicTextMessaging& messaging)
    : dataSet(dataSet), messaging(messaging) {
  line.imbue(std::locale::classic());
  LoadServiceSettings();
}

void CBasicTextHelper::LoadServiceSettings() {
  lineTerminator = messaging.GetLineTerminator();
  invalidDataText = messaging.GetInvalidDataText();
}

void CBasicTextHelper::ClearLine() {
  line.str(std::string());
  line.clear();
  textField.clear();
}

void CBasicTextHelper::FlushLine() {
  const std::string text = line.str();
  OutputLine(text);
  ClearLine();
}

void CBasicTextHelper::WriteEmptyLine() {
  ClearLine();
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLine(const std::string& text) {
  ClearLine();
  line << text;
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteTextLine(const char* text) {
  ClearLine();
  line << text;
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelValueLine(const char* label, const std::string& value) {
  ClearLine();
  line << label << value;
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelIntegerLine(const char* label, std::int32_t value) {
  ClearLine();
  line << label << value;
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelDoubleFieldLine(const char* label, int attribute) {
  ClearLine();
  ResetNumberFormat();
  line << label;
  AppendDouble(DoubleAttribute(attribute));
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelDoubleFieldFixedLine(const char* label, int attribute, int precision) {
  ClearLine();
  SetFixedPrecision(precision);
  line << label;
  AppendDouble(DoubleAttribute(attribute));
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelDoubleFieldFixedWidthLine(const char* label, int attribute, int precision,
                                                           int width) {
  ClearLine();
  SetFixedPrecision(precision);
  line << label;
  line.width(width);
  AppendDouble(DoubleAttribute(attribute));
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelDoubleFieldScientificLine(const char* label, int attribute) {
  ClearLine();
  ResetNumberFormat();
  line << label;
  line.setf(std::ios::scientific, std::ios::floatfield);
  AppendDouble(DoubleAttribute(attribute));
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelDoubleFieldScientificPrecisionLine(const char* label, int attribute,
                                                                    int precision) {
  ClearLine();
  SetScientificPrecision(precision);
  line << label;
  AppendDouble(DoubleAttribute(attribute));
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelTextFieldLine(const char* label, int attribute) {
  ClearLine();
  textField.clear();
  dataSet.GetAttributeString(attribute, &textField);
  line << label << textField;
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::WriteLabelBoolFieldLine(const char* label, int attribute) {
  ClearLine();
  line << label;
  AppendBoolField(attribute);
  AppendLineTerminator();
  FlushLine();
}

void CBasicTextHelper::AppendStringWidth(const std::string& text, int width) {
  line.width(width);
  line << text;
}

void CBasicTextHelper::AppendIntegerWidth(std::uint32_t value, int width) {
  line.width(width);
  line << value;
}

void CBasicTextHelper::AppendHexWidth(std::uint32_t value, int width) {
  line << std::hex << std::uppercase << std::setfill('0') << std::setw(width) << value;
  line << std::dec << std::nouppercase << std::setfill(' ');
}

void CBasicTextHelper::AppendDouble(double value) {
  if (messaging.IsInvalidDouble(value)) {
    line << invalidDataText;
    return;
  }
  // Outside fixed notation a precision below 1 means the default of 6, not one digit.
  const std::streamsize precision = line.precision();
  const bool fixed = (line.flags() & std::ios::floatfield) == std::ios::fixed;
  if (!fixed && precision < 1) line.precision(6);
  line << value;
  line.precision(precision);
}

void CBasicTextHelper::AppendDoubleFixed(double value, int precision) {
  SetFixedPrecision(precision);
  AppendDouble(value);
}

void CBasicTextHelper::AppendDoubleFixedWidth(double value, int precision, int width) {
  SetFixedPrecision(precision);
  line.width(width);
  AppendDouble(value);
}

void CBasicTextHelper::AppendDoubleWidth(double value, int width) {
  line.width(width);
  AppendDouble(value);
}

void CBasicTextHelper::AppendDoubleScientificWidth(double value, int precision, int width) {
  SetScientificPrecision(precision);
  line.width(width);
  AppendDouble(value);
}

void CBasicTextHelper::AppendDoubleFieldFixed(int attribute, int precision) {
  AppendDoubleFixed(DoubleAttribute(attribute), precision);
}

void CBasicTextHelper::AppendBoolField(int attribute) {
  bool value = false;
  dataSet.GetAttributeBool(attribute, &value);
  line << (value ? "T" : "F");
}

void CBasicTextHelper::ResetNumberFormat() { line.unsetf(std::ios::floatfield | std::ios::showpoint); }

void CBasicTextHelper::SetFixedPrecision(int precision) {
  line.setf(std::ios::fixed, std::ios::floatfield);
  line.precision(precision);
}

void CBasicTextHelper::SetScientificPrecision(int precision) {
  line.setf(std::ios::scientific, std::ios::floatfield);
  line.precision(precision);
}

double CBasicTextHelper::DoubleAttribute(int attribute) {
  double value = 0.0;
  dataSet.GetAttributeDouble(attribute, &value);
  return value;
}

void CBasicTextSessionHelper::OutputLine(const std::string& text) { session.AddRecord(text); }
