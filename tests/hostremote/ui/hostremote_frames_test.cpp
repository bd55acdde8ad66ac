// The host remote configuration frame and status frame over a service whose link the test plays, and the
// protocol test script replayed into that link. With PELAGON_SCREENSHOT_DIR set, each frame is also saved
// there as a PNG (run under Xvfb to see what an operator sees).
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTimer>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QPixmap>
#include <gtest/gtest.h>

#include "hostremote/hostremote_debugfile.h"
#include "hostremote/hostremote_rig.h"
#include "hostremote/ui/hostremote_configuration_frame.h"
#include "hostremote/ui/hostremote_frame.h"
#include "foundation/ui/foundation_log_frame.h"
#include "support/test_home.h"
#include "platform/gui_queue.h"
#include "hostremote/hostremote_error.h"
#include "support/ui/form_design_check.h"

namespace {

using hostremote_test::Host;
// The screens' tests run under Qt, whose driver moves the GUI-thread queue.
struct Rig : hostremote_test::Rig {
  Rig() : hostremote_test::Rig(true, [] {
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
          }) {}
};

void Screenshot(QWidget& widget, const char* name) {
  const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR");
  if (!folder) return;
  widget.show();
  widget.grab().save(QString(folder) + "/" + name + ".png");
}

TEST(HostRemoteConfigurationFrame, ShowsTheConfigurationAndStoresEdits) {
  Rig rig;
  CHostRemoteConfiguration& c = rig.service.GetConfiguration();
  THostRemoteConfigurationFrame frame(rig.service);
  frame.resize(542, 293);
  frame.ShowSettings();
  // The service's link is up (the test plays it): the link's controls are locked and the button says so.
  EXPECT_EQ(frame.ComboBoxCommunication->currentText(), "No communication");
  EXPECT_EQ(frame.ComboBoxRCAInterval->currentText(), "5 seconds");
  EXPECT_EQ(frame.ComboBoxUnits->currentText(), "Metric");
  EXPECT_EQ(frame.ComboBoxProtocolVersion->currentText(), "3.1");
  // 3.1 is the only version offered: a host of today is understood by no other.
  EXPECT_EQ(frame.ComboBoxProtocolVersion->count(), 1);
  EXPECT_TRUE(frame.CheckBoxEnableChecksum->isChecked());
  EXPECT_FALSE(frame.CheckBoxEnableCommunicationAtStartup->isChecked());
  EXPECT_EQ(frame.LabelCommunication->text(), "Communication - Enabled ()");
  EXPECT_EQ(frame.ButtonEnableDisable->text(), "Disabled");
  EXPECT_FALSE(frame.ComboBoxCommunication->isEnabled());
  EXPECT_FALSE(frame.EditAllowedHosts->isEnabled());
  Screenshot(frame, "hostremote_configuration_general");
  // The pages' tab orders as designed, and the probe page's value labels at their fixed width.
  EXPECT_TRUE(FormDesignCheck::InTabOrder(
      {frame.ComboBoxRCAInterval, frame.ComboBoxProtocolVersion, frame.CheckBoxEnableChecksum, frame.ComboBoxUnits,
       frame.ComboBoxCommunication, frame.ButtonEnableDisable, frame.ButtonConfigureCommunication,
       frame.CheckBoxEnableCommunicationAtStartup, frame.CheckBoxMinimizeMainWindowAtStartup}));
  EXPECT_TRUE(FormDesignCheck::InTabOrder({frame.ComboBoxProbeDropConfiguration, frame.ButtonProbeDropConfiguration,
                                           frame.ButtonAddProbeDropConfiguration}));
  // The values at 91, or past their captions where the substitute font runs wider; each 300 wide, or as wide
  // as its text needs.
  int top = 57;
  const int left = frame.LabelProbeType->x();
  EXPECT_GE(left, 91);
  for (QLabel* value : {frame.LabelProbeType, frame.LabelTerminalDepth, frame.LabelDepthEquation,
                        frame.LabelDeviceType, frame.LabelDeviceSerialNumber, frame.LabelStatus}) {
    EXPECT_EQ(value->pos(), QPoint(left, top));
    EXPECT_EQ(value->width(), std::max(300, value->sizeHint().width()));
    EXPECT_FALSE(value->wordWrap());
    for (const QLabel* caption : value->parentWidget()->findChildren<QLabel*>())
      if (caption->x() == 7 && caption->y() == top) EXPECT_LT(caption->geometry().right(), left) << top;
    top += 19;
  }
  // The controls at their places, every combo box in Tahoma 8 pt.
  const std::pair<QWidget*, QRect> places[] = {
      {frame.ComboBoxProtocolVersion, QRect(5, 25, 230, 21)},
      {frame.ComboBoxCommunication, QRect(5, 70, 230, 21)},
      {frame.ButtonEnableDisable, QRect(237, 68, 87, 25)},
      {frame.ButtonConfigureCommunication, QRect(325, 68, 87, 25)},
      {frame.ComboBoxRCAInterval, QRect(5, 115, 230, 21)},
      {frame.ComboBoxUnits, QRect(5, 160, 230, 21)},
      {frame.ComboBoxProbeDropConfiguration, QRect(7, 22, 230, 21)},
      {frame.ButtonProbeDropConfiguration, QRect(242, 20, 87, 25)},
      {frame.ButtonAddProbeDropConfiguration, QRect(330, 20, 87, 25)},
  };
  for (const auto& [control, place] : places) EXPECT_EQ(control->geometry(), place) << control->metaObject()->className();
  for (QCheckBox* box : {frame.CheckBoxEnableChecksum, frame.CheckBoxEnableCommunicationAtStartup,
                         frame.CheckBoxMinimizeMainWindowAtStartup})
    EXPECT_GE(box->width(), 280);
  EXPECT_EQ(frame.CheckBoxEnableChecksum->pos(), QPoint(5, 192));
  EXPECT_EQ(frame.CheckBoxMinimizeMainWindowAtStartup->pos(), QPoint(5, 228));
  for (QComboBox* combo : {frame.ComboBoxProtocolVersion, frame.ComboBoxCommunication, frame.ComboBoxRCAInterval,
                           frame.ComboBoxUnits, frame.ComboBoxProbeDropConfiguration})
    FormDesignCheck::ExpectFont(combo->font(), {.pixels = 0, .points = 8}, "combo box");

  // Probe drop page: the configured one selected, its probe and unit described.
  EXPECT_EQ(frame.ComboBoxProbeDropConfiguration->currentText(), "Host 1");
  EXPECT_EQ(frame.ComboBoxProbeDropConfiguration->itemText(0), "<No configuration selected>");
  EXPECT_EQ(frame.LabelProbeType->text(), "T-7 (XBT - part number XBT T-7 (part number 308))");
  EXPECT_EQ(frame.LabelDeviceType->text(), "ZR40 Ethernet (part number 100750)");
  EXPECT_EQ(frame.LabelDeviceSerialNumber->text(), "4711");
  EXPECT_EQ(frame.LabelStatus->text(), "Device ready to perform drops");
  frame.PageControl->setCurrentIndex(1);
  Screenshot(frame, "hostremote_configuration_probe_drop");

  // Edits reach the configuration at once.
  frame.ComboBoxUnits->setCurrentIndex(frame.ComboBoxUnits->findText("English"));
  EXPECT_TRUE(c.IsEnglishUnits());
  frame.CheckBoxEnableChecksum->click();
  EXPECT_FALSE(c.IsChecksumEnabled());
  frame.ComboBoxRCAInterval->setCurrentIndex(frame.ComboBoxRCAInterval->findText("30 seconds"));
  EXPECT_EQ(c.GetRCAInterval(), 30u);
  // Choosing no configuration stores an empty name and creates nothing.
  const std::size_t before = rig.app.dropConfigurations.size();
  frame.ComboBoxProbeDropConfiguration->setCurrentIndex(0);
  EXPECT_EQ(c.GetProbeDropConfigurationName(), "");
  EXPECT_EQ(rig.app.dropConfigurations.size(), before);
  EXPECT_EQ(frame.LabelProbeType->text(), "N/A");
  EXPECT_EQ(frame.LabelStatus->text(), "N/A");
}

TEST(HostRemoteConfigurationFrame, ShowsStoredValuesTheListsDoNotOffer) {
  Rig rig;
  CHostRemoteConfiguration& c = rig.service.GetConfiguration();
  c.SetRCAInterval(7);
  c.SetProtocolVersion(20);
  THostRemoteConfigurationFrame frame(rig.service);
  frame.ShowSettings();
  // The protocol in force is what the screen says, not 3.1.
  EXPECT_EQ(frame.ComboBoxProtocolVersion->currentText(), "2.0");
  // The RCA interval is read by no state: the list keeps its item of 5 seconds and offers no other, and the
  // configuration keeps 7 until the operator picks an item.
  EXPECT_EQ(frame.ComboBoxRCAInterval->currentText(), "5 seconds");
  EXPECT_EQ(frame.ComboBoxRCAInterval->count(), 8);
  EXPECT_EQ(c.GetRCAInterval(), 7u);
  // Picking another version in the list changes nothing: the version comes from the settings file alone.
  frame.ComboBoxProtocolVersion->setCurrentIndex(frame.ComboBoxProtocolVersion->findText("3.1"));
  EXPECT_EQ(c.GetProtocolVersion(), 20u);
}

TEST(HostRemoteFrame, StateLinkCountersAndLog) {
  Rig rig;
  rig.ToIdle();
  THostRemoteFrame frame(rig.service);
  frame.resize(513, 547);
  frame.Refresh();
  EXPECT_EQ(frame.LabelState->text(), "idle");
  EXPECT_EQ(frame.LabelUnits->text(), "Metric");
  EXPECT_EQ(frame.LabelConfiguration->text(), "Communication is off");
  EXPECT_EQ(frame.LabelStatus->text(), "started");
  EXPECT_EQ(frame.LabelProbeConfiguration->text(), "T-7 (XBT - part number XBT T-7 (part number 308))");
  EXPECT_EQ(frame.LabelDataAcquisitionDevice->text(), "Unit 1 (ZR40 Ethernet - part number 100750, serial number 4711)");
  EXPECT_EQ(frame.LabelDataAcquisitionDeviceStatus->text(), "Device ready to perform drops");
  QStringList captions;
  for (const QLabel* label : frame.findChildren<QLabel*>()) captions << label->text();
  EXPECT_TRUE(captions.contains("Probe Configuation")) << captions.join("|").toStdString();
  // The one editing control is hidden, whatever shows the frame.
  EXPECT_FALSE(frame.ButtonWriteDebugFile->isVisibleTo(&frame));
  // The value labels keep their place and one line, and stretch with the frame's width only.
  EXPECT_EQ(frame.GroupBoxRemoteControl->geometry(), QRect(8, 8, 498, 185));
  EXPECT_EQ(frame.GroupBoxCommunicationStatus->geometry(), QRect(8, 197, 498, 78));
  EXPECT_EQ(frame.GroupBoxLog->geometry(), QRect(8, 280, 498, 261));
  const struct {
    QLabel* value;
    int top;
  } rows[] = {{frame.LabelState, 22},         {frame.LabelProbeConfiguration, 43},
              {frame.LabelProbeTerminalDepth, 64}, {frame.LabelProbeDepthEquation, 85},
              {frame.LabelDataAcquisitionDevice, 106}, {frame.LabelDataAcquisitionDeviceStatus, 126},
              {frame.LabelUnits, 145},        {frame.LabelConfiguration, 20},
              {frame.LabelStatus, 39},        {frame.LabelMessageCount, 58}};
  // The values start at 120 and end at 490, or start later by as much as a wider substitute font needs to
  // show the widest caption whole; no caption runs into its value.
  const int shift = frame.LabelState->x() - 120;
  EXPECT_GE(shift, 0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value->text().toStdString());
    EXPECT_FALSE(row.value->wordWrap());
    EXPECT_EQ(row.value->pos(), QPoint(120 + shift, row.top));
    EXPECT_EQ(row.value->geometry().right() + 1, 490);
    for (const QLabel* caption : row.value->parentWidget()->findChildren<QLabel*>())
      if (caption->x() == 4 && caption->y() == row.top) {
        EXPECT_GE(caption->width(), caption->sizeHint().width());
        EXPECT_LT(caption->geometry().right(), row.value->x());
      }
  }
  frame.show();
  frame.resize(613, 647);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(frame.LabelDataAcquisitionDevice->geometry().right() + 1, 590);
  EXPECT_EQ(frame.LabelDataAcquisitionDevice->height(), rows[0].value->height());
  EXPECT_EQ(frame.GroupBoxLog->size(), QSize(598, 361));
  EXPECT_EQ(frame.GroupBoxRemoteControl->height(), 185);
  frame.resize(513, 547);
  // The first counter counts the service's log lines: it moves with every sentence.
  const QString before = frame.LabelMessageCount->text();
  rig.Feed(Host("QST,UNITS"));
  frame.OnNewData();
  EXPECT_NE(frame.LabelMessageCount->text(), before);
  EXPECT_TRUE(frame.LabelMessageCount->text().count(" - ") == 3) << frame.LabelMessageCount->text().toStdString();

