#include "probes/xsv/ui/probe_xsv_drop_frame.h"

#include "framework/screen_registry.h"
#include "probes/xsv/probe_xsv_drop.h"

void CXSVDropColumns::AddMenuItems() { MenuGraphicalDisplayDefaultScaling = frame.AddDefaultScalingItem(); }

int CXSVDropColumns::GetRecordCount() const { return static_cast<int>(drop.GetXSVProcessing().GetRecordQueue().size()); }

QString CXSVDropColumns::GetColumnHeading(int column) const {
  switch (column) {
    case 0: return frame.GetAcquisitionTimeHeading();
    case 1: return frame.GetDropTimeHeading();
    case 2: return frame.GetDepthHeading();
    case 3: return frame.GetFrequencyHeading();
    case 4: return frame.GetSoundVelocityHeading();
    case 5: return frame.GetInputPowerHeading();
    case 6: return frame.GetSignalPowerHeading();
    default: return {};
  }
}

QString CXSVDropColumns::Missing(double value, const QString& text) const {
  return CXSVRecord::IsInvalid(value) ? frame.missingText : text;
}

const CXSVRecord* CXSVDropColumns::GetNewestRecord() const {
  const auto& records = drop.GetXSVProcessing().GetRecordQueue();
  return records.empty() ? nullptr : &records.back();
}

QString CXSVDropColumns::GetDepthCell(const CXSVRecord& r) const {
  if (!r.HasDropIndex()) return frame.missingText;
  return Missing(r.GetDepthCustom(), frame.FormatDepthCell(r.GetDepthCustom()));
}

QString CXSVDropColumns::GetReadoutCell(const CXSVRecord& r) const {
  const double v = ValueByDataMode(frame, r.GetSoundVelocity(), r.GetSoundVelocityNoiseReduced(),
                                   r.GetSoundVelocityAveraged());
  return Missing(v, frame.FormatSoundVelocityCell(v));
}

QString CXSVDropColumns::GetCellText(int row, int column) const {
  const auto& records = drop.GetXSVProcessing().GetRecordQueue();
  if (row < 0 || static_cast<std::size_t>(row) >= records.size()) return {};
  const CXSVRecord& r = records[static_cast<std::size_t>(row)];
  switch (column) {
    case 0: return Missing(r.GetAcquisitionTime(), TProbeDropFrame::FormatTime1(r.GetAcquisitionTime()));
    case 1:
      if (!r.HasDropIndex()) return frame.missingText;
      return Missing(r.GetDropTime(), TProbeDropFrame::FormatTime1(r.GetDropTime()));
    case 2: return GetDepthCell(r);
    case 3: return Missing(r.GetFrequency(), frame.FormatFrequencyCell(r.GetFrequency()));
    case 4: return GetReadoutCell(r);
    case 5: return Missing(r.GetInputPower(), TProbeDropFrame::FormatValue1(r.GetInputPower()));
    case 6: return Missing(r.GetSignalPower(), TProbeDropFrame::FormatValue1(r.GetSignalPower()));
    default: return {};
  }
}

void RegisterXSVProbeDropScreens() {
  CScreenRegistry::RegisterFrame(CXSVProbeDrop::kFrameKind, [](CSystemElement* element) -> CElementFrame* {
    TProbeDropFrame* frame = nullptr;
    if (auto* acquisition = dynamic_cast<CXSVProbeDropAcquisition*>(element))
      frame = new TXSVProbeDropAcquisitionFrame(*acquisition);
    else if (auto* drop = dynamic_cast<CXSVProbeDrop*>(element))
      frame = new TXSVProbeDropFrame(*drop);
    if (frame) frame->Refresh();
    return frame;
  });
}
