#pragma once
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CBasicTextMessaging;
class CBasicTextSession;
class CDataSet;

// Builds the lines of a text message: pieces (texts, numbers, attributes of the data set) go into a line
// buffer whose number format runs on from piece to piece and line to line, as a standard stream's does in
// the classic locale (a width set applies to the next piece alone); the service gives the line terminator,
// the text written for an invalid value and the test of what is invalid. Each finished line goes to
// OutputLine. Numbers are formatted into the buffer directly, without a stream. GUI thread only.
class CBasicTextHelper {
 public:
  CBasicTextHelper(CDataSet& dataSet, CBasicTextMessaging& messaging);
  virtual ~CBasicTextHelper() = default;
  CBasicTextHelper(const CBasicTextHelper&) = delete;
  CBasicTextHelper& operator=(const CBasicTextHelper&) = delete;

  void LoadServiceSettings();

  void ClearLine();
  void FlushLine();
  void EmitLine() { FlushLine(); }
  void AppendLineTerminator() { Put(lineTerminator); }

  void WriteEmptyLine();
  void WriteLine(const std::string& text);
  void WriteTextLine(const char* text);
  void WriteLabelValueLine(const char* label, const std::string& value);
  void WriteLabelIntegerLine(const char* label, std::int32_t value);
  void WriteLabelDoubleFieldLine(const char* label, int attribute);
  void WriteLabelDoubleFieldFixedLine(const char* label, int attribute, int precision);
  void WriteLabelDoubleFieldFixedWidthLine(const char* label, int attribute, int precision, int width);
  void WriteLabelDoubleFieldScientificLine(const char* label, int attribute);
  void WriteLabelDoubleFieldScientificPrecisionLine(const char* label, int attribute, int precision);
  void WriteLabelTextFieldLine(const char* label, int attribute);
  void WriteLabelBoolFieldLine(const char* label, int attribute);
  void AppendChar(char c) { Put(std::string_view(&c, 1)); }
  void AppendText(const char* text) { Put(text); }
  void AppendString(std::string_view text) { Put(text); }
  void AppendStringWidth(std::string_view text, int width);
  void AppendInteger(std::uint32_t value);
  void AppendIntegerWidth(std::uint32_t value, int width);
  void AppendHexWidth(std::uint32_t value, int width);
  void AppendDouble(double value);
  void AppendDoubleFixed(double value, int precision);
  void AppendDoubleFixedWidth(double value, int precision, int width);
  void AppendDoubleWidth(double value, int width);
  void AppendDoubleScientificWidth(double value, int precision, int width);
  void AppendDoubleFieldFixed(int attribute, int precision);
  void AppendBoolField(int attribute);

  void ResetNumberFormat();
  void SetFixedPrecision(int precision);
  void SetScientificPrecision(int precision);
  void SetPrecision(int value) { precision = value; }
  void SetUppercase() { upperCase = true; }
  void ClearUppercase() { upperCase = false; }
  void SetShowPoint() { showPoint = true; }

 protected:
  virtual void OutputLine(std::string_view text) = 0;

 private:
  // The ASCII family's sessions write their data lines through WriteFixedValuesLine.
  friend class CPelagonASCIISession;
  // A data line: the values in fixed notation, each with its decimals, joined by the separator, then the
  // separator and the tail when there is one, and the line terminator, as those pieces appended one by one
  // make it (the number format left as they leave it). Made in one buffer: a drop writes a line a record, and
  // the pieces appended one by one were a fifth of a file's writing.
  void WriteFixedValuesLine(std::string_view separator, std::initializer_list<std::pair<double, int>> values,
                            const char* tail);
  double DoubleAttribute(int attribute);
  // The piece, right-aligned in the width set before it (which it uses up).
  void Put(std::string_view text) {
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) line.append(width - text.size(), ' ');
    width = 0;
    line.append(text);
  }
  void PutInteger(std::int64_t value);

  std::string lineTerminator;
  std::string invalidDataText;
  std::string textField;
  std::string line;
  std::vector<char> dataLine;  // WriteFixedValuesLine's buffer, kept from line to line
  // The stream's number format: 'g' when neither fixed nor scientific.
  char notation = 'g';
  bool showPoint = false;
  bool upperCase = false;
  int precision = 6;
  int width = 0;
  CDataSet& dataSet;
  CBasicTextMessaging& messaging;
};

// Every line becomes one record of a session.
class CBasicTextSessionHelper : public CBasicTextHelper {
 public:
  CBasicTextSessionHelper(CDataSet& dataSet, CBasicTextMessaging& messaging, CBasicTextSession& session)
      : CBasicTextHelper(dataSet, messaging), session(session) {}

 protected:
  void OutputLine(std::string_view text) override;

 private:
  CBasicTextSession& session;
};

// Every line is written unchanged to a stream the caller opened.
class CBasicTextFileHelper : public CBasicTextHelper {
 public:
  CBasicTextFileHelper(CDataSet& dataSet, CBasicTextMessaging& messaging, std::ostream& stream)
      : CBasicTextHelper(dataSet, messaging), stream(stream) {}

 protected:
  void OutputLine(std::string_view text) override {
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

 private:
  std::ostream& stream;
};
