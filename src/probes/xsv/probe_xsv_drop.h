#pragma once
#include <memory>
#include <string>
#include <utility>

#include "probes/frequency/probe_frequency_acquisition.h"
#include "probes/frequency/probe_frequency_drop.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_information.h"
#include "probes/xsv/probe_xsv_configuration.h"
#include "probes/xsv/probe_xsv_processing.h"

// Drop attributes of the XSV family.
namespace XSVAttribute {
inline constexpr int FallRateCoefficientA = 1021;  // to 1023; 1024 is always 0
inline constexpr int ProbeKindXSV = 2001;
}  // namespace XSVAttribute

// A stored or live XSV drop of one model: its own copy of the configuration that made it, its information
// and its processing over that copy. Editing the copy processes every record anew. One class serves the three
// models, as one configuration class does: what differs comes from the copy's model row. GUI thread only.
class CXSVProbeDrop : public CFrequencyProbeDrop<CXSVProbeConfiguration, CXSVProcessing> {
 public:
  CXSVProbeDrop(CVerudUvizezApplication* application, const CXSVProbeConfiguration& configuration);
  ~CXSVProbeDrop() override;

  // The XSV-typed accessors: GetProcessing and GetInformation (of the frequency drop), and for the
  // configuration GetXSVConfiguration (read-only and writable), since the live drop, which this class is also
  // the base of, has GetConfiguration already, for its drop configuration. GetXSVProcessing is GetProcessing.
  const CXSVProbeConfiguration& GetXSVConfiguration() const { return *configuration; }
  CXSVProbeConfiguration& GetXSVConfiguration() { return *configuration; }
  CXSVProcessing& GetXSVProcessing() { return processing; }
  const CXSVProcessing& GetXSVProcessing() const { return processing; }

  // The full dialog, or the one with only the coefficients, on a working copy of the drop's configuration;
  // when accepted the copy replaces it and every record is processed anew.
  bool Configure() override;
  virtual bool EditCoefficients();

  CElementFrame* CreateFrame() override;
  CDataWrapper* NewDataWrapper(int dataId) override;
  // The noise-reduced sound velocity (20) reads the plain one.
  CDataWrapper* GetDataWrapper(int dataId) override { return CFrequencyProbeDrop::GetDataWrapper(dataId == 20 ? 11 : dataId); }
  void GetAttributeBool(int id, bool* out) override;

  // The live drop's part: records from the unit and what its task asks.
  bool HasLaunched() const { return processing.IsLaunched(); }
  std::string GetFrequencyDropText() { return configuration->GetTypeDescription(); }
  using UnitCalls = CProbeUnitCalls<CFrequencyProbeDropDevice, CFrequencyProbeAcquisitionBridge,
                                    &CVerudUvizezDataAcquisitionDevices::SelectXSVDevice,
                                    &CVerudUvizezDataAcquisitionDevices::SelectXSVDevice,
                                    &CVerudUvizezDataAcquisitionDevices::FindXSVDevice,
                                    &CFrequencyProbeDropDevice::CheckReadyForXSVProbeDrop,
                                    &CFrequencyProbeDropDevice::StartXSVProbeDrop>;

  static constexpr bool kEndedByTerminationReason = false;
  static constexpr const char* kFrameKind = "XSVProbeDrop";

 private:
  // After a dialog on the drop's configuration: when accepted, every record processed anew.
  bool Rebuild(bool accepted);
};

// The live XSV drop. It and its bridge live beside the stored drop in these files, and its frame beside the
// drop frame: each is a few lines over the frequency-probe templates that the air-launched XBT shares.
class CXSVProbeDropAcquisition : public CFrequencyProbeDropAcquisition<CXSVProbeDrop> {
 public:
  CXSVProbeDropAcquisition(CVerudUvizezApplication* application, const CXSVProbeConfiguration& configuration,
                           const CProbeDropConfiguration& dropConfiguration)
      : CProbeDrop(application), CFrequencyProbeDropAcquisition(application, configuration, dropConfiguration) {}
  // The live frame: the one the frame registry holds for the XSV drop.
  CElementFrame* CreateAcquisitionFrame() { return CreateFrame(); }
  // The XSV drop's names for the base's unit operations: the base acquisition declares and calls them as
  // ConnectSelectedDevice and ConnectNamedDeviceOrThrow, whose description it is to give.
  bool ConnectDefaultDevice() { return ConnectSelectedDevice(); }
  void ConnectRequiredDevice(std::string name) { ConnectNamedDeviceOrThrow(std::move(name)); }
};

// The bridge the live XSV drop hands its unit.
using CXSVAcquisitionBridgeImpl = CXSVProbeDropAcquisition::CBridge;

using CXSV01ProbeDrop = CXSVProbeDrop;
using CXSV02ProbeDrop = CXSVProbeDrop;
using CXSV03ProbeDrop = CXSVProbeDrop;
using CXSV01ProbeDropAcquisition = CXSVProbeDropAcquisition;
using CXSV02ProbeDropAcquisition = CXSVProbeDropAcquisition;
using CXSV03ProbeDropAcquisition = CXSVProbeDropAcquisition;
