#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "foundation/scripted_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/ui/modal_script.h"
#include "framework/system_navigator.h"
#include "framework/ui/system_element_form.h"
#include "devices/comm_socket_configuration.h"
#include "messaging/messaging_constants.h"
#include "messaging/test_format.h"
#include "messaging/ui/basictext_configuration_form.h"
#include "messaging/ui/basictext_container_frame.h"
#include "messaging/ui/basictext_frame.h"
#include "messaging/ui/basictext_transport_frame.h"
#include "messaging/ui/basictext_transport_selection_form.h"
#include "messaging/ui/messaging_manager_frame.h"
#include "support/stub_data_set.h"
#include "support/ui/form_design_check.h"
#include "support/test_home.h"

namespace {

using messaging_test::CDrop;
using messaging_test::CTestFormat;

// A service with two drops (the second one current) and two ports, shown in its container frame.
struct Shown {
  Shown() : format(std::make_shared<CTestFormat>(&drops)) {
    format->SetName("Buoy");
    format->OpenLog();
    tcp = format->AddTCPIPPort();
    tcp->SetAutoUse();
    udp = format->AddUDPPort();
    first = Add("Drop 1", {1.0, 2.0});
    second = Add("Drop 2", {3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0});
    second->samples.push_back(11.0);
    second->NotifyUpdated();
    // The service's window, opened as the program opens it, in a window of a workspace.
    host.resize(1000, 700);
    RegisterFrameworkScreens(&host);
    RegisterMessagingScreens();
    format->Show();
    container = dynamic_cast<TBasicTextMessagingContainerFrame*>(format->GetViewControl());
    view = dynamic_cast<TBasicTextMessagingFrame*>(container->GetDisplayFrame());
    container->resize(1000, 700);
    container->Refresh();
    format->SetCurrentDataSet(second->GetId());
    QCoreApplication::processEvents();
  }
  ~Shown() {
    format.reset();
    CScreenRegistry::Clear();
  }
  std::shared_ptr<CDrop> Add(const std::string& name, std::initializer_list<double> samples) {
    auto drop = std::make_shared<CDrop>(name);
    drop->samples = samples;
    drops.AddElement(drop);
    return drop;
  }
  CBasicTextSession& Session(CDrop& drop) { return *format->FindSession(static_cast<std::uint32_t>(drop.GetId())); }

