/*
 * Implements two modal dialogs: one manages a messaging service's transmission ports and auto-save
 * settings, the other edits a port's transmission delay. The configuration form applies changes to
 * the service as they are made, so closing it does not undo them. Its rows hold no port pointers;
 * a port is found through the name shown in its row, so the two names must stay equal. A timer
 * keeps the status column up to date while the form is open. The delay form stores its value only
 * after it passes the range check.
 */
#include "messaging/ui/basictext_configuration_form.h"

#include <charconv>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "messaging/messaging_constants.h"

namespace {
QPushButton* MakeButton(const char* caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setFixedSize(101, 25);
  return button;
}
}  // namespace

// Creates the controls and connects them, but reads no ports or check box states; LoadSettings
// does that when Execute runs. The widgets have Qt parents, which delete them along with the form.
TBasicTextMessagingConfigurationForm::TBasicTextMessagingConfigurationForm(CBasicTextMessaging& messaging,
                                                                           QWidget* parent)
    : QDialog(parent), messaging(messaging) {
  setWindowTitle("Messaging Configuration");
  const QFont tahoma = FormDesign::Tahoma(11);  // the controls inside the bold group box stay plain
  FormDesign::ApplyFormDesign(this, {tahoma, FormDesign::Border::Dialog, FormDesign::CloseButton,
                                     QSize(644, 469), FormDesign::Position::ScreenCentre});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  GroupBoxDataDestinations = new QGroupBox("Data Transmission", this);
  QFont bold = GroupBoxDataDestinations->font();
  bold.setBold(true);
  GroupBoxDataDestinations->setFont(bold);
  layout->addWidget(GroupBoxDataDestinations, 1);
  auto* group = new QGridLayout(GroupBoxDataDestinations);
  group->setContentsMargins(4, 4, 4, 4);
  group->setHorizontalSpacing(4);
  // Child widgets inherit the group box's bold font, so each one is given the plain font
  // explicitly. The widget is returned so that the call can be wrapped around it where it is added
  // to the layout.
  auto plain = [&](QWidget* widget) {
    widget->setFont(tahoma);
    return widget;
  };
  LabelInstructions = new QLabel("Messages will be transmitted out the ports listed below.", GroupBoxDataDestinations);
  LabelInstructions2 = new QLabel(
      "Ports which are checked are automatically used for real-time <data acquisitions>.", GroupBoxDataDestinations);
  // The text contains angle brackets, which Qt's automatic format detection could take for markup
  // and hide.
  LabelInstructions2->setTextFormat(Qt::PlainText);
  group->addWidget(plain(LabelInstructions), 0, 0, 1, 2);
  group->addWidget(plain(LabelInstructions2), 1, 0, 1, 2);
  ListViewTransports = new QTreeWidget(GroupBoxDataDestinations);
  plain(ListViewTransports);
  ListViewTransports->setFixedSize(518, 209);
  ListViewTransports->setRootIsDecorated(false);
  ListViewTransports->setSelectionMode(QAbstractItemView::SingleSelection);
  ListViewTransports->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewTransports->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewTransports->setHeaderLabels({"Name", "Status", "TX Delay (msec)", "Connection"});
  const int widths[] = {100, 60, 100, 220};
  // The widths array needs an entry for each of the kColumns columns, so a new column needs a new
  // width too.
  for (int column = 0; column < kColumns; ++column) ListViewTransports->setColumnWidth(column, widths[column]);
  group->addWidget(ListViewTransports, 2, 0);
  auto* buttons = new QVBoxLayout;
  ButtonAddSerialPort = MakeButton("Add Serial Port", GroupBoxDataDestinations);
  ButtonAddTCPIP = MakeButton("Add TCPIP", GroupBoxDataDestinations);
  ButtonAddUDP = MakeButton("Add UDP", GroupBoxDataDestinations);
  ButtonConfigure = MakeButton("Configure...", GroupBoxDataDestinations);
  ButtonSetTXDelay = MakeButton("Set TX Delay...", GroupBoxDataDestinations);
  ButtonRename = MakeButton("Rename", GroupBoxDataDestinations);
  // Only a starting caption; UpdateEnableButton replaces it once a port is selected.
  ButtonEnableDisable = MakeButton("Enable", GroupBoxDataDestinations);
  ButtonRemove = MakeButton("Remove", GroupBoxDataDestinations);
  for (QPushButton* button : {ButtonAddSerialPort, ButtonAddTCPIP, ButtonAddUDP, ButtonConfigure, ButtonSetTXDelay,
                              ButtonRename, ButtonEnableDisable})
    buttons->addWidget(plain(button));
  buttons->addStretch(1);
  buttons->addWidget(plain(ButtonRemove));
  group->addLayout(buttons, 2, 1);
  CheckBoxSelectAtAcquisitionStart =
      new QCheckBox("Select transmission ports when starting a real-time <data acquisition>", GroupBoxDataDestinations);
  CheckBoxTransmitAtEnd = new QCheckBox("Wait until real-time <data acquisitions> end before transmitting messages",
                                        GroupBoxDataDestinations);
  // Hidden and placed in no layout, yet still loaded and connected like the other check boxes.
  CheckBoxTransmitAtEnd->setVisible(false);
  CheckBoxAutomaticallySave =
      new QCheckBox("Automatically save messages for real-time <data acquisitions>.", GroupBoxDataDestinations);
  group->addWidget(plain(CheckBoxSelectAtAcquisitionStart), 3, 0, 1, 2);
  group->addWidget(plain(CheckBoxAutomaticallySave), 4, 0, 1, 2);
  LabelAutoSaveDirectory = new QLabel("Folder to which messages are automatically saved:", GroupBoxDataDestinations);
  group->addWidget(plain(LabelAutoSaveDirectory), 5, 0, 1, 2);
  EditAutoSaveDirectory = new QLineEdit(GroupBoxDataDestinations);
  EditAutoSaveDirectory->setReadOnly(true);
  group->addWidget(plain(EditAutoSaveDirectory), 6, 0);
  ButtonSelectAutoSaveDirectory = MakeButton("Browse...", GroupBoxDataDestinations);
  ButtonSetDefaultDirectory = MakeButton("Set Default", GroupBoxDataDestinations);
  group->addWidget(plain(ButtonSelectAutoSaveDirectory), 6, 1);
  group->addWidget(plain(ButtonSetDefaultDirectory), 7, 1);
  LabelAutoSaveFileInformation = new QLabel(
      "Automatically-saved <basic text file> files use the <data set id> for the file name, plus the extension "
      "<extension>.",
      GroupBoxDataDestinations);
  LabelAutoSaveFileInformation->setTextFormat(Qt::PlainText);
  LabelAutoSaveFileInformation->setWordWrap(true);
  LabelAutoSaveFileInformation->setFixedSize(517, 31);
  group->addWidget(plain(LabelAutoSaveFileInformation), 7, 0);
  for (QLabel* label : {LabelInstructions2}) label->setTextFormat(Qt::PlainText);
  ButtonClose = new QPushButton("Close", this);
  ButtonClose->setFont(tahoma);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(ButtonClose);
  layout->addLayout(bottom);

  connect(ButtonAddSerialPort, &QPushButton::clicked, this, [this] { ButtonAddSerialPortClick(); });
  connect(ButtonAddTCPIP, &QPushButton::clicked, this, [this] { ButtonAddTCPIPClick(); });
  connect(ButtonAddUDP, &QPushButton::clicked, this, [this] { ButtonAddUDPClick(); });
  connect(ButtonConfigure, &QPushButton::clicked, this, [this] { ButtonConfigureClick(); });
  connect(ListViewTransports, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonConfigureClick(); });
  connect(ButtonSetTXDelay, &QPushButton::clicked, this, [this] { ButtonSetTXDelayClick(); });
  connect(ButtonRename, &QPushButton::clicked, this, [this] { ButtonRenameClick(); });
  connect(ButtonEnableDisable, &QPushButton::clicked, this, [this] { ButtonEnableDisableClick(); });
  connect(ButtonRemove, &QPushButton::clicked, this, [this] { ButtonRemoveClick(); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { done(kCloseResult); });
  // This signal also fires when the program changes a row. The loading flag keeps those changes
  // from being written back to a port, and the column test lets only the one with the check box
  // through.
  connect(ListViewTransports, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
    if (loading || column != kName) return;
    if (auto port = this->messaging.FindTransport(ToAnsiString(row->text(kName)))) {
      if (row->checkState(kName) == Qt::Checked)
        port->SetAutoUse();
      else
        port->ClearAutoUse();
    }
  });
  // Selecting another row must change the button's caption at once, because the button acts on the
  // selected port and the timer would only correct it later.
  connect(ListViewTransports, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (QTreeWidgetItem* row = SelectedRow())
      if (auto port = this->messaging.FindTransport(ToAnsiString(row->text(kName)))) UpdateEnableButton(row, *port);
  });
  connect(CheckBoxSelectAtAcquisitionStart, &QCheckBox::toggled, this,
          [this](bool on) { this->messaging.SetSelectPortsAtStart(on); });
  connect(CheckBoxTransmitAtEnd, &QCheckBox::toggled, this, [this](bool on) { this->messaging.SetTransmitAtEnd(on); });
  connect(CheckBoxAutomaticallySave, &QCheckBox::toggled, this, [this](bool on) {
    this->messaging.SetAutoSave(on);
    UpdateAutoSaveControls();
  });
  connect(ButtonSelectAutoSaveDirectory, &QPushButton::clicked, this, [this] { ButtonSelectAutoSaveDirectoryClick(); });
  connect(ButtonSetDefaultDirectory, &QPushButton::clicked, this, [this] { ButtonSetDefaultDirectoryClick(); });
  Timer = new QTimer(this);
  // The period is read once here, so a later change applies only to forms created afterwards.
  Timer->setInterval(static_cast<int>(MessagingTiming::StatusRefreshMs()));
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
  Timer->start();
}

