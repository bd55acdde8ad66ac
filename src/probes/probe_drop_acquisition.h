#pragma once
#include <cstdint>
#include <string>

#include "foundation/message_handler.h"
#include "foundation/timer.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_configuration.h"

// Acquisition states of a live drop.
enum ProbeDropAcquisitionState : int {
  StateIdle = 0,
  StateInitializing = 1,
  StateSpentCanister = 2,
  StateLoadProbe = 3,
  StateTestingProbe = 4,
  StateWaitingForData = 5,
  StateWaitingForLaunch = 6,
  StateVerifyingLaunch = 7,
  StateInProgress = 8,
  StateTerminated = 9,
  StateError = 1000,
};

// Termination codes: none, a data acquisition error, an end with a message or an expired launch time; the
// families add codes of their own.
inline constexpr int kTerminationCodeNone = 0;
inline constexpr int kTerminationCodeAcquisitionError = 1001;
inline constexpr int kTerminationCodeMessage = 1002;

// The live half of a probe drop: its acquisition state, termination code and one-second timer, and its own
// copy of the drop configuration it was started with. Each probe family's live drop derives from it and from
// the family's drop class, and supplies the four unit operations. The state moves by three hands: the
// family's bridge (its setters), the ticks (launch states from the processing phase, the end at terminal
// depth, the end for want of data) and the terminate operations. GUI thread only. The message-handler part
// gives it a receiver of its own that handles no message (every one is ignored).
class CProbeDropAcquisition : public CTimerTarget, public CMessageHandler, public virtual CProbeDrop {
 public:
  // Ticks of the drop's timer, and how many ticks in a row without any record end a drop.
  static constexpr std::uint32_t kTickPeriodMs = 1000;
  static constexpr int kNoDataTickLimit = 600;
  // A fix older than this is not taken.
  static constexpr double kMaximumFixAgeSeconds = 10.0;

  CProbeDropAcquisition(CVerudUvizezApplication* application, const CProbeDropConfiguration& configuration);
  ~CProbeDropAcquisition() override;

  // Start, StartWithConfiguredDevice, the seven terminate operations, GetAttributeInt and
  // GetIndexedAttributeBool below are CProbeDrop's virtuals overridden here, and OnTimer CTimerTarget's,
  // standing for the acquisition's own operations that the bases' would forward to: one slot each, so a call
  // through either interface reaches the family's override.
  // The interactive start: false, with nothing started, when it runs already, the information dialog was
  // cancelled, CanStart refuses or the unit did not connect. A configured unit that does not exist is the
  // family's to tell: its choice by name asks whether to pick another unit.
  bool Start(bool askInformation) override;
  // The start without questions, on the configured unit; raises CProbeDropAlreadyStartedError while running
  // and the family's CProbeDropDeviceNotFoundError.
  void StartWithConfiguredDevice() override;

  virtual bool IsActive() { return state >= StateIdle && state <= StateInProgress; }
  virtual bool IsPrelaunch() { return IsPrelaunchState(state); }
  virtual bool IsPrelaunchState(int s) { return s >= StateIdle && s <= StateVerifyingLaunch; }
  virtual bool IsIdleState(int s) { return s == StateIdle; }
  virtual bool IsInitializingState(int s) { return s == StateInitializing; }
  virtual bool IsLoadProbeState(int s) { return s == StateSpentCanister || s == StateLoadProbe; }
  virtual bool IsTestingState(int s) { return s == StateTestingProbe || s == StateWaitingForData; }
  virtual bool IsAwaitingLaunchState(int s) { return s == StateWaitingForLaunch || s == StateVerifyingLaunch; }
  virtual bool IsCollectingState(int s) { return s == StateInProgress; }
  virtual bool IsEndedState(int s) { return s == StateTerminated || s == StateError; }
  // The state asked about is the error state, or this drop carries a termination code.
  virtual bool IsFailedState(int s) { return s == StateError || terminationCode != kTerminationCodeNone; }

  void TerminateNoData() override;
  void TerminateAcquisitionError() override;
  // Reason 5 with the family's code as given; a code of 0 is kept and reads as no failure.
  void TerminateWithCode(int code) override;
  void TerminateWithMessage(const std::string& text) override;
  void TerminateByOperator() override;
  void TerminateAtTerminalDepth() override;
  void TerminateAtMaximumDuration() override;
  virtual void TerminateLaunchTimeExpired();

