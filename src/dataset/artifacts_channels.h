#pragma once
#include "dataset/artifacts_base.h"
#include "dataset/artifacts_constants.h"
#include "dataset/artifacts_electrical.h"
#include "dataset/artifacts_temperature.h"
#include "dataset/artifacts_time_depth.h"
#include "dataset/artifacts_units.h"
#include "dataset/artifacts_water.h"

// One class per kind of data channel. The time, depth, electrical, temperature and sea water channels are
// classes of their own in the headers above; for the others here a kind (in Kinds) gives a family its
// behaviour, and a channel class adds only its id, its name and its own Clone.
namespace VerudUvizez::Artifacts {

using FormatterList = ::CDataArtifacts::FormatterList;
using ConversionList = ::CDataArtifacts::ConversionList;

namespace Kinds {

using CUnrangedRawKind = CRanged<CBare<false>, Ranges::None>;

}  // namespace Kinds

// ---- Frequency, power and deceleration
class CFrequency
    : public CChannel<CFrequency, CRanged<Kinds::CFixedUnit<Units::Hertz>, Ranges::Frequency>, DataId::Frequency> {};
// The power channels' group base; it has no id of its own.
class CPower : public CRanged<Kinds::CFixedUnit<Units::DBFS>, Ranges::Power> {};
class CInputPower final : public CChannel<CInputPower, CPower, DataId::InputPower> {};
class CSignalPower final : public CChannel<CSignalPower, CPower, DataId::SignalPower> {};
class CDeceleration final
    : public CChannel<CDeceleration, CRanged<Kinds::CFixedUnit<Units::G>, Ranges::Deceleration>,
                      DataId::Deceleration> {};

// ---- XCP velocity, rotation and fall rate
// The XCP velocity channels' group base: held in m/s, shown in cm/s by default.
class CXCPVelocity : public CRanged<Kinds::CBaseUnit<CCentimetersPerSecond, true>, Ranges::XCPVelocity> {
 public:
  void SetUpConversions(ConversionList& conversions) const override;
};
class CXCPVelocityNorthSouth final
    : public CChannel<CXCPVelocityNorthSouth, CXCPVelocity, DataId::XCPVelocityNorthSouth> {};
class CXCPVelocityEastWest final : public CChannel<CXCPVelocityEastWest, CXCPVelocity, DataId::XCPVelocityEastWest> {
};
class CXCPVelocityError final : public CChannel<CXCPVelocityError, CXCPVelocity, DataId::XCPVelocityError> {};
class CXCPRotation final
    : public CChannel<CXCPRotation, CRanged<Kinds::CFixedUnit<Units::RotationHertz, true>, Ranges::XCPRotation>,
                      DataId::XCPRotation> {};
class CXCPFallrate final : public CChannel<CXCPFallrate, Kinds::CUnrangedRawKind, DataId::XCPFallrate> {};

// ---- XCP channels, each with its smoothed series (id + 14)
class CXCPChannelPowerTemperature
    : public CChannel<CXCPChannelPowerTemperature, CPower, DataId::XCPChannelPowerTemperature> {};
class CXCPChannelPowerEField : public CChannel<CXCPChannelPowerEField, CPower, DataId::XCPChannelPowerEField> {};
class CXCPChannelPowerHField : public CChannel<CXCPChannelPowerHField, CPower, DataId::XCPChannelPowerHField> {};
class CXCPFrequencyTemperature
    : public CChannel<CXCPFrequencyTemperature, CRanged<CFrequency, Ranges::XCPFrequencyTemperature>,
                      DataId::XCPFrequencyTemperature> {};
class CXCPFrequencyEField
    : public CChannel<CXCPFrequencyEField, CRanged<CFrequency, Ranges::XCPFrequencyField>, DataId::XCPFrequencyEField> {
};
class CXCPFrequencyHField
    : public CChannel<CXCPFrequencyHField, CRanged<CFrequency, Ranges::XCPFrequencyField>, DataId::XCPFrequencyHField> {
};
class CXCPMeasurementPowerEField
    : public CChannel<CXCPMeasurementPowerEField, CRanged<CPower, Ranges::XCPMeasurementPowerEField>,
                      DataId::XCPMeasurementPowerEField> {};
class CXCPMeasurementPowerHField
    : public CChannel<CXCPMeasurementPowerHField, CRanged<CPower, Ranges::XCPMeasurementPowerHField>,
                      DataId::XCPMeasurementPowerHField> {};
class CXCPDeviationEField
    : public CChannel<CXCPDeviationEField, CRanged<Kinds::CPlain<false>, Ranges::XCPDeviation>,
                      DataId::XCPDeviationEField> {};
class CXCPDeviationHField
    : public CChannel<CXCPDeviationHField, CRanged<Kinds::CPlain<false>, Ranges::XCPDeviation>,
                      DataId::XCPDeviationHField> {};
class CXCPQuadratureComponentEtoH
    : public CChannel<CXCPQuadratureComponentEtoH, CRanged<Kinds::CBare<true>, Ranges::XCPComponentEtoH>,
                      DataId::XCPQuadratureComponentEtoH> {};
class CXCPRealComponentEtoH
    : public CChannel<CXCPRealComponentEtoH, CRanged<Kinds::CBare<true>, Ranges::XCPComponentEtoH>,
                      DataId::XCPRealComponentEtoH> {};
class CXCPPhaseAngle
    : public CChannel<CXCPPhaseAngle, CRanged<Kinds::CPlain<false>, Ranges::XCPPhaseAngle>, DataId::XCPPhaseAngle> {};
class CXCPCorrectionPower
    : public CChannel<CXCPCorrectionPower, CRanged<CPower, Ranges::XCPCorrectionPower>, DataId::XCPCorrectionPower> {
};

class CXCPChannelPowerTemperatureSmooth final
    : public CChannel<CXCPChannelPowerTemperatureSmooth, CXCPChannelPowerTemperature,
                      DataId::XCPChannelPowerTemperatureSmooth> {};
class CXCPChannelPowerEFieldSmooth final
    : public CChannel<CXCPChannelPowerEFieldSmooth, CXCPChannelPowerEField, DataId::XCPChannelPowerEFieldSmooth> {};
class CXCPChannelPowerHFieldSmooth final
    : public CChannel<CXCPChannelPowerHFieldSmooth, CXCPChannelPowerHField, DataId::XCPChannelPowerHFieldSmooth> {};
class CXCPFrequencyTemperatureSmooth final
    : public CChannel<CXCPFrequencyTemperatureSmooth, CXCPFrequencyTemperature, DataId::XCPFrequencyTemperatureSmooth> {
};
class CXCPFrequencyEFieldSmooth final
    : public CChannel<CXCPFrequencyEFieldSmooth, CXCPFrequencyEField, DataId::XCPFrequencyEFieldSmooth> {};
class CXCPFrequencyHFieldSmooth final
    : public CChannel<CXCPFrequencyHFieldSmooth, CXCPFrequencyHField, DataId::XCPFrequencyHFieldSmooth> {};
class CXCPMeasurementPowerEFieldSmooth final
    : public CChannel<CXCPMeasurementPowerEFieldSmooth, CXCPMeasurementPowerEField,
                      DataId::XCPMeasurementPowerEFieldSmooth> {};
class CXCPMeasurementPowerHFieldSmooth final
    : public CChannel<CXCPMeasurementPowerHFieldSmooth, CXCPMeasurementPowerHField,
                      DataId::XCPMeasurementPowerHFieldSmooth> {};
class CXCPDeviationEFieldSmooth final
    : public CChannel<CXCPDeviationEFieldSmooth, CXCPDeviationEField, DataId::XCPDeviationEFieldSmooth> {};
class CXCPDeviationHFieldSmooth final
    : public CChannel<CXCPDeviationHFieldSmooth, CXCPDeviationHField, DataId::XCPDeviationHFieldSmooth> {};
class CXCPQuadratureComponentEtoHSmooth final
    : public CChannel<CXCPQuadratureComponentEtoHSmooth, CXCPQuadratureComponentEtoH,
                      DataId::XCPQuadratureComponentEtoHSmooth> {};
class CXCPRealComponentEtoHSmooth final
    : public CChannel<CXCPRealComponentEtoHSmooth, CXCPRealComponentEtoH, DataId::XCPRealComponentEtoHSmooth> {};
class CXCPPhaseAngleSmooth final : public CChannel<CXCPPhaseAngleSmooth, CXCPPhaseAngle, DataId::XCPPhaseAngleSmooth> {
};
class CXCPCorrectionPowerSmooth final
    : public CChannel<CXCPCorrectionPowerSmooth, CXCPCorrectionPower, DataId::XCPCorrectionPowerSmooth> {};

// A new description for a data element id, owned by the caller; null for an id whose description
// the application does not make (among them 8, 14 to 31, 35, 4020 to 4033 and every unknown id).
std::unique_ptr<::CDataArtifacts> CreateArtifact(int dataId);

}  // namespace VerudUvizez::Artifacts
