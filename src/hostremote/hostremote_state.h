#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/timer.h"

class CHostRemoteDataTransfer;
class CHostRemoteSession;

// One state of the host remote protocol machine. Every event reaches the current state on the GUI thread;
// an operation returns the next state, or null to stay. A command the state does not accept raises
// CHostRemoteOutOfSequenceError before any other effect. The tick count serves the periodic message: with a
// period p the state sends it at every p-th counted tick after it was entered.
class CHostRemoteState {
 public:
  CHostRemoteState() = default;
  virtual ~CHostRemoteState() = 0;

  virtual void OnConfigurationChanged() = 0;
  virtual void SendPeriodicMessage() = 0;
  // first and last: zero-based stored record numbers; a transfer answers the host itself.
  virtual void OnDataTransferRequest(std::int32_t first, std::int32_t last) = 0;
  virtual std::shared_ptr<CHostRemoteState> OnTick() = 0;
  virtual std::shared_ptr<CHostRemoteState> OnIHR() = 0;
  virtual std::shared_ptr<CHostRemoteState> OnSHR() = 0;
  virtual std::shared_ptr<CHostRemoteState> OnIPD() = 0;
  virtual std::shared_ptr<CHostRemoteState> OnTPD() = 0;
  virtual std::string GetName() = 0;
  virtual std::uint32_t GetPeriod() = 0;

  void CountTick();

 protected:
  [[noreturn]] static void OutOfSequence();

 private:
  std::uint32_t ticks_ = 0;
};

// Before the first tick. IHR, SHR, IPD and TPD change nothing and raise nothing; their tasks still answer.
class CHostRemoteStartupState : public CHostRemoteState {
 public:
  explicit CHostRemoteStartupState(CHostRemoteSession& session) : session_(session) {}
  void OnConfigurationChanged() override {}
  void SendPeriodicMessage() override {}
  void OnDataTransferRequest(std::int32_t, std::int32_t) override {}
  std::shared_ptr<CHostRemoteState> OnTick() override;
  std::shared_ptr<CHostRemoteState> OnIHR() override { return nullptr; }
  std::shared_ptr<CHostRemoteState> OnSHR() override { return nullptr; }
  std::shared_ptr<CHostRemoteState> OnIPD() override { return nullptr; }
  std::shared_ptr<CHostRemoteState> OnTPD() override { return nullptr; }
  std::string GetName() override { return "start-up"; }
  std::uint32_t GetPeriod() override { return 0; }

 private:
  CHostRemoteSession& session_;
};

// While the link is not up. IHR, SHR, IPD and TPD change nothing and raise nothing, as in start-up; a data
// transfer request is out of sequence.
class CHostRemoteDisabledState : public CHostRemoteState {
 public:
  explicit CHostRemoteDisabledState(CHostRemoteSession& session) : session_(session) {}
  void OnConfigurationChanged() override {}
  void SendPeriodicMessage() override {}
  void OnDataTransferRequest(std::int32_t, std::int32_t) override { OutOfSequence(); }
  std::shared_ptr<CHostRemoteState> OnTick() override;
  std::shared_ptr<CHostRemoteState> OnIHR() override { return nullptr; }
  std::shared_ptr<CHostRemoteState> OnSHR() override { return nullptr; }
  std::shared_ptr<CHostRemoteState> OnIPD() override { return nullptr; }
  std::shared_ptr<CHostRemoteState> OnTPD() override { return nullptr; }
  std::string GetName() override { return "disabled"; }
  std::uint32_t GetPeriod() override { return 0; }

 private:
  CHostRemoteSession& session_;
};

// Link up, no host announced: RCA every launch interval; IHR leads to idle.
class CHostRemoteWaitForHostState : public CHostRemoteState {
 public:
  explicit CHostRemoteWaitForHostState(CHostRemoteSession& session) : session_(session) {}
  void OnConfigurationChanged() override {}
  void OnDataTransferRequest(std::int32_t, std::int32_t) override { OutOfSequence(); }
  std::shared_ptr<CHostRemoteState> OnTick() override;
  std::shared_ptr<CHostRemoteState> OnIHR() override;
  std::shared_ptr<CHostRemoteState> OnSHR() override { OutOfSequence(); }
  std::shared_ptr<CHostRemoteState> OnIPD() override { OutOfSequence(); }
  std::shared_ptr<CHostRemoteState> OnTPD() override { OutOfSequence(); }
  void SendPeriodicMessage() override;
  std::uint32_t GetPeriod() override;
  std::string GetName() override { return "waiting for host"; }

 private:
  CHostRemoteSession& session_;
};

