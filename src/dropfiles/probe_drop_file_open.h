#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dropfiles/probe_drop_file.h"
#include "foundation/file_filter.h"

// What the screens give the opening of stored drops: the multi-select open dialog and the progress window.
// Without them nothing is chosen and reads show nothing.
struct ProbeDropFileScreens {
  // Title, dialog filter text, the list the chosen paths are appended to; false when cancelled.
  std::function<bool(const std::string&, const std::string&, std::vector<std::string>&)> selectFiles;
  std::function<std::unique_ptr<CProbeDropFile::CProgressDisplay>()> makeProgressDisplay;
};
void SetProbeDropFileScreens(ProbeDropFileScreens screens);

// The operator's choice of stored drop files ("Select Probe Drop Files"); false when cancelled.
bool ShowOpenProbeDropFilesDialog(std::vector<std::string>& paths);
// The progress display of one file's read.
std::unique_ptr<CProbeDropFile::CProgressDisplay> MakeProbeDropFileProgressDisplay();
