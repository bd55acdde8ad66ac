/*
 * Keeps a USB unit's device index and its transport's index in step, stops the controller before
 * teardown, and formats the library and driver versions.
 */
#include "acquisition/usb/zr40_usb_siliconlabs.h"

#include "acquisition/usb/zr40_usb_siliconlabs_devicedriver.h"

CZR40SiliconLabsUSB::CZR40SiliconLabsUSB(int deviceIndex) : controller_(transport_, *this), deviceIndex_(deviceIndex) {
  transport_.SetDeviceIndex(deviceIndex);
}

// The controller's thread uses this object's transport and reports to its handler: it stops before
// either goes.
CZR40SiliconLabsUSB::~CZR40SiliconLabsUSB() { controller_.Stop(); }

std::string CZR40SiliconLabsUSB::FormatUSBXpressVersion(std::uint32_t high, std::uint32_t low) {
  return std::to_string(high >> 16) + "." + std::to_string(high & 0xFFFFu) + "." + std::to_string(low >> 16) + "." +
         std::to_string(low & 0xFFFFu);
}

std::string CZR40SiliconLabsUSB::GetUSBXpressDLLVersionText() {
  std::uint32_t high = 0, low = 0;
  USBXpressGetDLLVersion(high, low);
  return FormatUSBXpressVersion(high, low);
}

std::string CZR40SiliconLabsUSB::GetUSBXpressDriverVersionText() {
  std::uint32_t high = 0, low = 0;
  USBXpressGetDriverVersion(high, low);
  return FormatUSBXpressVersion(high, low);
}

void CZR40SiliconLabsUSB::SetDeviceIndex(int index) {
  if (IsCommunicationEnabled()) {
    // Communication stops before the index changes, so the transport is not switched to another
    // device while in use.
    DisableCommunication();
    deviceIndex_ = index;
    transport_.SetDeviceIndex(index);
    EnableCommunication();
    return;
  }
  deviceIndex_ = index;
  transport_.SetDeviceIndex(index);
}
