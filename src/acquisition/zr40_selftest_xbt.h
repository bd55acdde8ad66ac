#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/zr40_dual_port_ram.h"
#include "acquisition/zr40_task_dsp.h"
#include "foundation/error.h"
#include "foundation/lock.h"
#include "foundation/message_handler.h"

class CLog;
class CZR40Impl;
class CZR40SelfTestXBTTask;

// No attempt gave readings 6 to 10 within the limits.
class CXBTLoopResistanceOutOfRange : public CError {
 public:
  CXBTLoopResistanceOutOfRange(double lower, double upper, double resistance)
      : lower_(lower), upper_(upper), resistance_(resistance) {}
  explicit CXBTLoopResistanceOutOfRange(const CZR40SelfTestXBTTask& task);

 protected:
  void AddOwnMessages() const override;

 private:
  double lower_;
  double upper_;
  double resistance_;
};

// No attempt got its ten readings although the unit wrote them: the link could not bring them in time.
class CXBTLoopResistanceLinkTooSlow : public CError {
 public:
  explicit CXBTLoopResistanceLinkTooSlow(std::uint32_t mostReadings) : mostReadings_(mostReadings) {}

 protected:
  void AddOwnMessages() const override;

 private:
  std::string Words() const;
  std::uint32_t mostReadings_;
};

// The XBT loop-resistance measurement: the unit measures the probe loop ten times and the last five readings
// are judged against the limits. It lives inside the task that uses it and runs on that task's thread with
// that task's control and transport: the XBT self test (Run: DSP 0, 18000 to 22000 ohms) or the XBT drop
// (MeasureLoopResistance: DSP 1, 2000 to 48000 ohms). Progress goes as messages 2224 to 2229 (2323 after the
// last failed attempt) to the given window. The measurement ends when the task it is given as its master is
// ending, so a drop that is ended during the measurement frees the unit at once. A reading that is not a
// number is never within the limits.
class CZR40SelfTestXBTTask : public CZR40DSPTask, public CDualPortRAMProcessor {
 public:
  static constexpr std::uint32_t kInitializing = 2224;
  static constexpr std::uint32_t kStartingCalibration = 2225;
  static constexpr std::uint32_t kEndingCalibration = 2226;
  static constexpr std::uint32_t kInitializingDualPortRAM = 2227;
  static constexpr std::uint32_t kStartingAcquisition = 2228;
  static constexpr std::uint32_t kAcquiring = 2229;
  static constexpr std::uint32_t kOutOfRange = 2323;
  static constexpr std::uint32_t kReadings = 10;
  static constexpr std::uint32_t kAttempts = 5;
  // Milliseconds (a time-out of the unit's) after which an attempt without its ten readings gives up.
  static constexpr std::uint32_t kAttemptTimeLimitMs = 15000;

  // master: the task whose end (or the controller's stop) ends the measurement; null = this one.
  explicit CZR40SelfTestXBTTask(CMessageHandler& target, CZR40DSPTask* master = nullptr)
      : target_(target), master_(master ? *master : *this) {}

  bool Succeeded() override { return passed_; }
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl&) override {}
  std::string GetName() const override { return "self test for xbt probes"; }

  void MeasureLoopResistance(CZR40TaskControl& control, CZR40Transport& transport);

  double GetLoopResistance() const;
  double GetLowerLimit() const;
  double GetUpperLimit() const;
  std::uint32_t GetMeasurements(std::array<double, kReadings>& readings) const;
  bool EvaluateResult();
  bool ReportResult(CLog& log);
  void ReportInitializing(CLog& log);
  void ReportStartingCalibration(CLog& log);
  void ReportEndingCalibration(CLog& log);
  void ReportInitializingDualPortRAM(CLog& log);
  void ReportStartingAcquisition(CLog& log);
  void ReportAcquiring(CLog& log);

  bool ProcessRecord(const std::vector<std::uint16_t>& record) override;
  std::uint32_t GetWordsPerRecord() override { return 2; }
  std::uint32_t GetRecordStride() override { return 2; }
  std::uint32_t GetPollInterval() override { return 100; }
  // The unit writes its readings at the rate of its XBT records: without a rate, a write index that jumps
  // past slots it never wrote would hand their stale words on as readings, and a sound probe would fail.
  double GetRecordsPerSecond() override { return 10.0; }

 private:
  // One attempt serves the self test and the check before a drop: their steps differ only in the settings.
  void MeasureOnce(CZR40TaskControl& control, CZR40Transport& transport, bool forProbe);
  void MeasureOnceForSelfTest(CZR40TaskControl& control, CZR40Transport& transport) {
    MeasureOnce(control, transport, false);
  }
  void MeasureOnceForProbe(CZR40TaskControl& control, CZR40Transport& transport) {
    MeasureOnce(control, transport, true);
  }
  // The limits and each reading with its verdict.
  void ReportMeasurements(CLog& log);
  void AcquireMeasurements(CZR40TaskControl& control, CZR40Transport& transport);
  void Attempts(CZR40TaskControl& control, CZR40Transport& transport, bool forProbe);

  CMessageHandler& target_;
  CZR40DSPTask& master_;
  mutable CLock lock_;
  std::uint32_t count_ = 0;
  // Until the first attempt sets them, the limits are those of the self test.
  double lower_ = 18000.0;
  double upper_ = 22000.0;
  std::array<double, kReadings> readings_{};
  std::atomic<bool> passed_{false};
  // Worker thread: whether an attempt so far got all its readings (one short of them judges no resistance).
  bool haveJudged_ = false;
  bool linkTooSlow_ = false;
  // The last attempt's ring the unit misreported (pointers out of the ring, a write index that jumped).
  std::shared_ptr<CError> ringFault_;
  std::uint32_t mostReadings_ = 0;
};

// The operator's XBT self test on a unit: progress lines in the unit's log, then the report and the unit's
// XBT self-test result, passed or failed. The measurement it holds reports to this task's window.
class CDezodorOelfTestXBTTask : public CZR40Task, public CMessageHandler {
 public:
  explicit CDezodorOelfTestXBTTask(CZR40Impl* unit);
  bool Succeeded() override { return test_.Succeeded(); }
  // A failed test is recorded as failed, with its report, not left as it was.
  void OnAborted() override;
  bool OnStarted(CZR40TaskControl& control) override { return test_.OnStarted(control); }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override { test_.Run(control, transport); }
  void OnEnded(CZR40TaskControl& control) override;
  std::string GetName() const override { return "self test for xbt probes"; }
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

 private:
  CZR40Impl* unit_;
  CZR40SelfTestXBTTask test_;
};
