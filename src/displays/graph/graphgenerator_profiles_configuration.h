/*
 * Pairs each horizontal call with a vertical twin, and both hand their own Axis record to a shared
 * private helper, so a change in a helper affects both directions. Selecting data fills the lists
 * in which format and conversion ids are then looked up, and resets the range, so callers choose
 * data first, then unit and format, then range. Scales are kept once, in the base unit; the
 * display scale and the texts are worked out on request. The pixel extent and origin come from the
 * caller and survive a change of data.
 */
#pragma once
#include <cstdint>
#include <istream>
#include <list>
#include <memory>
#include <ostream>
#include <string>

#include "dataset/artifacts_interface.h"
#include "displays/display_colors.h"
#include "displays/graph/graphgenerator_factory.h"
#include "displays/graph/graphgenerator_linestyle.h"
#include "units/data_conversion.h"
#include "units/formatter.h"
#include "units/locator.h"

// Compared with == throughout, which works because this whole number is held exactly by a double
// and so comes back unchanged from a file. A data value equal to it counts as unset.
inline constexpr double kNoValue = -9999999.0;
// Positive and small enough for both std::int32_t, used in the calls, and std::uint32_t, used for
// ids in the file, so the casts between them keep its value.
inline constexpr std::int32_t kNoId = 9999999;
inline constexpr const char* kNoValueText = "//";

// The settings of one plotted relation (horizontal data against vertical data): data, unit, format, range
// and label place of each axis, display options, name, and the per-launch colours and line styles. Range
// ends are in the base unit of their data; kNoValue marks an unset end. Texts are Windows-1252.
class CProfileConfiguration {
 public:
  // The numbers are written to files as they stand, so existing values must keep their meaning and
  // new positions need new numbers. The fixed underlying type matches the std::int32_t of the file
  // element.
  enum EHAxisLabelPosition : std::int32_t {
    hapBottom1Center = 0,
    hapBottom2Center = 1,
    hapBottom1Right = 2,
    hapBottom2Right = 3,
    hapBottom1Left = 4,
    hapBottom2Left = 5,
    hapTop1Center = 6,
    hapTop2Center = 7,
    hapTop1Right = 8,
    hapTop2Right = 9,
    hapTop1Left = 10,
    hapTop2Left = 11,
    hapHidden = 12
  };
  // Stored by number too, under the same rule as the horizontal positions.
  enum EVAxisLabelPosition : std::int32_t { vapLeft = 0, vapRight = 1, vapHidden = 2 };

  using FormatterList = CDataArtifacts::FormatterList;
  using ConversionList = CDataArtifacts::ConversionList;

  // The factory is kept as a plain pointer and used again by later data selections and by WriteTo,
  // so it must outlive the configuration. Null is accepted and leaves both axes without data.
  explicit CProfileConfiguration(CGraphGeneratorProfileFactory* factory);
  // Axis holds a reference to a scale of its own configuration. A memberwise copy would leave the
  // axes of the copy bound to the scales of the source.
  CProfileConfiguration(const CProfileConfiguration&) = delete;
  CProfileConfiguration& operator=(const CProfileConfiguration&) = delete;

  void WriteTo(std::ostream& stream) const;
  // Changes the present settings in place: an element that is not filled in from the stream leaves
  // its setting as it was.
  void ReadFrom(std::istream& stream);

  // ---- Axis data
  void SetHorizontalData(std::int32_t dataId) { SelectData(horizontal, dataId, false); }
  // The flag is passed on to CreateLocator, which is how the locator learns the direction of its
  // axis.
  void SetVerticalData(std::int32_t dataId) { SelectData(vertical, dataId, true); }
  // Null when no data is selected. The caller does not own the pointer, and the configuration
  // stops holding the data once other data is selected for the axis.
  CDataArtifacts* GetHorizontalData() const { return horizontal.Data.get(); }
  CDataArtifacts* GetVerticalData() const { return vertical.Data.get(); }
  // Gives kNoId without data, unlike WriteTo, which falls back to the default id of the factory.
  std::int32_t GetHorizontalDataId() const { return DataIdOf(horizontal); }
  std::int32_t GetVerticalDataId() const { return DataIdOf(vertical); }
  std::string GetHorizontalDataName() const { return horizontal.Data ? horizontal.Data->GetName() : std::string(); }
  std::string GetVerticalDataName() const { return vertical.Data ? vertical.Data->GetName() : std::string(); }
  std::string GetHorizontalAxisTitle() const { return TitleOf(horizontal); }
  std::string GetVerticalAxisTitle() const { return TitleOf(vertical); }
  // Belongs to the axis and is replaced with its data, so the pointer should not be kept across a
  // call of SetHorizontalData.
  CLocator* GetHorizontalLocator() const { return horizontal.Locator.get(); }
  CLocator* GetVerticalLocator() const { return vertical.Locator.get(); }

