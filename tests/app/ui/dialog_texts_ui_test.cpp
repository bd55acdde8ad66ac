// Every dialog the program opens shows its texts whole at its own default size: each one is opened through the
// program's own way to it (the configuration sections' Add and Configure, the menus, the families' calibration
// forms), checked as it appears, and closed.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QTimer>
#include <QTreeWidget>

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_timing.h"
#include "app/app_fakes.h"
#include "app/ui/app_entry.h"
#include "app/ui/probe_device_select_form.h"
#include "app/ui/veruduvizez_mainform.h"
#include "app/veruduvizez_application_impl.h"
#include "app/veruduvizez_data_acquisition_devices_impl.h"
#include "bufr/ui/wmobufr_descriptorgroup_frame.h"
#include "bufr/wmobufr_messaging.h"
#include "framework/ui/navigator_tree.h"
#include "framework/ui/new_system_element_form.h"
#include "framework/ui/system_component_frame.h"
#include "framework/veruduvizez_application.h"
#include "dataset/artifacts_data_id.h"
#include "dataset/data_set_manager.h"
#include "devices/comm_modem_configuration.h"
#include "devices/comm_screens.h"
#include "devices/comm_serial_configuration.h"
#include "devices/comm_socket_configuration.h"
#include "devices/device_file.h"
#include "devices/device_serial_configuration.h"
#include "displays/tables/datatabulator_configuration.h"
#include "displays/tables/datatabulator_rowhandler.h"
#include "displays/ui/datatabulator_forms.h"
#include "displays/veruduvizez_display_factory.h"
#include "dropfiles/ui/probe_drop_file_progressdisplay_vcl.h"
#include "foundation/font.h"
#include "foundation/ui/foundation_font_dialog.h"
#include "geomag/magnetic_field.h"
#include "geomag/ui/magnetic_field_form.h"
#include "location/location.h"
#include "location/location_input_navigator.h"
#include "location/location_manager.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_information.h"
#include "probes/probe_drop_manager.h"
#include "probes/probe_drop_processing.h"
#include "probes/ui/probe_drop_configuration_select_form.h"
#include "probes/ui/probe_drop_frame.h"
#include "probes/ui/probe_drop_information_form.h"
#include "probes/xbp/probe_xbp_configuration.h"
#include "probes/xbp/ui/probe_xbp_forms.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbt/ui/probe_xbt_calibration_form.h"
#include "probes/xcp/probe_xcp_calibration.h"
#include "probes/xcp/ui/probe_xcp_calibration_frame.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"
#include "probes/xctd/ui/probe_xctdtsk_calibration_form.h"
#include "support/ui/clipped_texts.h"
#include "support/ui/program_run_unit.h"
#include "unit_simulator.h"

using namespace app_test;

namespace {

// Watches for modal dialogs while a step runs: each new one is checked for cut texts and closed (message
// boxes are noted and closed). A dialog the step has to get past (the "New " dialog) can be answered instead.
class DialogSweep {
 public:
  DialogSweep() {
    // Two timers: Qt does not fire a timer again while its handler runs, and a sub-dialog opens inside it.
    for (QTimer* timer : {&timer_, &nestedTimer_}) {
      timer->setInterval(5);
      QObject::connect(timer, &QTimer::timeout, [this] { Poll(); });
      timer->start();
    }
  }

  // Runs open; every dialog it shows is checked. A step that shows no dialog is reported too.
  void Step(const std::string& what, const std::function<void()>& open, bool opensDialog = true) {
    step_ = what;
    const int before = dialogs_;
    open();
    QApplication::processEvents();
    if (opensDialog && dialogs_ == before) cut.push_back(what + ": no dialog opened");
  }

  // The next "New " dialog gets the name and the kind at that index instead of being checked and closed.
  void AnswerNewElement(const std::string& name, int kind) {
    newName_ = name;
    newKind_ = kind;
  }
  int newKinds = 0;  // the kinds the last "New " dialog offered

  std::vector<std::string> cut;       // "step / dialog title: text"
  std::vector<std::string> messages;  // "step: message"
  std::vector<std::string> titles;    // every dialog checked
  std::vector<std::string> subDialogs;  // the "..." buttons pressed

