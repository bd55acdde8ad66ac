/*
 * Measures the XBT loop resistance through the DSP and judges it against the limits of the chosen
 * Kind. Measure repeats MeasureOnce, which resets the readings, calibrates and lets the dual port
 * RAM loop feed ProcessRecord, until EvaluateResult accepts an attempt; otherwise it throws an
 * out-of-range error. Readings, count and limits are shared under lock_, and the getters copy them
 * out for judging and reporting. The last attempt's data stays in place after Run, and the
 * operator's task builds its report from it in OnEnded or OnAborted.
 */
#include "acquisition/zr40_task_selftest_xbt.h"

#include <cmath>
#include <sstream>

#include "acquisition/zr40.h"
#include "acquisition/zr40_protocol.h"
#include "foundation/log.h"

// What differs between the two measurements: the limits in ohms, the DSP command sent before
// calibration, and whether the self test's extra steps are run.
struct CZR40SelfTestXBTTask::Kind {
  double lower;
  double upper;
  std::uint8_t dspCommand;
  bool selfTest;
};

namespace {

const CZR40SelfTestXBTTask::Kind kSelfTest{18000.0, 22000.0, 0, true};
const CZR40SelfTestXBTTask::Kind kProbe{2000.0, 48000.0, 1, false};

// Default stream formatting keeps six significant digits, so 20123.456 is written as 20123.5.
std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// A reading is judged only when it is a number: NaN is never "in range".
enum class Judgement { InRange, TooLow, TooHigh, NotANumber };

// Both limits count as in range: 18000 and 22000 pass the self test. NaN must be tested first,
// since both comparisons are false for it and it would fall through to InRange.
Judgement Judge(double reading, double lower, double upper) {
  if (std::isnan(reading)) return Judgement::NotANumber;
  if (reading < lower) return Judgement::TooLow;
  if (reading > upper) return Judgement::TooHigh;
  return Judgement::InRange;
}

// The owner of one acquisition's ring loop: its end event ends the loop when the attempt runs out of time
// or the measuring task is asked to end, without ending the measuring task itself.
class CAcquisitionWindow : public CZR40DSPTask {
 public:
  explicit CAcquisitionWindow(std::string name) : name_(std::move(name)) {}
  void Run(CZR40TaskControl&, CZR40Transport&) override {}
  std::string GetName() const override { return name_; }

 private:
  std::string name_;
};

// Ends the ring loop after a number of polls, or as soon as the measuring task is ending.
class CLimitedProcessor : public CDualPortRAMProcessor {
 public:
  // Holds references only, so the processor and both tasks must outlive it. Apart from OnPoll, its
  // calls go straight to the inner processor.
  CLimitedProcessor(CDualPortRAMProcessor& inner, CZR40Task& measuring, CZR40Task& window, std::uint32_t maxPolls)
      : inner_(inner), measuring_(measuring), window_(window), maxPolls_(maxPolls) {}
  std::uint32_t GetPollInterval() override { return inner_.GetPollInterval(); }
  void OnPoll(CZR40TaskControl& control, CZR40Transport&) override {
    // The count is raised before the test, so the 150th poll asks for the end, after about 15 s at
    // 100 ms a poll. Only the window is asked to end; the measuring task can go on to another
    // attempt.
    if (++polls_ >= maxPolls_ || control.IsEnding(measuring_)) window_.RequestEnd();
  }
  bool ProcessRecord(const std::vector<std::uint16_t>& record) override { return inner_.ProcessRecord(record); }
  std::uint32_t GetWordsPerRecord() override { return inner_.GetWordsPerRecord(); }
  std::uint32_t GetRecordStride() override { return inner_.GetRecordStride(); }

 private:
  CDualPortRAMProcessor& inner_;
  CZR40Task& measuring_;
  CZR40Task& window_;
  std::uint32_t maxPolls_;
  std::uint32_t polls_ = 0;
};

}  // namespace

CZR40SelfTestXBTTask::CZR40SelfTestXBTTask(CMessageHandlerToken target) : target_(target) {}

void CZR40SelfTestXBTTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  Measure(control, transport, kSelfTest);
}

void CZR40SelfTestXBTTask::MeasureLoopResistance(CZR40TaskControl& control, CZR40Transport& transport) {
  Measure(control, transport, kProbe);
}

// Only an attempt with missing or rejected readings is repeated; an error thrown by MeasureOnce
// leaves at once. After the fifth attempt the error carries the last reading stored, or 0 if that
// attempt got none.
void CZR40SelfTestXBTTask::Measure(CZR40TaskControl& control, CZR40Transport& transport, const Kind& kind) {
  for (std::uint32_t attempt = 0; attempt < kAttempts; ++attempt) {
    MeasureOnce(control, transport, kind);
    if (EvaluateResult()) return;
  }
  Post(OutOfRange);
  ThrowError<CXBTLoopResistanceOutOfRange>(GetLowerLimit(), GetUpperLimit(), GetLoopResistance());
}

