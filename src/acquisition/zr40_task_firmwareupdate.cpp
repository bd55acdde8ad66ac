/*
 * Drives a flash update as a fixed sequence on the task thread: switch to Program, erase, program,
 * verify, switch to Run. Each command gets one status byte, and a bad one is thrown as a command
 * error, wrapped by its step in an error that knows which failure message to post, and finally
 * turned into a task error by CatchSequence. HandleMessage turns the posted messages into hook
 * calls and also keeps the success flag. The records are loaded in OnStarted and must be there
 * before either sequence runs, as both take their totals and data from them.
 */
#include "acquisition/zr40_task_firmwareupdate.h"

#include <cstring>
#include <sstream>

#include "acquisition/zr40_task_switch.h"
#include "acquisition/zr40_transport.h"

namespace {

// All timeouts are in milliseconds; this one serves all three commands, while the wait for the
// status is longer for an erase than for a record.
constexpr std::uint32_t kWriteTimeoutMs = 5000;
constexpr std::uint32_t kEraseReadTimeoutMs = 11000;
constexpr std::uint32_t kRecordReadTimeoutMs = 5000;

// One command, one status byte; answers the count received (0 or 1).
std::uint32_t Exchange(CZR40Transport& transport, const std::uint8_t (&command)[40], std::uint8_t& status,
                       std::uint32_t readTimeoutMs) {
  std::uint32_t writeCount = 40;
  std::uint32_t readCount = 1;
  // Preset to a non-zero value so that a missing reply cannot pass for the success status 0.
  status = 0xFF;
  transport.Transact(command, writeCount, kWriteTimeoutMs, &status, readCount, readTimeoutMs);
  return readCount;
}

}  // namespace

// Both address parts go out low byte first: an address of 0x1234 gives command[3] = 0x34 and
// command[4] = 0x12. Data starts at byte 7, and the bytes after it stay 0 from the memset.
void CZR40FirmwareUpdateTask::FillRecordCommand(std::uint8_t (&command)[40], std::uint8_t opcode, const CZR40FirmwareRecord& record) {
  std::memset(command, 0, sizeof command);
  command[0] = opcode;
  command[1] = static_cast<std::uint8_t>(record.GetUpperAddress() & 0xFF);
  command[2] = static_cast<std::uint8_t>(record.GetUpperAddress() >> 8 & 0xFF);
  command[3] = static_cast<std::uint8_t>(record.GetAddress() & 0xFF);
  command[4] = static_cast<std::uint8_t>(record.GetAddress() >> 8 & 0xFF);
  command[5] = static_cast<std::uint8_t>(record.GetDataLength());
  command[6] = 0x50;
  for (std::uint32_t i = 0; i < record.GetDataLength() && i < CZR40FirmwareRecord::kMaxDataLength; ++i)
    command[7 + i] = record.GetDataByte(i);
}

// With step_ "erase" the text reads "zr40 firmware update - erase zr40 program memory failed".
// step_ is a bare pointer that is not copied, so constructors must pass text that outlives the
// error, such as a literal.
void CZR40FirmwareFlashStepFailedError::AddOwnMessages() const {
  AddMessage(std::string("zr40 firmware update - ") + step_ + " zr40 program memory failed");
}

void CZR40FirmwareUpdateVerifyError::AddOwnMessages() const {
  // The general command failure comes first, then the line that names the record concerned.
  CZR40CommandFailedError::AddOwnMessages();
  std::ostringstream line;
  line << "zr40 firmware update - verify zr40 program memory failed - ";
  record_.WriteTo(line);
  AddMessage(line);
}

void CZR40FirmwareUpdateTask::OnRefused(const std::string& reason) {
  OnCancelled(reason);
  OnTaskEnded();
}

void CZR40FirmwareUpdateTask::OnRefusedWithError(std::shared_ptr<CError> error) {
  OnError(std::move(error));
  OnTaskEnded();
}

bool CZR40FirmwareUpdateTask::OnStarted(CZR40TaskControl&) {
  try {
    OnInitiated();
    ConfirmUpdate();
    std::string path;
    ChooseFirmwareFile(path);
    OnFileSelected(path);
    // Everything that can be wrong with the file is found here, before the unit is touched.
    records_.ReadFile(path);
    return true;
  } catch (const std::shared_ptr<CError>& error) {
    // A refusal thrown by a hook arrives here like a file error, so an operator's cancel is told
    // through OnError, not OnCancelled. Returning false keeps the task from starting.
    OnError(error);
    return false;
  }
}

