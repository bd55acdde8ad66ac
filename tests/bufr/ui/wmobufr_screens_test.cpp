/*
 * Drives the BUFR editor's frames and dialogs through their widgets and checks what they show and
 * what reaches the descriptors behind them. A value editor works on a descriptor owned by the
 * test: ReadValue judges the typed number and Store writes the entry. The message screens work on
 * the message of one messaging service, so the effect of a command is read from that message or
 * from the files it writes. A modal dialog blocks the call that opens it; its answer, a polling
 * timer or a ModalScript, therefore has to be armed before that call.
 */
#include <QLabel>
#include <QStringList>
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "bufr/profile_sequence.h"
#include "bufr/sections.h"
#include "bufr/table_b.h"
#include "bufr/ui/wmobufr_descriptor_bitimage_testform.h"
#include "bufr/ui/wmobufr_descriptor_display_vcl.h"
#include "bufr/ui/wmobufr_descriptorgroup_frame.h"
#include "bufr/ui/wmobufr_display_frame.h"
#include "bufr/wmobufr_messaging.h"
#include "dataset/data_set_manager.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/ui/modal_script.h"
#include "framework/system_navigator.h"
#include "support/test_home.h"
#include "support/ui/form_design_check.h"

namespace {

// Member order is part of the setup: drops takes the address of the navigator and service the
// address of drops, so a member must be declared after the one it points to. Destruction runs in
// reverse, which lets the service go while the manager and the navigator still exist.
struct Fixture {
  Fixture() : service(std::make_unique<CWMOBUFRXBTMessaging>(&drops)) { service->SetName("BUFR"); }
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::unique_ptr<CWMOBUFRXBTMessaging> service;
};

// With PELAGON_SCREENSHOTS set, the widget as drawn goes to a PNG of that name there.
void Screenshot(QWidget& widget, const char* name) {
  const char* folder = std::getenv("PELAGON_SCREENSHOTS");
  if (!folder) return;
  // Shown and its events handled first, so that the layout is settled when the picture is taken.
  // The folder has to exist already, since save does not create it.
  widget.show();
  QApplication::processEvents();
  widget.grab().save(QString(folder) + "/" + name + ".png");
}

int RowOfName(TDescriptorGroupFrame& frame, const std::string& name) {
  for (std::uint32_t i = 0; i < frame.GetMemberCount(); ++i)
    if (frame.GetMemberAt(i)->GetName() == name) return static_cast<int>(i);
  return -1;
}

TEST(BufrGroupFrame, RowsLabelAndNavigation) {
  Fixture f;
  TDescriptorGroupFrame frame(f.service->GetGroupSelector());
  frame.resize(900, 500);
  frame.Refresh();
  // Column widths, "Bits" at the list's default; the last column does not stretch to the frame's width.
  const int bitsDefault = frame.ListView->horizontalHeader()->defaultSectionSize();
  const int widths[] = {250, 25, 35, 35, 125, bitsDefault, 125, 200};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(frame.ListView->columnWidth(c), widths[c]) << "column " << c;
  EXPECT_EQ(frame.LabelDescriptor->text(), "(Default)");
  EXPECT_FALSE(frame.ButtonNavigateUp->isEnabled());
  ASSERT_EQ(frame.GetMemberCount(), 5u);
  // At the top level index 3 is section 4, as the path checked below confirms. The pointer is held
  // because GetMemberAt answers for the current level, which NavigateInto changes.
  CDescriptorPtr section4 = frame.GetMemberAt(3);
  frame.NavigateInto(section4->GetId());
  CDescriptorPtr sequence = frame.GetMemberAt(2);
  frame.NavigateInto(sequence->GetId());
  EXPECT_EQ(frame.LabelDescriptor->text().toStdString(),
            "(Default) >> WMO BUFR section 4 >> " + sequence->GetName());
  EXPECT_TRUE(frame.ButtonNavigateUp->isEnabled());
  // Cells: F, X and Y zero-filled; a sequence's bit image is "(sequence)", an element's as wide as its bits.
  CDescriptorPtr wmoId = frame.GetMemberAt(1);
  EXPECT_EQ(frame.CellText(*wmoId, 1), "0");
  EXPECT_EQ(frame.CellText(*wmoId, 2), "01");
  EXPECT_EQ(frame.CellText(*wmoId, 3), "011");
  EXPECT_EQ(frame.CellText(*wmoId, 7).size(), wmoId->GetWidth());
  // Member 10 is the launch date, itself a sequence, so its cell shows the word instead of bits.
  const int date = RowOfName(frame, frame.GetMemberAt(10)->GetName());
  EXPECT_EQ(frame.CellText(*frame.GetMemberAt(static_cast<std::uint32_t>(date)), 7), "(sequence)");
  Screenshot(frame, "descriptor_group_frame");
  frame.NavigateUp();
  frame.NavigateUp();
  EXPECT_EQ(frame.LabelDescriptor->text(), "(Default)");
  EXPECT_EQ(frame.CellText(*frame.GetMemberAt(0), 1), "") << "a section has no F";

  // The same service seen through the configuration form: its frame lists configurable members,
  // which leaves two of the five at the top level.
  TWMOBUFRConfigurationForm form(*f.service);
  for (std::uint32_t i = 0; i < form.Frame->GetMemberCount(); ++i)
    EXPECT_TRUE(form.Frame->GetMemberAt(i)->IsConfigurable());
  EXPECT_EQ(form.Frame->GetMemberCount(), 2u) << "sections 1 and 4";
}

TEST(BufrValueEditors, IntegerFloatTextAndCodeTable) {
  // An integer of width w accepts 0 to 2^w - 2; its missing value and text are refused and store nothing.
  CFXY001103 lloyds;  // 24 bits
  TVCLIntegerDescriptorDisplayFrame integer(lloyds);
  // A fresh element is missing, so the box starts checked and the edit disabled. click() acts like
  // the operator's click and emits clicked, which setChecked does not.
  EXPECT_TRUE(integer.CheckBoxIsMissing->isChecked());
  EXPECT_FALSE(integer.EditValue->isEnabled());
  integer.CheckBoxIsMissing->click();
  EXPECT_TRUE(integer.EditValue->isEnabled());
  struct Case {
    const char* text;
    bool valid;
  };
  std::uint64_t read = 0;
  // With 24 bits the top value is 2^24 - 2 = 16777214; 16777215 is all ones and means missing.
  // setText goes past the edit's validator, so "12a" and "-1" do reach ReadValue.
  for (const Case& c : {Case{"0", true}, Case{"16777214", true}, Case{"16777215", false}, Case{"", false},
                        Case{"12a", false}, Case{"-1", false}}) {
    integer.EditValue->setText(c.text);
    EXPECT_EQ(integer.ReadValue(read), c.valid) << c.text;
    EXPECT_EQ(integer.EditValue->styleSheet().isEmpty(), c.valid) << c.text;
  }
  // A 32-bit field's range reaches beyond what a signed 32-bit number holds; the editor reads only those.
  CFXY048302 tag;
  TVCLIntegerDescriptorDisplayFrame wide(tag);
  wide.CheckBoxIsMissing->click();
  for (const Case& c : {Case{"2147483647", true}, Case{"2147483648", false}, Case{"3000000000", false}}) {
    wide.EditValue->setText(c.text);
    EXPECT_EQ(wide.ReadValue(read), c.valid) << c.text;
  }
  // Only digits can be typed into the integer's edit.
  ASSERT_NE(integer.EditValue->validator(), nullptr);
  for (const Case& c : {Case{"0123456789", true}, Case{"12a", false}, Case{"-1", false}, Case{"1.5", false},
                        Case{" 1", false}}) {
    // validate takes references and may alter the text, so it gets a local copy. An intermediate
    // result counts as refused here, as it is not Acceptable.
    QString typed = c.text;
    int at = 0;
    EXPECT_EQ(integer.EditValue->validator()->validate(typed, at) == QValidator::Acceptable, c.valid) << c.text;
  }
  integer.EditValue->setText("9123456");
  integer.Store();
  EXPECT_EQ(lloyds.GetValue(), 9123456u);
  Screenshot(integer, "integer_editor");

  CFXY022177 height;  // launcher height, metres
  TVCLFloatDescriptorDisplayFrame real(height);
  real.CheckBoxIsMissing->click();
  double realRead = 0.0;
  // The limit as printed has to be accepted when it is typed back, so the label and the parser
  // must agree on rounding and number format.
  real.EditValue->setText(real.LabelMax->text());
  EXPECT_TRUE(real.ReadValue(realRead)) << real.LabelMax->text().toStdString();
  // Both ends are included, and nothing beyond them: a digit further out is refused.
  const QString below = real.LabelMin->text().startsWith('-') ? real.LabelMin->text() + "0001"
                                                              : QString("-0.0001");
  // The second letter picks the end, 'a' for max and 'i' for min, and a fourth character asks for
  // a number beyond it.
  for (const Case& c : {Case{"max", true}, Case{"min", true}, Case{"max+", false}, Case{"min-", false}}) {
    const QString end = c.text[1] == 'a' ? real.LabelMax->text() : real.LabelMin->text();
    QString text = end;
    // A maximum with decimals gets "0001" appended, one without gets ".0001", so 100 would become
    // 100.0001. Digits added to a negative minimum make it more negative; for any other minimum
    // -0.0001 is used.
    if (std::string(c.text).size() > 3) text = c.text[1] == 'a' ? end + (end.contains('.') ? "0001" : ".0001") : below;
    real.EditValue->setText(text);
    EXPECT_EQ(real.ReadValue(realRead), c.valid) << text.toStdString();
  }
  real.EditValue->setText("1e9");
  EXPECT_FALSE(real.ReadValue(realRead));
  // The number is read with the desktop's decimal separator: under a German locale "12,5" is 12.5.
  {
    // The default locale belongs to the whole process, so the old one is put back at the end of
    // the block for whatever runs next.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // German uses the point to group thousands, so "12.5" has a malformed group and is refused
    // rather than read as 125.
    for (const Case& c : {Case{"12,5", true}, Case{"12.5", false}}) {
      real.EditValue->setText(c.text);
      realRead = 0.0;
      EXPECT_EQ(real.ReadValue(realRead), c.valid) << c.text;
      if (c.valid) EXPECT_EQ(realRead, 12.5);
    }
    QLocale::setDefault(before);
  }
  real.EditValue->setText("12");
  real.Store();
  double v = 0.0;
  ASSERT_TRUE(height.GetValue(v));
  EXPECT_NEAR(v, 12.0, 1e-9);
  Screenshot(real, "float_editor");

  CFXY001011 ship;  // 9 characters
  TVCLTextDescriptorDisplayFrame text(ship);
  // A missing text shows no remaining count until something is typed.
  ASSERT_TRUE(text.CheckBoxIsMissing->isChecked());
  EXPECT_EQ(text.LabelCharactersRemaining->text(), "");
  text.CheckBoxIsMissing->click();
  text.EditText->setText("VRX");
  EXPECT_EQ(text.LabelMax->text(), QString::number(ship.GetLength()));
  EXPECT_EQ(text.LabelCharactersRemaining->text(), QString::number(ship.GetLength() - 3));
  text.Store();
  std::string shipName;
  ship.GetText(shipName);
  EXPECT_EQ(shipName, "VRX");
  Screenshot(text, "text_editor");

  CFXY022067 instrument;
  instrument.SetCode(42);
  TVCLTableDescriptorDisplayFrame table(instrument);
  EXPECT_EQ(table.GetSelectedCode(), 42u);
  // value(0) gives an invalid index for an empty list, so a missing selection fails the assertion
  // instead of reading past the end.
  const QModelIndex selected = table.ListView->selectionModel()->selectedRows().value(0);
  ASSERT_TRUE(selected.isValid());
  EXPECT_EQ(table.ListView->model()->data(table.ListView->model()->index(selected.row(), 0)).toString(), "42");
  // 42 = 32 + 8 + 2, written in the ten bits of the element.
  EXPECT_EQ(table.ListView->model()->data(table.ListView->model()->index(selected.row(), 1)).toString(),
            "0000101010");
  table.ListView->selectRow(0);
  table.Store();
  EXPECT_NE(instrument.GetCode(), 42u);
  table.resize(534, 361);
  Screenshot(table, "code_table_editor");
  CFXY002002 wind;
  TVCLTableDescriptorDisplayFrame flags(wind);
  EXPECT_EQ(flags.ListView->model()->headerData(0, Qt::Horizontal).toString(), "Bit Number");
  EXPECT_EQ(flags.ListView->columnWidth(0), 75);
  EXPECT_EQ(flags.ListView->columnWidth(1), 75);
  EXPECT_EQ(flags.ListView->columnWidth(2), 350);
}

// OK with an invalid value closes the dialog without a message and stores nothing; the edit was red.
TEST(BufrValueEditors, OkWithAnInvalidValueStoresNothingAndShowsNoMessage) {
  CFXY001103 lloyds;
  // 5 is the value that has to survive; a fresh element would be missing and could not show as
  // clearly that nothing was stored.
  lloyds.SetValue(5);
  QString shown;
  bool typed = false;
  int ticks = 0;
  QTimer poll;
  // Runs inside the dialog's own event loop, since ShowInteger returns when the dialog has closed.
  // A tick that finds no modal window yet just waits for the next one.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    // A message box is recorded and closed at once: left open, it would block the test instead of
    // failing it.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      shown = box->text();
      box->close();
      return;
    }
    auto* dialog = dynamic_cast<CRuntimeControlDialog*>(modal);
    if (!dialog) return;
    // The first tick that sees the dialog types 16777215 = 2^24 - 1, the missing pattern, and
    // presses OK; later ticks count how long it stays open.
    if (!typed) {
      typed = true;
      dialog->findChild<QLineEdit*>()->setText("16777215");
      dialog->OkButton()->click();
    } else if (++ticks > 3) {
      // Gives up on the fourth such tick, so that a dialog which ignores OK ends in a failed check
      // and not in a hang.
      dialog->reject();  // still open after OK
    }
  });
  poll.start(10);
  CVCLDescriptorDisplay display;
  display.ShowInteger(lloyds);
  poll.stop();
  EXPECT_TRUE(typed);
  EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
  EXPECT_EQ(ticks, 0) << "the dialog stayed open after OK";
  EXPECT_EQ(lloyds.GetValue(), 5u);
}