void CZR40SelfTestXBTTask::MeasureOnce(CZR40TaskControl& control, CZR40Transport& transport, const Kind& kind) {
  {
    // Clears the previous attempt under the lock, so that old readings can't complete a new set
    // and a report reads the limits that belong to this attempt.
    CLockSentinel sentinel(lock_);
    passed_ = false;
    count_ = 0;
    for (double& reading : readings_) reading = 0.0;
    lower_ = kind.lower;
    upper_ = kind.upper;
  }
  try {
    Post(Initializing);
    HoldDSP(transport);
    ReleaseDSP(transport);
    // The result of this wait is ignored. A request to end is acted on further down: for a probe
    // by the check before calibration, for the self test by the wait after command 7.
    control.WaitUnlessEnding(*this, 500);
    SendDSPCommand(transport, kind.dspCommand);
    control.WaitUnlessEnding(*this, 200);
    if (!kind.selfTest && control.IsEnding(*this)) ThrowTaskIsEnding(*this);
    Post(StartingCalibration);
    SendDSPCommand(transport, 7);
    if (!control.WaitUnlessEnding(*this, 1500)) ThrowTaskIsEnding(*this);
    // The self test calibrates for 1500 + 1200 = 2700 ms, a probe for 1500 ms. With the other
    // waits, acquisition begins after at least 3600 ms for the self test and 2200 ms for a probe.
    if (kind.selfTest && !control.WaitUnlessEnding(*this, 1200)) ThrowTaskIsEnding(*this);
    Post(EndingCalibration);
    if (kind.selfTest) {
      // The self test sends its command 0 again after calibration; a probe goes on to acquisition
      // without another command.
      SendDSPCommand(transport, 0);
      control.WaitUnlessEnding(*this, 200);
    }
    AcquireMeasurements(control, transport);
    HoldDSP(transport);
  } catch (const std::shared_ptr<CError>& error) {
    try {
      // The DSP is held on the error path too. If that fails as well, its messages join the first
      // error, which stays the one reported.
      HoldDSP(transport);
    } catch (const std::shared_ptr<CError>& holdError) {
      error->AddMessages(*holdError);
    }
    ThrowTaskError(*error, *this);
  }
}

void CZR40SelfTestXBTTask::AcquireMeasurements(CZR40TaskControl& control, CZR40Transport& transport) {
  Post(InitializingDualPortRAM);
  CAcquisitionWindow window(GetName());
  CDualPortRAMTask ram(window);
  for (std::uint16_t word = 1; word <= 4; ++word) ram.WriteWord(transport, word, 0);
  std::uint16_t started = 0;
  // Command 9 is sent again until the start word reads nonzero, at most five times with 1500 ms
  // each, so 7.5 s of waiting.
  for (int i = 0; i < 5 && started == 0; ++i) {
    Post(StartingAcquisition);
    SendDSPCommand(transport, 9);
    if (!control.WaitUnlessEnding(*this, 1500)) ThrowTaskIsEnding(*this);
    ram.ReadWord(transport, ZR40Protocol::kRingStartWord, started);
  }
  // Without a start the attempt returns normally with no readings, and EvaluateResult then rejects
  // it, which leads to the next attempt.
  if (started == 0) return;
  Post(Acquiring);
  // A unit that stops delivering readings must not hold the test (or a drop) forever: the attempt ends
  // after its polls and counts as failed.
  CLimitedProcessor limited(*this, *this, window, kMaxPollsPerAttempt);
  ram.RunValueRecordLoop(control, transport, limited);
}

// Called from the ring loop through CLimitedProcessor. True means that more readings are wanted:
// the first nine return true, the tenth is stored and returns false. A record of fewer than two
// words is refused before its words are touched, and readings beyond ten are dropped.
bool CZR40SelfTestXBTTask::ProcessRecord(const std::vector<std::uint16_t>& record) {
  if (record.size() < GetWordsPerRecord()) return false;
  CLockSentinel sentinel(lock_);
  if (count_ >= kReadings) return false;
  readings_[count_++] = static_cast<double>(WordsToFloat(record[0], record[1]));
  return count_ < kReadings;
}

// The most recent reading, not an average; 0 when the attempt has none.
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

