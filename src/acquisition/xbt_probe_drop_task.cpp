/*
 * Carries an XBT drop from the unit's worker thread to the GUI thread. Run and Sequence work on
 * the worker thread and end in the record loop, which calls back ProcessRecord for the samples and
 * UpdateLamps through OnPoll. Samples cross over in ring_: ProcessRecord stores one and posts its
 * index, and HandleMessage takes it out again and calls OnSample. The launch travels the other way
 * through launchSeen_, set while a sample is handled and read at the next lamp update.
 */
#include "acquisition/xbt_probe_drop_task.h"

#include "acquisition/zr40_launcher_check.h"
#include "acquisition/zr40_protocol.h"
#include "foundation/log.h"

// A CError raised anywhere in the sequence first puts the DSP on hold, then goes on through
// ThrowTaskError. Other exception types pass straight through.
void CXBTProbeDropTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  try {
    Sequence(control, transport);
  } catch (const std::shared_ptr<CError>& error) {
    try {
      HoldDSP(transport);
    } catch (const std::shared_ptr<CError>&) {
      // The first failure is the one to report.
    }
    ThrowTaskError(*error, *this);
  }
}

void CXBTProbeDropTask::Sequence(CZR40TaskControl& control, CZR40Transport& transport) {
  CLauncherCheck(*this, *this).RunWithLamps(control, transport);
  loopTest_.MeasureLoopResistance(control, transport);
  Post(kTestResult);
  // The wait's result is not needed, since the next line asks for the ending itself.
  control.WaitUnlessEnding(*this, 1000);
  if (control.IsEnding(*this)) ThrowTaskIsEnding(*this);
  HoldDSP(transport);
  ReleaseDSP(transport);
  // An end request during this wait or the next is acted on only at the check after command 1.
  control.WaitUnlessEnding(*this, 500);
  SendDSPCommand(transport, 1);
  control.WaitUnlessEnding(*this, 200);
  if (control.IsEnding(*this)) ThrowTaskIsEnding(*this);
  Post(kCalibrationStarted);
  SendDSPCommand(transport, 8);
  if (!control.WaitUnlessEnding(*this, 1500)) ThrowTaskIsEnding(*this);
  CDualPortRAMTask ram(*this);
  // Word 1 is the start flag read below; a nonzero value left in it would pass for a started
  // acquisition at the first attempt.
  for (std::uint16_t word = 1; word <= 4; ++word) ram.WriteWord(transport, word, 0);
  std::uint16_t started = 0;
  // At most five starts, each given 1500 ms before word 1 is read, so a unit that never answers
  // costs about 7.5 s. Each attempt posts its own start message.
  for (int attempt = 0; attempt < 5 && started == 0; ++attempt) {
    Post(kAcquisitionStarted);
    SendDSPCommand(transport, 9);
    if (!control.WaitUnlessEnding(*this, 1500)) ThrowTaskIsEnding(*this);
    ram.ReadWord(transport, 1, started);
  }
  if (started != 0) {
    Post(kAcquisitionRunning);
    DisableReloadLamp(transport);
    EnableLaunchLamp(transport);
    launchedLampPending_ = true;
    try {
      RunRecordLoopOrFail(ram, control, transport, *this);
    } catch (...) {
      // Reported on both ways out of the loop, because overruns since the last poll would
      // otherwise go untold.
      ring_.ReportOverruns(control, *this, true);
      throw;
    }
    ring_.ReportOverruns(control, *this, true);
    HoldDSP(transport);
  } else {
    // A failed start is no exception: Run returns normally, and the GUI side terminates the drop
    // on this message.
    Post(kAcquisitionFailedToStart);
    DisableReloadLamp(transport);
    DisableLaunchLamp(transport);
    HoldDSP(transport);
  }
}

// False only for a record too short to hold both words of the value. A full host ring still
// answers true: the sample is left to the ring's overrun count, and no index is posted for it.
bool CXBTProbeDropTask::ProcessRecord(const std::vector<std::uint16_t>& record) {
  if (record.size() < GetWordsPerRecord()) return false;
  std::uint32_t index = 0;
  if (ring_.Store([&](double& entry) { entry = WordsToDouble(record[0], record[1]); }, index, 1,
                  TakeUnplacedLostRecords()))
    Post(kSample, index);
  return true;
}

void CXBTProbeDropTask::UpdateLamps(CZR40TaskControl& control, CZR40Transport& transport) {
  ring_.ReportOverruns(control, *this);
  // The pending flag limits the lamp command to one per drop, though launchSeen_ stays set.
  if (launchedLampPending_ && launchSeen_) {
    SetLaunchedLampState(transport);
    launchedLampPending_ = false;
  }
}

void CXBTProbeDropTask::TakeRingEntry(std::uint32_t index) {
  double value = 0;
  // Take fills gapBefore_ before OnSample runs, which reads it through GetGapBefore.
  if (ring_.Take(index, value, gapBefore_)) OnSample(value);
}