 private:
  void Poll() {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (!modal || modal == last_) return;
    last_ = modal;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      // A sub-dialog's button may say why it opens nothing (no port selected): only the steps' own count.
      if (depth_ == 0) messages.push_back(step_ + ": " + box->text().toStdString());
      box->reject();
      return;
    }
    if (auto* form = qobject_cast<TNewSystemElementForm*>(modal); form && !newName_.empty()) {
      newKinds = form->ComboBox->count();
      form->EditName->setText(QString::fromStdString(newName_));
      form->ComboBox->setCurrentIndex(newKind_);
      newName_.clear();
      form->accept();
      return;
    }
    ++dialogs_;
    const std::string title = modal->windowTitle().toStdString();
    titles.push_back(title);
    std::vector<std::string> texts = pelagon_test::ClippedTexts(*modal);
    // Every page of its tabs, not only the one it opens on.
    for (QTabWidget* tabs : modal->findChildren<QTabWidget*>()) {
      if (!tabs->isVisibleTo(modal)) continue;
      const int shown = tabs->currentIndex();
      for (int page = 0; page < tabs->count(); ++page) {
        if (page == shown) continue;
        tabs->setCurrentIndex(page);
        QApplication::sendPostedEvents();
        for (const std::string& text : pelagon_test::ClippedTexts(*tabs->widget(page)))
          texts.push_back(tabs->tabText(page).toStdString() + " page: " + text);
      }
      tabs->setCurrentIndex(shown);
    }
    // The same for pages a list or buttons bring up (a tab widget's own stack is done above).
    for (QStackedWidget* stack : modal->findChildren<QStackedWidget*>()) {
      if (!stack->isVisibleTo(modal) || qobject_cast<QTabWidget*>(stack->parentWidget())) continue;
      const int shown = stack->currentIndex();
      for (int page = 0; page < stack->count(); ++page) {
        if (page == shown) continue;
        stack->setCurrentIndex(page);
        QApplication::sendPostedEvents();
        for (const std::string& text : pelagon_test::ClippedTexts(*stack->widget(page)))
          texts.push_back("page " + std::to_string(page) + ": " + text);
      }
      stack->setCurrentIndex(shown);
    }
    for (const std::string& text : texts) cut.push_back(step_ + " / " + title + ": " + text);
    // By hand: PELAGON_SCREENSHOT_DIR keeps a picture of every dialog (or, with "cut" in the folder's name,
    // of those with cut texts).
    if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR");
        folder && (!texts.empty() || !std::strstr(folder, "cut"))) {
      QString file = QString::fromStdString(step_).replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
      modal->grab().save(QString::fromLocal8Bit(folder) + "/" + file + ".png");
    }
    if (depth_ == 0) OpenSubDialogs(modal);
    if (!modal) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->done(QDialog::Rejected);
    else
      modal->close();
  }

  // The dialogs its "..." buttons open, one level down (each checked and closed like the dialog). Buttons
  // that would reach a network or a unit are left alone.
  void OpenSubDialogs(QPointer<QWidget>& modal) {
    static const QRegularExpression reachesOut(QStringLiteral("Search|Find|Update|Verify|Self|Send|Connect|Start"));
    const std::string step = step_;
    for (QPushButton* button : modal->findChildren<QPushButton*>()) {
      if (!modal) return;
      const QString text = button->text().remove(QLatin1Char('&'));
      if (!text.endsWith(QStringLiteral("...")) || text.contains(reachesOut) || !button->isVisibleTo(modal) ||
          !button->isEnabled())
        continue;
      step_ = step + " > " + text.toStdString();
      ++depth_;
      button->click();
      --depth_;
      subDialogs.push_back(step_);
    }
    step_ = step;
    last_ = modal;
  }

  QTimer timer_;
  QTimer nestedTimer_;
  QPointer<QWidget> last_;
  std::string step_;
  int dialogs_ = 0;
  int depth_ = 0;
  std::string newName_;
  int newKind_ = 0;
};

