#pragma once
#include <string>

#include "acquisition/xbp_probe_drop_device.h"
#include "acquisition/xbt_probe_drop_device.h"
#include "acquisition/xcp_probe_drop_device.h"
#include "acquisition/xctd_air_probe_drop_device.h"
#include "acquisition/xctd_probe_drop_device.h"
#include "framework/system_element.h"
#include "probes/frequency_probe_drop_device.h"

// What the application asks of one acquisition unit: its identity and the states it last reported. The
// units of the acquisition area implement it. A unit is also the device of every probe family, so a drop
// of any family takes it as its own kind of device.
// This base serves the application, the drop manager and their tests, which reach a unit without the ZR40
// classes; its operations stand in the unit's slot order (CZR40 adds the others).
class CDataAcquisitionUnit : public CSystemElement,
                             public CXBTProbeDropDevice,
                             public CXCPProbeDropDevice,
                             public CXBPProbeDropDevice,
                             public CXCTDTSKProbeDropDevice,
                             public CXCTDTSKAirProbeDropDevice,
                             public CFrequencyProbeDropDevice {
 public:
  virtual bool IsCommunicationEnabled() = 0;
  virtual bool IsCommunicationEstablished() = 0;
  virtual bool IsForegroundTaskActive() = 0;
  virtual bool IsSwitchInProgram() = 0;
  virtual bool HasCurrentFirmware() = 0;
  // Whether the unit has told who it is since communication was established; a unit that has not is not
  // ready for a drop.
  virtual bool IsIdentityRead() { return true; }
  virtual std::string GetDeviceName() const { return GetName(); }
  virtual std::string GetDeviceTypeName() { return GetTypeName(); }
  virtual std::string GetSerialNumberText() = 0;
  virtual std::string GetPartNumberText() = 0;
  virtual std::string GetCommunicationText() = 0;
  virtual std::string GetReadinessText() = 0;
};
