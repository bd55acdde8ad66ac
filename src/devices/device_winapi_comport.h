#pragma once
#include <string>

#include "devices/device_winapi.h"

// A read interval that returns what the line holds at once, without waiting for more.
inline constexpr unsigned kReadIntervalReturnAtOnce = 0xFFFFFFFFu;

// The settings of one COM port, as a plain record copied by value. At most one flow-control kind is active:
// RTS/CTS (mode 1 to 3) or Xon/Xoff (either flag).
class CWinAPICOMPortConfiguration {
 public:
  void SetPort(int port) { port_ = port; }
  void SetByteSize(int size) { byteSize_ = size; }
  void SetParity(int parity) { parity_ = parity; }
  void SetBaudRate(int baud) { baudRate_ = baud; }
  void SetStopBits(int stopBits) { stopBits_ = stopBits; }
  void SetXonLimit(int limit) { xonLimit_ = limit; }
  void SetXoffLimit(int limit) { xoffLimit_ = limit; }
  void SetXonChar(int c) { xonChar_ = c; }
  void SetXoffChar(int c) { xoffChar_ = c; }
  void SetContinueTX(bool on) { continueTX_ = on; }
  void SetReadIntervalTimeout(unsigned ms) { readIntervalTimeout_ = ms; }

  void SetNoFlowControl() { SetRTSMode(0); }
  void SetRTSControlEnable() { SetRTSMode(1); }
  void SetRTSControlHandshake() { SetRTSMode(2); }
  void SetRTSControlToggle() { SetRTSMode(3); }
  void ClearRTSCTS() { rtsMode_ = 0; }
  void SetTXXonXoff(bool on);
  void SetRXXonXoff(bool on);

  int GetByteSize() const { return byteSize_; }
  int GetParity() const { return parity_; }
  int GetBaudRate() const { return baudRate_; }
  int GetStopBits() const { return stopBits_; }
  int GetXonChar() const { return xonChar_; }
  int GetXoffChar() const { return xoffChar_; }
  int GetXonLimit() const { return xonLimit_; }
  int GetXoffLimit() const { return xoffLimit_; }
  // The RTS mode as one value (0 none, 1 enable, 2 handshake, 3 toggle) for the line settings, which take
  // it whole where the flow tests above would be asked one by one.
  int GetRTSMode() const { return rtsMode_; }
  bool UsesTXXonXoff() const { return txXonXoff_; }
  bool UsesRXXonXoff() const { return rxXonXoff_; }
  unsigned GetReadIntervalTimeout() const { return readIntervalTimeout_; }
  unsigned GetReadTotalTimeoutMultiplier() const { return readTotalTimeoutMultiplier_; }
  unsigned GetReadTotalTimeoutConstant() const { return readTotalTimeoutConstant_; }
  unsigned GetWriteTotalTimeoutMultiplier() const { return writeTotalTimeoutMultiplier_; }
  unsigned GetWriteTotalTimeoutConstant() const { return writeTotalTimeoutConstant_; }

  bool HasNoFlowControl() const { return rtsMode_ == 0 && !UsesXonXoff(); }
  bool UsesRTSCTS() const { return rtsMode_ != 0; }
  bool IsRTSControlEnable() const { return rtsMode_ == 1; }
  bool IsRTSControlHandshake() const { return rtsMode_ == 2; }
  bool IsRTSControlToggle() const { return rtsMode_ == 3; }
  bool UsesXonXoff() const { return txXonXoff_ || rxXonXoff_; }

  // "\\.\COM" and the number: the port's name as the operator knows it.
  std::string GetPortName() const;
  // The device path the number maps to here.
  std::string GetDevicePath() const;
  // "COM1,9600,8,None,1,No flow control"
  std::string GetDescription() const;

 private:
  void SetRTSMode(int mode) {
    txXonXoff_ = false;
    rxXonXoff_ = false;
    rtsMode_ = mode;
  }

