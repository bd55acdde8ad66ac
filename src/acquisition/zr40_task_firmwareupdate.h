#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/zr40_firmware_file.h"
#include "acquisition/zr40_task.h"
#include "foundation/event.h"
#include "foundation/message_handler.h"

class CZR40Impl;

// Writes a firmware file into a unit's program memory and has the unit check it, or only checks. The file
// is read on the GUI thread before the task is queued; on the task thread the task waits for the
// Run/Program switch to read Program, erases, programs and verifies record by record (opcodes 5, 6 and 8,
// one status byte each) and waits for Run again. The task thread reports every step as a message to the
// task's own window, whose handler calls the hooks on the GUI thread.
class CZR40FirmwareUpdateTask : public CZR40Task,
                                public CMessageHandler,
                                public std::enable_shared_from_this<CZR40FirmwareUpdateTask> {
 public:
  enum Message : std::uint32_t {
    ProgramModeConfirmed = 2224,
    UpdateSucceeded = 2225,
    ProgramModeRequired = 2226,
    RunModeRequired = 2227,
    EraseStarted = 2228,
    EraseSucceeded = 2229,
    EraseFailed = 2230,
    ProgramStarted = 2231,
    ProgramSucceeded = 2232,
    ProgramFailed = 2233,
    ProgramProgress = 2234,
    VerifyStarted = 2235,
    VerifySucceeded = 2236,
    VerifyFailed = 2237,
    VerifyProgress = 2238,
  };
  static constexpr std::uint8_t kEraseOpcode = 5;
  static constexpr std::uint8_t kProgramOpcode = 6;
  static constexpr std::uint8_t kVerifyOpcode = 8;

  explicit CZR40FirmwareUpdateTask(CZR40Impl* unit) : unit_(unit) {}
  bool Succeeded() override { return succeeded_; }
  // The update's own answers to a task not completed and to the two refusals: each outcome ends its
  // procedure through OnTaskEnded, and a refusal is told through OnCancelled or OnError first.
  void OnAborted() override { OnTaskEnded(); }
  void OnRefused(const std::string& reason) override;
  void OnRefusedWithError(std::shared_ptr<CError> error) override;
  bool OnStarted(CZR40TaskControl& control) override;
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override { UpdateProgramMemory(control, transport); }
  void OnEnded(CZR40TaskControl&) override { OnTaskEnded(); }
  std::string GetName() const override { return "zr40 firmware update"; }

  // Hooks, GUI thread. The two first throw to refuse the task.
  virtual void ConfirmUpdate() = 0;
  virtual void ChooseFirmwareFile(std::string& path) = 0;
  virtual void OnUpdateSucceeded() = 0;
  virtual void OnProgramModeRequired() = 0;
  virtual void OnRunModeRequired() = 0;
  virtual void OnProgramModeConfirmed() = 0;
  virtual void OnEraseStarted() = 0;
  virtual void OnEraseSucceeded() = 0;
  virtual void OnEraseFailed() = 0;
  virtual void OnProgramStarted(std::uint32_t total) = 0;
  virtual void OnProgramProgress(std::uint32_t done) = 0;
  virtual void OnProgramFailed() = 0;
  virtual void OnProgramSucceeded() = 0;
  virtual void OnVerifyStarted(std::uint32_t total) = 0;
  virtual void OnVerifyProgress(std::uint32_t done) = 0;
  virtual void OnVerifySucceeded() = 0;
  virtual void OnVerifyFailed() = 0;
  virtual void OnInitiated() = 0;
  virtual void OnTaskEnded() = 0;
  virtual void OnFileSelected(std::string path) = 0;
  virtual void OnError(std::shared_ptr<CError> error) = 0;
  virtual void OnCancelled(std::string reason) = 0;
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

  // GUI thread: the operator answered a switch prompt with Retry; the switch is read again.
  void ContinueAfterPrompt() { operatorEvent_.Set(); }
  void UpdateProgramMemory(CZR40TaskControl& control, CZR40Transport& transport);
  void VerifyProgramMemory(CZR40TaskControl& control, CZR40Transport& transport);
  const CZR40FirmwareRecordManager& GetRecords() const { return records_; }
  // The 40 bytes of a program (6) or verify (8) command for one record.
  static void FillRecordCommand(std::uint8_t (&command)[40], std::uint8_t opcode, const CZR40FirmwareRecord& record);

 protected:
  CZR40Impl* unit_;

 private:
  void WaitForSwitch(CZR40TaskControl& control, CZR40Transport& transport, int wanted, Message prompt);
  void EraseStep(CZR40Transport& transport);
  void ProgramStep(CZR40TaskControl& control, CZR40Transport& transport);
  void VerifyStep(CZR40TaskControl& control, CZR40Transport& transport);
  void EraseProgramMemory(CZR40Transport& transport);
  void ProgramRecord(CZR40Transport& transport, const CZR40FirmwareRecord& record);
  void VerifyRecord(CZR40Transport& transport, const CZR40FirmwareRecord& record);
  void PostTo(std::uint32_t message, std::uint32_t wParam = 0) { CMessageHandler::Post(message, wParam); }
  template <class F>
  void CatchSequence(F&& f);

  bool succeeded_ = false;
  CEventManualReset operatorEvent_;
  CZR40FirmwareRecordManager records_;
};