  // ---- Ranges and pixel geometry
  double GetHorizontalMinimum() const { return horizontal.Scale.Minimum; }
  double GetHorizontalMaximum() const { return horizontal.Scale.Maximum; }
  double GetVerticalMinimum() const { return vertical.Scale.Minimum; }
  double GetVerticalMaximum() const { return vertical.Scale.Maximum; }
  // True also when the value was clamped, so a caller that shows the entered number should read
  // the end back. False leaves the old end: the value was kNoValue or NaN, or the axis has no
  // data.
  bool SetHorizontalMinimum(const double& value) { return SetEnd(horizontal, horizontal.Scale.Minimum, value); }
  bool SetHorizontalMaximum(const double& value) { return SetEnd(horizontal, horizontal.Scale.Maximum, value); }
  bool SetVerticalMinimum(const double& value) { return SetEnd(vertical, vertical.Scale.Minimum, value); }
  bool SetVerticalMaximum(const double& value) { return SetEnd(vertical, vertical.Scale.Maximum, value); }
  // Minimum and maximum go through the same test against the absolute limits; the other end of the
  // range plays no part.
  bool IsValidHorizontalMinimum(double value) const { return IsValid(horizontal, value); }
  bool IsValidHorizontalMaximum(double value) const { return IsValid(horizontal, value); }
  bool IsValidVerticalMinimum(double value) const { return IsValid(vertical, value); }
  bool IsValidVerticalMaximum(double value) const { return IsValid(vertical, value); }
  void ApplyDefaultScaling();
  void ApplyMaximumScaling();
  // Leaves data, units and pixel geometry alone and marks just the four range ends as unset.
  void ClearScaling();
  void CompleteScaling();
  bool IsScalingComplete() const;
  const CAxisScale& GetHorizontalScale() const { return horizontal.Scale; }
  const CAxisScale& GetVerticalScale() const { return vertical.Scale; }
  // Fills the caller's scale with ends in the display unit, while GetHorizontalScale gives the
  // stored base-unit scale by reference. Format these ends with FormatHorizontalDisplayValue, as
  // FormatHorizontalValue would convert them again.
  void GetHorizontalDisplayScale(CAxisScale& scale) const { DisplayScaleOf(horizontal, scale); }
  void GetVerticalDisplayScale(CAxisScale& scale) const { DisplayScaleOf(vertical, scale); }
  // Extent and origin are what the locator uses to relate pixels to values, so they must match the
  // drawn plot before FormatHorizontalPixel is called.
  void SetHorizontalPixelExtent(double extent) { horizontal.Scale.PixelExtent = extent; }
  void SetHorizontalPixelOrigin(double origin) { horizontal.Scale.PixelOrigin = origin; }
  void SetVerticalPixelExtent(double extent) { vertical.Scale.PixelExtent = extent; }
  void SetVerticalPixelOrigin(double origin) { vertical.Scale.PixelOrigin = origin; }

  // ---- Units and formats
  void SetHorizontalConversion(std::int32_t id) { SelectConversion(horizontal, id); }
  void SetVerticalConversion(std::int32_t id) { SelectConversion(vertical, id); }
  std::shared_ptr<CDataConversion> GetHorizontalConversion() const { return horizontal.Conversion; }
  std::shared_ptr<CDataConversion> GetVerticalConversion() const { return vertical.Conversion; }
  // The reference stays valid with the configuration, but its entries are replaced when other data
  // is selected.
  const ConversionList& GetHorizontalConversions() const { return horizontal.Conversions; }
  const ConversionList& GetVerticalConversions() const { return vertical.Conversions; }
  // Looks only in the formats of the selected data; an id not found there switches to plain
  // numbers.
  void SetHorizontalFormat(std::int32_t id) { SelectFormat(horizontal, id); }
  void SetVerticalFormat(std::int32_t id) { SelectFormat(vertical, id); }
  std::shared_ptr<CFormatter> GetHorizontalFormatter() const { return horizontal.Formatter; }
  std::shared_ptr<CFormatter> GetVerticalFormatter() const { return vertical.Formatter; }
  const FormatterList& GetHorizontalFormats() const { return horizontal.Formats; }
  const FormatterList& GetVerticalFormats() const { return vertical.Formats; }

