/*
 * Builds the widgets in which a user edits a CSerialPortConfiguration, as frames and as dialogs
 * with OK and Cancel. Each of the two has a port-only class and a deluxe class that adds rows to
 * the layout its base constructor made. The constructors only set up lists and defaults.
 * FillFromConfiguration then copies the configuration into the widgets and StoreToConfiguration
 * copies the widgets back, so edits stay in the widgets until the store. List items carry a number
 * beside their caption, and that number is what reaches the configuration. The configuration is
 * held by pointer and not deleted here.
 */
#include "devices/ui/comm_serial_screens.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/ui/foundation_dialog_owner.h"
#include "foundation/ui/foundation_form_design.h"
#include "devices/device_serial_configuration.h"
#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/ui/foundation_ui_text.h"

namespace {

// Limits the preset choice only. FillFromConfiguration passes a caption along with the stored
// port, so a port 25 comes with its own "COM25".
constexpr int kHighestListedPort = 20;
// The list shows the rates in this order. 9600 has to stay among them, because LineLists::Fill
// selects it as the default.
constexpr int kBaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};

QLabel* BoldLabel(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setFont(FormDesign::Tahoma(11, true));
  return label;
}

QComboBox* DropDownList(QWidget* parent) { return new QComboBox(parent); }

QString PortText(int port) { return QString::asprintf("COM%d", port); }

// The item's number is the port itself, counted from 1, so "COM3" carries 3 and can go to SetPort
// unchanged.
void FillPortList(QComboBox* combo) {
  for (int port = 1; port <= kHighestListedPort; ++port) AddListItem(combo, PortText(port), port);
}

// The four line-setting lists that the full frame and the full form share.
struct LineLists {
  // The members are borrowed pointers, and callers build a LineLists on the spot by position:
  // baud, parity, data bits, stop bits. All four have the same type, so a swapped pair would still
  // compile and mix up the settings.
  QComboBox* baud;
  QComboBox* parity;
  QComboBox* dataBits;
  QComboBox* stopBits;

  // Run once per set of lists, from the constructors, since it appends its items. It ends on the
  // defaults 9600, no parity, 8 data bits and 1 stop bit, which stay until Show replaces them.
  void Fill() const {
    for (int rate : kBaudRates) AddComboItemNumber(baud, rate);
    AddListItem(parity, QStringLiteral("None"), 0);
    AddListItem(parity, QStringLiteral("Odd"), 1);
    AddListItem(parity, QStringLiteral("Even"), 2);
    for (int bits : {8, 7, 6, 5}) AddComboItemNumber(dataBits, bits);
    // The number behind a stop-bits item is a code, not the count: "1" carries 0, "1.5" carries 1
    // and "2" carries 2. Data bits and baud rate carry their real value.
    AddListItem(stopBits, QStringLiteral("1"), 0);
    AddListItem(stopBits, QStringLiteral("1.5"), 1);
    AddListItem(stopBits, QStringLiteral("2"), 2);
    SelectItemByObject(9600, baud);
    SelectItemByObject(0, parity);
    SelectItemByObject(8, dataBits);
    // Selects by code, so 0 here means the item "1".
    SelectItemByObject(0, stopBits);
  }
  // Each call gives the value to look for and a text to go with it. For parity and stop bits that
  // text is the bare code rather than the caption: code 0 for stop bits comes with "0", though its
  // preset item reads "1".
  void Show(const CSerialPortConfiguration& c) const {
    SelectOrAddObject(baud, c.GetBaudRate(), QString::number(c.GetBaudRate()));
    SelectOrAddObject(parity, c.GetParity(), QString::number(c.GetParity()));
    SelectOrAddObject(dataBits, c.GetByteSize(), QString::number(c.GetByteSize()));
    SelectOrAddObject(stopBits, c.GetStopBits(), QString::number(c.GetStopBits()));
  }
  // Reads the numbers behind the selected items, never the captions, so captions can be reworded
  // without changing what is stored.
  void Store(CSerialPortConfiguration& c) const {
    c.SetBaudRate(GetSelectedComboBoxObject(baud));
    c.SetParity(GetSelectedComboBoxObject(parity));
    c.SetByteSize(GetSelectedComboBoxObject(dataBits));
    c.SetStopBits(GetSelectedComboBoxObject(stopBits));
  }
};

