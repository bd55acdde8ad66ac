#include "messaging/formats/zr12a_dta.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <memory>
#include <sstream>

#include "dataset/data_set.h"
#include "dataset/data_set_manager.h"
#include "dataset/data_wrapper.h"
#include "dropfiles/probe_drop_file_constants.h"
#include "messaging/basictext_helper.h"
#include "messaging/formats/zr12a_fields.h"
#include "units/units_length.h"

using namespace ProfileAttributes;
using zr12a::CFieldLine;

namespace {

inline constexpr int kDTAXBPSensitivity = 5100;
// Acquisition times of the XBP drop's full and reduced records.
inline constexpr int kAcquisitionTime = 0, kXBPReducedAcquisitionTime = 5012;

// Celsius to Fahrenheit for a valid value; an invalid one stays invalid.
double Fahrenheit(CPelagonASCIIMessaging& service, double celsius) {
  return service.IsInvalidDouble(celsius) ? celsius : CFahrenheit().ConvertFromBase(celsius);
}

// The rate of the records whose acquisition times the column holds, samples per second: their number over
// the time they span, to the nearest whole sample; 0 when fewer than two records tell it.
double RecordRate(CDataSet& dataSet, int timeChannel) {
  CDataWrapper* column = dataSet.GetDataWrapper(timeChannel);
  if (!column || column->GetRecordCount() < 2) return 0.0;
  const unsigned last = column->GetRecordCount() - 1;
  double first = column->GetValueAt(0), end = column->GetValueAt(last);
  if (column->IsMissing(&first) || column->IsMissing(&end) || !(end > first)) return 0.0;
  return std::round(last / (end - first));
}

// "Output Rate   = " and the rate of the lines that follow in kilosamples per second, three digits as
// "16.0"; the reader times the lines by it. Without a rate to tell, the text the rate has by default.
std::string OutputRateLine(double samplesPerSecond, const char* fallback) {
  if (!(samplesPerSecond > 0.0)) return std::string("Output Rate   = ") + fallback;
  char text[64];
  std::snprintf(text, sizeof text, "Output Rate   = %#.3g ksps", samplesPerSecond / 1000.0);
  return text;
}

}  // namespace

// ---- Service

CZR12aDTAMessaging::CZR12aDTAMessaging(CDataSetManager* manager) : manager(manager) { Follow(manager); }

CZR12aDTAMessaging::~CZR12aDTAMessaging() { DestroyWindow(); }

CBasicTextMessaging::SessionPtr CZR12aDTAMessaging::CreateSession(std::uint32_t dataSetId) {
  return CreateProbeFamilySession<CZR12aDTASessionXBT, CZR12aDTASessionXBTAir, CZR12aDTASessionXSV,
                                  CZR12aDTASessionXCTD, CZR12aDTASessionXCP, CZR12aDTASessionXBP>(
      this, manager, dataSetId);
}

// ---- Common header

CZR12aDTASession::CZR12aDTASession(CZR12aDTAMessaging* service, CDataSet* dataSet)
    : CPelagonASCIISession(service, dataSet), dtaService(service) {}

void CZR12aDTASession::WriteHeaderBlock(CBasicTextHelper& helper) {
  helper.WriteLine(" Probe Type = " + GetProbeTypeText());
  helper.WriteLine("       Date = " + GetLaunchDateText());
  helper.WriteLine("       Time = " + GetLaunchTimeText());
}

std::string CZR12aDTASession::GetLaunchDateText() {
  return DateTimeText(*GetDataSet(), {kYear, kMonth, kDay}, {4, 2, 2}, '/');
}

std::string CZR12aDTASession::GetLaunchTimeText() {
  return DateTimeText(*GetDataSet(), {kHour, kMinute, kSecond}, {2, 2, 2}, ':');
}

