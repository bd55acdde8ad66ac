#pragma once
#include <string>

#include "acquisition/zr40_task.h"

class CZR40Ethernet;

// Asks the unit for its firmware version (opcode 9, four bytes): "b0.b1.b2.b3", bytes that did not come
// counting 0; empty when nothing came. The task's errors are wrapped in its own.
std::string QueryZR40FirmwareVersion(CZR40Task& task, CZR40Transport& transport);

// The query of a unit on Ethernet.
class CZR40FirmwareVersionEthernetTask : public CZR40Task {
 public:
  bool Succeeded() override { return !version_.empty(); }
  bool OnStarted(CZR40TaskControl& control) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl& control) override {}
  std::string GetName() const override { return "zr40 ethernet firmware version"; }
  std::string GetFirmwareVersionText() const { return version_; }

 private:
  std::string version_;
};

// Stores a version that came in the Ethernet unit and its identity.
class CPelagonFirmwareVersionEthernetTask : public CZR40FirmwareVersionEthernetTask {
 public:
  explicit CPelagonFirmwareVersionEthernetTask(CZR40Ethernet* unit) : unit_(unit) {}
  void OnEnded(CZR40TaskControl& control) override;

 private:
  CZR40Ethernet* unit_;
};
