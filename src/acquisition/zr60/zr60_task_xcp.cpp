#include "acquisition/zr60/zr60_task_xcp.h"

#include <array>

#include "acquisition/xcp_raw_record.h"
#include "acquisition/zr40_drop_task_common.h"
#include "acquisition/zr40_host_ring.h"
#include "foundation/log.h"

void CZrc60XcpProbeDropTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  try {
    PostText("Starting XCP data acquisition");
    HoldDSP(transport);
    SendZR60XCPCommand(transport);
    PostText("Performing XCP data acquisition");
    ReadRecords(control, transport, *this);
  } catch (const std::shared_ptr<CError>& error) {
    ThrowTaskError(*error, *this);
  }
}

void CZrc60PelagonXcpTask::OnRecord(std::vector<CRecordValue>& words) {
  std::shared_ptr<CXCPAcquisitionBridge> drop = LockDropOrEnd(bridge_, *this);
  if (!drop) return;
  if (words.size() <= static_cast<std::size_t>(CXCPRawRecord::kValues)) return;
  std::array<double, CXCPRawRecord::kValues> values{};
  for (int k = 1; k <= CXCPRawRecord::kValues; ++k)
    values[static_cast<std::size_t>(k - 1)] = static_cast<double>(words[static_cast<std::size_t>(k)].GetSingle());
  drop->AddRecord(CXCPRawRecord(words[0].GetInteger(), values));
  counter_.Increment();
  TellLostRecords(*drop, *this);
}

void CZrc60PelagonXcpTask::OnText(std::string text) {
  std::shared_ptr<CXCPAcquisitionBridge> drop = LockDropOrEnd(bridge_, *this);
  if (!drop) return;
  drop->AddProbeLoadPhase(text);
  WriteLog(text);
}

void CZrc60PelagonXcpTask::OnAborted() { TerminateDropOnAbort(bridge_, *this); }