  // The protocol test script, written from the frame and replayed into the link one line at a time: every
  // sentence is answered and the service ends waiting for a host.
  const std::string path = pelagon_test::MakeTempDir("script") + "/script.txt";
  const QString counted = frame.LabelMessageCount->text();
  frame.WriteDebugFile(path);
  rig.Pump();
  frame.OnNewData();
  // Writing the script adds no log line.
  EXPECT_EQ(frame.LabelMessageCount->text(), counted);
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::size_t sentences = 0;
  while (std::getline(in, line)) {
    // The script's two lines of random characters start with '$' one time in 94.
    if (line.rfind("$ZR40HOST,", 0) != 0) continue;
    rig.Sent();
    rig.Feed(line + "\n");
    ++sentences;
    EXPECT_FALSE(rig.Sent().empty()) << line;
  }
  EXPECT_EQ(sentences, 240u);
  EXPECT_EQ(rig.State(), "waiting for host");
  frame.Refresh();
  EXPECT_EQ(frame.LabelState->text(), "waiting for host");
  Screenshot(frame, "hostremote_status_after_script");
}

// A script that cannot be written leaves no file and puts nothing in front of the operator.
TEST(HostRemoteFrame, AScriptThatCannotBeWrittenLeavesNoFileAndNoMessage) {
  Rig rig;
  THostRemoteFrame frame(rig.service);
  const std::string folder = pelagon_test::MakeTempDir("noscript");
  std::ofstream(folder + "/file") << "x";
  const std::string path = folder + "/file/script.txt";
  QString shown;
  QTimer::singleShot(0, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) shown = box->text();
      modal->close();
    }
  });
  frame.WriteDebugFile(path);
  QCoreApplication::processEvents();
  EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
  EXPECT_FALSE(std::ifstream(path).good());
  EXPECT_FALSE(rig.LogHas("protocol test script written to"));
}