void CZR40FirmwareUpdateTask::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t) {
  // A hook may open a modal dialog, inside which the controller can release its last reference to this
  // task: the task stays alive until the hook has returned.
  const std::shared_ptr<CZR40FirmwareUpdateTask> keep = weak_from_this().lock();
  switch (message) {
    case ProgramModeConfirmed: OnProgramModeConfirmed(); break;
    case UpdateSucceeded: OnUpdateSucceeded(); break;
    case ProgramModeRequired: OnProgramModeRequired(); break;
    case RunModeRequired: OnRunModeRequired(); break;
    case EraseStarted: OnEraseStarted(); break;
    case EraseSucceeded: OnEraseSucceeded(); break;
    case EraseFailed: OnEraseFailed(); break;
    case ProgramStarted: OnProgramStarted(wParam); break;
    // succeeded_ follows the latest program or verify outcome handled: true after programming,
    // then false again if the verify fails. The erase messages leave it alone. It is set after the
    // hook returns, so the hook still sees the earlier value.
    case ProgramSucceeded: OnProgramSucceeded(); succeeded_ = true; break;
    case ProgramFailed: OnProgramFailed(); succeeded_ = false; break;
    case ProgramProgress: OnProgramProgress(wParam); break;
    case VerifyStarted: OnVerifyStarted(wParam); break;
    case VerifySucceeded: OnVerifySucceeded(); succeeded_ = true; break;
    case VerifyFailed: OnVerifyFailed(); succeeded_ = false; break;
    case VerifyProgress: OnVerifyProgress(wParam); break;
    default: break;
  }
}

// Recoverable transport errors travel under their own type: each step and the sequence catch them too, else a
// failed exchange would leave the task without its flash step's error and its message.
template <class F>
void CZR40FirmwareUpdateTask::CatchSequence(F&& f) {
  try {
    f();
  } catch (const std::shared_ptr<CError>& error) {
    // A step's error posts EraseFailed, ProgramFailed or VerifyFailed here. This must come before
    // ThrowTaskError, which leaves the function.
    error->Notify();
    ThrowTaskError(*error, *this);
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    // The flash steps replace this type with their own error, so one that still arrives here did
    // not come from a step and has no failure message to post.
    ThrowTaskError(*error, *this);
  }
}

void CZR40FirmwareUpdateTask::UpdateProgramMemory(CZR40TaskControl& control, CZR40Transport& transport) {
  CatchSequence([&] {
    // The switch reads 2 for Program and 1 for Run, as the prompts paired with these values show.
    WaitForSwitch(control, transport, 2, ProgramModeRequired);
    PostTo(ProgramModeConfirmed);
    PostTo(EraseStarted);
    EraseStep(transport);
    PostTo(EraseSucceeded);
    // The erase is a single exchange that an end request does not interrupt, so the request is
    // honoured only here, with the memory already erased.
    if (control.IsEnding(*this)) ThrowTaskIsEnding(*this);
    // Counted in data bytes, as the progress of both steps is, so the progress reaches exactly
    // this value at the end.
    const std::uint32_t total = records_.GetTotalDataBytes();
    PostTo(ProgramStarted, total);
    ProgramStep(control, transport);
    PostTo(ProgramSucceeded);
    if (control.IsEnding(*this)) ThrowTaskIsEnding(*this);
    PostTo(VerifyStarted, total);
    VerifyStep(control, transport);
    PostTo(VerifySucceeded);
    // VerifySucceeded is posted before this wait, so an operator who gives up at the Run prompt
    // does not undo the verify result.
    WaitForSwitch(control, transport, 1, RunModeRequired);
    PostTo(UpdateSucceeded);
  });
}

// Posts no EraseStarted, so a handler that takes this message as the sign of changed flash does
// not see a check as a change.
void CZR40FirmwareUpdateTask::VerifyProgramMemory(CZR40TaskControl& control, CZR40Transport& transport) {
  CatchSequence([&] {
    WaitForSwitch(control, transport, 2, ProgramModeRequired);
    PostTo(ProgramModeConfirmed);
    PostTo(VerifyStarted, records_.GetTotalDataBytes());
    VerifyStep(control, transport);
    PostTo(VerifySucceeded);
    WaitForSwitch(control, transport, 1, RunModeRequired);
    PostTo(UpdateSucceeded);
  });
}

// Returns at once, without a prompt, if the switch already stands as wanted. A Retry only causes
// another reading: with the switch unmoved, the operator is prompted again.
void CZR40FirmwareUpdateTask::WaitForSwitch(CZR40TaskControl& control, CZR40Transport& transport, int wanted,
                                            Message prompt) {
  while (ReadRunProgramSwitch(control, transport, *this) != wanted) {
    // The event stays set until reset, so an earlier answer would satisfy the next wait. The reset
    // must come before the prompt, or a quick answer could be wiped out and the task would wait
    // on.
    operatorEvent_.Reset();
    PostTo(prompt);
    // A false return means that the wait was ended rather than answered.
    if (!control.WaitForObject(*this, operatorEvent_)) ThrowTaskIsEnding(*this);
  }
}

