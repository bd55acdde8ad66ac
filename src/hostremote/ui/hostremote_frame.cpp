/*
 * Builds the status view of the host remote service and supplies it, together with the
 * configuration dialog, through one screens object that is put in place and taken away by the two
 * functions at the end. The constructor lays out the rows and works out how far the values must
 * move to the right; resizeEvent uses that shift again, so the two must keep the same sums.
 * OnNewData rereads part of the labels and Refresh rereads them all. Both ask the service each
 * time, and the labels are the only place where the shown values are kept.
 */
#include "hostremote/ui/hostremote_frame.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <boost/format.hpp>

#include "devices/device_configuration.h"
#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_log_frame.h"
#include "foundation/ui/foundation_ui_text.h"
#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_debugfile.h"
#include "hostremote/hostremote_messaging.h"
#include "hostremote/hostremote_screens.h"
#include "hostremote/ui/hostremote_configuration_frame.h"

namespace {

// The frame's designed size; the group boxes and value labels stretch by what it is wider (the log also by
// what it is taller).
constexpr int kDesignWidth = 513, kDesignHeight = 547;
// The sizes fit together: a group at x 8 ends at 506 of 513, a value at 120 ends at 490 of the
// group's 498, and the log from 280 ends at 541 of 547. Change one and the margins change with it.
constexpr int kGroupWidth = 498, kValueWidth = 370, kLogHeight = 261;

// Returns the value label alone. The caption stays reachable as a child of parent, and the
// constructor later tells captions from values by their left edge of 4, so no value may be placed
// there. Both labels belong to parent and go with it.
QLabel* AddRow(int top, const char* caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FormDesign::Place(label, 4, top, 110, 17);
  auto* value = new QLabel(parent);
  FormDesign::Place(value, 120, top, kValueWidth, 17);
  return value;
}

}  // namespace

THostRemoteFrame::THostRemoteFrame(CHostRemoteMessaging& service, QWidget* parent)
    : TSystemElementFrame(&service, parent), service_(service) {
  GroupBoxRemoteControl = new QGroupBox("Remote Control Status/Configuration", this);
  FormDesign::Place(GroupBoxRemoteControl, 8, 8, kGroupWidth, 185);
  LabelState = AddRow(22, "State", GroupBoxRemoteControl);
  LabelProbeConfiguration = AddRow(43, "Probe Configuation", GroupBoxRemoteControl);
  LabelProbeTerminalDepth = AddRow(64, "Terminal Depth", GroupBoxRemoteControl);
  LabelProbeDepthEquation = AddRow(85, "Depth Equation", GroupBoxRemoteControl);
  LabelDataAcquisitionDevice = AddRow(106, "Device", GroupBoxRemoteControl);
  LabelDataAcquisitionDeviceStatus = AddRow(126, "Device Status", GroupBoxRemoteControl);
  LabelUnits = AddRow(145, "Units", GroupBoxRemoteControl);
  ButtonWriteDebugFile = new QPushButton("Write Debug File", GroupBoxRemoteControl);
  FormDesign::Place(ButtonWriteDebugFile, 382, 12, 108, 25);
  ButtonWriteDebugFile->setVisible(false);

  GroupBoxCommunicationStatus = new QGroupBox("Communication Status", this);
  FormDesign::Place(GroupBoxCommunicationStatus, 8, 197, kGroupWidth, 78);
  LabelConfiguration = AddRow(20, "Configuration", GroupBoxCommunicationStatus);
  LabelStatus = AddRow(39, "Status", GroupBoxCommunicationStatus);
  LabelMessageCount = AddRow(58, "Message Count", GroupBoxCommunicationStatus);

  GroupBoxLog = new QGroupBox("Remote Control Log", this);
  FormDesign::Place(GroupBoxLog, 8, 280, kGroupWidth, kLogHeight);
  auto* logLayout = new QVBoxLayout(GroupBoxLog);
  LogFrame = new TLogFrame(service.GetLog(), GroupBoxLog);
  logLayout->addWidget(LogFrame);
  resize(kDesignWidth, kDesignHeight);

  // Captions end at 114 and values start at 120, unless the substitute for Tahoma makes a bold caption wider
  // than its 110 pixels: then every row's value moves on as far as that caption needs to be shown whole.
  int widest = 110;
  // The log's group is left out because its contents are arranged by a layout and not by fixed
  // positions.
  for (QGroupBox* group : {GroupBoxRemoteControl, GroupBoxCommunicationStatus})
    for (QLabel* label : group->findChildren<QLabel*>())
      if (label->x() == 4) widest = std::max(widest, label->sizeHint().width());
  // Has to be set before the frame is shown: Qt holds back the resize event of a hidden widget
  // until then, and resizeEvent subtracts this shift. A caption that needs 123 pixels gives 13;
  // values then start at 133 and are 357 wide, so their right edge stays at 490.
  valueShift_ = widest - 110;
  for (QGroupBox* group : {GroupBoxRemoteControl, GroupBoxCommunicationStatus})
    for (QLabel* label : group->findChildren<QLabel*>()) {
      if (label->x() == 4)
        label->resize(widest, label->height());
      else
        label->setGeometry(120 + valueShift_, label->y(), kValueWidth - valueShift_, label->height());
    }

  connect(ButtonWriteDebugFile, &QPushButton::clicked, this, [this] { ButtonWriteDebugFileClick(); });
}

