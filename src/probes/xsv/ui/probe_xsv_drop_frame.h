#pragma once
#include <QString>

#include "probes/frequency/ui/probe_frequency_drop_frame.h"

class CXSVProbeDrop;
class CXSVProbeDropAcquisition;
class CXSVRecord;
class QAction;

// The table and menu of an XSV drop's view, stored and live: acquisition and drop time, depth (by the
// coefficients in use), frequency, sound velocity of the data mode, input and signal power.
class CXSVDropColumns {
 public:
  using Drop = CXSVProbeDrop;
  using Acquisition = CXSVProbeDropAcquisition;

  CXSVDropColumns(TProbeDropFrame& frame, CXSVProbeDrop& drop) : frame(frame), drop(drop) {}

  void AddMenuItems();
  void ShowDefaultGraph() { frame.ShowSoundVelocityGraph(); }
  int GetRecordCount() const;
  int GetColumnCount() const { return 7; }
  QString GetColumnHeading(int column) const;
  QString GetCellText(int row, int column) const;
  const CXSVRecord* GetNewestRecord() const;
  QString GetDepthCell(const CXSVRecord& record) const;
  QString GetReadoutCell(const CXSVRecord& record) const;
  QString GetReadoutHeading() const { return frame.GetSoundVelocityHeading(); }

  QAction* MenuGraphicalDisplayDefaultScaling = nullptr;

 private:
  QString Missing(double value, const QString& text) const;

  TProbeDropFrame& frame;
  CXSVProbeDrop& drop;
};

class TXSVProbeDropFrame : public TFrequencyProbeDropFrame<CXSVDropColumns> {
 public:
  using TFrequencyProbeDropFrame::TFrequencyProbeDropFrame;
};

class TXSVProbeDropAcquisitionFrame : public TFrequencyProbeDropAcquisitionFrame<CXSVDropColumns> {
 public:
  using TFrequencyProbeDropAcquisitionFrame::TFrequencyProbeDropAcquisitionFrame;
};

// Registers the XSV drop views (frame kind "XSVProbeDrop").
void RegisterXSVProbeDropScreens();
