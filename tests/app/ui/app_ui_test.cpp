#include <gtest/gtest.h>
#include <QApplication>
#include <QWindow>

#include <functional>
#include <stdexcept>
#include "support/ui/screenshot.h"
#include "support/ui/form_design_check.h"
#include <QTextCursor>
#include <QTextDocument>

#include <filesystem>
#include <unistd.h>
#include <iterator>
#include <fstream>
#include <set>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include "foundation/ui/foundation_message_boxes.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QStackedWidget>
#include <QTimer>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include "app/app_fakes.h"
#include "app/ui/app_entry.h"
#include "app/ui/probe_device_select_form.h"
#include "app/ui/veruduvizez_about_form.h"
#include "app/ui/veruduvizez_configuration_form.h"
#include "location/location_input.h"
#include "messaging/basictext.h"
#include "messaging/basictext_session.h"
#include "location/ui/location_input_frames.h"
#include "app/ui/veruduvizez_mainform.h"
#include "acquisition/management/zr40_manager.h"
#include "displays/ui/display_screens_qt.h"
#include "messaging/messaging_screens.h"
#include "probes/ui/probe_configuration_manager_frame.h"
#include "probes/ui/probe_drop_configuration_screens_qt.h"
#include "framework/veruduvizez_errors.h"
#include "foundation/message_handler.h"
#include "foundation/program_folders.h"
#include "foundation/scripted_dialogs.h"
#include "foundation/user_interaction.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/ui/modal_script.h"
#include "framework/ui/navigator_tree.h"
#include "framework/ui/system_component_frame.h"

using namespace app_test;
namespace fs = std::filesystem;

