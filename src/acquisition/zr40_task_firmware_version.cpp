/*
 * Fetches the unit's four version bytes in one exchange and turns them into dotted text. The
 * Ethernet task keeps that text, and an empty one counts as failure; the derived task copies a
 * version that came into the unit when it ends.
 */
#include "acquisition/zr40_task_firmware_version.h"

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_protocol.h"
#include "acquisition/zr40_transport.h"

using namespace ZR40Protocol;

std::string QueryZR40FirmwareVersion(CZR40Task& task, CZR40Transport& transport) {
  const Command request = FirmwareVersionCommand();
  std::uint8_t response[4] = {};
  std::uint32_t writeCount = kCommandLength;
  std::uint32_t readCount = 4;
  WithTaskErrors(task, [&] {
    transport.Transact(request.data(), writeCount, kDefaultTimeoutMs, response, readCount, kDefaultTimeoutMs);
  });
  if (readCount == 0) return {};
  return std::to_string(response[0]) + "." + std::to_string(response[1]) + "." + std::to_string(response[2]) + "." +
         std::to_string(response[3]);
}

void CZR40FirmwareVersionEthernetTask::Run(CZR40TaskControl&, CZR40Transport& transport) {
  version_ = QueryZR40FirmwareVersion(*this, transport);
}

void CPelagonFirmwareVersionEthernetTask::OnEnded(CZR40TaskControl& control) {
  CZR40FirmwareVersionEthernetTask::OnEnded(control);
  const std::string version = GetFirmwareVersionText();
  // Without an answer, the version the unit already holds stays in place.
  if (version.empty()) return;
  unit_->SetEthernetFirmwareVersion(version);
  unit_->GetInformation().SetFirmwareVersion(version);
}
