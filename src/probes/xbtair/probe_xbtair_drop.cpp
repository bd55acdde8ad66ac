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

// The salinity the sound velocities were computed with: left unanswered, the file's header would call it
// missing and its sound velocities could not be told from the salinity behind them.
void CXBTAirProbeDrop::GetAttributeDouble(int id, double* out) {
  if (id == XBTAirAttribute::Salinity)
    *out = configuration->GetSalinity();
  else
    CFrequencyProbeDrop::GetAttributeDouble(id, out);
}

void CXBTAirProbeDrop::GetAttributeBool(int id, bool* out) {
  if (id == XBTAirAttribute::ProbeKindXBTAir)
    *out = true;
  else
    CProbeDrop::GetAttributeBool(id, out);
}
