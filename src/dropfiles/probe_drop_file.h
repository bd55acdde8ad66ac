#pragma once
#include <string>

#include "foundation/invalid_value.h"

// A stored drop as its reader gives it: the drop information and the probe type it holds. The readers of the
// stored-drop formats implement it; a drop copies its information from one when it is opened.
class CProbeDropFile {
 public:
  virtual ~CProbeDropFile() = default;

  // The probe configuration type id that the stored probe type stands for.
  virtual int GetStoredProbeTypeId() = 0;

  // True when the stored depths are in feet.
  virtual bool UsesFeet() { return false; }
  virtual std::string GetFileName() = 0;
  virtual std::string GetSequenceNumber() = 0;
  virtual std::string GetProbeSerialNumber() = 0;
  virtual std::string GetDeviceTypeName() = 0;
  // False when the file holds no date (or no time).
  virtual bool GetDropDate(unsigned short& year, unsigned short& month, unsigned short& day) { return false; }
  virtual bool GetDropTime(int& hours, int& minutes, int& seconds) { return false; }
  virtual int GetCustomFieldCount() { return 0; }
  virtual std::string GetCustomFieldValue(int index) { return {}; }
  virtual std::string GetCustomFieldName(int index) { return {}; }
  virtual int GetMemoLineCount() { return 0; }
  virtual std::string GetMemoLine(int index) { return {}; }
  virtual double GetLatitude() { return InvalidValue; }
  virtual double GetLongitude() { return InvalidValue; }
  virtual double GetOceanDepth() { return InvalidValue; }
  virtual double GetDepthOffset() { return InvalidValue; }

  // The stored values of an XBT drop, record by record (English units: temperatures in °F).
  virtual bool HasResistance() { return true; }
  virtual bool HasOnlyCalibratedTemperature() { return false; }
  virtual bool HasOnlyUncalibratedTemperature() { return true; }
  virtual unsigned GetRecordCount() { return 0; }
  virtual double GetResistance(unsigned) { return InvalidValue; }
  virtual double GetResistanceCal(unsigned) { return InvalidValue; }
  virtual double GetTemperature(unsigned) { return InvalidValue; }
  virtual double GetTemperatureCal(unsigned) { return InvalidValue; }
  virtual double GetTerminalDepth() { return InvalidValue; }
  // The linear and the quadratic coefficient of the stored fall-rate equation.
  virtual double GetDropRateCoefficientA() { return InvalidValue; }
  virtual double GetDropRateCoefficientB() { return InvalidValue; }
  virtual double GetTemperatureCalibrationA() { return InvalidValue; }
  virtual double GetTemperatureCalibrationB() { return InvalidValue; }
  virtual double GetTemperatureCalibrationC() { return InvalidValue; }
  virtual double GetResistanceCalibrationA() { return InvalidValue; }
  virtual double GetResistanceCalibrationB() { return InvalidValue; }
  virtual double GetResistanceCalibrationC() { return InvalidValue; }
};
