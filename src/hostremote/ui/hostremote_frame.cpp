#include "hostremote/ui/hostremote_frame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <boost/format.hpp>

#include "devices/device_configuration.h"
#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_log_frame.h"
#include "foundation/ui/foundation_ui_text.h"
#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_debugfile.h"
#include "hostremote/hostremote_messaging.h"
#include "hostremote/hostremote_screens.h"
#include "hostremote/ui/hostremote_configuration_frame.h"

namespace {

void AddRow(QGridLayout* grid, int row, const char* caption, QLabel*& value, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value = new QLabel(parent);
  value->setMinimumWidth(200);
  value->setWordWrap(true);
  grid->addWidget(label, row, 0);
  grid->addWidget(value, row, 1);
}

}  // namespace

THostRemoteFrame::THostRemoteFrame(CHostRemoteMessaging& service, QWidget* parent)
    : TSystemElementFrame(&service, parent), service_(service) {
  resize(513, 547);
  auto* outer = new QVBoxLayout(this);

  GroupBoxRemoteControl = new QGroupBox("Remote Control Status/Configuration", this);
  auto* control = new QGridLayout(GroupBoxRemoteControl);
  AddRow(control, 0, "State", LabelState, GroupBoxRemoteControl);
  AddRow(control, 1, "Probe Configuation", LabelProbeConfiguration, GroupBoxRemoteControl);
  AddRow(control, 2, "Terminal Depth", LabelProbeTerminalDepth, GroupBoxRemoteControl);
  AddRow(control, 3, "Depth Equation", LabelProbeDepthEquation, GroupBoxRemoteControl);
  AddRow(control, 4, "Device", LabelDataAcquisitionDevice, GroupBoxRemoteControl);
  AddRow(control, 5, "Device Status", LabelDataAcquisitionDeviceStatus, GroupBoxRemoteControl);
  AddRow(control, 6, "Units", LabelUnits, GroupBoxRemoteControl);
  ButtonWriteDebugFile = new QPushButton("Write Debug File", GroupBoxRemoteControl);
  control->addWidget(ButtonWriteDebugFile, 0, 2, Qt::AlignRight);
  ButtonWriteDebugFile->setVisible(false);
  control->setColumnStretch(1, 1);
  outer->addWidget(GroupBoxRemoteControl);

  GroupBoxCommunicationStatus = new QGroupBox("Communication Status", this);
  auto* communication = new QGridLayout(GroupBoxCommunicationStatus);
  AddRow(communication, 0, "Configuration", LabelConfiguration, GroupBoxCommunicationStatus);
  AddRow(communication, 1, "Status", LabelStatus, GroupBoxCommunicationStatus);
  AddRow(communication, 2, "Message Count", LabelMessageCount, GroupBoxCommunicationStatus);
  communication->setColumnStretch(1, 1);
  outer->addWidget(GroupBoxCommunicationStatus);

  GroupBoxLog = new QGroupBox("Remote Control Log", this);
  auto* logLayout = new QVBoxLayout(GroupBoxLog);
  LogFrame = new TLogFrame(service.GetLog(), GroupBoxLog);
  logLayout->addWidget(LogFrame);
  outer->addWidget(GroupBoxLog, 1);

  connect(ButtonWriteDebugFile, &QPushButton::clicked, this, [this] { ButtonWriteDebugFileClick(); });
}

THostRemoteFrame::~THostRemoteFrame() {
  // The log frame detaches itself from the log as it goes; the service must not keep a view that is gone.
  delete LogFrame;
  if (service_.GetViewControl() == this) service_.DetachViewControl();
}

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
  void RunConfigurationFrame(CHostRemoteMessaging& service) override {
    auto* frame = new THostRemoteConfigurationFrame(service);
    frame->ShowInDialog();
    delete frame;
  }
  CDisplayContainerView* CreateStatusFrame(CHostRemoteMessaging& service) override {
    return new THostRemoteFrame(service);
  }
};

CQtHostRemoteScreens hostRemoteScreens;

}  // namespace

void RegisterHostRemoteScreens() { SetHostRemoteScreens(&hostRemoteScreens); }

void UnregisterHostRemoteScreens() {
  if (GetHostRemoteScreens() == &hostRemoteScreens) SetHostRemoteScreens(nullptr);
}