  QMdiArea host;
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::shared_ptr<CTestFormat> format;
  std::shared_ptr<CMessagingTransport> tcp, udp;
  std::shared_ptr<CDrop> first, second;
  TBasicTextMessagingContainerFrame* container;
  TBasicTextMessagingFrame* view;
};

// When PELAGON_SCREENSHOT_DIR is set (by hand, under Xvfb), the widget is saved there as a picture.
void Screenshot(QWidget& widget, const char* name) {
  const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR");
  if (!folder) return;
  widget.show();
  QTest::qWait(200);
  widget.grab().save(QString(folder) + "/" + name + ".png");
}

// The message frame lists the current drop's records on one line each; a shift-selection marks exactly
// those records, and "Send only selected records" queues them on the session's ports; news of another drop
// leave the list alone.
TEST(MessageFrame, RowsSelectionAndSendingSelected) {
  Shown s;
  CBasicTextSession& session = s.Session(*s.second);
  ASSERT_EQ(s.view->ListView->model()->rowCount(), 10);
  // Another drop made current from elsewhere changes the records shown, never the list's selection.
  const QList<QTreeWidgetItem*> selectedBefore = s.container->ListView->selectedItems();
  s.format->SetCurrentDataSet(s.first->GetId());
  QCoreApplication::processEvents();
  EXPECT_EQ(s.view->ListView->model()->rowCount(), 3);
  EXPECT_EQ(s.container->ListView->selectedItems(), selectedBefore);
  s.format->SetCurrentDataSet(s.second->GetId());
  QCoreApplication::processEvents();
  ASSERT_EQ(s.view->ListView->model()->rowCount(), 10);
  session.AddBinaryRecord("x", "a\tb\r\n");
  s.second->NotifyUpdated();
  QCoreApplication::processEvents();
  EXPECT_EQ(s.view->ListView->model()->rowCount(), 11);
  EXPECT_EQ(s.view->RowText(10), "a b  ");
  EXPECT_EQ(s.view->RowText(0), "DROP Drop 2  ");
  // One column 2000 pixels wide, whatever the first record's length: a longer record can be scrolled to.
  const QModelIndex longest = s.view->ListView->model()->index(10, 0);
  EXPECT_EQ(s.view->ListView->visualRect(longest).width(), 2000);
  EXPECT_EQ(s.view->ListView->visualRect(s.view->ListView->model()->index(0, 0)).width(), 2000);

  const int before = s.tcp->GetRecordsQueued();
  QItemSelection range(s.view->ListView->model()->index(3, 0), s.view->ListView->model()->index(7, 0));
  s.view->ListView->selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
  EXPECT_FALSE(s.view->IsAutoScroll());
  {
    // A double-click below the last row turns scrolling back on as one on a row does.
    QWidget* area = s.view->ListView->viewport();
    area->resize(400, 400);
    const QPoint below(5, area->height() - 3);
    ASSERT_FALSE(s.view->ListView->indexAt(below).isValid());
    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(below), QPointF(area->mapToGlobal(below)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &press);
    EXPECT_TRUE(s.view->IsAutoScroll());
    s.view->ListView->selectionModel()->clearSelection();
    s.view->ListView->selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    EXPECT_FALSE(s.view->IsAutoScroll());
  }
  s.container->MenuSendSelectedMessagesClick();
  EXPECT_EQ(s.tcp->GetRecordsQueued() - before, 5);
  for (std::size_t i = 0; i < session.GetRecords().size(); ++i)
    EXPECT_EQ(session.GetRecords()[i].IsSelected(), i >= 3 && i <= 7) << i;

  s.first->samples.push_back(9.0);
  s.first->NotifyUpdated();
  QCoreApplication::processEvents();
  EXPECT_EQ(s.view->ListView->model()->rowCount(), 11);
  Screenshot(s.host, "container_frame");
}

// The ports table: a row per port, the first selected; closing a port that still has data is refused; its
// data is cleared only after a Yes.
TEST(TransportsFrame, RowsDisableRefusalAndClearing) {
  Shown s;
  pelagon_test::CScriptedDialogs dialogs;
  QTreeWidget* list = s.view->TransportsFrame->ListViewTransports;
  ASSERT_EQ(list->columnCount(), 7);
  const char* headings[] = {"Name", "Connection", "Enabled", "Bytes Queued", "Bytes Sent", "Launches",
                            "Status Message"};
  for (int column = 0; column < 7; ++column) EXPECT_EQ(list->headerItem()->text(column), headings[column]);
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_TRUE(list->topLevelItem(0)->isSelected());
  QTreeWidgetItem* row = list->topLevelItem(0);
  EXPECT_EQ(row->text(TBasicTextTransportsFrame::kName), "TCPIP 1");
  const QString queued = QString::number(s.tcp->GetBytesQueued());
  EXPECT_EQ(row->text(TBasicTextTransportsFrame::kBytesQueued), queued);
  EXPECT_EQ(row->text(TBasicTextTransportsFrame::kLaunches), "Drop 1, Drop 2");
  EXPECT_EQ(row->text(TBasicTextTransportsFrame::kStatus), "port disabled");

  s.tcp->SetDeviceConfiguration(CreateDeviceConfiguration(3));  // no address: it cannot open, and stays "running"
  s.tcp->Enable();
  s.view->TransportsFrame->PopupMenuTransmissionPortsPopup();
  EXPECT_EQ(s.view->TransportsFrame->MenuItemEnable->text(), "Disable");
  s.view->TransportsFrame->MenuItemEnableClick();
  EXPECT_EQ(dialogs.shown.back(), std::string("message: ") + TransportsFrameTexts::kStillTransmitting);
  EXPECT_TRUE(s.tcp->IsEnabled());

  dialogs.answers = {false, true};
  s.view->TransportsFrame->MenuItemClearAllDataClick();
  EXPECT_TRUE(s.tcp->HasQueuedData());
  s.view->TransportsFrame->MenuItemClearAllDataClick();
  EXPECT_EQ(row->text(TBasicTextTransportsFrame::kBytesQueued), "0");
  ASSERT_EQ(row->text(TBasicTextTransportsFrame::kEnabled), "Enabled");  // rewritten by the clearing
  s.view->TransportsFrame->MenuItemEnableClick();
  EXPECT_FALSE(s.tcp->IsEnabled());
  // The row changes when the port reports that it closed, not with the click.
  EXPECT_EQ(row->text(TBasicTextTransportsFrame::kEnabled), "Enabled");
  for (int i = 0; i < 1000 && row->text(TBasicTextTransportsFrame::kEnabled) != "Disabled"; ++i) QTest::qWait(10);
  EXPECT_EQ(row->text(TBasicTextTransportsFrame::kEnabled), "Disabled");
}

// A port whose peer is gone reads "peer unreachable" in the ports table; the configuration form's button
// shows a port's new state as soon as it is clicked.
TEST(TransportsFrame, AnUnreachablePeerShowsInThePortStateAndTheButtonFollowsAClickAtOnce) {
  MessagingTiming::SetReopenPeriodMs(50);
  Shown s;
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  auto configuration = std::make_shared<CSocketConfigurationTCPIP>();
  configuration->SetIPAddress(127, 0, 0, 1);
  configuration->SetPort(ntohs(address.sin_port));
  s.tcp->SetDeviceConfiguration(configuration);
  s.tcp->Enable();
  QTreeWidget* list = s.view->TransportsFrame->ListViewTransports;
  QTreeWidgetItem* row = list->topLevelItem(0);
  auto waitFor = [&](const QString& status) {
    for (int i = 0; i < 1000 && row->text(TBasicTextTransportsFrame::kStatus) != status; ++i) QTest::qWait(10);
    return row->text(TBasicTextTransportsFrame::kStatus) == status;
  };
  ASSERT_TRUE(waitFor("port enabled"));
  const int peer = ::accept(listener, nullptr, nullptr);
  ::close(listener);
  linger hard{1, 0};
  ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  ::close(peer);
  for (int i = 0; i < 3 && row->text(TBasicTextTransportsFrame::kStatus) != "peer unreachable"; ++i) {
    s.tcp->QueueRecord("shore message " + std::to_string(i) + "\r\n");
    waitFor("peer unreachable");
  }
  EXPECT_EQ(row->text(TBasicTextTransportsFrame::kStatus), "peer unreachable");
  Screenshot(s.host, "port_peer_unreachable");

  TBasicTextMessagingConfigurationForm form(*s.format);
  form.LoadSettings();
  form.ListViewTransports->setCurrentItem(form.ListViewTransports->topLevelItem(0));
  form.ListViewTransports->topLevelItem(0)->setSelected(true);
  EXPECT_EQ(form.ButtonEnableDisable->text(), "Disable");
  form.ButtonEnableDisableClick();
  EXPECT_EQ(form.ButtonEnableDisable->text(), "Enable") << "no refresh period passed";
  EXPECT_EQ(form.ListViewTransports->topLevelItem(0)->text(TBasicTextMessagingConfigurationForm::kStatus), "Disabled");
  s.tcp->ClearQueue();
  MessagingTiming::SetReopenPeriodMs(5000);
}

// The container's rows: the kind's identifier column, a port toggled from the submenu is assigned and
// shown at once; "Save all to File" writes one file per drop and says how many.
TEST(ContainerFrame, ColumnsPortToggleAndSaveAll) {
  Shown s;
  pelagon_test::CScriptedDialogs dialogs;
  EXPECT_EQ(s.container->ListView->headerItem()->text(0), "Probe Drop Identifier");
  QTreeWidgetItem* row = s.container->RowOf(s.first->GetId());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(TBasicTextMessagingContainerFrame::kPorts), "TCPIP 1");
  EXPECT_EQ(ToAnsiString(row->text(TBasicTextMessagingContainerFrame::kFileName)),
            s.Session(*s.first).GetFileName());
  ASSERT_EQ(s.container->MenuSendOnTransmissionPort->actions().size(), 2);
  s.container->ListView->clearSelection();
  row->setSelected(true);
  QAction* udpItem = s.container->MenuSendOnTransmissionPort->actions().at(1);
  udpItem->setText("&UDP 1");
  s.container->MenuTransportClick(udpItem);
  EXPECT_EQ(row->text(TBasicTextMessagingContainerFrame::kPorts), "TCPIP 1, UDP 1");
  s.container->MenuTransportClick(udpItem);
  EXPECT_EQ(row->text(TBasicTextMessagingContainerFrame::kPorts), "TCPIP 1");

