/*
 * Forwards the public location input calls to one implementation object, which holds the state and
 * does the work. What is added here is translation: input choices become type numbers taken from
 * the configurations, and sentence kinds become flag indexes. Callers select the input type first
 * and then call Enable, because the device is made from the type selected at that moment.
 */
#include "location/location_input.h"

#include "location/location_input_impl.h"

namespace {
// Indexes into the implementation's seven flags, so the order must match its FlagIndexOf and
// settings keys. For example kRMC is 3, and EnableRMC sets the flag that is tested for RMC records
// and saved as LOCINPTRMC.
enum Flag { kGGA, kGLL, kRMA, kRMC, kZDA, kDBT, kDPT };
}

CLocationInput::CLocationInput(CMessageHandler* owner) : impl(std::make_unique<CLocationInputImpl>(owner)) {}
// Defined here because deleting the implementation needs its complete type, which the header only
// forward declares.
CLocationInput::~CLocationInput() = default;

// Returns true at once when a device is already open, so a newly selected type takes effect after
// Disable and another Enable.
bool CLocationInput::Enable() { return impl->Enable(); }
void CLocationInput::Disable() { impl->Disable(); }
bool CLocationInput::IsEnabled() { return impl->IsEnabled(); }

bool CLocationInput::IsInputOff() { return impl->GetInputType() == 0; }
bool CLocationInput::IsSerialInput() {
  // The configuration's id must equal the constant CreateDevice tests, 1 for serial and 10 for
  // UDP, or Enable finds no configuration and returns false.
  return impl->GetInputType() == static_cast<std::uint32_t>(impl->GetSerialConfiguration().GetTypeId());
}
bool CLocationInput::IsUDPInput() {
  return impl->GetInputType() == static_cast<std::uint32_t>(impl->GetUDPConfiguration().GetTypeId());
}
// Changes the selection and notifies the owner; a device that is already open keeps running until
// Disable.
void CLocationInput::SetInputOff() { impl->SetInputType(0); }
void CLocationInput::SetSerialInput() {
  impl->SetInputType(static_cast<std::uint32_t>(impl->GetSerialConfiguration().GetTypeId()));
}
void CLocationInput::SetUDPInput() {
  impl->SetInputType(static_cast<std::uint32_t>(impl->GetUDPConfiguration().GetTypeId()));
}

// A flag affects sentences accepted from now on, and unlike the input type setters, changing one
// posts no notification.
bool CLocationInput::IsGGAEnabled() { return impl->IsSentenceEnabled(kGGA); }
void CLocationInput::EnableGGA() { impl->SetSentenceEnabled(kGGA, true); }
void CLocationInput::DisableGGA() { impl->SetSentenceEnabled(kGGA, false); }
bool CLocationInput::IsGLLEnabled() { return impl->IsSentenceEnabled(kGLL); }
void CLocationInput::EnableGLL() { impl->SetSentenceEnabled(kGLL, true); }
void CLocationInput::DisableGLL() { impl->SetSentenceEnabled(kGLL, false); }
bool CLocationInput::IsRMAEnabled() { return impl->IsSentenceEnabled(kRMA); }
void CLocationInput::EnableRMA() { impl->SetSentenceEnabled(kRMA, true); }
void CLocationInput::DisableRMA() { impl->SetSentenceEnabled(kRMA, false); }
bool CLocationInput::IsRMCEnabled() { return impl->IsSentenceEnabled(kRMC); }
void CLocationInput::EnableRMC() { impl->SetSentenceEnabled(kRMC, true); }
void CLocationInput::DisableRMC() { impl->SetSentenceEnabled(kRMC, false); }
bool CLocationInput::IsZDAEnabled() { return impl->IsSentenceEnabled(kZDA); }
void CLocationInput::EnableZDA() { impl->SetSentenceEnabled(kZDA, true); }
void CLocationInput::DisableZDA() { impl->SetSentenceEnabled(kZDA, false); }
bool CLocationInput::IsDBTEnabled() { return impl->IsSentenceEnabled(kDBT); }
void CLocationInput::EnableDBT() { impl->SetSentenceEnabled(kDBT, true); }
void CLocationInput::DisableDBT() { impl->SetSentenceEnabled(kDBT, false); }
bool CLocationInput::IsDPTEnabled() { return impl->IsSentenceEnabled(kDPT); }
void CLocationInput::EnableDPT() { impl->SetSentenceEnabled(kDPT, true); }
void CLocationInput::DisableDPT() { impl->SetSentenceEnabled(kDPT, false); }

void CLocationInput::GetDescription(std::string& text) { impl->GetDescription(text); }
bool CLocationInput::GetStateText(std::string& text) { return impl->GetStateText(text); }
// With the input off there is no configuration to edit: the result is false and text stays
// untouched.
bool CLocationInput::ConfigureDevice(std::string& text) { return impl->ConfigureDevice(text); }
void CLocationInput::ParseStream(std::istream& stream) { impl->ParseStream(stream); }
// Opens the device as well when the settings were saved while enabled.
void CLocationInput::ReadFrom(std::istream& stream) { impl->ReadFrom(stream); }
void CLocationInput::WriteTo(std::ostream& stream) { impl->WriteTo(stream); }
void CLocationInput::ClearRecords() { impl->ClearRecords(); }
// Counts all accepted since the last clear, not just those held: after 30 sentences it returns 30,
// while the valid indexes still end at 24.
std::uint32_t CLocationInput::GetRecordCount() { return impl->GetRecordCount(); }
bool CLocationInput::GetRecordText(std::uint32_t index, std::string& text) { return impl->GetRecordText(index, text); }
std::uint32_t CLocationInput::GetBytesReceived() { return impl->GetBytesReceived(); }

// On false the four outputs keep their earlier values.
bool CLocationInput::GetPosition(double& latitude, double& longitude, double& depth, double& depthOffset,
                                 std::int32_t maxAge) {
  return impl->GetPosition(latitude, longitude, depth, depthOffset, maxAge);
}
bool CLocationInput::GetLatestRecord(CLocationInputRecord& record, std::int32_t maxAge) {
  return impl->GetLatestRecord(record, maxAge);
}

std::uint32_t CLocationInput::GetDroppedSentenceCount() { return impl->GetDroppedSentenceCount(); }
std::uint32_t CLocationInput::GetChecksumRefusedCount() { return impl->GetChecksumRefusedCount(); }
std::int32_t CLocationInput::GetFixAgeSeconds() { return impl->GetFixAgeSeconds(); }
CSerialPortConfigurationDeluxe& CLocationInput::GetSerialConfiguration() { return impl->GetSerialConfiguration(); }
CUDPInSocketConfiguration& CLocationInput::GetUDPConfiguration() { return impl->GetUDPConfiguration(); }
// Takes effect at the next device creation; the implementation owns and deletes the device the
// factory returns.
void CLocationInput::SetDeviceFactory(DeviceFactory factory) { impl->SetDeviceFactory(std::move(factory)); }
