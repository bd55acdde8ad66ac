/*
 * Tests the Qt screens that edit serial, socket and modem configurations. A typical test sets up a
 * configuration, binds a form or frame to it, lets FillFromConfiguration copy the values into the
 * widgets, changes some of them, and reads the result back after StoreToConfiguration. Modal
 * dialogs are driven from inside: a zero timer armed before ApplyFrame finds the open dialog and
 * clicks one of its buttons. The tests share process-wide state, namely the dialog interface, the
 * registered screens, the modem enumerator and the application palette, so whatever a test sets
 * there it has to put back before it ends.
 */
#include <gtest/gtest.h>
#include <QFontInfo>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "devices/comm_modem_configuration.h"
#include "devices/comm_serial_configuration.h"
#include "devices/comm_socket_configuration.h"
#include "devices/device_configuration.h"
#include "devices/ui/comm_modem_frame.h"
#include "devices/ui/comm_screens_qt.h"
#include "devices/ui/comm_serial_screens.h"
#include "devices/ui/comm_socket_screens.h"
#include "foundation/user_interaction.h"
#include "support/ui/form_design_check.h"

namespace {

// Records the messages the screens show instead of showing them.
class RecordingDialogs : public CDialogInterface {
 public:
  // SetDialogInterface hands back the interface it replaces, which the destructor reinstalls.
  // Recorders that overlap must therefore go in the reverse order of their making, as locals do.
  RecordingDialogs() { previous_ = SetDialogInterface(this); }
  ~RecordingDialogs() override { SetDialogInterface(previous_); }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  // The questions are answered at once with no, an empty folder or no input, so that a screen that
  // asks cannot block the test. They leave no trace: an empty messages list tells only that
  // ShowMessage was not called.
  bool AskYesNo(const std::string&) override { return false; }
  bool AskOkCancel(const std::string&) override { return false; }
  bool AskYesNoOrDontAsk(const std::string&, const std::string&) override { return false; }
  std::optional<std::string> InputQuery(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::string SelectFolder(const std::string&) override { return ""; }
  void MinimizeMainForm() override {}
  std::vector<std::string> messages;

 private:
  CDialogInterface* previous_;
};

// The configuration in its stored form, so that one comparison covers every value that Write puts
// out. The binary mode keeps the bytes free of newline translation.
std::string WriteOf(CDeviceConfiguration& configuration) {
  std::ostringstream out(std::ios::binary);
  configuration.Write(out);
  return out.str();
}

// The port, baud rate, data bits, parity, stop bits, Xoff limit and the continue-TX flag differ
// from a new configuration's, so a form that falls back to a default there shows up in a
// comparison. The characters 0x13 and 0x11 are the default codes 19 and 17.
CSerialPortConfigurationDeluxe Configured() {
  CSerialPortConfigurationDeluxe c;
  c.SetPort(3);
  c.SetBaudRate(19200);
  c.SetByteSize(7);
  c.SetParity(2);
  c.SetStopBits(2);
  c.SetRXXonXoff(true);
  c.SetContinueTX(false);
  c.SetXoffLimit(100);
  c.SetXonLimit(200);
  c.SetXoffChar(0x13);
  c.SetXonChar(0x11);
  return c;
}

TEST(CommSerialScreens, DeluxeFormRoundTripsEveryValue) {
  CSerialPortConfigurationDeluxe c = Configured();
  // Taken before the form exists, so that it is a reference the form cannot have touched.
  const std::string stored = WriteOf(c);
  TSerialPortDeluxeConfigurationForm form(&c);
  form.FillFromConfiguration();
  EXPECT_EQ(form.ComboBoxSerialPort->currentText(), "COM3");
  EXPECT_EQ(form.ComboBoxBaudRate->currentText(), "19200");
  EXPECT_EQ(form.ComboBoxParity->currentText(), "Even");
  EXPECT_EQ(form.ComboBoxDataBits->currentText(), "7");
  EXPECT_EQ(form.ComboBoxStopBits->currentText(), "2");
  // Reception control alone is enough to select the Xon/Xoff button: the transmission box stays
  // clear. The choice also decides which edits are enabled, the limits here and the RTS list under
  // RTS/CTS.
  EXPECT_TRUE(form.RadioButtonFlowControlXonXoff->isChecked());
  EXPECT_FALSE(form.CheckBoxXonXoffTransmissionControl->isChecked());
  EXPECT_TRUE(form.CheckBoxXonXoffReceptionControl->isChecked());
  EXPECT_TRUE(form.EditXonLimit->isEnabled());
  EXPECT_FALSE(form.ComboBoxRTSControl->isEnabled());
  // An item reads as the code in hex, a blank, and the character itself, which for 0x11 is a raw
  // control character.
  EXPECT_EQ(form.ComboBoxXonCharacter->currentText(), "0x11 \x11");

  // Back to the defaults while the form still shows the old values: equal bytes after the store
  // can then only have come from the widgets.
  c.CopyFrom(CSerialPortConfigurationDeluxe());
  ASSERT_TRUE(form.StoreToConfiguration());
  EXPECT_EQ(WriteOf(c), stored);

  // RTS/CTS handshake comes back as such, and "Disable" stores no flow control.
  c.SetRTSControlHandshake();
  // The same form is filled again, so the fill has to replace the Xon/Xoff state left by the first
  // half and not merely set up a new form.
  form.FillFromConfiguration();
  EXPECT_TRUE(form.RadioButtonFlowControlRTSCTS->isChecked());
  EXPECT_EQ(form.ComboBoxRTSControl->currentText(), "Handshake");
  EXPECT_FALSE(form.EditXonLimit->isEnabled());
  // Only the list is changed, the RTS/CTS button is not clicked: the first item by itself has to
  // lead to a configuration without flow control.
  form.ComboBoxRTSControl->setCurrentIndex(0);
  ASSERT_TRUE(form.StoreToConfiguration());
  EXPECT_TRUE(c.HasNoFlowControl());
}

// The Xon/Xoff group and its check boxes get the room their texts need, whatever the font.
TEST(CommSerialScreens, XonXoffGroupIsNotSquashed) {
  CSerialPortConfigurationDeluxe c;
  TSerialPortDeluxeConfigurationForm form(&c);
  form.show();
  // Showing a widget leaves layout work in the event queue. Without this call the sizes below
  // could be read before the layout has settled.
  QCoreApplication::processEvents();
  QGroupBox* group = form.GroupBoxXonXoffConfiguration;
  // The bounds come from minimumSizeHint, which Qt works out from the current font and style, so
  // the test holds on a machine with other fonts where fixed pixel numbers would not.
  EXPECT_GE(group->height(), group->minimumSizeHint().height());
  EXPECT_GE(group->width(), group->minimumSizeHint().width());
  const QWidget* const parts[] = {form.CheckBoxXonXoffContinueTX, form.ComboBoxXonCharacter, form.LabelXoffCharacter};
  for (const QWidget* w : parts) {
    EXPECT_GE(w->width(), w->minimumSizeHint().width());
    EXPECT_GE(w->height(), w->minimumSizeHint().height());
  }
}

TEST(CommSerialScreens, DefaultsFillTheDeluxeForm) {
  CSerialPortConfigurationDeluxe c;
  TSerialPortDeluxeConfigurationForm form(&c);
  // The constructor leaves the list on its last item, so the COM1 read below proves that the fill
  // selects the port and that it was not simply there from the start.
  EXPECT_EQ(form.ComboBoxSerialPort->currentText(), "COM20") << "the list's last item before filling";
  form.FillFromConfiguration();
  EXPECT_EQ(form.ComboBoxSerialPort->currentText(), "COM1");
  EXPECT_EQ(form.ComboBoxBaudRate->currentText(), "9600");
  EXPECT_TRUE(form.RadioButtonFlowControlNone->isChecked());
  EXPECT_EQ(form.EditXoffLimit->text(), "0");
  // The item data carries the code as a number, 17 for 0x11 and 19 for 0x13, so reading a choice
  // back does not depend on parsing its text.
  EXPECT_EQ(form.ComboBoxXonCharacter->currentData().toInt(), 17);
  EXPECT_EQ(form.ComboBoxXoffCharacter->currentData().toInt(), 19);
  EXPECT_TRUE(form.CheckBoxXonXoffContinueTX->isChecked());
  EXPECT_FALSE(form.GroupBoxXonXoffConfiguration->isEnabled());
  // One item for each byte value from 0 to 255, in order, which is why the loop below can use a
  // code directly as the item index.
  EXPECT_EQ(form.ComboBoxXoffCharacter->count(), 256);
  // Each code with its character in the program's code page; code 0 has none.
  const std::pair<int, const char*> characters[] = {
      {0, "0x00 "}, {65, "0x41 A"}, {0x80, "0x80 \u20ac"}, {0xE9, "0xE9 \u00e9"}};
  // 0x80 is the telling case: it is a control character in Latin-1 but has to appear as the euro
  // sign, so a plain widening of the byte would fail. 0xE9 is the same letter either way.
  for (const auto& [code, text] : characters)
    EXPECT_EQ(form.ComboBoxXoffCharacter->itemText(code), QString::fromUtf8(text)) << code;
}

// Values that no list holds are shown as they are and kept by OK, in every serial screen.
TEST(CommSerialScreens, OkKeepsValuesOutsideTheLists) {
  CSerialPortConfigurationDeluxe c;
  // The port list ends at COM20, so 25 has no item of its own. A form that fell back to a listed
  // item would store another port on OK even though the user had changed nothing.
  c.SetPort(25);
  c.SetBaudRate(230400);
  c.SetParity(4);
  const std::string stored = WriteOf(c);
  {
    TSerialPortDeluxeConfigurationForm form(&c);
    form.FillFromConfiguration();
    EXPECT_EQ(form.ComboBoxSerialPort->currentText(), "COM25");
    EXPECT_EQ(form.ComboBoxBaudRate->currentText(), "230400");
    ASSERT_TRUE(form.StoreToConfiguration());
    EXPECT_EQ(WriteOf(c), stored);
  }
  {
    TSerialPortConfigurationForm form(&c);
    form.FillFromConfiguration();
    ASSERT_TRUE(form.StoreToConfiguration());
    // Only the port is compared after the simple form, while the full form above and the frames
    // below are held to the whole stored content.
    EXPECT_EQ(c.GetPort(), 25);
  }
  for (bool deluxe : {false, true}) {
    // Both kinds are driven through the base pointer. The simple frame shows only part of the
    // configuration, so equal bytes also mean that it leaves the settings it does not show
    // untouched.
    std::unique_ptr<TSerialPortConfigurationFrame> frame(deluxe ? new TSerialPortConfigurationDeluxeFrame(&c)
                                                                : new TSerialPortConfigurationFrame(&c));
    frame->FillFromConfiguration();
    ASSERT_TRUE(frame->StoreToConfiguration());
    EXPECT_EQ(WriteOf(c), stored) << deluxe;
  }
}

// The screens check nothing: OK closes the form without a message, and the limits are stored as read, an
// empty or unreadable edit as 9999999 and one above 65535 as typed.
TEST(CommSerialScreens, LimitsAreStoredAsReadWithoutAMessage) {
  RecordingDialogs dialogs;
  struct Case {
    const char* text;
    unsigned stored;
  };
  // "12ab" gives 9999999 and not 12: the text has to be a number as a whole, a leading number is
  // not enough. 70000 is kept although it is above 65535, as no range is applied here.
  for (const Case& k : {Case{"", 9999999u}, Case{"12ab", 9999999u}, Case{"70000", 70000u}, Case{"1024", 1024u}}) {
    // Each case starts from a fresh configuration whose Xoff limit is 100, a value that no case
    // expects, so a store that did nothing would be noticed.
    CSerialPortConfigurationDeluxe c = Configured();
    TSerialPortDeluxeConfigurationForm form(&c);
    form.FillFromConfiguration();
    ASSERT_TRUE(form.RadioButtonFlowControlXonXoff->isChecked());
    form.EditXoffLimit->setText(QString::fromLatin1(k.text));
    dialogs.messages.clear();
    // The form has to be visible first, otherwise the check that OK closed it would hold without
    // any click.
    form.show();
    QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible()) << "OK closes the form: " << k.text;
    EXPECT_TRUE(dialogs.messages.empty()) << k.text;
    // The form is run without ApplyFrame, so the test does the store itself. The closed form still
    // holds the text of its edits.
    EXPECT_TRUE(form.StoreToConfiguration());
    EXPECT_EQ(c.GetXoffLimit(), k.stored) << k.text;
    EXPECT_EQ(c.GetXonLimit(), 200u) << "the other limit as shown";
  }
}

TEST(CommSerialScreens, ApplyFrameRunsTheKindsFormThroughTheRegisteredScreens) {
  RegisterCommScreens();
  CSerialPortConfigurationDeluxe c;
  // ApplyFrame does not return until its dialog is closed, so the steps have to be queued
  // beforehand. The zero timer fires once the dialog's own event loop runs, when the dialog is the
  // active modal widget, and the click on OK is what lets ApplyFrame return.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TSerialPortDeluxeConfigurationForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->ComboBoxBaudRate->setCurrentText("57600");
    form->RadioButtonFlowControlRTSCTS->click();
    form->ComboBoxRTSControl->setCurrentText("Toggle");
    form->ButtonOK->click();
  });
  EXPECT_TRUE(c.ApplyFrame());
  // The baud rate and the flow control come from the dialog; COM1, 8, None and 1 are the defaults,
  // carried through the form unchanged.
  EXPECT_EQ(c.GetDescription(), "COM1, 57600, 8, None, 1, CTS/RTS Toggle");
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TSerialPortConfigurationForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->ButtonCancel->click();
  });
  CSerialPortConfigurationSimple simple;
  // Cancel is reported as false, which is how a caller tells it from an OK that changed nothing.
  EXPECT_FALSE(simple.ApplyFrame());
  // The held frame: made, shown in a parent, hidden, and gone with its configuration.
  QWidget parent;
  c.ShowFrame(&parent);
  ASSERT_NE(c.GetFrame(), nullptr);
  EXPECT_EQ(c.GetFrame()->parentWidget(), &parent);
  // Hiding also takes the frame out of its parent. A Qt parent deletes its children, and parent is
  // destroyed before c here, so a frame left inside would go with it.
  c.HideFrame();
  EXPECT_EQ(c.GetFrame()->parentWidget(), nullptr);
  std::unique_ptr<CDeviceConfiguration> clone(c.Clone());
  EXPECT_EQ(clone->GetFrame(), nullptr) << "a copy holds no frame";
  // The registration is process-wide; clearing it keeps this test's screens from reaching the
  // tests that run later.
  SetCommScreens(nullptr);
}