// The status frame is the service's element frame; it builds no container view. Without a host form the
// frame is made and deleted at once: the service must not keep it.
TEST(HostRemoteFrame, TheStatusFrameIsTheElementFrame) {
  RegisterHostRemoteScreens();
  Rig rig;
  EXPECT_EQ(rig.service.CreateContainerFrame(), nullptr);
  {
    CElementFrame* frame = rig.service.CreateFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(dynamic_cast<THostRemoteFrame*>(frame), nullptr);
    delete dynamic_cast<THostRemoteFrame*>(frame);
  }
  rig.service.Show();
  EXPECT_EQ(rig.service.GetViewControl(), nullptr);
  EXPECT_EQ(rig.service.GetFrame(), nullptr);
  rig.service.OnDataSetAdded(1);
  UnregisterHostRemoteScreens();
}

TEST(HostRemoteConfigurationFrame, ALinkThatCannotBeEnabledGoesToTheErrorDisplay) {
  Rig rig;
  rig.device->state = DEVICE_STATE_DISABLED;
  THostRemoteConfigurationFrame frame(rig.service);
  frame.ShowSettings();
  ASSERT_EQ(frame.ButtonEnableDisable->text(), "Enabled");
  const QString line = frame.LabelCommunication->text();
  // No link type is chosen: enabling fails, and the error goes where every error that leaves a handler goes;
  // the frame shows no box of its own and does not redraw the group.
  std::vector<std::exception_ptr> shown;
  const platform::DispatchExceptionHook previous =
      platform::SetDispatchExceptionHook([&shown](std::exception_ptr error) { shown.push_back(error); });
  bool boxed = false;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxed = true;
      box->close();
    }
  });
  frame.ButtonEnableDisable->click();
  QCoreApplication::processEvents();
  platform::SetDispatchExceptionHook(previous);
  ASSERT_EQ(shown.size(), 1u);
  try {
    std::rethrow_exception(shown[0]);
  } catch (const std::shared_ptr<CError>& error) {
    EXPECT_NE(dynamic_cast<CHostRemoteCommInvalidCfgError*>(error.get()), nullptr);
  } catch (...) {
    ADD_FAILURE() << "not the enable's error";
  }
  EXPECT_FALSE(boxed);
  EXPECT_EQ(frame.ButtonEnableDisable->text(), "Enabled");
  EXPECT_EQ(frame.LabelCommunication->text(), line);
}