TEST(BufrValueEditors, ProfilePointsShowBothTemperatureScales) {
  CFXY315005 profile;
  // Three points with depths i * 1.5, so 0.0 and 3.0, no depth for point 1, and 15 degrees Celsius
  // throughout. The comma expressions store the value and then yield true.
  struct Source : CDescriptorDataSource {
    bool GetPointCount(std::uint32_t& n) override { return n = 3, true; }
    bool GetDepthAtPoint(double& v, std::uint32_t i) override { return i != 1 && (v = i * 1.5, true); }
    bool GetTemperatureAtPoint(double& v, std::uint32_t) override { return v = 15.0, true; }
  } source;
  profile.PullValue(source);
  TFXY0315005VCLDisplayFrame frame(profile);
  frame.Refresh();
  QStringList captions;
  for (const QLabel* label : frame.findChildren<QLabel*>()) captions << label->text();
  EXPECT_TRUE(captions.contains("Depth Data Quality Flag Qualitifer:")) << captions.join("|").toStdString();
  EXPECT_TRUE(captions.contains("Temperature Data Quality Flag Qualifier:")) << captions.join("|").toStdString();
  QAbstractItemModel* model = frame.ListView->model();
  ASSERT_EQ(model->rowCount(), 3);
  // Point 1 had no depth and shows as "//". In the row below, 15 + 273.15 = 288.15 fills the
  // Kelvin column beside the Celsius one.
  EXPECT_EQ(model->data(model->index(1, 0)).toString(), "//");
  EXPECT_EQ(model->data(model->index(2, 1)).toString(), "288.15");
  EXPECT_EQ(model->data(model->index(2, 2)).toString(), "15.00");
  frame.ListView->selectRow(2);
  // false addresses the temperature of the selected rows: row 2 loses its value and row 0 keeps
  // it.
  frame.SetInvalid(false);
  EXPECT_EQ(model->data(model->index(2, 1)).toString(), "//");
  EXPECT_EQ(model->data(model->index(0, 1)).toString(), "288.15");
  frame.ListView->clearSelection();
  frame.SetInvalid(true);  // nothing selected: nothing changes
  EXPECT_EQ(model->data(model->index(0, 0)).toString(), "0.00");

  // A qualifier command sets every point's qualifier and rewrites its label; the rows the operator selected
  // stay selected for the next command.
  for (const bool depth : {true, false}) {
    SCOPED_TRACE(depth ? "depth" : "temperature");
    frame.ListView->selectionModel()->clearSelection();
    frame.ListView->selectRow(0);
    // Select without Clear adds row 2 to row 0. The gap between them shows that the command keeps
    // the rows themselves and not a range.
    frame.ListView->selectionModel()->select(model->index(2, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The written return type matters: without it the lambda would return a copy instead of the
    // descriptor inside the point.
    auto qualifierOf = [depth](const CFXY315005DataPoint& p) -> const CCodeTableDescriptor& {
      return depth ? p.GetDepthQualifier() : p.GetTemperatureQualifier();
    };
    QLabel* label = depth ? frame.LabelDepthQualityFlagQualifier : frame.LabelTemperatureQualityFlagQualifier;
    QLabel* other = depth ? frame.LabelTemperatureQualityFlagQualifier : frame.LabelDepthQualityFlagQualifier;
    const QString otherLabel = other->text();
    const std::uint64_t before = qualifierOf(*profile.GetDataPoints().front()).GetCode();
    std::uint64_t chosen = before;
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = dynamic_cast<CRuntimeControlDialog*>(QApplication::activeModalWidget());
      if (!dialog || answered) return;
      answered = true;
      auto* editor = dialog->findChild<TVCLTableDescriptorDisplayFrame*>();
      // Takes row 2 when code 1 is set now and row 1 otherwise, so that the new code differs from
      // the old; the assertion after the command checks that it does.
      editor->SelectRow(before == 1 ? 2 : 1);
      chosen = editor->GetSelectedCode();
      dialog->OkButton()->click();
    });
    poll.start(10);
    frame.SetQualifier(depth);
    poll.stop();
    ASSERT_TRUE(answered);
    ASSERT_NE(chosen, before);
    std::string meaning;
    // Point 1 was not selected and is covered too: the command works on the whole profile, unlike
    // SetInvalid.
    for (CFXY315005DataPoint* point : profile.GetDataPoints()) {
      EXPECT_EQ(qualifierOf(*point).GetCode(), chosen);
      qualifierOf(*point).GetMeaning(chosen, meaning);
    }
    EXPECT_EQ(label->text(), QString("(%1) ").arg(chosen) + ToQString(meaning));
    EXPECT_EQ(other->text(), otherLabel);
    EXPECT_EQ(frame.SelectedRows(), (std::vector<int>{0, 2})) << "the operator's selection is kept";
  }
}