// StoreSettings runs however the dialog was closed. The return value is true only for the Accepted
// result; the Close button ends the dialog with kCloseResult.
bool TBasicTextMessagingConfigurationForm::Execute() {
  LoadSettings();
  const int result = exec();
  StoreSettings();
  return result == QDialog::Accepted;
}

// Setting a check box to a new state fires its handler, which hands the service the value just
// read from it. The last call is still needed: a box that already has the right state fires
// nothing, and the folder controls would keep their old look.
void TBasicTextMessagingConfigurationForm::LoadSettings() {
  ShowTransports();
  CheckBoxSelectAtAcquisitionStart->setChecked(messaging.GetSelectPortsAtStart());
  CheckBoxTransmitAtEnd->setChecked(messaging.GetTransmitAtEnd());
  CheckBoxAutomaticallySave->setChecked(messaging.GetAutoSave());
  EditAutoSaveDirectory->setText(PathToQString(messaging.GetAutoSaveFolder()));
  UpdateAutoSaveControls();
}

// Rebuilds the list from the service, which drops any selection. The first row is then selected so
// that the port buttons have something to act on; with no ports, nothing is selected and they do
// nothing.
void TBasicTextMessagingConfigurationForm::ShowTransports() {
  ListViewTransports->clear();
  for (auto it = messaging.TransportsBegin(); it != messaging.TransportsEnd(); ++it)
    SetTransportItem(new QTreeWidgetItem(ListViewTransports), **it);
  if (!SelectedRow() && ListViewTransports->topLevelItemCount() > 0) {
    ListViewTransports->setCurrentItem(ListViewTransports->topLevelItem(0));
    ListViewTransports->topLevelItem(0)->setSelected(true);
  }
}

