/*
 * Drives the host dialogue as a chain of state objects, where each event handler returns the
 * successor, or null to stay. Connection states move on link status and host commands; drop states
 * poll the drop's stage at each tick and move when it has passed their own range. Messages go
 * through the session's command set, which may be null, so each use tests it first. A successor is
 * built inside the handler of the state it replaces, so whatever its constructor sends goes out
 * before that handler returns.
 */
#include "hostremote/hostremote_state.h"

#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_error.h"
#include "hostremote/hostremote_session.h"

// A pure virtual destructor still needs a body, because every derived destructor calls it.
CHostRemoteState::~CHostRemoteState() = default;

void CHostRemoteState::OutOfSequence() {
  // Thrown as a pointer to the base error: a handler for shared_ptr<CHostRemoteError> would not
  // catch a shared_ptr to the derived class.
  throw std::shared_ptr<CHostRemoteError>(new CHostRemoteOutOfSequenceError());
}


// The period is read afresh at each tick, so a changed interval applies at once. With period 3,
// two calls only count, the third resets the count and sends. Period 0 turns the message off and
// leaves the count as it is.
void CHostRemoteState::CountTick() {
  const std::uint32_t period = GetPeriod();
  if (period == 0) return;
  if (++ticks_ < period) return;
  ticks_ = 0;
  SendPeriodicMessage();
}

namespace {
template <class State, class... Args>
std::shared_ptr<CHostRemoteState> Make(CHostRemoteSession& session, Args... args) {
  return std::make_shared<State>(session, args...);
}
}  // namespace

// ---- Connection states ----

std::shared_ptr<CHostRemoteState> CHostRemoteStartupState::OnTick() {
  // Runs once per start-up state, since the first tick always leads on to disabled, whatever the
  // link status.
  if (session_.GetConfiguration().IsMinimizeMainWindowAtStartup()) session_.GetApplication().MinimizeMainWindow();
  return Make<CHostRemoteDisabledState>(session_);
}

std::shared_ptr<CHostRemoteState> CHostRemoteDisabledState::OnTick() {
  if (session_.GetCommunication().IsCommunicationUp()) return Make<CHostRemoteWaitForHostState>(session_);
  return nullptr;
}

std::shared_ptr<CHostRemoteState> CHostRemoteWaitForHostState::OnTick() {
  // The link is tested before counting, so a tick that finds it down sends nothing. A later return
  // to this state starts with a fresh count.
  if (!session_.GetCommunication().IsCommunicationUp()) return Make<CHostRemoteDisabledState>(session_);
  CountTick();
  return nullptr;
}

std::shared_ptr<CHostRemoteState> CHostRemoteWaitForHostState::OnIHR() { return Make<CHostRemoteIdleState>(session_); }

void CHostRemoteWaitForHostState::SendPeriodicMessage() {
  if (auto* set = session_.GetCommandSet()) set->SendPeriodicRCA(session_);
}

std::uint32_t CHostRemoteWaitForHostState::GetPeriod() { return session_.GetConfiguration().GetLaunchInterval(); }

std::shared_ptr<CHostRemoteState> CHostRemoteIdleState::OnTick() {
  if (!session_.GetCommunication().IsCommunicationUp()) return Make<CHostRemoteDisabledState>(session_);
  CountTick();
  return nullptr;
}

std::shared_ptr<CHostRemoteState> CHostRemoteIdleState::OnSHR() { return Make<CHostRemoteWaitForHostState>(session_); }

std::shared_ptr<CHostRemoteState> CHostRemoteIdleState::OnIPD() {
  std::int32_t dropId = -1;
  // A refused start needs no reply here, because StartProbeDrop has already answered the host; the
  // state just stays idle.
  if (session_.StartProbeDrop(dropId)) return Make<CHostRemoteLoadState>(session_, dropId);
  return nullptr;
}

void CHostRemoteIdleState::SendPeriodicMessage() {
  if (auto* set = session_.GetCommandSet()) set->SendLLS(session_);
}