// Keys are filtered to digits and kept within range as they are typed: a digit that would take an octet
// above 255 or the port above 65535 empties the edit. Nothing is told by a message.
TEST(CommSocketScreens, OctetAndPortKeysKeepTheirRangeAsTyped) {
  RecordingDialogs dialogs;
  CSocketConfigurationTCPIP c;
  TDeviceConfigurationSocketBasicFrame frame(&c);
  frame.FillFromConfiguration();
  // A port that was never set shows as an empty edit, not as the number 9999999 that stands for it
  // in the configuration.
  EXPECT_EQ(frame.EditPort->text(), "");
  struct Case {
    QLineEdit* edit;
    const char* before;
    char key;
    const char* after;
  };
  // The pairs sit on both sides of each limit: "25" and 6 would make 256 and empties the edit,
  // "25" and 5 makes 255 and stays; likewise 65536 against 65535. A key that is no digit leaves
  // the text alone, unlike a digit that goes too far.
  const Case cases[] = {
      {frame.Edit1, "25", '6', ""},          {frame.Edit1, "25", '5', "255"},
      {frame.Edit4, "7", '.', "7"},          {frame.Edit2, "0", 'a', "0"},
      {frame.Edit3, "0", '-', "0"},          {frame.Edit2, "1", '+', "1"},
      {frame.EditPort, "6553", '6', ""},     {frame.EditPort, "6553", '5', "65535"},
      {frame.EditPort, "80", 'x', "80"},
  };
  for (const Case& k : cases) {
    k.edit->setText(k.before);
    // The key has to land behind the digits for the numbers to work out: 6 typed in front of "25"
    // would make 625 instead of 256.
    k.edit->setCursorPosition(static_cast<int>(std::strlen(k.before)));
    QTest::keyClick(k.edit, k.key);
    EXPECT_EQ(k.edit->text(), k.after) << k.before << " + " << k.key;
  }
  frame.Edit1->setText("255");
  frame.Edit2->setText("0");
  frame.Edit3->setText("0");
  frame.Edit4->setText("7");
  frame.EditPort->setText("");
  EXPECT_TRUE(frame.StoreToConfiguration());
  EXPECT_EQ(c.GetIPAddressText(), "255.0.0.7");
  EXPECT_EQ(c.GetPort(), 9999999u) << "an empty port edit leaves the port unset";
  EXPECT_TRUE(dialogs.messages.empty());
}