  const std::string folder = pelagon_test::MakeTempDir("saveall");
  dialogs.inputs = {folder + "/ /"};
  s.container->MenuSendAllToFileClick();
  EXPECT_EQ(dialogs.shown.back(), "message: Saved 2 .msg_txt files to: \n\n" + folder + "/");
  std::ifstream saved(folder + "/Drop 1.msg_txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "DROP Drop 1\r\n0,1.00\r\n1,2.00\r\n");

  // A file that cannot be written (a folder stands at its path) is not counted as saved, and is named.
  const std::string blocked = pelagon_test::MakeTempDir("saveallblocked");
  std::filesystem::create_directory(blocked + "/Drop 2.msg_txt");
  dialogs.inputs = {blocked};
  s.container->MenuSendAllToFileClick();
  EXPECT_EQ(dialogs.shown.back(),
            "message: Saved 1 .msg_txt files to: \n\n" + blocked + "/\n\n1 files could not be written.");
}

// "Save all to File" stops at a row without a session: the rows before it are written, the later ones are
// not, and no closing message is shown.
TEST(ContainerFrame, SaveAllStopsAtARowWithoutASession) {
  Shown s;
  pelagon_test::CScriptedDialogs dialogs;
  auto other = std::make_shared<CStubDataSet>("Drop 2a");
  s.drops.AddElement(other);
  auto third = s.Add("Drop 3", {1.0});
  QCoreApplication::processEvents();
  s.container->LoadDataSets();  // the list as a window opened now shows it: every data set of the manager
  ASSERT_FALSE(s.format->FindSession(static_cast<std::uint32_t>(other->GetId())));
  ASSERT_EQ(s.container->ListView->topLevelItemCount(), 4);
  ASSERT_EQ(TDisplayContainerFrame::RowId(s.container->ListView->topLevelItem(2)), other->GetId());
  const std::string folder = pelagon_test::MakeTempDir("saveallstops");
  dialogs.inputs = {folder};
  const std::size_t shownBefore = dialogs.shown.size();
  s.container->MenuSendAllToFileClick();
  EXPECT_TRUE(std::filesystem::exists(folder + "/Drop 1.msg_txt"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/Drop 2.msg_txt"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/Drop 3.msg_txt"));
  for (std::size_t i = shownBefore; i < dialogs.shown.size(); ++i)
    EXPECT_EQ(dialogs.shown[i].rfind("message:", 0), std::string::npos) << dialogs.shown[i];
}

// "Save all to File" names each file after the whole drop name: drops "T5/20" and "T6/20" give two files, not
// one "20" written twice.
TEST(ContainerFrame, SaveAllKeepsDropsWhoseNamesEndAlikeApart) {
  Shown s;
  pelagon_test::CScriptedDialogs dialogs;
  s.Add("T5/20", {1.0});
  s.Add("T6/20", {2.0});
  QCoreApplication::processEvents();
  const std::string folder = pelagon_test::MakeTempDir("saveallnames");
  dialogs.inputs = {folder};
  s.container->MenuSendAllToFileClick();
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.insert(entry.path().filename().string());
  EXPECT_EQ(files.size(), 4u) << "Drop 1, Drop 2 and both T drops";
  EXPECT_EQ(files.count("20.msg_txt"), 0u);
}

// "Save to File..." that cannot write its file says so (a folder stands at the path).
TEST(ContainerFrame, SaveToFileTellsAFileItCouldNotWrite) {
  Shown s;
  pelagon_test::CScriptedDialogs dialogs;
  const std::string folder = pelagon_test::MakeTempDir("savetoblocked");
  std::filesystem::create_directory(folder + "/Drop 2.msg_txt");
  ModalScript script;
  script.Then<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(QString::fromStdString(folder));
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("Drop 2"));
    AcceptDialog(dialog);
  });
  s.container->ListView->clearSelection();
  s.container->RowOf(s.second->GetId())->setSelected(true);
  s.container->MenuSendToFileClick();
  EXPECT_TRUE(script.Finished());
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back(), "message: The file " + folder + "/Drop 2.msg_txt could not be written.");
}