namespace {

struct MainWindowRun : CHeadlessRun {
  TVerudUvizezMainForm form;
  MainWindowRun() { form.AttachApplication(&application, &navigator); }
};

std::vector<QString> Children(TSystemNavigatorTree* tree, const QModelIndex& parent) {
  std::vector<QString> texts;
  auto* model = tree->model();
  for (int row = 0; row < model->rowCount(parent); ++row) texts.push_back(model->index(row, 0, parent).data().toString());
  return texts;
}

TEST(MainWindow, AttachShowsTheNavigatorTreeAndFillsTheToolbar) {
  UseFreshDocumentsFolder();
  MainWindowRun run;
  EXPECT_EQ(run.form.windowTitle(), "Pelagon");
  ASSERT_NE(run.form.TreeView, nullptr);
  auto* model = run.form.TreeView->model();
  ASSERT_EQ(model->rowCount(), 1);
  const QModelIndex root = model->index(0, 0);
  EXPECT_EQ(root.data().toString(), "Pelagon");
  EXPECT_EQ(Children(run.form.TreeView, root),
            (std::vector<QString>{"Probe Drops", "Displays", "Messaging", "Location Input",
                                  "Data Acquisition Devices"}));
  EXPECT_TRUE(run.form.EditDropSite->isHidden());
  EXPECT_EQ(run.form.ComboBoxDevices->count(), 0);
  EXPECT_EQ(run.form.MenuFileNew->text(), "New...");
  EXPECT_EQ(run.form.MenuFileNew->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  EXPECT_EQ(run.form.MenuFileOpen->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_EQ(run.form.MenuConfiguration->shortcut(), QKeySequence(Qt::Key_F12));
  EXPECT_EQ(run.form.MenuHelpPelagon->text(), "Operator's Manual for the Pelagon Software...");
  EXPECT_TRUE(run.form.MenuToolBar->isChecked());
}

TEST(MainWindow, DeviceListKeepsTheStoredDefaultOrShowsTheFirst) {
  MainWindowRun run;
  auto& manager = run.application.GetDataAcquisitionDeviceStore()->GetManager();
  manager.AddElement(std::make_shared<CFakeUnit>("Bravo"));
  manager.AddElement(std::make_shared<CFakeUnit>("Alpha"));
  ASSERT_EQ(manager.GetDefaultElementName(), "Bravo");
  run.form.ButtonDeviceProbeCfgRefreshClick();
  EXPECT_EQ(run.form.ComboBoxDevices->currentText(), "Bravo");
  run.form.ComboBoxDevices->setCurrentIndex(0);
  run.form.ComboBoxDevicesChange();
  EXPECT_EQ(manager.GetDefaultElementName(), "Alpha");
}

// The first entry whose text begins with the given one (a unit's entry adds its kind).
QModelIndex FindText(const QAbstractItemModel& model, const QString& text, const QModelIndex& parent = {}) {
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (index.data().toString().startsWith(text)) return index;
    if (const QModelIndex inside = FindText(model, text, index); inside.isValid()) return inside;
  }
  return {};
}

// At the window's default size, long unit and probe names show whole in the toolbar's lists; the navigator
// keeps its 258-pixel pane and shows a long name whole behind its sideways scroll bar.
TEST(MainWindow, LongNamesShowWholeInTheToolbarAndTheNavigator) {
  MainWindowRun run;
  run.application.CreateBuiltInProbeConfigurations();
  auto& units = run.application.GetDataAcquisitionDeviceStore()->GetManager();
  const std::vector<QString> names = {"ZRC60_com7_ZRC60-40012345", "AXCTD-01 TSK Air-launched 20261219053108"};
  for (const QString& name : names) units.AddElement(std::make_shared<CFakeUnit>(name.toStdString()));
  run.form.ButtonDeviceProbeCfgRefreshClick();
  run.form.show();
  // Each level of the toolbar lays itself out again in a round of its own.
  for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
  ASSERT_EQ(run.form.size(), QSize(1007, 576));
  ASSERT_NE(run.form.TreeView->parentWidget(), nullptr);
  const QWidget& pane = *run.form.TreeView->parentWidget();
  EXPECT_EQ(pane.width(), 258);
  // A window that fills the workspace stays where it is when a long name joins the navigator, and so does
  // the pane.
  QMdiArea& workspace = *run.form.Workspace();
  auto* window = workspace.addSubWindow(new QWidget);
  window->setGeometry(QRect(QPoint(0, 0), workspace.viewport()->size()));
  window->show();
  const QRect placed = window->geometry();
  auto& later = run.application.GetDataAcquisitionDeviceStore()->GetManager();
  later.AddElement(std::make_shared<CFakeUnit>("AXCTD-01 TSK Air-launched 20261219053108 [12]"));
  for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
  EXPECT_EQ(window->geometry(), placed) << "the window moved";
  EXPECT_EQ(pane.width(), 258);
  window->close();

  for (QComboBox* box : {run.form.ComboBoxDevices, run.form.ComboBoxProbeConfigurations}) {
    ASSERT_GT(box->count(), 0);
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    for (int i = 0; i < box->count(); ++i)
      EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(box->itemText(i))) << box->itemText(i).toStdString();
    // The toolbar made room for it: inside its group, clear of the buttons beside it.
    EXPECT_TRUE(box->parentWidget()->rect().contains(box->geometry()));
    EXPECT_FALSE(box->geometry().intersects(run.form.ButtonDeviceProbeCfgRefresh->geometry()));
    EXPECT_FALSE(box->geometry().intersects(run.form.ButtonNewDropWithInfo->geometry()));
  }
  EXPECT_FALSE(run.form.ComboBoxDevices->geometry().intersects(run.form.ComboBoxProbeConfigurations->geometry()));
  EXPECT_GE(run.form.ComboBoxDevices->findText(names[0]), 0);

  TSystemNavigatorTree* tree = run.form.TreeView;
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QModelIndex index = FindText(*tree->model(), name);
    ASSERT_TRUE(index.isValid());
    const QRect place = tree->visualRect(index);
    EXPECT_GE(place.width(), tree->fontMetrics().horizontalAdvance(index.data().toString()));
    // Whole in its column: what the pane does not show is reached by scrolling sideways.
    EXPECT_LE(place.right(), tree->viewport()->width() + tree->horizontalScrollBar()->maximum())
        << "cut at the column's edge";
  }
  EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0) << "no sideways scroll bar for a name wider than the pane";
  EXPECT_EQ(pane.width(), 258);
  test_support::SaveScreenshot(run.form, "main_window_long_names");
}

// A unit added or removed in the navigator reaches the toolbar's list at "Refresh", not before.
TEST(MainWindow, DeviceListFollowsTheUnitsAtRefresh) {
  MainWindowRun run;
  auto& manager = run.application.GetDataAcquisitionDeviceStore()->GetManager();
  auto unit = std::make_shared<CFakeUnit>("Alpha");
  manager.AddElement(unit);
  QCoreApplication::processEvents();
  EXPECT_EQ(run.form.ComboBoxDevices->count(), 0);
  run.form.ButtonDeviceProbeCfgRefreshClick();
  ASSERT_EQ(run.form.ComboBoxDevices->count(), 1);
  EXPECT_EQ(run.form.ComboBoxDevices->currentText(), "Alpha");
  manager.RemoveElement("Alpha");
  QCoreApplication::processEvents();
  EXPECT_EQ(run.form.ComboBoxDevices->count(), 1);
  run.form.ButtonDeviceProbeCfgRefreshClick();
  EXPECT_EQ(run.form.ComboBoxDevices->count(), 0);
}

