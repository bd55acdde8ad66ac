/*
 * Builds the DSP start sequences and lamp changes on one exchange, TransactCommand, through which
 * everything sent here passes. A control-byte change reads the transport's shadow, alters it and
 * goes out through WriteControlByte; a plain command code goes through SendDSPCommand. Each
 * exchange sets the success flag anew, so after a sequence Succeeded speaks only for the last
 * command sent. The start sequences hold the DSP, release it and wait 500 ms before their first
 * command.
 */
#include "acquisition/zr40_task_dsp.h"

#include "acquisition/zr40_transport.h"

using namespace ZR40Protocol;

void CZR40DSPTask::TransactCommand(CZR40Transport& transport, const Command& request) {
  // Cleared first because the exchange can throw, and the flag must not keep an earlier command's
  // success.
  succeeded_ = false;
  std::uint8_t response[64] = {};
  std::uint32_t writeCount = kCommandLength;
  std::uint32_t readCount = 1;
  WithTaskErrors(*this, [&] {
    transport.Transact(request.data(), writeCount, kDefaultTimeoutMs, response, readCount, kDefaultTimeoutMs);
  });
  // readCount goes in as the one byte wanted and comes back as the count received; the byte's
  // value is not looked at.
  succeeded_ = readCount >= 1;
}

void CZR40DSPTask::SendDSPCommand(CZR40Transport& transport, std::uint8_t code) {
  TransactCommand(transport, DSPCommand(code));
}

void CZR40DSPTask::WriteControlByte(CZR40Transport& transport, std::uint8_t value) {
  // If the exchange then throws, the shadow already holds the new value and the next change builds
  // on it.
  transport.SetControlByteShadow(value);
  TransactCommand(transport, ControlByteCommand(value));
}

void CZR40DSPTask::HoldDSP(CZR40Transport& transport) {
  WriteControlByte(transport, Hold(transport.GetControlByteShadow()));
}

void CZR40DSPTask::ReleaseDSP(CZR40Transport& transport) {
  WriteControlByte(transport, Release(transport.GetControlByteShadow()));
}

void CZR40DSPTask::ChangeLamps(CZR40Transport& transport, std::uint8_t (*change)(std::uint8_t)) {
  // Returning here leaves both the shadow and the success flag as they were.
  if (!transport.SupportsLampControl()) return;
  WriteControlByte(transport, change(transport.GetControlByteShadow()));
}

void CZR40DSPTask::EnableReloadLamp(CZR40Transport& transport) { ChangeLamps(transport, ReloadLampOn); }
void CZR40DSPTask::DisableReloadLamp(CZR40Transport& transport) { ChangeLamps(transport, ReloadLampOff); }
void CZR40DSPTask::EnableLaunchLamp(CZR40Transport& transport) { ChangeLamps(transport, LaunchLampOn); }
void CZR40DSPTask::DisableLaunchLamp(CZR40Transport& transport) { ChangeLamps(transport, LaunchLampOff); }
void CZR40DSPTask::DisableAllLamps(CZR40Transport& transport) { ChangeLamps(transport, AllLampsOff); }
void CZR40DSPTask::SetLaunchedLampState(CZR40Transport& transport) { ChangeLamps(transport, Launched); }

void CZR40DSPTask::ResetDSP(CZR40TaskControl& control, CZR40Transport& transport) {
  HoldDSP(transport);
  ReleaseDSP(transport);
  control.WaitUnlessEnding(*this, 500);
  SendDSPCommand(transport, 0);
  control.WaitUnlessEnding(*this, 100);
  SendDSPCommand(transport, 18);
}

void CZR40DSPTask::RestartDSPWithCommand(CZR40TaskControl& control, CZR40Transport& transport, std::uint8_t code) {
  HoldDSP(transport);
  ReleaseDSP(transport);
  control.WaitUnlessEnding(*this, 500);
  SendDSPCommand(transport, code);
  control.WaitUnlessEnding(*this, 100);
}

void CZR40DSPTask::StartXBPMode(CZR40TaskControl& control, CZR40Transport& transport) {
  RestartDSPWithCommand(control, transport, 3);
}

void CZR40DSPTask::SendBtoCStatusCommand(CZR40TaskControl& control, CZR40Transport& transport) {
  HoldDSP(transport);
  ReleaseDSP(transport);
  control.WaitUnlessEnding(*this, 500);
  SendDSPCommand(transport, 6);
}

// Sleeps instead of waiting, so an end request does not shorten the 5.5 seconds of pauses.
void CZR40DSPTask::StartXCTDMode(CZR40TaskControl& control, CZR40Transport& transport) {
  HoldDSP(transport);
  ReleaseDSP(transport);
  control.Sleep(500);
  SendDSPCommand(transport, 14);
  control.Sleep(5000);
}

// No release follows, so the DSP stays held until a later operation releases it.
void CZR40DSPTask::HoldDSPOnly(CZR40TaskControl& control, CZR40Transport& transport) { HoldDSP(transport); }
