/*
 * Ties a location input to its window, popup menu and saved settings. Menu clicks act on the input
 * directly or open dialogs through a registered screens object, and the input's notifications come
 * back through HandleMessage, which updates the frame. The screens object may be absent, and the
 * clicks that need it then do nothing.
 */
#include "location/location_input_navigator.h"

#include <fstream>

#include "foundation/file_filter.h"
#include "framework/screen_registry.h"

namespace {
// Returns a reference so that the setter can assign through it; the pointer is null until screens
// are registered.
CLocationInputScreens*& NavigatorScreens() {
  static CLocationInputScreens* screens = nullptr;
  return screens;
}
}  // namespace

// Keeps the pointer without owning it, so the object must stay alive until another pointer or null
// is set.
void SetLocationInputScreens(CLocationInputScreens* screens) { NavigatorScreens() = screens; }
CLocationInputScreens* GetLocationInputScreens() { return NavigatorScreens(); }

// ---- Menu

std::vector<std::string> CLocationInputPopupMenu::GetCaptions() {
  const bool enabled = navigator->GetLocationInput()->IsEnabled();
  return {enabled ? "Disable" : "Enable", "Read From File...", "Clear Messages", "-", "Configure..."};
}

std::vector<bool> CLocationInputPopupMenu::GetEnabledStates() {
  const bool enabled = navigator->GetLocationInput()->IsEnabled();
  // One state for each caption in GetCaptions, the "-" entry included, so both lists must change
  // together. Reading a file is greyed out while the input is enabled.
  return {true, !enabled, true, true, true};
}

void CLocationInputPopupMenu::Popup() {
  CPopupMenuPresenter* presenter = CScreenRegistry::GetPopupMenuPresenter();
  if (!presenter) return;
  // The callback holds this, so the menu must still exist when an item is chosen.
  presenter->PopupWithStates(GetCaptions(), GetEnabledStates(), [this](int item) { Click(item); });
}

void CLocationInputPopupMenu::Click(int item) {
  switch (item) {
    case kEnable: OnEnableClick(); break;
    case kReadFromFile: OnReadFromFileClick(); break;
    case kClearMessages: OnClearMessagesClick(); break;
    case kConfigure: OnConfigureClick(); break;
    default: break;
  }
}

void CLocationInputPopupMenu::OnEnableClick() {
  CLocationInput* input = navigator->GetLocationInput();
  // Asks for the state again at the click, since a device can close itself after the caption was
  // built.
  if (input->IsEnabled())
    input->Disable();
  else
    input->Enable();
}

void CLocationInputPopupMenu::OnReadFromFileClick() {
  CLocationInputScreens* screens = GetLocationInputScreens();
  if (!screens) return;
  MetFileIO::CFileFilter filter;
  filter.Add(MetFileIO::CFileFilterElement(".txt", "NMEA GPS Messages"));
  const std::string path = screens->SelectSentenceFile("Location Input from text file", filter.GetDialogFilter());
  // An empty path means no file was chosen.
  if (path.empty()) return;
  navigator->ReadSentenceFile(path);
}

void CLocationInputPopupMenu::OnClearMessagesClick() {
  navigator->GetLocationInput()->ClearRecords();
  // ClearRecords posts no notification, so without this call the frame would go on showing the old
  // list.
  navigator->RefreshFrame();
}

void CLocationInputPopupMenu::OnConfigureClick() {
  CLocationInputScreens* screens = GetLocationInputScreens();
  if (screens) screens->ShowSettings(*navigator->GetLocationInput(), navigator->GetName());
}

// ---- Navigator

CLocationInputNavigator::CLocationInputNavigator()
    : locationInput(std::make_unique<CLocationInput>(this)), popupMenu(std::make_unique<CLocationInputPopupMenu>(this)) {}

// The window goes first, while the input and menu still exist. The menu reaches the input through
// the navigator, so it goes before the input, whose end also closes the device.
CLocationInputNavigator::~CLocationInputNavigator() {
  DestroyWindow();
  popupMenu.reset();
  locationInput.reset();
}

void CLocationInputNavigator::ShowPopupMenu() { popupMenu->Popup(); }

void CLocationInputNavigator::WriteTo(std::ostream& stream) {
  CSystemElement::WriteTo(stream);
  locationInput->WriteTo(stream);
}

// Must read in the order WriteTo writes: the element's own records, then those of the input.
void CLocationInputNavigator::ReadFrom(std::istream& stream) {
  CSystemElement::ReadFrom(stream);
  locationInput->ReadFrom(stream);
}

CElementFrame* CLocationInputNavigator::CreateFrame() { return CreateRegisteredFrame(kLocationInputFrameKind); }

void CLocationInputNavigator::HandleMessage(std::uint32_t message, std::uint32_t, std::int32_t) {
  switch (message) {
    case LocationInputMessages::kRecordsAccepted:
      NotifyFrameUpdated();
      break;
    case LocationInputMessages::kSettingsChanged:
    case LocationInputMessages::kEnabled:
    case LocationInputMessages::kDisabled:
      RefreshFrame();
      break;
    default:
      break;
  }
}

void CLocationInputNavigator::ReadSentenceFile(const std::string& path) {
  // Binary mode passes line ends to the sentence assembler unchanged. If the file cannot be
  // opened, the first read fails, so nothing is accepted and no notification is posted.
  std::ifstream file(path, std::ios::binary);
  locationInput->ParseStream(file);
}
