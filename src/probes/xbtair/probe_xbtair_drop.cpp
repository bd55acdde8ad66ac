#include "probes/xbtair/probe_xbtair_drop.h"

#include "probes/xbtair/probe_xbtair_record_wrappers.h"

CXBTAirProbeDrop::CXBTAirProbeDrop(CVerudUvizezApplication* application, const CXBTAirProbeConfiguration& source)
    : CProbeDrop(application), CFrequencyProbeDrop(application, source.CloneXBTAir()) {}

CXBTAirProbeDrop::~CXBTAirProbeDrop() = default;


CElementFrame* CXBTAirProbeDrop::CreateFrame() {
  if (CElementFrame* frame = CreateRegisteredFrame(kFrameKind)) return frame;
  return CProbeDrop::CreateFrame();
}

CDataWrapper* CXBTAirProbeDrop::NewDataWrapper(int dataId) {
  return VerudUvizez::XBTAir::Wrappers::NewColumn(dataId, processing.GetRecordQueue());
}

void CXBTAirProbeDrop::GetAttributeBool(int id, bool* out) {
  if (id == XBTAirAttribute::ProbeKindXBTAir)
    *out = true;
  else
    CProbeDrop::GetAttributeBool(id, out);
}