// A drop whose file cannot be written (its folder cannot be made) says so once in the list, in its file
// column (the status column keeps the drop's status); a save by hand writes the chosen files only: the
// drop's own file stays owed to its session.
TEST(ContainerFrame, AnUnwrittenFileIsToldAndASaveByHandLeavesItOwed) {
  Shown s;
  pelagon_test::CScriptedDialogs dialogs;
  const std::string base = pelagon_test::MakeTempDir("owed");
  const std::string blocker = base + "/blocker";
  std::ofstream(blocker) << "not a folder";
  s.format->SetAutoSaveFolder(blocker + "/messages/");
  auto third = s.Add("Drop 3", {1.0, 2.0});
  QCoreApplication::processEvents();
  QTreeWidgetItem* row = s.container->RowOf(third->GetId());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(TBasicTextMessagingContainerFrame::kStatus), "");
  EXPECT_EQ(ToAnsiString(row->text(TBasicTextMessagingContainerFrame::kFileName)),
            "Drop 3.msg_txt (not saved: write failed)");

  std::remove(blocker.c_str());
  const std::string folder = pelagon_test::MakeTempDir("byhand");
  dialogs.inputs = {folder};
  s.container->MenuSendAllToFileClick();
  std::ifstream saved(folder + "/Drop 3.msg_txt", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>()),
            "DROP Drop 3\r\n0,1.00\r\n1,2.00\r\n");
  EXPECT_FALSE(std::filesystem::exists(blocker + "/messages/Drop 3.msg_txt"));
  EXPECT_EQ(row->text(TBasicTextMessagingContainerFrame::kStatus), "");
}

