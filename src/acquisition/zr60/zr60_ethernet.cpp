/*
 * Supplies what sets this unit apart from its Ethernet base class: a model text chosen by the
 * program title, a message box in place of a firmware update, and its own task for XCP probe
 * drops.
 */
#include "acquisition/zr60/zr60_ethernet.h"

#include "acquisition/zr60/zr60_task_xcp.h"
#include "foundation/program_folders.h"
#include "foundation/user_interaction.h"

std::string CZR60Ethernet::ModelText() {
  const std::string title = GetProgramTitle();
  if (title == "dezodoro" || title == "rodozozaz") return "ZRC60 Ethernet (part number 806521-3)";
  return "ZRC60 Ethernet (part number 806497-3)";
}

void CZR60Ethernet::StartFirmwareUpdate() {
  ::AskOkCancel("Firmware updates for the ZRC60 can only be\n\nperformed using USB or serial communication.");
}

std::shared_ptr<CZR40Task> CZR60Ethernet::CreateXCPProbeDropTask(std::weak_ptr<CXCPAcquisitionBridge> bridge) {
  return std::make_shared<CZrc60PelagonXcpTask>(std::move(bridge), &GetLog());
}
