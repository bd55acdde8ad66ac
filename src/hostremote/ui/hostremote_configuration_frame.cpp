/*
 * Shows the settings of the host remote service on two tab pages and writes each edit straight
 * into the service's configuration; there is no separate apply step. The constructor builds and
 * fills the controls and connects their signals last, ShowSettings then copies the configuration
 * into them, and the handlers carry the operator's changes back. The flag updating_ separates the
 * two directions: while it is set, the handlers ignore changes made by the code itself. A timer
 * refreshes the communication line every second, and the probe and device details are read again
 * after each choice or edit of a probe drop configuration.
 */
#include "hostremote/ui/hostremote_configuration_frame.h"

#include "foundation/ui/foundation_form_design.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <boost/format.hpp>
#include <list>
#include <vector>

#include "devices/device_configuration.h"
#include "foundation/error.h"
#include "platform/gui_queue.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_messaging.h"

namespace {

// Entry 0 of the probe drop list. The code recognises it by its index and not by this text, so the
// text is never stored as a configuration name.
constexpr const char* kNoConfiguration = "<No configuration selected>";
constexpr const char* kAllowedHostsCaption = "Allowed Hosts (empty: any host)";

QLabel* Caption(const char* text, QWidget* parent) { return new QLabel(text, parent); }

// An empty label for a value filled in later. Its background is left unpainted so that the tab
// page shows through.
QLabel* Value(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setAutoFillBackground(false);
  return label;
}

// boost::format goes by the type of the argument, so %lu takes an int here: 5 gives "5 seconds".
std::string RCAText(int seconds) { return (boost::format("%lu seconds") % seconds).str(); }

}  // namespace

// Builds the three probe texts from the configured names and the application's description of the
// probe configuration. With no name set, or a name the application cannot describe, the texts come
// back as they were constructed, so a caller needs no separate error check.
HostRemoteProbeTexts DescribeHostRemoteProbe(CHostRemoteMessaging& service) {
  HostRemoteProbeTexts texts;
  CHostRemoteApplication& application = service.GetApplication();
  const std::string name = service.GetConfiguration().GetProbeConfigurationName();
  std::string family, partNumber, terminalDepth, equation;
  // The empty name is tested first, so the application is not asked about a configuration that was
  // never chosen.
  if (name.empty() || !application.GetProbeConfigurationDescription(name, family, partNumber, terminalDepth, equation))
    return texts;
  const std::string type = service.GetConfiguration().GetProbeTypeName();
  // Type T, family F and part number P give "T (F - part number P)". The type comes from the
  // service's configuration, the other two from the application.
  texts.probe =
      (boost::format("%1% (%2% - part number %3%)") % type % family % partNumber).str();
  texts.terminalDepth = terminalDepth;
  texts.equation = equation;
  return texts;
}

// Turns a device's status number into text by putting it to the application's tests one after
// another; the first that answers true decides. The numbers themselves stay the application's
// business.
std::string HostRemoteDeviceStatusText(CHostRemoteMessaging& service, const std::string& deviceName) {
  CHostRemoteApplication& application = service.GetApplication();
  std::int32_t status = -1;
  // A failed query and an unknown status read the same to the operator. The query comes first
  // because it fills in the status that the tests below use.
  if (!application.GetDeviceStatus(deviceName, status) || application.IsDeviceStatusUnknown(status))
    return "Device does not exist";
  if (application.IsDeviceIOFailure(status)) return "Device communication failed";
  if (application.IsDeviceStandby(status)) return "Device not ready to perform drops";
  if (application.IsDeviceReady(status)) return "Device ready to perform drops";
  if (application.IsDeviceBusy(status)) return "Device is busy";
  // A status that none of the tests claims is reported like a missing device, so a status added to
  // the application later needs its own test above.
  return "Device does not exist";
}