std::uint32_t CHostRemoteIdleState::GetPeriod() { return session_.GetConfiguration().GetLaunchInterval(); }

// ---- Drop states ----

namespace {

void LogStage(CHostRemoteSession& session, std::int32_t code, std::int32_t stage) {
  session.LogHostRemoteError(CHostRemoteOperationalError(code, stage));
}

void SendDropLLS(CHostRemoteSession& session, std::int32_t dropId) {
  if (auto* set = session.GetCommandSet()) set->SendProbeDropLLS(session, dropId);
}

// The tick of load, detect, launch and acquisition: an unreadable stage leads to idle, a failed drop (OER,
// LLS) and an ended or idle one (sendEnd) to termination, a stage outside 2 to 6 is logged; the state
// answers the stages 2 to 6 itself (onStage).
template <class OnStage, class SendEnd>
std::shared_ptr<CHostRemoteState> TickRunningDrop(CHostRemoteSession& session, std::int32_t dropId, OnStage onStage,
                                                  SendEnd sendEnd) {
  // Order matters: the failed, ended and idle stages are dealt with before the range test, which
  // would otherwise log them as unexpected. The link is not tested here, so a drop is followed to
  // its end even while the link is down; the idle state notices that later.
  std::int32_t stage = -1;
  if (!session.GetApplication().GetProbeDropStage(dropId, stage)) {
    LogStage(session, 103, stage);
    return Make<CHostRemoteIdleState>(session);
  }
  // A failure bypasses sendEnd, so the host gets OER and then LLS from every running state, and
  // acquisition sends no closing PDS or DRA.
  if (stage == HostRemoteStage::kFailed) {
    if (auto* set = session.GetCommandSet()) {
      set->SendProbeDropOER(session, dropId);
      set->SendProbeDropLLS(session, dropId);
    }
    return Make<CHostRemoteTerminationState>(session, dropId);
  }
  if (stage == HostRemoteStage::kEnded || stage == HostRemoteStage::kIdle) {
    sendEnd();
    return Make<CHostRemoteTerminationState>(session, dropId);
  }
  // Neither onStage nor CountTick runs for such a stage, so the periodic message is held back
  // while it lasts.
  if (stage < HostRemoteStage::kInitializing || stage > HostRemoteStage::kCollecting) {
    LogStage(session, 102, stage);
    return nullptr;
  }
  return onStage(stage);
}

// Returns null because stopping does not itself change the state; the stage read at a later tick
// does.
std::shared_ptr<CHostRemoteState> StopDrop(CHostRemoteSession& session, std::int32_t dropId) {
  session.GetApplication().StopProbeDrop(dropId);
  return nullptr;
}

}  // namespace

// Load.
CHostRemoteLoadState::CHostRemoteLoadState(CHostRemoteSession& session, std::int32_t dropId)
    : session_(session), dropId_(dropId) {}
// Entering load sends nothing, so with an interval of 5 the first LLS from here goes out at the
// fifth counted tick.
void CHostRemoteLoadState::SendPeriodicMessage() { SendDropLLS(session_, dropId_); }
std::uint32_t CHostRemoteLoadState::GetPeriod() { return session_.GetConfiguration().GetLaunchInterval(); }
std::shared_ptr<CHostRemoteState> CHostRemoteLoadState::OnTPD() { return StopDrop(session_, dropId_); }
std::shared_ptr<CHostRemoteState> CHostRemoteLoadState::OnTick() {
  return TickRunningDrop(
      session_, dropId_,
      [this](std::int32_t stage) -> std::shared_ptr<CHostRemoteState> {
        // Moves one state per tick even if the stage has jumped ahead. A drop already collecting
        // passes through detect and launch on successive ticks, so the messages of both
        // constructors still reach the host in order.
        if (stage <= HostRemoteStage::kLoadProbe) {
          CountTick();
          return nullptr;
        }
        return Make<CHostRemoteDetectState>(session_, dropId_);
      },
      [this] { SendDropLLS(session_, dropId_); });
}

