#pragma once
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "foundation/error.h"
#include "foundation/paths.h"
#include "foundation/text_codec.h"
#include "framework/system_element.h"

// Reading the configuration folder at start-up. One file that cannot be read is reported and left out;
// the rest of the configuration still loads, and the file itself stays as it is on disk. Raised on, one
// damaged file would end every start before the main window is wired: the program could never run again,
// so no drop could be made, until the file was found and removed by hand. Left out untold, the operator
// would work on defaults taken for the stored settings.

// A settings file that is not whole records one after another was damaged or cut off, and one that cannot be
// read (a folder in its place) holds nothing the program can use: either is moved aside (beside it, under its
// name with ".damaged"), so that neither it is read nor the file written in its place at exit overwrites it.
// Answers the reason to report, or "" for a sound file.
std::string SetAsideDamagedSettingsFile(const std::string& path);

// Reads a manager's (or any element's) own settings file; a missing file is no error. A damaged one is set
// aside and reported, and the element keeps its defaults.
void LoadSettingsFile(CSystemElement& element, const std::string& path, const CFileProblemReport& report);

// Writes a manager's (or any element's) own settings file; a file that cannot be written is reported: untold,
// the operator would take for saved what the next start will not find.
bool WriteSettingsFile(CSystemElement& element, const std::string& path);

inline constexpr const char* kUnreadableElementFile = "the file holds no settings that could be read";

// An element whose file title was taken (it was added under a numbered name) gets its file under that name
// now, and the file it came from goes: shut-down writes it under its name, and the old file would bring it
// back once more at every start. A file already there under the new name (one that could not be read) is
// left alone, and so is the old file when the new one cannot be written.
template <class Manager, class ElementPtr>
void KeepFileUnderElementName(Manager& manager, const ElementPtr& element, const std::string& loadedFrom) {
  if (!manager.UsesElementFiles()) return;
  const std::string path = manager.GetElementFilePath(element);
  if (path.empty() || path == loadedFrom || ::FileExists(path)) return;
  if (WriteSystemElementFile(*element, path)) ::DeleteFileAtPath(loadedFrom);
}

// Creates one element from every element file of the manager's folder that is of one of its kinds, as the
// manager's LoadAll does, but reports and skips a file that cannot be read instead of stopping there.
// Files are taken in name order, so that a name clash resolves alike on every start.
template <class Manager>
void LoadElementFiles(Manager& manager, const CFileProblemReport& report) {
  const std::string folder = manager.GetConfigurationFolder();
  if (!::FolderExists(folder)) return;
  std::vector<std::string> paths;
  ::ListFilesInFolder(paths, folder);
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    try {
      auto element = manager.NewElementFromFile(path);
      if (!element) continue;
      if (const std::string damaged = SetAsideDamagedSettingsFile(path); !damaged.empty()) {
        if (report) report(path, damaged);
        continue;
      }
      element->LoadFromFile(path);
      // Added with its defaults, the element would be written over its file at exit: what the file held, lost.
      if (!element->LastLoadSucceeded()) {
        if (report) report(path, kUnreadableElementFile);
        continue;
      }
      element->SetName(FileNameToName(::GetFileTitle(path)));
      element->OnCreated();
      if (auto added = manager.AddElement(element)) KeepFileUnderElementName(manager, added, path);
    } catch (...) {
      if (report) report(path, GetExceptionText(std::current_exception()));
    }
  }
  if constexpr (requires { manager.CompleteDisplayOrder(); }) {
    // As LoadAll: a stored name that no element took would break Move Up and Move Down.
    manager.DropUnknownFromDisplayOrder();
    manager.CompleteDisplayOrder();
  }
}