// Builds both pages at fixed positions, fills the lists with their defaults and only then connects
// the signals. The configuration is not read here: until ShowSettings runs, the controls show
// defaults such as 5 seconds and metric units.
THostRemoteConfigurationFrame::THostRemoteConfigurationFrame(CHostRemoteMessaging& service, QWidget* parent)
    : QWidget(parent), service_(service) {
  resize(542, 293);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(this);
  outer->addWidget(PageControl);

  // The pages get no layout of their own, so the positions and sizes set below stay in force; only
  // the tab widget follows the size of the frame.
  auto* general = new QWidget(PageControl);
  ComboBoxProtocolVersion = new QComboBox(general);
  LabelCommunication = new QLabel("Communication", general);
  ComboBoxCommunication = new QComboBox(general);
  ButtonEnableDisable = new QPushButton("Enable", general);
  ButtonConfigureCommunication = new QPushButton("Configure...", general);
  ComboBoxRCAInterval = new QComboBox(general);
  ComboBoxUnits = new QComboBox(general);
  CheckBoxEnableChecksum = new QCheckBox("Enable checksum calculation on received messages", general);
  CheckBoxEnableCommunicationAtStartup = new QCheckBox("Enable communication at startup", general);
  CheckBoxMinimizeMainWindowAtStartup = new QCheckBox("Minimize application main window at startup", general);
  EditAllowedHosts = new QLineEdit(general);
  EditAllowedHosts->setPlaceholderText("any host");
  EditAllowedHosts->setToolTip("IP addresses of the hosts that may connect, separated by commas; empty: any host");
  // Makes a caption and sizes it to its text at once. The second page depends on this, because it
  // reads the captions' geometry to place the values beside them.
  const auto caption = [](const char* text, QWidget* parent, int left, int top) {
    QLabel* label = Caption(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
  };
  caption("Host Remote Protocol Version", general, 5, 10);
  FormDesign::Place(ComboBoxProtocolVersion, 5, 25, 230, 21);
  LabelCommunication->move(5, 55);
  // The text of this label changes while the frame is open and no layout widens it, so it gets
  // room for the longer line in advance.
  LabelCommunication->setMinimumWidth(520);
  LabelCommunication->adjustSize();
  FormDesign::Place(ComboBoxCommunication, 5, 70, 230, 21);
  FormDesign::Place(ButtonEnableDisable, 237, 68, 87, 25);
  FormDesign::Place(ButtonConfigureCommunication, 325, 68, 87, 25);
  caption("Remote Control Available (RCA) Interval", general, 5, 100);
  FormDesign::Place(ComboBoxRCAInterval, 5, 115, 230, 21);
  caption("Units", general, 5, 145);
  FormDesign::Place(ComboBoxUnits, 5, 160, 230, 21);
  // Beside the units, so that the page keeps its height.
  caption(kAllowedHostsCaption, general, 245, 145);
  FormDesign::Place(EditAllowedHosts, 245, 160, 285, 21);
  FormDesign::Place(CheckBoxEnableChecksum, 5, 192, 280, 17);
  FormDesign::Place(CheckBoxEnableCommunicationAtStartup, 5, 210, 280, 17);
  FormDesign::Place(CheckBoxMinimizeMainWindowAtStartup, 5, 228, 280, 17);
  // A check box's caption is shown whole: the substitute for Tahoma may be wider than 280 pixels allow.
  for (QCheckBox* box : {CheckBoxEnableChecksum, CheckBoxEnableCommunicationAtStartup,
                         CheckBoxMinimizeMainWindowAtStartup})
    box->resize(std::max(280, box->sizeHint().width()), 17);
  PageControl->addTab(general, "General");

  auto* drop = new QWidget(PageControl);
  ComboBoxProbeDropConfiguration = new QComboBox(drop);
  ButtonProbeDropConfiguration = new QPushButton("Configure...", drop);
  ButtonAddProbeDropConfiguration = new QPushButton("Add...", drop);
  caption("Probe Drop Configuration", drop, 7, 7);
  FormDesign::Place(ComboBoxProbeDropConfiguration, 7, 22, 230, 21);
  FormDesign::Place(ButtonProbeDropConfiguration, 242, 20, 87, 25);
  FormDesign::Place(ButtonAddProbeDropConfiguration, 330, 20, 87, 25);
  LabelProbeType = Value(drop);
  LabelTerminalDepth = Value(drop);
  LabelDepthEquation = Value(drop);
  LabelDeviceType = Value(drop);
  LabelDeviceSerialNumber = Value(drop);
  LabelStatus = Value(drop);
  const std::pair<const char*, QLabel*> rows[] = {
      {"Probe Type", LabelProbeType},         {"Terminal Depth", LabelTerminalDepth},
      {"Depth Equation", LabelDepthEquation}, {"Device Type", LabelDeviceType},
      {"Serial Number", LabelDeviceSerialNumber}, {"Device Status", LabelStatus}};
  // The values start at 91, or past the widest caption where the substitute for Tahoma would run a caption
  // into its value.
  int valueLeft = 91, top = 57;
  // Two passes are needed: the first places the captions and finds the widest, the second puts all
  // the values in one column beyond it. The rows are 19 pixels apart, at 57, 76, 95 and so on.
  std::vector<QLabel*> captions;
  for (const auto& row : rows) {
    captions.push_back(caption(row.first, drop, 7, top));
    // The right edge is left + width - 1. A caption 80 pixels wide at 7 ends at 86, and 86 + 5 is
    // just the default 91; one 90 pixels wide moves the column to 101.
    valueLeft = std::max(valueLeft, captions.back()->geometry().right() + 5);
    top += 19;
  }
  // Back to the first row, so that each value lands on the line of its caption.
  top = 57;
  for (const auto& row : rows) {
    FormDesign::Place(row.second, valueLeft, top, 300, 17);
    top += 19;
  }
  PageControl->addTab(drop, "Probe Drop Config");
  for (QComboBox* combo : {ComboBoxProtocolVersion, ComboBoxCommunication, ComboBoxRCAInterval, ComboBoxUnits,
                           ComboBoxProbeDropConfiguration})
    combo->setFont(FormDesign::PointFont("Tahoma", 8));
  // Each page has its own list, which follows the order given here and not the order on the
  // screen: the RCA interval comes before the protocol version above it.
  FormDesign::SetTabOrder({ComboBoxRCAInterval, ComboBoxProtocolVersion, CheckBoxEnableChecksum, ComboBoxUnits,
                           ComboBoxCommunication, ButtonEnableDisable, ButtonConfigureCommunication,
                           CheckBoxEnableCommunicationAtStartup, CheckBoxMinimizeMainWindowAtStartup,
                           EditAllowedHosts});
  FormDesign::SetTabOrder({ComboBoxProbeDropConfiguration, ButtonProbeDropConfiguration,
                           ButtonAddProbeDropConfiguration});

  // The numbers 1 and 2 are the item objects that ShowSettings selects by and ComboBoxUnitsChange
  // tests; change them in all three places together.
  AddListItem(ComboBoxUnits, std::string("Metric"), 1);
  AddListItem(ComboBoxUnits, std::string("English"), 2);
  SelectItemByObject(1, ComboBoxUnits);
  // 3.1 only: the older command sets know none of the commands a host of today sends.
  AddListItem(ComboBoxProtocolVersion, HostRemoteProtocolText(31), 31);
  SelectItemByObject(31, ComboBoxProtocolVersion);
  AddListItem(ComboBoxCommunication, std::string("No communication"), CHostRemoteConfiguration::kNone);
  AddListItem(ComboBoxCommunication, std::string("Serial (COM) Port"), CHostRemoteConfiguration::kCOMPort);
  AddListItem(ComboBoxCommunication, std::string("Network Connection (TCP-Host)"), CHostRemoteConfiguration::kTCPHost);
  AddListItem(ComboBoxCommunication, std::string("Network Connection (TCP-Client)"),
              CHostRemoteConfiguration::kTCPClient);
  AddListItem(ComboBoxCommunication, std::string("Network Connection (UDP)"), CHostRemoteConfiguration::kUDP);
  SelectItemByObject(CHostRemoteConfiguration::kNone, ComboBoxCommunication);
  // Each item carries its number of seconds as its object, and that number goes into the
  // configuration, so the list can be reordered or extended without touching the handler.
  for (int seconds : {1, 2, 3, 4, 5, 10, 30, 60}) AddListItem(ComboBoxRCAInterval, RCAText(seconds), seconds);
  SelectItemByObject(5, ComboBoxRCAInterval);
  PageControl->setCurrentIndex(0);

  // The link can change without a click in this frame, so its state is polled once a second. The
  // timer is a child of the frame and ends with it.
  Timer = new QTimer(this);
  Timer->setInterval(1000);
  connect(Timer, &QTimer::timeout, this, [this] { ShowCommunication(); });
  Timer->start();
  // The signals are connected after the lists are filled: adding the first item to a combo box
  // already emits currentIndexChanged, and the handlers would write the defaults above over the
  // configured values.
  connect(ComboBoxProtocolVersion, &QComboBox::currentIndexChanged, this, [this] { ComboBoxProtocolVersionChange(); });
  connect(ComboBoxCommunication, &QComboBox::currentIndexChanged, this, [this] { ComboBoxCommunicationChange(); });
  connect(ButtonConfigureCommunication, &QPushButton::clicked, this, [this] { ButtonConfigureCommunicationClick(); });
  connect(ButtonEnableDisable, &QPushButton::clicked, this, [this] { ButtonEnableDisableClick(); });
  connect(CheckBoxEnableChecksum, &QCheckBox::clicked, this, [this] { CheckBoxEnableChecksumClick(); });
  connect(CheckBoxEnableCommunicationAtStartup, &QCheckBox::clicked, this,
          [this] { CheckBoxEnableCommunicationAtStartupClick(); });
  connect(CheckBoxMinimizeMainWindowAtStartup, &QCheckBox::clicked, this,
          [this] { CheckBoxMinimizeMainWindowAtStartupClick(); });
  connect(ComboBoxRCAInterval, &QComboBox::currentIndexChanged, this, [this] { ComboBoxRCAIntervalChange(); });
  connect(ComboBoxUnits, &QComboBox::currentIndexChanged, this, [this] { ComboBoxUnitsChange(); });
  connect(EditAllowedHosts, &QLineEdit::editingFinished, this, [this] { EditAllowedHostsDone(); });
  connect(ComboBoxProbeDropConfiguration, &QComboBox::currentIndexChanged, this,
          [this] { ComboBoxProbeDropConfigurationChange(); });
  connect(ButtonProbeDropConfiguration, &QPushButton::clicked, this, [this] { ButtonProbeDropConfigurationClick(); });
  connect(ButtonAddProbeDropConfiguration, &QPushButton::clicked, this,
          [this] { ButtonAddProbeDropConfigurationClick(); });
}

// Copies the configuration into the controls. The flag is needed for the combo boxes above all:
// they emit currentIndexChanged when code selects an item, whereas the check boxes' clicked and
// the edit line's editingFinished come from the operator alone.
void THostRemoteConfigurationFrame::ShowSettings() {
  updating_ = true;
  CHostRemoteConfiguration& c = service_.GetConfiguration();
  CheckBoxEnableChecksum->setChecked(c.IsChecksumEnabled());
  CheckBoxEnableCommunicationAtStartup->setChecked(c.IsCommunicationEnabledAtStartup());
  CheckBoxMinimizeMainWindowAtStartup->setChecked(c.IsMinimizeMainWindowAtStartup());
  // A version from a settings file that the list does not offer is shown as it is: a list reading 3.1 while
  // the service speaks 2.0 would state a protocol that is not in force.
  const int version = static_cast<int>(c.GetProtocolVersion());
  // The lookup also keeps repeated calls from adding the same version twice: a version 20 is added
  // the first time and found the next.
  if (ComboBoxProtocolVersion->findData(version) < 0)
    AddListItem(ComboBoxProtocolVersion, c.GetProtocolVersionText(), version);
  SelectItemByObject(version, ComboBoxProtocolVersion);
  SelectItemByObject(static_cast<int>(c.GetCommunicationType()), ComboBoxCommunication);
  EditAllowedHosts->setText(ToQString(HostRemoteAllowedHostsText(c.GetAllowedHosts())));
  ShowCommunication();
  // An interval the list does not offer keeps the item selected before; the configuration keeps its value
  // until the operator picks an item.
  SelectItemByObject(static_cast<int>(c.GetRCAInterval()), ComboBoxRCAInterval);
  SelectItemByObject(c.IsEnglishUnits() ? 2 : 1, ComboBoxUnits);
  // This call sets updating_ too, but puts back the value it found, so the flag is still set when
  // it returns here.
  ShowProbeDropConfigurations();
  updating_ = false;
}

// Brings the communication line, the button and the locked controls into step with the service. It
// runs on every timer tick as well as after clicks, so it must stay cheap, and it changes no
// selection, which is why it does not need updating_.
void THostRemoteConfigurationFrame::ShowCommunication() {
  const bool enabled = service_.IsCommunicationEnabled();
  // With the description D an enabled link reads "Communication - Enabled (D)".
  const std::string line = std::string("Communication - ") + (enabled ? "Enabled" : "Disabled") + " (" +
                           service_.GetCommunicationDescription() + ")";
  LabelCommunication->setText(ToQString(line));
  // The caption names what the link is now.
  ButtonEnableDisable->setText(enabled ? "Disabled" : "Enabled");
  // The kind of link and its settings can be edited only while the link is disabled, so the
  // controls do not drift away from a link that is in use.
  ButtonConfigureCommunication->setEnabled(!enabled);
  ComboBoxCommunication->setEnabled(!enabled);
  // The list is taken when the link is enabled.
  EditAllowedHosts->setEnabled(!enabled);
}

// Rebuilds the list from the application's names and selects the configured one. ShowSettings
// calls it with updating_ already set, the Add button with it clear, so the old value is saved and
// restored instead of simply being cleared.
void THostRemoteConfigurationFrame::ShowProbeDropConfigurations() {
  const bool was = updating_;
  // Clearing and filling the list emit currentIndexChanged. Unguarded, the handler would store an
  // empty name before the configured one is read below.
  updating_ = true;
  ComboBoxProbeDropConfiguration->clear();
  std::list<std::string> names;
  service_.GetApplication().GetProbeDropConfigurationNames(names);
  ComboBoxProbeDropConfiguration->addItem(kNoConfiguration);
  const std::string configured = service_.GetConfiguration().GetProbeDropConfigurationName();
  // Positions start at 1 because entry 0 is the placeholder. With the names A, B and C and B
  // configured, entry 2 is selected; a configured name that is no longer in the list leaves entry
  // 0 selected, while the configuration keeps the name.
  int selected = 0, position = 1;
  for (const std::string& name : names) {
    ComboBoxProbeDropConfiguration->addItem(ToQString(name));
    if (name == configured) selected = position;
    ++position;
  }
  ComboBoxProbeDropConfiguration->setCurrentIndex(selected);
  updating_ = was;
  // The selection was made with the handler muted, so the details have to be refreshed by hand.
  ShowProbeDropConfigurationDetails();
}

// Fills the labels from the configuration and the application, not from the list's selection. A
// handler must therefore store the new name before it calls this.
void THostRemoteConfigurationFrame::ShowProbeDropConfigurationDetails() {
  const HostRemoteProbeTexts probe = DescribeHostRemoteProbe(service_);
  LabelProbeType->setText(ToQString(probe.probe));
  LabelTerminalDepth->setText(ToQString(probe.terminalDepth));
  LabelDepthEquation->setText(ToQString(probe.equation));
  CHostRemoteApplication& application = service_.GetApplication();
  const std::string device = service_.GetConfiguration().GetDeviceName();
  std::string kind, partNumber, serialNumber;
  // Without a device name, or when the application cannot identify the device, all three device
  // labels read N/A; the status is asked for only once the identity is known.
  if (!device.empty() && application.GetDeviceIdentity(device, kind, partNumber, serialNumber)) {
    LabelDeviceType->setText(ToQString((boost::format("%1% (part number %2%)") % kind % partNumber).str()));
    LabelDeviceSerialNumber->setText(ToQString(serialNumber));
    LabelStatus->setText(ToQString(HostRemoteDeviceStatusText(service_, device)));
  } else {
    for (QLabel* label : {LabelDeviceType, LabelDeviceSerialNumber, LabelStatus}) label->setText("N/A");
  }
  // 300 wide, unless the substitute for Tahoma makes a value wider: then as wide as it needs to be shown whole.
  for (QLabel* label : {LabelProbeType, LabelTerminalDepth, LabelDepthEquation, LabelDeviceType,
                        LabelDeviceSerialNumber, LabelStatus})
    label->resize(std::max(300, label->sizeHint().width()), label->height());
}

// The controls are filled first, so the dialog opens with the current settings and not with the
// constructor's defaults.
void THostRemoteConfigurationFrame::ShowInDialog() {
  ShowSettings();
  ShowControlInCloseDialog(this, "Host Remote Configuration");
}

// The frame never changes the protocol version: it comes from the settings file alone.
void THostRemoteConfigurationFrame::ComboBoxProtocolVersionChange() {}

// Checks and stores the typed host list. Returns false only when an entry is refused; the text
// then stays as typed, so the operator can correct it.
bool THostRemoteConfigurationFrame::EditAllowedHostsDone() {
  if (updating_) return true;
  CHostRemoteConfiguration& c = service_.GetConfiguration();
  std::vector<std::string> hosts;
  std::string refused;
  // The entries are parsed into a local list, so a refused one leaves the configuration untouched,
  // including any good entries typed before it.
  if (!ParseHostRemoteAllowedHosts(ToAnsiString(EditAllowedHosts->text()), hosts, refused)) {
    QMessageBox::warning(this, "Host Remote Configuration",
                         ToQString("Allowed Hosts: \"" + refused +
                                   "\" is not an IP address such as 192.168.1.20. Nothing was changed."));
    return false;
  }
  // An unchanged list is not stored again: editingFinished also comes when the operator merely
  // leaves the field.
  if (hosts != c.GetAllowedHosts()) c.SetAllowedHosts(hosts);
  // The text is rewritten from the parsed list, so the field shows what is in force. setText does
  // not emit editingFinished, so this does not call the handler again.
  EditAllowedHosts->setText(ToQString(HostRemoteAllowedHostsText(hosts)));
  return true;
}

void THostRemoteConfigurationFrame::ComboBoxCommunicationChange() {
  if (updating_) return;
  const int type = GetSelectedComboBoxObject(ComboBoxCommunication);
  CHostRemoteConfiguration& c = service_.GetConfiguration();
  // The sign is tested before the cast, since -1 would turn into 4294967295 and be stored as a
  // type. Choosing the type already in force does nothing.
  if (type >= 0 && static_cast<std::uint32_t>(type) != c.GetCommunicationType()) {
    c.SetCommunicationType(static_cast<std::uint32_t>(type));
    ShowCommunication();
  }
}

void THostRemoteConfigurationFrame::ButtonConfigureCommunicationClick() {
  CDeviceConfiguration* device = service_.GetConfiguration().GetCommunicationDeviceConfiguration();
  // Without a device configuration for the chosen communication there is nothing to edit, and the
  // click has no effect.
  if (!device) return;
  device->ApplyFrame();
  // The line shows the service's description of the communication, which the edit may have
  // changed.
  ShowCommunication();
}

// The service is asked for the link's state at the moment of the click, so the choice does not
// depend on a caption that may be up to a second old.
void THostRemoteConfigurationFrame::ButtonEnableDisableClick() {
  try {
    if (service_.IsCommunicationEnabled())
      service_.DisableCommunication();
    else
      service_.EnableCommunication();
  } catch (...) {
    // An exception let out of a Qt slot is undefined behaviour: a failed enable goes to the display of errors
    // that leave a handler, and the next tick shows the link as it is.
    platform::ReportDispatchException(std::current_exception());
    return;
  }
  ShowCommunication();
}

// A click is stored at once. Like the two handlers below, it reads the box after Qt has toggled
// it, so isChecked is the new state.
void THostRemoteConfigurationFrame::CheckBoxEnableChecksumClick() {
  if (!updating_) service_.GetConfiguration().SetChecksumEnabled(CheckBoxEnableChecksum->isChecked());
}

void THostRemoteConfigurationFrame::CheckBoxEnableCommunicationAtStartupClick() {
  if (!updating_)
    service_.GetConfiguration().SetCommunicationEnabledAtStartup(CheckBoxEnableCommunicationAtStartup->isChecked());
}

void THostRemoteConfigurationFrame::CheckBoxMinimizeMainWindowAtStartupClick() {
  if (!updating_)
    service_.GetConfiguration().SetMinimizeMainWindowAtStartup(CheckBoxMinimizeMainWindowAtStartup->isChecked());
}

void THostRemoteConfigurationFrame::ComboBoxRCAIntervalChange() {
  if (updating_) return;
  const int seconds = GetSelectedComboBoxObject(ComboBoxRCAInterval);
  // A negative answer is no interval; cast to unsigned it would become a huge number of seconds.
  if (seconds >= 0) service_.GetConfiguration().SetRCAInterval(static_cast<std::uint32_t>(seconds));
}

void THostRemoteConfigurationFrame::ComboBoxUnitsChange() {
  if (updating_) return;
  // Only object 2 means English; any other answer, including no selection, falls back to metric.
  if (GetSelectedComboBoxObject(ComboBoxUnits) == 2)
    service_.GetConfiguration().SetEnglishUnits();
  else
    service_.GetConfiguration().SetMetricUnits();
}

// Stores the chosen name and shows its details. Entry 0 and an empty selection (index -1) both
// store an empty name, which takes the configuration away.
void THostRemoteConfigurationFrame::ComboBoxProbeDropConfigurationChange() {
  if (updating_) return;
  const int index = ComboBoxProbeDropConfiguration->currentIndex();
  const std::string name = index > 0 ? ToAnsiString(ComboBoxProbeDropConfiguration->currentText()) : std::string();
  service_.GetConfiguration().SetProbeDropConfigurationName(name);
  ShowProbeDropConfigurationDetails();
}

// The choice itself stays the same, but the edit may have changed the probe or device behind it,
// so the details are read again; the list of names is not rebuilt.
void THostRemoteConfigurationFrame::ButtonProbeDropConfigurationClick() {
  service_.GetApplication().EditProbeDropConfiguration(service_.GetConfiguration().GetProbeDropConfigurationName());
  ShowProbeDropConfigurationDetails();
}

void THostRemoteConfigurationFrame::ButtonAddProbeDropConfigurationClick() {
  std::string name;
  // When the application reports that nothing was added, the previous choice and the list stay as
  // they are.
  if (!service_.GetApplication().AddProbeDropConfiguration(name)) return;
  // The new name is stored before the list is rebuilt, because the rebuild selects whatever name
  // is configured; the other way round, the old entry would stay selected.
  service_.GetConfiguration().SetProbeDropConfigurationName(name);
  ShowProbeDropConfigurations();
}
