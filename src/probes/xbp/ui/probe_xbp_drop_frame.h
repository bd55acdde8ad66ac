#pragma once
#include <QLabel>
#include <QString>

#include "probes/ui/probe_drop_frame.h"

class CXBPProbeDrop;
class CXBPProbeDropAcquisition;
class CXBPRecord;
class QAction;
class QPushButton;

// The table and menu items of an XBP drop's view over its reduced records, shared by the stored and the
// live view: acquisition time, drop time, depth by the configured equation and deceleration. It stands for
// the TXBPProbeDropFrame part of the live view, whose base is the live base view (see
// TProbeDropAcquisitionFrame).
class CXBPDropColumns {
 public:
  CXBPDropColumns(TProbeDropFrame& frame, CXBPProbeDrop& drop) : frame(frame), drop(drop) {}

  void AddMenuItems();
  int GetRecordCount() const;
  int GetColumnCount() const { return 4; }
  QString GetColumnHeading(int column) const;
  QString GetCellText(int row, int column) const;
  QString GetCell(const CXBPRecord& record, int column) const;
  QString GetAcquisitionTimeText(int row) const;
  void MenuEditProbeConfigurationClick();

  QAction* MenuEditProbeCalibration = nullptr;
  QAction* MenuGraphicalDisplayDefaultScaling = nullptr;

 private:
  TProbeDropFrame& frame;
  CXBPProbeDrop& drop;
};

class TXBPProbeDropFrame : public TProbeDropFrame {
 public:
  explicit TXBPProbeDropFrame(CXBPProbeDrop& drop, QWidget* parent = nullptr);
  int GetRecordCount() override { return columns.GetRecordCount(); }
  int GetColumnCount() override { return columns.GetColumnCount(); }
  QString GetColumnHeading(int column) override { return columns.GetColumnHeading(column); }
  QString GetCellText(int row, int column) override { return columns.GetCellText(row, column); }
  QString GetAcquisitionTimeText(int row) override { return columns.GetAcquisitionTimeText(row); }
  void ShowDefaultGraph() override { ShowXBPDecelerationGraph(); }
  CXBPDropColumns& GetColumns() { return columns; }

 private:
  CXBPDropColumns columns;
};

// The live view: the XBP table with large read-outs of the newest reduced record's depth and deceleration,
// and "Start Probe Drop", the operator's launch. The button stays usable until a launch was set: pressed
// before any sample came, it sets nothing and may be pressed again.
// It stands for the XBP drop view made live: the live views' shared base gives it the state bar and the exit
// button, and the XBP table and menu items come from the same CXBPDropColumns as the stored view's, since a
// Qt widget class takes one widget base.
class TXBPProbeDropAcquisitionFrame : public TProbeDropAcquisitionFrame {
 public:
  explicit TXBPProbeDropAcquisitionFrame(CXBPProbeDropAcquisition& acquisition, QWidget* parent = nullptr);
  int GetRecordCount() override { return columns.GetRecordCount(); }
  int GetColumnCount() override { return columns.GetColumnCount(); }
  QString GetColumnHeading(int column) override { return columns.GetColumnHeading(column); }
  QString GetCellText(int row, int column) override { return columns.GetCellText(row, column); }
  QString GetAcquisitionTimeText(int row) override { return columns.GetAcquisitionTimeText(row); }
  void ShowDefaultGraph() override { ShowXBPDecelerationGraph(); }
  void OnNewData() override;
  void Refresh() override;
  void SpeedButtonStartDropClick();
  CXBPDropColumns& GetColumns() { return columns; }

  QLabel* LabelDepthLabel = nullptr;
  QLabel* LabelDepth = nullptr;
  QLabel* LabelDecelerationLabel = nullptr;
  QLabel* LabelDeceleration = nullptr;
  QPushButton* SpeedButtonStartDrop = nullptr;

 protected:
  // The start button sits left of the exit button; the state text keeps clear of both.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateReadouts();

  CXBPProbeDropAcquisition& xbpAcquisition;
  CXBPDropColumns columns;
};

// Registers the XBP drop views (frame kind "XBPProbeDrop").
void RegisterXBPProbeDropScreens();
