#include "probes/xsv/probe_xsv_drop.h"

#include "probes/xsv/probe_xsv_record_wrappers.h"

CXSVProbeDrop::CXSVProbeDrop(CVerudUvizezApplication* application, const CXSVProbeConfiguration& source)
    : CProbeDrop(application), CFrequencyProbeDrop(application, source.CloneXSV()) {}

CXSVProbeDrop::~CXSVProbeDrop() = default;

bool CXSVProbeDrop::Configure() { return Commit(configuration->Configure()); }
bool CXSVProbeDrop::EditCoefficients() { return Commit(configuration->EditCoefficients()); }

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