void AddRow(QGridLayout* grid, QLabel* label, QWidget* field) {
  // A new QGridLayout already reports one row, so the first pair lands in row 1 and row 0 stays
  // empty. Later calls append below, which is how the deluxe classes extend a grid begun by their
  // base.
  const int row = grid->rowCount();
  grid->addWidget(label, row, 0, Qt::AlignRight);
  grid->addWidget(field, row, 1);
}

void SetGroupColour(std::initializer_list<QWidget*> widgets, bool enabled) {
  for (QWidget* widget : widgets) {
    // The window colour (the system's edit background) while enabled, the button face colour while disabled.
    QPalette palette = widget->palette();
    // Taken from the application's palette and not the widget's, whose Base role an earlier call
    // may have overwritten. Otherwise enabling an edit again would find the button colour there.
    const QColor colour = QGuiApplication::palette().color(QPalette::Active, enabled ? QPalette::Base : QPalette::Button);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      palette.setColor(group, QPalette::Base, colour);
    // The palette was a copy, so nothing changes on the widget until it is set back. All three
    // groups were filled because Qt picks the group by the widget's state.
    widget->setPalette(palette);
  }
}

}  // namespace

// ---- Frames

TSerialPortConfigurationFrame::TSerialPortConfigurationFrame(CSerialPortConfiguration* configuration)
    : configuration_(configuration) {
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(), FormDesign::Border::None, FormDesign::NoButtons,
                                     QSize(215, 55)});
  // Installed as the frame's own layout. The deluxe constructor fetches it through layout() and
  // casts it unchecked, so it must remain a QGridLayout.
  auto* grid = new QGridLayout(this);
  LabelSerialPort = BoldLabel("Serial Port", this);
  ComboBoxSerialPort = DropDownList(this);
  AddRow(grid, LabelSerialPort, ComboBoxSerialPort);
  FillPortList(ComboBoxSerialPort);
}

void TSerialPortConfigurationFrame::FillFromConfiguration() {
  SelectOrAddObject(ComboBoxSerialPort, configuration_->GetPort(), PortText(configuration_->GetPort()));
}

bool TSerialPortConfigurationFrame::StoreToConfiguration() {
  configuration_->SetPort(GetSelectedComboBoxObject(ComboBoxSerialPort));
  return true;
}

// The base constructor has run by now, so the port row exists and the rows added here follow it.
TSerialPortConfigurationDeluxeFrame::TSerialPortConfigurationDeluxeFrame(CSerialPortConfiguration* configuration)
    : TSerialPortConfigurationFrame(configuration) {
  auto* grid = static_cast<QGridLayout*>(layout());
  ComboBoxBaudRate = DropDownList(this);
  ComboBoxParity = DropDownList(this);
  ComboBoxDataBits = DropDownList(this);
  ComboBoxStopBits = DropDownList(this);
  ComboBoxFlowControl = DropDownList(this);
  AddRow(grid, BoldLabel("Baud Rate", this), ComboBoxBaudRate);
  AddRow(grid, BoldLabel("Parity", this), ComboBoxParity);
  AddRow(grid, BoldLabel("Data Bits", this), ComboBoxDataBits);
  AddRow(grid, BoldLabel("Stop Bits", this), ComboBoxStopBits);
  AddRow(grid, BoldLabel("Flow Control", this), ComboBoxFlowControl);
  LineLists{ComboBoxBaudRate, ComboBoxParity, ComboBoxDataBits, ComboBoxStopBits}.Fill();
  AddListItem(ComboBoxFlowControl, QStringLiteral("None"), 1);
  AddListItem(ComboBoxFlowControl, QStringLiteral("CTS/RTS"), 2);
  SelectItemByObject(1, ComboBoxFlowControl);
}