TEST(MainWindow, DropStartErrorsAreShownAndCancellationIsSilent) {
  MainWindowRun run;
  pelagon_test::CScriptedDialogs dialogs;
  // Every message shown is compared, so a second message (or one shown for a cancellation) cannot hide
  // behind the expected last one.
  const std::string noUnits = "message: " + GetErrorText(VerudUvizez::CNoDataAcquisitionDevicesError());
  const std::string noProbe = "message: " + GetErrorText(VerudUvizez::CProbeCfgNotFoundError());
  run.form.ButtonNewDropWithInfoClick();
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{noUnits});
  run.application.GetDataAcquisitionDeviceStore()->GetManager().AddElement(std::make_shared<CFakeUnit>("Unit"));
  run.form.ButtonDeviceProbeCfgRefreshClick();
  run.form.ButtonNewDropWithInfoClick();  // units, but no probe configuration to pick
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{noUnits, noProbe}));
  // The operator cancels the drop configuration dialog: nothing more is shown.
  const int editsBefore = run.environment.edits;
  run.form.ButtonNewDropClick();
  EXPECT_EQ(run.environment.edits, editsBefore + 1) << "the cancelled dialog was reached";
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{noUnits, noProbe}));
}

TEST(MainWindow, RefusesToCloseWhileADropIsInProgress) {
  MainWindowRun run;
  run.form.show();
  auto live = std::make_shared<CFakeLiveDrop>("live");
  run.application.GetProbeDropDataSets().AddElement(live);
  QString refusal;
  ModalScript script;
  script.AcceptMessage(refusal);
  run.form.close();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(refusal, kDropsInProgressText);
  EXPECT_TRUE(run.form.isVisible());
  run.form.menuFileExit->trigger();  // Exit behaves the same
  EXPECT_TRUE(run.form.isVisible());
  live->active = false;
  EXPECT_TRUE(run.form.close());
  EXPECT_FALSE(run.form.isVisible());
}

// Closing with messages still queued for a transmitter says so and asks whether to wait for them: ending at
// once would throw them away unknown to the operator. Declined, the window closes at once.
TEST(MainWindow, ClosingWithUnsentTransmissionsAsksWhetherToWait) {
  UseFreshDocumentsFolder();
  MainWindowRun run;
  CMessagingManager& messaging = *run.application.GetMessagingManager();
  auto service = messaging.NewElement(6003);
  auto* text = dynamic_cast<CBasicTextMessaging*>(service.get());
  ASSERT_NE(text, nullptr);
  service->SetName("Exit transmissions");
  messaging.AddElement(service);
  auto port = text->AddUDPPort();
  CBasicTextSession session(text);
  session.AddTransport(port);
  session.AddRecord("0123456789");
  session.TransmitAllRecords();
  ASSERT_EQ(port->GetBytesQueued(), 10u);
  run.form.show();
  pelagon_test::CScriptedDialogs dialogs;
  EXPECT_TRUE(run.form.close());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].rfind("yesno: 10 bytes have not been sent yet:\n" + port->GetName() + ": 10 bytes\n", 0),
            0u)
      << dialogs.shown[0];
  session.RemoveTransport(port->GetName());
}

// "Close All..." closes every window of the workspace, not every second one.
TEST(MainWindow, CloseAllClosesEveryWindow) {
  MainWindowRun run;
  run.form.show();
  for (int i = 0; i < 4; ++i) {
    auto* child = run.form.Workspace()->addSubWindow(new QWidget);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->show();
  }
  ASSERT_EQ(run.form.Workspace()->subWindowList().size(), 4);
  run.form.MenuCloseAll->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(run.form.Workspace()->subWindowList().isEmpty());
}

TEST(MainWindow, ToolbarHidesWithoutTheDropSiteBox) {
  MainWindowRun run;
  run.form.show();
  run.form.EditDropSite->show();
  run.form.MenuToolBar->trigger();
  EXPECT_TRUE(run.form.PanelToolBar->isHidden());
  EXPECT_FALSE(run.form.MenuToolBar->isChecked());
  EXPECT_TRUE(run.form.EditDropSite->isVisible());
  run.form.MenuToolBar->trigger();
  EXPECT_FALSE(run.form.PanelToolBar->isHidden());
  EXPECT_TRUE(run.form.MenuToolBar->isChecked());
}