// The texts of the widget that are cut, less the headings of drop tables: those columns have designed
// widths by place (the whole heading is the column's tool tip), so a long heading is cut there by design.
std::vector<std::string> ClippedTextsBesideDropTables(QWidget& top) {
  std::set<std::string> headings;
  for (TProbeDropFrame* drop : top.findChildren<TProbeDropFrame*>()) {
    QAbstractItemModel* model = drop->ListView->model();
    for (int column = 0; model && column < model->columnCount(); ++column)
      headings.insert(model->headerData(column, Qt::Horizontal).toString().toStdString());
  }
  std::vector<std::string> cut;
  for (const std::string& text : pelagon_test::ClippedTexts(top))
    if (!headings.count(text)) cut.push_back(text);
  return cut;
}

std::string Lines(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += "\n  " + text;
  return joined;
}

// Runs the program with a fresh documents folder; sweep runs inside its message loop, then the window closes.
void RunSweep(const std::function<void(CVerudUvizezApplication&, TVerudUvizezMainForm&)>& sweep) {
  UseFreshDocumentsFolder();
  CProgramRun hooks;
  hooks.beforeLoop = [&sweep](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
    QTimer::singleShot(0, &form, [&] {
      sweep(application, form);
      form.close();
    });
  };
  EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 0);
}

// The configuration dialog's sections that have a list frame, in button order.
enum class Section { ProbeConfigurations, ProbeDropConfigurations, DataAcquisitionDevices, DataDisplays, Messaging };

const char* SectionName(Section section) {
  using S = Section;
  switch (section) {
    case S::ProbeConfigurations: return "Probe Configurations";
    case S::ProbeDropConfigurations: return "Probe Drop Configurations";
    case S::DataAcquisitionDevices: return "Data Acquisition Devices";
    case S::DataDisplays: return "Data Displays";
    case S::Messaging: return "Messaging";
  }
  return "";
}

// The section's list frame as the configuration dialog makes it, owned by the caller.
CSystemComponentFrame* SectionFrame(CVerudUvizezApplication& application, Section section) {
  switch (section) {
    case Section::ProbeConfigurations: return application.GetProbeConfigurationManager()->CreateManagerFrame();
    case Section::ProbeDropConfigurations:
      return application.GetProbeDropConfigurationManager()->CreateManagerFrame();
    case Section::DataAcquisitionDevices: return application.GetDataAcquisitionDevices()->CreateManagerFrame();
    case Section::DataDisplays: return application.GetDisplayManager()->CreateManagerFrame();
    case Section::Messaging: return application.GetMessagingManager()->CreateManagerFrame();
  }
  return nullptr;
}

// Each section's elements as the program makes them: every existing element configured, then one element of
// every kind the section's "New " dialog offers, added and configured.
TEST(DialogTexts, EveryConfigurationDialogShowsItsTextsWhole) {
  DialogSweep sweep;
  RunSweep([&sweep](CVerudUvizezApplication& application, TVerudUvizezMainForm&) {
    using S = Section;
    // The location input has no list: its settings dialog is checked with the other dialogs.
    for (S section : {S::ProbeConfigurations, S::ProbeDropConfigurations, S::DataAcquisitionDevices, S::DataDisplays,
                      S::Messaging}) {
      std::unique_ptr<CSystemComponentFrame> list(SectionFrame(application, section));
      ASSERT_TRUE(list) << SectionName(section);
      list->FillList();
      QTreeWidget* rows = list->GetFrame()->ListView;
      for (int i = 0; i < rows->topLevelItemCount(); ++i) {
        rows->setCurrentItem(rows->topLevelItem(i));
        const std::string name = rows->topLevelItem(i)->text(0).toStdString();
        sweep.Step(std::string(SectionName(section)) + " " + name, [&list] { list->OnConfigure(); });
      }
      sweep.newKinds = 1;
      for (int kind = 0; kind < sweep.newKinds; ++kind) {
        sweep.AnswerNewElement("Swept " + std::to_string(kind), kind);
        // A new element may show its own dialog while it is made.
        sweep.Step(std::string(SectionName(section)) + " add kind " + std::to_string(kind), [&list] { list->OnAdd(); },
                   false);
        if (list->GetFrame()->SelectedId() == 0) continue;
        const std::string name = list->GetFrame()->ListView->currentItem()->text(0).toStdString();
        // An Ethernet or USB unit has nothing to configure.
        sweep.Step(std::string(SectionName(section)) + " new " + name, [&list] { list->OnConfigure(); },
                   section != S::DataAcquisitionDevices);
      }
    }
  });
  EXPECT_TRUE(sweep.cut.empty()) << "cut:" << Lines(sweep.cut);
  EXPECT_TRUE(sweep.messages.empty()) << "messages:" << Lines(sweep.messages);
  for (const std::string& title : sweep.titles) std::cout << "checked: " << title << "\n";
  for (const std::string& button : sweep.subDialogs) std::cout << "pressed: " << button << "\n";
}

