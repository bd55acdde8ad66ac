#include "acquisition/xbp_probe_drop_task.h"

#include <algorithm>

#include "acquisition/xbp_raw_record.h"
#include "acquisition/zr40_dual_port_ram.h"
#include "acquisition/zr40_launcher_check.h"
#include "foundation/log.h"

void CXBPProbeDropTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  control_ = &control;
  transport_ = &transport;
  try {
    Sequence(control, transport);
  } catch (const std::shared_ptr<CError>& error) {
    ThrowTaskError(*error, *this);
  }
}

void CXBPProbeDropTask::Sequence(CZR40TaskControl& control, CZR40Transport& transport) {
  CLauncherCheck(*this, *this).RunWithLamps(control, transport);
  Post(kAcquisitionStarted);
  SendXBPCommand32(transport);
  if (control.IsEnding(*this)) ThrowTaskIsEnding(*this);
  CDualPortRAMTask ram(*this);
  std::uint16_t discarded = 0;
  ram.ReadWord(transport, 0x3FFF, discarded);
  ram.ReadWord(transport, 0x3FFF, discarded);
  if (control.IsEnding(*this)) ThrowTaskIsEnding(*this);
  HoldDSP(transport);
  ReleaseDSP(transport);
  if (!control.WaitUnlessEnding(*this, 500)) ThrowTaskIsEnding(*this);
  StartXBPMode(control, transport);
  SendXBPCommand34(transport);
  ram.WriteWord(transport, 0x3FFE, 0);
  if (!control.WaitUnlessEnding(*this, 3000)) ThrowTaskIsEnding(*this);
  EnableLaunchLamp(transport);
  launchLamp_ = true;
  Post(kAcquisitionRunning);
  CFIFOTask fifo(*this);
  fifo.RunFIFOLoop(control, transport, *this);
}

void CXBPProbeDropTask::ProcessFIFOData(const std::uint8_t* bytes, std::uint32_t count) {
  // Only the words a read brought are converted and handed on: past them the buffer still holds the previous
  // block, whose samples would reach the drop a second time as new records. A read that brought none hands on
  // nothing.
  const std::uint32_t words = std::min<std::uint32_t>(count, CFIFOTask::kBlockSize) / 2;
  // Nor does a block of nothing but filler (the unit's FIFO was empty): it carries no sample, and while the
  // GUI thread is behind such blocks would only fill the host ring and be counted as lost records.
  std::array<std::uint32_t, XBPBlock::kWords> block{};
  for (std::uint32_t i = 0; i < words; ++i)
    block[i] = static_cast<std::uint32_t>(bytes[2 * i]) | (static_cast<std::uint32_t>(bytes[2 * i + 1]) << 8);
  // A block the ring has no room for loses the samples it holds, each a record of the drop.
  const std::uint32_t samples = CXBPRawRecord::CountSamples(block.data(), words);
  if (samples > 0) {
    std::uint32_t index = 0;
    auto store = [&](XBPBlock& entry) {
      entry.words = block;
      entry.count = words;
    };
    if (ring_.Store(store, index, samples, TakeUnplacedLostRecords())) Post(kPacket, index);
  }
  if (control_ && transport_) UpdateLamps(*control_, *transport_);
}

void CXBPProbeDropTask::UpdateLamps(CZR40TaskControl& control, CZR40Transport& transport) {
  ring_.ReportOverruns(control, *this);
  if (launchLamp_ && launchSeen_) {
    SetLaunchedLampState(transport);
    launchLamp_ = false;
  }
}

void CXBPProbeDropTask::TakeRingEntry(std::uint32_t index) {
  if (ring_.Take(index, staging_, gapBefore_)) OnPacket(staging_.words.data(), staging_.count);
}

void CXBPProbeDropTask::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t) {
  switch (message) {
    case CLauncherCheck::kWaitingForLauncherEmptied: OnWaitingForLauncherEmptied(); break;
    case CLauncherCheck::kWaitingForLauncherLoaded: OnWaitingForLauncherLoaded(); break;
    case kPacket: TakeRingEntry(wParam); break;
    case kAcquisitionStarted: OnAcquisitionStarted(); break;
    case kAcquisitionRunning: OnAcquisitionRunning(); break;
    default: break;
  }
}

// ---- application side

bool CPelagonXBPProbeDropTask::OnStarted(CZR40TaskControl&) {
  log_->Write("XBP probe drop: starting");
  return true;
}

void CPelagonXBPProbeDropTask::OnEnded(CZR40TaskControl&) { log_->Write("XBP probe drop: ended"); }

void CPelagonXBPProbeDropTask::OnWaitingForLauncherEmptied() {
  ReportDropPhase(bridge_, *this, *log_, "Waiting for launcher to be emptied",
                  &CXBPAcquisitionBridge::SetStateSpentCanister);
}

void CPelagonXBPProbeDropTask::OnWaitingForLauncherLoaded() {
  ReportDropPhase(bridge_, *this, *log_, "Waiting for launcher to be loaded",
                  &CXBPAcquisitionBridge::SetStateLoadProbe);
}

void CPelagonXBPProbeDropTask::OnAcquisitionStarted() {
  ReportDropPhase(bridge_, *this, *log_, "Starting XBP data acquisition");
}

void CPelagonXBPProbeDropTask::OnAcquisitionRunning() {
  ReportDropPhase(bridge_, *this, *log_, "Performing XBP data acquisition",
                  &CXBPAcquisitionBridge::SetStateWaitingForLaunch);
}

void CPelagonXBPProbeDropTask::OnPacket(const std::uint32_t* words, std::uint32_t count) {
  if (auto bridge = Bridge()) {
    CXBPRawRecord packet;
    // The words the read brought, not 256: the rest would be the previous block's samples over again.
    packet.Unpack(words, count);
    // Lost records are told on the drop, not only in the log (see CZR40Task::OnLostRecords).
    TellLostRecords(*bridge, *this);
    PlaceLostRecords(*bridge, GetGapBefore());
    bridge->AddPacket(packet);
    if (CountDropRecord(*bridge, counter_, *this) && bridge->HasLaunched()) NoteLaunchSeen();
  }
}