// Records what the desktop is asked to open; answers as told.
class CRecordingShell : public CShellInterface {
 public:
  CRecordingShell() : previous_(SetShellInterface(this)) {}
  ~CRecordingShell() override { SetShellInterface(previous_); }
  bool OpenDocument(const std::string& path, const std::string&) override {
    opened.push_back(path);
    return opens;
  }
  bool opens = true;
  std::vector<std::string> opened;

 private:
  CShellInterface* previous_;
};

class CManualApplication : public CVerudUvizezApplicationSurface {
 public:
  using CVerudUvizezApplicationSurface::CVerudUvizezApplicationSurface;
  std::string GetManualFile() override { return manual; }
  std::string manual;
};

// Help > Operator's Manual hands the manual in the help folder beside the program to the desktop, whether the
// file is there or not, and shows nothing whatever the desktop answers.
TEST(MainWindow, OperatorsManualIsHandedToTheDesktopWithoutAMessage) {
  UseFreshDocumentsFolder();
  CSystemNavigator navigator;
  CScriptedDisplayEnvironment environment;
  CManualApplication application(navigator, environment);
  application.manual = "manual-test-" + std::to_string(getpid()) + ".pdf";
  TVerudUvizezMainForm form;
  form.AttachApplication(&application, &navigator);
  const std::string path = GetHelpFolder() + application.manual;
  for (const auto& [present, opens] : {std::pair{false, true}, std::pair{true, false}, std::pair{true, true}}) {
    SCOPED_TRACE(std::string(present ? "present" : "missing") + (opens ? ", opens" : ", no viewer"));
    if (present) {
      fs::create_directories(GetHelpFolder());
      std::ofstream(path, std::ios::binary) << "%PDF-1.4";
    }
    pelagon_test::CScriptedDialogs dialogs;
    CRecordingShell shell;
    shell.opens = opens;
    form.MenuHelpPelagon->trigger();
    EXPECT_EQ(shell.opened, std::vector<std::string>{path});
    EXPECT_TRUE(dialogs.shown.empty());
    fs::remove(path);
  }
}

// The build makes the manual and puts it where the program looks for it.
TEST(MainWindow, TheBuildPutsTheManualBesideTheProgram) {
  // The test programs lie in tests/ of the build tree, the program and its help/ folder one level up.
  const std::string manual = GetProgramFolder() + "../help/pelagonmanual.pdf";
  std::ifstream in(manual, std::ios::binary);
  ASSERT_TRUE(in.is_open()) << manual;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  EXPECT_GT(bytes.size(), 10000u);
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
}

TEST(AboutBox, ShowsTheIdentityAndTheExportStatementByItsLength) {
  CHeadlessRun run;
  {
    TVerudUvizezAboutForm about(&run.application);
    EXPECT_EQ(about.windowTitle(), "About Pelagon");
    EXPECT_EQ(about.LabelApplicationName->text(), "Pelagon");
    EXPECT_EQ(about.LabelVersion->text(), "7.5.0");
    EXPECT_EQ(about.LabelBuildNumber->text(), "0");
    EXPECT_EQ(about.LabelPartNumber->text(), ToQString(run.application.GetPartNumber()));
    EXPECT_EQ(about.LabelCopyright->text(), ToQString(run.application.GetCopyright()));
    EXPECT_EQ(about.LabelContactInfo->text(), ToQString(run.application.GetContactInfo()));
    EXPECT_EQ(about.LabelWebsite->text(), ToQString(run.application.GetWebsite()));
    EXPECT_TRUE(about.RichEditExportStatement->isHidden());
  }
  const std::string path = run.application.GetExportStatementFile();
  struct Case {
    const char* file;
    bool shown;
    const char* text;
  };
  const Case cases[] = {{"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 X\\par}", false, "X\n"},
                        {"{\\rtf1\\ansi\\f0 XY}", true, "XY"},
                        {"{\\rtf1\\ansi A\\par B\\par}", true, "A\nB\n"},
                        {"{\\rtf1 Caf\\'e9 \\{ok\\}}", true, "Caf\xe9 {ok}"},
                        {"{\\rtf1 {\\*\\generator hidden;}unbalanced {{{", true, "unbalanced "},
                        // Two lines show whatever their length, empty ones too; a closing line feed is no line.
                        {"\n\n", true, "\n\n"},
                        {"{\\rtf1\\par\\par}", true, "\n\n"},
                        {"X\n", false, "X\n"}};
  for (const Case& c : cases) {
    WriteFile(path, c.file);
    TVerudUvizezAboutForm about(&run.application);
    EXPECT_EQ(!about.RichEditExportStatement->isHidden(), c.shown) << c.file;
    EXPECT_EQ(ToAnsiString(about.RichEditExportStatement->toPlainText()), c.text) << c.file;
  }
  // Loaded as rich text: its bold, italic and underlined words keep their look.
  WriteFile(path, "{\\rtf1\\ansi plain {\\b bold} \\i italic\\i0  \\ul under\\ulnone\\par}");
  {
    TVerudUvizezAboutForm about(&run.application);
    QTextDocument* document = about.RichEditExportStatement->document();
    const auto formatAt = [document](const QString& word) {
      QTextCursor cursor = document->find(word);
      EXPECT_FALSE(cursor.isNull()) << word.toStdString();
      return cursor.charFormat();
    };
    EXPECT_EQ(formatAt("plain").fontWeight(), QFont::Normal);
    EXPECT_EQ(formatAt("bold").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt("italic").fontItalic());
    EXPECT_FALSE(formatAt("italic").fontUnderline());
    EXPECT_TRUE(formatAt("under").fontUnderline());
    EXPECT_EQ(ToAnsiString(about.RichEditExportStatement->toPlainText()), "plain bold italic under\n");
    // The form's design: Tahoma 11 px, a dialog border, 586 x 432 at least.
    FormDesignCheck::ExpectDesign(
        &about, {.client = QSize(586, 432), .position = FormDesign::Position::ScreenCentre}, "about box");
    FormDesignCheck::ExpectFont(about.LabelVersion->font(), {}, "a value");
  }
  fs::remove(path);
}