// The dialogs the program opens from its menus, drop views and configuration forms rather than from a
// configuration section's list.
TEST(DialogTexts, EveryOtherDialogShowsItsTextsWhole) {
  DialogSweep sweep;
  RunSweep([&sweep](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
    sweep.Step("About", [&form] { form.menuAbout->trigger(); });
    sweep.Step("Select Probe Drop Files", [&form] { form.MenuFileOpen->trigger(); });
    sweep.Step("Select Probe Drop Configuration", [&application] {
      TProbeDropConfigurationSelectForm(application.GetProbeDropConfigurationManager()).Execute();
    });
    sweep.Step("Select XBT Probe Data Acquisition Devices", [&application] {
      std::string name;
      SelectDataAcquisitionDevice(
          *dynamic_cast<CVerudUvizezApplicationImpl&>(application).GetDataAcquisitionDeviceStore(), name);
    });
    sweep.Step("Probe Drop Information", [] {
      CProbeDropInformation information;
      TProbeDropInformationForm(information).EditWithSequenceNumber();
    });
    sweep.Step("New element", [&application] {
      std::unique_ptr<CSystemComponentFrame> list(SectionFrame(application, Section::ProbeConfigurations));
      list->OnAdd();
    });

    // The families' calibration forms, on the program's own built-in configurations.
    CProbeConfigurationManager& probes = *application.GetProbeConfigurationManager();
    bool xbt = false, xctd = false, xbp = false;
    for (auto it = probes.GetBuiltInConfigurations().begin(); it != probes.GetBuiltInConfigurations().end(); ++it) {
      if (auto* c = dynamic_cast<CXBTProbeConfiguration*>(it->get()); c && !xbt) {
        xbt = true;
        sweep.Step("XBT calibration", [c] {
          CProbeDropInformation information;
          TXBTProbeCalibrationForm(*c, information).EditCoefficients();
        });
      }
      if (auto* c = dynamic_cast<CXCTDTSKProbeConfiguration*>(it->get()); c && !xctd) {
        xctd = true;
        sweep.Step("XCTD calibration", [c] { TXCTDTSKProbeCalibrationForm(*c).Execute(); });
      }
      if (auto* c = dynamic_cast<CXBPProbeConfiguration*>(it->get()); c && !xbp) {
        xbp = true;
        sweep.Step("XBP calibration", [c] { TXBPCalibrationForm(*c).Execute(); });
      }
    }
    EXPECT_TRUE(xbt && xctd && xbp);
    sweep.Step("XCP calibration", [] {
      CXCPCalibration calibration;
      TXCPCalibrationForm(&calibration).Execute();
    });
    sweep.Step("Geomagnetic Field", [] {
      CMagneticField field;
      TMagneticFieldForm(&field).Execute();
    });

    // Positions.
    sweep.Step("Location Input", [&application] {
      GetLocationInputScreens()->ShowSettings(*application.GetLocationInput(), "Location Input");
    });
    sweep.Step("Location", [] {
      CLocation location;
      location.Configure();
    });
    sweep.Step("Locations", [] {
      CLocation location;
      SelectStoredLocation(location);
    });

    // The tabulator's dialogs.
    CVerudUvizezGraphGeneratorFactory graphs;
    CVerudUvizezDataTabulatorFactory tables;
    CDataTabulatorConfiguration table(&tables);
    table.SetBasisColumn(VerudUvizez::DataId::Depth);
    sweep.Step("Data Tabulator Configuration", [&table] { ShowTableConfiguration(table); });
    sweep.Step("Data Selector", [&table] {
      auto handler = std::dynamic_pointer_cast<CRowHandlerForSpecificIntervals>(table.SetRowHandler(3));
      ASSERT_TRUE(handler);
      ShowIntervalsForm(*handler);
    });
    sweep.Step("User Defined Levels", [&table] {
      auto handler = std::dynamic_pointer_cast<CRowHandlerForUserDefinedIntervals>(table.SetRowHandler(4));
      ASSERT_TRUE(handler);
      ShowLevelsForm(*handler);
    });
    sweep.Step("Font", [] {
      CFont font;
      EditWithDialog(font);
    });

    sweep.Step("WMO BUFR Descriptor Configuration", [&application] {
      CWMOBUFRXBTMessaging service(application.GetDataSetManager());
      TWMOBUFRConfigurationForm(service).exec();
    });
    // The progress windows, which stay up while their task runs (no modal loop).
    {
      CProbeDropFileProgressDisplayVCL progress;
      progress.SetCaption("File Progress");
      progress.SetMaximum(5000);
      progress.SetPosition(2500);
      progress.Show();
      QApplication::processEvents();
      for (const std::string& text : pelagon_test::ClippedTexts(*progress.Window()))
        sweep.cut.push_back("File Progress: " + text);
      progress.Hide();
    }

    // The port dialogs of every kind of link.
    CSerialPortConfigurationSimple serial;
    CSerialPortConfigurationDeluxe serialDeluxe;
    CSocketConfigurationTCPIP tcp;
    CSocketConfigurationUDP udp;
    CUDPOutSocketConfiguration udpOut;
    CUDPInSocketConfiguration udpIn;
    CModemConfiguration modem;
    CInputFileConfiguration inputFile;
    COutputFileConfiguration outputFile;
    const std::pair<const char*, CDeviceConfiguration*> links[] = {
        {"Serial port", &serial}, {"Serial port (all settings)", &serialDeluxe}, {"TCP", &tcp}, {"UDP", &udp},
        {"UDP out", &udpOut},     {"UDP in", &udpIn},  {"Modem", &modem}, {"Input file", &inputFile},
        {"Output file", &outputFile}};
    for (const auto& [name, link] : links)
      sweep.Step(name, [link = link] { GetCommScreens()->RunDialog(*link); });
  });
  EXPECT_TRUE(sweep.cut.empty()) << "cut:" << Lines(sweep.cut);
  EXPECT_TRUE(sweep.messages.empty()) << "messages:" << Lines(sweep.messages);
  for (const std::string& title : sweep.titles) std::cout << "checked: " << title << "\n";
  for (const std::string& button : sweep.subDialogs) std::cout << "pressed: " << button << "\n";
}

