/*
 * Words the task errors and throws two of them. The errors hold the task's name as a copy, so
 * their lines can still be built once the task is gone.
 */
#include "acquisition/zr40_task.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>

void CZR40TaskError::AddOwnMessages() const { AddMessage("zr40 command error: " + taskName_); }

void CZR40CommunicationStoppedError::AddOwnMessages() const { AddMessage("communication with the unit stopped"); }

void CZR40TaskIsEndingError::AddOwnMessages() const { AddMessage("zr40 task is ending: " + taskName_); }

CZR40CommandFailedError::CZR40CommandFailedError(const CZR40Task& task, const std::uint8_t* response,
                                                 std::uint32_t received, int opcode)
    : taskName_(task.GetName()), count_(std::min<std::uint32_t>(received, 16)), opcode_(opcode) {
  // The count is already capped at 16, the size of bytes_, so a longer reply cannot overrun it.
  if (response && count_ > 0) std::memcpy(bytes_, response, count_);
}

void CZR40CommandFailedError::AddOwnMessages() const {
  std::ostringstream line;
  line << taskName_ << " - " << "command failed" << " - " << std::uppercase << std::hex << opcode_ << std::dec
       << std::setw(4) << std::setfill(' ') << count_ << std::hex;
  // Without the cast a byte would print as a character; 0x0A and 0xFF give "  A FF".
  for (std::uint32_t i = 0; i < count_; ++i) line << std::setw(3) << static_cast<unsigned>(bytes_[i]);
  AddMessage(line);
}

void ThrowTaskError(const CError& cause, const CZR40Task& task) {
  // Converted before the throw, since a handler for shared_ptr<CError> does not catch a shared_ptr
  // to a derived class.
  throw std::shared_ptr<CError>(std::make_shared<CZR40TaskError>(cause, task));
}

void ThrowTaskIsEnding(const CZR40Task& task) {
  throw std::shared_ptr<CError>(std::make_shared<CZR40TaskIsEndingError>(task));
}
