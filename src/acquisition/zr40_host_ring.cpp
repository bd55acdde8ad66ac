/*
 * Words the log message for a run of dropped records, with their number and the task's name.
 */
#include "acquisition/zr40_host_ring.h"

#include <sstream>

void CZR40HostRingOverrunError::AddOwnMessages() const {
  std::ostringstream line;
  line << "zr40 host ring overrun: " << dropped_ << " records of the " << taskName_
       << " were dropped because the drop had not taken the earlier ones";
  AddMessage(line);
}