// A list frame that is nothing but its widget: enough to tell one section from another.
class CBareListFrame : public CSystemComponentFrame {
 public:
  TSystemComponentFrame* GetFrame() override { return &frame_; }
  void FillList() override {}
  void ApplyChanges() override {}
  void ShowInCloseDialog() override {}
  bool ShowInOKCancelDialog() override { return false; }
  void OnAdd() override {}
  void OnRemove() override {}
  void OnConfigure() override {}
  void OnRename() override {}
  void OnMakeDefault() override {}
  void OnListDoubleClick() override {}

 private:
  TSystemComponentFrame frame_{this};
};

TEST(ConfigurationDialog, EachButtonShowsItsOwnSectionOrDoesNothing) {
  CSystemNavigator navigator;
  CScriptedDisplayEnvironment environment;
  CVerudUvizezApplicationSurface application(navigator, environment);
  // The probe configurations, drop configurations and displays give their list frames; the units and the
  // messaging services give none.
  RegisterProbeConfigurationScreens();
  RegisterProbeDropConfigurationScreens();
  RegisterDisplayScreens();
  CZR40ManagerScreens* const unitScreens = SetZR40ManagerScreens(nullptr);
  CMessagingScreens* const messagingScreens = SetMessagingScreens(nullptr);
  pelagon_test::CScriptedDialogs dialogs;
  TVerudUvizezConfigurationForm form(&application);
  SetZR40ManagerScreens(unitScreens);
  SetMessagingScreens(messagingScreens);
  // The panel holds the frames that exist, in button order.
  ASSERT_EQ(form.Panel->count(), 4);
  const int sectionsWithFrames[] = {0, 1, 3};
  for (int i = 0; i < 3; ++i) form.Panel->widget(i)->setObjectName(QString::number(sectionsWithFrames[i]));
  EXPECT_EQ(form.windowTitle(), "Verud Uvizez Configuration");
  QPushButton* const buttons[] = {form.ButtonProbes,        form.ButtonProbeDropConfiguration,
                                  form.ButtonDataAcquisitionDevices, form.ButtonDataDisplay,
                                  form.ButtonDataMessaging, form.ButtonLocationInput};
  const char* const captions[] = {"Verud Uvizez", "Probe Drop Configuration", "Data Acquisition Devices",
                                  "Data Displays", "Messaging", "Location Input"};
  EXPECT_EQ(form.FrontSection(), 0);
  // Plain buttons: the frame in front is the only sign of the section chosen.
  for (QPushButton* button : buttons) EXPECT_FALSE(button->isCheckable());
  // The location input settings are always there; they are no manager's list.
  ASSERT_NE(form.GetLocationInputFrame(), nullptr);
  form.GetLocationInputFrame()->setObjectName("5");
  // Clicked in this order, each available section comes to the front with its own frame; the others do
  // nothing: the front stays where it was, and no message.
  struct Case {
    int button;
    int front;
  };
  const Case cases[] = {{3, 3}, {2, 3}, {1, 1}, {4, 1}, {5, 5}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(captions[c.button]);
    EXPECT_EQ(buttons[c.button]->text(), captions[c.button]);
    dialogs.shown.clear();
    buttons[c.button]->click();
    EXPECT_EQ(form.FrontSection(), c.front);
    EXPECT_EQ(form.Panel->currentWidget()->objectName(), QString::number(c.front));
    EXPECT_TRUE(dialogs.shown.empty());
  }
  for (QPushButton* button : buttons) EXPECT_FALSE(button->autoDefault());
  ModalScript script;
  script.Then<TVerudUvizezConfigurationForm>([](TVerudUvizezConfigurationForm* dialog) { dialog->close(); });
  EXPECT_EQ(form.Execute(), 1);
  EXPECT_TRUE(script.Finished());
}

