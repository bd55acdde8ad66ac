/*
 * Holds a task until the launcher has been seen empty and then loaded. Run sends the status
 * command, waits, and then polls one word of the dual port RAM for both states. The order matters:
 * without the wait for empty, a launcher still loaded from before would pass as newly loaded.
 */
#include "acquisition/zr40_launcher_check.h"

#include "acquisition/zr40_dual_port_ram.h"
#include "acquisition/zr40_task_dsp.h"
#include "foundation/message_handler.h"

void CErrorBtoCWaitEnded::AddOwnMessages() const {
  AddMessage("The wait after sending the B-to-C status command ended forcefully");
}
void CErrorWaitForLauncherEmptyEnded::AddOwnMessages() const {
  AddMessage("The wait for launcher to be empty ended forcefully");
}
void CErrorWaitForLauncherLoadedEnded::AddOwnMessages() const {
  AddMessage("The wait for launcher to be loaded ended forcefully");
}
void CErrorReadBtoCStatus::AddOwnMessages() const {
  CZR40TaskError::AddOwnMessages();
  AddMessage("failed to read the dual port ram while checking if the launcher is empty");
}

void CLauncherCheck::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  try {
    CheckBtoCStatus(control, transport);
    WaitForLauncherEmpty(control, transport);
    WaitForLauncherLoaded(control, transport);
  } catch (const std::shared_ptr<CError>& error) {
    // Whichever step failed or was ended, the caller gets an error tied to the owner task.
    ThrowTaskError(*error, owner_);
  }
}

void CLauncherCheck::CheckBtoCStatus(CZR40TaskControl& control, CZR40Transport& transport) {
  owner_.SendBtoCStatusCommand(control, transport);
  if (!control.WaitUnlessEnding(owner_, 500)) ThrowError<CErrorBtoCWaitEnded>();
}

void CLauncherCheck::WaitForLauncherEmpty(CZR40TaskControl& control, CZR40Transport& transport) {
  bool empty = IsLauncherEmpty(transport);
  // Posted once, before the polling, and not at all when the launcher is already empty.
  if (!empty) handler_.Post(kWaitingForLauncherEmptied);
  while (!empty) {
    if (!control.WaitUnlessEnding(owner_, 500)) ThrowError<CErrorWaitForLauncherEmptyEnded>();
    empty = IsLauncherEmpty(transport);
  }
}

void CLauncherCheck::WaitForLauncherLoaded(CZR40TaskControl& control, CZR40Transport& transport) {
  // The launcher may have been loaded since the last poll; then there is nothing to ask for.
  if (!IsLauncherEmpty(transport)) return;
  handler_.Post(kWaitingForLauncherLoaded);
  while (control.WaitUnlessEnding(owner_, 500)) {
    if (!IsLauncherEmpty(transport)) return;
  }
  ThrowError<CErrorWaitForLauncherLoadedEnded>();
}

bool CLauncherCheck::IsLauncherEmpty(CZR40Transport& transport) {
  CDualPortRAMTask ram(owner_);
  // The start value is not 1, so it cannot by itself read as empty.
  std::uint16_t value = 255;
  try {
    ram.ReadWord(transport, 5, value);
  } catch (const std::shared_ptr<CError>& error) {
    // A failed read ends the check instead of counting as either state.
    ThrowError<CErrorReadBtoCStatus>(*error, owner_);
  }
  // Any value but 1 counts as loaded.
  return value == 1;
}
