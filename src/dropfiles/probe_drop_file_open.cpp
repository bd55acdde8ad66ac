#include "dropfiles/probe_drop_file_open.h"

#include "dropfiles/probe_drop_file_factory.h"

namespace {
ProbeDropFileScreens& OpenScreens() {
  static ProbeDropFileScreens screens;
  return screens;
}
}  // namespace

void SetProbeDropFileScreens(ProbeDropFileScreens screens) { OpenScreens() = std::move(screens); }

std::string AllProbeDropFilesFilterText(const MetFileIO::CFileFilter& filter) {
  // Shown and matched as each kind's own entry shows and matches it.
  std::string shown, matched;
  for (const MetFileIO::CFileFilterElement& element : filter.Elements()) {
    const std::string pattern = "*." + element.GetExtension();
    if (!MakeProbeDropFileReader(pattern)) continue;
    const std::string text = element.GetFilterText();
    if (!shown.empty()) {
      shown += ";";
      matched += ";";
    }
    shown += pattern;
    matched += text.substr(text.rfind('|') + 1);
  }
  return "All Probe Drop Files (" + shown + ")|" + matched;
}

bool ShowOpenProbeDropFilesDialog(std::vector<std::string>& paths) {
  if (!OpenScreens().selectFiles) return false;
  MetFileIO::CFileFilter filter;
  BuildProbeDropFileFilter(filter);
  // A set of drops of several kinds is chosen under one file type, shown first; each kind follows.
  return OpenScreens().selectFiles("Select Probe Drop Files",
                                   AllProbeDropFilesFilterText(filter) + "|" + filter.GetDialogFilter(), paths);
}

std::unique_ptr<CProbeDropFile::CProgressDisplay> MakeProbeDropFileProgressDisplay() {
  if (OpenScreens().makeProgressDisplay) return OpenScreens().makeProgressDisplay();
  return std::make_unique<CProbeDropFile::CProgressDisplay>();
}