TEST(ConfigurationDialog, LocationInputSectionShowsTheLoadedSettings) {
  CHeadlessRun run;
  TVerudUvizezConfigurationForm form(&run.application);
  ASSERT_NE(form.GetLocationInputFrame(), nullptr);
  form.ButtonLocationInput->click();
  EXPECT_EQ(form.FrontSection(), 5);
  run.application.GetLocationInput()->SetSerialInput();
  ModalScript script;
  script.Then<TVerudUvizezConfigurationForm>([](TVerudUvizezConfigurationForm* dialog) {
    // The settings were loaded when the dialog opened.
    EXPECT_TRUE(dialog->GetLocationInputFrame()->RadioButtonSerial->isChecked());
    dialog->close();
  });
  EXPECT_EQ(form.Execute(), 1);
  EXPECT_TRUE(script.Finished());
}

TEST(DeviceSelectDialog, ListsTheUnitsAndGivesTheChosenName) {
  CSystemNavigator navigator;
  CVerudUvizezDataAcquisitionDevicesImpl devices(&navigator);
  std::string name = "untouched";
  {
    ModalScript script;
    script.Then<TOceanDeviceSelectForm>([](TOceanDeviceSelectForm* form) { form->ButtonOK->click(); });
    EXPECT_FALSE(SelectDataAcquisitionDevice(devices, name));  // no unit: OK answers false
    EXPECT_EQ(name, "untouched");
  }
  devices.GetManager().AddElement(std::make_shared<CFakeUnit>("Second"));
  devices.GetManager().AddElement(std::make_shared<CFakeUnit>("First"));
  TOceanDeviceSelectForm form(devices);
  form.LoadDevices();
  EXPECT_EQ(form.windowTitle(), "Select XBT Probe Data Acquisition Devices");
  ASSERT_EQ(form.ListView->topLevelItemCount(), 2);
  EXPECT_EQ(form.ListView->headerItem()->text(2), "Communication Status");
  auto* first = form.ListView->topLevelItem(0);
  EXPECT_EQ(first->text(0) + "|" + first->text(1) + "|" + first->text(2) + "|" + first->text(4),
            "First|000042|Communication enabled|ZR40 Test Unit");
  EXPECT_TRUE(first->isSelected());
  EXPECT_EQ(form.LabelSelected->text(), "First");
  {
    ModalScript script;
    script.Then<TOceanDeviceSelectForm>([](TOceanDeviceSelectForm* form) {
      form->ListView->setCurrentItem(form->ListView->topLevelItem(1));
      form->ButtonOK->click();
    });
    EXPECT_TRUE(SelectDataAcquisitionDevice(devices, name));
    EXPECT_EQ(name, "Second");
  }
  {
    ModalScript script;
    script.Then<TOceanDeviceSelectForm>([](TOceanDeviceSelectForm* form) { form->ButtonCancel->click(); });
    EXPECT_FALSE(SelectDataAcquisitionDevice(devices, name));
  }
  {
    // A click into empty space leaves no row selected: OK then chooses nothing.
    ModalScript script;
    script.Then<TOceanDeviceSelectForm>([](TOceanDeviceSelectForm* form) {
      form->ListView->clearSelection();
      form->ButtonOK->click();
    });
    name = "untouched";
    EXPECT_FALSE(SelectDataAcquisitionDevice(devices, name));
    EXPECT_EQ(name, "untouched");
  }
}