// "127.0.0.1" typed from the first part: each "." takes the next part whole, so the parts read as typed
// rather than "127.00.00.01".
TEST(CommSocketScreens, ADotTakesTheNextPartWhole) {
  CSocketConfigurationTCPIP c;
  TDeviceConfigurationSocketBasicFrame frame(&c);
  frame.FillFromConfiguration();
  // The first part has no dot before it, so the test selects its text itself; the 1 then replaces
  // what the fill put there.
  frame.Edit1->selectAll();
  // QTest sends keys to the edit it is given, whichever has the focus. What is checked is
  // therefore the selection: the dot must leave the next part selected, so that the typed 0
  // replaces the 0 shown there and does not become "00".
  QTest::keyClicks(frame.Edit1, "127.");
  QTest::keyClicks(frame.Edit2, "0.");
  QTest::keyClicks(frame.Edit3, "0.");
  QTest::keyClicks(frame.Edit4, "1");
  EXPECT_EQ(frame.Edit1->text(), "127");
  EXPECT_EQ(frame.Edit2->text(), "0");
  EXPECT_EQ(frame.Edit3->text(), "0");
  EXPECT_EQ(frame.Edit4->text(), "1");
}

// A refused entry leaves the stored value as it was, silently: the store still answers true.
TEST(CommSocketScreens, EmptyOrPastedFieldsLeaveTheStoredValuesUntold) {
  RecordingDialogs dialogs;
  CSocketConfigurationTCPIP c;
  c.ParseIPAddress("10.0.0.1");
  c.SetPort(80);
  TDeviceConfigurationSocketBasicFrame frame(&c);
  frame.FillFromConfiguration();
  // The third part is empty while the fourth holds a valid 9. The address is stored as a whole or
  // not at all, so the 9 must not get through by itself as 10.0.0.9.
  frame.Edit3->setText("");
  frame.Edit4->setText("9");
  EXPECT_TRUE(frame.StoreToConfiguration());
  EXPECT_EQ(c.GetDescription(), "IP Address: 10.0.0.1  Port: 80") << "the whole address stays";
  // The fourth edit still holds 9 from before, so filling the gap completes the address. It is
  // stored although the port beside it is refused: the two are judged separately.
  frame.Edit3->setText("0");
  frame.EditPort->setText("http");  // pasted past the key filter
  EXPECT_TRUE(frame.StoreToConfiguration());
  EXPECT_EQ(c.GetDescription(), "IP Address: 10.0.0.9  Port: 80");
  frame.EditPort->setText("");
  EXPECT_TRUE(frame.StoreToConfiguration());
  EXPECT_EQ(c.GetPort(), 80u);

  // The UDP-in frame treats bad text differently from the frame above: an incomplete address is
  // skipped quietly, but a port that cannot be converted throws, and the port stays at 7000.
  CUDPInSocketConfiguration in;
  in.SetPort(7000);
  TUDPInSocketConfigurationFrame inFrame(&in);
  inFrame.EditIPAddress->setText("10.0.0");
  inFrame.EditPort->setText("x1");  // only set past the edit's digits-only check
  EXPECT_THROW(inFrame.StoreToConfiguration(), std::invalid_argument) << "the conversion failure reaches the caller";
  EXPECT_EQ(in.GetIPAddressText(), "0.0.0.0");
  EXPECT_EQ(in.GetPort(), 7000u);
  inFrame.EditPort->setText("");
  EXPECT_TRUE(inFrame.StoreToConfiguration());
  EXPECT_EQ(in.GetPort(), 7000u) << "an empty port edit leaves the port";
  inFrame.EditIPAddress->setText("10.0.0.5");
  // A number outside the port range is dropped without an exception, so 7000 remains while the
  // valid address beside it is stored.
  inFrame.EditPort->setText("70000");
  EXPECT_TRUE(inFrame.StoreToConfiguration());
  EXPECT_EQ(in.GetIPAddressText(), "10.0.0.5");
  EXPECT_EQ(in.GetPort(), 7000u);
  EXPECT_TRUE(dialogs.messages.empty());
}

