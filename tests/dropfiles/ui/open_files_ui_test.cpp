#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>

#include "app/app_fakes.h"
#include "app/ui/app_entry.h"
#include "app/ui/veruduvizez_mainform.h"
#include "displays/ui/graphgenerator_frame.h"
#include "dropfiles/probe_drop_file_open.h"
#include "dropfiles/ui/probe_drop_file_progressdisplay_vcl.h"
#include "framework/ui/navigator_tree.h"
#include "probes/ui/probe_drop_frame.h"
#include "probes/probe_drop.h"
#include "foundation/ui/modal_script.h"
#include "support/test_home.h"
#include "support/ui/form_design_check.h"

namespace {

TEST(ProbeDropFileProgress, CountsCancelAndCursor) {
  EXPECT_EQ(CProbeDropFileProgressDisplayVCL::ProgressText(250, 1000), "250 of 1000 (25%)");
  EXPECT_EQ(CProbeDropFileProgressDisplayVCL::ProgressText(1, 3), "1 of 3 (33%)");

  auto display = std::make_unique<CProbeDropFileProgressDisplayVCL>();
  EXPECT_EQ(display->Window()->windowTitle(), "File Progress");
  display->SetMaximum(5000);
  display->SetRefreshStep(1000);
  display->SetPosition(0);
  EXPECT_EQ(display->ProgressLabel()->text(), "0 of 5000 (0%)");
  display->Advance(999);
  EXPECT_EQ(display->ProgressLabel()->text(), "0 of 5000 (0%)");  // not yet due
  display->Advance(1);
  EXPECT_EQ(display->ProgressLabel()->text(), "1000 of 5000 (20%)");
  display->Increment();
  EXPECT_EQ(display->ProgressLabel()->text(), "1000 of 5000 (20%)");
  display->SetMaximum(0);
  display->Refresh();
  EXPECT_EQ(display->ProgressLabel()->text(), "1000 of 5000 (20%)");  // no maximum: the text stays
  {
    // ... and the bar stands empty, not a busy animation (Qt's drawing of an empty range).
    auto* bar = display->Window()->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_LT(bar->minimum(), bar->maximum());
    EXPECT_EQ(bar->value(), bar->minimum());
  }

  EXPECT_TRUE(display->ShouldContinue());
  display->CancelButton()->click();
  EXPECT_FALSE(display->ShouldContinue());

  display->BeginWait();
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  display.reset();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // restored though EndWait never came

  // Work that cannot stop half-way: the shown window stays up, its Cancel does nothing, and it alone takes the
  // operator's input.
  auto held = std::make_unique<CProbeDropFileProgressDisplayVCL>();
  held->Show();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  held->SetUninterruptible(true);
  EXPECT_TRUE(held->Window()->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), held->Window());
  EXPECT_FALSE(held->CancelButton()->isEnabled());
  held->CancelButton()->click();
  EXPECT_TRUE(held->ShouldContinue());
  held.reset();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ProbeDropFileProgress, WindowKeepsItsDesign) {
  CProbeDropFileProgressDisplayVCL display;
  QDialog* window = display.Window();
  FormDesignCheck::Expected expected;
  expected.buttons = FormDesign::NoButtons;  // Cancel is the only way out while a file reads
  expected.client = QSize(364, 164);
  expected.position = FormDesign::Position::ScreenCentre;
  FormDesignCheck::ExpectDesign(window, expected, "File Progress");
  EXPECT_FALSE(window->isModal());
  struct Row {
    QWidget* control;
    QRect geometry;
  };
  const Row rows[] = {{display.CancelButton(), QRect(281, 131, 75, 25)},
                      {window->findChild<QProgressBar*>(), QRect(12, 73, 344, 23)}};
  for (const Row& row : rows) EXPECT_EQ(row.control->geometry(), row.geometry) << row.control->metaObject()->className();
  EXPECT_EQ(display.ProgressLabel()->geometry().topLeft(), QPoint(12, 54));
  EXPECT_EQ(display.ProgressLabel()->width(), 344);
  // The caption label above it, one pixel further left.
  QLabel* caption = nullptr;
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label != display.ProgressLabel()) caption = label;
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->geometry().topLeft(), QPoint(11, 36));
  EXPECT_EQ(caption->width(), 344);
  EXPECT_TRUE(caption->autoFillBackground());
  display.SetCaption("Reading file....");
  EXPECT_EQ(caption->text(), "Reading file....");
  display.SetCaption("\x80 5\xB0");  // the program's texts are Windows-1252
  EXPECT_EQ(caption->text(), QString::fromUtf8("\u20AC 5\u00B0"));
  EXPECT_TRUE(display.ProgressLabel()->autoFillBackground());  // not transparent
  if (QScreen* screen = QGuiApplication::primaryScreen())
    EXPECT_EQ(window->frameGeometry().center(), screen->availableGeometry().center());
}