TEST(DeviceSelectDialog, FirstRowIsPreselectedWhateverTheDefault) {
  struct Case {
    std::vector<std::string> units;  // in the order the list shows them
    std::string defaultName;
  };
  const Case cases[] = {{{"Only"}, ""}, {{"Only"}, "Only"}, {{"Alpha", "Bravo", "Charlie"}, "Charlie"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units.size());
    CSystemNavigator navigator;
    CVerudUvizezDataAcquisitionDevicesImpl devices(&navigator);
    for (auto it = c.units.rbegin(); it != c.units.rend(); ++it)
      devices.GetManager().AddElement(std::make_shared<CFakeUnit>(*it));
    if (!c.defaultName.empty()) {
      ASSERT_TRUE(devices.SetDefaultDeviceName(c.defaultName));
    }
    int rows = -1;
    ModalScript script;
    script.Then<TOceanDeviceSelectForm>([&rows](TOceanDeviceSelectForm* form) {
      rows = form->ListView->topLevelItemCount();
      form->ButtonOK->click();
    });
    std::string name;
    EXPECT_TRUE(SelectDataAcquisitionDevice(devices, name));
    EXPECT_EQ(rows, static_cast<int>(c.units.size()));
    EXPECT_EQ(name, c.units.front());
  }
}

// ---- The whole run, as the program entry makes it

TEST(ProgramRun, StartsShowsTheTreeAndSavesTheConfigurationAtExit) {
  const std::string config = UseFreshDocumentsFolder();
  int rootChildren = -1;
  std::vector<bool> buttonPictures;
  CProgramRun hooks;
  // The main window is on the screen, maximised, already while the configuration loads.
  bool onScreenAtStartup = false;
  hooks.afterStartup = [&](CVerudUvizezApplication&) {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (dynamic_cast<TVerudUvizezMainForm*>(window))
        onScreenAtStartup = window->isVisible() && window->isMaximized() && window->windowHandle() &&
                            window->windowHandle()->isExposed();
  };
  hooks.beforeLoop = [&](CVerudUvizezApplication&, TVerudUvizezMainForm& form) {
    auto* model = form.TreeView->model();
    rootChildren = model->rowCount(model->index(0, 0));
    // The toolbar's pictures come after the first frame; the start-up ends with them.
    for (auto [button, picture] : {std::pair{form.ButtonNewDrop, QStyle::SP_MediaPlay},
                                   std::pair{form.ButtonNewDropWithInfo, QStyle::SP_MediaSeekForward}})
      buttonPictures.push_back(!button->icon().isNull() && button->icon().pixmap(16).toImage() ==
                                                               form.style()->standardIcon(picture).pixmap(16).toImage());
    QTimer::singleShot(0, &form, [&form] { form.close(); });
  };
  EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 0);
  EXPECT_TRUE(onScreenAtStartup);
  EXPECT_EQ(rootChildren, 5);
  EXPECT_EQ(buttonPictures, (std::vector<bool>{true, true}));
  for (const char* file : {"probeconfig/probeconfig.cfg", "probedropconfig/probedropconfig.cfg",
                           "displays/displays.cfg", "messaging/messaging.cfg", "zr40/zr40.cfg", "locationinput.cfg"})
    EXPECT_TRUE(fs::exists(config + file)) << file;
}

// Opening a drop while another fills the workspace: the navigator's pane keeps its width and the window
// already there keeps its place, however long the new drop's name (a long name scrolls in the tree).
TEST(ProgramRun, OpeningADropMovesNeitherThePaneNorAWindowAlreadyThere) {
  const fs::path folder = fs::path(UseFreshDocumentsFolder()).parent_path().parent_path() / "long";
  const std::string data = std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/";
  fs::create_directories(folder);
  const fs::path longFile = folder / (std::string(96, 'L') + ".edf");
  fs::copy_file(data + "edf3_xbt.edf", longFile);
  std::vector<int> paneWidths;
  QRect before, after;
  int windows = 0, scroll = -1;
  CProgramRun hooks;
  hooks.beforeLoop = [&](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
    QTimer::singleShot(0, &form, [&] {
      const QWidget* pane = form.TreeView->parentWidget();
      const auto settle = [] {
        for (int round = 0; round < 10; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      };
      settle();
      paneWidths.push_back(pane->width());
      application.OpenProbeDropFile(data + "edf3_xsv.edf");
      settle();
      const QList<QMdiSubWindow*> first = form.Workspace()->subWindowList();
      if (!first.isEmpty()) before = first.front()->geometry();
      paneWidths.push_back(pane->width());
      application.OpenProbeDropFile(longFile.string());
      settle();
      const QList<QMdiSubWindow*> both = form.Workspace()->subWindowList();
      windows = static_cast<int>(both.size());
      if (!both.isEmpty()) after = both.front()->geometry();
      paneWidths.push_back(pane->width());
      scroll = form.TreeView->horizontalScrollBar()->maximum();
      for (QMdiSubWindow* window : both) window->close();
      settle();
      form.close();
    });
  };
  EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 0);
  EXPECT_EQ(windows, 2);
  EXPECT_EQ(paneWidths, (std::vector<int>{258, 258, 258}));
  EXPECT_TRUE(before.isValid());
  EXPECT_EQ(after, before) << "the first drop's window moved";
  EXPECT_GT(scroll, 0) << "the long name has no sideways scroll bar";
}

