/*
 * Turns stored ids, range ends and pixel positions into the state of two axis records, and
 * base-unit values into the texts and numbers a graph shows. SelectData comes first: it looks an
 * id up in the factory and refills the range, locator, formats and conversions that later calls
 * work on. The static helpers take an Axis, so one body serves both directions. ReadFrom keeps to
 * that order when it restores what WriteTo has written, and the two share their tags. Conversion
 * happens on the way out only; the stored scale is never converted.
 */
#include "displays/graph/graphgenerator_profiles_configuration.h"

#include <charconv>
#include <cmath>

#include "foundation/met_file_io.h"

// Without a factory both axes stay without data and their ends keep kNoValue from the member
// initialisers. With one, the default data also brings its default range.
CProfileConfiguration::CProfileConfiguration(CGraphGeneratorProfileFactory* factory) : ProfileFactory(factory) {
  if (ProfileFactory) {
    SetHorizontalData(ProfileFactory->GetDefaultHorizontalDataId());
    SetVerticalData(ProfileFactory->GetDefaultVerticalDataId());
  }
  horizontal.Scale.PixelExtent = vertical.Scale.PixelExtent = 1000.0;
  horizontal.Scale.PixelOrigin = vertical.Scale.PixelOrigin = 0.0;
  // The style list is a CFlightColors as well, so a style number travels in a TColor.
  FlightLineStyles.SetAll(static_cast<TColor>(kLineStyleLine));
}

// An id that finds no data, or a missing factory, leaves axis.Data null, and SetEnd and IsValid
// then return false. When data is found, a range, unit or format chosen earlier is replaced, so
// those have to be set after this call.
void CProfileConfiguration::SelectData(Axis& axis, std::int32_t dataId, bool verticalAxis) {
  axis.Data = ProfileFactory ? ProfileFactory->FindDataArtifact(dataId) : nullptr;
  if (!axis.Data) return;
  axis.Scale.Minimum = axis.Data->DefaultMinimum();
  axis.Scale.Maximum = axis.Data->DefaultMaximum();
  // CreateLocator hands over a raw pointer, and the shared_ptr takes over its deletion.
  axis.Locator = std::shared_ptr<CLocator>(axis.Data->CreateLocator(verticalAxis));
  axis.Formatter = axis.Data->CreateFormatter();
  axis.Conversion = axis.Data->CreateConversion();
  // Numbers start with the plain text until a format is chosen; a time format stays.
  if (axis.Formatter && axis.Formatter->IsNumeric()) axis.Formatter.reset();
  // Both lists are emptied before they are filled, so that SelectFormat and SelectConversion find
  // no id of the previous data.
  axis.Formats.clear();
  axis.Data->SetUpFormatters(axis.Formats);
  axis.Conversions.clear();
  axis.Data->SetUpConversions(axis.Conversions);
}

// Stores value in end, which must be a range end of the same axis, clamped to the absolute limits
// of the data. With limits 0 and 100, 120 is stored as 100 and -5 as 0, and both return true;
// false means that nothing was stored.
bool CProfileConfiguration::SetEnd(const Axis& axis, double& end, double value) {
  // A damaged file may hold a NaN, which no clamp below catches: it would be stored as the range end.
  if (value == kNoValue || !axis.Data || std::isnan(value)) return false;
  if (axis.Data->AbsoluteMinimum() > value)
    end = axis.Data->AbsoluteMinimum();
  else if (axis.Data->AbsoluteMaximum() < value)
    end = axis.Data->AbsoluteMaximum();
  else
    end = value;
  return true;
}

// Gives false for a value that SetEnd would clamp. The limits count as inside: with 0 and 100,
// both 0 and 100 pass and 100.5 fails.
bool CProfileConfiguration::IsValid(const Axis& axis, double value) {
  // A NaN compares as lying inside every range.
  if (value == kNoValue || !axis.Data || std::isnan(value)) return false;
  return !(value < axis.Data->AbsoluteMinimum() || value > axis.Data->AbsoluteMaximum());
}

// Overwrites ends that were set explicitly too; CompleteScaling is the one that fills unset ends
// only.
void CProfileConfiguration::ApplyDefaultScaling() {
  for (Axis* axis : {&horizontal, &vertical}) {
    if (!axis->Data) continue;
    axis->Scale.Minimum = axis->Data->DefaultMinimum();
    axis->Scale.Maximum = axis->Data->DefaultMaximum();
  }
}

