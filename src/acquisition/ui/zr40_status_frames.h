#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include "framework/ui/system_element_form.h"

class CZR40Impl;
class CZR40Ethernet;
class CZR40Manager;
class TLogFrame;

// The status of one unit: communication, self tests, task in progress, Run/Program switch, identity and XBT
// calibration on a "Status" tab, the unit's log on a "Log" tab. Every update reads the unit afresh.
class TZR40StatusFrame : public TSystemElementFrame {
  Q_OBJECT

 public:
  explicit TZR40StatusFrame(CZR40Impl* unit, QWidget* parent = nullptr);
  ~TZR40StatusFrame() override;

  virtual void UpdateStatus();
  void Refresh() override { UpdateStatus(); }
  void OnNewData() override { UpdateStatus(); }

  QTabWidget* PageControl;
  QWidget* TabSheetStatus;
  QWidget* TabSheetLog;
  QGroupBox* GroupBoxStatus;
  QLabel* ImageCommEnabledGood;
  QLabel* ImageCommEnabledBad;
  QLabel* ImageCommEstablishedGood;
  QLabel* ImageCommEstablishedBad;
  QLabel* ImageSelfTestXBTPassed;
  QLabel* ImageSelfTestXBTFailed;
  QLabel* LabelSelfTestXBTNotPerformed;
  QLabel* ImageSelfTestNonXBTPassed;
  QLabel* ImageSelfTestNonXBTFailed;
  QLabel* LabelSelfTestNonXBTNotPerformed;
  QLabel* LabelTaskInProgress;
  QLabel* LabelMode;
  QGroupBox* GroupBoxBasicParameters;
  QLabel* LabelSerialNumber;
  QLabel* LabelManufactureDate;
  QLabel* LabelDSPFirmwareVersion;
  QGroupBox* GroupBoxXBT;
  QLabel* LabelBTOffset;
  QLabel* LabelBTScaleFactor;

 protected:
  QLabel* AddLabel(QWidget* parent, const char* text, int x, int y, int width = 114);
  // The three groups keep their left and right distances as the frame is resized.
  void resizeEvent(QResizeEvent* event) override;

 private:
  CZR40Impl* unit;
  TLogFrame* logFrame;
  bool built_ = false;
};

// The Ethernet unit's status: the unit's status and its network settings.
class TZR40EthernetStatusFrame : public TZR40StatusFrame {
  Q_OBJECT

 public:
  explicit TZR40EthernetStatusFrame(CZR40Ethernet* unit, QWidget* parent = nullptr);
  void UpdateStatus() override;

  QGroupBox* GroupBoxEthernetStatus = nullptr;
  QLabel* LabelEthernetFirmwareVersion = nullptr;
  QLabel* LabelIPAddress = nullptr;
  QLabel* LabelSubnetMask = nullptr;
  QLabel* LabelDefaultGateway = nullptr;
  QLabel* LabelDHCPEnabled = nullptr;

 protected:
  // The Ethernet status box keeps its distances to all four edges of the status tab: it grows and shrinks
  // with the frame from the size the frame is laid out for.
  void resizeEvent(QResizeEvent* event) override;

  CZR40Ethernet* ethernetUnit;
};

// The ZRC60 on Ethernet: the Ethernet status with the ZR60 serial number.
class TZR60EthernetStatusFrame : public TZR40EthernetStatusFrame {
  Q_OBJECT

 public:
  explicit TZR60EthernetStatusFrame(CZR40Ethernet* unit, QWidget* parent = nullptr)
      : TZR40EthernetStatusFrame(unit, parent) {
    UpdateStatus();
  }
  void UpdateStatus() override;
};

// The manager's own view: its log.
class TZR40ManagerStatusFrame : public TSystemElementFrame {
  Q_OBJECT

 public:
  explicit TZR40ManagerStatusFrame(CZR40Manager* manager, QWidget* parent = nullptr);
  ~TZR40ManagerStatusFrame() override;

 private:
  TLogFrame* logFrame;
};

// Registers the status frames of the units and of the manager.
void RegisterZR40StatusFrames();