// The allowed hosts are typed on the frame, checked when the operator leaves the box, and stored only whole.
TEST(HostRemoteConfigurationFrame, AllowedHostsAreTypedCheckedAndStored) {
  Rig rig;
  rig.device->state = DEVICE_STATE_DISABLED;
  CHostRemoteConfiguration& c = rig.service.GetConfiguration();
  c.SetAllowedHosts({"10.0.0.9"});
  THostRemoteConfigurationFrame frame(rig.service);
  frame.ShowSettings();
  EXPECT_EQ(frame.EditAllowedHosts->text(), "10.0.0.9");
  ASSERT_TRUE(frame.EditAllowedHosts->isEnabled());

  frame.EditAllowedHosts->setText("127.0.0.3,10.0.0.1");
  EXPECT_TRUE(frame.EditAllowedHostsDone());
  EXPECT_EQ(c.GetAllowedHosts(), (std::vector<std::string>{"127.0.0.3", "10.0.0.1"}));
  EXPECT_EQ(frame.EditAllowedHosts->text(), "127.0.0.3, 10.0.0.1");

  // A text that is not a list of addresses: the operator is told which entry, and nothing is stored.
  QString shown;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->close();
    }
  });
  frame.EditAllowedHosts->setText("127.0.0.3, 10.0.0.256");
  EXPECT_FALSE(frame.EditAllowedHostsDone());
  EXPECT_TRUE(shown.startsWith("Allowed Hosts: \"10.0.0.256\"")) << shown.toStdString();
  EXPECT_EQ(c.GetAllowedHosts(), (std::vector<std::string>{"127.0.0.3", "10.0.0.1"}));

  // Empty: every host.
  frame.EditAllowedHosts->setText("");
  EXPECT_TRUE(frame.EditAllowedHostsDone());
  EXPECT_TRUE(c.GetAllowedHosts().empty());
}

}  // namespace