// Detect.
CHostRemoteDetectState::CHostRemoteDetectState(CHostRemoteSession& session, std::int32_t dropId)
    : session_(session), dropId_(dropId) {
  // Reports the new stage on entry instead of leaving the host to wait a full launch interval.
  SendDropLLS(session_, dropId_);
}
void CHostRemoteDetectState::SendPeriodicMessage() { SendDropLLS(session_, dropId_); }
std::uint32_t CHostRemoteDetectState::GetPeriod() { return session_.GetConfiguration().GetLaunchInterval(); }
std::shared_ptr<CHostRemoteState> CHostRemoteDetectState::OnTPD() { return StopDrop(session_, dropId_); }
std::shared_ptr<CHostRemoteState> CHostRemoteDetectState::OnTick() {
  return TickRunningDrop(
      session_, dropId_,
      [this](std::int32_t stage) -> std::shared_ptr<CHostRemoteState> {
        if (stage <= HostRemoteStage::kTesting) {
          CountTick();
          return nullptr;
        }
        return Make<CHostRemoteLaunchState>(session_, dropId_);
      },
      [this] { SendDropLLS(session_, dropId_); });
}

// Launch.
CHostRemoteLaunchState::CHostRemoteLaunchState(CHostRemoteSession& session, std::int32_t dropId)
    : session_(session), dropId_(dropId) {
  CHostRemoteCommandSet* set = session_.GetCommandSet();
  if (set) set->SendProbeDropLLS(session_, dropId_);
  // Starts as false, so DXI is sent only when the application marks the drop as XCTD, and then
  // after the LLS.
  bool xctd = false;
  session_.GetApplication().IsXCTDProbeDrop(dropId_, xctd);
  if (xctd && set) set->SendDXI(session_, dropId_);
}
void CHostRemoteLaunchState::SendPeriodicMessage() {
  if (auto* set = session_.GetCommandSet()) set->SendPDS(session_, dropId_);
}
std::uint32_t CHostRemoteLaunchState::GetPeriod() {
  const std::int32_t wait = session_.GetConfiguration().GetWaitInterval();
  // The interval is signed. A plain cast would turn -1 into 4294967295 ticks; zero and negative
  // values give 0 instead, which CountTick takes as no periodic message.
  return wait > 0 ? static_cast<std::uint32_t>(wait) : 0;
}
std::shared_ptr<CHostRemoteState> CHostRemoteLaunchState::OnTPD() { return StopDrop(session_, dropId_); }
std::shared_ptr<CHostRemoteState> CHostRemoteLaunchState::OnTick() {
  return TickRunningDrop(
      session_, dropId_,
      [this](std::int32_t stage) -> std::shared_ptr<CHostRemoteState> {
        if (stage <= HostRemoteStage::kAwaitingLaunch) {
          CountTick();
          return nullptr;
        }
        return Make<CHostRemoteAcquisitionState>(session_, dropId_);
      },
      [this] { SendDropLLS(session_, dropId_); });
}

