/*
 * Turns a data element id into a new channel description. A constant table pairs each supported id
 * with a function that builds the matching class, and CreateArtifact searches it and calls the
 * function it finds. Supporting another channel takes one more row here, with its class reachable
 * through artifacts_channels.h.
 */
#include "dataset/artifacts_channels.h"

#include "dataset/artifacts_lists.h"

namespace VerudUvizez::Artifacts {
// ---- The factory

namespace {

// Each instantiation has the same signature whatever T is, which lets one table hold them all. T
// must be constructible without arguments.
template <class T>
std::unique_ptr<::CDataArtifacts> Make() {
  return std::make_unique<T>();
}

// A row holds a function pointer, not an object, so the table can be constexpr and no channel is
// built until its id is asked for.
struct MadeChannel {
  int Id;
  std::unique_ptr<::CDataArtifacts> (*Create)();
};

// The channels whose description the application makes by id.
constexpr MadeChannel kMadeChannels[] = {
    {DataId::AcquisitionTime, Make<CAcquisitionTime>},
    {DataId::DropTime, Make<CDropTime>},
    {DataId::UTCTime, Make<CUTCTime>},
    {DataId::Depth, Make<CDepth>},
    {DataId::DepthIGOSS, Make<CDepthIGOSS>},
    {DataId::DepthCustom, Make<CDepthCustom>},
    {DataId::Resistance, Make<CResistance>},
    {DataId::AtoDSample, Make<CAtoDSample>},
    {DataId::Temperature, Make<CTemperature>},
    {DataId::Conductivity, Make<CConductivity>},
    {DataId::SoundVelocity, Make<CSoundVelocity>},
    {DataId::Salinity, Make<CSalinity>},
    {DataId::Density, Make<CDensity>},
    {DataId::ResistanceCal, Make<CResistanceCal>},
    {DataId::TemperatureCal, Make<CTemperatureCal>},
    {DataId::TemperatureCalAveraged, Make<CTemperatureCalAveraged>},
    {DataId::TemperatureUncorrected, Make<CTemperatureUncorrected>},
    {DataId::XCPVelocityNorthSouth, Make<CXCPVelocityNorthSouth>},
    {DataId::XCPVelocityEastWest, Make<CXCPVelocityEastWest>},
    {DataId::XCPVelocityError, Make<CXCPVelocityError>},
    {DataId::XCPFallrate, Make<CXCPFallrate>},
    {DataId::XCPRotation, Make<CXCPRotation>},
    {DataId::XCPChannelPowerTemperature, Make<CXCPChannelPowerTemperature>},
    {DataId::XCPChannelPowerEField, Make<CXCPChannelPowerEField>},
    {DataId::XCPChannelPowerHField, Make<CXCPChannelPowerHField>},
    {DataId::XCPFrequencyTemperature, Make<CXCPFrequencyTemperature>},
    {DataId::XCPFrequencyEField, Make<CXCPFrequencyEField>},
    {DataId::XCPFrequencyHField, Make<CXCPFrequencyHField>},
    {DataId::XCPMeasurementPowerEField, Make<CXCPMeasurementPowerEField>},
    {DataId::XCPMeasurementPowerHField, Make<CXCPMeasurementPowerHField>},
    {DataId::XCPDeviationEField, Make<CXCPDeviationEField>},
    {DataId::XCPDeviationHField, Make<CXCPDeviationHField>},
    {DataId::XCPQuadratureComponentEtoH, Make<CXCPQuadratureComponentEtoH>},
    {DataId::XCPRealComponentEtoH, Make<CXCPRealComponentEtoH>},
    {DataId::XCPPhaseAngle, Make<CXCPPhaseAngle>},
    {DataId::XCPCorrectionPower, Make<CXCPCorrectionPower>},
    {DataId::Deceleration, Make<CDeceleration>},
    {DataId::Voltage, Make<CVoltage>},
};

}  // namespace

std::unique_ptr<::CDataArtifacts> CreateArtifact(int dataId) {
  for (const auto& channel : kMadeChannels) {
    // The first match wins, so a second row with the same id would never be reached. For example,
    // 4001 runs Make<CXCPVelocityNorthSouth>.
    if (channel.Id == dataId) return channel.Create();
  }
  // Having a name in DataElements is not enough to get here with an object: 14 is named
  // "Frequency" there but has no row in this table, so the caller gets null and must test for it.
  return nullptr;
}

}  // namespace VerudUvizez::Artifacts
