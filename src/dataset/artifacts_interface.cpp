#include "dataset/artifacts_interface.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "dataset/artifacts_lists.h"
#include "dataset/artifacts_units.h"

namespace {

constexpr const char* kMissingText = "//";

// Integer-quotient start of the linear grid. The quotient of the two truncated numbers is taken in
// integers where they fit, so that huge axis values cannot overflow.
double FirstGridMultiple(double a, double step) {
  constexpr double kFits = 9.0e18;
  if (std::fabs(a) < kFits && step < kFits) {
    const auto q = static_cast<std::int64_t>(a) / static_cast<std::int64_t>(step);
    return static_cast<double>(q) * step;
  }
  return std::trunc(std::trunc(a) / std::trunc(step)) * step;
}

std::string ToChars(double value, std::chars_format format, int precision) {
  // Fixed notation of a large value with many decimals needs a few hundred characters.
  std::string text(static_cast<std::size_t>(400 + std::max(precision, 0)), '\0');
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
  text.resize(result.ec == std::errc{} ? static_cast<std::size_t>(result.ptr - text.data()) : 0);
  return text;
}

}  // namespace

std::string FixedValueText(double value, int decimals) {
  return ToChars(value, std::chars_format::fixed, decimals);
}

std::string GeneralValueText(double value) {
  return ToChars(value, std::chars_format::general, 6);
}

CDataArtifacts::~CDataArtifacts() = default;

void CDataArtifacts::SetUpFormatters(FormatterList& formatters) const {
  AddNumberFormatters(*this, formatters);
}

void CDataArtifacts::SetUpConversions(ConversionList&) const {}

std::shared_ptr<CFormatter> CDataArtifacts::CreateFormatter() const {
  return ::CreateFormatter(4);
}

std::shared_ptr<CDataConversion> CDataArtifacts::CreateConversion() const {
  return CreateDataConversion(0);
}

double CDataArtifacts::Convert(double value, const CUnitSelection*) const {
  return value;
}

std::string CDataArtifacts::GetUnitLabel(std::shared_ptr<CDataConversion> conversion,
                                         std::shared_ptr<CFormatter>) const {
  return conversion ? conversion->GetLabel() : std::string();
}

std::string CDataArtifacts::GetNameWithUnitLabel(std::shared_ptr<CDataConversion> conversion,
                                                 std::shared_ptr<CFormatter>) const {
  if (!conversion) return GetName();
  return GetName() + " [" + conversion->GetLabel() + "]";
}

std::string CDataArtifacts::GetNameWithUnits(const CUnitSelection* units, int formatChoice) const {
  return GetName() + " [" + GetUnitsText(units, formatChoice) + "]";
}

std::string CDataArtifacts::GetMissingText() const {
  return kMissingText;
}

std::string CDataArtifacts::FormatValue(const double& value, const CUnitSelection* units, const double& reference,
                                        int formatChoice) const {
  // A NaN is no reading: written as "nan" it would reach the message files as a number no peer reads.
  if (value == MISSING_VALUE_TEXT_MARK || !std::isfinite(value)) return kMissingText;
  if (value != 0.0 && value > -1e-10 && value < 1e-10) return kMissingText;
  if (value > AbsoluteMaximum()) return kMissingText;
  if (value < AbsoluteMinimum()) return kMissingText;

  const double v = Convert(value, units);
  int decimals = 1;
  switch (formatChoice) {
    case 15:
      if (v > -10.0 && v < 10.0 && v != 0.0) {
        decimals = std::abs(static_cast<int>(std::floor(std::log10(std::fabs(v))))) + 1;
      } else if (reference != MISSING_VALUE_TEXT_MARK && reference > 0.0 && reference < 10.0) {
        decimals = std::abs(static_cast<int>(std::floor(std::log10(reference)))) + 1;
      } else {
        decimals = 0;
      }
      break;
    case 18: decimals = 2; break;
    case 19: decimals = 3; break;
    default: decimals = 1; break;
  }
  return FixedValueText(v, decimals);
}

double CDataArtifacts::ParseValue(const std::string& text) const {
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  double value = 0.0;
  if (!(stream >> value)) return MISSING_VALUE_TEXT_MARK;
  return value;
}

double CDataArtifacts::NiceStep(const double& low, const double& high) const {
  const double range = std::fabs(high - low);
  // An infinite or NaN range has no decade: its exponent cast to an integer is undefined behaviour.
  if (range == 0.0 || !std::isfinite(range)) return 0.0;

  constexpr std::array<double, 4> kMultipliers{1.0, 2.0, 4.0, 5.0};
  int exponent = static_cast<int>(std::floor(std::log10(range)));
  double power = std::pow(10.0, exponent);
  double candidate = power;
  std::size_t i = 0;
  while (range > candidate) {
    candidate = power * kMultipliers[i];
    if (i == 3) {
      i = 0;
      ++exponent;
      power = std::pow(10.0, exponent);
    } else {
      ++i;
    }
  }
  if (i == 0 || i == 1) {
    i = 2;
    --exponent;
  } else if (i == 2) {
    i = 0;
  }
  return std::pow(10.0, exponent) * kMultipliers[i] * 0.1;
}