void CXBTProbeDropTask::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t) {
  switch (message) {
    case CLauncherCheck::kWaitingForLauncherEmptied: OnWaitingForLauncherEmptied(); break;
    case CLauncherCheck::kWaitingForLauncherLoaded: OnWaitingForLauncherLoaded(); break;
    case CZR40SelfTestXBTTask::kInitializing: OnTestStarted(); break;
    case CZR40SelfTestXBTTask::kAcquiring: OnTestAcquiring(); break;
    case CZR40SelfTestXBTTask::kOutOfRange: OnLoopResistance(); break;
    case kTestResult: OnTestResult(); break;
    case kCalibrationStarted: OnCalibrationStarted(); break;
    case kAcquisitionStarted: OnAcquisitionStarted(); break;
    case kAcquisitionRunning: OnAcquisitionRunning(); break;
    case kAcquisitionFailedToStart: OnAcquisitionFailedToStart(); break;
    case kSample: TakeRingEntry(wParam); break;
    default: break;
  }
}

// ---- application side

bool CPelagonXBTProbeDropTask::OnStarted(CZR40TaskControl& control) {
  // Kept for the whole task, so that the closing log line can name the drop even when its bridge
  // is gone by then.
  if (auto bridge = bridge_.lock()) dropText_ = bridge->GetDropText();
  log_->Write(dropText_ + " probe drop: starting");
  return CXBTProbeDropTask::OnStarted(control);
}

void CPelagonXBTProbeDropTask::OnEnded(CZR40TaskControl&) {
  // Lost records are told on the drop before it ends (see CZR40Task::OnLostRecords).
  if (auto bridge = bridge_.lock()) TellLostRecords(*bridge, *this);
  log_->Write(dropText_ + " probe drop: ended");
}

void CPelagonXBTProbeDropTask::OnWaitingForLauncherEmptied() {
  ReportDropPhase(bridge_, *this, *log_, "waiting for launcher to be emptied",
                  &CXBTAcquisitionBridge::SetStateSpentCanister);
}

void CPelagonXBTProbeDropTask::OnWaitingForLauncherLoaded() {
  ReportDropPhase(bridge_, *this, *log_, "waiting for launcher to be loaded",
                  &CXBTAcquisitionBridge::SetStateLoadProbe);
}

void CPelagonXBTProbeDropTask::OnTestStarted() {
  if (auto bridge = Bridge()) {
    GetLoopResistanceTest().ReportInitializing(*log_);
    bridge->SetStateTestingProbe();
    bridge->AddProbeLoadPhase("starting " + GetLoopResistanceTest().GetName());
  }
}

// Needs no bridge, as it writes to the unit's log only.
void CPelagonXBTProbeDropTask::OnTestAcquiring() { GetLoopResistanceTest().ReportAcquiring(*log_); }

void CPelagonXBTProbeDropTask::OnTestResult() { GetLoopResistanceTest().ReportResult(*log_); }

void CPelagonXBTProbeDropTask::OnLoopResistance() {
  if (auto bridge = Bridge()) {
    GetLoopResistanceTest().ReportResult(*log_);
    bridge->SetLoopResistance(GetLoopResistanceTest().GetLoopResistance());
  }
}

void CPelagonXBTProbeDropTask::OnCalibrationStarted() { WriteLog("Starting " + dropText_ + " calibration"); }

void CPelagonXBTProbeDropTask::OnAcquisitionStarted() { WriteLog("Starting " + dropText_ + " data acquisition"); }

void CPelagonXBTProbeDropTask::OnAcquisitionRunning() {
  ReportDropPhase(bridge_, *this, *log_, "Performing " + dropText_ + " data acquisition",
                  &CXBTAcquisitionBridge::SetStateWaitingForLaunch);
}

void CPelagonXBTProbeDropTask::OnAcquisitionFailedToStart() {
  if (auto bridge = Bridge()) {
    const std::string text = dropText_ + " data acquisition failed to start";
    bridge->TerminateWithMessage(text);
    log_->Write(text);
  }
}

void CPelagonXBTProbeDropTask::OnSample(double value) {
  if (auto bridge = Bridge()) {
    // Lost records are told on the drop, not only in the log (see CZR40Task::OnLostRecords).
    TellLostRecords(*bridge, *this);
    // The gap must go in before the sample: at ten samples a second, three lost records move this
    // one 0.3 s later.
    PlaceLostRecords(*bridge, GetGapBefore());
    bridge->AddSample(value);
    // Asked after AddSample, so that a launch detected from this very sample is noticed at once.
    if (CountDropRecord(*bridge, counter_, *this) && bridge->HasLaunched()) SetLaunchSeen();
  }
}

// Passes no state setter, so calibration and start texts leave the drop's state as it was.
void CPelagonXBTProbeDropTask::WriteLog(const std::string& text) { ReportDropPhase(bridge_, *this, *log_, text); }
