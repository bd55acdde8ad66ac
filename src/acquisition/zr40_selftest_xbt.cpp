#include "acquisition/zr40_selftest_xbt.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

#include "acquisition/zr40.h"
#include "acquisition/zr40_protocol.h"
#include "acquisition/zr40_timing.h"
#include "foundation/log.h"
#include "foundation/message_handler.h"
#include "platform/clock.h"

namespace {
std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// A reading is judged only when it is a number: NaN is neither below nor above a limit, so judged by the
// limits alone a loop the unit could not measure would pass the test; it fails it, listed as what it is.
enum class Judgement { InRange, TooLow, TooHigh, NotANumber };

Judgement Judge(double reading, double lower, double upper) {
  if (std::isnan(reading)) return Judgement::NotANumber;
  if (reading < lower) return Judgement::TooLow;
  if (reading > upper) return Judgement::TooHigh;
  return Judgement::InRange;
}

// The ring loop's control for one attempt: its waits end the loop once the attempt's time is up, so a unit
// that stops delivering readings cannot hold the test (or the drop) forever. Everything else, the master's
// end included, is the task's own control.
class CAttemptControl : public CZR40TaskControl {
 public:
  CAttemptControl(CZR40TaskControl& inner, std::uint32_t limitMs)
      : inner_(inner),
        deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ZR40Timing::Timeout(limitMs))) {}
  bool Sleep(std::uint32_t ms) override { return inner_.Sleep(ms); }
  bool WaitUnlessEnding(CZR40Task& task, std::uint32_t ms) override {
    if (std::chrono::steady_clock::now() >= deadline_) return false;
    return inner_.WaitUnlessEnding(task, ms);
  }
  bool WaitForObject(CZR40Task& task, CEvent& event) override { return inner_.WaitForObject(task, event); }
  bool IsEnding(CZR40Task& task) override { return inner_.IsEnding(task); }
  void PostError(std::shared_ptr<CError> error) override { inner_.PostError(std::move(error)); }

 private:
  CZR40TaskControl& inner_;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace

CXBTLoopResistanceOutOfRange::CXBTLoopResistanceOutOfRange(const CZR40SelfTestXBTTask& task)
    : CXBTLoopResistanceOutOfRange(task.GetLowerLimit(), task.GetUpperLimit(), task.GetLoopResistance()) {}

void CXBTLoopResistanceOutOfRange::AddOwnMessages() const {
  AddMessage("xbt loop resistance out of range");
  AddMessage("loop resistance: " + Number(resistance_));
  AddMessage("loop resistance lower limit: " + Number(lower_));
  AddMessage("loop resistance upper limit: " + Number(upper_));
}

void CXBTLoopResistanceLinkTooSlow::AddOwnMessages() const { AddMessage(Words()); }

std::string CXBTLoopResistanceLinkTooSlow::Words() const {
  return "link to the unit too slow: at most " + std::to_string(mostReadings_) + " of the " +
         std::to_string(CZR40SelfTestXBTTask::kReadings) + " loop resistance readings of an attempt received";
}

void CZR40SelfTestXBTTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  Attempts(control, transport, false);
}

void CZR40SelfTestXBTTask::MeasureLoopResistance(CZR40TaskControl& control, CZR40Transport& transport) {
  Attempts(control, transport, true);
}

void CZR40SelfTestXBTTask::Attempts(CZR40TaskControl& control, CZR40Transport& transport, bool forProbe) {
  haveJudged_ = linkTooSlow_ = false;
  ringFault_.reset();
  mostReadings_ = 0;
  for (std::uint32_t attempt = 0; attempt < kAttempts; ++attempt) {
    MeasureOnce(control, transport, forProbe);
    if (EvaluateResult()) return;
    std::array<double, kReadings> readings;
    const std::uint32_t count = GetMeasurements(readings);
    mostReadings_ = std::max(mostReadings_, count);
    if (count >= kReadings) haveJudged_ = true;
  }
  // Readings the link could not bring are no resistance of the probe's: judged, they would fail a sound
  // probe with a reading in range, or with none at all.
  if (!haveJudged_ && linkTooSlow_) ThrowError<CXBTLoopResistanceLinkTooSlow>(mostReadings_);
  // Nor are readings of a ring the unit misreported in every attempt: its fault is the one to tell.
  if (!haveJudged_ && ringFault_) throw std::shared_ptr<CError>(ringFault_);
  target_.Post(kOutOfRange);
  ThrowError<CXBTLoopResistanceOutOfRange>(*this);
}

