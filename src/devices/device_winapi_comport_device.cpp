/*
 * Connects the stored serial configuration to the port engine. A device holds two copies:
 * configured_, which callers may edit, and active_, which Open refreshes and CreateCommunication
 * turns into the port's own settings record.
 */
#include "devices/device_winapi_comport_device.h"

CDevice* CWinAPICOMPortDeviceConfiguration::CreateDevice() { return new CWinAPICOMPortDevice(*this); }

CDevice* CWinAPICOMPortDeviceConfiguration::CreateDevice(CParser* parser) {
  return new CWinAPICOMPortDevice(*this, parser);
}

CWinAPICOMPortConfiguration MakeCOMPortSettings(const CSerialPortConfiguration& serial) {
  CWinAPICOMPortConfiguration record;
  record.SetPort(serial.GetPort());
  record.SetByteSize(serial.GetByteSize());
  record.SetParity(serial.GetParity());
  record.SetBaudRate(serial.GetBaudRate());
  record.SetStopBits(serial.GetStopBits());
  // The Xon/Xoff flags are set before the RTS choice on purpose: each RTS setter clears both, so
  // RTS wins if serial reports both kinds, while ClearRTSCTS leaves the flags standing. The read
  // interval is not copied and keeps the record's default of 1.
  record.SetTXXonXoff(serial.UsesTXXonXoff());
  record.SetRXXonXoff(serial.UsesRXXonXoff());
  record.SetContinueTX(serial.GetContinueTX());
  record.SetXonLimit(static_cast<int>(serial.GetXonLimit()));
  record.SetXoffLimit(static_cast<int>(serial.GetXoffLimit()));
  record.SetXonChar(static_cast<int>(serial.GetXonChar()));
  record.SetXoffChar(static_cast<int>(serial.GetXoffChar()));
  if (serial.HasNoFlowControl()) {
    record.SetNoFlowControl();
  } else if (serial.IsRTSControlEnable()) {
    record.SetRTSControlEnable();
  } else if (serial.IsRTSControlToggle()) {
    record.SetRTSControlToggle();
  } else if (serial.IsRTSControlHandshake()) {
    record.SetRTSControlHandshake();
  } else if (serial.UsesXonXoff()) {
    record.ClearRTSCTS();
  } else {
    record.SetNoFlowControl();
  }
  return record;
}

CWinAPICOMPortDevice::CWinAPICOMPortDevice(const CSerialPortConfigurationDeluxe& configuration)
    : configured_(configuration) {}

CWinAPICOMPortDevice::CWinAPICOMPortDevice(const CSerialPortConfigurationDeluxe& configuration, CParser* parser)
    : CWinAPIDevice(parser), configured_(configuration) {}

bool CWinAPICOMPortDevice::Open() {
  if (IsOpen()) return true;
  // Copied only while closed, so edits to configured_ cannot reach a port in use.
  active_.CopyFrom(configured_);
  return CWinAPIDevice::Open();
}

CWinAPICommunication* CWinAPICOMPortDevice::CreateCommunication() {
  return new CWinAPICOMPort(MakeCOMPortSettings(active_));
}
