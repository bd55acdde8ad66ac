/*
 * Takes the operator's answer through the three stages of the task. OnStarted stores it in
 * confirmed_, Run sends the command only if it is set, and OnEnded launches the programmer and
 * picks the closing message by device type.
 */
#include "acquisition/zr60/zr60_task_firmwareupdate.h"

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "acquisition/serial/zr40_serialport.h"
#include "acquisition/zr40_transport.h"
#include "foundation/user_interaction.h"

extern char** environ;

bool CZR60FirmwareUpdateTask::OnStarted(CZR40TaskControl&) {
  confirmed_ = ::AskYesNo(kQuestion);
  if (confirmed_ && unit_->GetDeviceTypeName() == "ZRC60 Serial Port") {
    unit_->GetLog().Write(std::string(kName) + " - " + kProgramModeLog);
    ::ShowMessage(kProgramModeMessage);
  }
  return true;
}

void CZR60FirmwareUpdateTask::Run(CZR40TaskControl&, CZR40Transport& transport) {
  if (!confirmed_) return;
  // Listed byte by byte so that sizeof is the exact command length, 8, with no terminating zero.
  static const std::uint8_t kCommand[] = {'u', 'p', 'd', 'a', 't', 'e', '\r', '\n'};
  transport.Write(kCommand, sizeof kCommand, 100);
}

void CZR60FirmwareUpdateTask::OnEnded(CZR40TaskControl&) {
  // Must come before the launch, since the programmer needs the serial port that this frees.
  if (confirmed_) unit_->DisableCommunication();
  if (!StartProgrammer(GetFlashProgrammerPath())) {
    ::ShowMessage(kLaunchFailure);
    return;
  }
  if (unit_->GetDeviceTypeName() == "ZRR60 Serial Port") {
    ::ShowMessage(kZRR60Message);
    return;
  }
  unit_->GetLog().Write(std::string(kName) + " - " + kRunModeLog);
  ::ShowMessage(kRunModeMessage);
}

std::string CZR60FirmwareUpdateTask::GetFlashProgrammerPath() {
  const char* program = std::getenv(kProgrammerVariable);
  // A std::string must not be built from null, so an unset variable becomes an empty path, which
  // StartProgrammer refuses.
  return program ? program : "";
}

bool CZR60FirmwareUpdateTask::StartProgrammer(const std::string& programPath) {
  if (programPath.empty()) return false;
  // argv needs writable characters, which this copy provides.
  std::string path = programPath;
  char* argv[] = {path.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // Not waited for: a thread of its own reaps it whenever it ends.
  std::thread([child] {
    int status = 0;
    // A signal can interrupt the wait; without the retry the ended child would stay unreaped.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