// The reader of these files picks the probe section by this text, so every family that has a section
// names itself here, XBP included.
std::string CZR12aDTASession::GetProbeTypeText() {
  CDataSet& dataSet = *GetDataSet();
  if (BoolAttribute(dataSet, kXBT))
    return TextAttribute(dataSet, kProbeFamily) + " " + TextAttribute(dataSet, kProbeTypeName);
  if (BoolAttribute(dataSet, kXBTAir)) return "AXBT";
  if (BoolAttribute(dataSet, kXSV)) return TextAttribute(dataSet, kProbeTypeName);
  if (BoolAttribute(dataSet, kXCTD)) return "TSK XCTD";
  if (BoolAttribute(dataSet, kXCP)) {
    // The family name alone would open an air-launched drop again as a sea XCP.
    const std::string model = TextAttribute(dataSet, kProbeTypeName);
    return model == ProbeNames::kAXCPAir ? model : TextAttribute(dataSet, kProbeFamily);
  }
  if (BoolAttribute(dataSet, kXBP)) return "XBP";
  return {};
}

std::string CZR12aDTASession::FixedText(double value, int decimals) {
  return zr12a::FieldText(*dtaService, value, std::ios::fixed, decimals, false);
}

// ---- XBT

namespace {
constexpr const char* kXBTHeading = "    Time     Depth   Resistance    (C)       (F) ";
constexpr const char* kXBTCalibratedHeading = "    Time     Depth      Cal_Res  Cal_Temp(C) Cal_Temp(F) ";
constexpr const char* kXBTBothHeading =
    "    Time     Depth   Resistance   Cal_Res   Temp(C)  Cal_Temp(C)  Temp(F)  Cal_Temp(F) ";
}  // namespace

std::string CZR12aDTASessionXBT::GetCoefficientText(int attribute) {
  const double value = DoubleAttribute(*GetDataSet(), attribute);
  if (value == 0.0 || DTA()->IsInvalidDouble(value)) return "0.0";
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << value;
  return text.str();
}

void CZR12aDTASessionXBT::WriteHeaderBlock(CBasicTextHelper& helper) {
  CZR12aDTASession::WriteHeaderBlock(helper);
  CZR12aDTAMessaging& service = *DTA();
  if (service.IncludeCalibrationIdentifier()) {
    const char* phrase = service.IsXBTCalibratedOnly() ? " Calibrated Temperature"
                         : service.IsXBTCalibratedAndUncalibrated()
                             ? " Both Calibrated and Uncalibrated Temperature"
                             : nullptr;
    if (phrase) {
      helper.WriteEmptyLine();
      helper.WriteLine(std::string("Operations       :  ") + phrase);
    }
  }
  if (service.IncludeCalibrationCoefficients()) {
    helper.WriteEmptyLine();
    for (const auto& [label, id] : kXBTCalibrationCoefficients) {
      const std::string text = GetCoefficientText(id);
      if (text != "0.0") helper.WriteLine(label + text);
    }
    helper.WriteLine("Thermistor Serial Number    :  " + TextAttribute(*GetDataSet(), kThermistorText));
  }
  helper.WriteEmptyLine();
  // Calibrated values stand under calibrated labels: under the plain heading a file without the Operations line
  // would pass its calibrated values for raw ones, and the drop read back would be calibrated a second time.
  helper.WriteLine(service.IsXBTCalibratedAndUncalibrated() ? kXBTBothHeading
                   : service.IsXBTCalibratedOnly()          ? kXBTCalibratedHeading
                                                            : kXBTHeading);
  helper.WriteEmptyLine();
}