class CZR40FirmwareFlashStepFailedError : public CError {
 public:
  CZR40FirmwareFlashStepFailedError(CMessageHandlerToken window, std::uint32_t message, const char* step,
                                    const CError& cause)
      : CError(cause), window_(window), message_(message), step_(step) {}
  // Tells the task's window that the step failed.
  void Notify() override { window_.Post(message_); }

 protected:
  void AddOwnMessages() const override;

 private:
  CMessageHandlerToken window_;
  std::uint32_t message_;
  const char* step_;
};

class CZR40FirmwareFlashEraseFailedError : public CZR40FirmwareFlashStepFailedError {
 public:
  CZR40FirmwareFlashEraseFailedError(CZR40FirmwareUpdateTask& task, const CError& cause)
      : CZR40FirmwareFlashStepFailedError(task.GetToken(), CZR40FirmwareUpdateTask::EraseFailed, "erase", cause) {}
};
class CZR40FirmwareFlashProgramFailedError : public CZR40FirmwareFlashStepFailedError {
 public:
  CZR40FirmwareFlashProgramFailedError(CZR40FirmwareUpdateTask& task, const CError& cause)
      : CZR40FirmwareFlashStepFailedError(task.GetToken(), CZR40FirmwareUpdateTask::ProgramFailed, "program", cause) {}
};
class CZR40FirmwareFlashVerifyFailedError : public CZR40FirmwareFlashStepFailedError {
 public:
  CZR40FirmwareFlashVerifyFailedError(CZR40FirmwareUpdateTask& task, const CError& cause)
      : CZR40FirmwareFlashStepFailedError(task.GetToken(), CZR40FirmwareUpdateTask::VerifyFailed, "verify", cause) {}
};

// A record the unit's program memory does not hold (or that got no answer).
class CZR40FirmwareUpdateVerifyError : public CZR40CommandFailedError {
 public:
  CZR40FirmwareUpdateVerifyError(const CZR40Task& task, const CZR40FirmwareRecord& record, const std::uint8_t* reply,
                                 std::uint32_t received, std::uint8_t opcode)
      : CZR40CommandFailedError(task, reply, received, opcode), record_(record) {}

 protected:
  void AddOwnMessages() const override;

 private:
  CZR40FirmwareRecord record_;
};

class CZR40FirmwareUpdateCancelError : public CError {
 protected:
  void AddOwnMessages() const override { AddMessage("zr40 firmware update - operator cancelled"); }
};

// A unit whose program memory was changed by an update that did not finish is not used for drops.
class CZR40ErrorFirmwareUpdateIncomplete : public CError {
 protected:
  void AddOwnMessages() const override {
    AddMessage("zr40 firmware update incomplete - the unit needs a new firmware update");
  }
};
