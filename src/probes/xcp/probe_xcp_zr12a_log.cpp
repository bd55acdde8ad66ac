/*
 * Writes an XCP drop as fixed-width text: a labelled header, then one line per record. The public
 * constructor takes the drop apart and delegates to the protected one, which keeps its own copies
 * of the texts and the field but only references to the configuration and the records. WriteBody
 * then calls WriteHeader once and WriteRecordLine for each record in queue order. Both build their
 * text in a string through Put and hand it to the stream in one piece, and both do nothing when
 * the stream has already failed.
 */
#include "probes/xcp/probe_xcp_zr12a_log.h"

#include <utility>

#include "dropfiles/probe_drop_file_constants.h"
#include "foundation/number_text.h"
#include "geomag/magnetic_field.h"
#include "probes/xcp/probe_xcp_configuration.h"
#include "probes/xcp/probe_xcp_drop.h"
#include "probes/xcp/probe_xcp_record.h"

namespace {

// The carriage return is written explicitly, so the stream should be in binary mode; a Windows
// text stream would expand the line feed again and give two carriage returns.
constexpr const char* kEnd = "\r\n";

// One field in a C printf format (C locale), appended to the line.
template <class... Args>
void Put(std::string& line, const char* format, Args... args) {
  // One call must fit in 128 characters with its terminator. The widest header format, the three
  // gains, takes 20 + 25 + 25 = 70.
  char buffer[128];
  FormatC(buffer, sizeof buffer, format, args...);
  line += buffer;
}

constexpr const char* kHeading =
    "    Time     Depth       Temp  North(v)   East(u)      Frot      Area      Verr        Sample     T Pwr"
    "         E Pwr         C Pwr        T Freq        E Freq        C Freq         E Dev         C Dev"
    "        Im Cor        Re Cor"
    "     FreqTemp    FreqEField    FreqHField     DevEField     DevHField     CorrPower    PhaseAngle"
    "         Gcora         Gcorp          Gcca          Gccp          Gefa          Gefp";

// The drop's field; a field typed by hand has no position of its own, so the log's position lines then
// carry the drop's.
CMagneticField FieldWritten(const CXCPProbeDrop& drop) {
  // Works on a copy, so filling in the position leaves the drop's own field as it was.
  CMagneticField written = drop.GetMagneticField();
  if (!written.HasPosition()) {
    written.SetLatitude(drop.GetXCPInformation().GetLatitude());
    written.SetLongitude(drop.GetXCPInformation().GetLongitude());
  }
  return written;
}

}  // namespace

CXCPZR12aDataFile::CXCPZR12aDataFile(const CXCPProbeDrop& drop)
    : CXCPZR12aDataFile(drop.GetXCPInformation().GetDropDateText(), drop.GetXCPInformation().GetDropTimeOfDayText(),
                        drop.GetXCPConfiguration(), FieldWritten(drop), drop.GetXCPProcessing().GetRecords()) {}

CXCPZR12aDataFile::CXCPZR12aDataFile(std::string dateText, std::string timeText,
                                     const CXCPProbeConfiguration& configuration, CMagneticField field,
                                     const std::deque<CXCPRecord>& records)
    : dateText_(std::move(dateText)),
      timeText_(std::move(timeText)),
      configuration_(configuration),
      field_(std::move(field)),
      records_(records) {}

void CXCPZR12aDataFile::WriteBody(std::ostream& out, CProgressDisplay&) {
  WriteHeader(out);
  // No record is filtered out: one marked lost still gets its line, which keeps the time sequence
  // unbroken.
  for (const CXCPRecord& record : records_) WriteRecordLine(out, record);
}