// A stored drop of each family opens into its drop view (information panel, state bar, table and graph) in
// the program's window: the view shows its texts whole at the size it opens with.
TEST(DialogTexts, EveryFamilysDropViewShowsItsTextsWhole) {
  DialogSweep sweep;
  const std::string data = std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/";
  std::vector<std::string> cut;
  int views = 0;
  RunSweep([&](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
    // The program's window on a screen of 1400 x 900, as operators have it.
    form.setWindowState(Qt::WindowNoState);
    form.resize(1400, 860);
    QApplication::processEvents();
    for (const char* file : {"edf3_xbt.edf", "edf3_xbt_air.edf", "edf3_xsv.edf", "edf3_xctd.edf",
                             "edf3_xbp_reduced.edf", "edf3_xcp.edf"}) {
      // Dialogs a stored drop asks on opening (the XCP field) are checked too.
      sweep.Step(file, [&] { application.OpenProbeDropFile(data + file); }, false);
      for (int round = 0; round < 5; ++round) QApplication::processEvents(QEventLoop::AllEvents, 20);
      const QList<QMdiSubWindow*> windows = form.Workspace()->subWindowList();
      if (windows.isEmpty()) {
        cut.push_back(std::string(file) + ": no view");
        continue;
      }
      QMdiSubWindow* view = windows.back();
      ++views;
      for (const std::string& text : ClippedTextsBesideDropTables(*view))
        cut.push_back(std::string(file) + " / " + view->windowTitle().toStdString() + ": " + text);
      // The view opens at its frame's designed 800 x 700, wider only where its texts need it (the XCP's graph
      // status lines), and its texts show whole at that size.
      if (const auto* frame = view->findChild<TProbeDropFrame*>();
          frame && (frame->width() < 800 || frame->height() != 700))
        cut.push_back(std::string(file) + ": a view of " + std::to_string(frame->width()) + " x " +
                      std::to_string(frame->height()) + " instead of 800 x 700 or wider");
      if (auto* drop = view->findChild<TProbeDropFrame*>()) {
        // A path too long for the panel is cut at its end with an ellipsis; its hint is the whole path.
        const QString path = drop->LabelFileName->GetFullText();
        const QString shown = drop->LabelFileName->text();
        if (!path.endsWith(QString::fromLatin1(file)) || drop->LabelFileName->toolTip() != path ||
            !(shown == path || (shown.endsWith(QChar(0x2026)) && path.startsWith(shown.chopped(1)))))
          cut.push_back(std::string(file) + ": file path shown as " + shown.toStdString());
      }
      if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
        form.grab().save(QString::fromLocal8Bit(folder) + "/view_" + file + ".png");
      view->close();
    }
    // The six views again (each where it was, all at one place), then Window > Cascade: every view keeps a
    // size its graph and table can be read at, inside the workspace, each at a place of its own.
    CDataSetManager* drops = application.GetDataSetManager();
    for (unsigned i = 0; i < drops->GetDataSetCount(); ++i) drops->GetDataSetAt(i)->Show();
    QApplication::processEvents();
    form.MenuCascade->trigger();
    QApplication::processEvents();
    const QSize room = form.Workspace()->viewport()->size();
    const QList<QMdiSubWindow*> windows = form.Workspace()->subWindowList();
    EXPECT_EQ(windows.size(), 6);
    std::set<std::pair<int, int>> places;
    for (QMdiSubWindow* window : windows) {
      const QRect place = window->geometry();
      places.insert({place.x(), place.y()});
      EXPECT_GE(place.width(), std::min(room.width(), 900)) << window->windowTitle().toStdString();
      EXPECT_GE(place.height(), std::min(room.height(), 680)) << window->windowTitle().toStdString();
      EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(place)) << window->windowTitle().toStdString();
    }
    EXPECT_EQ(places.size(), static_cast<std::size_t>(windows.size()));
    if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
      form.grab().save(QString::fromLocal8Bit(folder) + "/cascade.png");
  });
  EXPECT_EQ(views, 6);
  EXPECT_TRUE(cut.empty()) << "cut:" << Lines(cut);
  // (The XCP drop says its field cannot be computed: the test programs have no model files beside them.)
  EXPECT_TRUE(sweep.cut.empty()) << "cut:" << Lines(sweep.cut);
}