void CZR12aDTASessionXBT::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  using namespace ProfileChannels;
  CZR12aDTAMessaging& service = *DTA();
  const bool both = service.IsXBTCalibratedAndUncalibrated();
  const bool calibratedOnly = !both && service.IsXBTCalibratedOnly();
  // Only the columns the line shows are read.
  double time, depth, resistance = 0.0, calibratedResistance = 0.0, temperature = 0.0, calibrated = 0.0;
  GetDropTime(index, time);
  GetDepth(index, depth);
  if (!calibratedOnly) GetResistance(index, resistance);
  if (both || calibratedOnly) GetCalibratedResistance(index, calibratedResistance);
  // Degrees Celsius whatever the units; the Fahrenheit columns follow from them.
  if (!calibratedOnly)
    GetValue(index,
             service.IsDataFormatNoiseReduced() ? kTemperatureNoiseReduced
             : service.IsDataFormatAveraged()   ? kTemperatureAveraged
                                                : kTemperature,
             temperature);
  if (both || calibratedOnly)
    GetValue(index,
             service.IsDataFormatNoiseReduced() ? kTemperatureCalNoiseReduced
             : service.IsDataFormatAveraged()   ? kTemperatureCalAveraged
                                                : kTemperatureCal,
             calibrated);
  CFieldLine line(helper, service);
  line.Fixed(time, 1, 7);
  line.Fixed(depth, 1, 10);
  if (both) {
    line.Fixed(resistance, 0, 11);
    line.Fixed(calibratedResistance, 0, 11);
    line.Fixed(temperature, 2, 10);
    line.Fixed(calibrated, 2, 10);
    line.Fixed(Fahrenheit(service, temperature), 2, 10);
    line.Fixed(Fahrenheit(service, calibrated), 2, 10);
  } else if (calibratedOnly) {
    line.Fixed(calibratedResistance, 0, 11);
    line.Fixed(calibrated, 2, 10);
    line.Fixed(Fahrenheit(service, calibrated), 2, 10);
  } else {
    line.Fixed(resistance, 0, 11);
    line.Fixed(temperature, 2, 10);
    line.Fixed(Fahrenheit(service, temperature), 2, 10);
  }
  line.End();
}

// ---- Air-launched XBT

void CZR12aDTASessionXBTAir::WriteHeaderBlock(CBasicTextHelper& helper) {
  CZR12aDTASession::WriteHeaderBlock(helper);
  helper.WriteEmptyLine();
  helper.WriteLine("    Time     Depth    Frequency    (C)       (F) ");
  helper.WriteEmptyLine();
}

void CZR12aDTASessionXBTAir::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  using namespace ProfileChannels;
  CZR12aDTAMessaging& service = *DTA();
  double time, depth, frequency, temperature;
  GetDropTime(index, time);
  GetDepth(index, depth);
  GetFrequency(index, frequency);
  GetValue(index,
           service.IsDataFormatNoiseReduced() ? kTemperatureNoiseReduced
           : service.IsDataFormatAveraged()   ? kTemperatureAveraged
                                              : kTemperature,
           temperature);
  CFieldLine line(helper, service);
  line.Fixed(time, 1, 7);
  line.Fixed(depth, 1, 10);
  line.Fixed(frequency, 3, 11);
  line.Fixed(temperature, 2, 10);
  line.Fixed(Fahrenheit(service, temperature), 2, 10);
  line.End();
}

// ---- XSV

double CZR12aDTASessionXSV::GetTolerance() { return DTA()->GetToleranceSoundVelocity(); }

void CZR12aDTASessionXSV::WriteHeaderBlock(CBasicTextHelper& helper) {
  CZR12aDTASession::WriteHeaderBlock(helper);
  helper.WriteEmptyLine();
  helper.WriteLine("    Time     Depth    Frequency    Speed Of Sound");
  helper.WriteEmptyLine();
}

void CZR12aDTASessionXSV::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  double time, depth, frequency, soundVelocity;
  GetDropTime(index, time);
  GetDepth(index, depth);
  GetFrequency(index, frequency);
  GetSoundVelocity(index, soundVelocity);
  CFieldLine line(helper, *DTA());
  line.Fixed(time, 1, 7);
  line.Fixed(depth, 1, 10);
  line.Fixed(frequency, 3, 12);
  line.Fixed(soundVelocity, 3, 16);
  line.End();
}

