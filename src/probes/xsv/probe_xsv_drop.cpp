#include "probes/xsv/probe_xsv_drop.h"

#include "dropfiles/probe_drop_file.h"
#include "probes/xsv/probe_xsv_record_wrappers.h"
#include "units/units_length.h"

CXSVProbeDrop::CXSVProbeDrop(CVerudUvizezApplication* application, const CXSVProbeConfiguration& source)
    : CProbeDrop(application), configuration(source.CloneXSV()), processing(*configuration) {}

CXSVProbeDrop::~CXSVProbeDrop() = default;

bool CXSVProbeDrop::Commit(bool accepted) {
  if (!accepted) return false;
  processing.Reprocess();
  NotifyChanged();
  return true;
}

bool CXSVProbeDrop::Configure() { return Commit(configuration->Configure()); }
bool CXSVProbeDrop::EditCoefficients() { return Commit(configuration->EditCoefficients()); }

void CXSVProbeDrop::SetInformation(CProbeDropFile& reader) {
  CProbeDrop::SetInformation(reader);
  double depth = reader.GetTerminalDepth();
  double b = reader.GetDepthCoefficientB();
  double c = reader.GetDepthCoefficientC();
  // All three or none: a drop file without its terminal depth keeps the model's fall rate too.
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
  if (!CXSVRecord::IsInvalid(duration)) information.SetLaunchTimeFromOffset(duration);
}

CElementFrame* CXSVProbeDrop::CreateFrame() {
  if (CElementFrame* frame = CreateRegisteredFrame(kFrameKind)) return frame;
  return CProbeDrop::CreateFrame();
}

CDataWrapper* CXSVProbeDrop::NewDataWrapper(int dataId) {
  return VerudUvizez::XSV::Wrappers::NewColumn(dataId == 20 ? 11 : dataId, processing.GetRecordQueue());
}

CDataWrapper* CXSVProbeDrop::GetDataWrapper(int dataId) {
  const int key = dataId == 20 ? 11 : dataId;  // the noise-reduced graph reads the plain sound velocity
  auto found = columns.find(key);
  if (found != columns.end()) return found->second.get();
  CDataWrapper* column = NewDataWrapper(key);
  if (column == nullptr) return nullptr;
  columns.emplace(key, column);
  return column;
}

void CXSVProbeDrop::GetAttributeDouble(int id, double* out) {
  if (id >= XSVAttribute::FallRateCoefficientA && id <= XSVAttribute::FallRateCoefficientA + 2) {
    const double coefficients[] = {configuration->GetFallRateCoefficientA(), configuration->GetFallRateCoefficientB(),
                                   configuration->GetFallRateCoefficientC()};
    *out = coefficients[id - XSVAttribute::FallRateCoefficientA];
  } else if (id == XSVAttribute::FallRateCoefficientA + 3) {
    *out = 0.0;
  } else {
    CProbeDrop::GetAttributeDouble(id, out);
  }
}

void CXSVProbeDrop::GetAttributeBool(int id, bool* out) {
  if (id == XSVAttribute::ProbeKindXSV || id == configuration->GetModel().modelId)
    *out = true;
  else
    CProbeDrop::GetAttributeBool(id, out);
}