void CProfileConfiguration::ApplyMaximumScaling() {
  for (Axis* axis : {&horizontal, &vertical}) {
    if (!axis->Data) continue;
    axis->Scale.Minimum = axis->Data->AbsoluteMinimum();
    axis->Scale.Maximum = axis->Data->AbsoluteMaximum();
  }
}

void CProfileConfiguration::ClearScaling() {
  horizontal.Scale.Minimum = horizontal.Scale.Maximum = kNoValue;
  vertical.Scale.Minimum = vertical.Scale.Maximum = kNoValue;
}

// Treats each end on its own: with a minimum of 20 and no maximum, 20 stays and the maximum takes
// the default. An axis without data is skipped, so IsScalingComplete can still be false
// afterwards.
void CProfileConfiguration::CompleteScaling() {
  for (Axis* axis : {&horizontal, &vertical}) {
    if (!axis->Data) continue;
    if (axis->Scale.Minimum == kNoValue) axis->Scale.Minimum = axis->Data->DefaultMinimum();
    if (axis->Scale.Maximum == kNoValue) axis->Scale.Maximum = axis->Data->DefaultMaximum();
  }
}

bool CProfileConfiguration::IsScalingComplete() const {
  return horizontal.Scale.Minimum != kNoValue && horizontal.Scale.Maximum != kNoValue &&
         vertical.Scale.Minimum != kNoValue && vertical.Scale.Maximum != kNoValue;
}

// An id that is not in the list keeps the present conversion, whereas SelectFormat drops the
// formatter in that case.
void CProfileConfiguration::SelectConversion(Axis& axis, std::int32_t id) {
  for (const auto& conversion : axis.Conversions) {
    if (conversion && conversion->GetId() == id) {
      axis.Conversion = conversion;
      return;
    }
  }
}

void CProfileConfiguration::SelectFormat(Axis& axis, std::int32_t id) {
  for (const auto& formatter : axis.Formats) {
    if (formatter && formatter->GetId() == id) {
      axis.Formatter = formatter;
      return;
    }
  }
  // No formatter means the plain number text of FormatNumber.
  axis.Formatter.reset();
}

std::string CProfileConfiguration::TitleOf(const Axis& axis) {
  return axis.Data ? axis.Data->GetNameWithUnitLabel(axis.Conversion, axis.Formatter) : std::string();
}

// A non-numeric formatter, such as a time format, expects the base unit. With a conversion that
// divides by 1000, 2500 becomes 2.5 for plain or numeric text and stays 2500 for a time format.
double CProfileConfiguration::ToDisplayUnit(const Axis& axis, double value) {
  if (axis.Conversion && (!axis.Formatter || axis.Formatter->IsNumeric())) return axis.Conversion->ConvertFromBase(value);
  return value;
}

void CProfileConfiguration::DisplayScaleOf(const Axis& axis, CAxisScale& scale) {
  // The copy brings the pixel extent and origin along; the two ends are then replaced by
  // display-unit values.
  scale = axis.Scale;
  scale.Minimum = ToDisplayUnit(axis, axis.Scale.Minimum);
  scale.Maximum = ToDisplayUnit(axis, axis.Scale.Maximum);
}

// Gives at most six significant digits, in fixed or exponent form by size: 0.25 stays 0.25,
// 123456.7 becomes 123457 and 1234567 becomes 1.23457e+06. The decimal sign is a point in every
// locale.
std::string CProfileConfiguration::FormatNumber(double value) {
  if (value == kNoValue) return kNoValueText;
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  // to_chars writes no terminating zero, so result.ptr has to mark the end of the text.
  return std::string(text, result.ptr);
}

std::string CProfileConfiguration::FormatValueOf(const Axis& axis, double value) {
  // This test must precede the conversion, which could turn the marker into an ordinary number.
  if (value == kNoValue) return kNoValueText;
  const double shown = ToDisplayUnit(axis, value);
  return axis.Formatter ? axis.Formatter->Format(shown) : FormatNumber(shown);
}

// Leaves the formatter out, so an axis with a time format still gives a number, in the unit of its
// conversion.
std::string CProfileConfiguration::FormatNumberOf(const Axis& axis, double value) {
  if (value == kNoValue) return kNoValueText;
  return FormatNumber(axis.Conversion ? axis.Conversion->ConvertFromBase(value) : value);
}

// Expects a value already in the display unit, such as an end from DisplayScaleOf; converting here
// would apply the unit twice.
std::string CProfileConfiguration::FormatDisplayOf(const Axis& axis, double value) {
  if (value == kNoValue) return kNoValueText;
  return axis.Formatter ? axis.Formatter->Format(value) : FormatNumber(value);
}