// The maximum goes to the bar as given, and the label counts against it; a bar with nothing to count against
// (a maximum of 0 or below) stands empty, whatever the count, where Qt would run a busy animation.
TEST(ProbeDropFileProgress, TheMaximumGoesToTheBarAsGiven) {
  CProbeDropFileProgressDisplayVCL display;
  QProgressBar* bar = display.Window()->findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  for (int maximum : {0, -5}) {
    display.SetMaximum(maximum);
    display.SetPosition(7);
    EXPECT_LT(bar->minimum(), bar->maximum()) << maximum;
    EXPECT_EQ(bar->value(), bar->minimum()) << maximum;
  }
  display.SetMaximum(100);
  display.SetPosition(50);
  EXPECT_EQ(bar->maximum(), 100);
  EXPECT_EQ(bar->value(), 50);
  EXPECT_EQ(display.ProgressLabel()->text(), "50 of 100 (50%)");
}

// The screen as the operator sees it when the test runs under an X server; the window itself otherwise.
void SaveScreenshot(QWidget& window, const char* name, bool wholeScreen = true) {
  const char* folder = std::getenv("PELAGON_OPEN_SCREENSHOT_DIR");
  if (!folder) return;
  QPixmap shot;
  if (QScreen* screen = QGuiApplication::primaryScreen();
      wholeScreen && screen && QGuiApplication::platformName() == "xcb")
    shot = screen->grabWindow(0);
  if (shot.isNull()) shot = window.grab();
  shot.save(QString::fromLocal8Bit(folder) + "/" + name);
}

struct OpenRun {
  std::vector<std::string> chosen;
  std::vector<QString> messages;
  unsigned drops = 0;
  QStringList windows;
  QStringList dropNodes;  // the navigator's nodes under "Probe Drops"
  // Per window: whether it shows a graph, and the rows of its largest table.
  std::vector<bool> graphs;
  std::vector<int> tableRows;
  // Per drop view, once laid out: the profiles of its graph, and the plot's pixels in the first profile's
  // colour for the drop, its axis and its curve (none when the graph draws neither).
  std::vector<unsigned> profiles;
  std::vector<int> curvePixels;
  std::vector<std::string> depthAxes;  // the first profile's vertical data
};

int CurvePixels(TProbeDropFrame& frame) {
  CGraphGeneratorDisplay& graph = frame.GetGraphDisplay();
  if (graph.GetProfileCount() == 0 || !frame.GetGraphFrame()) return 0;
  const QImage& plot = frame.GetGraphFrame()->GetPlotBitmap();
  const TColor c = (*graph.ProfilesBegin())->GetDataSetColor(frame.GetDrop().GetId());
  const QRgb curve = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  int count = 0;
  for (int y = 0; y < plot.height(); ++y)
    for (int x = 0; x < plot.width(); ++x)
      if (plot.pixel(x, y) == curve) ++count;
  return count;
}

QStringList ProbeDropNodes(TSystemNavigatorTree* tree) {
  QStringList nodes;
  QAbstractItemModel* model = tree->model();
  const QModelIndex root = model->index(0, 0);
  for (int row = 0; row < model->rowCount(root); ++row) {
    const QModelIndex manager = model->index(row, 0, root);
    if (manager.data().toString() != "Probe Drops") continue;
    // What the view lays out, not only what its model answers: a row the view missed has no place in it.
    tree->scrollToTop();
    for (int drop = 0; drop < model->rowCount(manager); ++drop) {
      const QModelIndex index = model->index(drop, 0, manager);
      if (tree->isExpanded(manager) && !tree->visualRect(index).isEmpty()) nodes << index.data().toString();
    }
  }
  return nodes;
}

