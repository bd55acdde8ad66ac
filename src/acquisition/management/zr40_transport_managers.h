#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/legacyusb/zr40_usb_arstech_library.h"

class CError;

// The interfaces through which the code that finds units of one transport, and the units themselves,
// reach the unit manager. The Ethernet one (CZR40EthernetManager) lives with the Ethernet unit.

// Legacy USB units (ARS Technologies driver), known by a device number 0 to 7. AddLegacyUSBUnit is
// OnLegacyUnitFound, OnLegacyUSBDeviceAbsent is OnLegacyDeviceAbsent, the two AddLogLine are LogText and
// LogString, AddLogError is LogError. It has no units here: the maker's library exists for Windows only.
class CZR40USBARSTechManager {
 public:
  CZR40USBARSTechManager() { LoadLegacyUSBLibrary(); }
  virtual ~CZR40USBARSTechManager() { UnloadLegacyUSBLibrary(); }
  virtual void AddLegacyUSBUnit(std::string serial, std::uint8_t deviceNumber) = 0;
  virtual void OnLegacyUSBDeviceAbsent(std::uint8_t deviceNumber) = 0;
  virtual void AddLogLine(const char* text) = 0;
  virtual void AddLogLine(const std::string& text) = 0;
  virtual void AddLogError(std::shared_ptr<CError> error) = 0;

  // True here (no 32-bit process on 64-bit Windows) would offer the operator a search that can never find a
  // unit, since no driver library exists for Linux, and tell that nowhere: false disables it with the reason.
  static bool IsSupported() { return false; }
  // Probes device numbers 0 to 7 when the legacy driver library is loaded; it never is here.
  void AddAvailableUnits() {}
};

// Silicon Labs USB units, known by a device index. AddUSBUnit is the report of a found device
// (ReportFoundDevice), IsUSBDeviceIndexInUse is IsDeviceIndexInUse, RefreshUSBUnit is NotifyUnitText, the two
// AddLogLine are LogText and LogLine, AddLogError is LogErrorLines.
class CZR40SiliconLabsUSBManager {
 public:
  virtual ~CZR40SiliconLabsUSBManager() = default;
  virtual void AddUSBUnit(std::string serial, int deviceIndex) = 0;
  virtual bool IsUSBDeviceIndexInUse(int deviceIndex) = 0;
  virtual void RefreshUSBUnit(std::string name) = 0;
  virtual void AddLogLine(const char* text) = 0;
  virtual void AddLogLine(const std::string& text) = 0;
  virtual void AddLogError(std::shared_ptr<CError> error) = 0;
};

class CZR40;

// ZR60-family units on a serial port, added by the operator. AddSerialPortUnit is AddUnitInteractive,
// OnSerialPortUnitTaskFinished is OnUnitTaskFinished; the logging operations are as above.
class CZR40SerialPortManager {
 public:
  virtual ~CZR40SerialPortManager() = default;
  virtual bool AddSerialPortUnit() = 0;
  virtual void OnSerialPortUnitTaskFinished(std::string name, CZR40* unit) = 0;
  virtual void AddLogLine(const char* text) = 0;
  virtual void AddLogLine(const std::string& text) = 0;
  virtual void AddLogError(std::shared_ptr<CError> error) = 0;
};
