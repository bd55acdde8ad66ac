/*
 * Describes the electrical channels through the common channel interface: id, name, range limits,
 * offered formats and conversions, and the value and units texts. The classes declare no fields,
 * so an object is only a set of answers to virtual calls. None of them replaces Convert or the
 * tick operations, so those come from the base class.
 */
#pragma once
#include <memory>
#include <string>

#include "dataset/artifacts_base.h"

// The electrical channels: the voltage (volts), the raw A/D sample and the resistances, measured and
// calibrated (ohms). Each has one fixed unit at most.
namespace VerudUvizez::Artifacts {

class CVoltage : public CDataArtifacts {
 public:
  int GetDataId() const override;
  bool IsXCPVelocityChannel() const override;
  // Appends to the caller's list. The version in ::CDataArtifacts adds nothing, so it would offer
  // no conversion at all.
  void SetUpConversions(ConversionList& conversions) const override;
  std::shared_ptr<CDataConversion> CreateConversion() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
  // Replaces the whole of the inherited operation. The checks in ::CDataArtifacts::FormatValue,
  // such as "//" for a value outside the absolute limits, apply here only as far as the override
  // makes them itself.
  std::string FormatValue(const double& value, const CUnitSelection* units, const double& reference,
                          int formatChoice) const override;
  // GetNameWithUnits puts this text between square brackets after the name, so it must not bring
  // brackets of its own.
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
};

// Unlike the other classes here it replaces the list of formats, and it leaves the value and units
// texts to the base class.
class CAtoDSample : public CDataArtifacts {
 public:
  int GetDataId() const override;
  bool IsXCPVelocityChannel() const override;
  // Takes the place of the number formats 2 to 9 that ::CDataArtifacts offers.
  void SetUpFormatters(FormatterList& formatters) const override;
  void SetUpConversions(ConversionList& conversions) const override;
  std::shared_ptr<CFormatter> CreateFormatter() const override;
  std::shared_ptr<CDataConversion> CreateConversion() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CResistance : public CDataArtifacts {
 public:
  int GetDataId() const override;
  bool IsXCPVelocityChannel() const override;
  void SetUpConversions(ConversionList& conversions) const override;
  // Only the default format is replaced; the list from SetUpFormatters stays the inherited one, so
  // the two have to be kept in agreement.
  std::shared_ptr<CFormatter> CreateFormatter() const override;
  std::shared_ptr<CDataConversion> CreateConversion() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
  std::string FormatValue(const double& value, const CUnitSelection* units, const double& reference,
                          int formatChoice) const override;
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
};

// Not a kind of CResistance: it answers all the same but its id and name.
class CResistanceCal : public CDataArtifacts {
 public:
  int GetDataId() const override;
  bool IsXCPVelocityChannel() const override;
  void SetUpConversions(ConversionList& conversions) const override;
  std::shared_ptr<CFormatter> CreateFormatter() const override;
  std::shared_ptr<CDataConversion> CreateConversion() const override;
  // The ranges are declared anew, not inherited from CResistance. A change to the limits there
  // does not reach this class, so both must be changed to stay alike.
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
  std::string FormatValue(const double& value, const CUnitSelection* units, const double& reference,
                          int formatChoice) const override;
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
};

}  // namespace VerudUvizez::Artifacts
