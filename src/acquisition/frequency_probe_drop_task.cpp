/*
 * Runs a frequency probe's drop on two threads. The worker restarts the DSP, sends the probe's
 * command and stores each decoded record in a ring, then posts the entry's index; the GUI thread
 * takes the record out by that index and feeds the drop's bridge. One signal goes back: once the
 * bridge has launched, the GUI side sets an atomic flag, which the worker's polling turns into a
 * lamp change. Derived tasks choose the launcher check, the command and the record loop.
 */
#include "acquisition/frequency_probe_drop_task.h"

#include <cstring>

#include "acquisition/zr40_launcher_check.h"
#include "acquisition/zr40_protocol.h"
#include "foundation/log.h"

namespace {
bool IsSignallingNaN(std::uint32_t pattern) {
  // Exponent all ones, fraction not zero, top fraction bit clear: 0x7F800001 matches, while
  // 0x7FC00000 (quiet) and 0x7F800000 (infinity) do not.
  return (pattern & 0x7F800000u) == 0x7F800000u && (pattern & 0x007FFFFFu) != 0 && (pattern & 0x00400000u) == 0;
}
}  // namespace

CFrequencyRawRecord CFrequencyProbeDropTask::DecodeRecord(const std::vector<std::uint16_t>& words) {
  // Tests the pairs at 0, 2 and 4 as raw bits, because converting to double can turn a signalling
  // NaN quiet. Words 6 and 7 are not singles and go untested.
  for (std::size_t i = 0; i < 6; i += 2)
    if (IsSignallingNaN(CombineWords(words[i], words[i + 1]))) return CFrequencyRawRecord();
  return CFrequencyRawRecord(WordsToDouble(words[0], words[1]), WordsToDouble(words[2], words[3]),
                             WordsToDouble(words[4], words[5]), words[6], words[7]);
}

void CFrequencyProbeDropTask::StartAcquisition(CZR40TaskControl& control, CZR40Transport& transport) {
  Post(kAcquisitionStarted);
  HoldDSP(transport);
  ReleaseDSP(transport);
  // A task told to end during the wait throws here, so the probe command is no longer sent.
  if (!control.WaitUnlessEnding(*this, 500)) ThrowTaskIsEnding(*this);
  SendProbeCommand(control, transport);
  if (!control.WaitUnlessEnding(*this, 500)) ThrowTaskIsEnding(*this);
  Post(kAcquisitionRunning);
}

void CFrequencyProbeDropTask::RunWithLauncherCheck(CZR40TaskControl& control, CZR40Transport& transport) {
  try {
    CLauncherCheck(*this, *this).RunWithLamps(control, transport);
    StartAcquisition(control, transport);
    EnableLaunchLamp(transport);
    // Set before the loop, whose polls read it in UpdateLamps. A run without the launcher check
    // leaves it false, so its lamps stay untouched.
    launchLamp_ = true;
    RunRecordLoop(control, transport, *this, *this);
  } catch (const std::shared_ptr<CError>& error) {
    ThrowTaskError(*error, *this);
  }
}

void CFrequencyProbeDropTask::RunWithoutLauncherCheck(CZR40TaskControl& control, CZR40Transport& transport) {
  try {
    StartAcquisition(control, transport);
    RunRecordLoop(control, transport, *this, *this);
  } catch (const std::shared_ptr<CError>& error) {
    ThrowTaskError(*error, *this);
  }
}

void CFrequencyProbeDropTask::RunRecordLoop(CZR40TaskControl& control, CZR40Transport& transport,
                                            CZR40DSPTask& owner, CDualPortRAMProcessor& processor) {
  CDualPortRAMTask ram(owner);
  RunRecordLoopOrFail(ram, control, transport, processor);
}

bool CFrequencyProbeDropTask::ProcessRecord(const std::vector<std::uint16_t>& record) {
  // DecodeRecord indexes words 0 to 7 without looking at the size, so a short record is refused
  // first.
  if (record.size() < GetWordsPerRecord()) return false;
  std::uint32_t index = 0;
  // Only a stored record is posted. One the ring does not take still returns true, and UpdateLamps
  // reports the overruns.
  if (ring_.Store([&](CFrequencyRawRecord& entry) { entry = DecodeRecord(record); }, index, 1,
                  TakeUnplacedLostRecords()))
    Post(kRecord, index);
  return true;
}

