#pragma once
#include <cstdint>
#include <string>

#include "acquisition/zr40_protocol.h"
#include "acquisition/zr40_task.h"

// The base of every task that commands the unit's DSP: DSP commands and control-byte writes (opcode 4) and
// the fixed sequences the tasks share. Every control-byte change starts from the transport's shadow, which
// is stored before the command goes out. A command without a reply only clears the success flag; a
// transport failure becomes a CZR40TaskError of this task. Waits are cut short when the task is ending,
// sleeps only when the controller stops; the sequences go on either way.
class CZR40DSPTask : public CZR40Task {
 public:
  bool Succeeded() override { return succeeded_; }
  bool OnStarted(CZR40TaskControl& control) override { return false; }
  void OnEnded(CZR40TaskControl& control) override {}

  // The reply buffer is local to TransactCommand and the task control is not passed to the single
  // operations: no caller reads the one reply byte, and none of them waits or sleeps (shape only).
  void TransactCommand(CZR40Transport& transport, const ZR40Protocol::Command& request);
  void SendDSPCommand(CZR40Transport& transport, std::uint8_t code);
  void WriteControlByte(CZR40Transport& transport, std::uint8_t value);

  void HoldDSP(CZR40Transport& transport);
  void ReleaseDSP(CZR40Transport& transport);
  // The lamp operations send nothing on a transport without lamp control.
  void EnableReloadLamp(CZR40Transport& transport);
  void DisableReloadLamp(CZR40Transport& transport);
  void EnableLaunchLamp(CZR40Transport& transport);
  void DisableLaunchLamp(CZR40Transport& transport);
  void DisableAllLamps(CZR40Transport& transport);
  void SetLaunchedLampState(CZR40Transport& transport);

  void ResetDSP(CZR40TaskControl& control, CZR40Transport& transport);
  void RestartDSPWithCommand(CZR40TaskControl& control, CZR40Transport& transport, std::uint8_t code);
  void StartXBPMode(CZR40TaskControl& control, CZR40Transport& transport);
  void SendBtoCStatusCommand(CZR40TaskControl& control, CZR40Transport& transport);
  void StartXCTDMode(CZR40TaskControl& control, CZR40Transport& transport);
  void HoldDSPOnly(CZR40TaskControl& control, CZR40Transport& transport);

  void SendXSVCommand(CZR40Transport& transport) { SendDSPCommand(transport, 10); }
  void SendXCTDProbesCommand(CZR40Transport& transport) { SendDSPCommand(transport, 13); }
  void SendSelfTestCommand(CZR40Transport& transport) { SendDSPCommand(transport, 15); }
  void SendXCPCommand(CZR40Transport& transport) { SendDSPCommand(transport, 27); }
  void SendXBTAirCommand(CZR40Transport& transport) { SendDSPCommand(transport, 28); }
  void SendXBPCommand32(CZR40Transport& transport) { SendDSPCommand(transport, 32); }
  void SendXBPCommand34(CZR40Transport& transport) { SendDSPCommand(transport, 34); }
  void SendXCTDAirCommand(CZR40Transport& transport) { SendDSPCommand(transport, 35); }
  void SendXCTDTestDeviceCommand(CZR40Transport& transport) { SendDSPCommand(transport, 37); }
  void SendXCTDRecordAcqCommand(CZR40Transport& transport) { SendDSPCommand(transport, 40); }
  void SendZR60XCPCommand(CZR40Transport& transport) { SendDSPCommand(transport, 101); }

 private:
  void ChangeLamps(CZR40Transport& transport, std::uint8_t (*change)(std::uint8_t));
  bool succeeded_ = false;
};

// The five lamp tasks: one control-byte change each (nothing on a transport without lamp control).
class CEnableReloadLampTask : public CZR40DSPTask {
 public:
  bool OnStarted(CZR40TaskControl& control) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override { EnableReloadLamp(transport); }
  std::string GetName() const override { return "Enable Reload Lamp"; }
};

class CDisableReloadLampTask : public CZR40DSPTask {
 public:
  bool OnStarted(CZR40TaskControl& control) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override { DisableReloadLamp(transport); }
  std::string GetName() const override { return "Disable Reload Lamp"; }
};

class CEnableLaunchLampTask : public CZR40DSPTask {
 public:
  bool OnStarted(CZR40TaskControl& control) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override { EnableLaunchLamp(transport); }
  std::string GetName() const override { return "Enable Launch Lamp"; }
};

class CDisableLaunchLampTask : public CZR40DSPTask {
 public:
  bool OnStarted(CZR40TaskControl& control) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override { DisableLaunchLamp(transport); }
  std::string GetName() const override { return "Disable Launch Lamp"; }
};

class CDisableAllLampsTask : public CZR40DSPTask {
 public:
  bool OnStarted(CZR40TaskControl& control) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override { DisableAllLamps(transport); }
  std::string GetName() const override { return "Disable All Lamps"; }
};
