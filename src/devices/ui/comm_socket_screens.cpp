#include "devices/ui/comm_socket_screens.h"

#include <algorithm>
#include <stdexcept>

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/ui/foundation_dialog_owner.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/ui/foundation_ui_text.h"

namespace {

QLabel* SocketLabel(const char* text, QWidget* parent, bool bold) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  if (bold) label->setFont(FormDesign::Tahoma(11, true));
  return label;
}

void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, colour);
  widget->setPalette(palette);
}

// clWindow: the system's edit background.
QColor WindowColour() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Base); }

// A label at its designed place, 13 pixels high. A right-aligned one keeps its right edge and grows to the left
// where the font needs more than the designed width to show the text whole; a left-aligned one grows to the
// right.
void PlaceLabel(QLabel* label, int left, int top, int width, bool rightAligned) {
  const int needed = std::max(width, label->sizeHint().width());
  const int height = std::max(13, label->sizeHint().height());
  if (rightAligned) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FormDesign::Place(label, std::max(0, left + width - needed), top, needed, height);
  } else {
    FormDesign::Place(label, left, top, needed, height);
  }
}

// The whole number an edit holds, or InvalidIntegerInput.
int NumberIn(const QLineEdit* edit) { return GetIntFromControl(edit); }

// The whole number an edit holds; text that is none raises the conversion error.
int ConvertedNumberIn(const QLineEdit* edit) {
  bool ok = false;
  const int value = edit->text().toInt(&ok, 10);
  if (!ok) throw std::invalid_argument("'" + ToAnsiString(edit->text()) + "' is not a valid integer value");
  return value;
}

}  // namespace

// ---- Basic frame

TDeviceConfigurationSocketBasicFrame::TDeviceConfigurationSocketBasicFrame(CSocketConfiguration* configuration)
    : configuration_(configuration) {
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(), FormDesign::Border::None, FormDesign::NoButtons,
                                     QSize(250, 75)});
  const int dotLefts[] = {120, 154, 188};
  for (int left : dotLefts) {
    auto* dot = SocketLabel(".", this, false);
    PlaceLabel(dot, left, 23, 4, false);
    labels_.append(dot);
  }
  auto* addressLabel = SocketLabel("IP Address", this, true);
  PlaceLabel(addressLabel, 26, 19, 61, true);
  labels_.append(addressLabel);
  auto* portLabel = SocketLabel("Port", this, true);
  PlaceLabel(portLabel, 63, 45, 24, true);
  labels_.append(portLabel);
  QLineEdit** octets[] = {&Edit1, &Edit2, &Edit3, &Edit4};
  const int octetLefts[] = {91, 124, 158, 192};
  const int octetWidths[] = {27, 29, 29, 29};
  for (int i = 0; i < 4; ++i) {
    auto* edit = new QLineEdit(QStringLiteral("0"), this);
    edit->setMaxLength(3);
    *octets[i] = edit;
    FormDesign::Place(edit, octetLefts[i], 15, octetWidths[i], 21);
    new CNumericKeyFilter(edit, false, false, 0, 255);
    // Installed after the numeric filter, so it sees the "." first.
    if (i < 3) edit->installEventFilter(this);
  }
  EditPort = new QLineEdit(this);
  FormDesign::Place(EditPort, 91, 41, 131, 21);
  new CNumericKeyFilter(EditPort, false, false, 0, 65535);
}

bool TDeviceConfigurationSocketBasicFrame::FilterOctetKey(const QKeyEvent& key, QLineEdit* next) {
  if (key.text() != QStringLiteral(".")) return false;
  if (next) {
    // The next part is taken whole, as a tab would: what is typed replaces its "0" instead of joining it.
    next->setFocus(Qt::TabFocusReason);
    next->selectAll();
  }
  return true;
}

bool TDeviceConfigurationSocketBasicFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    QLineEdit* next = watched == Edit1 ? Edit2 : watched == Edit2 ? Edit3 : watched == Edit3 ? Edit4 : nullptr;
    if (FilterOctetKey(*static_cast<QKeyEvent*>(event), next)) return true;
  }
  return TDeviceConfigurationSocketFrame::eventFilter(watched, event);
}

