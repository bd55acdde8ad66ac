#pragma once
#include <string>

#include "acquisition/zr40_task_firmware_version.h"

class CZR40SerialPort;

// The firmware version query of a unit on a serial port: the Ethernet unit's query under its own name.
class CZR40FirmwareVersionSerialPortTask : public CZR40FirmwareVersionEthernetTask {
 public:
  std::string GetName() const override { return "zr40 serial port firmware version"; }
};

// Stores a version that came in the serial-port unit and its identity.
class CPelagonFirmwareVersionSerialPortTask : public CZR40FirmwareVersionSerialPortTask {
 public:
  explicit CPelagonFirmwareVersionSerialPortTask(CZR40SerialPort* unit) : unit_(unit) {}
  void OnEnded(CZR40TaskControl& control) override;

 private:
  CZR40SerialPort* unit_;
};