// File > Open in the running program: the chosen files open one after the other into their family's drop
// view; a damaged one is named with its reason in a message and does not keep the others from opening.
OpenRun RunFileOpen(std::vector<std::string> chosen, const char* screenshot) {
  OpenRun result;
  result.chosen = chosen;
  CProgramRun hooks;
  hooks.beforeLoop = [&](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
    QTimer::singleShot(0, &form, [&] {
      RegisterProbeDropFileScreens();
      SetProbeDropFileScreens({[&](const std::string&, const std::string&, std::vector<std::string>& paths) {
                                 paths = result.chosen;
                                 return true;
                               },
                               [] { return std::make_unique<CProbeDropFileProgressDisplayVCL>(); }});
      ModalScript script;
      for (std::size_t i = 0; i < chosen.size(); ++i)
        script.Then<QMessageBox>([&](QMessageBox* box) {
          result.messages.push_back(box->text());
          // The box as it draws itself: the window manager may not have mapped it yet.
          if (screenshot) SaveScreenshot(*box, "open_batch_message.png", false);
          box->accept();
        });
      form.MenuFileOpenClick();
      result.drops = application.GetDataSetManager()->GetDataSetCount();
      for (QMdiSubWindow* window : form.Workspace()->subWindowList()) {
        result.windows << window->windowTitle();
        result.graphs.push_back(window->findChild<TGraphGeneratorFrame*>() != nullptr);
        int rows = 0;
        for (QTableView* table : window->findChildren<QTableView*>())
          if (table->model()) rows = std::max(rows, table->model()->rowCount());
        result.tableRows.push_back(rows);
      }
      result.dropNodes = ProbeDropNodes(form.TreeView);
      if (!form.Workspace()->subWindowList().isEmpty()) form.Workspace()->subWindowList().front()->showMaximized();
      // The views lay themselves out and repaint on posted events and zero timers: let them before the
      // graphs or the screen are looked at.
      for (int round = 0; round < 10; ++round) QApplication::processEvents(QEventLoop::AllEvents, 20);
      for (QMdiSubWindow* window : form.Workspace()->subWindowList())
        if (auto* view = window->findChild<TProbeDropFrame*>()) {
          result.profiles.push_back(view->GetGraphDisplay().GetProfileCount());
          result.curvePixels.push_back(CurvePixels(*view));
          CGraphGeneratorDisplay& graph = view->GetGraphDisplay();
          result.depthAxes.push_back(graph.GetProfileCount() == 0
                                         ? std::string()
                                         : (*graph.ProfilesBegin())->GetConfiguration().GetVerticalDataName());
        }
      if (screenshot) SaveScreenshot(form, screenshot);
      UnregisterProbeDropFileScreens();
      form.close();
    });
  };
  RunPelagon(*qApp, {}, hooks);
  return result;
}

TEST(ProbeDropFileOpen, AZr12aFileOpensIntoItsDropView) {
  app_test::UseFreshDocumentsFolder();
  const std::string path = std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/zr12a_xbt.dta";
  const OpenRun run = RunFileOpen({path}, "open_zr12a_drop.png");
  EXPECT_TRUE(run.messages.empty());
  EXPECT_EQ(run.drops, 1u);
  EXPECT_FALSE(run.windows.isEmpty());
}

