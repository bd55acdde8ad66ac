#include "dropfiles/probe_drop_file_open.h"

#include "dropfiles/probe_drop_file_factory.h"

namespace {
ProbeDropFileScreens& Screens() {
  static ProbeDropFileScreens screens;
  return screens;
}
}  // namespace

void SetProbeDropFileScreens(ProbeDropFileScreens screens) { Screens() = std::move(screens); }

bool ShowOpenProbeDropFilesDialog(std::vector<std::string>& paths) {
  if (!Screens().selectFiles) return false;
  MetFileIO::CFileFilter filter;
  BuildProbeDropFileFilter(filter);
  return Screens().selectFiles("Select Probe Drop Files", filter.GetDialogFilter(), paths);
}

std::unique_ptr<CProbeDropFile::CProgressDisplay> MakeProbeDropFileProgressDisplay() {
  if (Screens().makeProgressDisplay) return Screens().makeProgressDisplay();
  return std::make_unique<CProbeDropFile::CProgressDisplay>();
}