void CFrequencyProbeDropTask::UpdateLamps(CZR40TaskControl& control, CZR40Transport& transport) {
  ring_.ReportOverruns(control, *this);
  // Clearing launchLamp_ makes the lamp change happen once per run, although launchSeen_ stays set
  // for later polls.
  if (launchLamp_ && launchSeen_) {
    SetLaunchedLampState(transport);
    launchLamp_ = false;
  }
}

void CFrequencyProbeDropTask::TakeRingEntry(std::uint32_t index) {
  CFrequencyRawRecord record;
  // Take also fills gapBefore_, which OnRecord reads through GetGapBefore, so the gap belongs to
  // this record only until the next Take.
  if (ring_.Take(index, record, gapBefore_)) OnRecord(record);
}

void CFrequencyProbeDropTask::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t) {
  switch (message) {
    case CLauncherCheck::kWaitingForLauncherEmptied: OnWaitingForLauncherEmptied(); break;
    case CLauncherCheck::kWaitingForLauncherLoaded: OnWaitingForLauncherLoaded(); break;
    case kRecord: TakeRingEntry(wParam); break;
    case kAcquisitionStarted: OnAcquisitionStarted(); break;
    case kAcquisitionRunning: OnAcquisitionRunning(); break;
    default: break;
  }
}

// ---- application side

void CPelagonFrequencyProbeDropTask::ReportProgress(const std::string& text) {
  ReportDropPhase(bridge_, *this, *log_, text);
}

void CPelagonFrequencyProbeDropTask::OnWaitingForLauncherEmptied() {
  ReportDropPhase(bridge_, *this, *log_, "Waiting for launcher to be emptied",
                  &CFrequencyProbeAcquisitionBridge::SetStateSpentCanister);
}

void CPelagonFrequencyProbeDropTask::OnWaitingForLauncherLoaded() {
  ReportDropPhase(bridge_, *this, *log_, "Waiting for launcher to be loaded",
                  &CFrequencyProbeAcquisitionBridge::SetStateLoadProbe);
}

void CPelagonFrequencyProbeDropTask::OnAcquisitionStarted() {
  ReportProgress("Starting " + probeText_ + " data acquisition");
}

void CPelagonFrequencyProbeDropTask::OnAcquisitionRunning() {
  ReportDropPhase(bridge_, *this, *log_, "Performing " + probeText_ + " data acquisition",
                  &CFrequencyProbeAcquisitionBridge::SetStateWaitingForLaunch);
}

void CPelagonFrequencyProbeDropTask::OnRecord(const CFrequencyRawRecord& record) {
  if (auto bridge = Bridge()) {
    // Lost records are told on the drop, not only in the log (see CZR40Task::OnLostRecords).
    TellLostRecords(*bridge, *this);
    // The gap goes in ahead of the record it precedes; after AddRawRecord it would stand on the
    // wrong side.
    PlaceLostRecords(*bridge, GetGapBefore());
    // The record hand-over keeps the name the bridge interface declares for it: AddRawRecord, not AddRecord.
    bridge->AddRawRecord(record);
    if (CountDropRecord(*bridge, counter_, *this) && bridge->HasLaunched()) NoteLaunchSeen();
  }
}

bool CPelagonXBTAirProbeDropTask::OnStarted(CZR40TaskControl&) {
  log_->Write("XBT air-launched probe drop: starting");
  return true;
}

void CPelagonXBTAirProbeDropTask::OnEnded(CZR40TaskControl&) { log_->Write("XBT air-launched probe drop: ended"); }

bool CPelagonXSVProbeDropTask::OnStarted(CZR40TaskControl&) {
  // Read once at the start, as the progress texts and OnEnded use it later, when the bridge may be
  // gone.
  if (auto bridge = bridge_.lock()) probeText_ = bridge->GetDropText();
  log_->Write(probeText_ + " probe drop: starting");
  return true;
}

void CPelagonXSVProbeDropTask::OnEnded(CZR40TaskControl&) { log_->Write(probeText_ + " probe drop: ended"); }

void CPelagonXSVRecordAcqProbeDropTask::RunRecordLoop(CZR40TaskControl& control, CZR40Transport& transport,
                                                      CZR40DSPTask& owner, CDualPortRAMProcessor& processor) {
  CDualPortRAMTask ram(owner);
  // The trailing true is the sole difference from the base loop.
  RunRecordLoopOrFail(ram, control, transport, processor, true);
}
