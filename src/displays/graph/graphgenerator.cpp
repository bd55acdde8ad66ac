/*
 * Holds the graph's profiles and keeps each one supplied with the data sets of the manager it
 * registers with. Data-set changes reach the profiles first and then the base display, which
 * informs the open container. All profiles enter through AddProfile, whether new, read from a file
 * or added by a caller, and it keeps names unique and fills in the data sets already present. The
 * settings file holds the modes, the colours and one element per profile.
 */
#include "displays/graph/graphgenerator.h"

#include <algorithm>

#include "foundation/met_file_io.h"

CGraphGeneratorDisplay::CGraphGeneratorDisplay(CDataSetManager* manager, CGraphGeneratorFactory* factory)
    : dataSetManager(manager), graphFactory(factory) {
  // The destructor unregisters through the same pointer, so a manager given here must outlive the
  // display.
  if (dataSetManager) dataSetManager->RegisterHandler(this);
}

CGraphGeneratorDisplay::~CGraphGeneratorDisplay() {
  // The window goes first, while the display its container detaches from, and the profiles, still
  // exist.
  DestroyWindow();
  ClearProfiles();
  if (dataSetManager) dataSetManager->UnregisterHandler(this);
}

bool CGraphGeneratorDisplay::Configure() {
  CDisplayScreens* screens = GetDisplayScreens();
  // Without registered screens there is no dialog, and the result is false.
  return screens ? screens->ConfigureGraph(*this) : false;
}

// ---- Profiles

void CGraphGeneratorDisplay::AddProfile(ProfilePtr profile) {
  if (!profile) return;
  // A name occurs once in the list. Adding a new "Profile 1" to "Profile 1", "Profile 2" drops the
  // old one and leaves "Profile 2", "Profile 1", so a replacement also moves to the end.
  const std::string name = profile->GetConfiguration().GetName();
  auto same = std::find_if(profiles.begin(), profiles.end(), [&name](const ProfilePtr& p) { return p->HasName(name); });
  // Keeps the profile alive while its older entry (perhaps itself) leaves the list.
  ProfilePtr keep = profile;
  if (same != profiles.end()) profiles.erase(same);
  // Emptied first, so that a profile added again does not receive the manager's data sets on top
  // of those it already had.
  profile->ClearDataSets();
  if (dataSetManager) {
    const unsigned count = dataSetManager->GetDataSetCount();
    for (unsigned i = 0; i < count; ++i)
      if (CDataSet* dataSet = dataSetManager->GetDataSetAt(i)) profile->AddDataSet(*dataSet);
  }
  profiles.push_back(profile);
}

CGraphGeneratorDisplay::ProfilePtr CGraphGeneratorDisplay::NewProfile() {
  auto profile = std::make_shared<CProfile>(graphFactory);
  // Takes the lowest free number: with "Profile 1" and "Profile 3" present the new one is "Profile
  // 2". The name must be set before AddProfile, which would replace a profile of the same name.
  for (int n = 1;; ++n) {
    const std::string name = "Profile " + std::to_string(n);
    if (HasProfile(name)) continue;
    profile->GetConfiguration().SetName(name);
    break;
  }
  AddProfile(profile);
  return profile;
}

bool CGraphGeneratorDisplay::RemoveProfile(const std::string& name) {
  auto it = std::find_if(profiles.begin(), profiles.end(), [&name](const ProfilePtr& p) { return p->HasName(name); });
  if (it == profiles.end()) return false;
  // Only the list's share is dropped; a caller still holding the pointer keeps the profile alive.
  // The view is not refreshed here.
  profiles.erase(it);
  return true;
}

bool CGraphGeneratorDisplay::HasProfile(const std::string& name) const { return FindProfile(name) != nullptr; }

CGraphGeneratorDisplay::ProfilePtr CGraphGeneratorDisplay::FindProfile(const std::string& name) const {
  for (const ProfilePtr& profile : profiles)
    if (profile->HasName(name)) return profile;
  return nullptr;
}

// ---- Data sets

void CGraphGeneratorDisplay::OnDataSetAdded(int id) {
  // The profiles take the data set before the base class informs the container, so a redraw
  // started from there finds them up to date.
  if (dataSetManager) {
    if (CDataSet* dataSet = dataSetManager->GetDataSetById(id))
      for (const ProfilePtr& profile : profiles) profile->AddDataSet(*dataSet);
  }
  CDisplay::OnDataSetAdded(id);
}