// The info file command's dialog lists the type of the files it writes: a ".bufr.txt" name matches it.
TEST(BufrDisplayFrame, InfoFileDialogShowsTheInfoFiles) {
  Fixture f;
  TWMOBUFRMessagingFrame screen(*f.service, &f.drops);
  QStringList filters;
  ModalScript script;
  // The step is queued before the command is triggered, because trigger returns after the dialog
  // has closed. Rejecting the dialog gives the command no file name to write to.
  script.Then<QFileDialog>([&](QFileDialog* dialog) {
    filters = dialog->nameFilters();
    dialog->reject();
  });
  screen.DisplayFrame->MenuItemWriteDescriptorInfoFile->trigger();
  EXPECT_TRUE(script.Finished());
  ASSERT_EQ(filters.size(), 1);
  EXPECT_TRUE(filters[0].startsWith("WMO BUFR XBT info file (*.bufr.txt)")) << filters[0].toStdString();
  // The patterns the dialog filters by: the last parentheses.
  const QRegularExpressionMatch patterns = QRegularExpression("\\(([^()]*)\\)$").match(filters[0]);
  ASSERT_TRUE(patterns.hasMatch());
  EXPECT_TRUE(QDir::match(patterns.captured(1), "T7_00001.bufr.txt"));
}