  // The name the naming settings build for this drop with an empty sequence-number text.
  virtual std::string ComposeDropName();
  std::string GetDefaultName() override { return ComposeDropName(); }
  void GetAttributeInt(int id, int* out) override;
  void GetIndexedAttributeBool(int id, int index, bool* out) override;
  virtual std::string GetTerminationCodeText() { return {}; }
  // What went wrong in the error state, in words; no acquisition has a description of its own.
  std::string GetErrorDescription() const { return {}; }

  // The family's unit operations: start the drop on a unit chosen by the operator, on the named unit (false
  // when there is none), on the named unit or raise CProbeDropDeviceNotFoundError, and release the unit.
  virtual bool ConnectSelectedDevice() = 0;
  virtual bool ConnectNamedDevice(std::string name) = 0;
  virtual void ConnectNamedDeviceOrThrow(std::string name) = 0;
  virtual void DisconnectDevice() = 0;
  virtual bool ConnectDevice() { return ConnectConfiguredDevice(); }
  // Back to state 1 with a fresh processing when the unit connects again; otherwise the drop ends as a
  // data acquisition error.
  virtual void Restart();
  virtual void CaptureLocation();
  virtual void OnTick();
  virtual void PollProcessing();
  virtual void ResetProcessing();
  virtual void OnLaunchDetected();
  virtual bool CanStart() { return true; }
  void OnTimer() override { OnTick(); }

  // A phase of the probe's loading, as the unit's task reports it: what the families' bridges do with one,
  // kept in the drop's information, the drop's open view refreshed.
  void AddProbeLoadPhase(const std::string& text);
  // The start and the end of a break of the link to the unit are kept among the probe-load phases.
  void SetLinkBroken(bool broken);
  // Records of the drop lost between the unit and the drop: counted in the information, kept among the
  // probe-load phases and shown on the state line after the state (GetLostRecordsNote, empty while none is
  // lost), at the drop's end too.
  void AddLostRecords(std::uint32_t count);
  std::string GetLostRecordsNote();
  // Of lost records already counted, `bound` were counted as an upper bound only, each `recordSeconds` long:
  // the drop keeps them as records all the same and says by how much its later times may be late.
  void AddLostRecordBound(std::uint32_t bound, double recordSeconds);

  // State setters; none starts or stops the timer or tells anybody.
  void ResetState();
  void SetInitializingState();
  void SetSpentCanisterState() { state = StateSpentCanister; }
  void SetLoadProbeState() { state = StateLoadProbe; }
  void SetTestingProbeState() { state = StateTestingProbe; }
  void SetWaitingForDataState() { state = StateWaitingForData; }
  void SetWaitingForLaunchState() { state = StateWaitingForLaunch; }
  void SetVerifyingLaunchState() { state = StateVerifyingLaunch; }
  void SetInProgressState() { state = StateInProgress; }
  void SetTerminatedState() { state = StateTerminated; }
  void SetErrorState(int code) {
    state = StateError;
    terminationCode = code;
  }

  int GetState() const { return state; }
  int GetTerminationCode() const { return terminationCode; }
  CProbeDropConfiguration& GetConfiguration() { return configuration; }
  // For the tests: whether the drop's clock runs, and the ticks counted so far without any record.
  bool IsTimerRunning() const { return timer.IsRunning(); }
  int GetNoDataTicks() const { return noDataTicks; }

  void EndAcquisition();
  void PrepareDropInformation();
  void ApplyDropName();
  // The configured unit, or the operator's choice when none is configured.
  bool ConnectConfiguredDevice();

 private:
  // The second half of every terminate operation, after the information was given the reason.
  void Terminate(const int* code);
  void EndFailedRestart();
  void StartTimer();

  int lastProcessingPhase = 0;
  bool prepared = false;
  int state = StateIdle;
  int terminationCode = kTerminationCodeNone;
  CProbeDropConfiguration configuration;
  CVerudUvizezApplication* application;  // not owned
  CTimerWithTarget timer;
  int noDataTicks = 0;
  bool linkBroken = false;
};