std::string CProfileConfiguration::FormatPixelOf(const Axis& axis, std::int32_t pixel) {
  if (!axis.Locator) return kNoValueText;
  // The locator works on the base-unit scale, so its result still needs the conversion done in
  // FormatValueOf.
  const double value = axis.Locator->PixelToValue(static_cast<double>(pixel), axis.Scale);
  return FormatValueOf(axis, value);
}

std::string CProfileConfiguration::UnitsTextOf(const Axis& axis) {
  // A time format takes the place of a unit, so its name wins over the label of the conversion.
  if (axis.Formatter && !axis.Formatter->IsNumeric()) return axis.Formatter->GetName();
  if (axis.Conversion) return axis.Conversion->GetLabel();
  return {};
}

// Any number above 7 gives the plain line, so an unknown number still yields a style.
CGraphGeneratorLineStyle& CProfileConfiguration::GetLineStyle(std::uint32_t number) {
  switch (number) {
    case 0: return SolidCircle;
    case 1: return SolidSquare;
    case 2: return ClearCircle;
    case 3: return ClearSquare;
    case 4: return SolidCircleLine;
    case 5: return SolidSquareLine;
    case 6: return ClearCircleLine;
    case 7: return ClearSquareLine;
    default: return Line;
  }
}

void CProfileConfiguration::WriteTo(std::ostream& stream) const {
  using MetFileIO::WriteElement;
  if (stream.fail()) return;
  // An axis without data is written with the default id of the factory, or with kNoId when there
  // is no factory.
  const std::uint32_t horizontalId = static_cast<std::uint32_t>(
      horizontal.Data ? horizontal.Data->GetDataId() : (ProfileFactory ? ProfileFactory->GetDefaultHorizontalDataId() : kNoId));
  const std::uint32_t verticalId = static_cast<std::uint32_t>(
      vertical.Data ? vertical.Data->GetDataId() : (ProfileFactory ? ProfileFactory->GetDefaultVerticalDataId() : kNoId));
  // A missing formatter or conversion is written as kNoId, which ReadFrom takes as nothing to
  // select.
  auto idOf = [](const auto& handle) { return static_cast<std::uint32_t>(handle ? handle->GetId() : kNoId); };
  WriteElement<std::uint32_t>(stream, horizontalId, "PC_HAXISID");
  // The lower-case v belongs to the tag. ReadFrom registers the same spelling, so the two must
  // change together.
  WriteElement<std::uint32_t>(stream, verticalId, "PC_vAXISID");
  WriteElement<std::uint32_t>(stream, idOf(horizontal.Formatter), "PC_HAXISFM");
  WriteElement<std::uint32_t>(stream, idOf(vertical.Formatter), "PC_VAXISFM");
  WriteElement<std::uint32_t>(stream, idOf(horizontal.Conversion), "PC_HAXISCV");
  WriteElement<std::uint32_t>(stream, idOf(vertical.Conversion), "PC_VAXISCV");
  WriteElement<std::string>(stream, Name, "PC__NAME__");
  WriteElement<bool>(stream, Display, "PC_DISPLAY");
  WriteElement<bool>(stream, DisplayLevels, "PC_DLEVELS");
  WriteElement<bool>(stream, DisplayTBars, "PC_DTBARS_");
  WriteElement<bool>(stream, DisplayHorizontalScaleLines, "PC_DHAXISL");
  WriteElement<bool>(stream, DisplayVerticalScaleLines, "PC_DVAXISL");
  WriteElement<bool>(stream, DisplayDataPriorToLaunch, "PC_DBLNCH_");
  WriteElement<bool>(stream, DisplayDataAfterTermination, "PC_DATERM_");
  WriteElement<bool>(stream, AutomaticallyScale, "PC_AUTOSCL");
  WriteElement<double>(stream, horizontal.Scale.Minimum, "PCHAXISMIN");
  WriteElement<double>(stream, horizontal.Scale.Maximum, "PCHAXISMAX");
  WriteElement<double>(stream, vertical.Scale.Minimum, "PCVAXISMIN");
  WriteElement<double>(stream, vertical.Scale.Maximum, "PCVAXISMAX");
  WriteElement<std::int32_t>(stream, VerticalAxisPosition, "PC_VAXISLP");
  WriteElement<std::int32_t>(stream, HorizontalAxisPosition, "PC_HAXISLP");
  MetFileIO::WriteElementInformation(stream, FlightColors, "PC_COLORS_");
  MetFileIO::WriteElementInformation(stream, FlightLineStyles, "PCLNSTYLES");
}

