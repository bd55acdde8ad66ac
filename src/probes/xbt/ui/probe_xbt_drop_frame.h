#pragma once
#include <QLabel>
#include <QString>

#include "probes/ui/probe_drop_frame.h"

class CXBTModelProbeDrop;
class CXBTProbeDropAcquisition;
class CXBTRecord;
class QAction;
class QMenu;

// The columns, cells and calibration menus of an XBT drop's table, shared by the stored and the live view.
// CalibrationMode: 1 uncalibrated data, 2 calibrated data, 3 both. It stands for the TXBTProbeDropFrame part
// of the live view: that view derives from the live base view (see TProbeDropAcquisitionFrame), so what the
// stored XBT view adds lives here once and both views hold it.
class CXBTDropColumns {
 public:
  CXBTDropColumns(TProbeDropFrame& frame, CXBTModelProbeDrop& drop) : frame(frame), drop(drop) {}

  // The thermistor and data items of the view's menu.
  void AddMenuItems();
  int GetRecordCount() const;
  int GetColumnCount() const { return calibrationMode == 3 ? 9 : 7; }
  QString GetColumnHeading(int column) const;
  QString GetCellText(int row, int column) const;
  QString GetAcquisitionTimeCell(const CXBTRecord& record) const;
  QString GetDropTimeCell(const CXBTRecord& record) const;
  QString GetDepthCell(const CXBTRecord& record) const;
  QString GetResistanceCell(const CXBTRecord& record) const;
  QString GetCalibratedResistanceCell(const CXBTRecord& record) const;
  QString GetTemperatureCell(const CXBTRecord& record) const;
  QString GetCalibratedTemperatureCell(const CXBTRecord& record) const;
  QString GetSoundVelocityCell(const CXBTRecord& record) const;
  QString GetDensityCell(const CXBTRecord& record) const;
  static QString GetCalibratedResistanceHeading() { return QStringLiteral("Resistance Calibrated (ohms)"); }
  QString GetCalibratedTemperatureHeading() const;
  void SetCalibrationMode(int mode);
  void SetCalibrationModeUncalibrated() { SetCalibrationMode(1); }
  void SetCalibrationModeCalibrated() { SetCalibrationMode(2); }
  void SetCalibrationModeBoth() { SetCalibrationMode(3); }
  int GetCalibrationMode() const { return calibrationMode; }
  bool IsCalibrationModeUncalibrated() const { return calibrationMode == 1; }
  bool IsCalibrationModeCalibrated() const { return calibrationMode == 2; }
  bool IsCalibrationModeBoth() const { return calibrationMode == 3; }
  bool IsEnhancedGreyKelp() const;

  QAction* EditThermistorCharacterization = nullptr;
  QMenu* MenuDataInGraphicalDisplay = nullptr;
  QAction* MenuGraphicalDisplayTemperature = nullptr;
  QAction* MenuGraphicalDisplaySoundVelocity = nullptr;
  QAction* MenuGraphicalDisplayDensity = nullptr;
  QAction* MenuGraphicalDisplayDefaultScaling = nullptr;
  QAction* MenuDisplayUncalibratedData = nullptr;
  QAction* MenuDisplayCalibratedData = nullptr;
  QAction* MenuDisplayBothCalData = nullptr;

 private:
  enum Quantity { None, AcquisitionTime, DropTime, Depth, Resistance, ResistanceCal, Temperature, TemperatureCal,
                  SoundVelocity, Density };
  Quantity ColumnQuantity(int column) const;
  QString Missing(double value, QString text) const;

  TProbeDropFrame& frame;
  CXBTModelProbeDrop& drop;
  int calibrationMode = 1;
};

// The view of a stored XBT drop.
class TXBTProbeDropFrame : public TProbeDropFrame {
 public:
  explicit TXBTProbeDropFrame(CXBTModelProbeDrop& drop, QWidget* parent = nullptr);
  void SaveProbeDropToFile() override {}
  int GetRecordCount() override { return columns.GetRecordCount(); }
  int GetColumnCount() override { return columns.GetColumnCount(); }
  QString GetColumnHeading(int column) override { return columns.GetColumnHeading(column); }
  QString GetCellText(int row, int column) override { return columns.GetCellText(row, column); }
  // The graph of the checked "Graphical Display" item.
  void ShowDefaultGraph() override { ShowCheckedGraph(); }
  CXBTDropColumns& GetColumns() { return columns; }

 private:
  CXBTDropColumns columns;
};

// The view of a live XBT drop: the stored view's table with the state bar, the exit button and large
// readouts of the newest record's depth and temperature (and calibrated temperature for Enhanced Grey Kelp).
class TXBTProbeDropAcquisitionFrame : public TProbeDropAcquisitionFrame {
 public:
  explicit TXBTProbeDropAcquisitionFrame(CXBTProbeDropAcquisition& acquisition, QWidget* parent = nullptr);
  int GetRecordCount() override { return columns.GetRecordCount(); }
  int GetColumnCount() override { return columns.GetColumnCount(); }
  QString GetColumnHeading(int column) override { return columns.GetColumnHeading(column); }
  QString GetCellText(int row, int column) override { return columns.GetCellText(row, column); }
  QString GetVerifyingLaunchText(CProbeDropAcquisition& acquisition) override;
  void ShowDefaultGraph() override { ShowCheckedGraph(); }
  void OnNewData() override;
  void Refresh() override;
  CXBTDropColumns& GetColumns() { return columns; }

  QLabel* LabelDepthLabel = nullptr;
  QLabel* LabelDepth;
  QLabel* LabelTemperatureLabel;
  QLabel* LabelTemperature;
  QLabel* LabelTemperatureCalLabel;
  QLabel* LabelTemperatureCal;

 private:
  void UpdateLiveValues();

  CXBTProbeDropAcquisition& xbtAcquisition;
  CXBTDropColumns columns;
};

// Registers the XBT drop views (frame kind "XBTProbeDrop").
void RegisterXBTProbeDropScreens();
