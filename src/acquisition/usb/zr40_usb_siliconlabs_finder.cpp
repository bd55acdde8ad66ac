/*
 * Looks for units by walking the bridge's device indices, keeping those with matching id texts
 * that no unit uses yet, and giving each an identity task. Search fills candidates_ and starts the
 * timer; the tasks report through OnEnded, and OnTimer ends the search by way of EndSearch. The
 * candidates stay in the list until then, since the tasks hold plain references to them.
 */
#include "acquisition/usb/zr40_usb_siliconlabs_finder.h"

#include <cstring>

#include "acquisition/management/zr40_transport_managers.h"
#include "acquisition/usb/zr40_serialport_error.h"
#include "acquisition/usb/zr40_usb_siliconlabs_devicedriver.h"

CZR40SiliconLabsUSBFinder::~CZR40SiliconLabsUSBFinder() {
  timer_.Stop();
  candidates_.clear();
}

void CZR40SiliconLabsUSBFinder::LogEnd() {
  manager_.AddLogLine("ending search for zr40 usbs - " + std::to_string(candidates_.size()) + " devices found");
}

void CZR40SiliconLabsUSBFinder::Search() {
  if (timer_.IsRunning()) return;
  manager_.AddLogLine("starting search for zr40 usbs");
  std::uint32_t count = 0;
  const std::uint32_t status = USBXpressGetNumDevices(count);
  if (status != USBXpress::kSuccess) {
    LogEnd();
    throw std::shared_ptr<CError>(std::make_shared<CGetNumDevicesError>(static_cast<std::int32_t>(status)));
  }
  candidates_.clear();
  timer_.Stop();
  for (std::uint32_t index = 0; index < count; ++index) {
    char vendor[USBXpress::kProductStringSize] = {};
    char product[USBXpress::kProductStringSize] = {};
    if (USBXpressGetProductString(index, vendor, USBXpress::kVendorId) != USBXpress::kSuccess) continue;
    vendor[sizeof vendor - 1] = '\0';
    if (std::strcmp(vendor, "10c4") != 0) continue;
    if (USBXpressGetProductString(index, product, USBXpress::kProductId) != USBXpress::kSuccess) continue;
    product[sizeof product - 1] = '\0';
    // Only the first four characters count, so "ea61" and "ea612" both pass, while the vendor text
    // must match whole.
    if (std::strncmp(product, "ea61", 4) != 0) continue;
    if (manager_.IsUSBDeviceIndexInUse(static_cast<int>(index))) continue;
    candidates_.push_back(std::make_shared<CZR40SiliconLabsUSB>(static_cast<int>(index)));
  }
  if (candidates_.empty()) {
    LogEnd();
    return;
  }
  for (auto& candidate : candidates_) {
    auto task = std::make_shared<CZR40SiliconLabsUSBFinderTask>(*candidate, manager_);
    candidate->EnableCommunication();
    candidate->GetTaskController().AddTask(task);
  }
  timer_.Start(kSearchMs);
}

void CZR40SiliconLabsUSBFinder::EndSearch() {
  for (auto& candidate : candidates_) candidate->DisableCommunication();
  // Logged before the list is cleared, because the line gives its size: three candidates of which
  // one answered are logged as 3.
  LogEnd();
  candidates_.clear();
  timer_.Stop();
}

void CZR40SiliconLabsUSBFinderTask::OnEnded(CZR40TaskControl&) {
  if (!Succeeded()) return;
  // Closed before the report, so the candidate no longer holds the device when the manager learns
  // of the unit.
  candidate_.DisableCommunication();
  manager_.AddUSBUnit(GetSerialNumberText(), candidate_.GetDeviceIndex());
}
