#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "acquisition/zr40_dual_port_ram.h"
#include "acquisition/zr40_task_dsp.h"
#include "foundation/lock.h"
#include "foundation/message_handler.h"

class CLog;
class CZR40Impl;

// The XBT probe loop's resistance, measured ten times in a row by the unit's DSP; the last five readings are
// judged against the limits. Up to five attempts. The self test uses 18000 to 22000 ohms, the measurement
// before a drop 2000 to 48000 ohms. Progress goes as messages to the target given to the constructor.
class CZR40SelfTestXBTTask : public CZR40DSPTask, public CDualPortRAMProcessor {
 public:
  static constexpr std::uint32_t kReadings = 10;
  static constexpr std::uint32_t kAttempts = 5;
  // Polls of the ring (100 ms each) after which an attempt that has not got its ten readings gives up.
  static constexpr std::uint32_t kMaxPollsPerAttempt = 150;
  enum Message : std::uint32_t {
    Initializing = 2224,
    StartingCalibration = 2225,
    EndingCalibration = 2226,
    InitializingDualPortRAM = 2227,
    StartingAcquisition = 2228,
    Acquiring = 2229,
    OutOfRange = 2323,
  };

  explicit CZR40SelfTestXBTTask(CMessageHandlerToken target);
  bool Succeeded() override { return passed_; }
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl&) override {}
  std::string GetName() const override { return "self test for xbt probes"; }
  // Before an XBT drop, on the drop task's thread.
  void MeasureLoopResistance(CZR40TaskControl& control, CZR40Transport& transport);

  bool ProcessRecord(const std::vector<std::uint16_t>& record) override;
  std::uint32_t GetWordsPerRecord() override { return 2; }
  std::uint32_t GetRecordStride() override { return 2; }
  std::uint32_t GetPollInterval() override { return 100; }

  double GetLoopResistance() const;
  double GetLowerLimit() const;
  double GetUpperLimit() const;
  std::uint32_t GetMeasurements(double (&readings)[kReadings]) const;
  bool EvaluateResult();
  bool ReportResult(CLog& log);
  void ReportInitializing(CLog& log);
  void ReportStartingCalibration(CLog& log);
  void ReportEndingCalibration(CLog& log);
  void ReportInitializingDualPortRAM(CLog& log);
  void ReportStartingAcquisition(CLog& log);
  void ReportAcquiring(CLog& log);

 public:
  struct Kind;

 private:
  void Measure(CZR40TaskControl& control, CZR40Transport& transport, const Kind& kind);
  void MeasureOnce(CZR40TaskControl& control, CZR40Transport& transport, const Kind& kind);
  void AcquireMeasurements(CZR40TaskControl& control, CZR40Transport& transport);
  void ReportMeasurements(CLog& log);
  void Post(std::uint32_t message) { target_.Post(message); }

  std::uint32_t count_ = 0;
  // Until the first attempt sets them, the limits are those of the self test.
  double lower_ = 18000.0;
  double upper_ = 22000.0;
  bool passed_ = false;
  mutable CLock lock_;
  double readings_[kReadings] = {};
  CMessageHandlerToken target_;
};

// The operator's XBT self test on a unit: progress lines in the unit's log, then the report and the unit's
// XBT self-test result, passed or failed.
class CDezodorOelfTestXBTTask : public CMessageHandler, public CZR40SelfTestXBTTask {
 public:
  explicit CDezodorOelfTestXBTTask(CZR40Impl* unit);
  void OnEnded(CZR40TaskControl& control) override;
  // A failed test is recorded as failed, with its report, not left as it was.
  void OnAborted() override;
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

 private:
  CZR40Impl* unit_;
};

class CXBTLoopResistanceOutOfRange : public CError {
 public:
  CXBTLoopResistanceOutOfRange(double lower, double upper, double resistance)
      : lower_(lower), upper_(upper), resistance_(resistance) {}
  double GetLowerLimit() const { return lower_; }
  double GetUpperLimit() const { return upper_; }
  double GetLoopResistance() const { return resistance_; }

 protected:
  void AddOwnMessages() const override;

 private:
  double lower_;
  double upper_;
  double resistance_;
};