// A system whose edit background is not white shows it behind a valid entry, and the button face behind the
// Xon/Xoff group of the serial form while it is disabled.
class SystemEditColour {
 public:
  // The colour is set for the whole application and is deliberately not white, so a screen that
  // paints plain white is told apart from one that asks the palette. Make the object before the
  // screen under test: locals are destroyed in reverse order, so the screen is then gone before
  // the old palette returns.
  SystemEditColour() : previous_(QApplication::palette()) {
    QPalette palette = previous_;
    palette.setColor(QPalette::Base, QColor(250, 250, 210));
    QApplication::setPalette(palette);
  }
  ~SystemEditColour() { QApplication::setPalette(previous_); }
  // The background of edits, which is the Base role of the palette and not the role that Qt itself
  // calls Window.
  QColor Window() const { return QApplication::palette().color(QPalette::Base); }
  QColor ButtonFace() const { return QApplication::palette().color(QPalette::Button); }

 private:
  QPalette previous_;
};

TEST(CommSocketScreens, UdpInFrameColoursInvalidEntriesRed) {
  const SystemEditColour system;
  CUDPInSocketConfiguration in;
  TUDPInSocketConfigurationFrame frame(&in);
  const auto base = [](QLineEdit* edit) { return edit->palette().color(QPalette::Base); };
  // The address is judged on the text alone: 300 exceeds an octet, three parts are too few, and an
  // empty address counts as invalid as well. Neither fill nor store is called, so the change of
  // text itself must recolour the edit.
  for (const auto& [text, red] : {std::pair<const char*, bool>{"192.168.1.300", true}, {"10.0.0", true},
                                  {"10.0.0.5", false}, {"", true}}) {
    frame.EditIPAddress->setText(text);
    EXPECT_EQ(base(frame.EditIPAddress), red ? QColor(Qt::red) : system.Window()) << text;
  }
  frame.EditPort->setText("70000");
  EXPECT_EQ(base(frame.EditPort), QColor(Qt::red));
  // An empty port is a valid entry, unlike an empty address, so the red left by 70000 has to go
  // again.
  frame.EditPort->setText("");
  EXPECT_EQ(base(frame.EditPort), system.Window());
}

