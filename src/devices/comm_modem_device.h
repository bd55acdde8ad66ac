#pragma once
#include <cstdint>
#include <string>

#include <atomic>

#include "devices/device_win32.h"
#include "devices/comm_modem_configuration.h"

// The fixed waits of the modem (tests shorten them): how long a dial waits for the connection, the quiet time
// around the "+++" escape, how long a hang-up waits for the modem's "OK", and the pause before the port closes.
struct CModemTimings {
  std::uint32_t dialWaitMs = 45000;
  std::uint32_t escapeGuardMs = 1000;
  std::uint32_t hangUpWaitMs = 5000;
  std::uint32_t settleMs = 100;
};
CModemTimings GetModemTimings();
void SetModemTimings(const CModemTimings& timings);

// The phone number can be dialled: digits and the dial modifiers ( * # , + W P T ! @ and spaces) only, so
// that no text from a settings file can add commands of its own.
bool IsDialableNumber(const std::string& number);

// A dial-up channel through a Hayes-command modem on a serial port. Open dials ("ATD" and the number) and
// waits for the modem's result: "CONNECT" connects; "NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE" and
// "ERROR" end the dial at once; no answer within the dial wait hangs up. Connected, the received bytes go to
// the parser; a "NO CARRIER" from the modem or a lost line means the far end hung up, and the device then
// reports itself closed. Close hangs up ("+++", then "ATH").
class CModem;

// Watches what the connected modem delivers for the "NO CARRIER" of a far-end hang-up, then hands it on.
class CModemLineWatch : public CParser {
 public:
  explicit CModemLineWatch(CParser* target) : target_(target) {}
  unsigned Parse(const char* data, unsigned count) override;
  bool HungUp() const { return hungUp_.load(); }
  void Reset();

 private:
  CParser* target_;
  std::string tail_;  // the end of the last bytes seen, so that the text is found across reads
  std::atomic<bool> hungUp_{false};
};

class CModem : public CWin32Device {
 public:
  explicit CModem(const CModemConfiguration& configuration);
  CModem(CParser* parser, const CModemConfiguration& configuration);
  ~CModem() override;

  bool Open() override { return Dial(GetModemTimings().dialWaitMs); }
  bool Dial(std::uint32_t waitMs);
  void Close() override;
  // False once the far end has hung up or the line failed, although the port stays open until Close.
  bool IsOpen() override { return fd_ != -1 && connected_ && !HasHungUp(); }
  CDeviceConfiguration* GetConfiguration() override { return &own_; }
  int GetHandle() override { return fd_; }

  // The result line that ended the last dial ("" when the wait ran out).
  std::string GetLastResult() const { return lastResult_; }

 private:
  bool HasHungUp();
  // The next result line within the time left, or "" when none came.
  std::string ReadResultLine(std::uint32_t start, std::uint32_t waitMs);
  void SendCommand(const std::string& command);
  void ClosePort();

  CModemLineWatch watch_;
  CModemConfiguration own_;
  int fd_ = -1;
  bool connected_ = false;
  std::string lastResult_;
  std::string pending_;  // bytes of an unfinished result line
};
