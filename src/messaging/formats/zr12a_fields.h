#pragma once
#include <ios>
#include <string>
#include <string_view>

class CBasicTextHelper;
class CPelagonASCIIMessaging;

// The fixed-width columns of the ZR12A data file and the attributes and channels only it writes.
namespace zr12a {

inline constexpr int kXCTDFrameWord = 200;  // indexed by record
inline constexpr int kFh = 4100, kFz = 4101, kDeclinationReal = 4102, kDeclinationImaginary = 4103;
inline constexpr int kTemperatureCorrection1 = 4110, kTemperatureCorrection2 = 4111;
inline constexpr int kGcca1 = 4112, kGccp1 = 4115, kGefa1 = 4118, kGefp1 = 4121, kGcora1 = 4124,
                     kGcorp1 = 4127;
inline constexpr int kGcvfAmplitude = 4130, kGcvfPhase = 4131, kGevfAmplitude = 4132, kGevfPhase = 4133;
inline constexpr int kProbeArea = 4134;
inline constexpr int kTiltCorrection = 4200, kTrueHeading = 4201;

namespace channels {
inline constexpr int kPowerT = 4006, kPowerE = 4007, kPowerC = 4008;
inline constexpr int kFrequencyT = 4009, kFrequencyE = 4010, kFrequencyC = 4011;
inline constexpr int kDeviationE = 4014, kDeviationC = 4015, kCorrelationImaginary = 4016,
                     kCorrelationReal = 4017;
inline constexpr int kEffectiveArea = 4135, kSampleCount = 4136;
}  // namespace channels

// What a missing value is written as when the invalid-data text is empty: the ASCII family's default.
inline constexpr const char* kEmptyInvalidDataText = "-99";

// The service's invalid-data text (kEmptyInvalidDataText when that is empty) for an invalid value, else the value in the notation (fixed, scientific
// or general: 0) with the precision, as the C library writes it in the "C" locale.
std::string FieldText(CPelagonASCIIMessaging& service, double value, std::ios::fmtflags notation,
                      int precision, bool showPoint);

// One line of right-aligned columns. A text that fills or overflows its column gets one blank before it,
// so that neighbouring columns never run together and the line reads back field by field.
class CFieldLine {
 public:
  CFieldLine(CBasicTextHelper& helper, CPelagonASCIIMessaging& service);

  void Field(std::string_view text, int width);
  void Text(const std::string& text);
  void Fixed(double value, int decimals, int width);
  void Scientific(double value, int decimals, int width);
  // Significant digits, the decimal point and trailing zeros always shown.
  void General(double value, int digits, int width);
  void End();

 private:
  CBasicTextHelper& helper;
  CPelagonASCIIMessaging& service;
  void Number(double value, char notation, int precision, bool showPoint, int width);

  bool started = false;
};

}  // namespace zr12a
