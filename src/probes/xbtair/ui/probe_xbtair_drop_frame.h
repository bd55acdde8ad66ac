#pragma once
#include <QString>

#include "probes/frequency/ui/probe_frequency_drop_columns.h"
#include "probes/frequency/ui/probe_frequency_drop_frame.h"
#include "probes/xbtair/probe_xbtair_record.h"

class CXBTAirProbeDrop;
class CXBTAirProbeDropAcquisition;
class QAction;
class QMenu;

// The table and menus of an air-launched XBT drop's view, stored and live: acquisition and drop time,
// depth (by the coefficients in use), frequency, temperature, sound velocity and density of the data mode;
// the graph of temperature, sound velocity or density.
class CXBTAirDropColumns : public CFrequencyDropColumnsBase<CXBTAirRecord> {
 public:
  using Drop = CXBTAirProbeDrop;
  using Acquisition = CXBTAirProbeDropAcquisition;

  CXBTAirDropColumns(TProbeDropFrame& frame, CXBTAirProbeDrop& drop);

  void AddMenuItems();
  void ShowDefaultGraph() { frame.ShowCheckedGraph(); }
  int GetColumnCount() const { return 7; }
  QString GetColumnHeading(int column) const;
  QString GetCellText(int row, int column) const;
  QString GetReadoutCell(const CXBTAirRecord& record) const;
  static constexpr int kReadoutHeadingHeight = 16;
  static constexpr bool kReadoutHeadingsWrap = false;
  static constexpr bool kOpaqueReadouts = false;
  QString GetReadoutHeading() const { return frame.GetTemperatureHeading(); }

  QMenu* MenuGraphicalDisplay = nullptr;
  QAction* MenuGraphicalDisplayDefaultScaling = nullptr;
};

class TXBTAirProbeDropFrame : public TFrequencyProbeDropFrame<CXBTAirDropColumns> {
 public:
  using TFrequencyProbeDropFrame::TFrequencyProbeDropFrame;
};

// It stands for the air-launched XBT drop view made live: the live views' shared base gives it the state bar
// and the exit button, and the table and menu items come from the same CXBTAirDropColumns as the stored
// view's, since a Qt widget class takes one widget base.
class TXBTAirProbeDropAcquisitionFrame : public TFrequencyProbeDropAcquisitionFrame<CXBTAirDropColumns> {
 public:
  using TFrequencyProbeDropAcquisitionFrame::TFrequencyProbeDropAcquisitionFrame;
};

// Registers the air-launched XBT drop views (frame kind "XBTAirProbeDrop") and its configuration dialog.
void RegisterXBTAirProbeScreens();
