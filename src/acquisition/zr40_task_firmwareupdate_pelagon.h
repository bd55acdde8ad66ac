#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/zr40_task_firmwareupdate.h"

// What the firmware progress window shows: two labels and two bars (the step's bytes and the steps).
struct CFirmwareUpdateProgressState {
  bool visible = false;
  std::string progressText;
  std::string overallText;
  std::uint32_t minimum = 0;
  std::uint32_t maximum = 3;
  std::uint32_t position = 0;
  std::uint32_t overallMaximum = 4;
  std::uint32_t overallPosition = 0;
};

// The window that shows a progress state; it has no buttons and cannot be closed by the operator.
class CFirmwareUpdateProgressView {
 public:
  virtual ~CFirmwareUpdateProgressView() = default;
  virtual void Show(const CFirmwareUpdateProgressState& state) = 0;
};

// The operator's side of a firmware update: the progress window, the switch prompts (Retry answers true)
// and the file dialog (an empty text when cancelled). The Qt screens install one; without one there is no
// window, every prompt is answered Cancel and no file is chosen.
class CFirmwareUpdateScreens {
 public:
  virtual ~CFirmwareUpdateScreens() = default;
  virtual std::unique_ptr<CFirmwareUpdateProgressView> CreateProgressView() = 0;
  virtual bool AskSwitchChange(const std::string& text) = 0;
  virtual std::string ChooseFile(const std::string& title, const std::string& filter, const std::string& fileName,
                                 const std::string& folder) = 0;
};
// Returns the previous one; not owned.
CFirmwareUpdateScreens* SetFirmwareUpdateScreens(CFirmwareUpdateScreens* screens);
CFirmwareUpdateScreens* GetFirmwareUpdateScreens();

// The progress window of both firmware tasks: texts and bar positions of the three steps.
class TPelagonFirmwareUpdateTaskForm {
 public:
  void ShowEraseStep();
  void ShowProgramStep(std::uint32_t total);
  void ShowVerifyStep(std::uint32_t total);
  void ShowProgramProgress(std::uint32_t done);
  void ShowVerifyProgress(std::uint32_t done) { ShowProgramProgress(done); }
  void Show();
  void Hide();
  bool AskForProgramMode();
  bool AskForRunMode();
  const CFirmwareUpdateProgressState& GetState() const { return state_; }

 private:
  void ShowStep(std::uint32_t total, const char* text, std::uint32_t overall);
  void Update();
  CFirmwareUpdateProgressState state_;
  std::unique_ptr<CFirmwareUpdateProgressView> view_;
};

// The operator's firmware update of a unit: confirmation, file dialog, switch prompts, progress window,
// a log line per step and the outcome. An update that stops after the erase has begun leaves the unit
// marked as needing a new update.
class CPelagonFirmwareUpdateTask : public CZR40FirmwareUpdateTask {
 public:
  explicit CPelagonFirmwareUpdateTask(CZR40Impl* unit) : CZR40FirmwareUpdateTask(unit) {}
  void OnEnded(CZR40TaskControl& control) override;
  void OnAborted() override;
  void ConfirmUpdate() override;
  void ChooseFirmwareFile(std::string& path) override;
  void OnUpdateSucceeded() override;
  void OnProgramModeRequired() override;
  void OnRunModeRequired() override;
  void OnProgramModeConfirmed() override;
  void OnEraseStarted() override;
  void OnEraseSucceeded() override;
  void OnEraseFailed() override;
  void OnProgramStarted(std::uint32_t total) override;
  void OnProgramProgress(std::uint32_t done) override;
  void OnProgramFailed() override;
  void OnProgramSucceeded() override;
  void OnVerifyStarted(std::uint32_t total) override;
  void OnVerifyProgress(std::uint32_t done) override;
  void OnVerifySucceeded() override;
  void OnVerifyFailed() override;
  void OnInitiated() override;
  void OnTaskEnded() override;
  void OnFileSelected(std::string path) override;
  void OnError(std::shared_ptr<CError> error) override;
  void OnCancelled(std::string reason) override;
  const TPelagonFirmwareUpdateTaskForm& GetForm() const { return form_; }

 protected:
  void Log(const std::string& text);
  bool flashChanged_ = false;
  bool finished_ = false;

 private:
  TPelagonFirmwareUpdateTaskForm form_;
};

// Checks a unit's program memory against a file: no question, no erase, no programming.
class CPelagonFirmwareVerifyTask : public CPelagonFirmwareUpdateTask {
 public:
  explicit CPelagonFirmwareVerifyTask(CZR40Impl* unit) : CPelagonFirmwareUpdateTask(unit) {}
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override { VerifyProgramMemory(control, transport); }
  std::string GetName() const override { return "zr40 firmware verification"; }
  void ConfirmUpdate() override {}
  void OnUpdateSucceeded() override;
};