void CGraphGeneratorDisplay::OnDataSetRemoved(int id) {
  // The profiles let go of the data set before the base class selects another or refreshes.
  for (const ProfilePtr& profile : profiles) profile->RemoveDataSet(id);
  CDisplay::OnDataSetRemoved(id);
}

void CGraphGeneratorDisplay::ShowDataSet(int id) {
  // Every profile is told, and a single refresh follows once all have changed.
  for (const ProfilePtr& profile : profiles) profile->ShowDataSet(id);
  Refresh();
}

void CGraphGeneratorDisplay::HideDataSet(int id) {
  for (const ProfilePtr& profile : profiles) profile->HideDataSet(id);
  Refresh();
}

// ---- Frames

CDisplayViewFrame* CGraphGeneratorDisplay::CreateViewFrame() {
  CDisplayScreens* screens = GetDisplayScreens();
  return screens && dataSetManager ? screens->CreateGraphFrame(*this, *dataSetManager) : nullptr;
}

CDisplayContainerView* CGraphGeneratorDisplay::CreateContainerFrame() {
  if (!graphFactory || !dataSetManager) return nullptr;
  CDisplayContainerView* container = graphFactory->CreateContainerFrame(*this, *dataSetManager);
  if (!container) return nullptr;
  // Without a view the container is still returned, just empty.
  if (CDisplayViewFrame* view = CreateViewFrame()) container->SetDisplayFrame(view);
  container->EnableDataSetCheckBoxes();
  return container;
}

// ---- Settings file

void CGraphGeneratorDisplay::WriteTo(std::ostream& stream) {
  using MetFileIO::WriteElement;
  if (stream.fail()) return;
  CSystemElement::WriteTo(stream);
  WriteElement<std::uint32_t>(stream, displayMode, "SC_D_MODE_");
  WriteElement<std::uint32_t>(stream, cursorMode, "SC_C_MODE_");
  WriteElement<std::uint32_t>(stream, highlightMode, "SC_H_MODE_");
  WriteElement<std::int32_t>(stream, backgroundColor, "SC_C_BGRND");
  WriteElement<std::int32_t>(stream, scaleLineColor, "SC_C_SLINE");
  WriteElement<std::int32_t>(stream, gutterColor, "SC_CGUTTER");
  WriteElement<std::int32_t>(stream, cursorColor, "SC_CCURSOR");
  // Written in list order, all under the same key, so the number of elements gives the number of
  // profiles.
  for (const ProfilePtr& profile : profiles) MetFileIO::WriteElementInformation(stream, *profile, "SC_PCONFIG");
}

void CGraphGeneratorDisplay::ReadFrom(std::istream& stream) {
  if (stream.fail()) return;
  CSystemElement::ReadFrom(stream);
  // The stored profiles replace the present ones rather than joining them; a file without profiles
  // leaves the list empty.
  ClearProfiles();
  // The colours pass through locals seeded with the present values, so one the reader does not set
  // stays unchanged. The modes are read straight into their fields.
  TColor background = backgroundColor, scaleLine = scaleLineColor, gutter = gutterColor, cursor = cursorColor;
  // Declared before the reader that is given its address, so it is destroyed after it.
  CProfileFileReader profileReader(this);
  MetFileIO::CFileReader reader;
  reader.AddElement<std::uint32_t>("SC_D_MODE_", &displayMode);
  reader.AddElement<std::uint32_t>("SC_C_MODE_", &cursorMode);
  reader.AddElement<std::uint32_t>("SC_H_MODE_", &highlightMode);
  reader.AddElement<std::int32_t>("SC_C_BGRND", &background);
  reader.AddElement<std::int32_t>("SC_C_SLINE", &scaleLine);
  reader.AddElement<std::int32_t>("SC_CGUTTER", &gutter);
  reader.AddElement<std::int32_t>("SC_CCURSOR", &cursor);
  reader.AddElement(std::make_unique<MetFileIO::CFileElementInformation<CProfileFileReader>>("SC_PCONFIG", &profileReader));
  reader.Read(stream);
  backgroundColor = background;
  scaleLineColor = scaleLine;
  gutterColor = gutter;
  cursorColor = cursor;
}

void CGraphGeneratorDisplay::ReadProfile(std::istream& stream) {
  auto profile = std::make_shared<CProfile>(graphFactory);
  // Read before it is added, because AddProfile goes by the name; of two stored profiles with one
  // name, the later stays.
  profile->ReadFrom(stream);
  AddProfile(profile);
}
