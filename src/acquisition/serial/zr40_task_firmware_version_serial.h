#pragma once
#include <string>

#include "acquisition/zr40_task_firmware_version.h"

class CZR40SerialPort;

// The firmware version query of a unit on a serial port: the Ethernet unit's query under its own name.
class CZR40FirmwareVersionSerialPortTask : public CZR40Task {
 public:
  bool Succeeded() override { return !version_.empty(); }
  bool OnStarted(CZR40TaskControl& control) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override {
    version_ = QueryZR40FirmwareVersion(*this, transport);
  }
  void OnEnded(CZR40TaskControl& control) override {}
  std::string GetName() const override { return "zr40 serial port firmware version"; }
  std::string GetFirmwareVersionText() const { return version_; }

 private:
  std::string version_;
};

// Stores a version that came in the serial-port unit and its identity.
class CPelagonFirmwareVersionSerialPortTask : public CZR40FirmwareVersionSerialPortTask {
 public:
  explicit CPelagonFirmwareVersionSerialPortTask(CZR40SerialPort* unit) : unit_(unit) {}
  void OnEnded(CZR40TaskControl& control) override;

 private:
  CZR40SerialPort* unit_;
};
