#pragma once
#include <memory>
#include <string>

#include "dataset/artifacts_base.h"

// The frequency-coded probes' frequency and powers, and the XBP's deceleration. None of them has a
// unit choice: each offers one identity conversion that carries its unit's text.
namespace VerudUvizez::Artifacts {

// Hertz, also the base of the XCP frequencies.
class CFrequency : public CDataArtifacts {
 public:
  ~CFrequency() override;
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

// The power channels' group base, in dBFS; it has no id of its own and keeps the empty units text.
class CPower : public CDataArtifacts {
 public:
  ~CPower() override;
  bool IsXCPVelocityChannel() const override;
  void SetUpConversions(ConversionList& conversions) const override;
  std::shared_ptr<CDataConversion> CreateConversion() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
};

class CInputPower final : public CPower {
 public:
  ~CInputPower() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CSignalPower final : public CPower {
 public:
  ~CSignalPower() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// In g.
class CDeceleration final : public CDataArtifacts {
 public:
  ~CDeceleration() override;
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

}  // namespace VerudUvizez::Artifacts