void CXCPZR12aDataFile::WriteHeader(std::ostream& out) const {
  if (!out) return;
  const CXCPCalibration& cal = configuration_.GetCalibration();
  std::string text;
  // Appends to text by reference; the stream sees nothing until the whole header is complete.
  const auto line = [&](const std::string& content) { text += content + kEnd; };
  // The reader tells the air-launched model from the sea one by this name alone.
  const bool air = dynamic_cast<const CXCPProbeConfigurationAir*>(&configuration_) != nullptr;
  line(std::string(" Probe Type = ") + (air ? ProbeNames::kAXCPAir : ProbeNames::kXCP));
  line("       Date = " + dateText_);
  line("       Time = " + timeText_);
  line("");
  line("  Serial #     = " + cal.ProbeSerialNumber);
  std::string l;
  l = "  Latitude     = ";
  Put(l, "%11.5f", field_.GetLatitude());
  line(l);
  l = "  Longitude    = ";
  Put(l, "%11.5f", field_.GetLongitude());
  line(l);
  l = "  Year         = ";
  Put(l, "%11.3f", field_.GetYear());
  line(l);
  l = "  Fh, Fz       = ";
  // The factor is applied to the written value only: an intensity of 20000 appears as
  // 2.00000000e-05.
  Put(l, "%15.8e%15.8e", field_.GetHorizontalIntensity() * 1e-9, field_.GetVerticalIntensity() * 1e-9);
  line(l);
  l = "  Declination  =  (";
  // Written as a complex pair, real part first. The # flag keeps trailing zeros, so 0.5 appears as
  // 0.5000000 and the number of significant digits stays constant.
  Put(l, "%#.7g,%#.7g", field_.GetDeclination().real(), field_.GetDeclination().imag());
  line(l + ")");
  line(std::string("  Tilt Correct =  ") + (configuration_.IsTiltCorrectionEnabled() ? "T" : "F"));
  line(std::string("  True Heading =  ") + (configuration_.UsesTrueNorth() ? "T" : "F"));
  l = "  Probe Area   = ";
  Put(l, "%#10.7g", cal.ProbeArea);
  line(l);
  // The label texts carry their own padding and equals sign, and the order of the rows is the
  // order of the lines in the log.
  const struct {
    const char* label;
    double a, b, c;
  } gains[] = {{"  Gcca         = ", cal.Gcca1, cal.Gcca2, cal.Gcca3},
               {"  Gccp         = ", cal.Gccp1, cal.Gccp2, cal.Gccp3},
               {"  Gcora        = ", cal.Gcora1, cal.Gcora2, cal.Gcora3},
               {"  Gcorp        = ", cal.Gcorp1, cal.Gcorp2, cal.Gcorp3},
               {"  Gefa         = ", cal.Gefa1, cal.Gefa2, cal.Gefa3},
               {"  Gefp         = ", cal.Gefp1, cal.Gefp2, cal.Gefp3}};
  for (const auto& g : gains) {
    l = g.label;
    // Fifteen significant digits keep nearly the full precision of a double, more than the seven
    // used for the other coefficients.
    Put(l, "%#20.15g%#25.15g%#25.15g", g.a, g.b, g.c);
    line(l);
  }
  l = "  Gevf Amp/Phs = ";
  Put(l, "%#10.7g%#19.7g", cal.Gevfa, cal.Gevfp);
  line(l);
  l = "  Gcvf Amp/Phs = ";
  Put(l, "%#10.7g%#19.7g", cal.Gcvfa, cal.Gcvfp);
  line(l);
  l = "  Depth Coef   = ";
  Put(l, "%#10.7g%#15.7g%#19.7g", cal.DepthCoefficient1, cal.DepthCoefficient2, cal.DepthCoefficient3);
  line(l);
  l = "  Temp Correct = ";
  Put(l, "%#.7g%#15.7g", cal.TemperatureCorrection1, cal.TemperatureCorrection2);
  line(l);
  line("");
  line(kHeading);
  line("");
  out << text;
}

void CXCPZR12aDataFile::WriteRecordLine(std::ostream& out, const CXCPRecord& r) {
  if (!out) return;
  const CXCPRawRecord& raw = r.GetRawRecord();
  const CXCPRawRecord& s = r.GetSmoothedRecord();
  std::string l;
  // The field widths add up to 438 characters plus the line end, so a normal line is built without
  // reallocating.
  l.reserve(480);
  Put(l, "%7.1f%10.1f%11.3f", r.GetAcquisitionTime(), r.GetDepth(), r.GetTemperature());
  // Velocities and their error go from m/s to cm/s, so 0.25 is written as 25.00. The area is
  // scaled by 10000, so 0.005 becomes 50.00; the rotation is written as it is.
  Put(l, "%10.2f%10.2f%10.2f%10.2f%10.2f", r.GetVelocityNorthSouth() * 100.0, r.GetVelocityEastWest() * 100.0,
      r.GetRotation(), r.GetEffectiveArea() * 10000.0, r.GetVelocityError() * 100.0);
  // The cast makes the argument match %d, which a variadic call does not convert by itself.
  Put(l, "%14d", static_cast<int>(raw.GetSampleIndex()));
  Put(l, "%14.6e%14.6e%14.6e", raw.GetChannelPowerTemperature(), raw.GetChannelPowerEField(),
      raw.GetChannelPowerHField());
  Put(l, "%#10.6g", raw.GetFrequencyTemperature());
  // The order here is the column order of the log: the remaining raw values, the smoothed ones,
  // then the gains. Moving an entry shifts values under other headings.
  const double general[] = {raw.GetFrequencyEField(),   raw.GetFrequencyHField(),        raw.GetDeviationEField(),
                            raw.GetDeviationHField(),   raw.GetQuadratureComponentEtoH(), raw.GetRealComponentEtoH(),
                            s.GetFrequencyTemperature(), s.GetFrequencyEField(),          s.GetFrequencyHField(),
                            s.GetDeviationEField(),     s.GetDeviationHField(),          s.GetQuadratureComponentEtoH(),
                            s.GetRealComponentEtoH(),   s.GetCorrectionPower(),          s.GetPhaseAngle(),
                            r.GetGcora(),               r.GetGcorp(),                    r.GetGcca(),
                            r.GetGccp(),                r.GetGefa(),                     r.GetGefp()};
  for (const double v : general) Put(l, "%#14.6g", v);
  l += kEnd;
  out << l;
}
