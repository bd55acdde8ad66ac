/*
 * Writes the XCP part of the data file: the header with the probe's parameters, the column
 * headings and one line per sample. The header leaves out a parameter line when one of its values
 * is unset, whereas a sample line keeps all its columns and shows the invalid-data text instead.
 * Both methods ask the service whether to include pre-launch data, and the diagnostic headings and
 * columns depend on that same answer. Each line is built by its own field line object, which must
 * be ended before the next one starts.
 */
#include <algorithm>

#include "dataset/data_set.h"
#include "messaging/basictext_helper.h"
#include "messaging/formats/zr12a_dta.h"
#include "messaging/formats/zr12a_fields.h"
#include "units/units_length.h"

using namespace ProfileAttributes;
using namespace zr12a;

namespace {

constexpr const char* kXCPHeading =
    "    Time     Depth      Temp   North(v)   East(u)     Frot     Area      Verr";
constexpr const char* kXCPDiagnosticHeading =
    "        Sample     T Pwr         E Pwr         C Pwr        T Freq        E Freq        C Freq         "
    "E Dev"
    "         C Dev        Im Cor        Re Cor";

}  // namespace

// Reads year, month and day in turn and gives up at the first that is -1 or too large, leaving the
// caller's year untouched.
bool CZR12aDTASessionXCP::GetDecimalYear(double& year) {
  CDataSet& dataSet = *GetDataSet();
  int y = 0, month = 0, day = 0;
  dataSet.GetAttributeInt(kYear, &y);
  if (y == -1) return false;
  dataSet.GetAttributeInt(kMonth, &month);
  if (month == -1 || month > 12) return false;
  dataSet.GetAttributeInt(kDay, &day);
  if (day == -1 || day > 31) return false;
  // The older unit's count: a common year whatever the year, the day itself included.
  static const int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int dayOfYear = day;
  // Adds the full months before this one: 1 March gives 1 + 31 + 28 = 60, so in 2021 the result is
  // 2021 + 60 / 365, written as 2021.164.
  for (int m = 0; m < month - 1; ++m) dayOfYear += kMonthLengths[m];
  year = y + dayOfYear / 365.0;
  return true;
}

// Shared by the three line writers below. The values are collected and checked before the line
// object exists, so a line that is left out has not touched the helper.
void CZR12aDTASessionXCP::WriteValuesLine(CBasicTextHelper& helper, const char* label, const int* attributes,
                                          int count, bool depth) {
  CZR12aDTAMessaging& service = *DTA();
  // Room for the largest count passed in; a line with more values needs a larger array here.
  double values[3];
  for (int i = 0; i < count; ++i) {
    values[i] = DoubleAttribute(*GetDataSet(), attributes[i]);
    // One unset value drops the whole line, since the remaining values would otherwise move into
    // the wrong columns. The test comes before the conversion to feet, which would change the
    // marker and hide it.
    if (values[i] == kUnsetParameter) return;
    // An invalid value stays unconverted so that the field line still recognises it and writes the
    // invalid-data text.
    if (depth && service.IsEnglishUnits() && !service.IsInvalidDouble(values[i]))
      values[i] = CFeet().ConvertFromBase(values[i]);
  }
  CFieldLine line(helper, service);
  line.Text(label);
  for (int i = 0; i < count; ++i) line.Fixed(values[i], 12, 20);
  line.End();
}

// The array reference in the signature fixes the number of ids at compile time, so the count
// passed on cannot differ from the list.
void CZR12aDTASessionXCP::WriteThreeValueLine(CBasicTextHelper& helper, const char* label,
                                              const int (&attributes)[3]) {
  WriteValuesLine(helper, label, attributes, 3, false);
}

void CZR12aDTASessionXCP::WriteTwoValueLine(CBasicTextHelper& helper, const char* label,
                                            const int (&attributes)[2]) {
  WriteValuesLine(helper, label, attributes, 2, false);
}

// The depth flag makes these coefficients follow the service's unit setting: they are written in
// feet when English units are chosen.
void CZR12aDTASessionXCP::WriteDepthCoefficientLine(CBasicTextHelper& helper, const char* label,
                                                    const int (&attributes)[3]) {
  WriteValuesLine(helper, label, attributes, 3, true);
}