// Sizes are worked out from the design size and not from the previous size, so repeated resizing
// adds up no error. At 613 by 647 the groups become 598 wide, the log 361 high and the values 470
// wide less the shift. A frame smaller than the design gives negative differences and shrinks the
// same way.
void THostRemoteFrame::resizeEvent(QResizeEvent* event) {
  TSystemElementFrame::resizeEvent(event);
  const int wider = width() - kDesignWidth, taller = height() - kDesignHeight;
  for (QGroupBox* group : {GroupBoxRemoteControl, GroupBoxCommunicationStatus})
    group->resize(kGroupWidth + wider, group->height());
  GroupBoxLog->resize(kGroupWidth + wider, kLogHeight + taller);
  // A value label added in the constructor must be listed here too, or it keeps its first width
  // when the frame grows.
  for (QLabel* value : {LabelState, LabelProbeConfiguration, LabelProbeTerminalDepth, LabelProbeDepthEquation,
                        LabelDataAcquisitionDevice, LabelDataAcquisitionDeviceStatus, LabelUnits, LabelConfiguration,
                        LabelStatus, LabelMessageCount})
    value->resize(kValueWidth - valueShift_ + wider, value->height());
}

// Deleting a child takes it out of its parent's list, so the group box does not delete the log
// frame a second time.
THostRemoteFrame::~THostRemoteFrame() {
  // The log frame detaches itself from the log as it goes; the service must not keep a view that is gone.
  delete LogFrame;
}

// Leaves out the probe, the device and the link's configuration; a change in those appears at the
// next Refresh. The units are kept up to date because ShowState writes them as well.
void THostRemoteFrame::OnNewData() {
  ShowState();
  ShowMessageCount();
  ShowCommunicationStatus();
}

void THostRemoteFrame::Refresh() {
  ShowState();
  ShowMessageCount();
  ShowProbeConfiguration();
  ShowDevice();
  ShowCommunicationConfiguration();
  ShowCommunicationStatus();
}

void THostRemoteFrame::ShowState() {
  std::string state;
  service_.GetStateName(state);
  LabelState->setText(ToQString(state));
  LabelUnits->setText(service_.GetConfiguration().IsEnglishUnits() ? "English" : "Metric");
}

// The order is log lines, bytes read, bytes queued, bytes written, as in "12 - 340 - 0 - 280".
// Boost prints an argument by its own type, so %lu need not match the counters' types.
void THostRemoteFrame::ShowMessageCount() {
  LabelMessageCount->setText(ToQString((boost::format("%lu - %lu - %lu - %lu") % service_.GetLoggedLineCount() %
                                        service_.GetBytesRead() % service_.GetBytesQueued() %
                                        service_.GetBytesWritten())
                                           .str()));
}

void THostRemoteFrame::ShowProbeConfiguration() {
  const HostRemoteProbeTexts probe = DescribeHostRemoteProbe(service_);
  LabelProbeConfiguration->setText(ToQString(probe.probe));
  LabelProbeTerminalDepth->setText(ToQString(probe.terminalDepth));
  LabelProbeDepthEquation->setText(ToQString(probe.equation));
}

// The device counts as known when it has a name and the application can identify it; otherwise
// both labels show N/A, so no status is left over from an earlier device.
void THostRemoteFrame::ShowDevice() {
  const std::string device = service_.GetConfiguration().GetDeviceName();
  std::string kind, partNumber, serialNumber;
  if (!device.empty() && service_.GetApplication().GetDeviceIdentity(device, kind, partNumber, serialNumber)) {
    LabelDataAcquisitionDeviceStatus->setText(ToQString(HostRemoteDeviceStatusText(service_, device)));
    LabelDataAcquisitionDevice->setText(ToQString(
        (boost::format("%1% (%2% - part number %3%, serial number %4%)") % device % kind % partNumber % serialNumber)
            .str()));
  } else {
    LabelDataAcquisitionDevice->setText("N/A");
    LabelDataAcquisitionDeviceStatus->setText("N/A");
  }
}

void THostRemoteFrame::ShowCommunicationConfiguration() {
  CDeviceConfiguration* device = service_.GetConfiguration().GetCommunicationDeviceConfiguration();
  LabelConfiguration->setText(device ? ToQString(device->GetDescription()) : QString("Communication is off"));
}

void THostRemoteFrame::ShowCommunicationStatus() {
  LabelStatus->setText(ToQString(service_.GetCommunicationStatusText()));
}

// An empty path means that no file was chosen, and nothing is written.
void THostRemoteFrame::ButtonWriteDebugFileClick() {
  const std::string path = SelectFileToSave("Write Host Remote Debug File", "Text files (*.txt)|*.TXT", "");
  if (!path.empty()) WriteDebugFile(path);
}

void THostRemoteFrame::WriteDebugFile(const std::string& path) {
  WriteHostRemoteTestScript(path);
}

namespace {

class CQtHostRemoteScreens : public CHostRemoteScreens {
 public:
  // The frame has no parent, so it is deleted here once the modal dialog has returned.
  void RunConfigurationFrame(CHostRemoteMessaging& service) override {
    auto* frame = new THostRemoteConfigurationFrame(service);
    frame->ShowInDialog();
    delete frame;
  }
  // Made without a parent: nothing here deletes the frame, so the caller takes it over.
  CElementFrame* CreateStatusFrame(CHostRemoteMessaging& service) override {
    return new THostRemoteFrame(service);
  }
};

// Lives as long as the program, so the plain pointer handed over at registration stays valid until
// it is withdrawn.
CQtHostRemoteScreens hostRemoteScreens;

}  // namespace

void RegisterHostRemoteScreens() { SetHostRemoteScreens(&hostRemoteScreens); }

// Withdraws the screens only while they are still the current ones; a different set registered
// since then stays in place.
void UnregisterHostRemoteScreens() {
  if (GetHostRemoteScreens() == &hostRemoteScreens) SetHostRemoteScreens(nullptr);
}
