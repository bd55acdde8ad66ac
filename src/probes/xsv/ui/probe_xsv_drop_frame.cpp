/*
 * Fills the table and readout of an XSV drop's view and chooses the frame that shows a drop.
 * Headings and cells come from two switches over the same column numbers, 0 to 6, so a change to
 * one must be matched in the other and in GetColumnCount. The shared frequency columns supply the
 * cells, except sound velocity, which GetReadoutCell works out for both column 4 and the readout.
 */
#include "probes/xsv/ui/probe_xsv_drop_frame.h"

#include <QMenu>

#include "framework/screen_registry.h"
#include "probes/xsv/probe_xsv_drop.h"

CXSVDropColumns::CXSVDropColumns(TProbeDropFrame& frame, CXSVProbeDrop& drop)
    : CFrequencyDropColumnsBase(frame, drop.GetXSVProcessing().GetRecordQueue()) {}

void CXSVDropColumns::AddMenuItems() {
  N3 = frame.PopupMenu->addSeparator();
  MenuGraphicalDisplayDefaultScaling = frame.AddDefaultScalingItem();
}

// Acquisition and drop time, depth, frequency, sound velocity, input and signal power.
QString CXSVDropColumns::GetColumnHeading(int column) const {
  switch (column) {
    case 0: return GetHeading(Shared::AcquisitionTime);
    case 1: return GetHeading(Shared::DropTime);
    case 2: return GetHeading(Shared::Depth);
    case 3: return GetHeading(Shared::Frequency);
    case 4: return frame.GetSoundVelocityHeading();
    case 5: return GetHeading(Shared::InputPower);
    case 6: return GetHeading(Shared::SignalPower);
    default: return {};
  }
}

QString CXSVDropColumns::GetReadoutCell(const CXSVRecord& r) const {
  // The text is formatted before Missing runs, so the formatter also receives velocities that
  // count as missing.
  const double v = ValueByDataMode(frame, r.GetSoundVelocity(), r.GetSoundVelocityNoiseReduced(),
                                   r.GetSoundVelocityAveraged());
  return Missing(v, frame.FormatSoundVelocityCell(v));
}

QString CXSVDropColumns::GetCellText(int row, int column) const {
  const CXSVRecord* r = GetRow(row);
  if (r == nullptr) return {};
  switch (column) {
    case 0: return GetCell(*r, Shared::AcquisitionTime);
    case 1: return GetCell(*r, Shared::DropTime);
    case 2: return GetCell(*r, Shared::Depth);
    case 3: return GetCell(*r, Shared::Frequency);
    case 4: return GetReadoutCell(*r);
    case 5: return GetCell(*r, Shared::InputPower);
    case 6: return GetCell(*r, Shared::SignalPower);
    default: return {};
  }
}

void RegisterXSVProbeDropScreens() {
  CScreenRegistry::RegisterFrame(CXSVProbeDrop::kFrameKind, [](CSystemElement* element) -> CElementFrame* {
    TProbeDropFrame* frame = nullptr;
    // The live class is tested first, so an element that matches both casts gets the live frame.
    if (auto* acquisition = dynamic_cast<CXSVProbeDropAcquisition*>(element))
      frame = new TXSVProbeDropAcquisitionFrame(*acquisition);
    else if (auto* drop = dynamic_cast<CXSVProbeDrop*>(element))
      frame = new TXSVProbeDropFrame(*drop);
    // An element of neither class leaves the frame null, and null is returned.
    if (frame) frame->Refresh();
    return frame;
  });
}