TEST(CommSerialScreens, XonXoffGroupTakesTheWindowColourWhileEnabled) {
  const SystemEditColour system;
  CSerialPortConfigurationDeluxe c;
  TSerialPortDeluxeConfigurationForm form(&c);
  const auto base = [](QWidget* w) { return w->palette().color(QPalette::Base); };
  // A new configuration has no flow control, so the group starts disabled, with the button face
  // behind its edits.
  EXPECT_EQ(base(form.EditXoffLimit), system.ButtonFace());
  form.RadioButtonFlowControlXonXoff->click();
  for (QWidget* w : std::initializer_list<QWidget*>{form.EditXoffLimit, form.EditXonLimit, form.ComboBoxXoffCharacter,
                                                    form.ComboBoxXonCharacter})
    EXPECT_EQ(base(w), system.Window());
  // The way back is checked too: leaving Xon/Xoff must restore the disabled look and not keep the
  // colour of the enabled state.
  form.RadioButtonFlowControlNone->click();
  EXPECT_EQ(base(form.ComboBoxXonCharacter), system.ButtonFace());
}

TEST(CommSocketScreens, UdpFrameKeepsTheLocalAddressNotItsPort) {
  CSocketConfigurationUDP c;
  TDeviceConfigurationSocketUDPFrame frame(&c);
  frame.FillFromConfiguration();
  EXPECT_EQ(frame.LocalFrame->EditIPAddress->text(), "0.0.0.0");
  // Two different ports are entered so that the description shows which one was taken: 5000 from
  // the remote part, while the local part gives its address only. The remote octets not touched
  // here stay 0, hence 10.0.0.0.
  frame.RemoteFrame->Edit1->setText("10");
  frame.RemoteFrame->EditPort->setText("5000");
  frame.LocalFrame->EditIPAddress->setText("10.1.1.1");
  frame.LocalFrame->EditPort->setText("6000");
  ASSERT_TRUE(frame.StoreToConfiguration());
  EXPECT_EQ(c.GetDescription(), "Remote: 10.0.0.0 Local: 10.1.1.1 Port: 5000");
}

// The UDP frame destroys its remote frame, then its local frame, before its own parts: the local frame never
// outlives the configuration it is bound to.
TEST(CommSocketScreens, UdpFrameDestroysItsSubFramesFirst) {
  CSocketConfigurationUDP c;
  auto frame = std::make_unique<TDeviceConfigurationSocketUDPFrame>(&c);
  TDeviceConfigurationSocketUDPFrame* whole = frame.get();
  std::vector<std::string> order;
  const auto record = [&](const char* name) {
    // Still the whole frame while it is being destroyed by its own destructor, a bare QWidget afterwards.
    order.push_back(std::string(name) + (dynamic_cast<TDeviceConfigurationSocketUDPFrame*>(whole) ? "" : " late"));
  };
  // QObject emits destroyed from its destructor, so each name is added at the moment that
  // sub-frame goes, and the list gives the order.
  QObject::connect(frame->RemoteFrame, &QObject::destroyed, [&] { record("remote"); });
  QObject::connect(frame->LocalFrame, &QObject::destroyed, [&] { record("local"); });
  // Destroyed by hand while order and record still exist. Both are declared after the frame, so at
  // the end of the scope they would be gone before it, and the connected lambdas would write to a
  // dead list.
  frame.reset();
  EXPECT_EQ(order, (std::vector<std::string>{"remote", "local"}));
}

// Every serial, socket and modem screen with its designed font, border, title-bar buttons and least size.
TEST(CommScreensDesign, EveryScreenHasItsDesign) {
  // The enumerator has to be in place only while the configuration is constructed, so it is
  // removed right afterwards. An empty list keeps the test independent of the modems of the
  // machine.
  SetModemEnumerator([] { return CModemList{}; });
  CModemConfiguration modem;
  SetModemEnumerator(nullptr);
  CSerialPortConfigurationDeluxe serial;
  CSocketConfigurationTCPIP tcp;
  CUDPInSocketConfiguration udpIn;
  CSocketConfigurationUDP udp;
  using FormDesignCheck::Expected;
  const Expected frame{.checkButtons = false};
  struct Case {
    const char* name;
    // A factory rather than a finished widget: each screen is built just before its check and
    // destroyed before the next one. The lambdas refer to the configurations above, which
    // therefore have to outlive the table.
    std::function<std::unique_ptr<QWidget>()> make;
    Expected expected;
  };
  // A field that an entry leaves out keeps the default of Expected. The modem frame is the one
  // entry that gives its font in points and asks for the exact client size.
  const Case cases[] = {
      {"serial port form",
       [&] { return std::make_unique<TSerialPortConfigurationForm>(&serial); },
       {.resizable = true,
        .buttons = FormDesign::AllButtons,
        .client = QSize(367, 151),
        .position = FormDesign::Position::ScreenCentre}},
      {"full serial port form",
       [&] { return std::make_unique<TSerialPortDeluxeConfigurationForm>(&serial); },
       {.client = QSize(320, 490), .position = FormDesign::Position::ScreenCentre}},
      {"serial port frame",
       [&] { return std::make_unique<TSerialPortConfigurationFrame>(&serial); },
       {.checkButtons = false, .client = QSize(215, 55)}},
      {"full serial port frame",
       [&] { return std::make_unique<TSerialPortConfigurationDeluxeFrame>(&serial); }, frame},
      {"IP address dialog",
       [&] {
         return std::make_unique<TDeviceConfigurationSocketForm>(
             new TDeviceConfigurationSocketBasicFrame(&tcp));
       },
       {.buttons = FormDesign::NoButtons,
        .client = QSize(300, 175),
        .position = FormDesign::Position::ScreenCentre}},
      {"socket frame",
       [&] { return std::make_unique<TDeviceConfigurationSocketBasicFrame>(&tcp); },
       {.checkButtons = false, .client = QSize(250, 75)}},
      {"UDP-in frame",
       [&] { return std::make_unique<TUDPInSocketConfigurationFrame>(&udpIn); },
       {.checkButtons = false, .client = QSize(276, 80)}},
      {"UDP frame",
       [&] { return std::make_unique<TDeviceConfigurationSocketUDPFrame>(&udp); },
       {.checkButtons = false, .client = QSize(478, 217)}},
      {"modem frame",
       [&] { return std::make_unique<TDeviceConfigurationModemFrame>(&modem); },
       {.pixels = 0, .points = 8, .checkButtons = false, .client = QSize(451, 304), .exactClient = true}},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<QWidget> screen = c.make();
    FormDesignCheck::ExpectDesign(screen.get(), c.expected, c.name);
  }
}