void CProfileConfiguration::ReadFrom(std::istream& stream) {
  if (stream.fail() || stream.bad()) return;
  // Ids, ends and the name go into locals because they must pass through the steps below in a
  // fixed order. The markers they start with show which elements were not filled in. Flags,
  // colours and line styles are read straight into the members.
  std::uint32_t ids[6] = {kNoId, kNoId, kNoId, kNoId, kNoId, kNoId};
  double ends[4] = {kNoValue, kNoValue, kNoValue, kNoValue};
  std::string name;
  // Positions are stored as std::int32_t, so they are read as such and cast afterwards; starting
  // with the present values keeps those if the element is missing.
  std::int32_t horizontalPosition = HorizontalAxisPosition;
  std::int32_t verticalPosition = VerticalAxisPosition;
  MetFileIO::CFileReader reader;
  reader.AddElement<bool>("PC_DISPLAY", &Display);
  reader.AddElement<bool>("PC_DLEVELS", &DisplayLevels);
  reader.AddElement<bool>("PC_DTBARS_", &DisplayTBars);
  reader.AddElement<bool>("PC_DHAXISL", &DisplayHorizontalScaleLines);
  reader.AddElement<bool>("PC_DVAXISL", &DisplayVerticalScaleLines);
  reader.AddElement<bool>("PC_DBLNCH_", &DisplayDataPriorToLaunch);
  reader.AddElement<bool>("PC_DATERM_", &DisplayDataAfterTermination);
  reader.AddElement<bool>("PC_AUTOSCL", &AutomaticallyScale);
  reader.AddElement<std::int32_t>("PC_HAXISLP", &horizontalPosition);
  reader.AddElement<std::int32_t>("PC_VAXISLP", &verticalPosition);
  reader.AddElement<double>("PCHAXISMIN", &ends[0]);
  reader.AddElement<double>("PCHAXISMAX", &ends[1]);
  reader.AddElement<double>("PCVAXISMIN", &ends[2]);
  reader.AddElement<double>("PCVAXISMAX", &ends[3]);
  reader.AddElement<std::uint32_t>("PC_HAXISID", &ids[0]);
  reader.AddElement<std::uint32_t>("PC_vAXISID", &ids[1]);
  reader.AddElement<std::uint32_t>("PC_HAXISFM", &ids[2]);
  reader.AddElement<std::uint32_t>("PC_VAXISFM", &ids[3]);
  reader.AddElement<std::uint32_t>("PC_HAXISCV", &ids[4]);
  reader.AddElement<std::uint32_t>("PC_VAXISCV", &ids[5]);
  reader.AddElement<std::string>("PC__NAME__", &name);
  reader.AddElement(std::make_unique<MetFileIO::CFileElementInformation<CFlightColors>>("PC_COLORS_", &FlightColors));
  reader.AddElement(std::make_unique<MetFileIO::CFileElementInformation<CFlightColors>>("PCLNSTYLES", &FlightLineStyles));
  reader.Read(stream);
  HorizontalAxisPosition = static_cast<EHAxisLabelPosition>(horizontalPosition);
  VerticalAxisPosition = static_cast<EVAxisLabelPosition>(verticalPosition);

  auto id = [&ids](int i) { return static_cast<std::int32_t>(ids[i]); };
  // Data has to come first, since SelectData replaces the lists and the range. Formats and
  // conversions are then looked up in the new lists. The ends follow last: for a stored range of
  // 10 to 50 on data with the default 0 to 100, SelectData puts in 0 and 100 and the setters then
  // 10 and 50. In the other order the defaults would win.
  if (ids[0] != static_cast<std::uint32_t>(kNoId)) SetHorizontalData(id(0));
  if (ids[1] != static_cast<std::uint32_t>(kNoId)) SetVerticalData(id(1));
  if (ids[2] != static_cast<std::uint32_t>(kNoId)) SetHorizontalFormat(id(2));
  if (ids[3] != static_cast<std::uint32_t>(kNoId)) SetVerticalFormat(id(3));
  if (ids[4] != static_cast<std::uint32_t>(kNoId)) SetHorizontalConversion(id(4));
  if (ids[5] != static_cast<std::uint32_t>(kNoId)) SetVerticalConversion(id(5));
  if (ends[0] != kNoValue) SetHorizontalMinimum(ends[0]);
  if (ends[1] != kNoValue) SetHorizontalMaximum(ends[1]);
  if (ends[2] != kNoValue) SetVerticalMinimum(ends[2]);
  if (ends[3] != kNoValue) SetVerticalMaximum(ends[3]);
  // An empty name counts as absent and keeps the present one.
  if (!name.empty()) Name = name;
}