// Copies all ten slots but returns how many were filled; the slots from that count on are 0.0 and
// are not measurements.
std::uint32_t CZR40SelfTestXBTTask::GetMeasurements(double (&readings)[kReadings]) const {
  CLockSentinel sentinel(lock_);
  for (std::uint32_t i = 0; i < kReadings; ++i) readings[i] = readings_[i];
  return count_;
}

// Judges afresh from the stored readings and sets passed_ again, so it can be called after each
// attempt and once more for the report.
bool CZR40SelfTestXBTTask::EvaluateResult() {
  double readings[kReadings];
  const std::uint32_t count = GetMeasurements(readings);
  const double lower = GetLowerLimit();
  const double upper = GetUpperLimit();
  passed_ = false;
  if (count < kReadings) return false;
  // Indexes 5 to 9 decide. In the self test, five readings of 0 followed by five of 20000 pass,
  // while a single 22000.5 among the last five fails.
  for (std::uint32_t i = 5; i < kReadings; ++i)
    if (Judge(readings[i], lower, upper) != Judgement::InRange) return false;
  passed_ = true;
  return true;
}

void CZR40SelfTestXBTTask::ReportMeasurements(CLog& log) {
  double readings[kReadings];
  const std::uint32_t count = GetMeasurements(readings);
  const double lower = GetLowerLimit();
  const double upper = GetUpperLimit();
  log.Write("loop resistance lower limit: " + Number(lower));
  log.Write("loop resistance upper limit: " + Number(upper));
  // Lists each stored reading, including the first five that don't count, so a passed test can
  // still show lines such as "too low".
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

// Evaluates again before writing, so the verdict fits the readings listed. A passed test gets two
// result lines, one with the resistance before the list and one after it.
bool CZR40SelfTestXBTTask::ReportResult(CLog& log) {
  const bool passed = EvaluateResult();
  if (passed) log.Write("self test for xbt probes ended - test passed - loop resistance = " + Number(GetLoopResistance()));
  ReportMeasurements(log);
  double readings[kReadings];
  const std::uint32_t count = GetMeasurements(readings);
  std::string verdict = "test passed";
  // The count is tested first because passed is also false when readings are missing, and the log
  // should give that reason.
  if (count < kReadings)
    verdict = "test failed - not enough measurements";
  else if (!passed)
    verdict = "test failed - measurements were out of range";
  log.Write("self test for xbt probes ended - " + verdict);
  return passed;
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

void CXBTLoopResistanceOutOfRange::AddOwnMessages() const {
  // OnAborted looks for exactly this text to recognise a failed measurement; the two must be
  // changed together.
  AddMessage("xbt loop resistance out of range");
  AddMessage("loop resistance: " + Number(resistance_));
  AddMessage("loop resistance lower limit: " + Number(lower_));
  AddMessage("loop resistance upper limit: " + Number(upper_));
}

// CMessageHandler is the first base and so is constructed first; its token must exist before it is
// handed to the measuring base as the message target.
CDezodorOelfTestXBTTask::CDezodorOelfTestXBTTask(CZR40Impl* unit)
    : CMessageHandler(), CZR40SelfTestXBTTask(CMessageHandler::GetToken()), unit_(unit) {}

void CDezodorOelfTestXBTTask::HandleMessage(std::uint32_t message, std::uint32_t, std::int32_t) {
  CLog& log = unit_->GetLog();
  switch (message) {
    case Initializing: ReportInitializing(log); break;
    case StartingCalibration: ReportStartingCalibration(log); break;
    case EndingCalibration: ReportEndingCalibration(log); break;
    case InitializingDualPortRAM: ReportInitializingDualPortRAM(log); break;
    case StartingAcquisition: ReportStartingAcquisition(log); break;
    case Acquiring: ReportAcquiring(log); break;
    // OutOfRange ends up here without a log line; that outcome is reported by OnAborted.
    default: break;
  }
}

void CDezodorOelfTestXBTTask::OnEnded(CZR40TaskControl& control) {
  CZR40SelfTestXBTTask::OnEnded(control);
  // The readings are judged again here, and that verdict becomes the unit's result.
  unit_->SetSelfTestXBTResult(ReportResult(unit_->GetLog()));
}

void CDezodorOelfTestXBTTask::OnAborted() {
  // Only a test that measured and was judged out of range has a report; an interrupted one (a lost
  // connection, communication switched off) leaves the result as it was.
  const auto error = GetAbortError();
  if (!error) return;
  bool outOfRange = false;
  // The error is recognised by its message text, so other lines may stand before or after the one
  // sought.
  for (const std::string& line : *error)
    if (line == "xbt loop resistance out of range") outOfRange = true;
  if (!outOfRange) return;
  ReportResult(unit_->GetLog());
  unit_->SetSelfTestXBTResult(false);
}