  // ---- Texts
  std::string FormatHorizontalValue(const double& value) const { return FormatValueOf(horizontal, value); }
  // The three kinds of text differ in what they convert. With a conversion that divides by 1000
  // and no formatter, 12500 gives 12.5 here and in FormatVerticalNumber, while
  // FormatVerticalDisplayValue expects 12.5 as its input. With a time format, this one passes
  // 12500 on unconverted and FormatVerticalNumber still gives 12.5.
  std::string FormatVerticalValue(const double& value) const { return FormatValueOf(vertical, value); }
  std::string FormatHorizontalNumber(const double& value) const { return FormatNumberOf(horizontal, value); }
  std::string FormatVerticalNumber(const double& value) const { return FormatNumberOf(vertical, value); }
  std::string FormatHorizontalDisplayValue(const double& value) const { return FormatDisplayOf(horizontal, value); }
  std::string FormatVerticalDisplayValue(const double& value) const { return FormatDisplayOf(vertical, value); }
  // Gives the no-value text as long as the axis has no locator, that is, before any data was found
  // for it.
  std::string FormatHorizontalPixel(std::int32_t pixel) const { return FormatPixelOf(horizontal, pixel); }
  std::string FormatVerticalPixel(std::int32_t pixel) const { return FormatPixelOf(vertical, pixel); }
  std::string GetHorizontalUnitsText() const { return UnitsTextOf(horizontal); }
  std::string GetVerticalUnitsText() const { return UnitsTextOf(vertical); }
  static std::string FormatNumber(double value);
  static std::string GetNoValueText() { return kNoValueText; }

  // ---- Colours and line styles
  CFlightColors& GetFlightColors() { return FlightColors; }
  // Uses the colour container for style numbers; GetLineStyle turns such a number into the object
  // that draws it.
  CFlightColors& GetFlightLineStyles() { return FlightLineStyles; }
  TColor GetDefaultColor() const { return FlightColors.GetFirst().GetColor(); }
  // Returns a member by reference, so changes to the style are seen by later callers and the
  // reference ends with the configuration.
  CGraphGeneratorLineStyle& GetLineStyle(std::uint32_t number);

  // ---- Plain settings
  void SetDisplay(bool on) { Display = on; }
  bool GetDisplay() const { return Display; }
  void SetDisplayHorizontalScaleLines(bool on) { DisplayHorizontalScaleLines = on; }
  bool GetDisplayHorizontalScaleLines() const { return DisplayHorizontalScaleLines; }
  void SetDisplayVerticalScaleLines(bool on) { DisplayVerticalScaleLines = on; }
  bool GetDisplayVerticalScaleLines() const { return DisplayVerticalScaleLines; }
  // Stored and saved here, but no scaling method of this class looks at it; the owner has to act
  // on it.
  void SetAutomaticallyScale(bool on) { AutomaticallyScale = on; }
  bool GetAutomaticallyScale() const { return AutomaticallyScale; }
  void SetDisplayDataPriorToLaunch(bool on) { DisplayDataPriorToLaunch = on; }
  bool GetDisplayDataPriorToLaunch() const { return DisplayDataPriorToLaunch; }
  void SetDisplayDataAfterTermination(bool on) { DisplayDataAfterTermination = on; }
  bool GetDisplayDataAfterTermination() const { return DisplayDataAfterTermination; }
  void SetHorizontalAxisPosition(EHAxisLabelPosition position) { HorizontalAxisPosition = position; }
  EHAxisLabelPosition GetHorizontalAxisPosition() const { return HorizontalAxisPosition; }
  void SetVerticalAxisPosition(EVAxisLabelPosition position) { VerticalAxisPosition = position; }
  EVAxisLabelPosition GetVerticalAxisPosition() const { return VerticalAxisPosition; }
  void SetName(const std::string& name) { Name = name; }
  std::string GetName() const { return Name; }