// Every node of the navigator opens its view (the displays, the messaging service, the location input, the
// units' list, a drop): each view shows its texts whole at the size it opens with.
TEST(DialogTexts, EveryNavigatorViewShowsItsTextsWhole) {
  DialogSweep sweep;
  std::vector<std::string> cut;
  QStringList opened;
  RunSweep([&](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
    application.OpenProbeDropFile(std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/edf3_xbt.edf");
    for (QMdiSubWindow* window : form.Workspace()->subWindowList()) window->close();
    QTreeView* tree = form.TreeView;
    tree->expandAll();
    QApplication::processEvents();
    // The navigator's own names show whole (or behind its horizontal scroll bar).
    for (const std::string& text : pelagon_test::ClippedTexts(*tree->parentWidget())) cut.push_back("navigator: " + text);
    std::vector<QModelIndex> nodes;
    std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
      for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
        const QModelIndex index = tree->model()->index(row, 0, parent);
        nodes.push_back(index);
        collect(index);
      }
    };
    collect({});
    for (const QModelIndex& node : nodes) {
      const std::string name = node.data().toString().toStdString();
      tree->scrollTo(node);
      tree->setCurrentIndex(node);
      sweep.Step(name, [&] { QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(node).center()); },
                 false);
      for (int round = 0; round < 5; ++round) QApplication::processEvents(QEventLoop::AllEvents, 20);
      for (QMdiSubWindow* view : form.Workspace()->subWindowList()) {
        opened << view->windowTitle();
        for (const std::string& text : ClippedTextsBesideDropTables(*view))
          cut.push_back(name + " / " + view->windowTitle().toStdString() + ": " + text);
        if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
          form.grab().save(QString::fromLocal8Bit(folder) + "/node_" +
                           QString::fromStdString(name).replace(QRegularExpression("[^A-Za-z0-9]+"), "_") + ".png");
        view->close();
      }
    }
  });
  std::cout << "views: " << opened.join(", ").toStdString() << "\n";
  EXPECT_GE(opened.size(), 6);
  EXPECT_TRUE(cut.empty()) << "cut:" << Lines(cut);
  EXPECT_TRUE(sweep.cut.empty()) << "cut:" << Lines(sweep.cut);
}

