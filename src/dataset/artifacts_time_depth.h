/*
 * Declares the channels that can serve as a time or depth scale for a record. There are three
 * direct kinds of channel, and the derived ones change id, name and Clone while inheriting ranges,
 * units and formatting. The elapsed times override the label and value methods because their
 * format stands in for a unit, whereas the depths work through conversions. No class declares data
 * members, so new objects of the same type answer alike.
 */
#pragma once
#include <memory>
#include <string>

#include "dataset/artifacts_base.h"

// The time and depth channels: the elapsed acquisition time and the time since launch (seconds, shown
// through a time format), the UTC time of day (seconds) and the three depths (metres).
namespace VerudUvizez::Artifacts {

// Also the base of CDropTime, so a change to its ranges, formats or labels alters both elapsed
// times.
class CAcquisitionTime : public CDataArtifacts {
 public:
  int GetDataId() const override;
  bool IsXCPVelocityChannel() const override;
  void SetUpFormatters(FormatterList& formatters) const override;
  void SetUpConversions(ConversionList& conversions) const override;
  std::shared_ptr<CFormatter> CreateFormatter() const override;
  std::shared_ptr<CDataConversion> CreateConversion() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  // Both pointers are taken by value and either may be null: the conversion is ignored and a
  // missing formatter gives an empty label.
  std::string GetUnitLabel(std::shared_ptr<CDataConversion> conversion,
                           std::shared_ptr<CFormatter> formatter) const override;
  std::string GetNameWithUnitLabel(std::shared_ptr<CDataConversion> conversion,
                                   std::shared_ptr<CFormatter> formatter) const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
  int GetChannelCategory() const override;
  std::string FormatValue(const double& value, const CUnitSelection* units, const double& reference,
                          int formatChoice) const override;
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
};

class CDropTime : public CAcquisitionTime {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Not a kind of CAcquisitionTime: it has its own formats and a one-day range, and leaves
// conversions, labels and value text to its base.
class CUTCTime : public CDataArtifacts {
 public:
  int GetDataId() const override;
  bool IsXCPVelocityChannel() const override;
  void SetUpFormatters(FormatterList& formatters) const override;
  std::shared_ptr<CFormatter> CreateFormatter() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// The IGOSS and custom forms share its ranges and conversions, so a new limit here applies to
// three channels.
class CDepth : public CDataArtifacts {
 public:
  int GetDataId() const override;
  bool IsXCPVelocityChannel() const override;
  void SetUpConversions(ConversionList& conversions) const override;
  std::shared_ptr<CDataConversion> CreateConversion() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
  int GetChannelCategory() const override;
  // Follows the distance unit in the selection, which must therefore be present; the format choice
  // is ignored.
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
};

class CDepthIGOSS : public CDepth {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Holds no coefficients: it identifies and captions the channel.
class CDepthCustom : public CDepth {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

}  // namespace VerudUvizez::Artifacts
