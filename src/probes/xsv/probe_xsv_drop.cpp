#include "probes/xsv/probe_xsv_drop.h"

#include <array>

#include "probes/xsv/probe_xsv_record_wrappers.h"

CXSVProbeDrop::CXSVProbeDrop(CVerudUvizezApplication* application, const CXSVProbeConfiguration& source)
    : CProbeDrop(application), CFrequencyProbeDrop(application, source.CloneXSV()) {}

CXSVProbeDrop::~CXSVProbeDrop() = default;

// Only the profile is rebuilt: telling the displays is the caller's (the drop's configuration command
// rebuilds and tells them itself).
bool CXSVProbeDrop::Configure() { return Rebuild(configuration->Configure()); }
bool CXSVProbeDrop::EditCoefficients() {
  CXSVProbeConfiguration& edited = *configuration;
  const auto settings = [&edited] {
    return std::array<double, 4>{edited.GetTerminalDepth(), edited.GetCustomCoefficient(0),
                                 edited.GetCustomCoefficient(1), edited.GetCustomCoefficient(2)};
  };
  const std::array<double, 4> before = settings();
  const bool accepted = edited.EditCoefficients();
  // Set Default changes the configuration at once, also when the dialog is cancelled: the profile is rebuilt
  // then too, else its depths would stay those of coefficients the drop and its messages no longer name.
  if (!accepted && settings() != before) Rebuild(true);
  return Rebuild(accepted);
}

bool CXSVProbeDrop::Rebuild(bool accepted) {
  if (accepted) processing.Reprocess();
  return accepted;
}

CElementFrame* CXSVProbeDrop::CreateFrame() {
  if (CElementFrame* frame = CreateRegisteredFrame(kFrameKind)) return frame;
  return CProbeDrop::CreateFrame();
}

CDataWrapper* CXSVProbeDrop::NewDataWrapper(int dataId) {
  return VerudUvizez::XSV::Wrappers::NewColumn(dataId == 20 ? 11 : dataId, processing.GetRecordQueue());
}

void CXSVProbeDrop::GetAttributeBool(int id, bool* out) {
  if (id == XSVAttribute::ProbeKindXSV || id == configuration->GetModel().modelId)
    *out = true;
  else
    CProbeDrop::GetAttributeBool(id, out);
}
