#pragma once
#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/met_file_io.h"
#include "foundation/paths.h"
#include "foundation/program_folders.h"
#include "foundation/text_codec.h"
#include "foundation/user_interaction.h"
#include "framework/element_names.h"
#include "framework/system_element.h"

class CSystemComponentFrame;  // a manager's list frame (screens)

namespace SystemComponentTexts {
inline constexpr const char* EnterName = "Please enter a name.";
inline constexpr const char* NameExists = "That name already exists. Please enter a new name.";
inline constexpr const char* RenameCaption = "Rename";
inline constexpr const char* SelectFolder = "Select a new directory for the configuration files.";
inline std::string NotSaved(const std::string& name) {
  return "The settings of " + name + " could not be saved to their file.";
}
}  // namespace SystemComponentTexts

// Byte order of names: unsigned bytes, a prefix first.
inline bool NameIsBefore(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

// A manager of a named collection of elements of kind T, one file per element in its configuration folder.
// Every call between its operations is virtual, so that the overrides of derived managers take part.
// The template's own description names it (the collection descriptions of its element kinds follow it):
// these operations stand under other names here: RemoveWithFile is RemoveByName (the collections' own
// DeleteElementFile), RemoveWithFileById is DeleteElementFileById, RemoveElement is DetachByName (the
// collections' RemoveByName), RemoveInteractiveKeepFile is DetachInteractive, RemoveInteractiveKeepFileById is
// DetachInteractiveById, RemoveById is DetachById, ConfigureElement is ConfigureByName, RenameElement is the
// collections' Rename, GetTypes their FillNewElementTypes, UsesElementFiles is SavesElementFiles
// (WritesElementFiles), SaveElementByName is SaveByName, GetElementFilePath of a name is
// GetElementFilePathByName, MarksDefaultElement is SupportsDefaultElement (UsesDefaultElement), and
// BeginConst and EndConst are the constant forms of Begin and End.
template <class T>
class CSystemComponent : public CSystemElement {
 public:
  using ElementPtr = std::shared_ptr<T>;
  using ElementList = std::list<ElementPtr>;
  using Iterator = typename ElementList::iterator;
  using ConstIterator = typename ElementList::const_iterator;

  CSystemComponent() : configurationFolder(::GetConfigFolder()) {}
  ~CSystemComponent() override {
    for (auto& element : elements) element->DestroyWindow();
  }

  std::string GetCaption() override { return GetName(); }

  void WriteTo(std::ostream& stream) override {
    CSystemElement::WriteTo(stream);
    MetFileIO::WriteElement<std::string>(stream, defaultElementName, "SYSEMANDEF");
  }
  void ReadFrom(std::istream& stream) override {
    CSystemElement::ReadFrom(stream);
    MetFileIO::CFileReader reader;
    reader.AddElement<std::string>("SYSEMANDEF", &defaultElementName);
    reader.Read(stream);
  }
  void RegisterElements(MetFileIO::CFileReader& reader) override {
    reader.AddElement<std::string>("SYSEMANDEF", &defaultElementName);
  }
  CElementFrame* CreateFrame() override { return nullptr; }
  CElementFrame* CreateAlternateFrame() override { return nullptr; }

  // ---- Creation and lookup

  virtual ElementPtr NewElementInteractive() {
    std::unique_ptr<CNewElementDialog> form = CScreenRegistry::CreateNewElementDialog();
    if (!form) return nullptr;
    GetTypes(*form);
    std::string name;
    for (;;) {
      name.clear();
      if (!form->Execute()) break;
      name = form->GetName();
      if (name.empty()) {
        ::ShowMessage(SystemComponentTexts::EnterName);
        continue;
      }
      // A name that can be no file name (too long, say) is refused too: its element would get no file and be
      // gone at the next start.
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
    if (name.empty()) return nullptr;
    ElementPtr element = NewElement(form->GetSelectedType());
    if (!element) return nullptr;
    element->SetName(name);
    if (UsesElementFiles()) {
      std::string path = GetElementFilePath(element);
      // Unchecked: the element is added either way, and SaveAll writes it again and reports a failure.
      if (!path.empty()) WriteSystemElementFile(*element, path);
    }
    element->OnCreated();
    return AddElement(element);
  }

  virtual ElementPtr AddElement(ElementPtr element) {
    if (!element) return nullptr;
    std::string base = element->GetName();
    if (base.empty()) base = element->GetDefaultName();
    std::string candidate = base;
    for (int counter = 2; NameExists(candidate); ++counter) candidate = Numbered(base, counter);
    element->SetName(candidate);
    elements.push_back(element);
    SortByName();
    if (GetElementCount() == 1 && defaultElementName.empty()) defaultElementName = candidate;
    return element;
  }

  virtual ElementPtr FindByName(std::string name) {
    for (auto& element : elements)
      if (element->GetName() == name) return element;
    return nullptr;
  }

  virtual ElementPtr FindById(int id) {
    for (auto& element : elements)
      if (element->GetId() == id) return element;
    return nullptr;
  }

  // ---- Renaming

  virtual ElementPtr RenameToDefaultName(std::string name) {
    ElementPtr element = FindByName(name);
    if (!element) return nullptr;
    const std::string base = element->GetDefaultName();
    std::string candidate = base;
    for (int n = 2;; ++n) {
      ElementPtr holder = FindByName(candidate);
      if (!holder || holder == element) break;
      candidate = Numbered(base, n);
    }
    if (candidate == name) return element;
    RenameSequence(element, name, candidate);
    return element;
  }

  virtual ElementPtr RenameInteractive(std::string name) {
    ElementPtr element = FindByName(name);
    if (!element) return nullptr;
    std::string newName;
    for (;;) {
      std::string entered =
          ::InputText(SystemComponentTexts::RenameCaption, SystemComponentTexts::EnterName, name);
      if (entered.empty() || entered == name) break;
      // No file title: renaming to it would delete the old file and write the new one outside the folder or
      // nowhere, and the element's file would be lost.
      if (entered.find_first_of("\\/:") != std::string::npos) break;
      if (std::string reason = RefusedElementNameReason(entered); !reason.empty()) {
        ::ShowMessage(reason);
        continue;
      }
      if (NameExists(entered)) {
        ::ShowMessage(SystemComponentTexts::NameExists);
        continue;
      }
      newName = entered;
      break;
    }
    if (!RenameElement(name, newName)) return nullptr;
    return FindByName(newName);
  }

  // ---- Default element, iteration, removal

  virtual ElementPtr GetDefaultElement() { return FindByName(defaultElementName); }
  virtual Iterator Begin() { return elements.begin(); }
  virtual ConstIterator BeginConst() const { return elements.cbegin(); }
  virtual Iterator End() { return elements.end(); }
  virtual ConstIterator EndConst() const { return elements.cend(); }

  virtual bool RemoveInteractive(std::string name) {
    if (!::AskYesNo("Remove " + name + "?")) return false;
    return RemoveWithFile(name);
  }

  virtual bool RemoveWithFile(std::string name) {
    std::string path = GetElementFilePath(name);
    bool removed = RemoveElement(name);
    // A manager without element files has no file to delete: a file of that name belongs to someone else.
    if (removed && UsesElementFiles() && !path.empty()) ::DeleteFileAtPath(path);
    return removed;
  }

  virtual bool RemoveInteractiveById(int id) { return RemoveInteractive(GetElementName(id)); }
  virtual bool RemoveWithFileById(int id) { return RemoveWithFile(GetElementName(id)); }

  virtual bool RemoveInteractiveKeepFile(std::string name) {
    if (!::AskYesNo("Remove " + name + "?")) return false;
    return RemoveElement(name);
  }

  virtual bool RemoveElement(std::string name) {
    auto it = std::find_if(elements.begin(), elements.end(),
                           [&name](const ElementPtr& e) { return e->GetName() == name; });
    if (it == elements.end()) return false;
    ElementPtr keep = *it;  // alive until the entry has gone
    keep->DestroyWindow();
    elements.erase(it);
    if (defaultElementName == name) defaultElementName.clear();
    return true;
  }

  virtual bool RemoveInteractiveKeepFileById(int id) { return RemoveInteractiveKeepFile(GetElementName(id)); }

  virtual bool RemoveById(int id) {
    auto it = std::find_if(elements.begin(), elements.end(), [id](const ElementPtr& e) { return e->GetId() == id; });
    if (it == elements.end()) return false;
    ElementPtr keep = *it;
    keep->DestroyWindow();
    elements.erase(it);
    return true;
  }

  virtual void SortByName() {
    elements.sort([](const ElementPtr& a, const ElementPtr& b) { return NameIsBefore(a->GetName(), b->GetName()); });
  }

  virtual bool NameExists(std::string name) { return FindByName(name) != nullptr; }

  virtual bool ConfigureElement(std::string name) {
    ElementPtr element = FindByName(name);
    return element ? element->Configure() : false;
  }

  virtual bool RenameElement(std::string oldName, std::string newName) {
    if (oldName.empty() || newName.empty()) return false;
    ElementPtr element = FindByName(oldName);
    if (!element) return false;
    if (newName == oldName) return true;
    if (NameExists(newName)) return false;
    return RenameSequence(element, oldName, newName);
  }

  virtual void GetElementNames(std::list<std::string>& names) {
    for (auto it = BeginConst(); it != EndConst(); ++it) names.push_back((*it)->GetName());
  }
  // The same names into a vector, the form the checks of the managers compare against; not an operation of
  // the manager's own (the list form above is).
  void GetElementNames(std::vector<std::string>& names) {
    for (auto it = BeginConst(); it != EndConst(); ++it) names.push_back((*it)->GetName());
  }

  // ---- Hooks of concrete managers

  virtual void GetTypes(CNewElementDialog& form) {}
  virtual bool CreateDefaultSet() { return false; }
  virtual bool UsesElementFiles() { return true; }

  // ---- Element files and configuration folder

  virtual void SaveAll() {
    for (auto& element : elements) {
      std::string path = GetElementFilePath(element);
      if (path.empty() || !WriteElementFileReported(*element, path)) continue;
      // An element that was loaded under another name (a numbered duplicate) now has its file under its
      // own name; the file it came from would otherwise bring it back once more at every start.
      auto source = loadedFrom.find(element->GetId());
      if (source != loadedFrom.end()) {
        if (source->second != path) ::DeleteFileAtPath(source->second);
        loadedFrom.erase(source);
      }
    }
  }

  virtual void LoadAll() {
    std::string folder = GetConfigurationFolder();
    if (!::FolderExists(folder)) return;
    std::vector<std::string> paths;
    ::ListFilesInFolder(paths, folder);
    for (const std::string& path : paths) {
      ElementPtr element = NewElementFromFile(path);
      if (!element) continue;
      element->LoadFromFile(path);
      // A file that could not be read is left alone: adding its element would write defaults over it at
      // the next save.
      if (!element->LastLoadSucceeded()) continue;
      const std::string fileName = NameOfFile(path);
      element->SetName(fileName);
      element->OnCreated();
      ElementPtr added = AddElement(element);
      if (added && added->GetName() != fileName) loadedFrom[added->GetId()] = path;
    }
  }

  virtual void DeleteFileIfExists(std::string name) {
    std::string path = GetElementFilePath(name);
    if (path.empty()) return;
    if (::FileExists(path)) ::DeleteFileAtPath(path);
  }

  virtual void SaveElementByName(std::string name) {
    std::string path = GetElementFilePath(name);
    if (path.empty()) return;
    SaveElement(name, path);
  }

  virtual void SaveElement(std::string name, std::string path) {
    ElementPtr element = FindByName(name);
    if (!element) return;
    WriteElementFileReported(*element, path);
  }

  virtual std::string ChooseConfigurationFolder() {
    std::string chosen = ::SelectFolder(SystemComponentTexts::SelectFolder, GetConfigurationFolder());
    if (!chosen.empty()) configurationFolder = chosen;
    return configurationFolder;
  }

  virtual std::string SetConfigurationFolder(std::string folder) {
    if (::FolderExists(folder)) configurationFolder = folder;
    return configurationFolder;
  }

  virtual std::string GetConfigurationFolder() { return configurationFolder; }

  virtual std::string GetElementFilePath(std::string name) { return GetElementFilePath(FindByName(name)); }

  virtual std::string GetElementFilePath(ElementPtr element) {
    if (!element) return {};
    return FilePathFor(element->GetName(), element->GetFileExtension());
  }

  virtual bool MarksDefaultElement() { return true; }
  // Left to the concrete managers like the two below, but with a body answering null: the data set manager
  // supplies none (nobody asks it for a frame), and a class left with a pure virtual could not be made.
  virtual CSystemComponentFrame* CreateManagerFrame() { return nullptr; }
  virtual ElementPtr NewElement(int kindId) = 0;
  virtual ElementPtr NewElementFromFile(std::string path) = 0;

  // ---- Not virtual

  unsigned GetElementCount() const { return static_cast<unsigned>(elements.size()); }

  std::string GetElementName(int id) {
    ElementPtr element = FindById(id);
    return element ? element->GetName() : std::string();
  }
  // The run-time id of the element of that name; 0 when there is none.
  int GetElementId(const std::string& name) {
    ElementPtr element = FindByName(name);
    return element ? element->GetId() : 0;
  }
  std::string GetDefaultElementName() const { return defaultElementName; }

  bool SetDefaultElementName(std::string name) {
    if (!MarksDefaultElement()) return false;
    if (!NameExists(name)) return false;
    defaultElementName = name;
    return true;
  }

 protected:
  // The saves and renames write element files through here. A file that cannot be written is said by name:
  // passed over, the element's settings would be lost at the next start with nobody told.
  static bool WriteElementFileReported(T& element, const std::string& path) {
    if (WriteSystemElementFile(element, path)) return true;
    ::ShowMessage(SystemComponentTexts::NotSaved(element.GetName()));
    return false;
  }

  static std::string Numbered(const std::string& base, int n) { return base + " [" + std::to_string(n) + "]"; }

  // A kind whose names can hold nothing that leaves the folder (no name the system gives, every typed one
  // checked) keeps its name as its file name, only in the file system's UTF-8.
  static constexpr bool kFileNameIsName = requires { requires T::kFileNameIsName; };

  // The element name that a file of the folder stands for.
  static std::string NameOfFile(const std::string& path) {
    if constexpr (kFileNameIsName)
      return Utf8ToCp1252(::GetFileTitle(path));
    else
      return FileNameToName(::GetFileTitle(path));
  }

  std::string FilePathFor(const std::string& name, const std::string& extension) {
    if (name.empty()) return {};
    std::string fileName;
    if constexpr (kFileNameIsName)
      fileName = Cp1252ToUtf8(name);
    else
      fileName = NameToFileName(name);
    return configurationFolder + fileName + extension;
  }

  // The rename steps shared by every rename. The new file is written before the old one goes, so that a
  // failed write leaves the element with its old name and its old file.
  bool RenameSequence(const ElementPtr& element, const std::string& oldName, const std::string& newName) {
    if (UsesElementFiles()) {
      const std::string oldPath = GetElementFilePath(element);
      const std::string newPath = FilePathFor(newName, element->GetFileExtension());
      if (newPath.empty()) return false;
      element->SetName(newName);
      if (!WriteSystemElementFile(*element, newPath)) {
        ::ShowMessage(SystemComponentTexts::NotSaved(newName));
        element->SetName(oldName);
        if (newPath != oldPath) ::DeleteFileAtPath(newPath);
        return false;
      }
      if (!oldPath.empty() && oldPath != newPath && ::FileExists(oldPath))
        ::DeleteFileAtPath(oldPath);
    } else {
      // No file is deleted under the old name: a manager without element files has none of its own there, so
      // a file of that name belongs to someone else.
      element->SetName(newName);
    }
    SortByName();
    if (defaultElementName == oldName) defaultElementName = newName;
    return true;
  }

  ElementList elements;
  std::string defaultElementName;
  std::string configurationFolder;

 private:
  std::map<int, std::string> loadedFrom;  // run-time id -> file of an element loaded under another name
};
