/*
 * Gives the firmware update its operator side: questions, file choice, progress window and log
 * lines. The hooks react to the messages of the update sequence and feed a form that keeps its
 * state and hands it whole to a view made by the installed screens. Two flags follow the flash:
 * one is set when the erase starts, the other when the verify succeeds, and together they decide
 * in OnAborted whether the unit is marked incomplete. The screens must be installed before a task
 * starts, since without them no file can be chosen and the task is cancelled.
 */
#include "acquisition/zr40_task_firmwareupdate_pelagon.h"

#include <cstdio>

#include "acquisition/zr40.h"
#include "foundation/log.h"
#include "foundation/program_folders.h"
#include "foundation/user_interaction.h"

namespace {

// Not owned: whoever installs the screens keeps them alive while they are set here. Null means
// that no screens are there, and every use tests for it.
CFirmwareUpdateScreens* gScreens = nullptr;

// The casts match the %lu and %d that the formats use, in that order. 512 and 4096 with "%lu of %d
// program memory bytes" give "512 of 4096 program memory bytes"; a format without %d ignores b.
// Text over 95 characters is cut.
std::string Format(const char* format, std::uint32_t a, std::uint32_t b = 0) {
  char text[96];
  std::snprintf(text, sizeof text, format, static_cast<unsigned long>(a), static_cast<int>(b));
  return text;
}

}  // namespace

// Hands back the previous screens so that a caller can restore them later.
CFirmwareUpdateScreens* SetFirmwareUpdateScreens(CFirmwareUpdateScreens* screens) {
  CFirmwareUpdateScreens* previous = gScreens;
  gScreens = screens;
  return previous;
}

CFirmwareUpdateScreens* GetFirmwareUpdateScreens() { return gScreens; }

// ---- progress window

void TPelagonFirmwareUpdateTaskForm::Update() {
  // The view is made on the first update that is to be visible; hiding a form that was never shown
  // creates none. State set earlier is not lost, as the whole state is passed on below.
  if (!view_ && state_.visible && gScreens) view_ = gScreens->CreateProgressView();
  if (view_) view_->Show(state_);
}

void TPelagonFirmwareUpdateTaskForm::Show() {
  state_.visible = true;
  Update();
}

void TPelagonFirmwareUpdateTaskForm::Hide() {
  state_.visible = false;
  Update();
}

// The erase reports no progress of its own, so the bar stays at 0 and the range is left as it is
// until the next step sets it.
void TPelagonFirmwareUpdateTaskForm::ShowEraseStep() {
  state_.progressText = "Waiting...";
  state_.overallText = "Erasing ZR40 program memory... (step 1 of 3)";
  state_.position = 0;
  state_.overallPosition = 1;
  Update();
}

// Sets the range that the progress calls rely on: a total of 4096 gives a bar from 1 to 4096,
// starting at 1.
void TPelagonFirmwareUpdateTaskForm::ShowStep(std::uint32_t total, const char* text, std::uint32_t overall) {
  state_.progressText = Format("%lu total program memory bytes", total);
  state_.overallText = text;
  state_.minimum = 1;
  state_.maximum = total;
  state_.position = 1;
  state_.overallPosition = overall;
  Update();
}

void TPelagonFirmwareUpdateTaskForm::ShowProgramStep(std::uint32_t total) {
  ShowStep(total, "Programming ZR40 program memory... (step 2 of 3)", 2);
}

void TPelagonFirmwareUpdateTaskForm::ShowVerifyStep(std::uint32_t total) {
  ShowStep(total, "Verifying ZR40 program memory... (step 3 of 3)", 3);
}

void TPelagonFirmwareUpdateTaskForm::ShowProgramProgress(std::uint32_t done) {
  // The total comes from state_.maximum, so ShowProgramStep must have run before.
  state_.progressText = Format("%lu of %d program memory bytes", done, state_.maximum);
  state_.position = done;
  Update();
}

bool TPelagonFirmwareUpdateTaskForm::AskForProgramMode() {
  // Without screens the answer is no, which makes the caller end the task instead of waiting for
  // an operator.
  return gScreens && gScreens->AskSwitchChange("Set the Run/Program switch to Program mode");
}

bool TPelagonFirmwareUpdateTaskForm::AskForRunMode() {
  return gScreens && gScreens->AskSwitchChange("Set the Run/Program switch to Run mode");
}

// ---- update task

void CPelagonFirmwareUpdateTask::Log(const std::string& text) { unit_->GetLog().Write(GetName() + " - " + text); }

void CPelagonFirmwareUpdateTask::OnEnded(CZR40TaskControl& control) {
  CZR40FirmwareUpdateTask::OnEnded(control);
  form_.Hide();
  unit_->QueueSystemInfoTask();
}

void CPelagonFirmwareUpdateTask::OnAborted() {
  // Before the erase starts nothing has changed, and after a successful verify the memory is
  // complete, so only an end between the two marks the unit. Giving up at the Run prompt therefore
  // does not.
  if (flashChanged_ && !finished_) {
    // Part of the program memory is erased or rewritten: the unit must not look updated, nor as it was.
    unit_->SetFirmwareUpdateIncomplete(true);
    Log("the update did not finish and the unit's program memory is incomplete - perform the firmware update again");
  }
  // Called last so that "end of task" follows the warning in the log.
  CZR40FirmwareUpdateTask::OnAborted();
}

