/*
 * Gives the fixed answers for the frequency, power and deceleration channels. SetUpConversions
 * puts into the caller's list the one object that CreateConversion makes, so the offered and the
 * default unit come from the same place. The two power channels take range and unit from CPower
 * and add only their identity and Clone.
 */
#include "dataset/artifacts_frequency.h"

#include "dataset/artifacts_units.h"

namespace VerudUvizez::Artifacts {

// ---- Frequency

CFrequency::~CFrequency() = default;

int CFrequency::GetDataId() const {
  return DataId::Frequency;
}

bool CFrequency::IsXCPVelocityChannel() const {
  return false;
}

// Through the object's own CreateConversion, so that a class that replaced it would list its own.
void CFrequency::SetUpConversions(ConversionList& conversions) const {
  conversions.push_back(CreateConversion());
}

// Each call makes a new object, so the list entry and a conversion fetched separately are
// different pointers for the same unit.
std::shared_ptr<CDataConversion> CFrequency::CreateConversion() const {
  return std::make_shared<CNoConversion>("Hertz", "Hertz");
}

// The limits are inclusive in the interface's FormatValue: 100000 is still written, 100001 becomes
// "//".
double CFrequency::AbsoluteMaximum() const {
  return 100000;
}

double CFrequency::AbsoluteMinimum() const {
  return -1000;
}

// With the default range 0 to 6000 the interface's NiceStep gives a grid step of 400.
double CFrequency::DefaultMaximum() const {
  return 6000;
}

double CFrequency::DefaultMinimum() const {
  return 0;
}

std::string CFrequency::GetName() const {
  return "Frequency";
}

// Builds a fresh object instead of copying, which is enough while the class has no state. A
// derived class must override this, or its clone would be a plain CFrequency.
std::unique_ptr<::CDataArtifacts> CFrequency::Clone() const {
  return std::make_unique<CFrequency>();
}

// Neither argument is read, so a null selection does no harm here. The text repeats the one in
// CreateConversion and must be changed with it.
std::string CFrequency::GetUnitsText(const CUnitSelection*, int) const {
  return "Hertz";
}

// ---- Powers

CPower::~CPower() = default;

bool CPower::IsXCPVelocityChannel() const {
  return false;
}

void CPower::SetUpConversions(ConversionList& conversions) const {
  conversions.push_back(CreateConversion());
}

std::shared_ptr<CDataConversion> CPower::CreateConversion() const {
  return std::make_shared<CNoConversion>("dBFS", "dBFS");
}

double CPower::AbsoluteMaximum() const {
  return 100;
}

// Wider than the default range: -75 lies below the default minimum of -60 but is still a valid
// reading.
double CPower::AbsoluteMinimum() const {
  return -200;
}

double CPower::DefaultMaximum() const {
  return 0;
}

double CPower::DefaultMinimum() const {
  return -60;
}

CInputPower::~CInputPower() = default;

// CPower leaves id, name and Clone pure virtual, so a power channel can be created only once it
// defines all three.
int CInputPower::GetDataId() const {
  return DataId::InputPower;
}

std::string CInputPower::GetName() const {
  return "Input Power";
}

std::unique_ptr<::CDataArtifacts> CInputPower::Clone() const {
  return std::make_unique<CInputPower>();
}

CSignalPower::~CSignalPower() = default;

int CSignalPower::GetDataId() const {
  return DataId::SignalPower;
}

std::string CSignalPower::GetName() const {
  return "Signal Power";
}

std::unique_ptr<::CDataArtifacts> CSignalPower::Clone() const {
  return std::make_unique<CSignalPower>();
}

// ---- Deceleration

CDeceleration::~CDeceleration() = default;

int CDeceleration::GetDataId() const {
  return DataId::Deceleration;
}

bool CDeceleration::IsXCPVelocityChannel() const {
  return false;
}

void CDeceleration::SetUpConversions(ConversionList& conversions) const {
  conversions.push_back(CreateConversion());
}

std::shared_ptr<CDataConversion> CDeceleration::CreateConversion() const {
  return std::make_shared<CNoConversion>("g", "g");
}

double CDeceleration::AbsoluteMaximum() const {
  return 1000;
}

// Symmetric about zero, so readings of either sign are kept.
double CDeceleration::AbsoluteMinimum() const {
  return -1000;
}

double CDeceleration::DefaultMaximum() const {
  return 10;
}

double CDeceleration::DefaultMinimum() const {
  return -10;
}

std::string CDeceleration::GetName() const {
  return "Deceleration";
}

std::unique_ptr<::CDataArtifacts> CDeceleration::Clone() const {
  return std::make_unique<CDeceleration>();
}

std::string CDeceleration::GetUnitsText(const CUnitSelection*, int) const {
  return "g";
}

}  // namespace VerudUvizez::Artifacts