// The UDP frame's two parts and the modem frame's controls stand at their designed places.
TEST(CommScreensDesign, ControlsStandAtTheirPlaces) {
  CSocketConfigurationUDP udp;
  TDeviceConfigurationSocketUDPFrame frame(&udp);
  EXPECT_EQ(frame.RemoteFrame->pos(), QPoint(1, 1));
  EXPECT_EQ(frame.LocalFrame->pos(), QPoint(1, 100));
  // In Qt, bottom() is y + height - 1, so with its top at 1 the remote part may be at most 100
  // pixels high.
  EXPECT_LE(frame.RemoteFrame->geometry().bottom(), 100) << "the remote part must not cover the local one";

  SetModemEnumerator([] { return CModemList{}; });
  CModemConfiguration modem;
  SetModemEnumerator(nullptr);
  TDeviceConfigurationModemFrame modemFrame(&modem);
  EXPECT_EQ(modemFrame.ComboBoxDevices->geometry(), QRect(15, 33, 292, 21));
  EXPECT_EQ(modemFrame.EditBoxPhoneNumber->geometry(), QRect(15, 75, 292, 21));
  EXPECT_EQ(modemFrame.LabelDevices->pos(), QPoint(15, 18));
  EXPECT_EQ(modemFrame.LabelPhoneNumber->pos(), QPoint(15, 59));
  // The labels keep their designed sizes; only a substitute font that needs more room grows them (the
  // program-wide font rule), so that the caption is never cut.
  const struct {
    const QLabel* label;
    QSize design;
  } labels[] = {{modemFrame.LabelDevices, QSize(107, 13)}, {modemFrame.LabelPhoneNumber, QSize(326, 13)}};
  for (const auto& l : labels) {
    SCOPED_TRACE(l.label->text().toStdString());
    // expandedTo takes the larger value for width and height separately: a design of 107 x 13 with
    // a hint of 120 x 12 would give 120 x 13.
    EXPECT_EQ(l.label->size(), l.design.expandedTo(l.label->sizeHint()));
    // QFontInfo names the font really in use, not the one asked for. Where Tahoma itself is
    // present nothing may grow, so the designed size has to hold exactly.
    if (QFontInfo(l.label->font()).family() == QStringLiteral("Tahoma")) EXPECT_EQ(l.label->size(), l.design);
  }
  EXPECT_TRUE(modemFrame.LabelPhoneNumber->font().bold());
  EXPECT_EQ(modemFrame.LabelPhoneNumber->font().pointSize(), 8);
}