void CZR40SelfTestXBTTask::MeasureOnce(CZR40TaskControl& control, CZR40Transport& transport, bool forProbe) {
  {
    CLockSentinel sentinel(lock_);
    passed_ = false;
    count_ = 0;
    readings_.fill(0.0);
    lower_ = forProbe ? 2000.0 : 18000.0;
    upper_ = forProbe ? 48000.0 : 22000.0;
  }
  try {
    target_.Post(kInitializing);
    HoldDSP(transport);
    ReleaseDSP(transport);
    control.WaitUnlessEnding(master_, 500);
    SendDSPCommand(transport, forProbe ? 1 : 0);
    control.WaitUnlessEnding(master_, 200);
    if (forProbe && control.IsEnding(master_)) ThrowTaskIsEnding(*this);
    target_.Post(kStartingCalibration);
    SendDSPCommand(transport, 7);
    if (!control.WaitUnlessEnding(master_, 1500)) ThrowTaskIsEnding(*this);
    if (!forProbe && !control.WaitUnlessEnding(master_, 1200)) ThrowTaskIsEnding(*this);
    target_.Post(kEndingCalibration);
    if (!forProbe) {
      SendDSPCommand(transport, 0);
      control.WaitUnlessEnding(master_, 200);
    }
    AcquireMeasurements(control, transport);
    HoldDSP(transport);
  } catch (const std::shared_ptr<CError>& error) {
    try {
      HoldDSP(transport);
    } catch (const std::shared_ptr<CError>&) {
      // The first failure is the one to report.
    }
    ThrowTaskError(*error, *this);
  }
}

void CZR40SelfTestXBTTask::AcquireMeasurements(CZR40TaskControl& control, CZR40Transport& transport) {
  target_.Post(kInitializingDualPortRAM);
  // The readings are the test's own, never records of the drop the measurement may end with.
  CDualPortRAMTask ram(master_, CDualPortRAMTask::NotOwnersRecords{});
  for (std::uint16_t word = 1; word <= 4; ++word) ram.WriteWord(transport, word, 0);
  std::uint16_t started = 0;
  // The first start sent: the readings cannot have begun before it.
  ram.NoteRecordsStarted(platform::GetTickCount());
  for (int attempt = 0; attempt < 5 && started == 0; ++attempt) {
    target_.Post(kStartingAcquisition);
    SendDSPCommand(transport, 9);
    if (!control.WaitUnlessEnding(master_, 1500)) ThrowTaskIsEnding(*this);
    ram.ReadWord(transport, 1, started);
  }
  if (started == 0) return;
  target_.Post(kAcquiring);
  CAttemptControl attempt(control, kAttemptTimeLimitMs);
  if (!ram.RunValueRecordLoop(attempt, transport, *this) && ram.GetLoopError()) {
    // This attempt's readings failed (the loop has posted why); the next attempt measures again.
    if (control.IsEnding(master_)) throw ram.GetLoopError();
    // A ring the unit misreported says nothing of the link: its write index (of the same bad reply) would
    // tell a fast link too slow, and the operator would check the cable instead of the unit.
    const auto error = ram.GetLoopError();
    if (std::dynamic_pointer_cast<CZR40RingPointerError>(error) ||
        std::dynamic_pointer_cast<CZR40WriteIndexJumpError>(error)) {
      ringFault_ = error;
      return;
    }
  }
  // Short of its readings while the unit wrote them all (from the ring's start, or round it): the link's
  // fault, not the probe's.
  std::array<double, kReadings> readings;
  const bool wroteAll = ram.GetLapCount() > 0 ||
                        (ram.GetWriteIndex() >= ram.GetRingStart() &&
                         (ram.GetWriteIndex() - ram.GetRingStart()) / GetRecordStride() >= kReadings);
  if (GetMeasurements(readings) < kReadings && wroteAll) linkTooSlow_ = true;
}

bool CZR40SelfTestXBTTask::ProcessRecord(const std::vector<std::uint16_t>& record) {
  if (record.size() < GetWordsPerRecord()) return false;
  CLockSentinel sentinel(lock_);
  if (count_ >= kReadings) return false;
  readings_[count_++] = WordsToDouble(record[0], record[1]);
  return count_ < kReadings;
}

double CZR40SelfTestXBTTask::GetLoopResistance() const {
  CLockSentinel sentinel(lock_);
  return count_ == 0 ? 0.0 : readings_[count_ - 1];
}

double CZR40SelfTestXBTTask::GetLowerLimit() const {
  CLockSentinel sentinel(lock_);
  return lower_;
}

double CZR40SelfTestXBTTask::GetUpperLimit() const {
  CLockSentinel sentinel(lock_);
  return upper_;
}

std::uint32_t CZR40SelfTestXBTTask::GetMeasurements(std::array<double, kReadings>& readings) const {
  CLockSentinel sentinel(lock_);
  readings = readings_;
  return count_;
}

