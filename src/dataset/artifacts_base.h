#pragma once
#include <memory>
#include <string>

#include "dataset/artifacts_data_id.h"
#include "dataset/artifacts_interface.h"

namespace VerudUvizez::Artifacts {

// The base of every ocean-probe channel: the program-wide missing value and index -1, category 9,
// no units text, no parsing, and vertical axes that grow downwards like depth.
class CDataArtifacts : public ::CDataArtifacts {
 public:
  ~CDataArtifacts() override;
  void Initialize() const override;
  double GetMissingValue() const override;
  bool IsMissing(const double& value) const override;
  int GetMissingIndex() const override;
  bool IsMissingIndex(int index) const override;
  int GetChannelCategory() const override;
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
  double ParseValue(const std::string& text) const override;
  std::unique_ptr<CLocator> CreateLocator(bool vertical) const override;
};

// The four limits of a channel, in its base unit.
struct ChannelRange {
  double AbsMin;
  double AbsMax;
  double DefMin;
  double DefMax;
};

template <class Base, ChannelRange R>
class CRanged : public Base {
 public:
  double AbsoluteMaximum() const override { return R.AbsMax; }
  double AbsoluteMinimum() const override { return R.AbsMin; }
  double DefaultMaximum() const override { return R.DefMax; }
  double DefaultMinimum() const override { return R.DefMin; }
};

// What makes a concrete channel of a kind: its id, its name and a clone of its own class.
template <class Self, class Base, int Id>
class CChannel : public Base {
  static_assert(DataElementName(Id) != nullptr, "every channel id has a name");

 public:
  int GetDataId() const override { return Id; }
  std::string GetName() const override { return DataElementName(Id); }
  std::unique_ptr<::CDataArtifacts> Clone() const override { return std::make_unique<Self>(); }
};

namespace Kinds {

// Plain numbers: the number formats, no unit.
template <bool XCPVelocity>
class CPlain : public CDataArtifacts {
 public:
  bool IsXCPVelocityChannel() const override { return XCPVelocity; }
};

// Raw numbers that offer no format and no unit at all.
template <bool XCPVelocity>
class CBare : public CPlain<XCPVelocity> {
 public:
  void SetUpFormatters(::CDataArtifacts::FormatterList&) const override {}
  void SetUpConversions(::CDataArtifacts::ConversionList&) const override {}
  std::shared_ptr<CFormatter> CreateFormatter() const override { return {}; }
  std::shared_ptr<CDataConversion> CreateConversion() const override { return {}; }
};

// One fixed unit that is only a name and a label (an identity conversion), and a units text.
struct FixedUnit {
  const char* Name;
  const char* Label;
  const char* UnitsText;
};

std::shared_ptr<CDataConversion> MakeFixedUnit(const FixedUnit& unit);

template <const FixedUnit& U, bool XCPVelocity = false>
class CFixedUnit : public CPlain<XCPVelocity> {
 public:
  void SetUpConversions(::CDataArtifacts::ConversionList& conversions) const override {
    conversions.push_back(this->CreateConversion());
  }
  std::shared_ptr<CDataConversion> CreateConversion() const override { return MakeFixedUnit(U); }
  std::string GetUnitsText(const CUnitSelection*, int) const override { return U.UnitsText; }
};

// Values held in a unit of measure class of their own; the units text is that unit's label.
template <class Unit, bool XCPVelocity = false>
class CBaseUnit : public CPlain<XCPVelocity> {
 public:
  void SetUpConversions(::CDataArtifacts::ConversionList& conversions) const override {
    conversions.push_back(std::make_shared<Unit>());
  }
  std::shared_ptr<CDataConversion> CreateConversion() const override { return std::make_shared<Unit>(); }
  std::string GetUnitsText(const CUnitSelection*, int) const override { return Unit().GetLabel(); }
};

std::string GeneralTextOrMissing(double value, const ::CDataArtifacts& artifact);

// Electrical values written as the stream writes a double (six significant digits), -9999999.0 and NaN
// included; only the missing value reads as the missing text.
template <class Base>
class CGeneralText : public Base {
 public:
  std::string FormatValue(const double& value, const CUnitSelection*, const double&, int) const override {
    return GeneralTextOrMissing(value, *this);
  }
};

}  // namespace Kinds
}  // namespace VerudUvizez::Artifacts
