#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/invalid_value.h"

class CDataConversion;
class CFormatter;
class CLocator;

// The missing value of every data channel, compared by exact equality.
inline constexpr double MISSING_VALUE = InvalidValue;

// What the text and tick operations write and test literally; older files and peers carry it.
inline constexpr double MISSING_VALUE_TEXT_MARK = -9999999.0;

// The display's unit choices, as far as the channels read them.
struct CUnitSelection {
  std::int32_t DistanceUnit = 0;     // 0 m, 1 ft, 2 km, 3 mi, 4 nm
  std::int32_t TemperatureUnit = 0;  // 0 degrees Celsius, 1 degrees Fahrenheit
};

// One grid point of a graph axis.
struct CAxisPoints {
  double Value;   // where the graph draws it
  double Offset;  // its distance from the origin given to the tick operation
  double Spare;   // always MISSING_VALUE_TEXT_MARK
};

// Channel groups answered by GetChannelCategory.
namespace ChannelCategory {
inline constexpr int Temperature = 1;
inline constexpr int Depth = 3;
inline constexpr int ElapsedTime = 8;
inline constexpr int Other = 9;
}  // namespace ChannelCategory

// The description of one kind of data channel (not its data): id, name, units, ranges, formats,
// conversions, value text and axis layout. Objects hold no state and may be shared freely.
class CDataArtifacts {
 public:
  using FormatterList = std::list<std::shared_ptr<CFormatter>>;
  using ConversionList = std::list<std::shared_ptr<CDataConversion>>;
  using AxisPointList = std::vector<CAxisPoints>;

  virtual ~CDataArtifacts();
  virtual int GetDataId() const = 0;
  virtual bool IsXCPVelocityChannel() const = 0;
  virtual void SetUpFormatters(FormatterList& formatters) const;
  virtual void SetUpConversions(ConversionList& conversions) const;
  virtual std::shared_ptr<CFormatter> CreateFormatter() const;
  virtual std::shared_ptr<CDataConversion> CreateConversion() const;
  virtual void Initialize() const = 0;
  virtual double AbsoluteMaximum() const = 0;
  virtual double AbsoluteMinimum() const = 0;
  virtual double DefaultMaximum() const = 0;
  virtual double DefaultMinimum() const = 0;
  virtual double Convert(double value, const CUnitSelection* units) const;
  virtual double GetMissingValue() const = 0;
  virtual bool IsMissing(const double& value) const = 0;
  virtual int GetMissingIndex() const = 0;
  virtual bool IsMissingIndex(int index) const = 0;
  virtual std::string GetName() const = 0;
  virtual std::string GetUnitLabel(std::shared_ptr<CDataConversion> conversion,
                                   std::shared_ptr<CFormatter> formatter) const;
  virtual std::string GetNameWithUnitLabel(std::shared_ptr<CDataConversion> conversion,
                                           std::shared_ptr<CFormatter> formatter) const;
  virtual std::string GetNameWithUnits(const CUnitSelection* units, int formatChoice) const;
  virtual std::string GetMissingText() const;
  virtual std::unique_ptr<CDataArtifacts> Clone() const = 0;
  virtual int GetChannelCategory() const = 0;
  virtual std::string FormatValue(const double& value, const CUnitSelection* units, const double& reference,
                                  int formatChoice) const;
  virtual std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const = 0;
  virtual double ParseValue(const std::string& text) const;
  virtual double NiceStep(const double& low, const double& high) const;
  virtual void GetTicks(const double& minimum, const double& maximum, const double& origin, AxisPointList& mainPoints,
                        AxisPointList& finePoints) const;
  virtual std::unique_ptr<CLocator> CreateLocator(bool vertical) const;
  virtual void GetLogarithmicTicks(const double& minimum, const double& maximum, const double& origin,
                                   AxisPointList& mainPoints, AxisPointList& finePoints) const;
  virtual void GetLinearTicks(const double& minimum, const double& maximum, const double& origin,
                              AxisPointList& mainPoints, AxisPointList& finePoints) const;

 protected:
  CDataArtifacts() = default;
  CDataArtifacts(const CDataArtifacts&) = default;
  CDataArtifacts& operator=(const CDataArtifacts&) = default;
};

// Value texts shared by the channels: fixed notation with a number of decimals, and the stream's
// general notation (six significant digits), both in the C locale.
std::string FixedValueText(double value, int decimals);
std::string GeneralValueText(double value);
