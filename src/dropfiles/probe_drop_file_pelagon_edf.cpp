#include "dropfiles/probe_drop_file_pelagon_edf.h"

#include <iomanip>
#include <sstream>

#include "dropfiles/probe_drop_file_pelagon.h"
#include "foundation/invalid_value.h"

namespace PelagonEDF {

namespace {
constexpr ElementKind S = ElementKind::String, U = ElementKind::UInt, D = ElementKind::Double,
                      B = ElementKind::Boolean;

bool BeginsWith(std::string_view line, std::string_view label) { return line.starts_with(label); }
}  // namespace

const std::array<ElementDescription, FieldCount>& HeaderElements() {
  static const std::array<ElementDescription, FieldCount> elements{{
      {"Raw Data Filename:", "", S},
      {"Units            :", "", S},
      {"Probe Type       :", "", S},
      {"Depth Equation   :", "", S},
      {"Serial Number    :", "Serial #      :", S},
      {"Date of Launch   :", "Date of Launch:", S},
      {"Time of Launch   :", "Time of Launch:", S},
      {"ZR40 Device      :", "", S},
      {"Operations       :", "", S},
      {"Depth Coeff. 1   :", "", D},
      {"Depth Coeff. 2   :", "", D},
      {"Depth Coeff. 3   :", "", D},
      {"Depth Coeff. 4   :", "", D},
      {"Temperature1      :", "Temperature Calibration Coeff. 1 :", D},
      {"Temperature2      :", "Temperature Calibration Coeff. 2 :", D},
      {"Temperature3      :", "Temperature Calibration Coeff. 3 :", D},
      {"Temperature4      :", "", D},
      {"Resistance Calibration Coeff. 1 :", "", D},
      {"Resistance Calibration Coeff. 2 :", "", D},
      {"Resistance Calibration Coeff. 3 :", "", D},
      {"Conductivity1     :", "", D},
      {"Conductivity2     :", "", D},
      {"Conductivity3     :", "", D},
      {"Conductivity4     :", "", D},
      {"Terminal Depth   :", "", D},
      {"Num Info Fields  :", "", U},
      {"Num Data Fields   :", "", U},
      {"Salinity          :", "", D},
      {"Sequence Number  :", "Sequence #    :", S},
      {"Latitude         :  ", "Latitude      :", D},
      {"Longitude        :  ", "Longitude     :", D},
      {"Ocean Depth      :  ", "", D},
      {"Offset from Surface/Keel :  ", "", D},
      {"Probe Sensitivity:", "", D},
      {"Circuit Gain     :", "", D},
      {"AC Scale Factor  :", "", D},
      {"A-to-D Bits Used :", "", D},
      {"Sample Rate      :", "", D},
      {"Gcca1            : ", "", D},
      {"Gcca2            : ", "", D},
      {"Gcca3            : ", "", D},
      {"Gccp1            : ", "", D},
      {"Gccp2            : ", "", D},
      {"Gccp3            : ", "", D},
      {"Gcora1           : ", "", D},
      {"Gcora2           : ", "", D},
      {"Gcora3           : ", "", D},
      {"Gcorp1           : ", "", D},
      {"Gcorp2           : ", "", D},
      {"Gcorp3           : ", "", D},
      {"Gefa1            : ", "", D},
      {"Gefa2            : ", "", D},
      {"Gefa3            : ", "", D},
      {"Gefp1            : ", "", D},
      {"Gefp2            : ", "", D},
      {"Gefp3            : ", "", D},
      {"Gccvfa           : ", "", D},
      {"Gccvfp           : ", "", D},
      {"Gefvfa           : ", "", D},
      {"Gefvfp           : ", "", D},
      {"Fh               : ", "", D},
      {"Fz               : ", "", D},
      {"Declination Real : ", "", D},
      {"Declination Imag : ", "", D},
      {"Probe Area       : ", "", D},
      {"Depth Coeff. 1   :  ", "", D},
      {"Depth Coeff. 2   :  ", "", D},
      {"Depth Coeff. 3   :  ", "", D},
      {"Temp Correction 1: ", "", D},
      {"Temp Correction 2: ", "", D},
      {"Tilt Correct     : ", "", B},
      {"True Heading     : ", "", B},
  }};
  return elements;
}

int CheckHeaderLine(const std::string& line) {
  if (BeginsWith(line, "// This is a ZR40 EXPORT DATA FILE  (EDF)")) return 2;
  if (BeginsWith(line, "// ZR40 EXPORT DATA FILE  (EDF)")) return 3;
  return 0;
}

bool MatchLabel(std::string_view line, std::string_view label, std::size_t& end) {
  const std::size_t colon = label.find(':');
  if (colon == std::string::npos) {
    if (!BeginsWith(line, label)) return false;
    end = label.size();
    return true;
  }
  std::size_t stemLength = colon;
  while (stemLength > 0 && label[stemLength - 1] == ' ') --stemLength;
  if (line.size() < stemLength || line.compare(0, stemLength, label.substr(0, stemLength)) != 0) return false;
  std::size_t p = stemLength;
  while (p < line.size() && line[p] == ' ') ++p;
  const std::size_t restLength = label.size() - colon;
  if (line.size() < p + restLength || line.compare(p, restLength, label.substr(colon, restLength)) != 0) return false;
  end = p + restLength;
  return true;
}

bool IsInvalidDataText(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  const std::string_view trimmed = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  return trimmed == "-99" || trimmed == "//";
}

bool FindLabelledValue(const std::vector<std::string_view>& lines, std::string_view label, std::string& value) {
  if (label.empty()) return false;
  for (const std::string_view line : lines) {
    if (BeginsWith(line, "// Data")) return false;
    if (!BeginsWith(line, label)) continue;
    const std::size_t start = line.find_first_not_of(' ', label.size());
    if (start == std::string_view::npos) return false;
    value = line.substr(start);
    return true;
  }
  return false;
}

void CHeaderFields::Match(const std::vector<std::string_view>& lines) {
  const auto& elements = HeaderElements();
  for (int field = 0; field < FieldCount; ++field) {
    std::string value;
    if (FindLabelledValue(lines, elements[field].label, value)) {
      values[field] = value;
    } else if (FindLabelledValue(lines, elements[field].alternativeLabel, value)) {
      values[field] = value;
      byAlternative[field] = true;
    }
  }
}

// The writer leaves out an XBT calibration coefficient it does not know (or that is zero) and writes a known
// one in general notation, where -99 comes out as "-99": there the text is always a value. Everywhere else it
// writes an unknown value as the invalid-data text, and a real -99 cannot come out as that bare text (a
// terminal depth or length carries its unit, salinity "ppt", Fh, Fz and the XCTD coefficients are written
// in scientific notation, positions as degrees and minutes with a hemisphere) or is no value a probe has (a
// depth equation offset of -99 m, a declination component beyond 1, a negative probe area or sensitivity).
// An XCP gain or temperature correction that prints as exactly -99 in eight digits would read as unknown:
// the file gives no way to tell it from one, and the probe's calibration sheets hold none near it.
bool CHeaderFields::HoldsMinus99AsValue(Field field) const {
  switch (field) {
    case Temperature1:
    case Temperature2:
    case Temperature3:
      return byAlternative[field];  // the XBT label; the XCTD one shares the field and writes -99 for unknown
    case ResistanceCoeff1:
    case ResistanceCoeff2:
    case ResistanceCoeff3:
      return true;
    default:
      return false;
  }
}

double CHeaderFields::AsDouble(Field field) const {
  double value = InvalidValue;
  const std::string& text = values[field];
  if (IsInvalidDataText(text) && !HoldsMinus99AsValue(field)) return value;
  ReadLeadingNumber(text.data(), text.data() + text.size(), value);
  return value;
}

double CHeaderFields::AsPosition(Field field) const {
  double value = InvalidValue;
  ParseLatLonText(values[field], value);
  return value;
}

std::string CHeaderFields::Listing() const {
  std::ostringstream out;
  const auto& elements = HeaderElements();
  for (int field = 0; field < FieldCount; ++field)
    out << std::setw(25) << elements[field].label << values[field] << '\n';
  return out.str();
}

}  // namespace PelagonEDF