void CPelagonFirmwareUpdateTask::ConfirmUpdate() {
  if (!AskYesNo("You are about to update the ZR40 firmware\n\nAre you sure you want to do this?"))
    ThrowError<CZR40FirmwareUpdateCancelError>();
}

void CPelagonFirmwareUpdateTask::ChooseFirmwareFile(std::string& path) {
  std::string folder = GetProgramPath();
  // Keeps everything up to the last slash: "/opt/app/zr40" becomes "/opt/app/firmware/". Without a
  // slash, npos + 1 wraps to 0 and the result is the relative "firmware/".
  folder = folder.substr(0, folder.rfind('/') + 1) + "firmware/";
  if (gScreens)
    path = gScreens->ChooseFile("Select ZR40 firmware update file", "ZR40 firmware files (*.ldr)|*.LDR", "zr40.ldr",
                                folder);
  // The path stays empty without screens as well, so both cases end as an operator's cancel.
  if (path.empty()) ThrowError<CZR40FirmwareUpdateCancelError>();
}

void CPelagonFirmwareUpdateTask::OnUpdateSucceeded() {
  Log("zr40 program memory programming success");
  ShowMessage("ZR40 firmware update successful");
}

void CPelagonFirmwareUpdateTask::OnProgramModeRequired() {
  Log("daq is in run mode, it needs to be in program mode");
  // The task thread is waiting in WaitForSwitch meanwhile, so each answer must lead to one of
  // these two calls; otherwise it would go on waiting.
  if (form_.AskForProgramMode())
    ContinueAfterPrompt();
  else
    RequestEnd();
}

void CPelagonFirmwareUpdateTask::OnRunModeRequired() {
  Log("daq is in program mode, it needs to be in run mode");
  if (form_.AskForRunMode())
    ContinueAfterPrompt();
  else
    RequestEnd();
}

// The progress window first appears here, after any prompt for Program mode has been settled.
void CPelagonFirmwareUpdateTask::OnProgramModeConfirmed() { form_.Show(); }

void CPelagonFirmwareUpdateTask::OnEraseStarted() {
  // Set before the outcome is known, because a failed erase may already have changed the memory.
  flashChanged_ = true;
  Log("erasing zr40 program memory");
  form_.ShowEraseStep();
}

void CPelagonFirmwareUpdateTask::OnEraseSucceeded() { Log("erase zr40 program memory success"); }

void CPelagonFirmwareUpdateTask::OnEraseFailed() {
  Log("erase zr40 program memory failed");
  ShowMessage(
      "The ZR40 firmware update failed because the\nprogram memory erase operation failed. See the\nlog "
      "display/file for more information.");
}

void CPelagonFirmwareUpdateTask::OnProgramStarted(std::uint32_t total) {
  form_.ShowProgramStep(total);
  Log("programming zr40 program memory");
}

void CPelagonFirmwareUpdateTask::OnProgramProgress(std::uint32_t done) { form_.ShowProgramProgress(done); }

void CPelagonFirmwareUpdateTask::OnProgramFailed() {
  Log("program zr40 program memory failed");
  ShowMessage(
      "The ZR40 firmware update failed because the\nprogram memory write operation failed. See the\nlog "
      "display/file for more information.");
}

void CPelagonFirmwareUpdateTask::OnProgramSucceeded() { Log("program zr40 program memory success"); }

void CPelagonFirmwareUpdateTask::OnVerifyStarted(std::uint32_t total) {
  form_.ShowVerifyStep(total);
  Log("verifying zr40 program memory");
}

void CPelagonFirmwareUpdateTask::OnVerifyProgress(std::uint32_t done) { form_.ShowVerifyProgress(done); }

void CPelagonFirmwareUpdateTask::OnVerifySucceeded() {
  Log("verify zr40 program memory success");
  // The program memory holds the whole file: whatever happens at the Run-mode check, the unit is updated.
  finished_ = true;
  unit_->SetFirmwareUpdateIncomplete(false);
}

// finished_ stays false, so if this run had begun an erase, OnAborted marks the unit incomplete.
void CPelagonFirmwareUpdateTask::OnVerifyFailed() {
  Log("verify zr40 program memory failed");
  ShowMessage(
      "The ZR40 firmware update failed because the\nprogram memory verify operation failed. See the\nlog "
      "display/file for more information.");
}

void CPelagonFirmwareUpdateTask::OnInitiated() { Log("initiated"); }
void CPelagonFirmwareUpdateTask::OnTaskEnded() { Log("end of task"); }
void CPelagonFirmwareUpdateTask::OnFileSelected(std::string path) { Log("operator selected file - " + path); }
void CPelagonFirmwareUpdateTask::OnError(std::shared_ptr<CError> error) {
  if (error) LogError(unit_->GetLog(), *error);
}
void CPelagonFirmwareUpdateTask::OnCancelled(std::string reason) { Log("task has been cancelled - " + reason); }

// Replaces only the wording of the final success, since a check has updated nothing.
void CPelagonFirmwareVerifyTask::OnUpdateSucceeded() {
  Log("zr40 program memory verification success");
  ShowMessage("ZR40 firmware verification successful");
}
