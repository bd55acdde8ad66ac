#pragma once
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/message_handler.h"
#include "framework/system_element.h"
#include "location/location_input.h"

class CLocationInputNavigator;

// The frame kind of the live view of the location input.
inline constexpr const char* kLocationInputFrameKind = "LocationInput";

// What the navigator asks of the screens beyond its frame. Installed by the screens; without them the file
// and settings commands do nothing.
class CLocationInputScreens {
 public:
  virtual ~CLocationInputScreens() = default;
  // The chosen file; empty when cancelled. The filter is the dialog filter text.
  virtual std::string SelectSentenceFile(const std::string& title, const std::string& filter) = 0;
  // The settings frame of the input in a modal dialog with a Close button.
  virtual void ShowSettings(CLocationInput& input, const std::string& title) = 0;
};
void SetLocationInputScreens(CLocationInputScreens* screens);
CLocationInputScreens* GetLocationInputScreens();

// The context menu of the location input node. Its first caption and the state of "Read From File..." are
// worked out afresh at each opening.
class CLocationInputPopupMenu {
 public:
  enum Item { kEnable = 0, kReadFromFile = 1, kClearMessages = 2, kSeparator = 3, kConfigure = 4 };

  explicit CLocationInputPopupMenu(CLocationInputNavigator* navigator) : navigator(navigator) {}

  void Popup();
  // The items as the next opening would show them.
  std::vector<std::string> GetCaptions();
  std::vector<bool> GetEnabledStates();
  // Runs an item as if it had been clicked.
  void Click(int item);

  void OnEnableClick();
  void OnReadFromFileClick();
  void OnClearMessagesClick();
  void OnConfigureClick();

 private:
  CLocationInputNavigator* navigator;
};

// The "Location Input" node of the navigator: it owns the application's one location input, receives its
// notifications and passes them to its open view, and keeps the input's settings in "locationinput.cfg"
// (its own element records, then the input's). GUI thread only.
class CLocationInputNavigator : public CSystemElement, public CMessageHandler {
 public:
  CLocationInputNavigator();
  ~CLocationInputNavigator() override;

  CLocationInput* GetLocationInput() { return locationInput.get(); }
  CLocationInputPopupMenu& GetPopupMenu() { return *popupMenu; }

  void ShowPopupMenu() override;
  std::string GetCaption() override { return GetName(); }
  std::string GetIconName() override { return "LOCATIONINPUTICON"; }
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  std::string GetTypeName() override { return GetName(); }
  CElementFrame* CreateFrame() override;
  std::string GetName() const override { return "Location Input"; }
  std::string GetWindowTitle() override { return GetName(); }

  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

  // Feeds a text file of sentences into the input; nothing when it cannot be opened.
  void ReadSentenceFile(const std::string& path);

 private:
  std::unique_ptr<CLocationInput> locationInput;
  std::unique_ptr<CLocationInputPopupMenu> popupMenu;
};
