#pragma once
#include "dataset/artifacts_base.h"
#include "dataset/artifacts_constants.h"
#include "dataset/artifacts_frequency.h"
#include "dataset/artifacts_units.h"
#include "dataset/artifacts_xcp_channels.h"
#include "dataset/artifacts_xcp_motion.h"

// One class per kind of data channel. A kind (in Kinds) gives a family its behaviour; a channel
// class adds only its id, its name and its own Clone. The frequency, power, deceleration and XCP
// channels are plain classes in the headers included above.
namespace VerudUvizez::Artifacts {

using FormatterList = ::CDataArtifacts::FormatterList;
using ConversionList = ::CDataArtifacts::ConversionList;

namespace Kinds {

// Elapsed times: shown through a time format, whose name also serves as the unit label.
class CElapsedTimeKind : public CRanged<CBaseUnit<CSeconds>, Ranges::ElapsedTime> {
 public:
  void SetUpFormatters(FormatterList& formatters) const override;
  void SetUpConversions(ConversionList& conversions) const override;
  std::shared_ptr<CFormatter> CreateFormatter() const override;
  int GetChannelCategory() const override;
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
  std::string GetUnitLabel(std::shared_ptr<CDataConversion> conversion,
                           std::shared_ptr<CFormatter> formatter) const override;
  std::string GetNameWithUnitLabel(std::shared_ptr<CDataConversion> conversion,
                                   std::shared_ptr<CFormatter> formatter) const override;
  std::string FormatValue(const double& value, const CUnitSelection* units, const double& reference,
                          int formatChoice) const override;
};

class CUTCTimeKind : public CRanged<CPlain<false>, Ranges::UTCTime> {
 public:
  void SetUpFormatters(FormatterList& formatters) const override;
  std::shared_ptr<CFormatter> CreateFormatter() const override;
};

class CDepthKind : public CRanged<CBaseUnit<CMeters>, Ranges::Depth> {
 public:
  void SetUpConversions(ConversionList& conversions) const override;
  int GetChannelCategory() const override;
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
};

// A resistance is written as the number it is, but for the missing value (see CGeneralText).
class CResistanceKind : public CRanged<CGeneralText<CFixedUnit<Units::Ohms>>, Ranges::None> {
 public:
  std::shared_ptr<CFormatter> CreateFormatter() const override;
};

class CTemperatureKind : public CRanged<CBaseUnit<CCelsius>, Ranges::Temperature> {
 public:
  void SetUpConversions(ConversionList& conversions) const override;
  int GetChannelCategory() const override;
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
};

class CConductivityKind : public CRanged<CBaseUnit<CConductivity_mScm>, Ranges::Conductivity> {
 public:
  void SetUpConversions(ConversionList& conversions) const override;
};

class CSoundVelocityKind : public CRanged<CBaseUnit<CMetersPerSecond>, Ranges::SoundVelocity> {
 public:
  void SetUpConversions(ConversionList& conversions) const override;
};

using CSalinityKind = CRanged<CBaseUnit<CPracticalSalinityUnit>, Ranges::Salinity>;
using CDensityKind = CRanged<CBaseUnit<CKilogramPerCubicMeter>, Ranges::Density>;
using CUnrangedRawKind = CRanged<CBare<false>, Ranges::None>;

}  // namespace Kinds

// ---- Times and depths
class CAcquisitionTime : public CChannel<CAcquisitionTime, Kinds::CElapsedTimeKind, DataId::AcquisitionTime> {};
class CDropTime final : public CChannel<CDropTime, CAcquisitionTime, DataId::DropTime> {};
class CUTCTime final : public CChannel<CUTCTime, Kinds::CUTCTimeKind, DataId::UTCTime> {};
class CDepth : public CChannel<CDepth, Kinds::CDepthKind, DataId::Depth> {};
class CDepthIGOSS final : public CChannel<CDepthIGOSS, CDepth, DataId::DepthIGOSS> {};
class CDepthCustom final : public CChannel<CDepthCustom, CDepth, DataId::DepthCustom> {};

// ---- Voltage, A/D sample and resistance
class CVoltage final
    : public CChannel<CVoltage, CRanged<Kinds::CGeneralText<Kinds::CFixedUnit<Units::Volts>>, Ranges::Voltage>,
                      DataId::Voltage> {};
class CAtoDSample final : public CChannel<CAtoDSample, Kinds::CUnrangedRawKind, DataId::AtoDSample> {};
class CResistance final : public CChannel<CResistance, Kinds::CResistanceKind, DataId::Resistance> {};
class CResistanceCal final : public CChannel<CResistanceCal, Kinds::CResistanceKind, DataId::ResistanceCal> {};

// ---- Temperatures
class CTemperature : public CChannel<CTemperature, Kinds::CTemperatureKind, DataId::Temperature> {};
class CTemperatureAveraged final
    : public CChannel<CTemperatureAveraged, CTemperature, DataId::TemperatureAveraged> {};
class CTemperatureNoiseReduced final
    : public CChannel<CTemperatureNoiseReduced, CTemperature, DataId::TemperatureNoiseReduced> {};
class CTemperatureCal final : public CChannel<CTemperatureCal, Kinds::CTemperatureKind, DataId::TemperatureCal> {};
class CTemperatureCalAveraged final
    : public CChannel<CTemperatureCalAveraged, CTemperature, DataId::TemperatureCalAveraged> {};
class CTemperatureCalNoiseReduced final
    : public CChannel<CTemperatureCalNoiseReduced, CTemperature, DataId::TemperatureCalNoiseReduced> {};
class CTemperatureUncorrected final
    : public CChannel<CTemperatureUncorrected, CTemperature, DataId::TemperatureUncorrected> {};

// ---- Conductivity, sound velocity, salinity and density
class CConductivity : public CChannel<CConductivity, Kinds::CConductivityKind, DataId::Conductivity> {};
class CConductivityNoiseReduced final
    : public CChannel<CConductivityNoiseReduced, CConductivity, DataId::ConductivityNoiseReduced> {};
class CConductivityAveraged final
    : public CChannel<CConductivityAveraged, CConductivity, DataId::ConductivityAveraged> {};
class CSoundVelocity : public CChannel<CSoundVelocity, Kinds::CSoundVelocityKind, DataId::SoundVelocity> {};
class CSoundVelocityNoiseReduced final
    : public CChannel<CSoundVelocityNoiseReduced, CSoundVelocity, DataId::SoundVelocityNoiseReduced> {};
class CSoundVelocityAveraged final
    : public CChannel<CSoundVelocityAveraged, CSoundVelocity, DataId::SoundVelocityAveraged> {};
class CSalinity : public CChannel<CSalinity, Kinds::CSalinityKind, DataId::Salinity> {};
class CSalinityNoiseReduced final : public CChannel<CSalinityNoiseReduced, CSalinity, DataId::SalinityNoiseReduced> {
};
class CSalinityAveraged final : public CChannel<CSalinityAveraged, CSalinity, DataId::SalinityAveraged> {};
class CDensity : public CChannel<CDensity, Kinds::CDensityKind, DataId::Density> {};
class CDensityNoiseReduced final : public CChannel<CDensityNoiseReduced, CDensity, DataId::DensityNoiseReduced> {};
class CDensityAveraged final : public CChannel<CDensityAveraged, CDensity, DataId::DensityAveraged> {};

// A new description for a data element id, owned by the caller; null for an id whose description
// the application does not make (among them 8, 14 to 31, 35, 4020 to 4033 and every unknown id).
std::unique_ptr<::CDataArtifacts> CreateArtifact(int dataId);

}  // namespace VerudUvizez::Artifacts