// The delay dialog stores 0 to 5000 and refuses everything else; a rename to another port's name is
// refused with its message.
TEST(ConfigurationForm, DelayEntryRenameAndAutoSaveControls) {
  Shown s;
  pelagon_test::CScriptedDialogs dialogs;
  struct Case {
    const char* text;
    bool stored;
  } cases[] = {{"0", true}, {"5000", true}, {"5001", false}, {"9999", false}, {"", false}};
  static int invalid;
  TBasicTextMessagingTXDelayForm::ShowInvalidValue = [] { ++invalid; };
  for (const Case& c : cases) {
    invalid = 0;
    TBasicTextMessagingTXDelayForm form(*s.udp);
    static const char* entered;
    static int runs;
    entered = c.text;
    runs = 0;
    form.RunModal = [](TBasicTextMessagingTXDelayForm& f) {
      if (runs++ > 0) return static_cast<int>(QDialog::Rejected);
      f.EditTXDelay->setText(entered);
      return static_cast<int>(QDialog::Accepted);
    };
    EXPECT_EQ(form.Execute(), c.stored) << c.text;
    EXPECT_EQ(invalid, c.stored ? 0 : 1) << c.text;
    if (c.stored) {
      EXPECT_EQ(std::to_string(s.udp->GetTXDelay()), c.text);
    }
  }

  TBasicTextMessagingConfigurationForm form(*s.format);
  form.LoadSettings();
  EXPECT_EQ(form.ListViewTransports->topLevelItem(1)->text(TBasicTextMessagingConfigurationForm::kDelay), "5000");
  EXPECT_EQ(form.ButtonEnableDisable->text(), "Enable");
  dialogs.inputs = {std::string("UDP 1"), std::string("Shore")};
  form.ButtonRenameClick();
  EXPECT_NE(std::find(dialogs.shown.begin(), dialogs.shown.end(), "message: The name UDP 1 already exists"),
            dialogs.shown.end());
  EXPECT_TRUE(s.format->HasTransport("Shore"));
  EXPECT_EQ(form.ListViewTransports->topLevelItem(0)->text(0), "Shore");
  form.CheckBoxAutomaticallySave->setChecked(false);
  EXPECT_FALSE(s.format->GetAutoSave());
  EXPECT_FALSE(form.ButtonSelectAutoSaveDirectory->isEnabled());
  form.ListViewTransports->topLevelItem(1)->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(s.udp->GetAutoUse());
  Screenshot(form, "configuration_form");
}