// The stored drops of each family open into their family's drop view, with its graph and its table of the
// records read (XBP: the reduced records, one per ten; XCTD: the view lists a drop from its 100th record, so
// that file is a longer one written here).
TEST(ProbeDropFileOpen, EachFamilyOpensIntoItsView) {
  const std::filesystem::path folder = std::filesystem::path(pelagon_test::MakeTempDir("pelagon_open_ui_families"));
  std::filesystem::create_directories(folder);
  {
    std::ofstream xctd(folder / "xctd_150.dta", std::ios::binary);
    xctd << " Probe Type = TSK XCTD\r\n       Date = 2019/07/04\r\n       Time = 09:05:07\r\n\r\n"
         << "  Frame#             Data               CRC   Depth    Temp     Cond   Salinity\r\n\r\n";
    for (int i = 0; i < 150; ++i) {
      char line[128];
      std::snprintf(line, sizeof line, "%7d %32s *%9.1f%9.2f%9.2f%9.2f\r\n", i, "00000000000000000000000000000000",
                    i * 0.137, 20.0 - i * 0.01, 48.0 - i * 0.01, 35.0);
      xctd << line;
    }
  }
  const std::string data = std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/";
  struct Case {
    std::string path;
    int records;
  };
  const Case cases[] = {{data + "zr12a_xbt.dta", 9},
                        {data + "zr12a_xbt_air.dta", 9},
                        {data + "zr12a_xsv.dta", 9},
                        {(folder / "xctd_150.dta").string(), 150},
                        {data + "zr12a_xbp.dta", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    app_test::UseFreshDocumentsFolder();
    const std::string shot = "open_family_" + std::filesystem::path(c.path).filename().string() + ".png";
    const OpenRun run = RunFileOpen({c.path}, shot.c_str());
    EXPECT_TRUE(run.messages.empty()) << (run.messages.empty() ? "" : run.messages[0].toStdString());
    ASSERT_EQ(run.windows.size(), 1);
    EXPECT_TRUE(run.graphs[0]);
    EXPECT_GE(run.tableRows[0], c.records);
    // The graph has its profiles and draws them, not an empty frame.
    ASSERT_EQ(run.profiles.size(), 1u);
    EXPECT_GE(run.profiles[0], 1u);
    EXPECT_GT(run.curvePixels[0], 0);
  }
  std::filesystem::remove_all(folder);
}

// The depth axis of a reopened drop is the depth its table shows: an export data file or a raw data file
// stores the drop's fall-rate coefficients, and with them a drop shows "Depth (Custom Coeffs)" unless they are
// its model's standard ones as the file writes them; the other files store none: "Depth".
TEST(ProbeDropFileOpen, AReopenedDropDrawsTheDepthItsTableShows) {
  const std::string data = std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/";
  const std::string corpus = std::string(PELAGON_TEST_DATA_DIR) + "/fuzz/corpus/";
  const std::filesystem::path folder = std::filesystem::path(pelagon_test::MakeTempDir("pelagon_open_ui_depths"));
  // The fixtures store other coefficients (B -0.00225, C 0); these two the models' standard equations.
  const auto withCoefficients = [&](const char* fixture, const char* name, const char* b, const char* c) {
    std::ifstream in(data + fixture, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::pair<const char*, const char*> changes[] = {{"Depth Coeff. 2   :  -0.00225", b},
                                                           {"Depth Coeff. 3   :  0.0", c}};
    for (const auto& [label, value] : changes) {
      const std::size_t at = text.find(label);
      if (at != std::string::npos) text.replace(at + 20, std::strlen(label) - 20, value);
    }
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  };
  struct Case {
    std::string path;
    const char* axis;
  };
  const Case cases[] = {
      {data + "edf3_xbt.edf", "Depth (Custom Coeffs)"},
      {data + "edf2_xbt.edf", "Depth (Custom Coeffs)"},
      {withCoefficients("edf3_xbt.edf", "standard_xbt.edf", "6.472", "-0.00216"), "Depth"},
      {data + "edf3_xbp_reduced.edf", "Depth (Custom Coeffs)"},
      {withCoefficients("edf3_xbp_reduced.edf", "standard_xbp.edf", "6.301", "-0.00216"), "Depth"},
      {data + "edf3_xsv.edf", "Depth (Custom Coeffs)"},
      {data + "edf3_xctd.edf", "Depth (Custom Coeffs)"},
      {corpus + "rdf_reader/directory_xbt.rdf", "Depth (Custom Coeffs)"},
      {data + "zr12a_xbt.dta", "Depth"},
      {data + "zr12a_xbp.dta", "Depth"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    app_test::UseFreshDocumentsFolder();
    const OpenRun run = RunFileOpen({c.path}, nullptr);
    ASSERT_EQ(run.depthAxes.size(), 1u);
    EXPECT_EQ(run.depthAxes[0], c.axis);
  }
  std::filesystem::remove_all(folder);
}

// A file opened twice gives two drops, each with its node and its window.
TEST(ProbeDropFileOpen, TheSameFileOpenedTwiceGivesTwoDrops) {
  app_test::UseFreshDocumentsFolder();
  const std::string path = std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/zr12a_xbt.dta";
  const std::string xsv = std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/zr12a_xsv.dta";
  const OpenRun run = RunFileOpen({path, path, xsv}, nullptr);
  EXPECT_EQ(run.drops, 3u);
  EXPECT_EQ(run.dropNodes.size(), 3) << run.dropNodes.join(", ").toStdString();
  EXPECT_EQ(run.windows.size(), 3) << run.windows.join(", ").toStdString();
}

TEST(ProbeDropFileOpen, ABatchWithADamagedFileOpensTheOthers) {
  app_test::UseFreshDocumentsFolder();
  const std::filesystem::path folder = std::filesystem::path(pelagon_test::MakeTempDir("pelagon_open_ui_batch"));
  std::filesystem::create_directories(folder);
  const std::string data = std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/";
  std::ofstream(folder / "damaged.dta") << "Probe Tpye = T-7\r\n";
  const OpenRun run = RunFileOpen(
      {data + "zr12a_xbt.dta", (folder / "damaged.dta").string(), data + "zr12a_xbt_calibrated.dta"},
      "open_batch.png");
  ASSERT_EQ(run.messages.size(), 1u);
  // A refused file is named by its path alone.
  EXPECT_EQ(run.messages[0].toStdString(), "Error reading file: \n\n" + (folder / "damaged.dta").string());
  EXPECT_EQ(run.drops, 2u);
  // Each opened drop has its own node in the navigator, apart from its window.
  EXPECT_EQ(run.dropNodes.size(), 2) << run.dropNodes.join(", ").toStdString();
  EXPECT_EQ(run.windows.size(), 2);
  std::filesystem::remove_all(folder);
}

}  // namespace