void CZR40FirmwareUpdateTask::EraseStep(CZR40Transport& transport) {
  try {
    EraseProgramMemory(transport);
  } catch (const std::shared_ptr<CError>& error) {
    // Both handlers wrap the cause in the erase error, whose Notify tells the window; the original
    // messages travel along as its cause.
    ThrowError<CZR40FirmwareFlashEraseFailedError>(*this, *error);
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    ThrowError<CZR40FirmwareFlashEraseFailedError>(*this, *error);
  }
}

// A step cut short by an end request or a stopping controller ends with the ending error, never with its
// success message: that would report a memory partly programmed or partly checked as done, and a verify cut
// short on a unit already back in Run would end as "update succeeded".
void CZR40FirmwareUpdateTask::ProgramStep(CZR40TaskControl& control, CZR40Transport& transport) {
  std::uint32_t done = 0;
  try {
    for (const CZR40FirmwareRecord& record : records_) {
      // Looked at between records only, so a record already sent is always answered or timed out
      // first.
      if (control.IsEnding(*this)) break;
      ProgramRecord(transport, record);
      done += record.GetDataLength();
      PostTo(ProgramProgress, done);
    }
  } catch (const std::shared_ptr<CError>& error) {
    ThrowError<CZR40FirmwareFlashProgramFailedError>(*this, *error);
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    ThrowError<CZR40FirmwareFlashProgramFailedError>(*this, *error);
  }
  // With 40 bytes in all and an end request after 32, 32 < 40 ends the task; a request after the
  // last record gets through here and is met by the sequence. The throw stands outside the try so
  // that it cannot be wrapped as a programming failure.
  if (done < records_.GetTotalDataBytes()) ThrowTaskIsEnding(*this);
}

void CZR40FirmwareUpdateTask::VerifyStep(CZR40TaskControl& control, CZR40Transport& transport) {
  std::uint32_t done = 0;
  try {
    for (const CZR40FirmwareRecord& record : records_) {
      if (control.IsEnding(*this)) break;
      VerifyRecord(transport, record);
      done += record.GetDataLength();
      PostTo(VerifyProgress, done);
    }
  } catch (const std::shared_ptr<CError>& error) {
    ThrowError<CZR40FirmwareFlashVerifyFailedError>(*this, *error);
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    ThrowError<CZR40FirmwareFlashVerifyFailedError>(*this, *error);
  }
  // Same rule as in ProgramStep: a partial check must not reach VerifySucceeded.
  if (done < records_.GetTotalDataBytes()) ThrowTaskIsEnding(*this);
}

void CZR40FirmwareUpdateTask::EraseProgramMemory(CZR40Transport& transport) {
  std::uint8_t command[40] = {kEraseOpcode, 0, 20};
  std::uint8_t status = 0;
  const std::uint32_t received = Exchange(transport, command, status, kEraseReadTimeoutMs);
  // The count goes along with the status because, without a reply, status holds only the preset
  // from Exchange.
  if (received == 0 || status != 0) ThrowError<CZR40CommandFailedError>(*this, &status, received, kEraseOpcode);
}

void CZR40FirmwareUpdateTask::ProgramRecord(CZR40Transport& transport, const CZR40FirmwareRecord& record) {
  std::uint8_t command[40];
  FillRecordCommand(command, kProgramOpcode, record);
  std::uint8_t status = 0;
  const std::uint32_t received = Exchange(transport, command, status, kRecordReadTimeoutMs);
  if (received == 0 || status != 0) ThrowError<CZR40CommandFailedError>(*this, &status, received, kProgramOpcode);
}

// Sends the same address and data as ProgramRecord under another opcode and gets back only a
// status: the unit does the comparing, and no memory content is read back.
void CZR40FirmwareUpdateTask::VerifyRecord(CZR40Transport& transport, const CZR40FirmwareRecord& record) {
  std::uint8_t command[40];
  FillRecordCommand(command, kVerifyOpcode, record);
  std::uint8_t status = 0;
  const std::uint32_t received = Exchange(transport, command, status, kRecordReadTimeoutMs);
  if (received == 0 || status != 0) ThrowError<CZR40FirmwareUpdateVerifyError>(*this, record, &status, received, kVerifyOpcode);
}
