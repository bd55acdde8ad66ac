/*
 * Runs an air-launched XCTD drop: signal thresholds first, then the DSP command, then the record
 * loop that fetches frame words and watches for the launch. The worker side stores each word in
 * the host ring and posts messages; HandleMessage turns them into On... calls on the GUI side,
 * which the application class passes to the bridge. The two sides share the ring and
 * launchAccepted_, which the GUI side sets to stop the launch polling. The percentages must be set
 * before the task starts, since the worker reads them without a lock.
 */
#include "acquisition/xctd_air_probe_drop_task.h"

#include <bit>
#include <sstream>

#include "acquisition/zr40_dual_port_ram.h"
#include "foundation/log.h"

void CXCTDAirThresholdTransferError::AddOwnMessages() const {
  AddMessage("Failed to transfer signal threshold information to zr40");
}

std::array<std::uint32_t, 5> XCTDAirThresholdPatterns(unsigned initialSignalLevel, unsigned launchReductionFactor,
                                                      unsigned launchTone) {
  // Each step works on the single-precision results of the earlier ones, at double precision.
  const float s = static_cast<float>(initialSignalLevel * 0.01);
  const float l = static_cast<float>(launchReductionFactor * 0.01);
  const float t = static_cast<float>(launchTone * 0.01);
  // 0.1f widened to double is not the same number as the 0.1 of the next line; exchanging them or
  // merging the steps can change the last bits of the patterns.
  const float a = static_cast<float>(static_cast<double>(0.1f) * s);
  const float b = static_cast<float>(0.1 * a);
  const float c = static_cast<float>(static_cast<double>(l) * a);
  const float d = static_cast<float>(static_cast<double>(l) * b);
  const double k = 8388607.0;
  std::array<std::uint32_t, 5> patterns{};
  const float values[5] = {a, b, c, d, t};
  // The scaled value is rounded to single precision and its bits are kept, not its integer value:
  // a launch tone of 100 gives t = 1, scaled 8388607, pattern 0x4AFFFFFE.
  for (std::size_t i = 0; i < 5; ++i) patterns[i] = std::bit_cast<std::uint32_t>(static_cast<float>(k * values[i]));
  return patterns;
}

bool CXCTDTSKAirProbeDropTask::OnStarted(CZR40TaskControl&) {
  // Shows a percentage as the fraction used in the calculation: 5 is written as 0.05.
  auto line = [](const char* label, unsigned percent) {
    std::ostringstream text;
    text << label << percent * 0.01;
    return text.str();
  };
  ReportProgress("xctd air signal levels:");
  ReportProgress(line("  initial signal level = ", initialSignalLevel_));
  ReportProgress(line("  launch reduction factor = ", launchReductionFactor_));
  ReportProgress(line("  launch tone = ", launchTone_));
  return true;
}

void CXCTDTSKAirProbeDropTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  try {
    Sequence(control, transport);
  } catch (const std::shared_ptr<CError>& error) {
    ThrowTaskError(*error, *this);
  }
}

void CXCTDTSKAirProbeDropTask::Sequence(CZR40TaskControl& control, CZR40Transport& transport) {
  // Cleared before the record loop starts, else a task run a second time would never poll for its
  // launch.
  launchAccepted_ = false;
  Post(kInitializing);
  HoldDSP(transport);
  // A failed read-back throws here, before the DSP is released or the air command is sent.
  if (!TransferSignalThresholds(control, transport)) ThrowError<CXCTDAirThresholdTransferError>();
  Post(kThresholdsTransferred);
  HoldDSP(transport);
  ReleaseDSP(transport);
  // An end request during this wait is not acted on here; the check after the command does that.
  control.WaitUnlessEnding(*this, 500);
  SendXCTDAirCommand(transport);
  if (!control.WaitUnlessEnding(*this, 500)) ThrowTaskIsEnding(*this);
  Post(kWaitingForLaunch);
  CDualPortRAMTask ram(*this);
  RunRecordLoopOrFail(ram, control, transport, *this);
}

// Writes each threshold as two words, reads both back and compares them. A mismatch does not stop
// the loop: the remaining thresholds are still written, and the single result tells only whether
// all five matched.
bool CXCTDTSKAirProbeDropTask::TransferSignalThresholds(CZR40TaskControl&, CZR40Transport& transport) {
  const auto patterns = XCTDAirThresholdPatterns(initialSignalLevel_, launchReductionFactor_, launchTone_);
  CDualPortRAMTask ram(*this);
  bool same = true;
  for (std::uint16_t k = 0; k < 5; ++k) {
    const std::uint16_t high = static_cast<std::uint16_t>(patterns[k] >> 16);
    const std::uint16_t low = static_cast<std::uint16_t>(patterns[k] & 0xFFFFu);
    // The high word goes to the even address, the low word to the next: for k = 4 the pattern
    // 0x4AFFFFFE puts 0x4AFF in word 72 and 0xFFFE in word 73.
    const std::uint16_t address = static_cast<std::uint16_t>(64 + 2 * k);
    ram.WriteWord(transport, address, high);
    ram.WriteWord(transport, static_cast<std::uint16_t>(address + 1), low);
    std::uint16_t readHigh = 0, readLow = 0;
    ram.ReadWord(transport, address, readHigh);
    ram.ReadWord(transport, static_cast<std::uint16_t>(address + 1), readLow);
    if (readHigh != high || readLow != low) same = false;
  }
  return same;
}