// Fills a new row or refreshes an existing one from the port. The flag is set around the changes
// because writing the check state or the name would otherwise run the itemChanged handler, which
// sets or clears a port's automatic use.
void TBasicTextMessagingConfigurationForm::SetTransportItem(QTreeWidgetItem* row, CMessagingTransport& port) {
  loading = true;
  row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
  row->setCheckState(kName, port.GetAutoUse() ? Qt::Checked : Qt::Unchecked);
  row->setText(kName, ToQString(port.GetName()));
  row->setText(kDelay, QString::number(port.GetTXDelay()));
  row->setText(kConnection, ToQString(port.GetCommunicationSettingsText()));
  row->setTextAlignment(kStatus, Qt::AlignCenter);
  row->setTextAlignment(kDelay, Qt::AlignCenter);
  loading = false;
  // Runs after the flag is cleared, which is harmless because it writes only the status column and
  // the handler ignores that one.
  UpdateEnableButton(row, port);
}

// The status column shows the present state and the button the action that would change it, so an
// enabled port reads "Enabled" beside a "Disable" button. The button is left alone for other rows,
// or the timer's pass over the ports would leave it showing the state of the last one.
void TBasicTextMessagingConfigurationForm::UpdateEnableButton(QTreeWidgetItem* row, CMessagingTransport& port) {
  row->setText(kStatus, port.IsEnabled() ? "Enabled" : "Disabled");
  if (row == SelectedRow()) ButtonEnableDisable->setText(port.IsEnabled() ? "Disable" : "Enable");
}