  int port_ = 1;
  int byteSize_ = 8;
  int stopBits_ = 0;
  int parity_ = 0;
  int baudRate_ = 9600;
  bool txXonXoff_ = false;
  bool rxXonXoff_ = false;
  bool continueTX_ = true;
  int xonChar_ = 17;
  int xoffChar_ = 19;
  int xonLimit_ = 0;
  int xoffLimit_ = 0;
  int rtsMode_ = 0;
  unsigned readIntervalTimeout_ = 1;
  // No setter: reads never end for lack of data and writes have no time-out.
  unsigned readTotalTimeoutMultiplier_ = 0;
  unsigned readTotalTimeoutConstant_ = 0;
  unsigned writeTotalTimeoutMultiplier_ = 0;
  unsigned writeTotalTimeoutConstant_ = 0;
};

// Opening the port failed: the errno lines, then the port's name (\\.\COM and its number). Takes errno when
// it is constructed, so construct it right after the failing call.
class CCOMPortError : public CWin32Error {
 public:
  explicit CCOMPortError(const CWinAPICOMPortConfiguration& settings) : settings_(settings) {}

 protected:
  void AddOwnMessages() const override;

 private:
  CWinAPICOMPortConfiguration settings_;
};

// A serial (COM) port with one read and one write in flight at a time, each completing on its event.
class CWinAPICOMPort : public CWinAPICommunication {
 public:
  CWinAPICOMPort() = default;
  explicit CWinAPICOMPort(const CWinAPICOMPortConfiguration& settings) : settings_(settings) {}
  ~CWinAPICOMPort() override { Close(); }

  void SetConfiguration(const CWinAPICOMPortConfiguration& settings) { settings_ = settings; }
  CWinAPICOMPortConfiguration& GetConfiguration() { return settings_; }

  // Opens the port and applies its settings; every failure raises and leaves the port closed.
  void Open(const platform::EventHandle& stopEvent) override;
  int Close() override;
  void StartRead() override;
  void StartWrite(const char* data, unsigned count) override;
  bool GetReadResult(unsigned& count) override;
  bool GetWriteResult(unsigned& count) override;
  int GetHandle() override { return fd_; }
  int ReleaseHandle() override;
  platform::Event& GetReadEvent() override { return readOverlapped_.GetEvent(); }
  platform::Event& GetWriteEvent() override { return writeOverlapped_.GetEvent(); }
  CWinAPIBuffer& GetReadBuffer() override { return readBuffer_; }
  CWinAPIBuffer& GetWriteBuffer() override { return writeBuffer_; }
  CWinAPIOverlapped& GetReadOverlapped() override { return readOverlapped_; }
  CWinAPIOverlapped& GetWriteOverlapped() override { return writeOverlapped_; }
  std::string GetTypeName() override;
  std::string GetDescription() override { return settings_.GetDescription(); }

  // Direct use by the acquisition unit transports.
  virtual bool IsOpen() const { return fd_ >= 0; }
  virtual void ReadAvailable(char* destination, unsigned maximum, unsigned& count);
  virtual void PurgeRX();
  virtual void PurgeTX();
  virtual void AbortRead();
  virtual void AbortWrite();
  virtual bool WaitForRead(CWinAPIEvent& cancel, unsigned timeoutMs);
  virtual bool WaitForWrite(CWinAPIEvent& cancel, unsigned timeoutMs);

 private:
  void CheckHandle() const;
  // Whether the line delivers another byte within the read interval (before a stop).
  bool NextByteWithinInterval() const;
  void Purge(bool input, bool output);
  bool WaitFor(CWinAPIOverlapped& record, CWinAPIEvent& cancel, unsigned timeoutMs);
  // Moves what the pending write has left; true when all of it went out. Raises on a failure.
  bool ContinueWrite();

  int fd_ = -1;
  platform::EventHandle stop_;  // the stop event given to Open: it ends the wait for the line's next byte
  CWinAPIBuffer readBuffer_;
  CWinAPIBuffer writeBuffer_;
  CWinAPIOverlapped readOverlapped_;
  CWinAPIOverlapped writeOverlapped_;
  unsigned writeLength_ = 0;
  CWinAPICOMPortConfiguration settings_;
};
