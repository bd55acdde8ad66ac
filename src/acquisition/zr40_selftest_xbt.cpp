#include "acquisition/zr40_selftest_xbt.h"

#include <sstream>

#include "acquisition/zr40_protocol.h"
#include "foundation/log.h"
#include "foundation/message_handler.h"

namespace {
std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}
}  // namespace

CXBTLoopResistanceOutOfRange::CXBTLoopResistanceOutOfRange(const CZR40SelfTestXBTTask& task)
    : lower_(task.GetLowerLimit()), upper_(task.GetUpperLimit()), resistance_(task.GetLoopResistance()) {}

void CXBTLoopResistanceOutOfRange::AddOwnMessages() const {
  AddMessage("xbt loop resistance out of range");
  AddMessage("loop resistance: " + Number(resistance_));
  AddMessage("loop resistance lower limit: " + Number(lower_));
  AddMessage("loop resistance upper limit: " + Number(upper_));
}

void CZR40SelfTestXBTTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  Attempts(control, transport, false);
}

void CZR40SelfTestXBTTask::MeasureLoopResistance(CZR40TaskControl& control, CZR40Transport& transport) {
  Attempts(control, transport, true);
}

void CZR40SelfTestXBTTask::Attempts(CZR40TaskControl& control, CZR40Transport& transport, bool forProbe) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    MeasureOnce(control, transport, forProbe);
    if (EvaluateResult()) return;
    // An attempt the end cut short is not followed by another.
    if (control.IsEnding(master_)) ThrowTaskError(CZR40TaskIsEndingError(*this), *this);
  }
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
  CDualPortRAMTask ram(master_);
  for (std::uint16_t word = 1; word <= 4; ++word) ram.WriteWord(transport, word, 0);
  std::uint16_t started = 0;
  for (int attempt = 0; attempt < 5 && started == 0; ++attempt) {
    target_.Post(kStartingAcquisition);
    SendDSPCommand(transport, 9);
    if (!control.WaitUnlessEnding(master_, 1500)) ThrowTaskIsEnding(*this);
    ram.ReadWord(transport, 1, started);
  }
  if (started == 0) return;
  target_.Post(kAcquiring);
  if (!ram.RunValueRecordLoop(control, transport, *this) && ram.GetLoopError()) throw ram.GetLoopError();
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
    if (readings[i] < lower || readings[i] > upper) passed = false;
  passed_ = passed;
  return passed;
}

bool CZR40SelfTestXBTTask::ReportResult(CLog& log) {
  const bool passed = EvaluateResult();
  if (passed) log.Write("self test for xbt probes ended - test passed - loop resistance = " + Number(GetLoopResistance()));
  std::array<double, kReadings> readings;
  const std::uint32_t count = GetMeasurements(readings);
  const double lower = GetLowerLimit(), upper = GetUpperLimit();
  log.Write("loop resistance lower limit: " + Number(lower));
  log.Write("loop resistance upper limit: " + Number(upper));
  bool outOfRange = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const char* verdict = " loop resistance in range";
    if (readings[i] < lower) verdict = " loop resistance too low";
    else if (readings[i] > upper) verdict = " loop resistance too high";
    if (i >= 5 && (readings[i] < lower || readings[i] > upper)) outOfRange = true;
    log.Write(Number(readings[i]) + verdict);
  }
  std::string last = "self test for xbt probes ended - ";
  if (count < kReadings) last += "test failed - not enough measurements";
  else if (!outOfRange) last += "test passed";
  else last += "test failed - measurements were out of range";
  log.Write(last);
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