void TDeviceConfigurationSocketBasicFrame::FillFromConfiguration() {
  Edit1->setText(QString::number(configuration_->GetOctet1()));
  Edit2->setText(QString::number(configuration_->GetOctet2()));
  Edit3->setText(QString::number(configuration_->GetOctet3()));
  Edit4->setText(QString::number(configuration_->GetOctet4()));
  if (configuration_->GetPort() <= 65535) EditPort->setText(QString::number(configuration_->GetPort()));
}

bool TDeviceConfigurationSocketBasicFrame::StoreToConfiguration() {
  // The setters refuse an octet or port out of range (an empty or pasted edit): the stored address or port
  // stays as it was.
  configuration_->SetIPAddress(static_cast<std::uint32_t>(NumberIn(Edit1)), static_cast<std::uint32_t>(NumberIn(Edit2)),
                               static_cast<std::uint32_t>(NumberIn(Edit3)), static_cast<std::uint32_t>(NumberIn(Edit4)));
  configuration_->SetPort(static_cast<std::uint32_t>(NumberIn(EditPort)));
  return true;
}

void TDeviceConfigurationSocketBasicFrame::SetControlsEnabled(bool enabled) {
  for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, EditPort}) {
    edit->setEnabled(enabled);
    SetBackground(edit, enabled ? QColor(Qt::white) : palette().color(QPalette::Window));
  }
  for (QLabel* label : labels_) label->setEnabled(enabled);
}

// ---- UDP-in frame

TUDPInSocketConfigurationFrame::TUDPInSocketConfigurationFrame(CCommSocketConfiguration* configuration)
    : configuration_(configuration) {
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(), FormDesign::Border::None, FormDesign::NoButtons,
                                     QSize(276, 80)});
  LabelIPAddress = SocketLabel("IP Address", this, true);
  PlaceLabel(LabelIPAddress, 25, 28, 61, true);
  LabelPrompt = SocketLabel("Enter the IP address on which to receive data", this, false);
  PlaceLabel(LabelPrompt, 17, 5, 220, false);
  EditPort = new QLineEdit(this);
  EditPort->setMaxLength(5);
  SetEditNumbersOnly(EditPort);
  FormDesign::Place(EditPort, 90, 49, 101, 21);
  LabelPort = SocketLabel("Port", this, true);
  PlaceLabel(LabelPort, 62, 53, 24, true);
  EditIPAddress = new QLineEdit(this);
  EditIPAddress->setMaxLength(15);
  FormDesign::Place(EditIPAddress, 90, 24, 101, 21);
  connect(EditPort, &QLineEdit::textChanged, this, &TUDPInSocketConfigurationFrame::EditPortChange);
  connect(EditIPAddress, &QLineEdit::textChanged, this, &TUDPInSocketConfigurationFrame::EditIPAddressChange);
}

void TUDPInSocketConfigurationFrame::FillFromConfiguration() {
  const std::string address = configuration_->GetIPAddressText();
  std::uint32_t o[4];
  if (ParseIPAddressText(address, o[0], o[1], o[2], o[3])) {
    Loading = true;
    EditIPAddress->setText(ToQString(address));
    Loading = false;
  }
  EditPort->setText(IsValidPort(configuration_->GetPort()) ? QString::number(configuration_->GetPort()) : QString());
}

bool TUDPInSocketConfigurationFrame::StoreToConfiguration() {
  // An invalid address text leaves the address as it was; so does an empty port edit.
  configuration_->ParseIPAddress(ToAnsiString(EditIPAddress->text()));
  // The edit takes at most five digits, so what is typed always converts; other text raises to the caller.
  if (!EditPort->text().isEmpty()) configuration_->SetPort(static_cast<std::uint32_t>(ConvertedNumberIn(EditPort)));
  return true;
}

void TUDPInSocketConfigurationFrame::EditPortChange() {
  const int port = NumberIn(EditPort);
  const bool valid = EditPort->text().isEmpty() ||
                     (port != InvalidIntegerInput && port >= 0 && IsValidPort(static_cast<std::uint32_t>(port)));
  SetBackground(EditPort, valid ? WindowColour() : QColor(Qt::red));
}

void TUDPInSocketConfigurationFrame::EditIPAddressChange() {
  if (Loading) return;
  std::uint32_t o[4];
  const bool valid = ParseIPAddressText(ToAnsiString(EditIPAddress->text()), o[0], o[1], o[2], o[3]);
  SetBackground(EditIPAddress, valid ? WindowColour() : QColor(Qt::red));
}

