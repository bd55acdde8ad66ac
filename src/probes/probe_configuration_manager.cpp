/*
 * Keeps the built-in probe configurations in a list of their own beside the base class's element
 * list, and answers lookups from that list before passing them on to the base. New configurations
 * are clones of a built-in picked by type id or file extension, so the built-ins have to be added
 * before anything can be created. Renames of a built-in's name stop here and never reach the base.
 * Dialogs and frames go through one pointer shared by the whole program.
 */
#include "probes/probe_configuration_manager.h"

#include <algorithm>

#include "foundation/paths.h"

namespace {
// Not owned: replacing it deletes nothing, so the registered object must stay alive until another
// or null takes its place.
CProbeConfigurationScreens* installedScreens = nullptr;
}

CProbeConfigurationScreens* SetProbeConfigurationScreens(CProbeConfigurationScreens* screens) {
  CProbeConfigurationScreens* previous = installedScreens;
  installedScreens = screens;
  return previous;
}

CProbeConfigurationScreens* GetProbeConfigurationScreens() { return installedScreens; }

// Gives up only this list's references; a configuration still held elsewhere through a shared
// pointer lives on.
CProbeConfigurationManager::~CProbeConfigurationManager() { builtIns.clear(); }

bool CProbeConfigurationManager::AddConfiguration(ConfigurationPtr configuration) {
  // Null is refused as well. Only run-time ids are compared, so a second entry with the same name
  // or type id gets in, but the searches keep returning the earlier one.
  if (!configuration || FindBuiltInById(configuration->GetId())) return false;
  builtIns.push_back(std::move(configuration));
  return true;
}

bool CProbeConfigurationManager::IsBuiltIn(const ConfigurationPtr& configuration) const {
  // Decided by run-time id, not by pointer or name: a clone gets a new id and so does not count as
  // built-in.
  return configuration && FindBuiltInById(configuration->GetId()) != nullptr;
}

namespace {
// The first match in the order added wins, and null means none. The result shares the listed
// object, so changing it changes the built-in itself.
template <class Predicate>
CProbeConfigurationManager::ConfigurationPtr FirstOf(const CProbeConfigurationManager::BuiltInList& list,
                                                     Predicate matches) {
  auto it = std::find_if(list.begin(), list.end(), matches);
  return it == list.end() ? nullptr : *it;
}
}  // namespace

CProbeConfigurationManager::ConfigurationPtr CProbeConfigurationManager::FindBuiltInByName(
    const std::string& name) const {
  return FirstOf(builtIns, [&name](const ConfigurationPtr& c) { return c->GetName() == name; });
}

CProbeConfigurationManager::ConfigurationPtr CProbeConfigurationManager::FindBuiltInById(int id) const {
  return FirstOf(builtIns, [id](const ConfigurationPtr& c) { return c->GetId() == id; });
}

CProbeConfigurationManager::ConfigurationPtr CProbeConfigurationManager::FindByTypeId(int probeTypeId) const {
  return FirstOf(builtIns, [probeTypeId](const ConfigurationPtr& c) { return c->GetProbeTypeId() == probeTypeId; });
}

CProbeConfigurationManager::ConfigurationPtr CProbeConfigurationManager::FindByFileExtension(
    const std::string& extension) const {
  return FirstOf(builtIns, [&extension](const ConfigurationPtr& c) { return c->GetProbeFileExtension() == extension; });
}

bool CProbeConfigurationManager::Configure() {
  if (CProbeConfigurationScreens* screens = GetProbeConfigurationScreens()) screens->ShowManager(*this);
  return true;
}

CProbeConfigurationManager::ConfigurationPtr CProbeConfigurationManager::FindByName(std::string name) {
  // The search reads the name by reference; it may be moved into the base call only afterwards.
  if (ConfigurationPtr builtIn = FindBuiltInByName(name)) return builtIn;
  return CSystemComponent::FindByName(std::move(name));
}

CProbeConfigurationManager::ConfigurationPtr CProbeConfigurationManager::FindById(int id) {
  if (ConfigurationPtr builtIn = FindBuiltInById(id)) return builtIn;
  return CSystemComponent::FindById(id);
}

int CProbeConfigurationManager::ConfigureByName(std::string name) {
  // Built-ins are found first, so a user configuration that shares a built-in's name cannot be
  // reached through this call.
  ConfigurationPtr configuration = FindByName(std::move(name));
  if (!configuration) return 0;
  if (IsBuiltIn(configuration)) return configuration->ShowReadOnly();
  return configuration->Configure() ? 1 : 0;
}

void CProbeConfigurationManager::GetElementNames(std::list<std::string>& names) {
  CSystemComponent::GetElementNames(names);
  for (const ConfigurationPtr& builtIn : builtIns) names.push_back(builtIn->GetName());
}

void CProbeConfigurationManager::GetElementNames(std::vector<std::string>& names) {
  // The list overload does the gathering, and its result goes after whatever the vector already
  // holds.
  std::list<std::string> list;
  GetElementNames(list);
  names.insert(names.end(), list.begin(), list.end());
}

void CProbeConfigurationManager::GetTypes(CNewElementDialog& form) {
  // NewElement searches by this same id: the XSV-01 entry carries 115, and NewElement(115) clones
  // that built-in.
  for (const ConfigurationPtr& builtIn : builtIns)
    form.AddType(builtIn->GetProbeDescription(), builtIn->GetProbeTypeId());
}

CSystemComponentFrame* CProbeConfigurationManager::CreateManagerFrame() {
  CProbeConfigurationScreens* screens = GetProbeConfigurationScreens();
  return screens ? screens->CreateManagerFrame(*this) : nullptr;
}

CProbeConfigurationManager::ConfigurationPtr CProbeConfigurationManager::CloneOf(const ConfigurationPtr& builtIn) {
  // A failed search passes through as null, which lets both creating methods hand over their
  // result unchecked. The clone is not added to any list here.
  if (!builtIn) return nullptr;
  return ConfigurationPtr(builtIn->Clone());
}

CProbeConfigurationManager::ConfigurationPtr CProbeConfigurationManager::NewElement(int probeTypeId) {
  return CloneOf(FindByTypeId(probeTypeId));
}

CProbeConfigurationManager::ConfigurationPtr CProbeConfigurationManager::NewElementFromFile(std::string path) {
  const std::string extension = ::GetFileExtension(path);
  // The whole extension is compared afterwards: ".probe_t5" finds the T5, while ".probe_t520"
  // finds the T5/20 and not its shorter namesake.
  if (extension.empty()) return nullptr;
  return CloneOf(FindByFileExtension(extension));
}

void CProbeConfigurationManager::AddFileFilters(MetFileIO::CFileFilter& filter) {
  for (const ConfigurationPtr& builtIn : builtIns) builtIn->AddFileFilters(filter);
}

CProbeConfigurationManager::ConfigurationPtr CProbeConfigurationManager::RenameInteractive(std::string name) {
  if (FindBuiltInByName(name)) return nullptr;
  return CSystemComponent::RenameInteractive(std::move(name));
}

bool CProbeConfigurationManager::RenameElement(std::string oldName, std::string newName) {
  // Only the old name is tested here; the new one goes to the base as given.
  if (FindBuiltInByName(oldName)) return false;
  return CSystemComponent::RenameElement(std::move(oldName), std::move(newName));
}

CProbeConfigurationManager::ConfigurationPtr CProbeConfigurationManager::RenameToDefaultName(std::string name) {
  if (FindBuiltInByName(name)) return nullptr;
  return CSystemComponent::RenameToDefaultName(std::move(name));
}