void TSerialPortConfigurationDeluxeFrame::FillFromConfiguration() {
  // The base handles the port; only the four line settings are added here.
  TSerialPortConfigurationFrame::FillFromConfiguration();
  LineLists{ComboBoxBaudRate, ComboBoxParity, ComboBoxDataBits, ComboBoxStopBits}.Show(*configuration_);
}

bool TSerialPortConfigurationDeluxeFrame::StoreToConfiguration() {
  TSerialPortConfigurationFrame::StoreToConfiguration();
  LineLists{ComboBoxBaudRate, ComboBoxParity, ComboBoxDataBits, ComboBoxStopBits}.Store(*configuration_);
  return true;
}

// ---- Forms

TSerialPortConfigurationForm::TSerialPortConfigurationForm(CSerialPortConfiguration* configuration)
    : QDialog(DialogOwner()), configuration_(configuration) {
  setWindowTitle(QStringLiteral("RS-232 Serial Port Configuration"));
  setFont(FormDesign::Tahoma());
  // The deluxe form relies on this order: a QVBoxLayout as the form's layout, with the grid as its
  // first item.
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  outer->addLayout(grid);
  LabelSerialPort = BoldLabel("Serial Port", this);
  ComboBoxSerialPort = DropDownList(this);
  AddRow(grid, LabelSerialPort, ComboBoxSerialPort);
  // Takes up spare height, keeping the rows at the top and the buttons at the bottom.
  outer->addStretch();
  AddOkCancelRow(this, outer, ButtonOK, ButtonCancel);
  FillPortList(ComboBoxSerialPort);
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(), FormDesign::Border::Sizeable, FormDesign::AllButtons, QSize(367, 151),
             FormDesign::Position::ScreenCentre});
}

void TSerialPortConfigurationForm::FillFromConfiguration() {
  SelectOrAddObject(ComboBoxSerialPort, configuration_->GetPort(), PortText(configuration_->GetPort()));
}

// Virtual, so a caller holding the base type also stores the deluxe settings. A false result would
// mean the entries were not taken; this version has no such case.
bool TSerialPortConfigurationForm::StoreToConfiguration() {
  configuration_->SetPort(GetSelectedComboBoxObject(ComboBoxSerialPort));
  return true;
}

