/*
 * Supplies the table cells and menu items of the air-launched XBT drop views and registers how
 * those views are created. The columns object reads records from the drop's own queue and asks the
 * frame for headings, formats and the data mode. Stored and live views share it, so a change here
 * shows in both. The views and the configuration editor become available only once
 * RegisterXBTAirProbeScreens has run.
 */
#include "probes/xbtair/ui/probe_xbtair_drop_frame.h"

#include <QMenu>

#include "framework/screen_registry.h"
#include "probes/xbt/ui/probe_xbt_configuration_form.h"
#include "probes/xbtair/probe_xbtair_drop.h"

CXBTAirDropColumns::CXBTAirDropColumns(TProbeDropFrame& frame, CXBTAirProbeDrop& drop)
    : CFrequencyDropColumnsBase(frame, drop.GetXBTAirProcessing().GetRecordQueue()) {}

void CXBTAirDropColumns::AddMenuItems() {
  // The actions outlive this call, so they capture the frame's pointer by value and not a local
  // reference.
  TProbeDropFrame* view = &frame;
  frame.PopupMenu->addSeparator();
  MenuGraphicalDisplay = frame.AddGraphMenu(
      QStringLiteral("Graphical Display"),
      {{QStringLiteral("Temperature"), [view] { view->ShowTemperatureGraph(); }},
       {QStringLiteral("Sound Velocity"), [view] { view->ShowSoundVelocityGraph(); }},
       {QStringLiteral("Density"), [view] { view->ShowDensityGraph(); }}});
  MenuGraphicalDisplayDefaultScaling = frame.AddDefaultScalingItem();
}

// Acquisition and drop time, depth, frequency, temperature, sound velocity and density.
QString CXBTAirDropColumns::GetColumnHeading(int column) const {
  // These positions must agree with the cases in GetCellText and with GetColumnCount.
  switch (column) {
    case 0: return GetHeading(Shared::AcquisitionTime);
    case 1: return GetHeading(Shared::DropTime);
    case 2: return GetHeading(Shared::Depth);
    case 3: return GetHeading(Shared::Frequency);
    case 4: return frame.GetTemperatureHeading();
    case 5: return frame.GetSoundVelocityHeading();
    case 6: return frame.GetDensityHeading();
    default: return {};
  }
}

QString CXBTAirDropColumns::GetReadoutCell(const CXBTAirRecord& r) const {
  const double t = ValueByDataMode(frame, r.GetTemperature(), r.GetTemperatureNoiseReduced(), r.GetTemperatureAveraged());
  return Missing(t, frame.FormatTemperatureCell(t));
}

QString CXBTAirDropColumns::GetCellText(int row, int column) const {
  const CXBTAirRecord* r = GetRow(row);
  if (r == nullptr) return {};
  // Temperature has three variants, but sound velocity and density have two. Outside averaged mode
  // a sample refused by the noise test therefore still shows the sound velocity of its unfiltered
  // temperature, while its density is unset.
  const bool averaged = frame.IsDataModeAveraged();
  switch (column) {
    case 0: return GetCell(*r, Shared::AcquisitionTime);
    case 1: return GetCell(*r, Shared::DropTime);
    case 2: return GetCell(*r, Shared::Depth);
    case 3: return GetCell(*r, Shared::Frequency);
    case 4: return GetReadoutCell(*r);
    case 5: {
      const double v = averaged ? r->GetSoundVelocityAveraged() : r->GetSoundVelocity();
      return Missing(v, frame.FormatSoundVelocityCell(v));
    }
    case 6: {
      const double v = averaged ? r->GetDensityAveraged() : r->GetDensity();
      return Missing(v, frame.FormatDensityCell(v));
    }
    default: return {};
  }
}

void RegisterXBTAirProbeScreens() {
  CScreenRegistry::RegisterFrame(CXBTAirProbeDrop::kFrameKind, [](CSystemElement* element) -> CElementFrame* {
    TProbeDropFrame* frame = nullptr;
    // The live type is tested first, so an element that answers both casts gets the live view. One
    // that answers neither gives a null frame.
    if (auto* acquisition = dynamic_cast<CXBTAirProbeDropAcquisition*>(element))
      frame = new TXBTAirProbeDropAcquisitionFrame(*acquisition);
    else if (auto* drop = dynamic_cast<CXBTAirProbeDrop*>(element))
      frame = new TXBTAirProbeDropFrame(*drop);
    if (frame) frame->Refresh();
    return frame;
  });
  CXBTAirProbeConfiguration::SetEditor([](CXBTProbeConfiguration& configuration, bool readOnly) {
    // The XBT form serves this family too, editing the configuration through its
    // CXBTProbeConfiguration reference.
    TXBTProbeConfigurationForm form(configuration);
    return readOnly ? form.ExecuteReadOnly() : form.ExecuteEdit();
  });
}
