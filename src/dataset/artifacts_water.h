/*
 * Declares the channel types for four sea water quantities and their processed forms. A caller
 * holds a channel by its base and reaches the right answers through virtual calls. Each quantity
 * is a small family: the plain class carries ranges, conversions and units text, and two derived
 * classes change the identity. The four families are independent of each other, so a change in one
 * does not touch the rest.
 */
#pragma once
#include <memory>
#include <string>

#include "dataset/artifacts_base.h"

// The sea water channels: conductivity, sound velocity, salinity and density, each plain and in its
// noise-reduced and averaged forms, which answer all the plain one answers but their id and name. The units
// text is the base unit's label whatever unit is chosen.
namespace VerudUvizez::Artifacts {

// Changing a range or conversion here changes the noise-reduced and averaged channels too, unless
// they are given overrides of their own.
class CConductivity : public CDataArtifacts {
 public:
  // Clones are handed out as base pointers, so destruction has to be virtual; override makes the
  // compiler check that it is.
  ~CConductivity() override;
  int GetDataId() const override;
  bool IsXCPVelocityChannel() const override;
  // Appends to the caller's list and does not clear it, so calling it twice on one list leaves
  // duplicates.
  void SetUpConversions(ConversionList& conversions) const override;
  // Returns a new object on each call, of the millisiemens per centimetre class, which is the
  // second one SetUpConversions lists.
  std::shared_ptr<CDataConversion> CreateConversion() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
};

// Derives from the plain class and not from the averaged one, so neither processed form is a kind
// of the other.
class CConductivityNoiseReduced : public CConductivity {
 public:
  ~CConductivityNoiseReduced() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CConductivityAveraged : public CConductivity {
 public:
  ~CConductivityAveraged() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// The one family here whose conversions are filled in by a shared helper, which is passed the
// channel.
class CSoundVelocity : public CDataArtifacts {
 public:
  ~CSoundVelocity() override;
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
  // Both arguments are ignored, so a caption built from this text does not follow the user's
  // choice of unit.
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
};

class CSoundVelocityNoiseReduced : public CSoundVelocity {
 public:
  ~CSoundVelocityNoiseReduced() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CSoundVelocityAveraged : public CSoundVelocity {
 public:
  ~CSoundVelocityAveraged() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Offers a single unit, so its conversion list and its default conversion agree by class.
class CSalinity : public CDataArtifacts {
 public:
  ~CSalinity() override;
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

// The three overrides belong together: the id identifies the channel, the name captions it and
// Clone keeps both in a copy.
class CSalinityNoiseReduced : public CSalinity {
 public:
  ~CSalinityNoiseReduced() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CSalinityAveraged : public CSalinity {
 public:
  ~CSalinityAveraged() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Its absolute range starts at 1, unlike salinity and sound velocity, which start at 0.
class CDensity : public CDataArtifacts {
 public:
  ~CDensity() override;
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

class CDensityNoiseReduced : public CDensity {
 public:
  ~CDensityNoiseReduced() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// To add another processed form, derive it from CDensity in the same way and give it its own id,
// name and Clone.
class CDensityAveraged : public CDensity {
 public:
  ~CDensityAveraged() override;
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

}  // namespace VerudUvizez::Artifacts