TSerialPortDeluxeConfigurationForm::TSerialPortDeluxeConfigurationForm(CSerialPortConfiguration* configuration)
    : TSerialPortConfigurationForm(configuration) {
  auto* outer = static_cast<QVBoxLayout*>(layout());
  // Item 0 is the grid the base constructor added first. Anything placed before it there would
  // break this unchecked cast.
  auto* grid = static_cast<QGridLayout*>(outer->itemAt(0)->layout());
  ComboBoxBaudRate = DropDownList(this);
  ComboBoxParity = DropDownList(this);
  ComboBoxDataBits = DropDownList(this);
  ComboBoxStopBits = DropDownList(this);
  AddRow(grid, BoldLabel("Baud Rate", this), ComboBoxBaudRate);
  AddRow(grid, BoldLabel("Parity", this), ComboBoxParity);
  AddRow(grid, BoldLabel("Data Bits", this), ComboBoxDataBits);
  AddRow(grid, BoldLabel("Stop Bits", this), ComboBoxStopBits);

  auto* flow = new QVBoxLayout();
  // Index 1 puts the flow-control block between the grid and the base's stretch, so the buttons
  // stay last.
  outer->insertLayout(1, flow);
  flow->addWidget(BoldLabel("Flow Control", this));
  // The three radio buttons share the form as parent, which is what makes Qt treat them as
  // mutually exclusive. Moving one into a group box would take it out of that set.
  RadioButtonFlowControlNone = new QRadioButton(QStringLiteral("None"), this);
  RadioButtonFlowControlRTSCTS = new QRadioButton(QStringLiteral("RTS/CTS"), this);
  RadioButtonFlowControlXonXoff = new QRadioButton(QStringLiteral("Xon/Xoff"), this);
  for (QRadioButton* radio : {RadioButtonFlowControlNone, RadioButtonFlowControlRTSCTS, RadioButtonFlowControlXonXoff})
    radio->setFont(FormDesign::Tahoma(11, true));
  flow->addWidget(RadioButtonFlowControlNone);
  flow->addWidget(RadioButtonFlowControlRTSCTS);
  GroupBoxRTSCTSConfiguration = new QGroupBox(this);
  auto* rtsGrid = new QGridLayout(GroupBoxRTSCTSConfiguration);
  LabelRTSControl = BoldLabel("RTS Control", GroupBoxRTSCTSConfiguration);
  ComboBoxRTSControl = DropDownList(GroupBoxRTSCTSConfiguration);
  AddRow(rtsGrid, LabelRTSControl, ComboBoxRTSControl);
  flow->addWidget(GroupBoxRTSCTSConfiguration);
  flow->addWidget(RadioButtonFlowControlXonXoff);
  GroupBoxXonXoffConfiguration = new QGroupBox(this);
  auto* xonBox = new QVBoxLayout(GroupBoxXonXoffConfiguration);
  // Created without a parent; adding them to xonBox below makes the group box their parent and
  // owner.
  CheckBoxXonXoffTransmissionControl = new QCheckBox(QStringLiteral("Use Transmission Control"));
  CheckBoxXonXoffReceptionControl = new QCheckBox(QStringLiteral("Use Reception Control"));
  CheckBoxXonXoffContinueTX = new QCheckBox(QStringLiteral("Continue transmission when reception stops"));
  for (QCheckBox* box :
       {CheckBoxXonXoffTransmissionControl, CheckBoxXonXoffReceptionControl, CheckBoxXonXoffContinueTX}) {
    box->setFont(FormDesign::Tahoma(11, true));
    xonBox->addWidget(box);
  }
  auto* xonGrid = new QGridLayout();
  xonBox->addLayout(xonGrid);
  LabelXoffLimit = BoldLabel("Xoff Limit", GroupBoxXonXoffConfiguration);
  EditXoffLimit = new QLineEdit(GroupBoxXonXoffConfiguration);
  LabelXonLimit = BoldLabel("Xon Limit", GroupBoxXonXoffConfiguration);
  EditXonLimit = new QLineEdit(GroupBoxXonXoffConfiguration);
  LabelXoffCharacter = BoldLabel("Xoff Character", GroupBoxXonXoffConfiguration);
  ComboBoxXoffCharacter = DropDownList(GroupBoxXonXoffConfiguration);
  LabelXonCharacter = BoldLabel("Xon Character", GroupBoxXonXoffConfiguration);
  ComboBoxXonCharacter = DropDownList(GroupBoxXonXoffConfiguration);
  AddRow(xonGrid, LabelXoffLimit, EditXoffLimit);
  AddRow(xonGrid, LabelXonLimit, EditXonLimit);
  AddRow(xonGrid, LabelXoffCharacter, ComboBoxXoffCharacter);
  AddRow(xonGrid, LabelXonCharacter, ComboBoxXonCharacter);
  SetEditNumbersOnly(EditXoffLimit);
  SetEditNumbersOnly(EditXonLimit);
  flow->addWidget(GroupBoxXonXoffConfiguration);

  LineLists{ComboBoxBaudRate, ComboBoxParity, ComboBoxDataBits, ComboBoxStopBits}.Fill();
  // These codes must agree with the switch in StoreToConfiguration and with the limit of 3 in
  // FillFromConfiguration.
  AddListItem(ComboBoxRTSControl, QStringLiteral("Disable"), 0);
  AddListItem(ComboBoxRTSControl, QStringLiteral("Enable"), 1);
  AddListItem(ComboBoxRTSControl, QStringLiteral("Handshake"), 2);
  AddListItem(ComboBoxRTSControl, QStringLiteral("Toggle"), 3);
  SelectItemByObject(0, ComboBoxRTSControl);
  // Both lists offer every byte value, with the code as the item's number: code 65 reads "0x41 A"
  // and carries 65.
  for (int code = 0; code < 256; ++code) {
    // The character as the program's code page (Windows-1252) has it; code 0 ends the text at the blank.
    const QString text = QString::asprintf("0x%02X ", code) +
                         (code == 0 ? QString() : ToQString(std::string(1, static_cast<char>(code))));
    AddListItem(ComboBoxXoffCharacter, text, code);
    AddListItem(ComboBoxXonCharacter, text, code);
  }
  // The clicked signal comes from the user's action and not from setChecked. Code that checks a
  // button itself must therefore call the matching handler as well, as the constructor and
  // FillFromConfiguration do.
  connect(RadioButtonFlowControlNone, &QRadioButton::clicked, this,
          &TSerialPortDeluxeConfigurationForm::RadioButtonFlowControlNoneClick);
  connect(RadioButtonFlowControlRTSCTS, &QRadioButton::clicked, this,
          &TSerialPortDeluxeConfigurationForm::RadioButtonFlowControlRTSCTSClick);
  connect(RadioButtonFlowControlXonXoff, &QRadioButton::clicked, this,
          &TSerialPortDeluxeConfigurationForm::RadioButtonFlowControlXonXoffClick);
  RadioButtonFlowControlNone->setChecked(true);
  RadioButtonFlowControlNoneClick();
  // Applied after the base constructor's own design, so this size and border replace the ones set
  // there.
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(), FormDesign::Border::Dialog, FormDesign::CloseButton, QSize(320, 490),
             FormDesign::Position::ScreenCentre});
}