void TUDPInSocketConfigurationFrame::SetControlsEnabled(bool enabled) {
  for (QWidget* widget : std::initializer_list<QWidget*>{EditIPAddress, LabelIPAddress, EditPort, LabelPort})
    widget->setEnabled(enabled);
}

// ---- UDP frame

TDeviceConfigurationSocketUDPFrame::TDeviceConfigurationSocketUDPFrame(CSocketConfigurationUDP* configuration)
    : configuration_(configuration) {
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(), FormDesign::Border::None, FormDesign::NoButtons,
                                     QSize(478, 217)});
  RemoteFrame = new TDeviceConfigurationSocketBasicFrame(configuration);
  RemoteFrame->setParent(this);
  scratch_.ParseIPAddress(configuration->GetLocalAddress());
  LocalFrame = new TUDPInSocketConfigurationFrame(&scratch_);
  LocalFrame->setParent(this);
  // Each part at its designed place, as wide as its captions and prompt need.
  const QSize remote = RemoteFrame->size().expandedTo(RemoteFrame->minimumSizeHint());
  const QSize local = LocalFrame->size().expandedTo(LocalFrame->minimumSizeHint());
  FormDesign::Place(RemoteFrame, 1, 1, remote.width(), remote.height());
  FormDesign::Place(LocalFrame, 1, 100, local.width(), local.height());
  setMinimumSize(QSize(478, 217).expandedTo(QSize(1 + std::max(remote.width(), local.width()), 100 + local.height())));
}

TDeviceConfigurationSocketUDPFrame::~TDeviceConfigurationSocketUDPFrame() {
  // The sub-frames go first, the remote one, then the local one, while the configuration the local one is
  // bound to still exists.
  delete RemoteFrame;
  delete LocalFrame;
}

void TDeviceConfigurationSocketUDPFrame::FillFromConfiguration() {
  scratch_.ParseIPAddress(configuration_->GetLocalAddress());
  RemoteFrame->FillFromConfiguration();
  LocalFrame->FillFromConfiguration();
}

bool TDeviceConfigurationSocketUDPFrame::StoreToConfiguration() {
  RemoteFrame->StoreToConfiguration();
  LocalFrame->StoreToConfiguration();
  configuration_->SetLocalAddress(scratch_.GetIPAddressText());
  return true;
}

void TDeviceConfigurationSocketUDPFrame::EnableControls() {
  RemoteFrame->EnableControls();
  LocalFrame->EnableControls();
}

void TDeviceConfigurationSocketUDPFrame::DisableControls() {
  RemoteFrame->DisableControls();
  LocalFrame->DisableControls();
}

// ---- Dialog

TDeviceConfigurationSocketForm::TDeviceConfigurationSocketForm(TDeviceConfigurationSocketFrame* frame)
    : QDialog(DialogOwner()), frame_(frame) {
  setWindowTitle(QStringLiteral("IP Address Configuration"));
  setFont(FormDesign::Tahoma());
  frame->setParent(this);
  const QSize frameSize = frame->size().expandedTo(frame->minimumSize());
  FormDesign::Place(frame, 1, 1, frameSize.width(), frameSize.height());
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // 50 pixels wider and 100 higher than the frame, the buttons kept at the bottom right as in the designed
  // 294 by 147 (OK at 130, 114; Cancel at 211, 114); a dialog border without icons.
  const QSize client(frameSize.width() + 50, frameSize.height() + 100);
  FormDesign::Place(ButtonOK, client.width() - (294 - 130), client.height() - (147 - 114), 75, 25);
  FormDesign::Place(ButtonCancel, client.width() - (294 - 211), client.height() - (147 - 114), 75, 25);
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(), FormDesign::Border::Dialog, FormDesign::NoButtons,
                                     client, FormDesign::Position::ScreenCentre});
}

void TDeviceConfigurationSocketForm::accept() {
  if (frame_->StoreToConfiguration()) QDialog::accept();
}

TDeviceConfigurationSocketFrame* CreateSocketFrame(CSocketConfiguration& configuration) {
  if (auto* udp = dynamic_cast<CSocketConfigurationUDP*>(&configuration))
    return new TDeviceConfigurationSocketUDPFrame(udp);
  if (auto* in = dynamic_cast<CUDPInSocketConfiguration*>(&configuration))
    return new TUDPInSocketConfigurationFrame(in);
  return new TDeviceConfigurationSocketBasicFrame(&configuration);
}