// Compares the displayed names one by one and returns null when no row has the port's name, so
// callers have to check the result.
QTreeWidgetItem* TBasicTextMessagingConfigurationForm::FindTransportItem(CMessagingTransport& port) const {
  const QString name = ToQString(port.GetName());
  for (int i = 0; i < ListViewTransports->topLevelItemCount(); ++i)
    if (ListViewTransports->topLevelItem(i)->text(kName) == name) return ListViewTransports->topLevelItem(i);
  return nullptr;
}

void TBasicTextMessagingConfigurationForm::UpdateAutoSaveControls() {
  const bool on = CheckBoxAutomaticallySave->isChecked();
  // A read-only field looks the same either way, so the background is switched as well: the normal
  // base colour when saving is on, the button colour when it is off. Both come from the
  // application's palette and follow its theme.
  QPalette palette = EditAutoSaveDirectory->palette();
  palette.setColor(QPalette::Base, on ? QApplication::palette().color(QPalette::Base)
                                      : QApplication::palette().color(QPalette::Button));
  EditAutoSaveDirectory->setPalette(palette);
  for (QWidget* widget : std::initializer_list<QWidget*>{EditAutoSaveDirectory, ButtonSelectAutoSaveDirectory,
                                                         ButtonSetDefaultDirectory, LabelAutoSaveDirectory,
                                                         LabelAutoSaveFileInformation})
    widget->setEnabled(on);
}

// The list allows a single selection, so the first entry is the only one; null means no row is
// selected.
QTreeWidgetItem* TBasicTextMessagingConfigurationForm::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = ListViewTransports->selectedItems();
  return selected.isEmpty() ? nullptr : selected.front();
}

// Looks the port up anew on each call instead of keeping a pointer in the row. Without a selection
// the result is null, which the button handlers take as nothing to do.
CBasicTextMessaging::TransportPtr TBasicTextMessagingConfigurationForm::SelectedPort() const {
  QTreeWidgetItem* row = SelectedRow();
  return row ? messaging.FindTransport(ToAnsiString(row->text(kName))) : nullptr;
}