void TSerialPortDeluxeConfigurationForm::EnableRTSCTSControls(bool enable) {
  LabelRTSControl->setEnabled(enable);
  ComboBoxRTSControl->setEnabled(enable);
}

void TSerialPortDeluxeConfigurationForm::EnableXonXoffControls(bool enable) {
  GroupBoxXonXoffConfiguration->setEnabled(enable);
  // Covers the captions and inputs inside the group box one by one, so their own enabled flags
  // move together with the box's.
  for (QWidget* widget : std::initializer_list<QWidget*>{
           CheckBoxXonXoffTransmissionControl, CheckBoxXonXoffReceptionControl, CheckBoxXonXoffContinueTX,
           EditXoffLimit, EditXonLimit, ComboBoxXoffCharacter, ComboBoxXonCharacter, LabelXoffLimit, LabelXonLimit,
           LabelXoffCharacter, LabelXonCharacter})
    widget->setEnabled(enable);
  // Covers only the inputs that have an edit background; labels and check boxes keep their
  // palette.
  SetGroupColour({EditXoffLimit, EditXonLimit, ComboBoxXoffCharacter, ComboBoxXonCharacter}, enable);
}

void TSerialPortDeluxeConfigurationForm::RadioButtonFlowControlNoneClick() {
  EnableNoFlowControlControls(true);
  EnableRTSCTSControls(false);
  EnableXonXoffControls(false);
}

void TSerialPortDeluxeConfigurationForm::RadioButtonFlowControlRTSCTSClick() {
  EnableNoFlowControlControls(false);
  EnableRTSCTSControls(true);
  EnableXonXoffControls(false);
}

void TSerialPortDeluxeConfigurationForm::RadioButtonFlowControlXonXoffClick() {
  EnableNoFlowControlControls(false);
  EnableRTSCTSControls(false);
  EnableXonXoffControls(true);
}