// Acquisition.
CHostRemoteAcquisitionState::CHostRemoteAcquisitionState(CHostRemoteSession& session, std::int32_t dropId)
    : session_(session), dropId_(dropId) {
  // The transfer is created once and kept for the life of the state, so successive ticks work on
  // the same object. Without a command set it stays null, which the tick tests for.
  if (CHostRemoteCommandSet* set = session_.GetCommandSet()) {
    transfer_ = set->CreateRTDProcessing(session_, dropId_);
    set->SendPDS(session_, dropId_);
  }
}
// Defined here because the header only forward-declares CHostRemoteDataTransfer, and unique_ptr
// needs the complete type to delete it.
CHostRemoteAcquisitionState::~CHostRemoteAcquisitionState() = default;
void CHostRemoteAcquisitionState::SendPeriodicMessage() {}
// Zero makes the CountTick call in this state's tick do nothing; the transfer is what runs at each
// tick instead.
std::uint32_t CHostRemoteAcquisitionState::GetPeriod() { return 0; }
std::shared_ptr<CHostRemoteState> CHostRemoteAcquisitionState::OnTPD() { return StopDrop(session_, dropId_); }
std::shared_ptr<CHostRemoteState> CHostRemoteAcquisitionState::OnTick() {
  return TickRunningDrop(
      session_, dropId_,
      [this](std::int32_t stage) -> std::shared_ptr<CHostRemoteState> {
        // A stage that falls back below collecting is logged at each tick, but never returns the
        // machine to an earlier state.
        if (stage < HostRemoteStage::kCollecting) LogStage(session_, 102, stage);
        CountTick();
        if (stage == HostRemoteStage::kCollecting && transfer_) transfer_->Process();
        return nullptr;
      },
      [this] {
        // Closing sequence of a drop that ended or went idle: PDS, then DRA, then LLS, all before
        // the termination state is built.
        if (auto* set = session_.GetCommandSet()) {
          set->SendPDS(session_, dropId_);
          set->SendDRA(session_, dropId_);
          set->SendProbeDropLLS(session_, dropId_);
        }
      });
}

// Termination.
CHostRemoteTerminationState::CHostRemoteTerminationState(CHostRemoteSession& session, std::int32_t dropId)
    : session_(session), dropId_(dropId) {}
void CHostRemoteTerminationState::SendPeriodicMessage() { SendDropLLS(session_, dropId_); }
std::uint32_t CHostRemoteTerminationState::GetPeriod() { return session_.GetConfiguration().GetLaunchInterval(); }
std::shared_ptr<CHostRemoteState> CHostRemoteTerminationState::OnTPD() { return StopDrop(session_, dropId_); }

// Does not use TickRunningDrop, which would build a new termination state at every tick of an
// ended drop. That would restart the count each time, and an interval above 1 would never be
// reached.
std::shared_ptr<CHostRemoteState> CHostRemoteTerminationState::OnTick() {
  std::int32_t stage = -1;
  if (!session_.GetApplication().GetProbeDropStage(dropId_, stage)) {
    LogStage(session_, 103, stage);
    return Make<CHostRemoteIdleState>(session_);
  }
  // Only an idle or unreadable stage leaves by tick; an ended or failed drop stays here, so its
  // records can still be requested.
  if (stage == HostRemoteStage::kIdle) return Make<CHostRemoteIdleState>(session_);
  if (stage == HostRemoteStage::kEnded || stage == HostRemoteStage::kFailed) {
    CountTick();
    return nullptr;
  }
  LogStage(session_, 102, stage);
  return nullptr;
}

std::shared_ptr<CHostRemoteState> CHostRemoteTerminationState::OnSHR() {
  // Closed before leaving, since the next state does not carry the drop's id.
  session_.GetApplication().CloseEndedProbeDrop(dropId_);
  return Make<CHostRemoteWaitForHostState>(session_);
}

std::shared_ptr<CHostRemoteState> CHostRemoteTerminationState::OnIPD() {
  // The old drop is closed before the new one is started. If the start fails, this state stays
  // with the old id, and the stage read for it at the next tick decides what follows.
  session_.GetApplication().CloseEndedProbeDrop(dropId_);
  std::int32_t dropId = -1;
  if (session_.StartProbeDrop(dropId)) return Make<CHostRemoteLoadState>(session_, dropId);
  return nullptr;
}

void CHostRemoteTerminationState::OnDataTransferRequest(std::int32_t first, std::int32_t last) {
  CHostRemoteCommandSet* set = session_.GetCommandSet();
  if (!set) return;
  // Unlike the acquisition transfer, this one is local: it is processed once within the request
  // and then destroyed, so each request gets its own. When none is created, nothing is sent from
  // here.
  std::unique_ptr<CHostRemoteDataTransfer> transfer = set->CreateTDRProcessingRange(session_, dropId_, first, last);
  if (transfer) transfer->Process();
}