TEST(BufrDisplayFrame, CommandsWorkOnTheServicesMessage) {
  Fixture f;
  TWMOBUFRMessagingFrame screen(*f.service, &f.drops);
  screen.resize(1000, 600);
  EXPECT_EQ(screen.PageControl1->tabText(0), "BUFR Descriptors");
  EXPECT_EQ(screen.PageControl1->tabText(1), "BUFR Image");
  EXPECT_EQ(screen.PageControl1->currentIndex(), 0);
  screen.RefreshAll();
  TWMOBUFRDisplayFrame& display = *screen.DisplayFrame;
  display.PopupMenuPopup();
  EXPECT_FALSE(display.MenuItemDisplaySpecial->isEnabled()) << "no row selected";
  // A right click anywhere on the page opens its menu: the list, the button and the label above it.
  screen.show();
  TDescriptorGroupFrame& group = *display.GetGroupFrame();
  group.ButtonNavigateUp->setEnabled(true);  // as it is below the message's top level
  for (QWidget* target : {static_cast<QWidget*>(group.ButtonNavigateUp), static_cast<QWidget*>(group.LabelDescriptor),
                          group.PanelUpper, static_cast<QWidget*>(group.ListView->viewport())}) {
    SCOPED_TRACE(target->metaObject()->className());
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // The position is given both within the widget and on the screen.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &click);
    EXPECT_TRUE(display.PopupMenu->isVisible());
    display.PopupMenu->hide();
  }
  Screenshot(screen, "bufr_messaging_frame");

  const std::string folder = pelagon_test::MakeTempDir("bufrscreens");
  display.WriteBUFRFile(folder + "/default.bufr");
  const std::vector<std::uint8_t> octets = f.service->GetMessage()->EncodeOctets();
  std::ifstream in(folder + "/default.bufr", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            std::string(octets.begin(), octets.end()));

  // Values read from a file, then reset: every part back to its reset value, the message whole.
  auto section1 = std::dynamic_pointer_cast<CWMOBUFRSection1>(
      f.service->GetMessage()->GetDescriptors().FindByFXY(NonTableFXY(2)));
  // Three steps prove the read: 74 goes into the file, 1 replaces it in memory, and loading brings
  // 74 back. section1 was fetched once, so loading and resetting must write into that section
  // object and not swap it for another.
  section1->GetField(15)->SetValue(74);
  display.WriteBUFRFile(folder + "/centre74.bufr");
  section1->GetField(15)->SetValue(1);
  display.SetDescriptorValuesFromFile(folder + "/centre74.bufr");
  EXPECT_EQ(section1->GetField(15)->GetValue(), 74u);
  // Set to other numbers first, so that the reset has something to undo: field 15 goes to 0, while
  // these three return to the table constants of the message.
  section1->GetField(14)->SetValue(10);
  section1->GetField(22)->SetValue(3);
  section1->GetField(23)->SetValue(4);
  display.MenuItemResetDescriptorValuesClick();
  EXPECT_EQ(section1->GetField(15)->GetValue(), 0u);
  // The reset leaves the message on the tables it was built on.
  EXPECT_EQ(section1->GetField(14)->GetValue(), WMOBUFRXBTDefaults::kMasterTable);
  EXPECT_EQ(section1->GetField(22)->GetValue(), WMOBUFRXBTDefaults::kMasterTableVersion);
  EXPECT_EQ(section1->GetField(23)->GetValue(), WMOBUFRXBTDefaults::kLocalTablesVersion);
  EXPECT_EQ(f.service->GetMessage()->EncodeOctets().size(), 194u);

  display.WriteDescriptorInfoFile(folder + "/default.bufr.txt");
  std::ifstream info(folder + "/default.bufr.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(info)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  // Two searches in one check: the first LF has to be the one in the first CR LF pair. Without a
  // line end the left side is npos and the right side wraps to 0, which fails as well.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF line ends";
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

// Each form as it is designed: dialog border with its close button only, the client area, the places given.
TEST(BufrForms, FormsKeepTheirDesign) {
  Fixture f;
  TWMOBUFRConfigurationForm configuration(*f.service);
  TDescriptorBitImageTestForm bits;
  const struct {
    const char* name;
    QWidget* form;
    QSize client;
    std::vector<std::pair<QWidget*, QRect>> places;
  } cases[] = {
      {"descriptor configuration", &configuration, QSize(794, 405),
       {{configuration.ButtonClose, QRect(711, 372, 75, 25)}, {configuration.Frame, QRect(5, 25, 784, 342)}}},
      {"bit image test form", &bits, QSize(743, 668),
       {{bits.MemoBitImage, QRect(8, 170, 727, 46)}, {bits.Memo, QRect(8, 220, 727, 444)},
        {bits.ButtonClear, QRect(8, 4, 105, 25)}, {bits.EditAddWord32Bit, QRect(115, 115, 70, 23)}}},
  };
  for (const auto& c : cases) {
    FormDesignCheck::ExpectDesign(c.form,
                                  {.family = c.form->font().family(),
                                   .pixels = 0,
                                   .client = c.client,
                                   .exactClient = true,
                                   .position = FormDesign::Position::ScreenCentre},
                                  c.name);
    c.form->show();
    QApplication::processEvents();
    // At the designed places; where the platform's substitute for the form's font needs wider buttons on the
    // left, they are as wide as the widest caption needs and what stands right of them moves over by as much.
    const int extra = c.form == &bits ? bits.ButtonAddWord32Bit->width() - 105 : 0;
    EXPECT_GE(extra, 0);
    for (const auto& [control, place] : c.places) {
      // With buttons 20 pixels wider, Clear keeps x = 8 and becomes 125 wide and the 32-bit edit
      // moves from x = 115 to 135. The memos stay, as they are no buttons and start at y = 170 or
      // lower.
      QRect expected = place;
      if (extra > 0 && place.x() == 8 && qobject_cast<QPushButton*>(control)) expected.setWidth(105 + extra);
      if (extra > 0 && place.x() > 100 && place.y() < 170) expected.translate(extra, 0);
      EXPECT_EQ(control->geometry(), expected) << c.name;
    }
    EXPECT_EQ(configuration.LabelCaption->pos(), QPoint(5, 5));
    c.form->hide();
  }
}

// With a font whose captions fit the 105 pixel buttons every control stands at its designed place; with one
// too wide for them the left buttons show their captions whole and what stands right of them moves over.
TEST(BufrBitImageTestForm, ControlsStayAtTheirPlacesWhileTheCaptionsFit) {
  const QFont applicationFont = QApplication::font();
  for (const int pixels : {8, 24}) {
    SCOPED_TRACE(pixels);
    QFont font = applicationFont;
    font.setPixelSize(pixels);
    // The form takes the application font as it is built, so the font is changed just around the
    // constructor and restored at once for the forms built later.
    QApplication::setFont(font);
    TDescriptorBitImageTestForm form;
    QApplication::setFont(applicationFont);
    const std::vector<QPushButton*> left = {form.ButtonClear,       form.ButtonAddBit1,
                                            form.ButtonAddBit0,       form.ButtonAddWord8Bit,
                                            form.ButtonAddWord32Bit,  form.ButtonAddString};
    int widest = 0;
    for (QPushButton* b : left) widest = std::max(widest, b->sizeHint().width());
    const bool fits = widest <= 105;
    // Stops if the installed fonts do not give one fitting and one too wide case, since the checks
    // below would then cover the same case twice.
    ASSERT_EQ(fits, pixels == 8) << "the font does not give the case it stands for";
    const int extra = fits ? 0 : widest - 105;
    const struct {
      const char* name;
      QWidget* control;
      QPoint place;
    } places[] = {
        {"Clear", form.ButtonClear, {8, 4}},
        {"Clear Display", form.ButtonClearDisplay, {115, 4}},
        {"Add Bit 1", form.ButtonAddBit1, {8, 31}},
        {"Add Bit 0", form.ButtonAddBit0, {8, 58}},
        {"Add Word (8-Bit)", form.ButtonAddWord8Bit, {8, 86}},
        {"8-bit edit", form.EditAddWord8Bit, {115, 88}},
        {"Add Word (32-Bit)", form.ButtonAddWord32Bit, {8, 113}},
        {"32-bit edit", form.EditAddWord32Bit, {115, 115}},
        {"count edit", form.EditAddWord32BitCount, {193, 115}},
        {"Add String", form.ButtonAddString, {8, 141}},
        {"string edit", form.EditAddString, {115, 143}},
        {"bit image memo", form.MemoBitImage, {8, 170}},
        {"log memo", form.Memo, {8, 220}},
    };
    for (const auto& p : places) {
      const bool right = p.place.x() > 100 && p.place.y() < 170;
      EXPECT_EQ(p.control->pos(), p.place + QPoint(right ? extra : 0, 0)) << p.name;
    }
    for (QPushButton* b : left) {
      EXPECT_EQ(b->width(), 105 + extra) << b->text().toStdString();
      EXPECT_GE(b->width(), b->sizeHint().width()) << "caption cut: " << b->text().toStdString();
    }
  }
}

TEST(BufrBitImageTestForm, LogsTheStateAfterEachStep) {
  TDescriptorBitImageTestForm form;
  // The text is a five-digit bit count and the octets in hex, filled from the top bit: a single 1
  // gives 80. After eight bits a further empty octet shows, hence 8000.
  EXPECT_EQ(form.StateText(), "00000 00");
  form.ButtonAddBit1Click();
  EXPECT_EQ(form.StateText(), "00001 80");
  for (int i = 0; i < 7; ++i) form.ButtonAddBit0Click();
  EXPECT_EQ(form.StateText(), "00008 8000");
  form.ButtonClearClick();
  form.EditAddWord8Bit->setText("0xFF");
  form.ButtonAddWord8BitClick();
  EXPECT_EQ(form.StateText(), "00008 FF00");
  // A prefix without digits is refused: the image stays as it was and the log gets an error line
  // that ends in the unchanged state.
  form.EditAddWord8Bit->setText("0x");
  form.ButtonAddWord8BitClick();
  EXPECT_EQ(form.StateText(), "00008 FF00");
  EXPECT_TRUE(form.Memo->toPlainText().endsWith("Add Word8bit error  00008 FF00"));
  form.ButtonClearClick();
  // The low three bits of 5 are 101; put at the top of an octet they read 1010 0000 = A0.
  form.EditAddWord32Bit->setText("0x5");
  form.EditAddWord32BitCount->setText("3");
  form.ButtonAddWord32BitClick();
  EXPECT_EQ(form.StateText(), "00003 A0");
  // Clears the log and not the image: the three bits are still in the state line written
  // afterwards.
  form.ButtonClearDisplayClick();
  EXPECT_EQ(form.Memo->toPlainText(), "Bit Image State     00003 A0");
  // The 32-bit edit takes a signed 32-bit number; a decimal beyond that range is an error, not its low bits.
  const struct {
    const char* text;
    const char* state;  // after a clear and 8 bits of the number; "" when refused
  } words[] = {
      {"2147483647", "00008 FF00"}, {"-1", "00008 FF00"}, {"-128", "00008 8000"},
      {"0xFFFFFFFF", "00008 FF00"}, {"2147483648", ""},     {"3000000000", ""},
      {"4294967295", ""},           {"12a", ""},
  };
  // The low eight bits of the number are added: 2147483647 = 7FFFFFFF gives FF and -128 gives 80.
  // Hex is read as a bit pattern, so 0xFFFFFFFF passes while the decimal 4294967295, the same
  // bits, is refused.
  for (const auto& w : words) {
    SCOPED_TRACE(w.text);
    form.ButtonClearClick();
    const std::string cleared = form.StateText();
    form.EditAddWord32Bit->setText(w.text);
    form.EditAddWord32BitCount->setText("8");
    form.ButtonAddWord32BitClick();
    // An empty expected state stands for a refusal, which has to leave the cleared image alone,
    // turn the edit red and log an error.
    const bool refused = *w.state == '\0';
    EXPECT_EQ(form.StateText(), refused ? cleared : std::string(w.state));
    EXPECT_EQ(form.EditAddWord32Bit->styleSheet().contains("red"), refused);
    if (refused) EXPECT_TRUE(form.Memo->toPlainText().endsWith(QString::fromStdString("Add Word32bit error " + cleared)));
  }
  Screenshot(form, "bit_image_test_form");
}

}  // namespace
