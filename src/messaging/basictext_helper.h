#pragma once
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

class CBasicTextMessaging;
class CBasicTextSession;
class CDataSet;

// Builds the lines of a text message: pieces (texts, numbers, attributes of the data set) go into a line
// buffer whose number format runs on from piece to piece and line to line, as a standard stream's does in
// the classic locale; the service gives the line terminator, the text written for an invalid value and the
// test of what is invalid. Each finished line goes to OutputLine. GUI thread only.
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
  void AppendLineTerminator() { line << lineTerminator; }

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

  void AppendChar(char c) { line << c; }
  void AppendText(const char* text) { line << text; }
  void AppendString(const std::string& text) { line << text; }
  void AppendStringWidth(const std::string& text, int width);
  void AppendInteger(std::uint32_t value) { line << value; }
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
  void SetPrecision(int precision) { line.precision(precision); }
  void SetUppercase() { line.setf(std::ios::uppercase); }
  void ClearUppercase() { line.unsetf(std::ios::uppercase); }
  void SetShowPoint() { line.setf(std::ios::showpoint); }

 protected:
  virtual void OutputLine(const std::string& text) = 0;

 private:
  double DoubleAttribute(int attribute);

  std::string lineTerminator;
  std::string invalidDataText;
  std::string textField;
  std::ostringstream line;
  CDataSet& dataSet;
  CBasicTextMessaging& messaging;
};

// Every line becomes one record of a session.
class CBasicTextSessionHelper : public CBasicTextHelper {
 public:
  CBasicTextSessionHelper(CDataSet& dataSet, CBasicTextMessaging& messaging, CBasicTextSession& session)
      : CBasicTextHelper(dataSet, messaging), session(session) {}

 protected:
  void OutputLine(const std::string& text) override;

 private:
  CBasicTextSession& session;
};

// Every line is written unchanged to a stream the caller opened.
class CBasicTextFileHelper : public CBasicTextHelper {
 public:
  CBasicTextFileHelper(CDataSet& dataSet, CBasicTextMessaging& messaging, std::ostream& stream)
      : CBasicTextHelper(dataSet, messaging), stream(stream) {}

 protected:
  void OutputLine(const std::string& text) override {
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

 private:
  std::ostream& stream;
};
