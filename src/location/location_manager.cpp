/*
 * Supplies the location-specific parts of a file-backed element store and copies a stored location
 * into a caller's object. SelectStoredLocation builds a manager for one pick, loads it, runs the
 * dialog and looks up the chosen id. Until a dialog and a frame factory are installed, picking
 * answers false and CreateManagerFrame gives null.
 */
#include "location/location_manager.h"

#include <utility>

#include "foundation/paths.h"
#include "foundation/user_interaction.h"
#include "framework/element_names.h"

namespace {

// The id of no element.
constexpr int InvalidId = -1;

LocationsDialog& Dialog() {
  static LocationsDialog dialog;
  return dialog;
}

LocationManagerFrameFactory& FrameFactory() {
  static LocationManagerFrameFactory factory;
  return factory;
}

}  // namespace

void SetLocationsDialog(LocationsDialog dialog) { Dialog() = std::move(dialog); }
void SetLocationManagerFrameFactory(LocationManagerFrameFactory factory) { FrameFactory() = std::move(factory); }

CLocationManager::~CLocationManager() {
  for (auto& location : elements) location->DestroyFrame();
}

CLocationManager::ElementPtr CLocationManager::NewElementInteractive() {
  std::string name;
  // Asks again after a refused or duplicate name, starting from an empty entry; an empty answer
  // ends the loop with nothing created.
  for (;;) {
    name = ::InputText(LocationManagerTexts::NewCaption, LocationManagerTexts::NewPrompt, "");
    if (name.empty()) return nullptr;
    if (std::string reason = RefusedElementNameReason(name); !reason.empty()) {
      ::ShowMessage(reason);
      continue;
    }
    if (NameExists(name)) {
      ::ShowMessage(SystemComponentTexts::NameExists);
      continue;
    }
    break;
  }
  auto location = std::make_shared<CLocation>();
  location->SetName(name);
  const std::string path = GetElementFilePath(location);
  if (!path.empty()) WriteSystemElementFile(*location, path);
  // The outcome of Configure is not looked at: the location is added either way, its file already
  // written with the initial values.
  location->Configure();
  return AddElement(location);
}

CSystemComponentFrame* CLocationManager::CreateManagerFrame() {
  const LocationManagerFrameFactory& factory = FrameFactory();
  return factory ? factory(*this) : nullptr;
}

CLocationManager::ElementPtr CLocationManager::NewElement(int) { return std::make_shared<CLocation>(); }

CLocationManager::ElementPtr CLocationManager::NewElementFromFile(std::string path) {
  if (::GetFileExtension(path) != GetLocationFileExtension()) return nullptr;
  return std::make_shared<CLocation>();
}

bool SelectStoredLocation(CLocation& target) {
  CLocationManager manager;
  manager.LoadAll();
  int chosenId = InvalidId;
  const LocationsDialog& dialog = Dialog();
  if (!dialog || !dialog(manager, chosenId)) return false;
  // Saving comes before the selection is checked, so OK with nothing selected keeps the edits and
  // still returns false.
  manager.SaveAll();
  CLocationManager::ElementPtr chosen = manager.FindById(chosenId);
  if (!chosen) return false;
  // Copied by value because the manager ends with this function.
  target.Assign(*chosen);
  return true;
}
