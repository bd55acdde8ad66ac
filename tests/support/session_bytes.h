#pragma once
#include <cstdint>
#include <string>

#include "dataset/data_set.h"
#include "messaging/basictext.h"

// The bytes of the drop's session records, in order (what the ports and the auto-save file receive); empty
// while the service has no session for the drop.
inline std::string SessionBytes(CBasicTextMessaging& service, CDataSet& drop) {
  std::string bytes;
  if (auto session = service.FindSession(static_cast<std::uint32_t>(drop.GetId())))
    for (const CBasicTextRecord& record : session->GetRecords()) bytes += record.GetBytes();
  return bytes;
}