// The configuration is tested in a fixed order: no flow control, then a nonzero RTS/CTS mode, then
// Xon/Xoff for whatever remains. A configuration with both an RTS/CTS mode and Xon/Xoff is thus
// shown as RTS/CTS.
void TSerialPortDeluxeConfigurationForm::FillFromConfiguration() {
  TSerialPortConfigurationForm::FillFromConfiguration();
  const CSerialPortConfiguration& c = *configuration_;
  LineLists{ComboBoxBaudRate, ComboBoxParity, ComboBoxDataBits, ComboBoxStopBits}.Show(c);
  if (c.HasNoFlowControl()) {
    RadioButtonFlowControlNone->setChecked(true);
    RadioButtonFlowControlNoneClick();
  } else if (c.GetRTSCTSMode() != 0) {
    RadioButtonFlowControlRTSCTS->setChecked(true);
    RadioButtonFlowControlRTSCTSClick();
    // The list has items for modes up to 3 only; a higher mode leaves the selection as it was.
    if (c.GetRTSCTSMode() <= 3) SelectItemByObject(static_cast<int>(c.GetRTSCTSMode()), ComboBoxRTSControl);
  } else {
    RadioButtonFlowControlXonXoff->setChecked(true);
    RadioButtonFlowControlXonXoffClick();
    CheckBoxXonXoffTransmissionControl->setChecked(c.UsesTXXonXoff());
    CheckBoxXonXoffReceptionControl->setChecked(c.UsesRXXonXoff());
  }
  // Loaded for every kind of flow control, even while the group is disabled, so that a user who
  // switches to Xon/Xoff starts from the stored values.
  CheckBoxXonXoffContinueTX->setChecked(c.GetContinueTX());
  SelectOrAddObject(ComboBoxXonCharacter, static_cast<int>(c.GetXonChar()), QString::number(c.GetXonChar()));
  SelectOrAddObject(ComboBoxXoffCharacter, static_cast<int>(c.GetXoffChar()), QString::number(c.GetXoffChar()));
  EditXoffLimit->setText(QString::number(c.GetXoffLimit()));
  EditXonLimit->setText(QString::number(c.GetXonLimit()));
}

// Writes straight into the configuration, port and line settings first, then flow control. The
// branches follow the checked radio button, with Xon/Xoff as the remaining case.
bool TSerialPortDeluxeConfigurationForm::StoreToConfiguration() {
  if (!TSerialPortConfigurationForm::StoreToConfiguration()) return false;
  CSerialPortConfiguration& c = *configuration_;
  LineLists{ComboBoxBaudRate, ComboBoxParity, ComboBoxDataBits, ComboBoxStopBits}.Store(c);
  if (RadioButtonFlowControlNone->isChecked()) {
    c.SetNoFlowControl();
  } else if (RadioButtonFlowControlRTSCTS->isChecked()) {
    switch (GetSelectedComboBoxObject(ComboBoxRTSControl)) {
      case 1: c.SetRTSControlEnable(); break;
      case 2: c.SetRTSControlHandshake(); break;
      case 3: c.SetRTSControlToggle(); break;
      // Reached by "Disable", which carries 0, and by any number outside 1 to 3.
      default: c.SetNoFlowControl(); break;
    }
  } else {
    const bool transmit = CheckBoxXonXoffTransmissionControl->isChecked();
    const bool receive = CheckBoxXonXoffReceptionControl->isChecked();
    // At least one direction must be ticked for Xon/Xoff to count. Both flags are then written, so
    // ticking only transmission stores true for TX and false for RX, clearing an earlier RX
    // setting. With neither ticked the choice is stored as no flow control.
    if (transmit || receive) {
      c.SetTXXonXoff(transmit);
      c.SetRXXonXoff(receive);
    } else {
      c.SetNoFlowControl();
    }
    // This and the limits and characters below are stored whenever the Xon/Xoff button is checked,
    // even with both directions unticked. Under the other two buttons they keep their old values
    // in the configuration.
    c.SetContinueTX(CheckBoxXonXoffContinueTX->isChecked());
    // As typed, or 9999999 for an empty or unreadable edit; the port takes no limit on this system.
    c.SetXoffLimit(GetIntFromControl(EditXoffLimit));
    c.SetXonLimit(GetIntFromControl(EditXonLimit));
    c.SetXoffChar(static_cast<int>(GetSelectedComboBoxObject(ComboBoxXoffCharacter)));
    c.SetXonChar(static_cast<int>(GetSelectedComboBoxObject(ComboBoxXonCharacter)));
  }
  return true;
}
