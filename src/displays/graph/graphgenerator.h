/*
 * Holds what the graph display shows: its profiles in order, the cursor and highlight modes and
 * four colours. The painter walks the list from ProfilesBegin to ProfilesEnd on each pass and
 * reads the modes and colours as it draws, so a setter here only stores a value, which shows at
 * the next drawing. Profiles are shared pointers, so one taken out of the list lives on while
 * somebody still holds it.
 */
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "displays/display.h"
#include "displays/graph/graphgenerator_factory.h"
#include "displays/graph/graphgenerator_profiles.h"

// The plotting display: an ordered list of profiles, each drawn for every data set of the display's
// manager, with the cursor and highlight modes and the colours its frame paints with. Stored as one
// ".display_graphgen" file with a nested record per profile.
class CGraphGeneratorDisplay : public CDisplay {
 public:
  // The painter draws lines over the plot for the last three; with cmSimpleCursor it draws none.
  enum ECursorMode : std::uint32_t {
    cmSimpleCursor = 0,
    cmFullDisplayCrosshair = 1,
    cmFullDisplayHorizontalLine = 2,
    cmFullDisplayVerticalLine = 3
  };
  // Chooses which of a profile's three searches finds the highlighted point; with
  // hmDisableHighlight none of them runs.
  enum EHighlightMode : std::uint32_t {
    hmClosestToCursor = 0,
    hmAlongVerticalLine = 1,
    hmAlongHorizontalLine = 2,
    hmDisableHighlight = 3
  };
  using ProfilePtr = std::shared_ptr<CProfile>;
  using ProfileList = std::list<ProfilePtr>;

  static constexpr const char* TypeName = "Graph Generator";
  static constexpr const char* FileExtension = ".display_graphgen";

  CGraphGeneratorDisplay(CDataSetManager* manager, CGraphGeneratorFactory* factory);
  ~CGraphGeneratorDisplay() override;

  void Show() override { ShowFullSize(); }
  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  std::string GetFileExtension() override { return FileExtension; }
  std::string GetTypeName() override { return TypeName; }

  void OnDataSetAdded(int id) override;
  void OnDataSetRemoved(int id) override;
  void ShowDataSet(int id) override;
  void HideDataSet(int id) override;
  CDisplayViewFrame* CreateViewFrame() override;
  CDisplayContainerView* CreateContainerFrame() override;
  CDataSetManager* GetDataSetManager() override { return dataSetManager; }

  // ---- Profiles
  void AddProfile(ProfilePtr profile);
  ProfilePtr NewProfile();
  bool RemoveProfile(const std::string& name);
  bool HasProfile(const std::string& name) const;
  ProfilePtr FindProfile(const std::string& name) const;
  void ClearProfiles() { profiles.clear(); }
  unsigned GetProfileCount() const { return static_cast<unsigned>(profiles.size()); }
  ProfileList::iterator ProfilesBegin() { return profiles.begin(); }
  ProfileList::iterator ProfilesEnd() { return profiles.end(); }

  // ---- Settings
  std::uint32_t GetCursorMode() const { return cursorMode; }
  // A number above 3, the highest mode, is ignored and the old mode stays. A new mode needs this
  // limit raised with it; the highlight mode below has the same rule.
  void SetCursorMode(std::uint32_t mode) {
    if (mode <= 3) cursorMode = mode;
  }
  std::uint32_t GetHighlightMode() const { return highlightMode; }
  void SetHighlightMode(std::uint32_t mode) {
    if (mode <= 3) highlightMode = mode;
  }
  TColor GetBackgroundColor() const { return backgroundColor; }
  void SetBackgroundColor(TColor color) { backgroundColor = color; }
  TColor GetScaleLineColor() const { return scaleLineColor; }
  void SetScaleLineColor(TColor color) { scaleLineColor = color; }
  TColor GetGutterColor() const { return gutterColor; }
  void SetGutterColor(TColor color) { gutterColor = color; }
  TColor GetCursorColor() const { return cursorColor; }
  void SetCursorColor(TColor color) { cursorColor = color; }
  CGraphGeneratorProfileFactory* GetProfileFactory() const { return graphFactory; }

  // Reads one nested profile record and adds the profile.
  class CProfileFileReader {
   public:
    // Keeps a bare pointer, so the display has to outlive the reader.
    explicit CProfileFileReader(CGraphGeneratorDisplay* display) : display(display) {}
    // ReadProfile is private to the display; a nested class may call it all the same.
    void Read(std::istream& stream) { display->ReadProfile(stream); }

   private:
    CGraphGeneratorDisplay* display;
  };

 private:
  void ReadProfile(std::istream& stream);

  std::uint32_t displayMode = 0;
  std::uint32_t cursorMode = cmFullDisplayHorizontalLine;
  std::uint32_t highlightMode = hmAlongHorizontalLine;
  TColor backgroundColor = clWhite;
  TColor scaleLineColor = 0xC8C8C8;
  TColor gutterColor = 0xC8C8C8;
  TColor cursorColor = clBlack;
  ProfileList profiles;
  // This pointer and the factory below have no initial value here, so a constructor has to set
  // both.
  CDataSetManager* dataSetManager;
  CGraphGeneratorFactory* graphFactory;
};
