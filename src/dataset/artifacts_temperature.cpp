/*
 * Describes the temperature channels: plain, calibrated, averaged, noise-reduced and uncorrected.
 * CTemperature and CTemperatureCal each define the full set of answers, while the other forms
 * define only id, name and Clone and inherit the rest. The units text is fetched as UTF-16 for the
 * selected unit and narrowed to the program's 8-bit text before it is returned.
 */
#include "dataset/artifacts_temperature.h"

#include "dataset/artifacts_lists.h"
#include "dataset/artifacts_units.h"

namespace VerudUvizez::Artifacts {
namespace {

// The program's 8-bit texts are Windows-1252, where the degree sign U+00B0 is the byte 0xB0, as in the
// labels of the Celsius and Fahrenheit units.
std::string TemperatureUnitTextAnsi(const std::u16string& text) {
  // Each UTF-16 unit gives exactly one byte, so the length is kept. Units below 0x100 keep their
  // value, so U+00B0 becomes 0xB0; a higher one such as U+2103 becomes '?'.
  std::string ansi;
  for (const char16_t c : text) ansi += c < 0x100 ? static_cast<char>(c) : '?';
  return ansi;
}

}  // namespace

// ---- Temperature and its processed forms

CTemperature::~CTemperature() = default;

int CTemperature::GetDataId() const {
  return DataId::Temperature;
}

bool CTemperature::IsXCPVelocityChannel() const {
  return false;
}

void CTemperature::SetUpConversions(ConversionList& conversions) const {
  AddTemperatureConversions(*this, conversions);
}

std::shared_ptr<CDataConversion> CTemperature::CreateConversion() const {
  // The first id that AddTemperatureConversions adds, so the default unit is also the first one
  // offered. Change the two together.
  return CreateDataConversion(11);
}

// The interface's FormatValue tests the limits before it calls Convert, so they are in the
// channel's own unit whatever the display shows: 201 gives "//".
double CTemperature::AbsoluteMaximum() const {
  return 200;
}

double CTemperature::AbsoluteMinimum() const {
  return -200;
}

// The default range -2 to 30 spans 32, for which the interface's NiceStep gives a grid step of 5.
double CTemperature::DefaultMaximum() const {
  return 30;
}

double CTemperature::DefaultMinimum() const {
  return -2;
}

std::string CTemperature::GetName() const {
  return "Temperature";
}

std::unique_ptr<::CDataArtifacts> CTemperature::Clone() const {
  return std::make_unique<CTemperature>();
}

// The derived forms inherit this and so fall into the same channel group.
int CTemperature::GetChannelCategory() const {
  return ChannelCategory::Temperature;
}

// The selection is read without a test, so units must not be null, unlike in
// CFrequency::GetUnitsText. The format choice has no effect.
std::string CTemperature::GetUnitsText(const CUnitSelection* units, int) const {
  return TemperatureUnitTextAnsi(GetTemperatureUnitText(units->TemperatureUnit));
}

CTemperatureAveraged::~CTemperatureAveraged() = default;

int CTemperatureAveraged::GetDataId() const {
  return DataId::TemperatureAveraged;
}

std::string CTemperatureAveraged::GetName() const {
  return "Temperature (Averaged)";
}

// Needed in each derived form: the inherited Clone would return a plain CTemperature, with the
// wrong id and name.
std::unique_ptr<::CDataArtifacts> CTemperatureAveraged::Clone() const {
  return std::make_unique<CTemperatureAveraged>();
}

CTemperatureNoiseReduced::~CTemperatureNoiseReduced() = default;

int CTemperatureNoiseReduced::GetDataId() const {
  return DataId::TemperatureNoiseReduced;
}

std::string CTemperatureNoiseReduced::GetName() const {
  return "Temperature (Noise Reduced)";
}

std::unique_ptr<::CDataArtifacts> CTemperatureNoiseReduced::Clone() const {
  return std::make_unique<CTemperatureNoiseReduced>();
}

// ---- Calibrated temperature

CTemperatureCal::~CTemperatureCal() = default;

int CTemperatureCal::GetDataId() const {
  return DataId::TemperatureCal;
}

bool CTemperatureCal::IsXCPVelocityChannel() const {
  return false;
}

// Same list as CTemperature's, through the same builder, so a unit added there appears in both.
void CTemperatureCal::SetUpConversions(ConversionList& conversions) const {
  AddTemperatureConversions(*this, conversions);
}

std::shared_ptr<CDataConversion> CTemperatureCal::CreateConversion() const {
  return CreateDataConversion(11);
}

// The four range values repeat those of CTemperature and are not linked to them; a change to one
// class leaves the other as it was.
double CTemperatureCal::AbsoluteMaximum() const {
  return 200;
}

double CTemperatureCal::AbsoluteMinimum() const {
  return -200;
}

double CTemperatureCal::DefaultMaximum() const {
  return 30;
}

double CTemperatureCal::DefaultMinimum() const {
  return -2;
}

std::string CTemperatureCal::GetName() const {
  return "Temperature Calibrated";
}

std::unique_ptr<::CDataArtifacts> CTemperatureCal::Clone() const {
  return std::make_unique<CTemperatureCal>();
}

int CTemperatureCal::GetChannelCategory() const {
  return ChannelCategory::Temperature;
}

// Also needs a selection that is not null.
std::string CTemperatureCal::GetUnitsText(const CUnitSelection* units, int) const {
  return TemperatureUnitTextAnsi(GetTemperatureUnitText(units->TemperatureUnit));
}

// ---- The calibrated processed forms and the uncorrected XCP temperature, all kinds of CTemperature

CTemperatureCalAveraged::~CTemperatureCalAveraged() = default;

// Calibrated by id and name only: range, conversions and units text come from CTemperature, so
// changing the limits of CTemperatureCal has no effect on this form or the noise-reduced one.
int CTemperatureCalAveraged::GetDataId() const {
  return DataId::TemperatureCalAveraged;
}

std::string CTemperatureCalAveraged::GetName() const {
  return "Temperature Calibrated (Averaged)";
}

std::unique_ptr<::CDataArtifacts> CTemperatureCalAveraged::Clone() const {
  return std::make_unique<CTemperatureCalAveraged>();
}

CTemperatureCalNoiseReduced::~CTemperatureCalNoiseReduced() = default;

int CTemperatureCalNoiseReduced::GetDataId() const {
  return DataId::TemperatureCalNoiseReduced;
}

std::string CTemperatureCalNoiseReduced::GetName() const {
  return "Temperature Calibrated (Noise Reduced)";
}

std::unique_ptr<::CDataArtifacts> CTemperatureCalNoiseReduced::Clone() const {
  return std::make_unique<CTemperatureCalNoiseReduced>();
}

CTemperatureUncorrected::~CTemperatureUncorrected() = default;

int CTemperatureUncorrected::GetDataId() const {
  return DataId::TemperatureUncorrected;
}

// Despite the XCP in the name, this is no velocity channel: IsXCPVelocityChannel is not redefined
// here, so CTemperature's false stands.
std::string CTemperatureUncorrected::GetName() const {
  return "Uncorrected Temperature (XCP)";
}

std::unique_ptr<::CDataArtifacts> CTemperatureUncorrected::Clone() const {
  return std::make_unique<CTemperatureUncorrected>();
}

}  // namespace VerudUvizez::Artifacts
