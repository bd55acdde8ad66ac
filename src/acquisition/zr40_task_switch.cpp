#include "acquisition/zr40_task_switch.h"

#include "acquisition/zr40.h"
#include "acquisition/zr40_protocol.h"
#include "acquisition/zr40_transport.h"

using namespace ZR40Protocol;

int ReadRunProgramSwitch(CZR40TaskControl&, CZR40Transport& transport, CZR40Task& task) {
  const Command request = PingCommand();
  std::uint8_t response[kStatusLength] = {};
  std::uint32_t writeCount = kCommandLength;
  std::uint32_t readCount = kStatusLength;
  transport.Transact(request.data(), writeCount, 5000, response, readCount, 500);
  // The switch is in the last byte: a cut-off reply has no position, and read as Run it would let a drop
  // start on a unit whose switch is in Program.
  if (readCount < kStatusLength)
    throw std::shared_ptr<CError>(std::make_shared<CZR40CommandFailedError>(task, response, readCount, kPingStatus));
  return (response[31] & kProgramBit) ? 2 : 1;
}

bool IsRunProgramSwitchInRun(CZR40TaskControl& control, CZR40Transport& transport, CZR40Task& task) {
  return ReadRunProgramSwitch(control, transport, task) == 1;
}

void CPelagonCheckRunProgramSwitchTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  result_ = ReadRunProgramSwitch(control, transport, *this);
}

void CPelagonCheckRunProgramSwitchTask::OnEnded(CZR40TaskControl&) {
  if (result_ == 1) {
    unit_->SetSwitchModeRun();
    unit_->GetLog().Write("mode = run");
  } else if (result_ == 2) {
    unit_->SetSwitchModeProgram();
    unit_->GetLog().Write("mode = program");
  }
}
