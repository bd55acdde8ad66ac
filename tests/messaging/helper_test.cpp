/*
 * Checks the text builder that formats write their lines with, in its session form, which collects
 * records, and its file form, which writes to a stream. Pieces are appended to a pending line and
 * then emitted, while the number format set by one call stays in force for later ones. The cases
 * therefore depend on the order of their steps.
 */
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

#include "messaging/messaging_test_support.h"

namespace {

using messaging_test::CDrop;
using messaging_test::CTestFormat;
using messaging_test::Fixture;

// The format must hold exactly one conversion for a double. Whole numbers passed by the cases
// become doubles at the parameter, so 15 is fit for %e. Text beyond 63 characters would be cut
// off.
std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Each case runs steps on a fresh session line builder and compares the records it produced (the number
// texts against the C library's printf, as the formats' readers see them).
TEST(LineBuilder, PiecesFormatsAndLines) {
  Fixture f;
  auto drop = f.AddDrop("Drop", 5);
  // This is the value that attribute 1018 yields in the cases below. It is exact in binary, so no
  // hidden digits disturb the rounding.
  drop->latitude = 12.375;
  auto session = f.format->FindSession(drop->GetId());
  using Steps = std::function<void(CBasicTextHelper&)>;
  // Each string is one whole record, byte for byte. EmitLine adds no terminator, while the
  // Write...Line calls do.
  struct Case {
    const char* name;
    Steps steps;
    std::vector<std::string> records;
  } cases[] = {
      {"whole line drops pending pieces",
       [](CBasicTextHelper& h) {
         h.AppendText("abc");
         h.WriteTextLine("x");
       },
       {"x\r\n"}},
      {"empty line is the terminator", [](CBasicTextHelper& h) { h.WriteEmptyLine(); }, {"\r\n"}},
      {"flush of nothing is an empty record", [](CBasicTextHelper& h) { h.FlushLine(); }, {""}},
      {"invalid value in a width",
       [](CBasicTextHelper& h) {
         h.AppendDoubleFixedWidth(InvalidValue, 2, 8);
         h.EmitLine();
       },
       {"      //"}},
      {"notation carries over",
       [](CBasicTextHelper& h) {
         h.AppendDoubleFixed(1.5, 3);
         h.AppendChar(' ');
         h.AppendDouble(2);
         h.ResetNumberFormat();
         h.AppendChar(' ');
         h.AppendDouble(2);
         h.EmitLine();
       },
       {"1.500 2.000 2"}},
      {"scientific, upper case",
       [](CBasicTextHelper& h) {
         h.SetScientificPrecision(6);
         h.AppendDouble(15);
         h.SetUppercase();
         h.AppendChar(' ');
         h.AppendDouble(1.5e123);
         h.EmitLine();
       },
       {Printf("%.6e", 15) + " " + Printf("%.6E", 1.5e123)}},
      {"precision 0 means 6 outside fixed",
       [](CBasicTextHelper& h) {
         // The appended number is dropped by the line that follows, but its precision of 0 stays
         // behind. Taken literally it would leave one significant digit; read as 6 it gives
         // 12.375.
         h.AppendDoubleFixed(12.4, 0);
         h.WriteLabelDoubleFieldLine("lat=", 1018);
       },
       {"lat=" + Printf("%g", 12.375) + "\r\n"}},
      {"scientific line keeps the precision",
       [](CBasicTextHelper& h) {
         h.SetFixedPrecision(3);
         h.WriteLabelDoubleFieldScientificLine("s=", 1018);
       },
       {"s=" + Printf("%.3e", 12.375) + "\r\n"}},
      {"hex and width",
       [](CBasicTextHelper& h) {
         // Hex is padded with zeros (00FF) and integers with spaces, and a value wider than its
         // field is kept whole (1234 in width 2). The exponent is expected with a small e although
         // upper case was set at the start.
         h.SetUppercase();
         h.AppendHexWidth(255, 4);
         h.AppendIntegerWidth(7, 3);
         h.AppendHexWidth(0x1234, 2);
         h.AppendDoubleScientificWidth(0.5, 1, 0);
         h.EmitLine();
       },
       {"00FF  71234" + Printf("%.1e", 0.5)}},
      {"unknown attributes",
       [](CBasicTextHelper& h) {
         // The unknown 9999 yields zero, F or an empty text according to the kind of line, and the
         // label is written all the same.
         h.WriteLabelDoubleFieldFixedLine("d=", 9999, 3);
         h.WriteLabelBoolFieldLine("b=", 9999);
         h.WriteLabelBoolFieldLine("b=", 77);
         h.WriteLabelTextFieldLine("t=", 9999);
       },
       {"d=0.000\r\n", "b=F\r\n", "b=T\r\n", "t=\r\n"}},
      {"fixed width and show point",
       [](CBasicTextHelper& h) {
         h.WriteLabelDoubleFieldFixedWidthLine("w=", 1018, 1, 7);
         // Resetting clears the fixed notation but keeps the precision of 1 from the line before,
         // so 2 with its point shown becomes "2." and not "2.00000".
         h.ResetNumberFormat();
         h.SetShowPoint();
         h.AppendDouble(2);
         h.AppendStringWidth("ab", 4);
         h.EmitLine();
       },
       {"w=   12.4\r\n", Printf("%#.1g", 2) + "  ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session->Reset();
    // A new builder for each case, so that no number format leaks from one case into the next; the
    // Reset above does the same for the records.
    CBasicTextSessionHelper helper(*drop, *f.format, *session);
    c.steps(helper);
    std::vector<std::string> records;
    for (const CBasicTextRecord& record : session->GetRecords()) records.emplace_back(record.GetBytes());
    EXPECT_EQ(records, c.records);
  }
}

// A changed terminator reaches an existing builder only when it reloads the service's settings; the file
// variant writes the lines unchanged into its stream.
class CPipeFormat : public CTestFormat {
 public:
  using CTestFormat::CTestFormat;
  std::string GetLineTerminator() override { return terminator; }
  std::string terminator = "\r\n";
};

TEST(LineBuilder, ServiceSettingsAndFileVariant) {
  Fixture f;
  CPipeFormat format(&f.drops);
  CDrop drop("D");
  std::ostringstream file(std::ios::binary);
  // The builder takes over the terminator here and keeps its copy, which is why "b" still ends in
  // \r\n after the format has changed.
  CBasicTextFileHelper helper(drop, format, file);
  helper.WriteTextLine("a");
  format.terminator = "|";
  helper.WriteTextLine("b");
  helper.LoadServiceSettings();
  helper.WriteTextLine("c");
  // Nothing is pending and a flush adds no terminator, so the file still ends with "c|".
  helper.FlushLine();
  EXPECT_EQ(file.str(), "a\r\nb\r\nc|");
}

}  // namespace
