#include "acquisition/zr40_task_idle.h"

#include "acquisition/zr40.h"
#include "acquisition/zr40_task_switch.h"
#include "acquisition/zr40_transport.h"

bool CZR40IdleTask::OnStarted(CZR40TaskControl&) {
  unit_->GetLog().Write("starting idle task");
  return true;
}

void CZR40IdleTask::OnEnded(CZR40TaskControl&) { unit_->GetLog().Write("ending idle task"); }

// An unanswered ping only tells the unit unanswered, and the pings go on at the interval they had (a reply
// given up has the transport connect again by itself). A link the transport has closed (the unit closed it,
// or it failed) ends the task instead, so that the controller reports it closed and connects again: pinging
// on over it would fail at once every time, and the unit would never be reached again.
bool CZR40IdleTask::NoteNoAnswer(CZR40Transport& transport) {
  Post(kNoAnswer, 0);
  return transport.IsOpen();
}

void CZR40IdleTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  HoldDSPOnly(control, transport);
  HoldDSP(transport);
  DisableLaunchLamp(transport);
  DisableReloadLamp(transport);
  std::uint32_t interval = 5000;
  while (control.WaitUnlessEnding(*this, interval)) {
    try {
      if (IsRunProgramSwitchInRun(control, transport, *this)) {
        interval = 5000;
        Post(kAnswered, 1);
      } else {
        interval = 1000;
        Post(kAnswered, 2);
      }
    } catch (const std::shared_ptr<CError>&) {
      if (!NoteNoAnswer(transport)) return;
    } catch (const std::shared_ptr<CNonFatalError>&) {
      if (!NoteNoAnswer(transport)) return;
    }
  }
}

void CZR40IdleTask::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t) {
  if (message != kAnswered && message != kNoAnswer) return;
  CLog& log = unit_->GetLog();
  if (message == kAnswered) {
    unit_->NotifyCommunicationEstablished();
    if (lastMessage_ == kNoAnswer) log.Write("established communication with the zr40");
  } else {
    unit_->NotifyCommunicationLost();
    if (lastMessage_ == kAnswered) log.Write("lost communication with the zr40");
  }
  if (wParam == 1) {
    unit_->SetSwitchModeRun();
    if (lastSwitch_ == 2) log.Write("run/program switch changed to run");
  } else if (wParam == 2) {
    unit_->SetSwitchModeProgram();
    if (lastSwitch_ == 1) log.Write("run/program switch changed to program");
  } else {
    unit_->SetSwitchModeUnknown();
  }
  lastMessage_ = message;
  lastSwitch_ = wParam;
}
