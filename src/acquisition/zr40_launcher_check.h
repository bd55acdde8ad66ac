#pragma once
#include <cstdint>

#include "acquisition/zr40_task.h"
#include "foundation/error.h"

class CMessageHandler;
class CZR40DSPTask;

class CErrorBtoCWaitEnded : public CError {
 protected:
  void AddOwnMessages() const override;
};
class CErrorWaitForLauncherEmptyEnded : public CError {
 protected:
  void AddOwnMessages() const override;
};
class CErrorWaitForLauncherLoadedEnded : public CError {
 protected:
  void AddOwnMessages() const override;
};
class CErrorReadBtoCStatus : public CZR40TaskError {
 public:
  using CZR40TaskError::CZR40TaskError;

 protected:
  void AddOwnMessages() const override;
};

// Before a probe leaves a launcher the spent canister of the last drop must come out and a fresh probe go
// in. The check asks the unit for its B-to-C status (dual-port RAM word 5: 1 = empty), then waits, polling
// every 500 ms, first for an empty and then for a loaded launcher, telling the drop task's window what the
// operator must do (2034: empty it, 2035: load it). Only ending the task cuts the waits short.
class CLauncherCheck {
 public:
  static constexpr std::uint32_t kWaitingForLauncherEmptied = 2034;
  static constexpr std::uint32_t kWaitingForLauncherLoaded = 2035;

  CLauncherCheck(CMessageHandler& handler, CZR40DSPTask& owner) : handler_(handler), owner_(owner) {}

  // Every failure leaves as a CZR40TaskError of the owner.
  void Run(CZR40TaskControl& control, CZR40Transport& transport);
  void CheckBtoCStatus(CZR40TaskControl& control, CZR40Transport& transport);
  void WaitForLauncherEmpty(CZR40TaskControl& control, CZR40Transport& transport);
  void WaitForLauncherLoaded(CZR40TaskControl& control, CZR40Transport& transport);
  bool IsLauncherEmpty(CZR40Transport& transport);

 private:
  CMessageHandler& handler_;
  CZR40DSPTask& owner_;
};