// The socket frames' edits and the IP address dialog's buttons stand at their designed places; the labels
// keep their designed edge (the right one where they are right-aligned) and show their texts whole.
TEST(CommScreensDesign, SocketControlsStandAtTheirPlaces) {
  CSocketConfigurationTCPIP tcp;
  CUDPInSocketConfiguration udpIn;
  TDeviceConfigurationSocketBasicFrame basic(&tcp);
  TUDPInSocketConfigurationFrame in(&udpIn);
  const struct {
    const char* name;
    QWidget* control;
    QRect place;
  } edits[] = {
      {"Edit1", basic.Edit1, QRect(91, 15, 27, 21)},         {"Edit2", basic.Edit2, QRect(124, 15, 29, 21)},
      {"Edit3", basic.Edit3, QRect(158, 15, 29, 21)},        {"Edit4", basic.Edit4, QRect(192, 15, 29, 21)},
      {"EditPort", basic.EditPort, QRect(91, 41, 131, 21)},  {"UDP-in EditPort", in.EditPort, QRect(90, 49, 101, 21)},
      {"EditIPAddress", in.EditIPAddress, QRect(90, 24, 101, 21)},
  };
  for (const auto& e : edits) EXPECT_EQ(e.control->geometry(), e.place) << e.name;

  const struct {
    const char* name;
    QWidget* parent;
    const char* text;
    int edge;  // the right edge of a right-aligned label, else its left
    int top;
    bool rightAligned;
  } labels[] = {
      {"IP Address", &basic, "IP Address", 87, 19, true}, {"Port", &basic, "Port", 87, 45, true},
      {"UDP-in IP Address", &in, "IP Address", 86, 28, true}, {"UDP-in Port", &in, "Port", 86, 53, true},
      {"prompt", &in, "Enter the IP address on which to receive data", 17, 5, false},
  };
  for (const auto& l : labels) {
    const QLabel* label = nullptr;
    // The labels are looked up by their text, which is also how a missing or reworded one is
    // noticed. The search is limited to one frame, since both frames have an "IP Address" and a
    // "Port".
    for (const QLabel* candidate : l.parent->findChildren<QLabel*>())
      if (candidate->text() == QString::fromLatin1(l.text)) label = candidate;
    ASSERT_NE(label, nullptr) << l.name;
    EXPECT_EQ(label->y(), l.top) << l.name;
    // The edge is x + width, one more than QRect::right() would give. A right-aligned label may
    // thus widen to the left for a broader font while its edge beside the edit stays put.
    EXPECT_EQ(l.rightAligned ? label->x() + label->width() : label->x(), l.edge) << l.name;
    EXPECT_GE(label->width(), label->sizeHint().width()) << l.name;
  }
  int dots = 0;
  for (const QLabel* label : basic.findChildren<QLabel*>()) {
    if (label->text() != ".") continue;
    EXPECT_EQ(label->y(), 23);
    // The dots stand in the gaps between the four octet edits: the first edit ends at 91 + 27 =
    // 118, its dot is at 120, and the second edit begins at 124. They may be found in any order,
    // so each one is compared with all three places.
    EXPECT_TRUE(label->x() == 120 || label->x() == 154 || label->x() == 188) << label->x();
    ++dots;
  }
  EXPECT_EQ(dots, 3);

  // The frame is handed over to the form: it is found below among the form's children, and Qt
  // deletes it with them.
  TDeviceConfigurationSocketForm form(new TDeviceConfigurationSocketBasicFrame(&tcp));
  EXPECT_EQ(form.findChild<TDeviceConfigurationSocketBasicFrame*>()->geometry(), QRect(1, 1, 250, 75));
  // Written as distances from the right and bottom of the 300 x 175 client area: OK comes to (136,
  // 142) and Cancel to (217, 142).
  EXPECT_EQ(form.ButtonOK->geometry(), QRect(300 - 164, 175 - 33, 75, 25));
  EXPECT_EQ(form.ButtonCancel->geometry(), QRect(300 - 83, 175 - 33, 75, 25));
  EXPECT_TRUE(form.ButtonOK->isDefault());
}

TEST(CommModemScreens, FillingTwiceListsEachModemOnce) {
  // The numbers 1 and 3 leave a gap, so a modem's number cannot be mistaken for its position in
  // the list.
  SetModemEnumerator([] { return CModemList{{1, "Modem A"}, {3, "Modem B"}}; });
  CModemConfiguration c;
  SetModemEnumerator(nullptr);
  TDeviceConfigurationModemFrame frame(&c);
  frame.FillFromConfiguration();
  // The second fill has to replace the items of the first; if it appended them, the count would be
  // 4.
  frame.FillFromConfiguration();
  ASSERT_EQ(frame.ComboBoxDevices->count(), 2);
  EXPECT_EQ(frame.ComboBoxDevices->itemText(0), "Modem A");
  EXPECT_EQ(frame.ComboBoxDevices->currentText(), "Modem B");
  // The last modem was current after the fill, so choosing the first one makes a real change for
  // the store to carry back.
  frame.ComboBoxDevices->setCurrentIndex(0);
  frame.EditBoxPhoneNumber->setText("5550100");
  ASSERT_TRUE(frame.StoreToConfiguration());
  EXPECT_EQ(c.GetDescription(), "Modem: Modem A  Phone Number: 5550100");
}

}  // namespace

