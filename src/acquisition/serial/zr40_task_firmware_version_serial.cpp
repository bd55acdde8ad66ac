/*
 * Stores the queried firmware version in the unit and its identity; an empty result leaves the
 * version known before untouched.
 */
#include "acquisition/serial/zr40_task_firmware_version_serial.h"

#include "acquisition/serial/zr40_serialport.h"

void CPelagonFirmwareVersionSerialPortTask::OnEnded(CZR40TaskControl& control) {
  CZR40FirmwareVersionSerialPortTask::OnEnded(control);
  const std::string version = GetFirmwareVersionText();
  if (version.empty()) return;
  unit_->SetFirmwareVersionText(version);
  unit_->GetInformation().SetFirmwareVersion(version);
}
