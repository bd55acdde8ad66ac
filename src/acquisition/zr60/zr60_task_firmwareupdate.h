#pragma once
#include <string>

#include "acquisition/zr40_task.h"

class CZR40SerialPort;

// The firmware of a ZR60 on a serial port is written by an outside flash programmer, not by Pelagon: the
// task asks the operator, puts the unit into its update mode ("update\r\n") when the answer was Yes, frees
// the serial port and starts the programmer. After a No nothing is sent and the port stays the unit's, but
// the programmer is started all the same.
//
// The question and the program-mode box come up on the GUI thread as the task is queued, before the command
// is sent: boxes exist on the GUI thread only. The programmer is started detached, without arguments (the
// operator picks the port in it); nothing is waited for. When it cannot start, the operator is told to start
// it by hand.
// The choice between "Program Files (x86)" and "Program Files" by the "(x86)" marker in the program's folder
// picks one of Windows's two program folders, and LM Flash Programmer has no Linux build: the programmer is
// the program that PELAGON_ZR60_FLASH_PROGRAMMER names. Its installer is a Windows Installer package, which
// can never be started here: a programmer that does not start ends, as after an installer that did not
// start, in the launch failure message.
class CZR60FirmwareUpdateTask : public CZR40Task {
 public:
  static constexpr const char* kName = "ZR60 Firmware Update";
  static constexpr const char* kQuestion = "You are about to update the ZR60 firmware\n\nAre you sure you want to do this?";
  static constexpr const char* kProgramModeLog = "daq is in run mode, it needs to be in program mode";
  static constexpr const char* kProgramModeMessage = "Set the Run/Program switch to Program mode";
  static constexpr const char* kRunModeLog = "daq is in program mode, it needs to be in run mode";
  static constexpr const char* kRunModeMessage =
      "When programming is complete, set the Run/Program switch back to Run mode\n\nthen power cycle the ZRC60 DAQ "
      "and restart the Pelagon software.";
  static constexpr const char* kZRR60Message =
      "When finished, power cycle the ZRR60 DAQ and restart\n\nthe Pelagon software to complete firmware update.";
  static constexpr const char* kLaunchFailure =
      "LM Flash Programmer failed to launch. Please start the application manually.\n\nWhen finished, power cycle "
      "the ZR60 DAQ to complete firmware update.";
  static constexpr const char* kProgrammerVariable = "PELAGON_ZR60_FLASH_PROGRAMMER";

  explicit CZR60FirmwareUpdateTask(CZR40SerialPort* unit) : unit_(unit) {}

  bool Succeeded() override { return true; }
  bool OnStarted(CZR40TaskControl& control) override;
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl& control) override;
  std::string GetName() const override { return kName; }

  // The flash programmer's path; empty when none is named.
  static std::string GetFlashProgrammerPath();
  // Starts the program detached with no arguments; false when it is not named or cannot start.
  virtual bool StartProgrammer(const std::string& programPath);

 private:
  CZR40SerialPort* unit_;
  bool confirmed_ = false;
};
