#pragma once
#include <cstdint>
#include <string>

#include <atomic>
#include <mutex>

#include "devices/device_win32.h"
#include "platform/event.h"
#include "devices/comm_modem_configuration.h"

// The fixed waits of the modem (tests shorten them): how long a dial waits for the connection, the quiet time
// around the "+++" escape, how long a hang-up waits for the modem's "OK", the pause before the port closes,
// and how long the modem list waits for a port's modem to answer.
struct CModemTimings {
  std::uint32_t dialWaitMs = 45000;
  std::uint32_t escapeGuardMs = 1000;
  std::uint32_t hangUpWaitMs = 5000;
  std::uint32_t settleMs = 100;
  std::uint32_t probeWaitMs = 500;
};
CModemTimings GetModemTimings();
void SetModemTimings(const CModemTimings& timings);

// The phone number can be dialled: digits and the dial modifiers ( * # , + W P T ! @ and spaces) only, so
// that no text from a settings file can add commands of its own.
bool IsDialableNumber(const std::string& number);

// This system has no telephony service with line devices, so there is no line-event thread and no telephony
// start-up (InitializeTelephony, LineEventThread) and no per-line modem record (CModemInfo): the modem is
// driven with its own commands on the serial port it stands on.
// A dial-up channel through a Hayes-command modem on a serial port. Open dials ("ATD" and the number) and
// waits for the modem's result: "CONNECT" connects; "NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE" and
// "ERROR" end the dial at once; no answer within the dial wait hangs up. A dial that does not connect makes
// Open answer false and reports nothing else. Connected, the received bytes go to the parser, and the device
// stays open, also after the far end hung up, until Close hangs up ("+++", then "ATH").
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

  // Dials and waits at most the dial wait: true when connected (at once when connected already); false,
  // with nothing sent, without a modem or with a number that cannot be dialled.
  bool Open() override;
  // Dials and waits for the result at most waitMs.
  bool Dial(std::uint32_t waitMs);
  // Hangs up; nothing when the device is not open.
  void Close() override;
  // Connected: true from the connection until Close, whatever the far end does meanwhile.
  bool IsOpen() override { return fd_.load() != -1 && connected_.load(); }
  CDeviceConfiguration* GetConfiguration() override { return &own_; }
  int GetHandle() override { return fd_.load(); }

  // The result line that ended the last dial ("" when the wait ran out). Only the tests ask it: Open answers
  // false alike for a busy line and for a dial wait that ran out, and this tells which of them ended the dial.
  std::string GetLastResult() const;

 private:
  bool HasHungUp();
  bool CanDial() const;
  // The next result line within the time left, or "" when none came (or abort was set).
  std::string ReadResultLine(std::uint32_t start, std::uint32_t waitMs);
  void SendCommand(const std::string& command);
  void HangUp();
  void ClosePort();

  CModemLineWatch watch_;
  CModemConfiguration own_;
  // The modems this device can dial, listed when it is made: a modem gone since its configuration was made
  // is refused at once.
  CModemList modems_;
  std::atomic<int> fd_{-1};
  std::atomic<bool> connected_{false};
  mutable std::mutex resultMutex_;
  std::string lastResult_;
  std::string pending_;  // bytes of an unfinished result line
};
