/*
 * Gives the fixed answers of the sea water channels: id, caption, ranges, the conversions on offer
 * and the default one. Each of the four quantities has a plain class with the complete set, and
 * its noise-reduced and averaged forms inherit everything but id, name and Clone. Ranges are
 * constants in the unit the quantity is held in, so they do not move when another unit is chosen.
 * Lists are appended to and conversions are made anew on each call, so channels share no objects.
 */
#include "dataset/artifacts_water.h"

#include "dataset/artifacts_lists.h"
#include "dataset/artifacts_units.h"

namespace VerudUvizez::Artifacts {

// ---- Conductivity, held in millisiemens per centimetre

CConductivity::~CConductivity() = default;

int CConductivity::GetDataId() const {
  return DataId::Conductivity;
}

bool CConductivity::IsXCPVelocityChannel() const {
  return false;
}

void CConductivity::SetUpConversions(ConversionList& conversions) const {
  // The entries are added behind whatever the list already holds. Siemens per metre comes first
  // although it is not the default, so code must not take the first entry for the default.
  conversions.push_back(std::make_shared<CConductivity_Sm>());
  conversions.push_back(std::make_shared<CConductivity_mScm>());
}

std::shared_ptr<CDataConversion> CConductivity::CreateConversion() const {
  // Matches the unit the values are held in. One siemens per metre is ten millisiemens per
  // centimetre, so a held value of 50 stands for 5 S/m.
  return std::make_shared<CConductivity_mScm>();
}

double CConductivity::AbsoluteMaximum() const {
  return 200;
}

double CConductivity::AbsoluteMinimum() const {
  // The absolute range runs below zero, so a negative value lies inside it, though well outside
  // the default range.
  return -200;
}

double CConductivity::DefaultMaximum() const {
  // Held units again: the default range of 25 to 65 mS/cm is 2.5 to 6.5 S/m.
  return 65;
}

double CConductivity::DefaultMinimum() const {
  return 25;
}

std::string CConductivity::GetName() const {
  return "Conductivity";
}

std::unique_ptr<::CDataArtifacts> CConductivity::Clone() const {
  // Builds a new object of the same class and hands it to the caller, who owns it. Nothing is read
  // from this one.
  return std::make_unique<CConductivity>();
}

std::string CConductivity::GetUnitsText(const CUnitSelection*, int) const {
  // A temporary conversion supplies the label, and the string is returned by value, so nothing
  // refers to the temporary afterwards. The unit selection may be null, as it is not looked at.
  return CConductivity_mScm().GetLabel();
}

CConductivityNoiseReduced::~CConductivityNoiseReduced() = default;

int CConductivityNoiseReduced::GetDataId() const {
  return DataId::ConductivityNoiseReduced;
}

std::string CConductivityNoiseReduced::GetName() const {
  return "Conductivity (Noise Reduced)";
}

std::unique_ptr<::CDataArtifacts> CConductivityNoiseReduced::Clone() const {
  // Must name this class: the inherited Clone would return the plain conductivity channel, with
  // the wrong id and caption.
  return std::make_unique<CConductivityNoiseReduced>();
}

CConductivityAveraged::~CConductivityAveraged() = default;

int CConductivityAveraged::GetDataId() const {
  return DataId::ConductivityAveraged;
}

std::string CConductivityAveraged::GetName() const {
  return "Conductivity (Averaged)";
}

std::unique_ptr<::CDataArtifacts> CConductivityAveraged::Clone() const {
  return std::make_unique<CConductivityAveraged>();
}

// ---- Sound velocity, held in metres per second

CSoundVelocity::~CSoundVelocity() = default;

int CSoundVelocity::GetDataId() const {
  return DataId::SoundVelocity;
}

bool CSoundVelocity::IsXCPVelocityChannel() const {
  return false;
}

void CSoundVelocity::SetUpConversions(ConversionList& conversions) const {
  // The velocity conversions come from a shared helper, unlike the other three quantities here,
  // which list theirs directly.
  AddVelocityConversions(*this, conversions);
}

std::shared_ptr<CDataConversion> CSoundVelocity::CreateConversion() const {
  return std::make_shared<CMetersPerSecond>();
}

double CSoundVelocity::AbsoluteMaximum() const {
  // Metres per second. The default range of 1400 to 1550 is a narrow part of the absolute one, so
  // 1600 fits the absolute range but not the default.
  return 3200;
}

double CSoundVelocity::AbsoluteMinimum() const {
  return 0;
}

double CSoundVelocity::DefaultMaximum() const {
  return 1550;
}

double CSoundVelocity::DefaultMinimum() const {
  return 1400;
}

std::string CSoundVelocity::GetName() const {
  return "Sound Velocity";
}

std::unique_ptr<::CDataArtifacts> CSoundVelocity::Clone() const {
  return std::make_unique<CSoundVelocity>();
}

std::string CSoundVelocity::GetUnitsText(const CUnitSelection*, int) const {
  // The label stays that of metres per second even when the user has picked another velocity unit.
  return CMetersPerSecond().GetLabel();
}

CSoundVelocityNoiseReduced::~CSoundVelocityNoiseReduced() = default;

int CSoundVelocityNoiseReduced::GetDataId() const {
  return DataId::SoundVelocityNoiseReduced;
}

std::string CSoundVelocityNoiseReduced::GetName() const {
  return "Sound Velocity (Noise Reduced)";
}

std::unique_ptr<::CDataArtifacts> CSoundVelocityNoiseReduced::Clone() const {
  return std::make_unique<CSoundVelocityNoiseReduced>();
}

CSoundVelocityAveraged::~CSoundVelocityAveraged() = default;

int CSoundVelocityAveraged::GetDataId() const {
  return DataId::SoundVelocityAveraged;
}

std::string CSoundVelocityAveraged::GetName() const {
  return "Sound Velocity (Averaged)";
}

std::unique_ptr<::CDataArtifacts> CSoundVelocityAveraged::Clone() const {
  return std::make_unique<CSoundVelocityAveraged>();
}

// ---- Salinity, held in practical salinity units

CSalinity::~CSalinity() = default;

int CSalinity::GetDataId() const {
  return DataId::Salinity;
}

bool CSalinity::IsXCPVelocityChannel() const {
  return false;
}

void CSalinity::SetUpConversions(ConversionList& conversions) const {
  // One conversion is offered, the same class as the default below, so there is no other salinity
  // unit to choose.
  conversions.push_back(std::make_shared<CPracticalSalinityUnit>());
}

std::shared_ptr<CDataConversion> CSalinity::CreateConversion() const {
  return std::make_shared<CPracticalSalinityUnit>();
}

double CSalinity::AbsoluteMaximum() const {
  return 120;
}

double CSalinity::AbsoluteMinimum() const {
  return 0;
}

double CSalinity::DefaultMaximum() const {
  // With the default range starting at 25, a fresh water reading near 0 is below it but still
  // within the absolute range.
  return 45;
}

double CSalinity::DefaultMinimum() const {
  return 25;
}

std::string CSalinity::GetName() const {
  return "Salinity";
}

std::unique_ptr<::CDataArtifacts> CSalinity::Clone() const {
  return std::make_unique<CSalinity>();
}

std::string CSalinity::GetUnitsText(const CUnitSelection*, int) const {
  return CPracticalSalinityUnit().GetLabel();
}

CSalinityNoiseReduced::~CSalinityNoiseReduced() = default;

int CSalinityNoiseReduced::GetDataId() const {
  return DataId::SalinityNoiseReduced;
}

std::string CSalinityNoiseReduced::GetName() const {
  return "Salinity (Noise Reduced)";
}

std::unique_ptr<::CDataArtifacts> CSalinityNoiseReduced::Clone() const {
  // Keeps the noise-reduced id and caption in the copy; ranges and units come from CSalinity in
  // either case.
  return std::make_unique<CSalinityNoiseReduced>();
}

CSalinityAveraged::~CSalinityAveraged() = default;

int CSalinityAveraged::GetDataId() const {
  return DataId::SalinityAveraged;
}

std::string CSalinityAveraged::GetName() const {
  return "Salinity (Averaged)";
}

std::unique_ptr<::CDataArtifacts> CSalinityAveraged::Clone() const {
  return std::make_unique<CSalinityAveraged>();
}

// ---- Density, held in kilograms per cubic metre

CDensity::~CDensity() = default;

int CDensity::GetDataId() const {
  return DataId::Density;
}

bool CDensity::IsXCPVelocityChannel() const {
  return false;
}

void CDensity::SetUpConversions(ConversionList& conversions) const {
  // As with salinity, a single choice. If a second unit is added, the units text below will still
  // give the label of this one.
  conversions.push_back(std::make_shared<CKilogramPerCubicMeter>());
}

std::shared_ptr<CDataConversion> CDensity::CreateConversion() const {
  return std::make_shared<CKilogramPerCubicMeter>();
}

double CDensity::AbsoluteMaximum() const {
  return 2000;
}

double CDensity::AbsoluteMinimum() const {
  // The lower limit is 1 and not 0, so a density of zero falls outside the absolute range.
  return 1;
}

double CDensity::DefaultMaximum() const {
  // Full density, not the excess over 1000: a value of 1025 sits between the defaults of 950 and
  // 1080, while 25 would not.
  return 1080;
}

double CDensity::DefaultMinimum() const {
  return 950;
}

std::string CDensity::GetName() const {
  return "Density";
}

std::unique_ptr<::CDataArtifacts> CDensity::Clone() const {
  return std::make_unique<CDensity>();
}

std::string CDensity::GetUnitsText(const CUnitSelection*, int) const {
  return CKilogramPerCubicMeter().GetLabel();
}

CDensityNoiseReduced::~CDensityNoiseReduced() = default;

int CDensityNoiseReduced::GetDataId() const {
  return DataId::DensityNoiseReduced;
}

std::string CDensityNoiseReduced::GetName() const {
  return "Density (Noise Reduced)";
}

std::unique_ptr<::CDataArtifacts> CDensityNoiseReduced::Clone() const {
  return std::make_unique<CDensityNoiseReduced>();
}

CDensityAveraged::~CDensityAveraged() = default;

int CDensityAveraged::GetDataId() const {
  return DataId::DensityAveraged;
}

std::string CDensityAveraged::GetName() const {
  return "Density (Averaged)";
}

std::unique_ptr<::CDataArtifacts> CDensityAveraged::Clone() const {
  // The averaged type has to be made here, or a copied channel would report the plain density id.
  return std::make_unique<CDensityAveraged>();
}

}  // namespace VerudUvizez::Artifacts
