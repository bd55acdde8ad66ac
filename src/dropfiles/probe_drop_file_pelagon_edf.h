#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

// The labelled header fields of an export data file (".edf", versions 2 and 3): each element knows its label
// (and an alternative label) and, once matched against the header lines, holds the text behind it.
namespace PelagonEDF {

enum class ElementKind { String, UInt, Double, Boolean };

// The header fields, in the order in which they are matched and listed.
enum Field {
  RawDataFilename, Units, ProbeType, DepthEquation, SerialNumber, DateOfLaunch, TimeOfLaunch, Device, Operations,
  DepthCoeff1, DepthCoeff2, DepthCoeff3, DepthCoeff4, Temperature1, Temperature2, Temperature3, Temperature4,
  ResistanceCoeff1, ResistanceCoeff2, ResistanceCoeff3, Conductivity1, Conductivity2, Conductivity3,
  Conductivity4, TerminalDepth, NumInfoFields, NumDataFields, Salinity, SequenceNumber, Latitude, Longitude,
  OceanDepth, SurfaceOffset, ProbeSensitivity, CircuitGain, ACScaleFactor, AtoDBitsUsed, SampleRate, Gcca1,
  Gcca2, Gcca3, Gccp1, Gccp2, Gccp3, Gcora1, Gcora2, Gcora3, Gcorp1, Gcorp2, Gcorp3, Gefa1, Gefa2, Gefa3, Gefp1,
  Gefp2, Gefp3, Gccvfa, Gccvfp, Gefvfa, Gefvfp, Fh, Fz, DeclinationReal, DeclinationImag, ProbeArea,
  XCPDepthCoeff1, XCPDepthCoeff2, XCPDepthCoeff3, TempCorrection1, TempCorrection2, TiltCorrect, TrueHeading,
  FieldCount
};

struct ElementDescription {
  const char* label;
  const char* alternativeLabel;  // empty when none
  ElementKind kind;
};

// The element of each field, in field order.
const std::array<ElementDescription, FieldCount>& HeaderElements();

// The format version a first line announces: 2, 3, or 0 when it is no export data file banner.
int CheckHeaderLine(const std::string& line);

// Whether a line begins with a label; the run of blanks before the label's colon may be of any length, so
// files written with either spacing of a label read alike. For the lines the read takes itself (the units and
// the count of data fields); the header field elements and the line before the information fields match their
// labels blank for blank. end: where the label ends in the line.
bool MatchLabel(std::string_view line, std::string_view label, std::size_t& end);

// The texts the exporting side writes for a value it does not have: its invalid-data text ("-99") or "//".
bool IsInvalidDataText(std::string_view text);

// The value text behind label: the first line (before the first "// Data" line) that begins with the label
// byte for byte, blanks included (a label is never looked for inside a line),
// from its first non-blank character after the label. False, value untouched, when there is none or only
// blanks follow the label there.
bool FindLabelledValue(const std::vector<std::string_view>& lines, std::string_view label, std::string& value);

// The header field values of one file.
class CHeaderFields {
 public:
  // Matches every element against the header lines, in field order; an element that matches nothing keeps
  // an empty text.
  void Match(const std::vector<std::string_view>& lines);
  void Reset() {
    values.fill({});
    byAlternative.fill(false);
  }

  const std::string& Text(Field field) const { return values[field]; }
  // The number at the start of the text; the invalid value when there is none or it is the invalid-data
  // text, except in the XBT calibration coefficients, where "-99" is the value -99. Read as a number, the
  // writer's mark for an unknown value would stand as a terminal depth or a coefficient of -99.
  double AsDouble(Field field) const;
  // True only for exactly "T".
  bool AsBoolean(Field field) const { return values[field] == "T"; }
  // Position texts through the position parser; the invalid value when it is refused.
  double AsPosition(Field field) const;

  // One line per element: the label right-aligned in 25 characters and the value text.
  std::string Listing() const;

 private:
  // Whether "-99" in the field is a value the writer wrote, not its mark for an unknown one.
  bool HoldsMinus99AsValue(Field field) const;

  std::array<std::string, FieldCount> values;
  std::array<bool, FieldCount> byAlternative{};  // the value came from the field's alternative label
};

}  // namespace PelagonEDF