void CZR12aDTASessionXCP::WriteHeaderBlock(CBasicTextHelper& helper) {
  CZR12aDTASession::WriteHeaderBlock(helper);
  CZR12aDTAMessaging& service = *DTA();
  CDataSet& dataSet = *GetDataSet();
  helper.WriteEmptyLine();
  std::string serial;
  dataSet.GetAttributeString(kSerialNumber, &serial);
  helper.WriteLine("  Serial #     = " + serial);
  // Each call opens and ends its own line, so calls can follow one another without sharing state.
  auto valueLine = [&](const char* label, double value, int decimals, int width) {
    CFieldLine line(helper, service);
    line.Text(label);
    line.Fixed(value, decimals, width);
    line.End();
  };
  valueLine("  Latitude     = ", DoubleAttribute(dataSet, kLatitude), 5, 11);
  valueLine("  Longitude    = ", DoubleAttribute(dataSet, kLongitude), 5, 11);
  double year = 0.0;
  if (GetDecimalYear(year)) valueLine("  Year         = ", year, 3, 11);

  const double fh = DoubleAttribute(dataSet, kFh), fz = DoubleAttribute(dataSet, kFz);
  // The two values share a line, so either one being unset leaves out both.
  if (fh != kUnsetParameter && fz != kUnsetParameter) {
    CFieldLine line(helper, service);
    line.Text("  Fh, Fz       = ");
    line.Scientific(fh, 7, 15);
    line.Scientific(fz, 7, 15);
    line.End();
  }
  const double re = DoubleAttribute(dataSet, kDeclinationReal),
               im = DoubleAttribute(dataSet, kDeclinationImaginary);
  // Built as plain text because the pair stands in brackets without column padding; FixedText
  // still replaces an invalid part with the invalid-data text.
  if (re != kUnsetParameter && im != kUnsetParameter)
    helper.WriteLine("  Declination  =  (" + FixedText(re, 7) + "," + FixedText(im, 7) + ")");
  bool flag = false;
  dataSet.GetAttributeBool(kTiltCorrection, &flag);
  helper.WriteLine(std::string("  Tilt Correct = ") + (flag ? "T" : "F"));
  // Reset so that the tilt flag cannot show up as the heading flag if the read leaves the variable
  // alone.
  flag = false;
  dataSet.GetAttributeBool(kTrueHeading, &flag);
  helper.WriteLine(std::string("  True Heading = ") + (flag ? "T" : "F"));
  const double area = DoubleAttribute(dataSet, kProbeArea);
  if (area != kUnsetParameter) valueLine("  Probe Area   = ", area, 4, 10);

  // The three ids of a group are consecutive: the first constant plus 0, 1 and 2. Renumbering a
  // group has to keep that order.
  WriteThreeValueLine(helper, "  Gcca         = ", {kGcca1, kGcca1 + 1, kGcca1 + 2});
  WriteThreeValueLine(helper, "  Gccp         = ", {kGccp1, kGccp1 + 1, kGccp1 + 2});
  WriteThreeValueLine(helper, "  Gcora        = ", {kGcora1, kGcora1 + 1, kGcora1 + 2});
  WriteThreeValueLine(helper, "  Gcorp        = ", {kGcorp1, kGcorp1 + 1, kGcorp1 + 2});
  WriteThreeValueLine(helper, "  Gefa         = ", {kGefa1, kGefa1 + 1, kGefa1 + 2});
  WriteThreeValueLine(helper, "  Gefp         = ", {kGefp1, kGefp1 + 1, kGefp1 + 2});
  WriteTwoValueLine(helper, "  Gevf Amp/Phs = ", {kGevfAmplitude, kGevfPhase});
  WriteTwoValueLine(helper, "  Gcvf Amp/Phs = ", {kGcvfAmplitude, kGcvfPhase});
  WriteDepthCoefficientLine(
      helper, "  Depth Coef   = ", {kDepthCoefficient1, kDepthCoefficient1 + 1, kDepthCoefficient1 + 2});
  WriteTwoValueLine(helper, "  Temp Correct = ", {kTemperatureCorrection1, kTemperatureCorrection2});

  helper.WriteEmptyLine();
  // The diagnostic headings extend the same line. WriteDataLine tests the same setting, and the
  // two must agree or columns and headings no longer match.
  helper.WriteLine(service.IncludePreLaunchData() ? std::string(kXCPHeading) + kXCPDiagnosticHeading
                                                  : std::string(kXCPHeading));
  helper.WriteEmptyLine();
}

// Every column of a value the drop does not have shows the invalid-data text: a missing velocity or depth
// must not read back as a measured 0.
void CZR12aDTASessionXCP::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  using namespace ProfileChannels;
  CZR12aDTAMessaging& service = *DTA();
  double time, depth, temperature, north, east, rotation, area, error;
  // The variables start without a value and most results are not looked at, so this code relies on
  // the readers to store an invalid value when a sample has none.
  GetValue(index, kDropTime, time);
  GetDepth(index, depth);
  GetTemperature(index, temperature);
  GetVelocityValue(index, kVelocityNorthSouth, north);
  GetVelocityValue(index, kVelocityEastWest, east);
  GetValue(index, kRotation, rotation);
  // Scaled only when the read succeeds, so that an invalid value is not multiplied into something
  // that looks measured. An area of 0.0025 is written as 25.00.
  if (GetValue(index, channels::kEffectiveArea, area)) area *= 10000.0;
  GetVelocityValue(index, kVelocityError, error);
  CFieldLine line(helper, service);
  line.Fixed(time, 1, 7);
  line.Fixed(depth, 2, 10);
  line.Fixed(temperature, 3, 11);
  line.Fixed(north, 2, 10);
  line.Fixed(east, 2, 10);
  line.Fixed(rotation, 2, 10);
  line.Fixed(area, 2, 10);
  line.Fixed(error, 2, 10);
  if (service.IncludePreLaunchData()) {
    auto value = [&](int channel) {
      double v;
      GetValue(index, channel, v);
      return v;
    };
    // From here on the order follows the diagnostic heading: the count, three powers, three
    // frequencies, two deviations, then the imaginary part before the real one.
    line.Fixed(value(channels::kSampleCount), 0, 14);
    for (int channel : {channels::kPowerT, channels::kPowerE, channels::kPowerC})
      line.Scientific(value(channel), 6, 14);
    line.General(value(channels::kFrequencyT), 6, 10);
    for (int channel : {channels::kFrequencyE, channels::kFrequencyC, channels::kDeviationE,
                        channels::kDeviationC, channels::kCorrelationImaginary, channels::kCorrelationReal})
      line.General(value(channel), 6, 14);
  }
  line.End();
}