// A live T-7 drop on the simulated unit: its view (state bar, live read-outs, exit button, table and graph)
// shows its texts whole while the profile comes in.
TEST(DialogTexts, TheLiveDropViewShowsItsTextsWhole) {
  UseFreshDocumentsFolder();
  ZR40Timing::CScaleGuard timing(1, 1000);
  unitsim::UnitSimulator sim(program_run_test::T7SimulatorOptions());
  sim.SetScenario(program_run_test::T7Scenario());
  const std::uint16_t port = sim.Start();

  std::shared_ptr<CZR40Ethernet> unit;
  bool started = false, checked = false, inTime = true;
  std::vector<std::string> cut;
  std::string state;
  CProgramRun hooks;
  hooks.afterStartup = [&](CVerudUvizezApplication& application) {
    unit = program_run_test::AddSimulatedUnit(application, port);
  };
  hooks.beforeLoop = [&](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
    auto* poll = new QTimer(&form);
    auto polls = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, &form, [&, polls, poll] {
      if (++*polls > 6000) {  // about a minute: give up rather than hang
        inTime = false;
        poll->stop();
        std::raise(SIGTERM);
        return;
      }
      if (!started && unit->GetTaskMode() == CZR40Impl::IdleTaskActive && unit->GetInformation().HasSerialNumber()) {
        std::int32_t id = 0;
        application.GetProbeDropManager()->StartProbeDropOnDevice("T7", "Sim unit", id, false);
        started = true;
      }
      if (!started || checked) return;
      // Well into the profile as the drop holds it: a GUI thread held off its cores lags the unit.
      auto* drop = dynamic_cast<CProbeDrop*>(application.GetDataSetManager()->GetDataSetAt(0));
      if (!drop || drop->GetProcessing().GetRecordCount() <= 200) return;
      auto* frame = dynamic_cast<TProbeDropFrame*>(drop->GetFrame());
      if (!frame) return;
      checked = true;
      poll->stop();
      state = frame->PanelTop->text().toStdString();
      QWidget* view = frame;
      for (QMdiSubWindow* window : form.Workspace()->subWindowList())
        if (window->isAncestorOf(frame)) view = window;
      for (const std::string& text : ClippedTextsBesideDropTables(*view)) cut.push_back(text);
      if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
        form.grab().save(QString::fromLocal8Bit(folder) + "/live_drop.png");
      // The orderly way out ends the drop and quits.
      std::raise(SIGTERM);
    });
    poll->start(10);
  };
  EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 0);
  EXPECT_TRUE(inTime);
  ASSERT_TRUE(checked);
  EXPECT_EQ(state.rfind("Probe drop in progress", 0), 0u) << state;
  EXPECT_TRUE(cut.empty()) << "cut:" << Lines(cut);
  unit.reset();
}

}  // namespace
