#pragma once
#include <functional>
#include <memory>
#include <string>

#include "framework/system_component.h"
#include "location/location.h"

// The store of named locations: one ".location" file per location directly in the configuration folder,
// named after the location through the one name-to-file function; no manager file. A manager lives only
// while a stored location is picked (SelectStoredLocation).
//
// A new location (with zeros), a removal and a rename reach the files at once; values edited with
// "Configure..." reach them when the "Locations" dialog closes with OK (SaveAll), and Cancel drops them.
class CLocationManager : public CSystemComponent<CLocation> {
 public:
  CLocationManager() = default;
  ~CLocationManager() override;

  ElementPtr NewElementInteractive() override;
  CSystemComponentFrame* CreateManagerFrame() override;
  ElementPtr NewElement(int kindId) override;
  // A new location for a file whose extension is exactly ".location"; null otherwise. The file is not read.
  ElementPtr NewElementFromFile(std::string path) override;
};

namespace LocationManagerTexts {
inline constexpr const char* NewCaption = "New Location";
inline constexpr const char* NewPrompt = "Please enter a name for the new location.";
}  // namespace LocationManagerTexts

// The "Locations" dialog over a manager: true on OK, with chosenId the run-time id of the selected location
// (-1 when none was selected); false on Cancel with chosenId untouched. Installed by the screens.
using LocationsDialog = std::function<bool(CLocationManager& manager, int& chosenId)>;
void SetLocationsDialog(LocationsDialog dialog);
// The list frame the manager's CreateManagerFrame gives; installed by the screens.
using LocationManagerFrameFactory = std::function<CSystemComponentFrame*(CLocationManager& manager)>;
void SetLocationManagerFrameFactory(LocationManagerFrameFactory factory);

// Loads the stored locations, lets the operator pick one in the "Locations" dialog and copies it (name
// included) into target: true when a location was picked, false with target unchanged otherwise.
bool SelectStoredLocation(CLocation& target);
