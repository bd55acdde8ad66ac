/*
 * Runs an XCTD drop on two threads: a worker that talks to the unit and the GUI thread that feeds
 * the live drop. The worker restarts the DSP, sends the probe command and loops over records,
 * storing frames in a ring and posting their slots. On the GUI thread HandleMessage takes each
 * posted slot out again and hands the frame to the bridge. The drop's state travels back through
 * two atomic flags, which the worker reads when it updates the lamps.
 */
#include "acquisition/xctd_probe_drop_task.h"

#include <algorithm>

#include "acquisition/zr40_launcher_check.h"
#include "acquisition/zr40_protocol.h"
#include "foundation/log.h"

void CXCTDTSKProbeDropTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  std::shared_ptr<CError> failure;
  try {
    Sequence(control, transport);
    StartXCTDMode(control, transport);
  } catch (const std::shared_ptr<CError>& error) {
    // The first error is wrapped before the mode command is sent again, so it stays the one
    // reported; a failure of that command only adds its messages.
    failure = std::make_shared<CZR40TaskError>(*error, *this);
    try {
      StartXCTDMode(control, transport);
    } catch (const std::shared_ptr<CError>& closing) {
      failure->AddMessages(*closing);
    }
  }
  if (failure) throw failure;
}

void CXCTDTSKProbeDropTask::Sequence(CZR40TaskControl& control, CZR40Transport& transport) {
  if (!skipLauncherChecks_) {
    CLauncherCheck(*this, *this).RunWithLamps(control, transport);
  }
  Post(kInitializingProbe);
  HoldDSP(transport);
  ReleaseDSP(transport);
  control.WaitUnlessEnding(*this, 500);
  SendProbeCommand(control, transport);
  // An end requested during the shorter wait above is not acted on there; it is this wait's result
  // that stops the task before the record loop.
  if (!control.WaitUnlessEnding(*this, 2000)) ThrowTaskIsEnding(*this);
  // Set before the loop starts, since UpdateLamps sends no lamp command while the state is 0.
  lampState_ = 1;
  Post(kAcquisitionStarted);
  RunRecordLoop(control, transport, *this, *this);
}

void CXCTDTSKProbeDropTask::RunRecordLoop(CZR40TaskControl& control, CZR40Transport& transport, CZR40DSPTask& owner,
                                          CDualPortRAMProcessor& processor) {
  CDualPortRAMTask ram(owner);
  RunRecordLoopOrFail(ram, control, transport, processor);
}

bool CXCTDTSKProbeDropTask::ProcessRecord(const std::vector<std::uint16_t>& record) {
  const std::size_t words = std::min<std::size_t>(record.size(), GetWordsPerRecord());
  // A pair needs both words: of a record cut to 5 words where 20 are expected, two frames are
  // stored and the fifth word is dropped.
  for (std::size_t i = 0; i + 1 < words; i += 2) StoreFrame(record[i], record[i + 1]);
  return true;
}

void CXCTDTSKProbeDropTask::StoreFrame(std::uint16_t upper, std::uint16_t lower) {
  ring_.StoreAndTell([&](std::uint32_t& entry) { entry = CombineWords(upper, lower); },
                     [this](std::uint32_t slot) { Post(kFrame, slot); }, 1, TakeUnplacedLostRecords());
}

void CXCTDTSKProbeDropTask::UpdateLamps(CZR40TaskControl& control, CZR40Transport& transport) {
  ring_.ReportOverruns(control, *this);
  // With both flags already set, this call lights the lamp and the next one sets the launched
  // state. A launch seen without a ready probe goes straight from 1 to 0.
  if (lampState_ == 1 && probeReady_) {
    EnableLaunchLamp(transport);
    lampState_ = 2;
  } else if (lampState_ == 1 && launchSeen_) {
    SetLaunchedLampState(transport);
    lampState_ = 0;
  } else if (lampState_ == 2 && launchSeen_) {
    SetLaunchedLampState(transport);
    lampState_ = 0;
  }
}

void CXCTDTSKProbeDropTask::TakeRingEntry(std::uint32_t index) {
  std::uint32_t frame = 0;
  // Take fills gapBefore_ ahead of OnFrame, which reads it through GetGapBefore.
  if (ring_.Take(index, frame, gapBefore_)) OnFrame(frame);
}

void CXCTDTSKProbeDropTask::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t) {
  switch (message) {
    case CLauncherCheck::kWaitingForLauncherEmptied: OnWaitingForLauncherEmptied(); break;
    case CLauncherCheck::kWaitingForLauncherLoaded: OnWaitingForLauncherLoaded(); break;
    case kFrame: TakeRingEntry(wParam); break;
    case kAcquisitionStarted: OnAcquisitionStarted(); break;
    case kInitializingProbe: OnInitializingProbe(); break;
    default: break;
  }
}

// ---- application side

bool CPelagonXCTDTSKProbeDropTask::OnStarted(CZR40TaskControl& control) {
  // Kept as a copy because OnEnded still needs it when the drop may be gone.
  if (auto bridge = bridge_.lock()) dropText_ = bridge->GetDropText();
  log_->Write(dropText_ + " probe drop: starting");
  return CXCTDTSKProbeDropTask::OnStarted(control);
}

void CPelagonXCTDTSKProbeDropTask::OnEnded(CZR40TaskControl&) { log_->Write(dropText_ + " probe drop: ended"); }

void CPelagonXCTDTSKProbeDropTask::OnWaitingForLauncherEmptied() {
  Progress(&CXCTDTSKAcquisitionBridge::SetStateSpentCanister, "Waiting for launcher to be emptied");
}

void CPelagonXCTDTSKProbeDropTask::OnWaitingForLauncherLoaded() {
  Progress(&CXCTDTSKAcquisitionBridge::SetStateLoadProbe, "Waiting for launcher to be loaded");
}

void CPelagonXCTDTSKProbeDropTask::OnInitializingProbe() {
  Progress(&CXCTDTSKAcquisitionBridge::SetStateInitializing, "Initializing " + dropText_ + " probe");
}

void CPelagonXCTDTSKProbeDropTask::OnAcquisitionStarted() {
  Progress(&CXCTDTSKAcquisitionBridge::SetStateWaitingForData, "Starting " + dropText_ + " data acquisition");
}

void CPelagonXCTDTSKProbeDropTask::OnFrame(std::uint32_t frame) {
  if (auto bridge = Bridge()) {
    // Lost records are told on the drop, not only in the log (see CZR40Task::OnLostRecords).
    TellLostRecords(*bridge, *this);
    // The gap must go in before the word it precedes, or that word would take the place of a lost
    // one.
    PlaceLostRecords(*bridge, GetGapBefore());
    bridge->AddRawWord(frame);
    if (!CountDropRecord(*bridge, counter_, *this)) return;
    // Asked after the word was added, so a state change that this word causes is noted at once.
    if (bridge->IsWaitingForLaunch())
      NoteProbeReady();
    else if (bridge->IsInProgress())
      NoteLaunchSeen();
  }
}
