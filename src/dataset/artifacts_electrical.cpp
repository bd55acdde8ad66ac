/*
 * Describes the electrical channels: voltage, the raw A/D sample, and plain and calibrated
 * resistance. The methods answer with constants or newly made objects and read no fields. Voltage
 * and both resistances have one fixed unit, so their conversion list gets a single entry from
 * CreateConversion and the unit selection passed to the text methods has no effect. The raw sample
 * adds nothing to either list and returns empty pointers for its formatter and conversion.
 */
#include "dataset/artifacts_electrical.h"

#include "dataset/artifacts_units.h"

namespace VerudUvizez::Artifacts {

// ---- Voltage

int CVoltage::GetDataId() const {
  return DataId::Voltage;
}

bool CVoltage::IsXCPVelocityChannel() const {
  return false;
}

void CVoltage::SetUpConversions(ConversionList& conversions) const {
  // Appends without clearing, so a second call on the same list leaves the entry in it twice.
  conversions.push_back(CreateConversion());
}

std::shared_ptr<CDataConversion> CVoltage::CreateConversion() const {
  return CreateNoConversion("volts", "v");
}

// The four voltage limits are literals equal to Ranges::Voltage (-10, 10, -2, 2); a change made
// there does not reach these methods.
double CVoltage::AbsoluteMaximum() const {
  return 10;
}

double CVoltage::AbsoluteMinimum() const {
  return -10;
}

double CVoltage::DefaultMaximum() const {
  return 2;
}

double CVoltage::DefaultMinimum() const {
  return -2;
}

std::string CVoltage::GetName() const {
  return "Voltage";
}

// Builds a default object and copies nothing from this one, so a field added to the class would be
// lost in the clone unless it is copied here.
std::unique_ptr<::CDataArtifacts> CVoltage::Clone() const {
  return std::make_unique<CVoltage>();
}

// The stream's text of the number, whatever it is: neither the ranges nor a missing value are looked at.
std::string CVoltage::FormatValue(const double& value, const CUnitSelection*, const double&, int) const {
  return GeneralValueText(value);
}

std::string CVoltage::GetUnitsText(const CUnitSelection*, int) const {
  return "volts";
}

// ---- The raw A/D sample: no format, no unit

int CAtoDSample::GetDataId() const {
  return DataId::AtoDSample;
}

bool CAtoDSample::IsXCPVelocityChannel() const {
  return false;
}

void CAtoDSample::SetUpFormatters(FormatterList&) const {}

void CAtoDSample::SetUpConversions(ConversionList&) const {}

// An empty pointer, as from CreateConversion below: callers must test it before use.
std::shared_ptr<CFormatter> CAtoDSample::CreateFormatter() const {
  return {};
}

std::shared_ptr<CDataConversion> CAtoDSample::CreateConversion() const {
  return {};
}

// All four limits are 0, the same as Ranges::None. They mean that no range is given, so the span
// is 0 and must not be used as a divisor or to reject samples.
double CAtoDSample::AbsoluteMaximum() const {
  return 0;
}

double CAtoDSample::AbsoluteMinimum() const {
  return 0;
}

double CAtoDSample::DefaultMaximum() const {
  return 0;
}

double CAtoDSample::DefaultMinimum() const {
  return 0;
}

std::string CAtoDSample::GetName() const {
  return "A-to-D Sample";
}

std::unique_ptr<::CDataArtifacts> CAtoDSample::Clone() const {
  return std::make_unique<CAtoDSample>();
}

// ---- Resistance

int CResistance::GetDataId() const {
  return DataId::Resistance;
}

bool CResistance::IsXCPVelocityChannel() const {
  return false;
}

void CResistance::SetUpConversions(ConversionList& conversions) const {
  conversions.push_back(CreateConversion());
}

// No formatter object exists for this channel; its number text comes from FormatValue.
std::shared_ptr<CFormatter> CResistance::CreateFormatter() const {
  return {};
}

std::shared_ptr<CDataConversion> CResistance::CreateConversion() const {
  return CreateNoConversion("ohms", "ohms");
}

double CResistance::AbsoluteMaximum() const {
  return 0;
}

double CResistance::AbsoluteMinimum() const {
  return 0;
}

double CResistance::DefaultMaximum() const {
  return 0;
}

double CResistance::DefaultMinimum() const {
  return 0;
}

std::string CResistance::GetName() const {
  return "Resistance";
}

std::unique_ptr<::CDataArtifacts> CResistance::Clone() const {
  return std::make_unique<CResistance>();
}

// A missing value is passed on like any other number, so a caller that wants it left out has to
// ask IsMissing first.
std::string CResistance::FormatValue(const double& value, const CUnitSelection*, const double&, int) const {
  return GeneralValueText(value);
}

std::string CResistance::GetUnitsText(const CUnitSelection*, int) const {
  return "ohms";
}

// ---- Calibrated resistance

int CResistanceCal::GetDataId() const {
  // The id and the name are what tell this channel from plain resistance; unit, limits and number
  // text are the same in both, each in its own copy, so a change to one class leaves the other as
  // it was.
  return DataId::ResistanceCal;
}

bool CResistanceCal::IsXCPVelocityChannel() const {
  return false;
}

void CResistanceCal::SetUpConversions(ConversionList& conversions) const {
  conversions.push_back(CreateConversion());
}

std::shared_ptr<CFormatter> CResistanceCal::CreateFormatter() const {
  return {};
}

std::shared_ptr<CDataConversion> CResistanceCal::CreateConversion() const {
  return CreateNoConversion("ohms", "ohms");
}

double CResistanceCal::AbsoluteMaximum() const {
  return 0;
}

double CResistanceCal::AbsoluteMinimum() const {
  return 0;
}

double CResistanceCal::DefaultMaximum() const {
  return 0;
}

double CResistanceCal::DefaultMinimum() const {
  return 0;
}

std::string CResistanceCal::GetName() const {
  return "Resistance Calibrated";
}

std::unique_ptr<::CDataArtifacts> CResistanceCal::Clone() const {
  return std::make_unique<CResistanceCal>();
}

std::string CResistanceCal::FormatValue(const double& value, const CUnitSelection*, const double&,
                                        int) const {
  return GeneralValueText(value);
}

std::string CResistanceCal::GetUnitsText(const CUnitSelection*, int) const {
  return "ohms";
}

}  // namespace VerudUvizez::Artifacts