bool CZR40SelfTestXBTTask::EvaluateResult() {
  std::array<double, kReadings> readings;
  const std::uint32_t count = GetMeasurements(readings);
  const double lower = GetLowerLimit(), upper = GetUpperLimit();
  bool passed = count >= kReadings;
  for (std::uint32_t i = 5; passed && i < kReadings; ++i)
    if (Judge(readings[i], lower, upper) != Judgement::InRange) passed = false;
  passed_ = passed;
  return passed;
}

bool CZR40SelfTestXBTTask::ReportResult(CLog& log) {
  const bool passed = EvaluateResult();
  if (passed) log.Write("self test for xbt probes ended - test passed - loop resistance = " + Number(GetLoopResistance()));
  ReportMeasurements(log);
  std::array<double, kReadings> readings;
  const std::uint32_t count = GetMeasurements(readings);
  std::string last = "self test for xbt probes ended - ";
  if (count < kReadings) last += "test failed - not enough measurements";
  else if (passed) last += "test passed";
  else last += "test failed - measurements were out of range";
  log.Write(last);
  return passed;
}

void CZR40SelfTestXBTTask::ReportMeasurements(CLog& log) {
  std::array<double, kReadings> readings;
  const std::uint32_t count = GetMeasurements(readings);
  const double lower = GetLowerLimit(), upper = GetUpperLimit();
  log.Write("loop resistance lower limit: " + Number(lower));
  log.Write("loop resistance upper limit: " + Number(upper));
  for (std::uint32_t i = 0; i < count; ++i) {
    const char* verdict = " loop resistance in range";
    switch (Judge(readings[i], lower, upper)) {
      case Judgement::TooLow: verdict = " loop resistance too low"; break;
      case Judgement::TooHigh: verdict = " loop resistance too high"; break;
      case Judgement::NotANumber: verdict = " loop resistance not a number"; break;
      case Judgement::InRange: break;
    }
    log.Write(Number(readings[i]) + verdict);
  }
}

void CZR40SelfTestXBTTask::ReportInitializing(CLog& log) { log.Write("self test for xbt probes - initializing"); }
void CZR40SelfTestXBTTask::ReportStartingCalibration(CLog& log) {
  log.Write("self test for xbt probes - starting calibration");
}
void CZR40SelfTestXBTTask::ReportEndingCalibration(CLog& log) {
  log.Write("self test for xbt probes - ending calibration");
}
void CZR40SelfTestXBTTask::ReportInitializingDualPortRAM(CLog& log) {
  log.Write("self test for xbt probes - initializing dual port ram");
}
void CZR40SelfTestXBTTask::ReportStartingAcquisition(CLog& log) {
  log.Write("self test for xbt probes - starting acquisition");
}
void CZR40SelfTestXBTTask::ReportAcquiring(CLog& log) { log.Write("self test for xbt probes - acquiring data"); }

CDezodorOelfTestXBTTask::CDezodorOelfTestXBTTask(CZR40Impl* unit)
    : unit_(unit), test_(static_cast<CMessageHandler&>(*this)) {}

void CDezodorOelfTestXBTTask::HandleMessage(std::uint32_t message, std::uint32_t, std::int32_t) {
  CLog& log = unit_->GetLog();
  switch (message) {
    case CZR40SelfTestXBTTask::kInitializing: test_.ReportInitializing(log); break;
    case CZR40SelfTestXBTTask::kStartingCalibration: test_.ReportStartingCalibration(log); break;
    case CZR40SelfTestXBTTask::kEndingCalibration: test_.ReportEndingCalibration(log); break;
    case CZR40SelfTestXBTTask::kInitializingDualPortRAM: test_.ReportInitializingDualPortRAM(log); break;
    case CZR40SelfTestXBTTask::kStartingAcquisition: test_.ReportStartingAcquisition(log); break;
    case CZR40SelfTestXBTTask::kAcquiring: test_.ReportAcquiring(log); break;
    default: break;
  }
}

void CDezodorOelfTestXBTTask::OnEnded(CZR40TaskControl& control) {
  test_.OnEnded(control);
  unit_->SetSelfTestXBTResult(test_.ReportResult(unit_->GetLog()));
}

void CDezodorOelfTestXBTTask::OnAborted() {
  // Only a test that measured and was judged out of range has a report; an interrupted one (a lost
  // connection, communication switched off) leaves the result as it was.
  const auto error = GetAbortError();
  if (!error) return;
  bool outOfRange = false;
  for (const std::string& line : *error)
    if (line == "xbt loop resistance out of range" || line.rfind("link to the unit too slow: ", 0) == 0)
      outOfRange = true;
  if (!outOfRange) return;
  test_.ReportResult(unit_->GetLog());
  unit_->SetSelfTestXBTResult(false);
}