// The service has already added the port when this runs. It is configured before its row is
// created, so the row shows the chosen settings at once. An existing selection is kept; the new
// row is selected only when there was none.
void TBasicTextMessagingConfigurationForm::AddPort(const CBasicTextMessaging::TransportPtr& port) {
  if (!port) return;
  port->Configure();
  const bool noneSelected = SelectedRow() == nullptr;
  auto* row = new QTreeWidgetItem(ListViewTransports);
  SetTransportItem(row, *port);
  if (noneSelected) {
    ListViewTransports->setCurrentItem(row);
    row->setSelected(true);
  }
}

void TBasicTextMessagingConfigurationForm::ButtonAddSerialPortClick() { AddPort(messaging.AddSerialPort()); }
void TBasicTextMessagingConfigurationForm::ButtonAddTCPIPClick() { AddPort(messaging.AddTCPIPPort()); }
void TBasicTextMessagingConfigurationForm::ButtonAddUDPClick() { AddPort(messaging.AddUDPPort()); }

// Also runs on a double click in the list. The row is refreshed afterwards because the connection
// text may have changed.
void TBasicTextMessagingConfigurationForm::ButtonConfigureClick() {
  auto port = SelectedPort();
  if (!port) return;
  port->Configure();
  SetTransportItem(SelectedRow(), *port);
}

void TBasicTextMessagingConfigurationForm::ButtonSetTXDelayClick() {
  auto port = SelectedPort();
  if (!port) return;
  TBasicTextMessagingTXDelayForm form(*port, this);
  // The row needs refreshing only when a new delay was stored; a cancelled form changes nothing.
  if (form.Execute()) SetTransportItem(SelectedRow(), *port);
}

// Asks until the name is free or the user cancels. If "A" is to become "B" and "B" exists, a
// message appears and the prompt returns with "B" still in it for editing. Entering the old name
// passes the duplicate test, but like an empty name it ends without a change.
void TBasicTextMessagingConfigurationForm::ButtonRenameClick() {
  auto port = SelectedPort();
  if (!port) return;
  const std::string oldName = port->GetName();
  std::string text = oldName, newName;
  for (;;) {
    // Cleared on each round so that cancelling after a refused name leaves it empty; otherwise the
    // refused duplicate would be applied below.
    newName.clear();
    if (!InputQueryText(messaging.GetTypeName(), "Enter a new name:", text)) break;
    newName = text;
    if (newName != oldName && messaging.HasTransport(newName)) {
      ::ShowMessage("The name " + text + " already exists");
      continue;
    }
    break;
  }
  if (newName.empty() || newName == oldName) return;
  port->SetName(newName);
  // Until this call the row still shows the old name and a search by name would miss it, so the
  // row is taken from the selection.
  SetTransportItem(SelectedRow(), *port);
}

void TBasicTextMessagingConfigurationForm::ButtonEnableDisableClick() {
  auto port = SelectedPort();
  if (!port) return;
  if (port->IsEnabled())
    port->Disable();
  else
    port->Enable();
  // The button shows the new state at once: a second click must not undo the first.
  if (QTreeWidgetItem* row = FindTransportItem(*port)) UpdateEnableButton(row, *port);
}

void TBasicTextMessagingConfigurationForm::ButtonRemoveClick() {
  QTreeWidgetItem* row = SelectedRow();
  if (!row) return;
  const int index = ListViewTransports->indexOfTopLevelItem(row);
  // The row to select next is picked while the old one still has its place: the one below, or the
  // one above for the last row. With three rows and the last selected, index 3 gives null and
  // index 1 is used. A single row leaves no neighbour.
  QTreeWidgetItem* neighbour = ListViewTransports->topLevelItem(index + 1);
  if (!neighbour && index > 0) neighbour = ListViewTransports->topLevelItem(index - 1);
  // The service removes the port first; if it reports failure, the row stays so that the list
  // still matches the ports.
  if (!messaging.RemoveTransport(ToAnsiString(row->text(kName)))) return;
  if (neighbour) {
    // Moving the selection before the deletion runs the selection handler, which sets the button's
    // caption for the neighbour.
    ListViewTransports->setCurrentItem(neighbour);
    neighbour->setSelected(true);
    ListViewTransports->scrollToItem(neighbour);
  }
  // Deleting the item also takes it out of the tree widget.
  delete row;
}

