#pragma once
#include <QLabel>
#include <QString>

#include "probes/ui/probe_drop_frame.h"

class CXCPProbeDrop;
class CXCPProbeDropAcquisition;
class CXCPRecord;
class QAction;

// The table and menu items of an XCP drop's view, shared by the stored and the live view: times, depth, the
// two current components and their error, temperature, sound velocity, density, rotation and the three
// channel powers; the geomagnetic-field step, the graph choice and the ZR12A log.
class CXCPDropColumns {
 public:
  CXCPDropColumns(TProbeDropFrame& frame, CXCPProbeDrop& drop) : frame(frame), drop(drop) {}

  void AddMenuItems();
  int GetRecordCount() const;
  int GetColumnCount() const { return 13; }
  QString GetColumnHeading(int column) const;
  QString GetCellText(int row, int column) const;
  QString GetCell(const CXCPRecord& record, int column) const;
  // The save dialog (ZR12a data files only), then the log; the operator hears of a file that could not be
  // written.
  void SaveProbeDropToFile();
  // The graph of the checked item (the velocity graph when none is).
  void ShowDefaultGraph();

  QAction* MenuEditGeomagneticField = nullptr;
  QAction* MenuGraphicalDisplayDefaultScaling = nullptr;
  // Velocity and Temperature, Velocity, Temperature, Frequency Rotation, Sound Velocity, Density.
  QAction* MenuGraphicalDisplay[6] = {};

 private:
  TProbeDropFrame& frame;
  CXCPProbeDrop& drop;
};

class TXCPProbeDropFrame : public TProbeDropFrame {
 public:
  explicit TXCPProbeDropFrame(CXCPProbeDrop& drop, QWidget* parent = nullptr);
  int GetRecordCount() override { return columns.GetRecordCount(); }
  int GetColumnCount() override { return columns.GetColumnCount(); }
  QString GetColumnHeading(int column) override { return columns.GetColumnHeading(column); }
  QString GetCellText(int row, int column) override { return columns.GetCellText(row, column); }
  void SaveProbeDropToFile() override { columns.SaveProbeDropToFile(); }
  void ShowDefaultGraph() override { columns.ShowDefaultGraph(); }
  CXCPDropColumns& GetColumns() { return columns; }

 private:
  CXCPDropColumns columns;
};

// The live view: the XCP table with large read-outs of the newest record (rotation, depth, temperature, the
// two velocities and the three channel powers, a power red when its raw signal is at or below the
// configured level). Stands for the XCP drop frame (TXCPProbeDropFrame) with the live parts added: its table
// and menu are the XCP drop frame's, taken through the CXCPDropColumns both share, and the state caption and
// exit button it adds are those every live drop frame of the program shares, so it derives from that shared
// live frame instead.
class TXCPProbeDropAcquisitionFrame : public TProbeDropAcquisitionFrame {
 public:
  explicit TXCPProbeDropAcquisitionFrame(CXCPProbeDropAcquisition& acquisition, QWidget* parent = nullptr);
  int GetRecordCount() override { return columns.GetRecordCount(); }
  int GetColumnCount() override { return columns.GetColumnCount(); }
  QString GetColumnHeading(int column) override { return columns.GetColumnHeading(column); }
  QString GetCellText(int row, int column) override { return columns.GetCellText(row, column); }
  void SaveProbeDropToFile() override { columns.SaveProbeDropToFile(); }
  void ShowDefaultGraph() override { columns.ShowDefaultGraph(); }
  void OnNewData() override;
  void Refresh() override;
  CXCPDropColumns& GetColumns() { return columns; }

  QLabel* LabelRotationLabel = nullptr;
  QLabel* LabelRotation = nullptr;
  QLabel* LabelDepthLabel = nullptr;
  QLabel* LabelDepth = nullptr;
  QLabel* LabelTemperatureLabel = nullptr;
  QLabel* LabelTemperature = nullptr;
  QLabel* LabelVelocityNorthSouthLabel = nullptr;
  QLabel* LabelVelocityNorthSouth = nullptr;
  QLabel* LabelVelocityEastWestLabel = nullptr;
  QLabel* LabelVelocityEastWest = nullptr;
  QLabel* LabelChannelPowerTemperatureLabel = nullptr;
  QLabel* LabelChannelPowerTemperature = nullptr;
  QLabel* LabelChannelPowerEFieldLabel = nullptr;
  QLabel* LabelChannelPowerEField = nullptr;
  QLabel* LabelChannelPowerHFieldLabel = nullptr;
  QLabel* LabelChannelPowerHField = nullptr;

 private:
  void UpdateLivePanel();

  CXCPProbeDropAcquisition& xcpAcquisition;
  CXCPDropColumns columns;
};

// Registers the XCP drop views (frame kind "XCPProbeDrop").
void RegisterXCPProbeDropScreens();
