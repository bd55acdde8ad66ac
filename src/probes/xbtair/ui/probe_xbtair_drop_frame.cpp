#include "probes/xbtair/ui/probe_xbtair_drop_frame.h"

#include "framework/screen_registry.h"
#include "probes/xbt/ui/probe_xbt_configuration_form.h"
#include "probes/xbtair/probe_xbtair_drop.h"

void CXBTAirDropColumns::AddMenuItems() {
  TProbeDropFrame* view = &frame;
  MenuGraphicalDisplay = frame.AddGraphMenu(
      QStringLiteral("Graphical Display"),
      {{QStringLiteral("Temperature"), [view] { view->ShowTemperatureGraph(); }},
       {QStringLiteral("Sound Velocity"), [view] { view->ShowSoundVelocityGraph(); }},
       {QStringLiteral("Density"), [view] { view->ShowDensityGraph(); }}});
  MenuGraphicalDisplayDefaultScaling = frame.AddDefaultScalingItem();
}

int CXBTAirDropColumns::GetRecordCount() const {
  return static_cast<int>(drop.GetXBTAirProcessing().GetRecordQueue().size());
}

QString CXBTAirDropColumns::GetColumnHeading(int column) const {
  switch (column) {
    case 0: return frame.GetAcquisitionTimeHeading();
    case 1: return frame.GetDropTimeHeading();
    case 2: return frame.GetDepthHeading();
    case 3: return frame.GetFrequencyHeading();
    case 4: return frame.GetTemperatureHeading();
    case 5: return frame.GetSoundVelocityHeading();
    case 6: return frame.GetDensityHeading();
    case 7: return frame.GetInputPowerHeading();
    case 8: return frame.GetSignalPowerHeading();
    default: return {};
  }
}

QString CXBTAirDropColumns::Missing(double value, const QString& text) const {
  return CXBTAirRecord::IsInvalid(value) ? frame.missingText : text;
}

const CXBTAirRecord* CXBTAirDropColumns::GetNewestRecord() const {
  const auto& records = drop.GetXBTAirProcessing().GetRecordQueue();
  return records.empty() ? nullptr : &records.back();
}

QString CXBTAirDropColumns::GetDepthCell(const CXBTAirRecord& r) const {
  if (!r.HasDropIndex()) return frame.missingText;
  return Missing(r.GetDepthCustom(), frame.FormatDepthCell(r.GetDepthCustom()));
}

QString CXBTAirDropColumns::GetReadoutCell(const CXBTAirRecord& r) const {
  const double t = ValueByDataMode(frame, r.GetTemperature(), r.GetTemperatureNoiseReduced(), r.GetTemperatureAveraged());
  return Missing(t, frame.FormatTemperatureCell(t));
}

QString CXBTAirDropColumns::GetCellText(int row, int column) const {
  const auto& records = drop.GetXBTAirProcessing().GetRecordQueue();
  if (row < 0 || static_cast<std::size_t>(row) >= records.size()) return {};
  const CXBTAirRecord& r = records[static_cast<std::size_t>(row)];
  const bool averaged = frame.IsDataModeAveraged();
  switch (column) {
    case 0: return Missing(r.GetAcquisitionTime(), TProbeDropFrame::FormatTime1(r.GetAcquisitionTime()));
    case 1:
      if (!r.HasDropIndex()) return frame.missingText;
      return Missing(r.GetDropTime(), TProbeDropFrame::FormatTime1(r.GetDropTime()));
    case 2: return GetDepthCell(r);
    case 3: return Missing(r.GetFrequency(), frame.FormatFrequencyCell(r.GetFrequency()));
    case 4: return GetReadoutCell(r);
    case 5: {
      const double v = averaged ? r.GetSoundVelocityAveraged() : r.GetSoundVelocity();
      return Missing(v, frame.FormatSoundVelocityCell(v));
    }
    case 6: {
      const double v = averaged ? r.GetDensityAveraged() : r.GetDensity();
      return Missing(v, frame.FormatDensityCell(v));
    }
    case 7: return Missing(r.GetInputPower(), TProbeDropFrame::FormatValue1(r.GetInputPower()));
    case 8: return Missing(r.GetSignalPower(), TProbeDropFrame::FormatValue1(r.GetSignalPower()));
    default: return {};
  }
}

void RegisterXBTAirProbeScreens() {
  CScreenRegistry::RegisterFrame(CXBTAirProbeDrop::kFrameKind, [](CSystemElement* element) -> CElementFrame* {
    TProbeDropFrame* frame = nullptr;
    if (auto* acquisition = dynamic_cast<CXBTAirProbeDropAcquisition*>(element))
      frame = new TXBTAirProbeDropAcquisitionFrame(*acquisition);
    else if (auto* drop = dynamic_cast<CXBTAirProbeDrop*>(element))
      frame = new TXBTAirProbeDropFrame(*drop);
    if (frame) frame->Refresh();
    return frame;
  });
  CXBTAirProbeConfiguration::SetEditor([](CXBTProbeConfiguration& configuration, bool readOnly) {
    TXBTProbeConfigurationForm form(configuration);
    return readOnly ? form.ExecuteReadOnly() : form.ExecuteEdit();
  });
}
