#pragma once
#include <cstdint>
#include <string>

#include <atomic>
#include <mutex>
#include <thread>

#include "devices/device_win32.h"
#include "platform/event.h"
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

// This system has no telephony service with line devices, so there is no line-event thread and no telephony
// start-up (InitializeTelephony, LineEventThread) and no per-line modem record (CModemInfo): the modem is
// driven with its own commands on the serial port it stands on, and a dial that blocked Open for up to 45 s
// runs on the modem's thread instead, so that the caller's thread (often the GUI) is not held.
// A dial-up channel through a Hayes-command modem on a serial port. Open starts the dial ("ATD" and the number)
// on the modem's own thread and returns at once; the modem's result decides: "CONNECT" connects (the owner
// gets 1124 "started"); "NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE" and "ERROR" end the dial at once;
// no answer within the dial wait hangs up; a dial that does not connect is the device's error (1125).
// Connected, the received bytes go to the parser; a "NO CARRIER" from the modem or a lost line means the far
// end hung up, and the device then reports itself closed. Close returns at once: the hang-up ("+++", then
// "ATH") runs on the modem's thread, and a dial under way ends first. The destructor waits for that hang-up.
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

// A dial that did not connect: the modem's answer, or "no answer".
class CModemDialError : public CError {
 public:
  explicit CModemDialError(std::string result) : result_(std::move(result)) {}

 protected:
  void AddOwnMessages() const override;

 private:
  std::string result_;
};

class CModem : public CWin32Device {
 public:
  explicit CModem(const CModemConfiguration& configuration);
  CModem(CParser* parser, const CModemConfiguration& configuration);
  ~CModem() override;

  // True when the dial has started (or the modem dials or is connected already); false, with nothing sent,
  // without a modem or with a number that cannot be dialled. A hang-up still under way ends first.
  bool Open() override;
  // Dials and waits for the result on the calling thread, at most waitMs (a Close cuts it short). What the
  // modem's thread runs; a caller on the GUI thread uses Open.
  bool Dial(std::uint32_t waitMs);
  void Close() override;
  // False once the far end has hung up or the line failed, although the port stays open until Close.
  bool IsOpen() override {
    return fd_.load() != -1 && connected_.load() && !closeRequest_.IsSet() && !HasHungUp();
  }
  CDeviceConfiguration* GetConfiguration() override { return &own_; }
  int GetHandle() override { return fd_.load(); }

  // The result line that ended the last dial ("" when the wait ran out).
  std::string GetLastResult() const;

 private:
  bool HasHungUp();
  bool CanDial() const;
  // The next result line within the time left, or "" when none came (or abort was set).
  std::string ReadResultLine(std::uint32_t start, std::uint32_t waitMs, const platform::Event* abort = nullptr);
  void SendCommand(const std::string& command);
  void HangUp();
  void ClosePort();
  // The modem's thread: a dial, the connection until Close, the hang-up.
  void RunSession(bool dial);
  void JoinSession();

  CModemLineWatch watch_;
  CModemConfiguration own_;
  std::atomic<int> fd_{-1};
  std::atomic<bool> connected_{false};
  mutable std::mutex resultMutex_;
  std::string lastResult_;
  std::string pending_;  // bytes of an unfinished result line (the modem's thread)
  platform::Event closeRequest_{platform::EventMode::ManualReset};
  std::atomic<bool> sessionRunning_{false};
  std::atomic<bool> sessionEnding_{false};  // the session has left its dial or connection
  std::thread session_;  // created and joined on the owner's thread
};
