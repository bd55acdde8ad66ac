/*
 * Answers the display questions for the velocities, the rotation and the fall rate. The velocity
 * base supplies the group, the conversions, the limits and the units text once, and the three
 * concrete velocities add id, name and Clone. Rotation answers everything for itself with a single
 * unit, while the fall rate stays outside the velocity group and offers nothing to format or
 * convert. The objects hold no state, so the answers do not depend on call order.
 */
#include "dataset/artifacts_xcp_motion.h"

#include "dataset/artifacts_lists.h"
#include "dataset/artifacts_units.h"

namespace VerudUvizez::Artifacts {

// ---- Velocities

bool CXCPVelocity::IsXCPVelocityChannel() const {
  return true;
}

// The object's own cm/s first, then the common speed units.
void CXCPVelocity::SetUpConversions(ConversionList& conversions) const {
  // CreateConversion is virtual: a velocity class that overrides it changes this first entry along
  // with its default.
  conversions.push_back(CreateConversion());
  AddVelocityConversions(*this, conversions);
}

std::shared_ptr<CDataConversion> CXCPVelocity::CreateConversion() const {
  return std::make_shared<CCentimetersPerSecond>();
}

// Taken in m/s, the unit the values are held in, 10 is 1000 cm/s and the default limit of 1 is 100
// cm/s.
double CXCPVelocity::AbsoluteMaximum() const {
  return 10;
}

double CXCPVelocity::AbsoluteMinimum() const {
  return -10;
}

double CXCPVelocity::DefaultMaximum() const {
  return 1;
}

double CXCPVelocity::DefaultMinimum() const {
  return -1;
}

// Both arguments are ignored: the text is the cm/s label whatever selection is passed.
std::string CXCPVelocity::GetUnitsText(const CUnitSelection*, int) const {
  return CCentimetersPerSecond().GetLabel();
}

int CXCPVelocityNorthSouth::GetDataId() const {
  return DataId::XCPVelocityNorthSouth;
}

std::string CXCPVelocityNorthSouth::GetName() const {
  return "Velocity North/South (XCP)";
}

// A new object is a full copy as long as the class has no fields; one added later would have to be
// copied here.
std::unique_ptr<::CDataArtifacts> CXCPVelocityNorthSouth::Clone() const {
  return std::make_unique<CXCPVelocityNorthSouth>();
}

int CXCPVelocityEastWest::GetDataId() const {
  return DataId::XCPVelocityEastWest;
}

std::string CXCPVelocityEastWest::GetName() const {
  return "Velocity East/West (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPVelocityEastWest::Clone() const {
  return std::make_unique<CXCPVelocityEastWest>();
}

int CXCPVelocityError::GetDataId() const {
  return DataId::XCPVelocityError;
}

std::string CXCPVelocityError::GetName() const {
  return "Velocity Error (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPVelocityError::Clone() const {
  return std::make_unique<CXCPVelocityError>();
}

// ---- Rotation

int CXCPRotation::GetDataId() const {
  return DataId::XCPRotation;
}

bool CXCPRotation::IsXCPVelocityChannel() const {
  return true;
}

void CXCPRotation::SetUpConversions(ConversionList& conversions) const {
  conversions.push_back(CreateConversion());
}

std::shared_ptr<CDataConversion> CXCPRotation::CreateConversion() const {
  return std::make_shared<CNoConversion>("Hertz", "Hz");
}

double CXCPRotation::AbsoluteMaximum() const {
  return 100;
}

double CXCPRotation::AbsoluteMinimum() const {
  return 0;
}

double CXCPRotation::DefaultMaximum() const {
  return 20;
}

double CXCPRotation::DefaultMinimum() const {
  return 0;
}

std::string CXCPRotation::GetName() const {
  return "Rotation (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPRotation::Clone() const {
  return std::make_unique<CXCPRotation>();
}

// Repeats the label given to CNoConversion above, so the two texts must change together.
std::string CXCPRotation::GetUnitsText(const CUnitSelection*, int) const {
  return "Hz";
}

// ---- Fall rate

int CXCPFallrate::GetDataId() const {
  return DataId::XCPFallrate;
}

bool CXCPFallrate::IsXCPVelocityChannel() const {
  return false;
}

// Leaves the list as it came: entries already in it are not cleared.
void CXCPFallrate::SetUpFormatters(FormatterList&) const {}

void CXCPFallrate::SetUpConversions(ConversionList&) const {}

std::shared_ptr<CFormatter> CXCPFallrate::CreateFormatter() const {
  // An empty pointer, to be tested before use.
  return {};
}

std::shared_ptr<CDataConversion> CXCPFallrate::CreateConversion() const {
  return {};
}

double CXCPFallrate::AbsoluteMaximum() const {
  // With the minimum also 0 the range has no width, so a scale must not divide by it.
  return 0;
}

double CXCPFallrate::AbsoluteMinimum() const {
  return 0;
}

double CXCPFallrate::DefaultMaximum() const {
  return 0;
}

double CXCPFallrate::DefaultMinimum() const {
  return 0;
}

std::string CXCPFallrate::GetName() const {
  return "Fallrate (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPFallrate::Clone() const {
  return std::make_unique<CXCPFallrate>();
}

}  // namespace VerudUvizez::Artifacts
