#pragma once
#include <memory>
#include <string>

#include "dataset/artifacts_base.h"

// The XCP's current velocities, the probe's rotation and the fall-rate channel.
namespace VerudUvizez::Artifacts {

// The velocity channels' group base: held in m/s, shown in cm/s by default; it has no id of its own.
class CXCPVelocity : public CDataArtifacts {
 public:
  bool IsXCPVelocityChannel() const override;
  void SetUpConversions(ConversionList& conversions) const override;
  std::shared_ptr<CDataConversion> CreateConversion() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
};

class CXCPVelocityNorthSouth final : public CXCPVelocity {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CXCPVelocityEastWest final : public CXCPVelocity {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CXCPVelocityError final : public CXCPVelocity {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// In hertz, offered as the one identity conversion "Hertz" labelled "Hz".
class CXCPRotation final : public CDataArtifacts {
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
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
};

// No format, no conversion, and a range of 0 .. 0.
class CXCPFallrate final : public CDataArtifacts {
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
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

}  // namespace VerudUvizez::Artifacts