bool CXCTDTSKAirProbeDropTask::ProcessRecord(const std::vector<std::uint16_t>& record) {
  // The store below reads record[0] and record[1] unchecked.
  if (record.size() < GetWordsPerRecord()) return false;
  std::uint32_t index = 0;
  // The first word is the upper half: 0x1234 and 0x5678 make 0x12345678. The index is posted only
  // if the ring took the word.
  if (ring_.Store([&](std::uint32_t& entry) { entry = (std::uint32_t{record[0]} << 16) | record[1]; }, index, 1,
                  TakeUnplacedLostRecords()))
    Post(kFrame, index);
  return true;
}

void CXCTDTSKAirProbeDropTask::CheckLaunch(CZR40TaskControl& control, CZR40Transport& transport) {
  // Stands before the early return, so overruns are still reported once the launch is accepted.
  ring_.ReportOverruns(control, *this);
  if (launchAccepted_) return;
  CDualPortRAMTask ram(*this);
  std::uint16_t indication = 0;
  ram.ReadWord(transport, 6, indication);
  // Posted again at each poll that reads a nonzero indication until the GUI side accepts the
  // launch, so OnLaunchDetected must cope with repeats and may turn a report down.
  if (indication != 0) Post(kLaunchDetected);
}

void CXCTDTSKAirProbeDropTask::TakeRingEntry(std::uint32_t index) {
  std::uint32_t frame = 0;
  // The gap is filled in before OnFrame runs, which reads it through GetGapBefore.
  if (ring_.Take(index, frame, gapBefore_)) OnFrame(frame);
}

void CXCTDTSKAirProbeDropTask::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t) {
  switch (message) {
    case kFrame: TakeRingEntry(wParam); break;
    case kLaunchDetected: OnLaunchDetected(); break;
    case kThresholdsTransferred: OnThresholdsTransferred(); break;
    case kInitializing: OnInitializing(); break;
    case kWaitingForLaunch: OnWaitingForLaunch(); break;
    default: break;
  }
}

// ---- application side

CPelagonXCTDTSKAirProbeDropTask::CPelagonXCTDTSKAirProbeDropTask(std::weak_ptr<CXCTDTSKAirAcquisitionBridge> bridge,
                                                                 CLog* log)
    : CZR40BridgedDropTask(std::move(bridge), log) {
  counter_.Reset(25);
  // The levels are copied here because the bridge may be called on the GUI thread only, while the
  // worker needs them later. If the drop is already gone, or a level lies outside 1 to 100, the
  // default stays: 5, 100 and 5.
  if (auto drop = bridge_.lock()) {
    SetInitialSignalLevel(drop->GetInitialSignalLevel());
    SetLaunchReductionFactor(drop->GetLaunchReductionFactor());
    SetLaunchTone(drop->GetLaunchTone());
  }
}

bool CPelagonXCTDTSKAirProbeDropTask::OnStarted(CZR40TaskControl& control) {
  log_->Write("XCTD Air probe drop: starting");
  return CXCTDTSKAirProbeDropTask::OnStarted(control);
}

void CPelagonXCTDTSKAirProbeDropTask::OnEnded(CZR40TaskControl&) { log_->Write("XCTD Air probe drop: ended"); }

void CPelagonXCTDTSKAirProbeDropTask::ReportProgress(const std::string& text) {
  ReportDropPhase(bridge_, *this, *log_, text);
}

void CPelagonXCTDTSKAirProbeDropTask::OnInitializing() {
  if (auto bridge = Bridge()) {
    bridge->SetStateAirInitializing();
    ReportProgress("intializing system for xctd air probe drop");
  }
}

void CPelagonXCTDTSKAirProbeDropTask::OnThresholdsTransferred() {
  if (auto bridge = Bridge()) {
    bridge->OnThresholdsTransferred();
    ReportProgress("successfully transferred xctd air signal thresholds");
  }
}

void CPelagonXCTDTSKAirProbeDropTask::OnWaitingForLaunch() {
  if (auto bridge = Bridge()) {
    bridge->SetStateAirWaitingForLaunch();
    ReportProgress("waiting for probe launch");
  }
}

void CPelagonXCTDTSKAirProbeDropTask::OnLaunchDetected() {
  // Reports the worker posted before it saw the acceptance are taken like the first: the drop keeps the
  // launch record it took first.
  if (auto bridge = Bridge()) {
    // Returning without accepting leaves launchAccepted_ false, so the worker keeps polling and a
    // later report can succeed once the calibration data is there.
    if (!bridge->HasCalibrationData()) return;
    // The probe's first data frames may still wait in the rings behind this report: a launch the drop could
    // not take is not accepted, and the unit reports it again at its next poll. Accepting it anyway would
    // leave the drop waiting for a launch for ever.
    if (!bridge->SetLaunchDetected()) return;
    // Set only after the drop has taken the launch, because this flag ends the worker's reading of
    // the indication.
    launchAccepted_ = true;
    ReportProgress("xctd air probe launch detected");
  }
}

void CPelagonXCTDTSKAirProbeDropTask::OnFrame(std::uint32_t frame) {
  if (auto bridge = Bridge()) {
    // Lost records are told on the drop, not only in the log (see CZR40Task::OnLostRecords).
    TellLostRecords(*bridge, *this);
    // The lost words came before this one; placed after AddRawWord, they would shift this frame to
    // an earlier position.
    PlaceLostRecords(*bridge, GetGapBefore());
    bridge->AddRawWord(frame);
    CountDropRecord(*bridge, counter_, *this);
  }
}