// The host announced itself: LLS every launch interval; IPD starts a drop, SHR says goodbye.
class CHostRemoteIdleState : public CHostRemoteState {
 public:
  explicit CHostRemoteIdleState(CHostRemoteSession& session) : session_(session) {}
  void OnConfigurationChanged() override {}
  void OnDataTransferRequest(std::int32_t, std::int32_t) override { OutOfSequence(); }
  std::shared_ptr<CHostRemoteState> OnTick() override;
  std::shared_ptr<CHostRemoteState> OnIHR() override { OutOfSequence(); }
  std::shared_ptr<CHostRemoteState> OnSHR() override;
  std::shared_ptr<CHostRemoteState> OnIPD() override;
  std::shared_ptr<CHostRemoteState> OnTPD() override { OutOfSequence(); }
  void SendPeriodicMessage() override;
  std::uint32_t GetPeriod() override;
  std::string GetName() override { return "idle"; }

 private:
  CHostRemoteSession& session_;
};

// The states that follow one drop by its stage: each holds the drop's id and hands it on. GetDropId is for
// the tests, which find the drop a state follows by it.
#define HOSTREMOTE_DROP_STATE_COMMON(Name)                                                        \
 public:                                                                                          \
  Name(CHostRemoteSession& session, std::int32_t dropId);                                         \
  void OnConfigurationChanged() override {}                                                       \
  void SendPeriodicMessage() override;                                                            \
  std::shared_ptr<CHostRemoteState> OnTick() override;                                            \
  std::shared_ptr<CHostRemoteState> OnTPD() override;                                             \
  std::uint32_t GetPeriod() override;                                                             \
  std::int32_t GetDropId() const { return dropId_; }                                              \
                                                                                                  \
 private:                                                                                         \
  CHostRemoteSession& session_;                                                                   \
  std::int32_t dropId_;                                                                           \
                                                                                                  \
 public:

// The four states of a drop under way: only TPD is taken; the stage moves them on at a tick.
#define HOSTREMOTE_RUNNING_DROP_STATE(Name, StateName)                                            \
  class Name : public CHostRemoteState {                                                          \
    HOSTREMOTE_DROP_STATE_COMMON(Name)                                                            \
    void OnDataTransferRequest(std::int32_t, std::int32_t) override { OutOfSequence(); }          \
    std::shared_ptr<CHostRemoteState> OnIHR() override { OutOfSequence(); }                       \
    std::shared_ptr<CHostRemoteState> OnSHR() override { OutOfSequence(); }                       \
    std::shared_ptr<CHostRemoteState> OnIPD() override { OutOfSequence(); }                       \
    std::string GetName() override { return StateName; }                                          \
  };

HOSTREMOTE_RUNNING_DROP_STATE(CHostRemoteLoadState, "load")
HOSTREMOTE_RUNNING_DROP_STATE(CHostRemoteDetectState, "detect")
HOSTREMOTE_RUNNING_DROP_STATE(CHostRemoteLaunchState, "launch")

class CHostRemoteAcquisitionState : public CHostRemoteState {
  HOSTREMOTE_DROP_STATE_COMMON(CHostRemoteAcquisitionState)
  ~CHostRemoteAcquisitionState() override;
  void OnDataTransferRequest(std::int32_t, std::int32_t) override { OutOfSequence(); }
  std::shared_ptr<CHostRemoteState> OnIHR() override { OutOfSequence(); }
  std::shared_ptr<CHostRemoteState> OnSHR() override { OutOfSequence(); }
  std::shared_ptr<CHostRemoteState> OnIPD() override { OutOfSequence(); }
  std::string GetName() override { return "acquisition"; }

 private:
  std::unique_ptr<CHostRemoteDataTransfer> transfer_;
};

// After the drop ended or failed: LLS every launch interval; the host may fetch records, start a new drop
// or say goodbye. An ended drop is closed when the host moves on. A stored transfer runs whole at once.
class CHostRemoteTerminationState : public CHostRemoteState {
  HOSTREMOTE_DROP_STATE_COMMON(CHostRemoteTerminationState)
  void OnDataTransferRequest(std::int32_t first, std::int32_t last) override;
  std::shared_ptr<CHostRemoteState> OnIHR() override { OutOfSequence(); }
  std::shared_ptr<CHostRemoteState> OnSHR() override;
  std::shared_ptr<CHostRemoteState> OnIPD() override;
  std::string GetName() override { return "termination"; }
};

#undef HOSTREMOTE_RUNNING_DROP_STATE
#undef HOSTREMOTE_DROP_STATE_COMMON