// The configuration dialog of the running program shows the probe and drop configuration lists, and the
// program goes on and saves its configuration after the dialog closed.
TEST(ProgramRun, ConfigurationDialogShowsTheConfigurationListsAndTheProgramGoesOn) {
  const std::string config = UseFreshDocumentsFolder();
  std::vector<int> fronts;
  ModalScript script;
  script.Then<TVerudUvizezConfigurationForm>([&fronts](TVerudUvizezConfigurationForm* dialog) {
    fronts.push_back(dialog->FrontSection());
    dialog->ButtonProbeDropConfiguration->click();
    fronts.push_back(dialog->FrontSection());
    dialog->ButtonDataMessaging->click();
    fronts.push_back(dialog->FrontSection());
    dialog->close();
  });
  CProgramRun hooks;
  hooks.beforeLoop = [](CVerudUvizezApplication&, TVerudUvizezMainForm& form) {
    QTimer::singleShot(0, &form, [&form] {
      form.MenuConfiguration->trigger();
      form.close();
    });
  };
  EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 0);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(fronts, (std::vector<int>{0, 1, 4}));
  EXPECT_TRUE(fs::exists(config + "probedropconfig/probedropconfig.cfg"));
  EXPECT_TRUE(fs::exists(config + "locationinput.cfg"));
}

class CThrowingHandler : public CMessageHandler {
 public:
  void HandleMessage(std::uint32_t, std::uint32_t, std::int32_t) override {
    ThrowError<VerudUvizez::CProbeDropNotCreatedError>();
  }
};

// The next box, kept whole: an error the program could not handle shows as an error box under the program's
// title.
struct ShownBox {
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString caption;
};
void AcceptBox(ModalScript& script, ShownBox& shown) {
  script.Then<QMessageBox>([&shown](QMessageBox* box) {
    shown.icon = box->icon();
    shown.caption = box->windowTitle();
    shown.text = box->text();
    box->accept();
  });
}

TEST(ProgramRun, ErrorsEscapingAHandlerAreShownAndTheProgramGoesOn) {
  UseFreshDocumentsFolder();
  CThrowingHandler handler;
  ShownBox box;
  QString& shown = box.text;
  ModalScript script;
  AcceptBox(script, box);
  CProgramRun hooks;
  hooks.beforeLoop = [&](CVerudUvizezApplication&, TVerudUvizezMainForm& form) {
    handler.Post(1);
    // Closed only after the error was shown: the loop went on after it.
    auto* poll = new QTimer(&form);
    QObject::connect(poll, &QTimer::timeout, &form, [&form, &shown] {
      if (!shown.isEmpty()) form.close();
    });
    poll->start(10);
  };
  EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 0);
  EXPECT_EQ(shown, "the probe drop failed to start could not create acquisition object ");
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.caption, FoundationUi::ProgramTitleText());
}

// A failed start ends with a failing exit code: 0 would report it as a success. A standard exception is shown
// with its own text; the program's own errors, and anything else, as an empty box.
TEST(ProgramRun, AFailedStartupIsShownExitsNonZeroAndSavesNothing) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    const char* shown;
  };
  const Case cases[] = {
      {"program error", [] { ThrowError<VerudUvizez::CUnknownError>(); }, ""},
      {"standard exception", [] { throw std::runtime_error("settings folder is read-only"); },
       "settings folder is read-only"},
      {"anything else", [] { throw 42; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string config = UseFreshDocumentsFolder();
    CProgramRun hooks;
    hooks.afterStartup = [&c](CVerudUvizezApplication&) { c.fail(); };
    ShownBox shown;
    shown.text = "(no box)";
    ModalScript script;
    AcceptBox(script, shown);
    EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 1);
    EXPECT_TRUE(script.Finished()) << "no box shown";
    EXPECT_EQ(shown.text, c.shown);
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
    EXPECT_EQ(shown.caption, FoundationUi::ProgramTitleText());
    EXPECT_FALSE(fs::exists(config + "locationinput.cfg"));
    EXPECT_FALSE(fs::exists(config + "zr40/zr40.cfg"));
  }
}

}  // namespace
