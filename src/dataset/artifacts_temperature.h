/*
 * Describes temperature channels to code that holds them through a common base: their identity,
 * caption, ranges, conversions and units text, and a way to copy them. Two classes declare the
 * full set of answers. The processed forms derive from the first and replace its id, name and
 * Clone, so virtual dispatch mixes their identity with shared ranges and units. No class here
 * declares data members, so a channel's behaviour follows from its type.
 */
#pragma once
#include <memory>
#include <string>

#include "dataset/artifacts_base.h"

// The temperature channels, in degrees Celsius: the plain temperature and its processed forms, which answer
// all it answers but their id and name, and the calibrated temperature beside it.
namespace VerudUvizez::Artifacts {

// A change to a range, conversion or units text here also reaches the two calibrated processed
// forms, not just the uncalibrated ones.
class CTemperature : public CDataArtifacts {
 public:
  ~CTemperature() override;
  int GetDataId() const override;
  bool IsXCPVelocityChannel() const override;
  void SetUpConversions(ConversionList& conversions) const override;
  std::shared_ptr<CDataConversion> CreateConversion() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  // Each derived form overrides this again, since an inherited Clone cannot know the derived type
  // and would lose its id and name.
  std::unique_ptr<::CDataArtifacts> Clone() const override;
  int GetChannelCategory() const override;
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
};

class CTemperatureAveraged : public CTemperature {
 public:
  ~CTemperatureAveraged() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CTemperatureNoiseReduced : public CTemperature {
 public:
  ~CTemperatureNoiseReduced() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Not the base of the calibrated processed forms, which are kinds of CTemperature.
class CTemperatureCal : public CDataArtifacts {
 public:
  // With override, the compiler insists on a virtual base destructor, which deleting a clone
  // through its base pointer needs.
  ~CTemperatureCal() override;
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
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
};

// A range or unit changed in CTemperatureCal does not arrive here, so it must be changed in
// CTemperature or overridden in this class.
class CTemperatureCalAveraged : public CTemperature {
 public:
  ~CTemperatureCalAveraged() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CTemperatureCalNoiseReduced : public CTemperature {
 public:
  ~CTemperatureCalNoiseReduced() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CTemperatureUncorrected : public CTemperature {
 public:
  ~CTemperatureUncorrected() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

}  // namespace VerudUvizez::Artifacts
