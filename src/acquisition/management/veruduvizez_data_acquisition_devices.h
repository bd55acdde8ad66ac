#pragma once
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "acquisition/zr40.h"
#include "framework/navigable_system_component.h"

class CSystemComponentFrame;

// Reports a configuration file that could not be read and was left out: the path and the reason.
using CFileProblemReport = std::function<void(const std::string& path, const std::string& reason)>;

// The application's one door to its acquisition units: names, defaults, identity and status by name, and
// the choice of the unit for a drop, with the checks and questions that refuse an unsuitable unit.
class CVerudUvizezDataAcquisitionDevices {
 public:
  virtual ~CVerudUvizezDataAcquisitionDevices() = default;
  virtual int GetDeviceCount() = 0;
  virtual void GetDeviceNames(std::list<std::string>& names) = 0;
  virtual void GetDefaultDeviceName(std::string& name) = 0;
  virtual bool SetDefaultDeviceName(std::string name) = 0;
  virtual bool DeviceExists(std::string name) = 0;
  virtual bool GetDeviceIdentity(std::string name, std::string& typeName, std::string& partNumber,
                                 std::string& serialNumber) = 0;
  virtual bool GetDeviceStatus(std::string name, int& status) = 0;
  virtual bool IsDeviceStatusUnknown(int status) = 0;
  virtual bool IsDeviceIOFailure(int status) = 0;
  virtual bool IsDeviceStandby(int status) = 0;
  virtual bool IsDeviceReady(int status) = 0;
  virtual bool IsDeviceBusy(int status) = 0;
  // One group per probe family: the unit chosen in the dialog, the unit of a stored name (both after the
  // checks and questions of SelectDevice) and the unit of a name without questions, each given out as
  // the family's device, or null.
  virtual CXBTProbeDropDevice* SelectXBTDevice() = 0;
  virtual CXBTProbeDropDevice* SelectXBTDevice(std::string name) = 0;
  virtual CXBTProbeDropDevice* FindXBTDevice(std::string name) = 0;
  virtual CXCPProbeDropDevice* SelectXCPDevice() = 0;
  virtual CXCPProbeDropDevice* SelectXCPDevice(std::string name) = 0;
  virtual CXCPProbeDropDevice* FindXCPDevice(std::string name) = 0;
  virtual CXBPProbeDropDevice* SelectXBPDevice() = 0;
  virtual CXBPProbeDropDevice* SelectXBPDevice(std::string name) = 0;
  virtual CXBPProbeDropDevice* FindXBPDevice(std::string name) = 0;
  virtual CXCTDTSKProbeDropDevice* SelectXCTDDevice() = 0;
  virtual CXCTDTSKProbeDropDevice* SelectXCTDDevice(std::string name) = 0;
  virtual CXCTDTSKProbeDropDevice* FindXCTDDevice(std::string name) = 0;
  virtual CXCTDTSKProbeDropDevice* SelectXCTDTestDevice() = 0;
  virtual CXCTDTSKProbeDropDevice* SelectXCTDTestDevice(std::string name) = 0;
  virtual CXCTDTSKProbeDropDevice* FindXCTDTestDevice(std::string name) = 0;
  virtual CXCTDTSKAirProbeDropDevice* SelectXCTDAirDevice() = 0;
  virtual CXCTDTSKAirProbeDropDevice* SelectXCTDAirDevice(std::string name) = 0;
  virtual CXCTDTSKAirProbeDropDevice* FindXCTDAirDevice(std::string name) = 0;
  virtual CFrequencyProbeDropDevice* SelectXSVDevice() = 0;
  virtual CFrequencyProbeDropDevice* SelectXSVDevice(std::string name) = 0;
  virtual CFrequencyProbeDropDevice* FindXSVDevice(std::string name) = 0;
  virtual CFrequencyProbeDropDevice* SelectXBTAirDevice() = 0;
  virtual CFrequencyProbeDropDevice* SelectXBTAirDevice(std::string name) = 0;
  virtual CFrequencyProbeDropDevice* FindXBTAirDevice(std::string name) = 0;
  virtual CSystemComponentFrame* CreateManagerFrame() = 0;
};

enum DataAcquisitionDeviceStatus {
  StatusUnknown = 0,
  StatusIOFailure = 1,
  StatusBusy = 2,
  StatusStandby = 3,
  StatusReady = 4
};
