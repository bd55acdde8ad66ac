#pragma once
#include <cstdint>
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

  // The stored values of an XCTD drop, row by row (GetRecordCount rows). Raw data: one 32-bit word per row,
  // either slices of the probe's bit stream (HasRawXCTDFrames false: frames already) or unsynchronised
  // (true). Without raw data, engineering values (English units when UsesFeet: depth and sound velocity in
  // feet, temperature in °F).
  virtual bool HasRawData() { return false; }
  virtual bool HasRawXCTDFrames() { return false; }
  virtual std::uint32_t GetRawWord(unsigned) { return 0; }
  virtual double GetDepthValue(unsigned) { return InvalidValue; }
  virtual double GetTemperatureValue(unsigned) { return InvalidValue; }
  virtual double GetConductivityValue(unsigned) { return InvalidValue; }
  virtual double GetSalinityValue(unsigned) { return InvalidValue; }
  virtual double GetSoundVelocityValue(unsigned) { return InvalidValue; }
  virtual double GetDensityValue(unsigned) { return InvalidValue; }
};