void CDataArtifacts::GetTicks(const double& minimum, const double& maximum, const double& origin,
                              AxisPointList& mainPoints, AxisPointList& finePoints) const {
  GetLinearTicks(minimum, maximum, origin, mainPoints, finePoints);
}

std::unique_ptr<CLocator> CDataArtifacts::CreateLocator(bool vertical) const {
  return ::CreateLocator(vertical ? 2 : 1);
}

void CDataArtifacts::GetLinearTicks(const double& minimum, const double& maximum, const double& origin,
                                    AxisPointList& mainPoints, AxisPointList& finePoints) const {
  if (std::fabs(maximum - minimum) == 0.0) return;
  const double a = minimum - origin;
  const double b = maximum - origin;
  const double step = NiceStep(a, b);
  // An infinite end leaves no usable step, and the walk from an infinite start would never end (a NaN end
  // stops the walk at once, so it gets its two end points).
  const bool nanEnd = std::isnan(a) || std::isnan(b);
  if (!nanEnd && (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(a) || !std::isfinite(b))) return;

  finePoints.clear();
  finePoints.reserve(18);
  finePoints.push_back({minimum, a, MISSING_VALUE_TEXT_MARK});
  finePoints.push_back({maximum, b, MISSING_VALUE_TEXT_MARK});
  if (minimum <= origin && origin <= maximum) finePoints.push_back({origin, 0.0, MISSING_VALUE_TEXT_MARK});

  double t = step >= 1.0 ? FirstGridMultiple(a, step) : std::floor(a);
  // A narrow range far from zero would otherwise walk up from floor(a) in billions of tiny steps, a hung
  // window.
  constexpr double kLongWalk = 1000.0;
  if (step > 0.0 && (a - t) / step > kLongWalk) t += std::floor((a - t) / step) * step;
  // Where t + step no longer changes t (a step below the value's precision) the walk would never end.
  constexpr int kMostPoints = 10000;
  for (int n = 0; t <= b && n < kMostPoints; ++n) {
    if (t >= a) finePoints.push_back({t + origin, t, MISSING_VALUE_TEXT_MARK});
    const double next = t + step;
    if (next == t) break;
    t = next;
  }
  if (&mainPoints != &finePoints) mainPoints = finePoints;
}

void CDataArtifacts::GetLogarithmicTicks(const double& minimum, const double& maximum, const double& origin,
                                         AxisPointList& mainPoints, AxisPointList& finePoints) const {
  const double a = minimum - origin;
  const double b = maximum - origin;
  if (!(a > 0.0) || !(b > 0.0)) return;
  // An infinite end has no last decade: the decade loop up to it would never end.
  if (!std::isfinite(a) || !std::isfinite(b)) return;
  const double decades = std::fabs(std::log10(b) - std::log10(a));
  if (decades < 0.5) {
    GetLinearTicks(minimum, maximum, origin, mainPoints, finePoints);
    return;
  }

  mainPoints.clear();
  finePoints.clear();
  mainPoints.reserve(20);
  finePoints.reserve(20);
  mainPoints.push_back({a, a, MISSING_VALUE_TEXT_MARK});
  finePoints.push_back({a, a, MISSING_VALUE_TEXT_MARK});
  mainPoints.push_back({b, b, MISSING_VALUE_TEXT_MARK});
  finePoints.push_back({b, b, MISSING_VALUE_TEXT_MARK});

  int lo = static_cast<int>(std::floor(std::log10(a)));
  int hi = static_cast<int>(std::ceil(std::log10(b)));
  if (lo > hi) std::swap(lo, hi);
  static constexpr std::array<double, 10> kWithinDecade{0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  static constexpr std::array<double, 1> kDecadesOnly{1};
  const double* multipliers = decades < 1.0 ? kWithinDecade.data() : kDecadesOnly.data();
  const std::size_t count = decades < 1.0 ? kWithinDecade.size() : kDecadesOnly.size();

  for (int d = lo; d <= hi; ++d) {
    const double power = std::pow(10.0, d);
    for (double m = 1.0; m < 10.0; m += 0.5) {
      const double v = power * m;
      if (a <= v && v <= b) finePoints.push_back({v, v, MISSING_VALUE_TEXT_MARK});
    }
    for (std::size_t k = 0; k < count; ++k) {
      const double v = power * multipliers[k];
      if (a <= v && v <= b) mainPoints.push_back({v, v, MISSING_VALUE_TEXT_MARK});
    }
  }
}
