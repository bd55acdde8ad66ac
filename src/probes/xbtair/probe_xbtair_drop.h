#pragma once
#include <memory>
#include <string>

#include "probes/frequency/probe_frequency_acquisition.h"
#include "probes/frequency/probe_frequency_drop.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_information.h"
#include "probes/xbtair/probe_xbtair_configuration.h"
#include "probes/xbtair/probe_xbtair_processing.h"

// Drop attributes of the air-launched XBT.
namespace XBTAirAttribute {
inline constexpr int FallRateCoefficientA = 1021;  // to 1023; 1024 is always 0
inline constexpr int Salinity = 1026;
inline constexpr int ProbeKindXBTAir = 2005;
}  // namespace XBTAirAttribute

// A stored or live air-launched XBT drop: its own copy of the configuration, its information and its
// processing over that copy. GUI thread only.
class CXBTAirProbeDrop : public CFrequencyProbeDrop<CXBTAirProbeConfiguration, CXBTAirProcessing> {
 public:
  CXBTAirProbeDrop(CVerudUvizezApplication* application, const CXBTAirProbeConfiguration& configuration);
  ~CXBTAirProbeDrop() override;

  // The typed accessors of the information, configuration and processing stand for the family's own: they
  // answer the same members as the base's, so nothing overrides them and they are no virtuals.
  CXBTAirProbeConfiguration& GetXBTAirConfiguration() { return *configuration; }
  CXBTAirProcessing& GetXBTAirProcessing() { return processing; }
  const CXBTAirProcessing& GetXBTAirProcessing() const { return processing; }

  // The drop's frame; a live drop's is its acquisition frame, which the screens choose by the drop.
  CElementFrame* CreateFrame() override;
  virtual CElementFrame* CreateDropFrame() { return CreateFrame(); }
  CDataWrapper* NewDataWrapper(int dataId) override;
  void GetAttributeDouble(int id, double* out) override;
  void GetAttributeBool(int id, bool* out) override;

  // The live drop's part: records from the unit and what its task asks.
  bool HasLaunched() const { return processing.HasLaunched(); }
  std::string GetFrequencyDropText() { return {}; }
  using UnitCalls = CProbeUnitCalls<CFrequencyProbeDropDevice, CFrequencyProbeAcquisitionBridge,
                                    &CVerudUvizezDataAcquisitionDevices::SelectXBTAirDevice,
                                    &CVerudUvizezDataAcquisitionDevices::SelectXBTAirDevice,
                                    &CVerudUvizezDataAcquisitionDevices::FindXBTAirDevice,
                                    &CFrequencyProbeDropDevice::CheckReadyForXBTAirProbeDrop,
                                    &CFrequencyProbeDropDevice::StartXBTAirProbeDrop>;

  static constexpr bool kEndedByTerminationReason = true;
  static constexpr const char* kFrameKind = "XBTAirProbeDrop";
};

// The live air-launched XBT drop.
class CXBTAirProbeDropAcquisition : public CFrequencyProbeDropAcquisition<CXBTAirProbeDrop> {
 public:
  CXBTAirProbeDropAcquisition(CVerudUvizezApplication* application, const CXBTAirProbeConfiguration& configuration,
                              const CProbeDropConfiguration& dropConfiguration)
      : CProbeDrop(application), CFrequencyProbeDropAcquisition(application, configuration, dropConfiguration) {}
  virtual CElementFrame* CreateAcquisitionFrame() { return CreateFrame(); }
};

// The bridge through which the unit's task reaches this live drop.
using CXBTAirAcquisitionBridgeImpl = CXBTAirProbeDropAcquisition::CBridge;
