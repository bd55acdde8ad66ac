#pragma once
#include <QLabel>
#include <QString>

#include "probes/ui/probe_drop_frame.h"

class CXCTDTSKProbeDrop;
class CXCTDTSKProbeDropAcquisition;
class CXCTDTSKRecord;
class QAction;
class QMenu;
class QPushButton;

// The table, menus and debug-file command of an XCTD drop's view, shared by the stored and the live view.
class CXCTDDropColumns {
 public:
  static constexpr int kMinimumRecords = 100;

  CXCTDDropColumns(TProbeDropFrame& frame, CXCTDTSKProbeDrop& drop) : frame(frame), drop(drop) {}

  void AddMenuItems();
  // The records, or none while fewer than 100 have been made.
  int GetRecordCount() const;
  int GetColumnCount() const { return 8; }
  QString GetColumnHeading(int column) const;
  QString GetCellText(int row, int column) const;
  QString GetDepthCell(const CXCTDTSKRecord& record) const;
  QString GetTemperatureCell(const CXCTDTSKRecord& record) const;
  QString GetConductivityCell(const CXCTDTSKRecord& record) const;
  // The save dialog, then the debug file; the operator hears of a file that could not be written.
  void SaveProbeDropToFile();

  QAction* MenuEditProbeCalibration = nullptr;
  // Temperature and conductivity (ticked at first), temperature, conductivity, sound velocity, density and
  // salinity, each against depth.
  QMenu* MenuGraphicalDisplay = nullptr;
  QAction* MenuGraphicalDisplayDefaultScaling = nullptr;

 private:
  QString Missing(double value, const QString& text) const;

  TProbeDropFrame& frame;
  CXCTDTSKProbeDrop& drop;
};

class TXCTDTSKProbeDropFrame : public TProbeDropFrame {
 public:
  explicit TXCTDTSKProbeDropFrame(CXCTDTSKProbeDrop& drop, QWidget* parent = nullptr);
  void SaveProbeDropToFile() override { columns.SaveProbeDropToFile(); }
  int GetRecordCount() override { return columns.GetRecordCount(); }
  int GetColumnCount() override { return columns.GetColumnCount(); }
  QString GetColumnHeading(int column) override { return columns.GetColumnHeading(column); }
  QString GetCellText(int row, int column) override { return columns.GetCellText(row, column); }
  // The graph of the ticked "Graphical Display" item.
  void ShowDefaultGraph() override { ShowCheckedGraph(); }
  CXCTDDropColumns& GetColumns() { return columns; }

 private:
  CXCTDDropColumns columns;
};

// The live view: the XCTD drop view with large readouts of the newest record, the record and word counts,
// the launch timer of ship drops, the manual launch of air drops, the state bar and the exit button.
class TXCTDTSKProbeDropAcquisitionFrame : public TXCTDTSKProbeDropFrame {
 public:
  explicit TXCTDTSKProbeDropAcquisitionFrame(CXCTDTSKProbeDropAcquisition& acquisition, QWidget* parent = nullptr);
  void OnNewData() override;
  void Refresh() override;
  void ButtonLaunchClick();
  CExitButtonHandler& GetExitButtonHandler() { return exitButton; }

  QLabel* LabelRecordCountLabel = nullptr;
  QLabel* LabelRecordCount = nullptr;
  QLabel* LabelDepthLabel = nullptr;
  QLabel* LabelDepth = nullptr;
  QLabel* LabelTemperatureLabel = nullptr;
  QLabel* LabelTemperature = nullptr;
  QLabel* LabelConductivityLabel = nullptr;
  QLabel* LabelConductivity = nullptr;
  QLabel* LabelLaunchTimerLabel = nullptr;
  QLabel* LabelLaunchTimer = nullptr;
  QPushButton* ButtonLaunch = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateAcquisitionPanel();
  void PlaceLaunchButton();

  CExitButtonHandler exitButton;
  CXCTDTSKProbeDropAcquisition& xctdAcquisition;
};

// Registers the XCTD drop views (frame kind "XCTDProbeDrop").
void RegisterXCTDProbeDropScreens();