// ---- XCTD

void CZR12aDTASessionXCTD::WriteHeaderBlock(CBasicTextHelper& helper) {
  CZR12aDTASession::WriteHeaderBlock(helper);
  helper.WriteEmptyLine();
  helper.WriteLine("  Frame#             Data               CRC   Depth    Temp     Cond   Salinity");
  helper.WriteEmptyLine();
}

void CZR12aDTASessionXCTD::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  CZR12aDTAMessaging& service = *DTA();
  CDataSet& dataSet = *GetDataSet();
  std::int64_t frame = index;
  if (!service.IncludePreLaunchData()) {
    const int launch = IntAttribute(dataSet, kLaunchIndex);
    if (launch == -1)
      frame = 0;
    else if (static_cast<std::int64_t>(index) >= launch)
      frame = static_cast<std::int64_t>(index) - launch;
  }
  int word = 0;
  dataSet.GetIndexedAttributeInt(zr12a::kXCTDFrameWord, static_cast<int>(index), &word);
  const auto bits = static_cast<std::uint32_t>(word);
  std::string digits(32, '0');
  for (int p = 0; p < 32; ++p)
    if ((bits >> (31 - p)) & 1u) digits[static_cast<std::size_t>(p)] = '1';

  // A missing depth or salinity is written as missing, never as a plausible 0.
  double depth, temperature, conductivity, salinity;
  GetDepth(index, depth);
  GetTemperature(index, temperature);
  GetConductivity(index, conductivity);
  GetSalinity(index, salinity);
  CFieldLine line(helper, service);
  line.Field(std::to_string(frame), 7);
  line.Field(digits, 33);
  line.Text(" *");
  line.Fixed(depth, 1, 9);
  line.Fixed(temperature, 2, 9);
  line.Fixed(conductivity, 2, 9);
  line.Fixed(salinity, 2, 9);
  line.End();
}

// ---- XBP

// The reader takes the column heading by its two leading blanks and passes over one line after it, so the
// heading has them and an empty line follows it.
void CZR12aDTASessionXBP::WriteXBPHeader(CBasicTextHelper& helper, std::uint32_t mode) {
  CZR12aDTASession::WriteHeaderBlock(helper);
  CDataSet& dataSet = *GetDataSet();
  helper.WriteLine("Serial Number = " + TextAttribute(dataSet, kSerialNumber));
  helper.WriteLine("Sensitivity   = " + FixedText(DoubleAttribute(dataSet, kDTAXBPSensitivity), 1));
  // The reduced records are kept at the drop's reduced rate, not a tenth of its sample rate, and the lines carry
  // no times: a fixed rate would give a drop read back from the file wrong drop times and depths.
  if (mode == 1)
    helper.WriteLine(OutputRateLine(RecordRate(dataSet, kXBPReducedAcquisitionTime), "1.60 ksps"));
  else if (mode == 2)
    helper.WriteLine(OutputRateLine(RecordRate(dataSet, kAcquisitionTime), "16.0 ksps"));
  else
    helper.WriteLine("Output Rate   = (inflection points)");
  helper.WriteEmptyLine();
  helper.WriteLine("  Deceleration (G's, 1G = 9.81m/s^2)");
  helper.WriteEmptyLine();
}

void CZR12aDTASessionXBP::WriteReducedLine(CBasicTextHelper& helper, std::uint32_t index) {
  double value;
  GetValue(index, ProfileChannels::kXBPReducedDeceleration, value);
  helper.WriteLine(FixedText(value, 6));
}

void CZR12aDTASessionXBP::WriteCompleteLine(CBasicTextHelper& helper, std::uint32_t index) {
  double value;
  GetValue(index, ProfileChannels::kXBPDeceleration, value);
  helper.WriteLine(FixedText(value, 6));
}
