#include "probes/xbtair/probe_xbtair_drop.h"

#include "dropfiles/probe_drop_file.h"
#include "probes/xbtair/probe_xbtair_record_wrappers.h"
#include "units/units_length.h"

CXBTAirProbeDrop::CXBTAirProbeDrop(CVerudUvizezApplication* application, const CXBTAirProbeConfiguration& source)
    : CProbeDrop(application), configuration(source.CloneXBTAir()), processing(*configuration) {}

CXBTAirProbeDrop::~CXBTAirProbeDrop() = default;

bool CXBTAirProbeDrop::Configure() {
  if (!configuration->Configure()) return false;
  processing.Reprocess();
  NotifyChanged();
  return true;
}

void CXBTAirProbeDrop::SetInformation(CProbeDropFile& reader) {
  CProbeDrop::SetInformation(reader);
  double depth = reader.GetTerminalDepth();
  double b = reader.GetDepthCoefficientB();
  double c = reader.GetDepthCoefficientC();
  if (!IsInvalidValue(depth) && !IsInvalidValue(b) && !IsInvalidValue(c)) {
    if (reader.UsesImperialUnits()) {
      const CFeet feet;
      depth = feet.ConvertToBase(depth);
      b = feet.ConvertToBase(b);
      c = feet.ConvertToBase(c);
    }
    configuration->SetCustomTerminalDepth(depth);
    configuration->SetCustomCoefficientB(b);
    configuration->SetCustomCoefficientC(c);
  }
  processing.LoadFromDropFile(reader);
  // A profile without launch has no duration: the launch time stays as the file gave it.
  const double duration = processing.GetDropDuration();
  if (!CXBTAirRecord::IsInvalid(duration)) information.SetLaunchTimeFromOffset(duration);
}

CElementFrame* CXBTAirProbeDrop::CreateFrame() {
  if (CElementFrame* frame = CreateRegisteredFrame(kFrameKind)) return frame;
  return CProbeDrop::CreateFrame();
}

CDataWrapper* CXBTAirProbeDrop::NewDataWrapper(int dataId) {
  return VerudUvizez::XBTAir::Wrappers::NewColumn(dataId, processing.GetRecordQueue());
}

CDataWrapper* CXBTAirProbeDrop::GetDataWrapper(int dataId) {
  auto found = columns.find(dataId);
  if (found != columns.end()) return found->second.get();
  CDataWrapper* column = NewDataWrapper(dataId);
  if (column == nullptr) return nullptr;
  columns.emplace(dataId, column);
  return column;
}

void CXBTAirProbeDrop::GetAttributeDouble(int id, double* out) {
  CXBTAirProbeConfiguration& c = *configuration;
  switch (id) {
    case XBTAirAttribute::FallRateCoefficientA: *out = c.GetFallRateCoefficientA(); break;
    case XBTAirAttribute::FallRateCoefficientA + 1: *out = c.GetFallRateCoefficientB(); break;
    case XBTAirAttribute::FallRateCoefficientA + 2: *out = c.GetFallRateCoefficientC(); break;
    case XBTAirAttribute::FallRateCoefficientA + 3: *out = 0.0; break;
    default: CProbeDrop::GetAttributeDouble(id, out);
  }
}

void CXBTAirProbeDrop::GetAttributeBool(int id, bool* out) {
  if (id == XBTAirAttribute::ProbeKindXBTAir)
    *out = true;
  else
    CProbeDrop::GetAttributeBool(id, out);
}
