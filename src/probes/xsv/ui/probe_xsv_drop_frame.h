#pragma once
#include <QString>

#include "probes/frequency/ui/probe_frequency_drop_columns.h"
#include "probes/frequency/ui/probe_frequency_drop_frame.h"
#include "probes/xsv/probe_xsv_record.h"

class CXSVProbeDrop;
class CXSVProbeDropAcquisition;
class QAction;

// The table and menu of an XSV drop's view, stored and live: acquisition and drop time, depth (by the
// coefficients in use), frequency, sound velocity of the data mode, input and signal power.
class CXSVDropColumns : public CFrequencyDropColumnsBase<CXSVRecord> {
 public:
  using Drop = CXSVProbeDrop;
  using Acquisition = CXSVProbeDropAcquisition;

  CXSVDropColumns(TProbeDropFrame& frame, CXSVProbeDrop& drop);

  void AddMenuItems();
  void ShowDefaultGraph() { frame.ShowSoundVelocityGraph(); }
  int GetColumnCount() const { return 7; }
  QString GetColumnHeading(int column) const;
  QString GetCellText(int row, int column) const;
  QString GetReadoutCell(const CXSVRecord& record) const;
  static constexpr int kReadoutHeadingHeight = 19;
  static constexpr bool kReadoutHeadingsWrap = true;
  static constexpr bool kOpaqueReadouts = true;
  QString GetReadoutHeading() const { return frame.GetSoundVelocityHeading(); }

  QAction* N3 = nullptr;  // the separator before "Set Default Scaling"
  QAction* MenuGraphicalDisplayDefaultScaling = nullptr;
};

class TXSVProbeDropFrame : public TFrequencyProbeDropFrame<CXSVDropColumns> {
 public:
  using TFrequencyProbeDropFrame::TFrequencyProbeDropFrame;
};

// Stands for the XSV drop frame (TXSVProbeDropFrame) with the live parts added: its table and menu are the XSV
// drop frame's, taken through the CXSVDropColumns both share, and the state caption and exit button it adds
// are those every live drop frame of the program shares, so it derives from that shared live frame instead.
class TXSVProbeDropAcquisitionFrame : public TFrequencyProbeDropAcquisitionFrame<CXSVDropColumns> {
 public:
  using TFrequencyProbeDropAcquisitionFrame::TFrequencyProbeDropAcquisitionFrame;
};

// Registers the XSV drop views (frame kind "XSVProbeDrop").
void RegisterXSVProbeDropScreens();