namespace {

TEST(CommHeldFrames, SocketAndModemFramesFollowTheirConfigurations) {
  RegisterCommScreens();
  RecordingDialogs dialogs;
  // The socket dialog: OK with an emptied octet closes it with no message, the address as it was; Cancel
  // changes nothing.
  CSocketConfigurationTCPIP tcp;
  tcp.ParseIPAddress("10.0.0.1");
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TDeviceConfigurationSocketForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    auto* frame = form->findChild<TDeviceConfigurationSocketBasicFrame*>();
    frame->Edit1->setText("");
    frame->Edit4->setText("2");
    form->ButtonOK->click();
  });
  EXPECT_TRUE(tcp.ApplyFrame());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(tcp.GetIPAddressText(), "10.0.0.1");
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TDeviceConfigurationSocketForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    // A valid change this time, so it is Cancel alone that keeps the 3 out of the configuration.
    form->findChild<TDeviceConfigurationSocketBasicFrame*>()->Edit4->setText("3");
    form->ButtonCancel->click();
  });
  EXPECT_FALSE(tcp.ApplyFrame());
  EXPECT_EQ(tcp.GetIPAddressText(), "10.0.0.1");
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TDeviceConfigurationSocketForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    auto* frame = form->findChild<TDeviceConfigurationSocketBasicFrame*>();
    frame->Edit1->setText("127");
    frame->Edit4->setText("1");
    frame->EditPort->setText("3562");
    form->ButtonOK->click();
  });
  EXPECT_TRUE(tcp.ApplyFrame());
  EXPECT_EQ(tcp.GetDescription(), "IP Address: 127.0.0.1  Port: 3562");

  // ShowFrame keeps the socket frame unfilled until LoadFrame; ValidateFrame stores it.
  QWidget parent;
  tcp.ShowFrame(&parent);
  auto* basic = qobject_cast<TDeviceConfigurationSocketBasicFrame*>(tcp.GetFrame());
  ASSERT_NE(basic, nullptr);
  EXPECT_EQ(basic->EditPort->text(), "");
  // Showing and loading are separate steps: until this call the edits are blank although the
  // configuration already holds port 3562.
  EXPECT_TRUE(tcp.LoadFrame());
  EXPECT_EQ(basic->EditPort->text(), "3562");
  basic->EditPort->setText("80");
  EXPECT_TRUE(tcp.ValidateFrame());
  EXPECT_EQ(tcp.GetPort(), 80u);
  tcp.DisableFrame();
  EXPECT_FALSE(basic->Edit1->isEnabled());
  // The frame is gone after this, so basic must not be used any more. For a socket configuration
  // GetFrame then answers null and makes no new frame.
  tcp.DestroyFrame();
  EXPECT_EQ(tcp.GetFrame(), nullptr);

  // ShowFrameInParent without a frame is ShowFrame: the new frame keeps its designed place and size; a held
  // frame moved into another parent covers it.
  parent.resize(600, 400);
  tcp.ShowFrameInParent(&parent);
  QWidget* shown = tcp.GetFrame();
  ASSERT_NE(shown, nullptr);
  // The parent was resized to 600 x 400, well away from the 250 x 75 of the socket frame, so a
  // frame stretched over its parent could not pass unnoticed.
  EXPECT_NE(shown->size(), parent.contentsRect().size());
  EXPECT_EQ(qobject_cast<TDeviceConfigurationSocketBasicFrame*>(shown)->EditPort->text(), "") << "not loaded";
  QWidget other;
  other.resize(500, 300);
  tcp.ShowFrameInParent(&other);
  // The held frame is moved, not made again: the pointer is the same, and only its parent and
  // geometry change.
  EXPECT_EQ(tcp.GetFrame(), shown);
  EXPECT_EQ(shown->parentWidget(), &other);
  EXPECT_EQ(shown->geometry(), other.contentsRect());
  // Destroyed while its parent other still exists, so that the frame is not left to be deleted as
  // a child of that widget.
  tcp.DestroyFrame();

  // The modem's GetFrame makes and fills its frame once.
  SetModemEnumerator([] { return CModemList{{2, "Modem"}}; });
  CModemConfiguration modem;
  SetModemEnumerator(nullptr);
  modem.SetPhoneNumber("123");
  QWidget* first = modem.GetFrame();
  ASSERT_NE(first, nullptr);
  // Changed after the frame was filled: the frame must go on showing 123, as asking for it again
  // neither builds nor refills it.
  modem.SetPhoneNumber("456");
  EXPECT_EQ(modem.GetFrame(), first);
  EXPECT_EQ(qobject_cast<TDeviceConfigurationModemFrame*>(first)->GetPhoneNumber(), "123");
  // Shown in a parent, the modem's frame covers the parent's client area, also from ShowFrameInParent
  // without a held frame; it is not loaded.
  QWidget host;
  host.resize(600, 400);
  modem.ShowFrame(&host);
  ASSERT_NE(modem.GetFrame(), nullptr);
  EXPECT_EQ(modem.GetFrame()->geometry(), host.contentsRect());
  // Empty although GetFrame had filled in 123 before: unlike GetFrame, ShowFrame gives a frame
  // without the configuration's values, so first is not used from here on.
  EXPECT_EQ(qobject_cast<TDeviceConfigurationModemFrame*>(modem.GetFrame())->GetPhoneNumber(), "") << "not loaded";
  modem.DestroyFrame();
  modem.ShowFrameInParent(&host);
  ASSERT_NE(modem.GetFrame(), nullptr);
  EXPECT_EQ(modem.GetFrame()->geometry(), host.contentsRect());
  SetCommScreens(nullptr);
}

// The device layer's socket kinds (UDP 11, TCP host 12, TCP client 13) are edited like the others: the address
// and port frame where an owner shows it, and the "IP Address Configuration" dialog.
TEST(CommHeldFrames, DeviceLayerSocketKindsHaveTheirFrameAndDialog) {
  RegisterCommScreens();
  for (unsigned kind : {11u, 12u, 13u}) {
    // Adds the kind to each failure message, since the three rounds run the same checks.
    SCOPED_TRACE(kind);
    std::shared_ptr<CDeviceConfiguration> configuration = CreateDeviceConfiguration(kind);
    ASSERT_NE(configuration, nullptr);
    QWidget parent;
    configuration->ShowFrame(&parent);
    auto* frame = qobject_cast<TDeviceConfigurationSocketBasicFrame*>(configuration->GetFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), &parent);
    QString title;
    // The title is read while the dialog is open, because the test has no hold on the form once
    // ApplyFrame has returned. Capturing title by reference works since ApplyFrame returns before
    // title goes out of scope.
    QTimer::singleShot(0, [&title] {
      auto* form = qobject_cast<TDeviceConfigurationSocketForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      title = form->windowTitle();
      auto* edits = form->findChild<TDeviceConfigurationSocketBasicFrame*>();
      edits->Edit1->setText("127");
      edits->Edit2->setText("0");
      edits->Edit3->setText("0");
      edits->Edit4->setText("1");
      edits->EditPort->setText("4000");
      form->ButtonOK->click();
    });
    // The dialog is run while the configuration still holds the frame shown in parent, so the two
    // have to be separate widgets that can exist side by side.
    EXPECT_TRUE(configuration->ApplyFrame());
    EXPECT_EQ(title, "IP Address Configuration");
    EXPECT_EQ(configuration->GetDescription(), "IP Address: 127.0.0.1  Port: 4000");
    // Taken down before the end of the round, where parent is destroyed ahead of the configuration
    // and would delete a frame still inside it.
    configuration->DestroyFrame();
    EXPECT_EQ(configuration->GetFrame(), nullptr);
  }
  SetCommScreens(nullptr);
}

}  // namespace
