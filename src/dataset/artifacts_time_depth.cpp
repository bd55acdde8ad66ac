/*
 * Answers what the program asks of its time and depth channels: id, caption, ranges, formats,
 * conversions and units text. The elapsed times pass themselves to shared helpers that fill the
 * lists and write out values, while the UTC time lists its formats directly and the depths take
 * their units text from the chosen distance unit. Derived channels replace id, name and Clone and
 * keep the other answers. No method changes its channel, so the calls may come in whatever order
 * suits the caller.
 */
#include "dataset/artifacts_time_depth.h"

#include "dataset/artifacts_lists.h"
#include "dataset/artifacts_units.h"

namespace VerudUvizez::Artifacts {
namespace {

// The program's 8-bit texts are Windows-1252, and the distance unit texts are ASCII.
std::string DistanceUnitTextAnsi(const std::u16string& text) {
  std::string ansi;
  for (const char16_t c : text) ansi += c < 0x100 ? static_cast<char>(c) : '?';
  return ansi;
}

}  // namespace

// ---- The elapsed acquisition time

int CAcquisitionTime::GetDataId() const {
  return DataId::AcquisitionTime;
}

bool CAcquisitionTime::IsXCPVelocityChannel() const {
  return false;
}

void CAcquisitionTime::SetUpFormatters(FormatterList& formatters) const {
  // The helper receives the channel itself, so for a CDropTime it sees the derived object and its
  // overrides.
  AddTimeFormatters(*this, formatters);
}

void CAcquisitionTime::SetUpConversions(ConversionList& conversions) const {
  AddTimeConversions(*this, conversions);
}

std::shared_ptr<CFormatter> CAcquisitionTime::CreateFormatter() const {
  // The leading :: is needed: inside the class the plain name finds this member, which takes no
  // argument, and the call would not compile.
  return ::CreateFormatter(16);
}

std::shared_ptr<CDataConversion> CAcquisitionTime::CreateConversion() const {
  return CreateDataConversion(17);
}

double CAcquisitionTime::AbsoluteMaximum() const {
  // Seconds: 1200 is twenty minutes, and the default range below ends at 600, or ten minutes.
  return 1200;
}

double CAcquisitionTime::AbsoluteMinimum() const {
  return 0;
}

double CAcquisitionTime::DefaultMaximum() const {
  return 600;
}

double CAcquisitionTime::DefaultMinimum() const {
  return 0;
}

std::string CAcquisitionTime::GetName() const {
  // This caption belongs to the AcquisitionTime id, not to DropTime, so tell the two channels
  // apart by id and not by their similar captions.
  return "Drop Time";
}

// The unit of an elapsed time is its format: the conversion is never read. Without a format there is no
// name to give, so the label is empty.
std::string CAcquisitionTime::GetUnitLabel(std::shared_ptr<CDataConversion>,
                                           std::shared_ptr<CFormatter> formatter) const {
  return formatter ? formatter->GetName() : std::string();
}

// Without a format the caption is the bare name, as a caption without a conversion is elsewhere.
std::string CAcquisitionTime::GetNameWithUnitLabel(std::shared_ptr<CDataConversion>,
                                                   std::shared_ptr<CFormatter> formatter) const {
  if (!formatter) return GetName();
  // GetName is virtual, so for a CDropTime and a format named "s" this gives "Drop Time Since
  // Launch [s]".
  return GetName() + " [" + formatter->GetName() + "]";
}

std::unique_ptr<::CDataArtifacts> CAcquisitionTime::Clone() const {
  return std::make_unique<CAcquisitionTime>();
}

int CAcquisitionTime::GetChannelCategory() const {
  return ChannelCategory::ElapsedTime;
}

std::string CAcquisitionTime::FormatValue(const double& value, const CUnitSelection*, const double&,
                                          int formatChoice) const {
  // The unit selection and the reference value play no part here; the format choice decides the
  // text, and the helper is told which value marks missing data.
  return FormatTimeValue(*this, value, GetMissingValue(), formatChoice);
}

std::string CAcquisitionTime::GetUnitsText(const CUnitSelection* units, int formatChoice) const {
  return TimeUnitsText(*this, units, formatChoice);
}

// ---- The time since launch

int CDropTime::GetDataId() const {
  return DataId::DropTime;
}

std::string CDropTime::GetName() const {
  return "Drop Time Since Launch";
}

std::unique_ptr<::CDataArtifacts> CDropTime::Clone() const {
  // Without this override a copy would be a CAcquisitionTime, with that channel's id and caption.
  return std::make_unique<CDropTime>();
}

// ---- The UTC time of day

int CUTCTime::GetDataId() const {
  return DataId::UTCTime;
}

bool CUTCTime::IsXCPVelocityChannel() const {
  return false;
}

void CUTCTime::SetUpFormatters(FormatterList& formatters) const {
  // Format 11 goes in first and is also the one CreateFormatter returns, so keep the two methods
  // in step.
  formatters.push_back(::CreateFormatter(11));
  formatters.push_back(::CreateFormatter(12));
}

std::shared_ptr<CFormatter> CUTCTime::CreateFormatter() const {
  return ::CreateFormatter(11);
}

double CUTCTime::AbsoluteMaximum() const {
  // 24 x 60 x 60 seconds, a full day. The default range is the same, so it shows the whole day.
  return 86400;
}

double CUTCTime::AbsoluteMinimum() const {
  return 0;
}

double CUTCTime::DefaultMaximum() const {
  return 86400;
}

double CUTCTime::DefaultMinimum() const {
  return 0;
}

std::string CUTCTime::GetName() const {
  return "UTC Time";
}

std::unique_ptr<::CDataArtifacts> CUTCTime::Clone() const {
  return std::make_unique<CUTCTime>();
}

// ---- Depths

int CDepth::GetDataId() const {
  return DataId::Depth;
}

bool CDepth::IsXCPVelocityChannel() const {
  return false;
}

void CDepth::SetUpConversions(ConversionList& conversions) const {
  AddDepthConversions(*this, conversions);
}

std::shared_ptr<CDataConversion> CDepth::CreateConversion() const {
  return std::make_shared<CMeters>();
}

double CDepth::AbsoluteMaximum() const {
  return 10000;
}

double CDepth::AbsoluteMinimum() const {
  // Negative depths are within the absolute range, though the default range starts at 0.
  return -1000;
}

double CDepth::DefaultMaximum() const {
  return 1000;
}

double CDepth::DefaultMinimum() const {
  return 0;
}

std::string CDepth::GetName() const {
  return "Depth";
}

std::unique_ptr<::CDataArtifacts> CDepth::Clone() const {
  return std::make_unique<CDepth>();
}

int CDepth::GetChannelCategory() const {
  return ChannelCategory::Depth;
}

std::string CDepth::GetUnitsText(const CUnitSelection* units, int) const {
  // The selection is read without a test, so units must not be null. The format choice has no
  // effect.
  return DistanceUnitTextAnsi(GetDistanceUnitText(units->DistanceUnit));
}

int CDepthIGOSS::GetDataId() const {
  return DataId::DepthIGOSS;
}

std::string CDepthIGOSS::GetName() const {
  return "Depth (IGOSS)";
}

std::unique_ptr<::CDataArtifacts> CDepthIGOSS::Clone() const {
  return std::make_unique<CDepthIGOSS>();
}

int CDepthCustom::GetDataId() const {
  return DataId::DepthCustom;
}

std::string CDepthCustom::GetName() const {
  return "Depth (Custom Coeffs)";
}

std::unique_ptr<::CDataArtifacts> CDepthCustom::Clone() const {
  return std::make_unique<CDepthCustom>();
}

}  // namespace VerudUvizez::Artifacts
