/*
 * Keeps the screens' two hooks in one process-wide store and routes the open dialog and the
 * progress display through them. SetProbeDropFileScreens has to run before either can appear, and
 * a later call replaces both hooks together.
 */
#include "dropfiles/probe_drop_file_open.h"

#include "dropfiles/probe_drop_file_factory.h"

namespace {
// Function-local, so the store exists whenever it is first asked for, even during another file's
// static initialisation.
ProbeDropFileScreens& OpenScreens() {
  static ProbeDropFileScreens screens;
  return screens;
}
}  // namespace

void SetProbeDropFileScreens(ProbeDropFileScreens screens) { OpenScreens() = std::move(screens); }

bool ShowOpenProbeDropFilesDialog(std::vector<std::string>& paths) {
  if (!OpenScreens().selectFiles) return false;
  MetFileIO::CFileFilter filter;
  BuildProbeDropFileFilter(filter);
  // Each kind "description (*.ext)|*.ext": the dialog lists the files that match the half after the bar.
  std::string text;
  for (const MetFileIO::CFileFilterElement& element : filter.Elements()) {
    if (!text.empty()) text += '|';
    text += element.GetDescription() + " (*." + element.GetExtension() + ")|*." + element.GetExtension();
  }
  return OpenScreens().selectFiles("Select Probe Drop Files", text, paths);
}

std::unique_ptr<CProbeDropFile::CProgressDisplay> MakeProbeDropFileProgressDisplay() {
  if (OpenScreens().makeProgressDisplay) return OpenScreens().makeProgressDisplay();
  return std::make_unique<CProbeDropFile::CProgressDisplay>();
}