// The selection form offers the automatic-use ports checked; OK assigns the checked ones and can switch
// the question off; Cancel assigns none.
// The messaging forms and frames as they are designed: font, border, title-bar buttons and client area.
TEST(MessagingFormDesign, EveryFormAsDesigned) {
  Shown s;
  using FormDesignCheck::Expected;
  TBasicTextMessagingConfigurationForm configuration(*s.format);
  FormDesignCheck::ExpectDesign(&configuration,
                                {.client = QSize(644, 469), .position = FormDesign::Position::ScreenCentre},
                                "messaging configuration form");
  EXPECT_EQ(configuration.ListViewTransports->size(), QSize(518, 209));
  EXPECT_EQ(configuration.LabelAutoSaveFileInformation->size(), QSize(517, 31));
  EXPECT_EQ(configuration.ButtonRemove->size(), QSize(101, 25));
  TBasicTextMessagingTXDelayForm delay(*s.udp);
  FormDesignCheck::ExpectDesign(&delay,
                                {.client = QSize(408, 147), .position = FormDesign::Position::ScreenCentre},
                                "transmission delay");
  TBasicTextTransportsFrame ports(*s.format);
  FormDesignCheck::ExpectDesign(&ports, {.pixels = 12, .checkButtons = false}, "transmission ports frame");
  FormDesignCheck::ExpectFont(ports.ListViewTransports->font(), {.pixels = 13}, "transmission ports list");
  CBasicTextSession session(s.format.get());
  session.SetName("Drop 9");
  TBasicTextMessagingTransportSelectionForm selection(*s.format, session);
  FormDesignCheck::ExpectDesign(&selection,
                                {.buttons = FormDesign::NoButtons,
                                 .client = QSize(525, 328),
                                 .position = FormDesign::Position::ScreenCentre},
                                "transmission port selection");
  EXPECT_EQ(selection.LabelMessagingType->width(), 400);
  EXPECT_EQ(selection.LabelInstructions->width(), 511);
  EXPECT_EQ(selection.ListViewTransports->size(), QSize(511, 144));
}

TEST(TransportSelectionForm, PreselectionOkAndCancel) {
  Shown s;
  for (const bool ok : {true, false}) {
    CBasicTextSession session(s.format.get());
    session.SetName("Drop 9");
    TBasicTextMessagingTransportSelectionForm form(*s.format, session);
    form.ShowTransports();
    ASSERT_EQ(form.ListViewTransports->topLevelItemCount(), 2);
    EXPECT_EQ(form.ListViewTransports->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(form.ListViewTransports->topLevelItem(1)->checkState(0), Qt::Unchecked);
    s.format->SetSelectPortsAtStart(true);
    form.CheckBoxDoNotShow->setChecked(true);
    form.RunModal = ok ? [](TBasicTextMessagingTransportSelectionForm& f) {
      f.ListViewTransports->topLevelItem(1)->setCheckState(0, Qt::Checked);
      return static_cast<int>(QDialog::Accepted);
    }
                       : [](TBasicTextMessagingTransportSelectionForm&) { return static_cast<int>(QDialog::Rejected); };
    form.Execute();
    EXPECT_EQ(session.GetTransportsText(), ok ? "TCPIP 1, UDP 1" : "");
    EXPECT_EQ(s.format->GetSelectPortsAtStart(), !ok);
    if (ok) Screenshot(form, "selection_form");
  }
}

TEST(MessagingManagerFrame, RowsWithTypeAndReplaceQuestion) {
  Shown s;
  pelagon_test::CScriptedDialogs dialogs;
  struct CFactory : CMessagingFactory {
    void CreateDefaultSet() override {}
    void ReplaceWithDefaultSet(CMessagingManager&) override { replaced = true; }
    void GetTypes(CNewElementDialog&) override {}
    std::shared_ptr<CMessaging> CreateByTypeId(int) override { return nullptr; }
    std::shared_ptr<CMessaging> CreateByFileType(const std::string&) override { return nullptr; }
    bool replaced = false;
  } factory;
  CMessagingManager manager(&s.navigator, factory);
  for (const char* name : {"", "B", "C"}) {
    auto service = std::make_shared<CTestFormat>(&s.drops);
    service->SetName(name);
    manager.AddElement(service);
  }
  CMessagingManagerFrame frame(&manager);
  frame.FillList();
  QTreeWidget* list = frame.GetFrame()->ListView;
  QTreeWidgetItem* row = list->topLevelItem(0);
  EXPECT_EQ(row->text(0), "Test Format (default)");
  EXPECT_EQ(row->text(1), "Test Format");
  // Removing the middle row selects the one below it.
  dialogs.answers = {true};
  frame.GetFrame()->SelectId(manager.GetElementId("B"));
  frame.OnRemove();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->currentItem()->text(0), "C");
  frame.OnMakeDefault();
  EXPECT_EQ(dialogs.shown.back(), std::string("yesno: ") + MessagingManagerTexts::kReplaceQuestion);
  EXPECT_FALSE(factory.replaced);
  dialogs.answers = {true};
  frame.OnSetUpDefaultSet();
  EXPECT_TRUE(factory.replaced);
  Screenshot(*frame.GetFrame(), "manager_frame");
}

}  // namespace