// Refreshes only the status and the button caption. A port without a row is skipped; no rows are
// added or removed here.
void TBasicTextMessagingConfigurationForm::TimerTimer() {
  for (auto it = messaging.TransportsBegin(); it != messaging.TransportsEnd(); ++it)
    if (QTreeWidgetItem* row = FindTransportItem(**it)) UpdateEnableButton(row, **it);
}

void TBasicTextMessagingConfigurationForm::ButtonSelectAutoSaveDirectoryClick() {
  const std::string folder =
      ::SelectFolder("Select the folder to which " + messaging.GetTypeName() + " should be saved.");
  // An empty result means that no folder was chosen, so both the field and the service keep the
  // present one.
  if (folder.empty()) return;
  EditAutoSaveDirectory->setText(PathToQString(folder));
  messaging.SetAutoSaveFolder(folder);
}

void TBasicTextMessagingConfigurationForm::ButtonSetDefaultDirectoryClick() {
  // The service sets its default first and the field then reads it back, so the form does not need
  // to know how that folder is determined.
  messaging.SetDefaultAutoSaveFolder();
  EditAutoSaveDirectory->setText(PathToQString(messaging.GetAutoSaveFolder()));
}

// ---- TBasicTextMessagingTXDelayForm

void (*TBasicTextMessagingTXDelayForm::ShowInvalidValue)() = [] {
  // Called through a replaceable function pointer, so another function can take the place of this
  // modal box, which waits for an answer.
  QMessageBox::critical(nullptr, QString(), ConfigurationFormTexts::kInvalidDelay);
};

TBasicTextMessagingTXDelayForm::TBasicTextMessagingTXDelayForm(CMessagingTransport& port, QWidget* parent)
    : QDialog(parent), port(port) {
  setWindowTitle("Transmission Delay");
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(11), FormDesign::Border::Dialog, FormDesign::CloseButton, QSize(408, 147),
             FormDesign::Position::ScreenCentre});
  auto* layout = new QVBoxLayout(this);
  LabelPromptLabel = new QLabel(
      "The transmission delay is the amount of time in milliseconds to wait in between sending records. Enter a "
      "value between 0 and 5000. The default is 0 (no delay).",
      this);
  LabelPromptLabel->setWordWrap(true);
  layout->addWidget(LabelPromptLabel);
  EditTXDelay = new QLineEdit(this);
  // Four digits still allow values up to 9999, and the pattern also accepts an empty field. The
  // range is therefore checked in Execute, after OK has closed the dialog.
  EditTXDelay->setMaxLength(4);
  EditTXDelay->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), EditTXDelay));
  layout->addWidget(EditTXDelay);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ButtonOK = new QPushButton("OK", this);
  ButtonCancel = new QPushButton("Cancel", this);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Shows the dialog again until the value is valid or the user cancels. The field is filled once
// before the loop, so a refused entry is still there to be corrected.
bool TBasicTextMessagingTXDelayForm::Execute() {
  EditTXDelay->setText(QString::number(port.GetTXDelay()));
  while (RunModal(*this) == QDialog::Accepted) {
    const std::string text = EditTXDelay->text().toStdString();
    long value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number from 0 to 5000. "0250" is read as 250 and accepted, while
    // "5001" parses but is out of range, and an empty field has no digits to parse.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > 5000) {
      ShowInvalidValue();
      continue;
    }
    // The range check above guarantees that the conversion to unsigned loses nothing.
    port.SetTXDelay(static_cast<std::uint32_t>(value));
    return true;
  }
  return false;
}