 private:
  // One axis' members, so that the twin operations share one body; its scale is the configuration's
  // HorizontalScale or VerticalScale.
  struct Axis {
    // Binds the reference only and must not read the scale, which is not yet constructed when the
    // axes are.
    explicit Axis(CAxisScale& scale) : Scale(scale) {}
    FormatterList Formats;
    ConversionList Conversions;
    std::shared_ptr<CLocator> Locator;
    std::shared_ptr<CFormatter> Formatter;
    std::shared_ptr<CDataArtifacts> Data;
    std::shared_ptr<CDataConversion> Conversion;
    // An alias, not a copy: writing here changes HorizontalScale or VerticalScale itself. It also
    // lets SetEnd change an end although its axis is const.
    CAxisScale& Scale;
  };

  void SelectData(Axis& axis, std::int32_t dataId, bool vertical);
  // The caller passes the axis for its limits and the end to write; both must belong together.
  static bool SetEnd(const Axis& axis, double& end, double value);
  static bool IsValid(const Axis& axis, double value);
  static void SelectConversion(Axis& axis, std::int32_t id);
  static void SelectFormat(Axis& axis, std::int32_t id);
  static std::int32_t DataIdOf(const Axis& axis) { return axis.Data ? axis.Data->GetDataId() : kNoId; }
  static std::string TitleOf(const Axis& axis);
  // Shared by the value texts and the display scale, so that axis numbers and readouts follow the
  // same rule on when to convert.
  static double ToDisplayUnit(const Axis& axis, double value);
  static void DisplayScaleOf(const Axis& axis, CAxisScale& scale);
  static std::string FormatValueOf(const Axis& axis, double value);
  static std::string FormatNumberOf(const Axis& axis, double value);
  static std::string FormatDisplayOf(const Axis& axis, double value);
  static std::string FormatPixelOf(const Axis& axis, std::int32_t pixel);
  static std::string UnitsTextOf(const Axis& axis);

  // These initial values also hold after ReadFrom for a flag the file does not fill in, so
  // changing one alters how such a file appears.
  bool Display = true;
  bool DisplayLevels = false;
  bool DisplayTBars = false;
  bool DisplayHorizontalScaleLines = true;
  bool DisplayVerticalScaleLines = true;
  bool AutomaticallyScale = true;
  bool DisplayDataPriorToLaunch = true;
  bool DisplayDataAfterTermination = true;
  // Members are built in the order of declaration, so the two scales do not exist yet at this
  // point. Binding a reference to them is allowed, since only the address is taken.
  Axis horizontal{HorizontalScale};
  Axis vertical{VerticalScale};
  CFlightColors FlightColors;
  CFlightColors FlightLineStyles;
  // Ends start unset; selecting data replaces them but leaves the pixel extent of 1000 and origin
  // of 0.
  CAxisScale HorizontalScale{kNoValue, kNoValue, 1000.0, 0.0};
  CAxisScale VerticalScale{kNoValue, kNoValue, 1000.0, 0.0};
  EHAxisLabelPosition HorizontalAxisPosition = hapBottom1Center;
  EVAxisLabelPosition VerticalAxisPosition = vapLeft;
  std::string Name;
  // One object per style lives here for the whole life of the configuration, so GetLineStyle can
  // hand out references without creating anything.
  CGraphGeneratorLine Line;
  CGraphGeneratorCircle Circle;
  CGraphGeneratorSquare Square;
  CGraphGeneratorSolidCircle SolidCircle;
  CGraphGeneratorClearCircle ClearCircle;
  CGraphGeneratorSolidSquare SolidSquare;
  CGraphGeneratorClearSquare ClearSquare;
  CGraphGeneratorSolidSquareLine SolidSquareLine;
  CGraphGeneratorClearSquareLine ClearSquareLine;
  CGraphGeneratorSolidCircleLine SolidCircleLine;
  CGraphGeneratorClearCircleLine ClearCircleLine;
  CGraphGeneratorProfileFactory* ProfileFactory;
};
