/*
 * Supplies the fixed answers of the XCP channels: id, caption, value ranges, whether the channel
 * counts as a velocity channel, and for some the absence of formats and conversions. Each quantity
 * has a plain and a smooth class, and the smooth one defines just its id, name and Clone here.
 * Ranges belong to the plain classes, apart from the channel powers, which define none here. The
 * answers are constants, null pointers or new objects, so there is no shared state and no order of
 * calls to keep.
 */
#include "dataset/artifacts_xcp_channels.h"

namespace VerudUvizez::Artifacts {

// ---- Channel powers: in dBFS, with the power ranges.

int CXCPChannelPowerTemperature::GetDataId() const {
  // Id, name and Clone make up a set for each class. When a class is used as the pattern for a new
  // channel, all three must change together: a Clone that still named the old class would give
  // copies with the old id.
  return DataId::XCPChannelPowerTemperature;
}

std::string CXCPChannelPowerTemperature::GetName() const {
  // The word in brackets is part of the caption, as it is for the other channels here, and sets it
  // apart from channels of a similar name.
  return "Channel Power Temperature (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPChannelPowerTemperature::Clone() const {
  // The caller receives sole ownership. The new object is default constructed and takes nothing
  // from this one, so anything a later change stores in a channel would have to be copied here as
  // well.
  return std::make_unique<CXCPChannelPowerTemperature>();
}

int CXCPChannelPowerTemperatureSmooth::GetDataId() const {
  // An id of its own, so the smoothed and the plain series can be asked for separately.
  return DataId::XCPChannelPowerTemperatureSmooth;
}

std::string CXCPChannelPowerTemperatureSmooth::GetName() const {
  return "Channel Power Temperature Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPChannelPowerTemperatureSmooth::Clone() const {
  return std::make_unique<CXCPChannelPowerTemperatureSmooth>();
}

int CXCPChannelPowerEField::GetDataId() const {
  return DataId::XCPChannelPowerEField;
}

std::string CXCPChannelPowerEField::GetName() const {
  // The channel power captions differ from the measurement power ones below in their first word
  // alone, so compare ids when choosing between them.
  return "Channel Power E-Field (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPChannelPowerEField::Clone() const {
  return std::make_unique<CXCPChannelPowerEField>();
}

int CXCPChannelPowerEFieldSmooth::GetDataId() const {
  return DataId::XCPChannelPowerEFieldSmooth;
}

std::string CXCPChannelPowerEFieldSmooth::GetName() const {
  return "Channel Power E-Field Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPChannelPowerEFieldSmooth::Clone() const {
  // Makes the smooth class. Naming the plain class here would still compile, since both convert to
  // the base pointer, but the copy would then stand for the unsmoothed channel.
  return std::make_unique<CXCPChannelPowerEFieldSmooth>();
}

int CXCPChannelPowerHField::GetDataId() const {
  return DataId::XCPChannelPowerHField;
}

std::string CXCPChannelPowerHField::GetName() const {
  return "Channel Power H-Field (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPChannelPowerHField::Clone() const {
  // The three channel powers define no ranges here, so limits meant for one of them alone need
  // overrides in that class.
  return std::make_unique<CXCPChannelPowerHField>();
}

int CXCPChannelPowerHFieldSmooth::GetDataId() const {
  return DataId::XCPChannelPowerHFieldSmooth;
}

std::string CXCPChannelPowerHFieldSmooth::GetName() const {
  return "Channel Power H-Field Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPChannelPowerHFieldSmooth::Clone() const {
  return std::make_unique<CXCPChannelPowerHFieldSmooth>();
}

// ---- Frequencies: in hertz, with ranges of their own.

int CXCPFrequencyTemperature::GetDataId() const {
  return DataId::XCPFrequencyTemperature;
}

double CXCPFrequencyTemperature::AbsoluteMaximum() const {
  // Hertz. The absolute range is 100 to 600 and the default 250 to 500, so a frequency of 200 is
  // inside the first and outside the second.
  return 600;
}

double CXCPFrequencyTemperature::AbsoluteMinimum() const {
  // Not zero, unlike the E-field and H-field frequencies below, so a reading of 0 Hz lies outside
  // this channel's absolute range.
  return 100;
}

double CXCPFrequencyTemperature::DefaultMaximum() const {
  return 500;
}

double CXCPFrequencyTemperature::DefaultMinimum() const {
  return 250;
}

std::string CXCPFrequencyTemperature::GetName() const {
  return "Frequency Temperature (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPFrequencyTemperature::Clone() const {
  return std::make_unique<CXCPFrequencyTemperature>();
}

int CXCPFrequencyTemperatureSmooth::GetDataId() const {
  // No ranges are defined here for the smooth form; a different limit for it would need an
  // override in this class.
  return DataId::XCPFrequencyTemperatureSmooth;
}

std::string CXCPFrequencyTemperatureSmooth::GetName() const {
  return "Frequency Temperature Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPFrequencyTemperatureSmooth::Clone() const {
  return std::make_unique<CXCPFrequencyTemperatureSmooth>();
}

int CXCPFrequencyEField::GetDataId() const {
  return DataId::XCPFrequencyEField;
}

double CXCPFrequencyEField::AbsoluteMaximum() const {
  // Far lower than the temperature frequency: the absolute range ends at 25 Hz, where that one
  // starts at 100, so the two ranges do not overlap.
  return 25;
}

double CXCPFrequencyEField::AbsoluteMinimum() const {
  return 0;
}

double CXCPFrequencyEField::DefaultMaximum() const {
  return 20;
}

double CXCPFrequencyEField::DefaultMinimum() const {
  // The default range of 10 to 20 Hz is 10 Hz wide, leaving 10 Hz below it and 5 Hz above it
  // within the absolute range.
  return 10;
}

std::string CXCPFrequencyEField::GetName() const {
  return "Frequency E-Field (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPFrequencyEField::Clone() const {
  return std::make_unique<CXCPFrequencyEField>();
}

int CXCPFrequencyEFieldSmooth::GetDataId() const {
  return DataId::XCPFrequencyEFieldSmooth;
}

std::string CXCPFrequencyEFieldSmooth::GetName() const {
  return "Frequency E-Field Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPFrequencyEFieldSmooth::Clone() const {
  return std::make_unique<CXCPFrequencyEFieldSmooth>();
}

int CXCPFrequencyHField::GetDataId() const {
  return DataId::XCPFrequencyHField;
}

double CXCPFrequencyHField::AbsoluteMaximum() const {
  // The four H-field limits equal those of the E-field but are written out separately. A change to
  // one class does not carry over to the other, so change both if they are to stay alike.
  return 25;
}

double CXCPFrequencyHField::AbsoluteMinimum() const {
  return 0;
}

double CXCPFrequencyHField::DefaultMaximum() const {
  return 20;
}

double CXCPFrequencyHField::DefaultMinimum() const {
  return 10;
}

std::string CXCPFrequencyHField::GetName() const {
  return "Frequency H-Field (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPFrequencyHField::Clone() const {
  // E-field and H-field class names differ by one letter, so check it here first when a copied
  // channel turns up with the wrong caption.
  return std::make_unique<CXCPFrequencyHField>();
}

int CXCPFrequencyHFieldSmooth::GetDataId() const {
  return DataId::XCPFrequencyHFieldSmooth;
}

std::string CXCPFrequencyHFieldSmooth::GetName() const {
  return "Frequency H-Field Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPFrequencyHFieldSmooth::Clone() const {
  return std::make_unique<CXCPFrequencyHFieldSmooth>();
}

// ---- Measurement powers: in dBFS, with ranges of their own.

int CXCPMeasurementPowerEField::GetDataId() const {
  return DataId::XCPMeasurementPowerEField;
}

double CXCPMeasurementPowerEField::AbsoluteMaximum() const {
  // The absolute limits of 0 and 1000 are the same for the E-field and the H-field power; the two
  // channels differ in where the default range starts.
  return 1000;
}

double CXCPMeasurementPowerEField::AbsoluteMinimum() const {
  return 0;
}

double CXCPMeasurementPowerEField::DefaultMaximum() const {
  return 60;
}

double CXCPMeasurementPowerEField::DefaultMinimum() const {
  // The E-field default starts at 10 and the H-field one at 20. A power of 15 is therefore within
  // the default range of this channel but below that of the other.
  return 10;
}

std::string CXCPMeasurementPowerEField::GetName() const {
  return "Measurement Power E-Field (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPMeasurementPowerEField::Clone() const {
  return std::make_unique<CXCPMeasurementPowerEField>();
}

int CXCPMeasurementPowerEFieldSmooth::GetDataId() const {
  return DataId::XCPMeasurementPowerEFieldSmooth;
}

std::string CXCPMeasurementPowerEFieldSmooth::GetName() const {
  return "Measurement Power E-Field Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPMeasurementPowerEFieldSmooth::Clone() const {
  return std::make_unique<CXCPMeasurementPowerEFieldSmooth>();
}

int CXCPMeasurementPowerHField::GetDataId() const {
  return DataId::XCPMeasurementPowerHField;
}

double CXCPMeasurementPowerHField::AbsoluteMaximum() const {
  return 1000;
}

double CXCPMeasurementPowerHField::AbsoluteMinimum() const {
  return 0;
}

double CXCPMeasurementPowerHField::DefaultMaximum() const {
  // The upper default is 60 as for the E-field, so this default range is 40 wide against 50 there.
  return 60;
}

double CXCPMeasurementPowerHField::DefaultMinimum() const {
  return 20;
}

std::string CXCPMeasurementPowerHField::GetName() const {
  return "Measurement Power H-Field (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPMeasurementPowerHField::Clone() const {
  return std::make_unique<CXCPMeasurementPowerHField>();
}

int CXCPMeasurementPowerHFieldSmooth::GetDataId() const {
  return DataId::XCPMeasurementPowerHFieldSmooth;
}

std::string CXCPMeasurementPowerHFieldSmooth::GetName() const {
  return "Measurement Power H-Field Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPMeasurementPowerHFieldSmooth::Clone() const {
  // Keeps the smoothed H-field identity in the copy.
  return std::make_unique<CXCPMeasurementPowerHFieldSmooth>();
}

// ---- Deviations: plain numbers, no conversion offered, no units text.

int CXCPDeviationEField::GetDataId() const {
  return DataId::XCPDeviationEField;
}

bool CXCPDeviationEField::IsXCPVelocityChannel() const {
  // Answers false, as the H-field deviation and the phase angle do, in contrast to the E-to-H
  // components further down.
  return false;
}

double CXCPDeviationEField::AbsoluteMaximum() const {
  return 1000;
}

double CXCPDeviationEField::AbsoluteMinimum() const {
  // The absolute range reaches below zero while the default starts at 0, so a deviation of -10 is
  // within the absolute range but under the default one.
  return -25;
}

double CXCPDeviationEField::DefaultMaximum() const {
  // One fifth of the absolute maximum: larger deviations up to 1000 are within the absolute limits
  // but above the default range.
  return 200;
}

double CXCPDeviationEField::DefaultMinimum() const {
  return 0;
}

std::string CXCPDeviationEField::GetName() const {
  return "Deviation E-Field (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPDeviationEField::Clone() const {
  return std::make_unique<CXCPDeviationEField>();
}

int CXCPDeviationEFieldSmooth::GetDataId() const {
  return DataId::XCPDeviationEFieldSmooth;
}

std::string CXCPDeviationEFieldSmooth::GetName() const {
  return "Deviation E-Field Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPDeviationEFieldSmooth::Clone() const {
  return std::make_unique<CXCPDeviationEFieldSmooth>();
}

int CXCPDeviationHField::GetDataId() const {
  return DataId::XCPDeviationHField;
}

bool CXCPDeviationHField::IsXCPVelocityChannel() const {
  return false;
}

double CXCPDeviationHField::AbsoluteMaximum() const {
  // These limits repeat those of the E-field deviation, from -25 to 1000 with defaults of 0 to
  // 200, and have to be edited separately.
  return 1000;
}

double CXCPDeviationHField::AbsoluteMinimum() const {
  return -25;
}

double CXCPDeviationHField::DefaultMaximum() const {
  return 200;
}

double CXCPDeviationHField::DefaultMinimum() const {
  return 0;
}

std::string CXCPDeviationHField::GetName() const {
  return "Deviation H-Field (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPDeviationHField::Clone() const {
  return std::make_unique<CXCPDeviationHField>();
}

int CXCPDeviationHFieldSmooth::GetDataId() const {
  return DataId::XCPDeviationHFieldSmooth;
}

std::string CXCPDeviationHFieldSmooth::GetName() const {
  return "Deviation H-Field Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPDeviationHFieldSmooth::Clone() const {
  // Copies stay smoothed H-field deviations; the caption and id both follow from the class made
  // here.
  return std::make_unique<CXCPDeviationHFieldSmooth>();
}

// ---- E-to-H components: no format and no conversion offered.

int CXCPQuadratureComponentEtoH::GetDataId() const {
  return DataId::XCPQuadratureComponentEtoH;
}

bool CXCPQuadratureComponentEtoH::IsXCPVelocityChannel() const {
  // The quadrature and real components answer true, so a caller can use this to tell them from the
  // deviations and the phase angle, which answer false.
  return true;
}

// The empty body leaves the list as the caller passed it: nothing is added, and entries already
// there are not cleared.
void CXCPQuadratureComponentEtoH::SetUpFormatters(FormatterList&) const {}

// Likewise adds nothing, so a caller that starts with an empty list must cope with one that is
// still empty afterwards.
void CXCPQuadratureComponentEtoH::SetUpConversions(ConversionList&) const {}

std::shared_ptr<CFormatter> CXCPQuadratureComponentEtoH::CreateFormatter() const {
  // An empty shared_ptr, in step with the empty format list above. A caller has to test it before
  // use, since there is no formatter behind it.
  return {};
}

std::shared_ptr<CDataConversion> CXCPQuadratureComponentEtoH::CreateConversion() const {
  // Also null: there is no default conversion to apply, just as there is none to choose from.
  return {};
}

double CXCPQuadratureComponentEtoH::AbsoluteMaximum() const {
  // The range is symmetric about zero, as a component may have either sign. The default of 5000
  // each way is one hundredth of the absolute limit.
  return 500000;
}

double CXCPQuadratureComponentEtoH::AbsoluteMinimum() const {
  return -500000;
}

double CXCPQuadratureComponentEtoH::DefaultMaximum() const {
  return 5000;
}

double CXCPQuadratureComponentEtoH::DefaultMinimum() const {
  return -5000;
}

std::string CXCPQuadratureComponentEtoH::GetName() const {
  // The caption does not mention E-to-H, which appears in the class name and the id alone.
  return "Quadrature Component (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPQuadratureComponentEtoH::Clone() const {
  return std::make_unique<CXCPQuadratureComponentEtoH>();
}

int CXCPQuadratureComponentEtoHSmooth::GetDataId() const {
  return DataId::XCPQuadratureComponentEtoHSmooth;
}

std::string CXCPQuadratureComponentEtoHSmooth::GetName() const {
  return "Quadrature Component Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPQuadratureComponentEtoHSmooth::Clone() const {
  return std::make_unique<CXCPQuadratureComponentEtoHSmooth>();
}

int CXCPRealComponentEtoH::GetDataId() const {
  return DataId::XCPRealComponentEtoH;
}

bool CXCPRealComponentEtoH::IsXCPVelocityChannel() const {
  // The same answer as for the quadrature component. Keep the two alike, or a caller that selects
  // by this test would pick up one component without the other.
  return true;
}

// The real component repeats the quadrature answers in a class of its own, so formats added to one
// of them do not appear in the other.
void CXCPRealComponentEtoH::SetUpFormatters(FormatterList&) const {}

void CXCPRealComponentEtoH::SetUpConversions(ConversionList&) const {}

std::shared_ptr<CFormatter> CXCPRealComponentEtoH::CreateFormatter() const {
  // Null here goes with the empty SetUpFormatters above; if a format is ever offered there, a
  // matching default belongs here.
  return {};
}

std::shared_ptr<CDataConversion> CXCPRealComponentEtoH::CreateConversion() const {
  // Null as for the quadrature component, so the same test before use applies.
  return {};
}

double CXCPRealComponentEtoH::AbsoluteMaximum() const {
  return 500000;
}

double CXCPRealComponentEtoH::AbsoluteMinimum() const {
  return -500000;
}

double CXCPRealComponentEtoH::DefaultMaximum() const {
  // With defaults of -5000 to 5000, a component of 20000 is outside the default range yet well
  // inside the absolute one.
  return 5000;
}

double CXCPRealComponentEtoH::DefaultMinimum() const {
  return -5000;
}

std::string CXCPRealComponentEtoH::GetName() const {
  return "Real Component (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPRealComponentEtoH::Clone() const {
  return std::make_unique<CXCPRealComponentEtoH>();
}

int CXCPRealComponentEtoHSmooth::GetDataId() const {
  return DataId::XCPRealComponentEtoHSmooth;
}

std::string CXCPRealComponentEtoHSmooth::GetName() const {
  return "Real Component Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPRealComponentEtoHSmooth::Clone() const {
  // Gives a smoothed real component, not a quadrature one; the two smooth classes have similar
  // names but separate ids.
  return std::make_unique<CXCPRealComponentEtoHSmooth>();
}

// ---- Phase angle: a plain number, like the deviations.

int CXCPPhaseAngle::GetDataId() const {
  return DataId::XCPPhaseAngle;
}

bool CXCPPhaseAngle::IsXCPVelocityChannel() const {
  // Although a phase angle relates to a pair of components, it is not counted among the velocity
  // channels here.
  return false;
}

double CXCPPhaseAngle::AbsoluteMaximum() const {
  // The limits of -180 and 180 span one full turn of 360, with zero in the middle.
  return 180;
}

double CXCPPhaseAngle::AbsoluteMinimum() const {
  return -180;
}

double CXCPPhaseAngle::DefaultMaximum() const {
  // The default range covers 20 out of the 360, centred on zero, so an angle of 45 is a valid
  // value that lies outside it.
  return 10;
}

double CXCPPhaseAngle::DefaultMinimum() const {
  return -10;
}

std::string CXCPPhaseAngle::GetName() const {
  return "Phase Angle (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPPhaseAngle::Clone() const {
  return std::make_unique<CXCPPhaseAngle>();
}

int CXCPPhaseAngleSmooth::GetDataId() const {
  return DataId::XCPPhaseAngleSmooth;
}

std::string CXCPPhaseAngleSmooth::GetName() const {
  // Differs from the plain caption by the word Smooth, as in the other pairs.
  return "Phase Angle Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPPhaseAngleSmooth::Clone() const {
  return std::make_unique<CXCPPhaseAngleSmooth>();
}

// ---- Correction power: in dBFS, with ranges of its own.

int CXCPCorrectionPower::GetDataId() const {
  return DataId::XCPCorrectionPower;
}

double CXCPCorrectionPower::AbsoluteMaximum() const {
  // The absolute range runs from -40 to 60, which is 100 dB wide, and the default from -10 to 20,
  // which is 30 dB wide.
  return 60;
}

double CXCPCorrectionPower::AbsoluteMinimum() const {
  // Negative powers are allowed for this channel, whereas the measurement powers above have 0 as
  // their absolute minimum.
  return -40;
}

double CXCPCorrectionPower::DefaultMaximum() const {
  return 20;
}

double CXCPCorrectionPower::DefaultMinimum() const {
  // A correction power of -25 falls below this default but stays above the absolute minimum of
  // -40.
  return -10;
}

std::string CXCPCorrectionPower::GetName() const {
  return "Correction Power (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPCorrectionPower::Clone() const {
  return std::make_unique<CXCPCorrectionPower>();
}

int CXCPCorrectionPowerSmooth::GetDataId() const {
  return DataId::XCPCorrectionPowerSmooth;
}

std::string CXCPCorrectionPowerSmooth::GetName() const {
  return "Correction Power Smooth (XCP)";
}

std::unique_ptr<::CDataArtifacts> CXCPCorrectionPowerSmooth::Clone() const {
  // As with the other smooth forms, the class made here decides the id and caption of the copy.
  return std::make_unique<CXCPCorrectionPowerSmooth>();
}

}  // namespace VerudUvizez::Artifacts
