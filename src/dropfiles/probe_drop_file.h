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
};
