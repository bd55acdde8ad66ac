#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <array>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "dataset/artifacts_data_id.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/graph/graphgenerator_painter.h"
#include "displays/ui/display_frame.h"
#include "displays/ui/display_qt_canvas.h"
#include "displays/ui/display_screens_qt.h"
#include "displays/ui/graphgenerator_frame.h"
#include "displays/veruduvizez_display_factory.h"
#include "foundation/error.h"
#include "foundation/scripted_dialogs.h"
#include "foundation/ui/modal_script.h"
#include "framework/ui/system_element_form.h"
#include "platform/gui_queue.h"

namespace {

namespace DataId = VerudUvizez::DataId;

struct TRgb {
  int r, g, b;
};

// A Windows bitmap read by hand: the file and info headers, then rows of 24 or 32 bits, bottom row first
// (top row first for a negative height), each row padded to four bytes.
struct CBmpPicture {
  int width = 0, height = 0;
  std::vector<TRgb> pixels;

  bool Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(data[at])) |
                                            (static_cast<unsigned>(static_cast<unsigned char>(data[at + 1])) << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const std::size_t offset = u32(10);
    width = static_cast<int>(u32(18));
    const int rawHeight = static_cast<int>(u32(22));
    const unsigned bits = u16(28);
    const unsigned compression = u32(30);
    if ((bits != 24 && bits != 32) || (compression != 0 && compression != 3)) return false;
    height = std::abs(rawHeight);
    const std::size_t stride = ((bits * width + 31) / 32) * 4;
    if (data.size() < offset + stride * height) return false;
    pixels.resize(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
      const int y = rawHeight > 0 ? height - 1 - row : row;
      for (int x = 0; x < width; ++x) {
        const std::size_t at = offset + row * stride + x * (bits / 8);
        pixels[y * width + x] = {static_cast<unsigned char>(data[at + 2]), static_cast<unsigned char>(data[at + 1]),
                                 static_cast<unsigned char>(data[at])};
      }
    }
    return true;
  }
  TRgb At(int x, int y) const { return pixels[y * width + x]; }
};

// A graph of the small fixed drop (temperature against depth), shown in a frame whose plot is 400 by 300.
struct GraphFrame {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CTableDataSet drop{"Drop 1"};
  CGraphGeneratorDisplay display{&manager, &factory};
  std::unique_ptr<TGraphGeneratorFrame> frame;

  GraphFrame() {
    const double depth[] = {0, 20, 40, 60, 80, 100};
    const double temperature[] = {20, 18, 15, 10, 8, 7};
    for (int i = 0; i < 6; ++i) drop.AddRecord(i, {{DataId::Depth, depth[i]}, {DataId::Temperature, temperature[i]}});
    manager.Add(&drop);
    auto profile = std::make_shared<CProfile>(&factory);
    profile->GetConfiguration().SetVerticalData(DataId::Depth);
    profile->GetConfiguration().SetVerticalMaximum(100);
    profile->GetConfiguration().SetName("T");
    display.AddProfile(profile);
    frame = std::make_unique<TGraphGeneratorFrame>(&display, &manager);
    frame->resize(400, 13 + 300 + 42);
    frame->show();
    QApplication::processEvents();
  }
  CProfileConfiguration& Configuration() { return (*display.ProfilesBegin())->GetConfiguration(); }

  void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), frame->PaintBox->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    QApplication::sendEvent(frame->PaintBox, &event);
  }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
    Mouse(QEvent::MouseButtonPress, from, modifiers);
    Mouse(QEvent::MouseMove, (from + to) / 2, modifiers);
    Mouse(QEvent::MouseMove, to, modifiers);
    Mouse(QEvent::MouseButtonRelease, to, modifiers);
  }
};

// Plot: x 66..390 for -2..30 degrees, y 10..267 for 0..100 metres ("30", half of it past the right end,
// fits the 10-pixel gutter, so the end labels leave the layout as it was).
double TemperatureAt(int x, double low = -2, double high = 30) { return low + (x - 66) / 324.0 * (high - low); }
double DepthAt(int y, double low = 0, double high = 100) { return low + (y - 10) / 257.0 * (high - low); }

bool IsNavy(TRgb p) { return p.r == 0 && p.g == 0 && p.b == 128; }

}  // namespace

TEST(GraphFrame, PlotSavedAsBitmapReadsBackWithItsCurve) {
  GraphFrame graph;
  ASSERT_EQ(graph.frame->PaintBox->size(), QSize(400, 300));
  QTemporaryDir folder;
  ASSERT_TRUE(graph.frame->SavePlotToBitmap(folder.filePath("graph")));
  CBmpPicture picture;
  ASSERT_TRUE(picture.Load(folder.filePath("graph.bmp").toStdString()));
  EXPECT_EQ(picture.width, 400);
  EXPECT_EQ(picture.height, 300);
  // The points where curve segments begin (from the recorded calls), in the drop's colour (navy); the
  // first lies under the plot's black frame.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{268, 61}, {238, 112}, {187, 164}, {167, 215}})
    EXPECT_TRUE(IsNavy(picture.At(x, y))) << x << "," << y;
  const TRgb frame = picture.At(288, 10);
  EXPECT_EQ(frame.r + frame.g + frame.b, 0);
  const TRgb background = picture.At(300, 200);
  EXPECT_EQ(background.r + background.g + background.b, 3 * 255);
  const TRgb gutter = picture.At(3, 3);
  EXPECT_EQ(gutter.r, 200);
  EXPECT_EQ(gutter.b, 200);
}

// "Save to .bmp ..." asks for the file in the program's save dialog ("Save", bitmaps) and replaces a file
// of that name without a question.
TEST(GraphFrame, SaveToBitmapReplacesAnExistingFileWithoutAQuestion) {
  GraphFrame graph;
  QTemporaryDir folder;
  const QString path = folder.filePath("graph.bmp");
  std::ofstream(path.toStdString()) << "old";
  ModalScript script;
  script.Then<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save"));
    EXPECT_EQ(dialog->nameFilters().value(0).toStdString().rfind("Bitmap", 0), 0u);
    dialog->setDirectory(folder.path());
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("graph"));
    AcceptDialog(dialog);
  });
  graph.frame->PopupMenuSaveToBitmapClick();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(script.Unexpected(), 0) << "no question before the file is replaced";
  CBmpPicture picture;
  ASSERT_TRUE(picture.Load(path.toStdString()));
  EXPECT_EQ(picture.width, 400);
}

// A picture that cannot be written is not caught by the frame: its error reaches the display of errors that
// leave a handler, and the frame shows no box of its own. Here "graph.bmp" is a folder.
TEST(GraphFrame, SaveToBitmapThatCannotBeWrittenReachesTheErrorDisplay) {
  GraphFrame graph;
  pelagon_test::CScriptedDialogs dialogs;
  std::vector<std::string> reported;
  struct HookGuard {
    platform::DispatchExceptionHook previous;
    ~HookGuard() { platform::SetDispatchExceptionHook(previous); }
  } hook{platform::SetDispatchExceptionHook(
      [&reported](std::exception_ptr error) { reported.push_back(GetExceptionText(error)); })};
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("graph.bmp")));
  ModalScript script;
  script.Then<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(folder.path());
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("graph"));
    AcceptDialog(dialog);
  });
  graph.frame->PopupMenuSaveToBitmapClick();
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0];
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("graph.bmp"), std::string::npos) << reported[0];
}

// ".bmp" is always appended, also to a name that already ends in it.
TEST(GraphFrame, BitmapNamesAlwaysGetTheExtension) {
  struct Case {
    const char* chosen;
    const char* file;
  };
  for (const Case& c : std::vector<Case>{{"graph", "graph.bmp"},
                                         {"graph.bmp", "graph.bmp.bmp"},
                                         {"graph.BMP", "graph.BMP.bmp"},
                                         {"graph.bmp.txt", "graph.bmp.txt.bmp"},
                                         {"dir.bmp/graph", "dir.bmp/graph.bmp"}})
    EXPECT_EQ(TGraphGeneratorFrame::BitmapFileName(c.chosen).toStdString(), c.file) << c.chosen;
}

TEST(GraphFrame, ShiftDragZoomsPlainDragPansWheelZooms) {
  GraphFrame graph;
  CProfileConfiguration& c = graph.Configuration();
  graph.Drag({100, 50}, {200, 150}, Qt::ShiftModifier);
  EXPECT_NEAR(c.GetHorizontalMinimum(), TemperatureAt(100), 1e-9);
  EXPECT_NEAR(c.GetHorizontalMaximum(), TemperatureAt(200), 1e-9);
  EXPECT_NEAR(c.GetVerticalMinimum(), DepthAt(50), 1e-9);
  EXPECT_NEAR(c.GetVerticalMaximum(), DepthAt(150), 1e-9);
  EXPECT_EQ(graph.frame->GetSelectionMode()->GetName(), "Pan");

  // A band smaller than 5 by 5 pixels zooms nothing.
  const double low = c.GetHorizontalMinimum();
  graph.Drag({100, 50}, {104, 120}, Qt::ShiftModifier);
  EXPECT_EQ(c.GetHorizontalMinimum(), low);

  // A plain drag 30 pixels to the right moves the data with the mouse. The ranges change behind the frame's
  // back here: it redraws, as the menu's scaling commands make it, so that its layout fits the new labels.
  c.ApplyDefaultScaling();
  c.SetVerticalMaximum(100);
  graph.frame->RefreshAll();
  graph.Drag({200, 100}, {230, 100}, Qt::NoModifier);
  EXPECT_NEAR(c.GetHorizontalMinimum(), -2 - 30 / 324.0 * 32, 1e-9);
  EXPECT_NEAR(c.GetHorizontalMaximum(), 30 - 30 / 324.0 * 32, 1e-9);
  EXPECT_NEAR(c.GetVerticalMinimum(), 0, 1e-9);

  // The wheel zooms in about the pointer by a tenth of the range.
  c.ApplyDefaultScaling();
  c.SetVerticalMaximum(100);
  graph.frame->RefreshAll();
  const QPoint middle(66 + 162, 10 + 128);
  graph.frame->FrameMouseWheel(graph.frame->PaintBox->mapToGlobal(middle), true);
  EXPECT_NEAR(c.GetHorizontalMaximum() - c.GetHorizontalMinimum(), 32 * 0.9, 1e-9);
  EXPECT_NEAR(c.GetVerticalMaximum() - c.GetVerticalMinimum(), 90, 1e-9);
}

TEST(GraphFrame, PrintsOnePdfPageAndKeepsTheScreenLayout) {
  GraphFrame graph;
  pelagon_test::CScriptedDialogs dialogs;
  auto layout = [&graph] {
    const CAxisScale& h = graph.Configuration().GetHorizontalScale();
    const CAxisScale& v = graph.Configuration().GetVerticalScale();
    return std::vector<double>{h.PixelOrigin, h.PixelExtent, v.PixelOrigin, v.PixelExtent};
  };
  const std::vector<double> screen = layout();
  ASSERT_EQ(screen, (std::vector<double>{66, 324, 267, 257}));
  QTemporaryDir folder;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setOutputFileName(folder.filePath("graph.pdf"));
  ASSERT_TRUE(graph.frame->PrintTo(printer, printer.resolution()));
  EXPECT_EQ(layout(), screen);
  EXPECT_TRUE(dialogs.shown.empty());

  // A printer that cannot start leaves the screen's layout too, and says so.
  QPrinter broken(QPrinter::HighResolution);
  broken.setOutputFormat(QPrinter::PdfFormat);
  broken.setOutputFileName(folder.filePath("missing/folder/graph.pdf"));
  EXPECT_FALSE(graph.frame->PrintTo(broken, broken.resolution()));
  EXPECT_EQ(layout(), screen);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"message: Error, graph cannot be painted."});

  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (tool.isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed: the printed page was not looked at";
  QProcess process;
  process.start(tool, {QStringLiteral("-r"), QStringLiteral("72"), folder.filePath("graph.pdf"), folder.filePath("page")});
  ASSERT_TRUE(process.waitForFinished(60000));
  ASSERT_EQ(process.exitCode(), 0);
  std::ifstream in(folder.filePath("page-1.ppm").toStdString(), std::ios::binary);
  ASSERT_TRUE(in.is_open()) << "pdftoppm made more than one page or none";
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  ASSERT_EQ(magic, "P6");
  // A4 at 72 dots per inch, the picture stretched over the whole page.
  EXPECT_NEAR(width, 595, 1);
  EXPECT_NEAR(height, 842, 1);
  std::string rgb(static_cast<std::size_t>(width) * height * 3, '\0');
  in.read(rgb.data(), static_cast<std::streamsize>(rgb.size()));
  int curve = 0, gutter = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const int r = static_cast<unsigned char>(rgb[i]), g = static_cast<unsigned char>(rgb[i + 1]),
              b = static_cast<unsigned char>(rgb[i + 2]);
    if (b > r + 60 && b > g + 60) ++curve;
    if (r == 200 && g == 200 && b == 200) ++gutter;
  }
  EXPECT_GT(curve, 20) << "no curve on the printed page";
  EXPECT_GT(gutter, 1000) << "no gutter on the printed page";
}

// Records that arrive while the context menu is open are not drawn then; a print from that menu draws them
// on the page, and the screen's plot after it holds them too.
TEST(GraphFrame, APrintLeavesNoRecordOffTheScreensCurve) {
  GraphFrame graph;
  graph.Configuration().SetVerticalMaximum(200);
  graph.frame->RefreshAll();
  graph.frame->PopupMenuPopup();
  graph.drop.AddRecord(6, {{DataId::Depth, 120}, {DataId::Temperature, 25}});
  graph.drop.AddRecord(7, {{DataId::Depth, 140}, {DataId::Temperature, 25}});
  graph.drop.AddRecord(8, {{DataId::Depth, 160}, {DataId::Temperature, 25}});
  graph.frame->ShowNewRecords();
  auto navyNear = [&graph](int x, int y) {
    const QImage& plot = graph.frame->GetPlotBitmap();
    for (int dx = -2; dx <= 2; ++dx)
      if (QColor(plot.pixel(x + dx, y)) == QColor(0, 0, 128)) return true;
    return false;
  };
  // 25 degrees at x 339; 130 m at y 177.
  ASSERT_FALSE(navyNear(339, 177)) << "drawn while the menu was open";
  QTemporaryDir folder;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.filePath("graph.pdf"));
  ASSERT_TRUE(graph.frame->PrintTo(printer, printer.resolution()));
  EXPECT_TRUE(navyNear(339, 177));
}

// "Print..." opens a print dialog over the frame that offers no options (cancelled here: nothing printed).
TEST(GraphFrame, PrintMenuOpensAPrintDialogWithoutOptions) {
  GraphFrame graph;
  pelagon_test::CScriptedDialogs dialogs;
  QString shown;
  QWidget* over = nullptr;
  int options = -1;
  // Looks for the dialog until it is up (however long the printers take to load), then cancels it.
  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      look.stop();
      shown = QString::fromLatin1(modal->metaObject()->className());
      over = modal->parentWidget();
      if (auto* print = qobject_cast<QPrintDialog*>(modal)) options = static_cast<int>(print->options());
      modal->close();
    }
  });
  look.start();
  graph.frame->PopupMenuPrintClick();
  look.stop();
  EXPECT_EQ(shown, QStringLiteral("QPrintDialog"));
  EXPECT_EQ(over, graph.frame.get());
  EXPECT_EQ(options, 0);
  EXPECT_TRUE(dialogs.shown.empty());
}

// The picture fills the printable part of the page and leaves the margins blank.
TEST(GraphFrame, PrintFillsThePrintableAreaOnly) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (tool.isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed: the printed page cannot be looked at";
  GraphFrame graph;
  pelagon_test::CScriptedDialogs dialogs;
  QTemporaryDir folder;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
  printer.setOutputFileName(folder.filePath("graph.pdf"));
  ASSERT_TRUE(graph.frame->PrintTo(printer, printer.resolution()));
  QProcess process;
  process.start(tool, {QStringLiteral("-r"), QStringLiteral("72"), folder.filePath("graph.pdf"), folder.filePath("page")});
  ASSERT_TRUE(process.waitForFinished(60000));
  ASSERT_EQ(process.exitCode(), 0);
  std::ifstream in(folder.filePath("page-1.ppm").toStdString(), std::ios::binary);
  ASSERT_TRUE(in.is_open());
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  ASSERT_EQ(magic, "P6");
  std::string rgb(static_cast<std::size_t>(width) * height * 3, '\0');
  in.read(rgb.data(), static_cast<std::streamsize>(rgb.size()));
  auto gutter = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return rgb[i] == char(200) && rgb[i + 1] == char(200) && rgb[i + 2] == char(200);
  };
  // 20 mm at 72 dots per inch: 57 pixels.
  const int margin = 57;
  int inMargin = 0, nearRight = 0, nearBottom = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!gutter(x, y)) continue;
      if (x < margin - 2 || y < margin - 2 || x >= width - margin + 2 || y >= height - margin + 2) ++inMargin;
      if (x >= width - margin - 8 && x < width - margin - 2) ++nearRight;
      if (y >= height - margin - 8 && y < height - margin - 2) ++nearBottom;
    }
  EXPECT_EQ(inMargin, 0) << "the picture runs into the margins";
  EXPECT_GT(nearRight, 100) << "the picture does not reach the printable area's right edge";
  EXPECT_GT(nearBottom, 100) << "the picture does not reach the printable area's bottom edge";
}

TEST(GraphFrame, ContainerListsDataSetsWithCheckBoxes) {
  RegisterDisplayScreens();
  GraphFrame graph;
  CTableDataSet second("Drop 2");
  second.AddRecord(0, {{DataId::Depth, 1}, {DataId::Temperature, 1}});
  graph.manager.Add(&second);
  std::unique_ptr<CDisplayContainerView> container(graph.display.CreateContainerFrame());
  ASSERT_TRUE(container);
  auto* frame = dynamic_cast<TDisplayContainerFrame*>(container.get());
  ASSERT_TRUE(frame);
  frame->LoadDataSets();
  ASSERT_EQ(frame->ListView->topLevelItemCount(), 2);
  EXPECT_EQ(graph.display.GetCurrentDataSet(), graph.drop.GetId());
  QTreeWidgetItem* row = frame->ListView->topLevelItem(1);
  EXPECT_EQ(row->checkState(0), Qt::Checked);
  row->setCheckState(0, Qt::Unchecked);
  auto profile = *graph.display.ProfilesBegin();
  EXPECT_FALSE(profile->FindEntry(second.GetId())->mShown);
  row->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(profile->FindEntry(second.GetId())->mShown);
  frame->ListView->setCurrentItem(row);
  EXPECT_EQ(graph.display.GetCurrentDataSet(), second.GetId());
  UnregisterDisplayScreens();
}

// The shared picture is made at the screen's size and never resized; the graph's own picture follows its
// window.
TEST(GraphFrame, SharedPictureKeepsTheScreenSizeThePlotFollowsTheWindow) {
  GraphFrame graph;
  QImage* shared = TDisplayFrame::GetSharedBitmap();
  ASSERT_TRUE(shared);
  const QSize size = shared->size();
  if (QScreen* screen = QGuiApplication::primaryScreen()) EXPECT_EQ(size, screen->size());
  graph.frame->resize(6000, 400);
  QApplication::processEvents();
  EXPECT_EQ(graph.frame->GetPlotBitmap().width(), 6000);
  EXPECT_EQ(TDisplayFrame::GetSharedBitmap()->size(), size);
  if (const char* path = std::getenv("PELAGON_GRAPH_SCREENSHOT")) {
    graph.frame->resize(640, 480);
    QApplication::processEvents();
    graph.frame->RefreshAll();
    graph.frame->PaintBoxMouseMove({}, 250, 120);
    QApplication::processEvents();
    graph.frame->grab().save(QString::fromLocal8Bit(path));
  }
}

// Opening a graph display puts its container with the graph into a window of the workspace; closing the
// window lets the display forget it, and opening again makes a new one.
TEST(GraphFrame, DisplayOpensAndClosesItsWindow) {
  QMdiArea workspace;
  workspace.resize(900, 700);
  workspace.show();
  RegisterFrameworkScreens(&workspace);
  RegisterDisplayScreens();
  {
    GraphFrame graph;
    graph.display.SetName("Graphical Temperature");
    graph.display.Show();
    QApplication::processEvents();
    ASSERT_TRUE(graph.display.GetViewControl());
    EXPECT_TRUE(graph.display.IsWindowOpen());
    auto* container = dynamic_cast<TDisplayContainerFrame*>(graph.display.GetViewControl());
    ASSERT_TRUE(container);
    EXPECT_TRUE(dynamic_cast<TGraphGeneratorFrame*>(container->GetDisplayFrame()));
    EXPECT_EQ(container->ListView->topLevelItemCount(), 1);
    CDisplayContainerView* first = graph.display.GetViewControl();
    graph.display.Show();  // open already: brought to the front, no second container
    EXPECT_EQ(graph.display.GetViewControl(), first);
    // New records reach the graph through the container while the window is open.
    graph.drop.AddRecord(6, {{DataId::Depth, 100}, {DataId::Temperature, 6}});
    graph.manager.Updated(&graph.drop);
    graph.display.DestroyWindow();
    QApplication::processEvents();
    EXPECT_FALSE(graph.display.GetViewControl());
    // Any container of the display that goes tells the display to forget its container.
    graph.display.Show();
    QApplication::processEvents();
    ASSERT_TRUE(graph.display.GetViewControl());
    delete graph.display.CreateFrame();
    EXPECT_FALSE(graph.display.GetViewControl());
    graph.display.DestroyWindow();
    QApplication::processEvents();
    EXPECT_FALSE(graph.display.GetViewControl());
    graph.display.Show();
    QApplication::processEvents();
    EXPECT_TRUE(graph.display.GetViewControl());
  }
  QApplication::processEvents();
  UnregisterDisplayScreens();
  CScreenRegistry::Clear();
}

// The list follows the manager: rows by position, the selection kept or moved to the last row, a second
// selection event for the same data set only resets the remembered one, rows of unknown ids ignored.
TEST(GraphFrame, ContainerRowsFollowTheManager) {
  RegisterDisplayScreens();
  GraphFrame graph;
  CTableDataSet second("Drop 2"), third("Drop 3");
  graph.manager.Add(&second);
  graph.manager.Add(&third);
  std::unique_ptr<CDisplayContainerView> container(graph.display.CreateContainerFrame());
  auto* frame = dynamic_cast<TDisplayContainerFrame*>(container.get());
  ASSERT_TRUE(frame);
  frame->LoadDataSets();
  ASSERT_EQ(frame->ListView->topLevelItemCount(), 3);
  QTreeWidgetItem* last = frame->ListView->topLevelItem(2);
  frame->ListView->setCurrentItem(last);
  EXPECT_EQ(graph.display.GetCurrentDataSet(), third.GetId());
  frame->ListViewSelectItem(last, true);  // the same data set again: nothing but the reset
  EXPECT_EQ(graph.display.GetCurrentDataSet(), third.GetId());
  graph.display.SetCurrentDataSet(second.GetId());
  frame->ListViewSelectItem(last, true);
  EXPECT_EQ(graph.display.GetCurrentDataSet(), third.GetId());

  graph.manager.sets.pop_back();  // the manager holds two now: the selection moves to the last row
  frame->LoadDataSets();
  ASSERT_EQ(frame->ListView->topLevelItemCount(), 2);
  EXPECT_EQ(frame->ListView->selectedItems().value(0), frame->ListView->topLevelItem(1));
  EXPECT_EQ(graph.display.GetCurrentDataSet(), second.GetId());

  frame->AddDataSet(987654);  // no such data set
  frame->OnDataSetUpdated(987654);
  frame->RemoveDataSet(987654);
  EXPECT_EQ(frame->ListView->topLevelItemCount(), 2);
  frame->AddDataSet(graph.drop.GetId());  // has a row already: rewritten, not doubled
  EXPECT_EQ(frame->ListView->topLevelItemCount(), 2);
  UnregisterDisplayScreens();
}

// A curve's run of segments drawn in one call puts every pixel where the segments drawn one by one put
// it (saved pictures must not change with the way they are drawn), in every pen a curve or an overlay
// may have, and a pen set once is the pen of the lines that follow, also after a fill changed the
// painter's mode.
TEST(GraphFrame, CanvasRunsDrawTheSegmentsPixelForPixel) {
  struct PenCase {
    TPenMode mode;
    TPenStyle style;
    int width;
  };
  const PenCase pens[] = {{TPenMode::Copy, TPenStyle::Solid, 1}, {TPenMode::Not, TPenStyle::Solid, 1},
                          {TPenMode::Copy, TPenStyle::Dot, 1},   {TPenMode::Not, TPenStyle::Dot, 1},
                          {TPenMode::Copy, TPenStyle::Solid, 2}, {TPenMode::Not, TPenStyle::Solid, 2},
                          {TPenMode::Copy, TPenStyle::Solid, 0}, {TPenMode::Copy, TPenStyle::Solid, 3}};
  std::mt19937 random(37);
  std::uniform_int_distribution<int> step(-25, 25), far(-60, 360), crawl(-1, 1);
  for (int trial = 0; trial < 120; ++trial) {
    std::vector<int> xs, ys;
    // Every third curve crawls as a dense one does: many points repeat the one before, some run still;
    // some of them along the clipping's edges.
    const bool dense = trial % 3 == 2;
    int x = dense && trial % 4 == 1 ? 10 : 150, y = dense && trial % 7 == 1 ? 280 : 150;
    for (int i = 0; i < 60; ++i) {
      const bool jump = trial % 4 == 0 && i % 7 == 0;
      const bool still = dense && trial % 5 == 0 && i > 40;
      x = jump ? far(random) : still ? x : dense ? x + crawl(random) * (i % 2) : x + step(random);
      y = jump ? far(random) : still ? y : dense ? y + crawl(random) * (i % 3 == 0) : y + step(random);
      if (trial % 60 == 59) x = 100, y = 120;  // one point throughout
      xs.push_back(x);
      ys.push_back(y);
    }
    for (const PenCase& pen : pens) {
      QImage run(300, 300, QImage::Format_RGB32), single(300, 300, QImage::Format_RGB32);
      const bool invert = pen.mode == TPenMode::Not;
      {
        CQtCanvas canvas(&run);
        canvas.Brush.Color = clWhite;
        canvas.FillRect(0, 0, 300, 300);
        canvas.SetClipRect(10, 10, 290, 280);
        canvas.Pen.Color = 0x800000;
        canvas.Pen.Mode = pen.mode;
        canvas.Pen.Style = pen.style;
        canvas.Pen.Width = pen.width;
        canvas.DrawLine(0, 0, 15, 15);  // the pen is handed over before the fill below changes the mode
        canvas.FillRect(20, 20, 40, 40);
        canvas.DrawPolyline(xs.data(), ys.data(), xs.size());
        EXPECT_EQ(canvas.PenX(), xs.back());
      }
      {
        QPainter painter(&single);
        painter.fillRect(QRect(0, 0, 300, 300), Qt::white);
        painter.setClipRect(QRect(10, 10, 280, 270));
        const auto mode = invert ? QPainter::RasterOp_NotDestination : QPainter::CompositionMode_SourceOver;
        QPen qpen(QColor(0, 0, 128), pen.width <= 1 ? 0 : pen.width);
        qpen.setStyle(pen.style == TPenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
        painter.setPen(qpen);
        painter.setCompositionMode(mode);
        painter.drawLine(0, 0, 15, 15);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(QRect(20, 20, 20, 20), Qt::white);
        painter.setCompositionMode(mode);
        for (std::size_t i = 1; i < xs.size(); ++i) painter.drawLine(xs[i - 1], ys[i - 1], xs[i], ys[i]);
      }
      ASSERT_EQ(run, single) << "trial " << trial << " mode " << static_cast<int>(pen.mode) << " style "
                             << static_cast<int>(pen.style) << " width " << pen.width;
    }
  }
}

// A line along a row or a column, of any length and either way, near or across the clipping's edges or
// reaching far off the picture, lights the painter's pixels of that line, in every pen.
TEST(GraphFrame, CanvasStraightLinesLightTheLinesPixels) {
  const int far = 2147483647 - 3;  // the second copy of each line lies 3 pixels lower
  const std::vector<std::array<int, 4>> lines = {
      {50, 50, 50, 50},   {50, 50, 51, 50},    {50, 50, 50, 49},     {20, 100, 200, 100}, {200, 100, 20, 100},
      {100, 20, 100, 260}, {100, 260, 100, 20}, {0, 10, 300, 10},    {0, 9, 300, 9},      {10, 0, 10, 300},
      {9, 0, 9, 300},     {289, 0, 289, 300},  {290, 5, 290, 290},   {5, 279, 295, 279},  {5, 280, 295, 280},
      {-far, 150, far, 150}, {150, -far, 150, far}, {-70000000, 40, 70000000, 40}, {150, 5, 150, 10}};
  const TPenMode modes[] = {TPenMode::Copy, TPenMode::Not};
  for (TPenMode mode : modes)
    for (int width : {1, 2})
      for (const auto& line : lines) {
        QImage canvasPicture(300, 300, QImage::Format_RGB32), painterPicture(300, 300, QImage::Format_RGB32);
        {
          CQtCanvas canvas(&canvasPicture);
          canvas.Brush.Color = clWhite;
          canvas.FillRect(0, 0, 300, 300);
          canvas.SetClipRect(10, 10, 290, 280);
          canvas.Pen.Color = 0x408020;
          canvas.Pen.Mode = mode;
          canvas.Pen.Width = width;
          canvas.MoveTo(line[0], line[1]);
          canvas.LineTo(line[2], line[3]);
          // The same line as a run of two segments meeting halfway.
          const int xs[] = {line[0], line[0] / 2 + line[2] / 2, line[2]};
          const int ys[] = {line[1] + 3, line[1] / 2 + line[3] / 2 + 3, line[3] + 3};
          canvas.DrawPolyline(xs, ys, 3);
        }
        {
          QPainter painter(&painterPicture);
          painter.fillRect(QRect(0, 0, 300, 300), Qt::white);
          painter.setClipRect(QRect(10, 10, 280, 270));
          painter.setPen(QPen(QColor(0x20, 0x80, 0x40), width <= 1 ? 0 : width));
          painter.setCompositionMode(mode == TPenMode::Not ? QPainter::RasterOp_NotDestination
                                                           : QPainter::CompositionMode_SourceOver);
          painter.drawLine(line[0], line[1], line[2], line[3]);
          const int middleX = line[0] / 2 + line[2] / 2, middleY = line[1] / 2 + line[3] / 2 + 3;
          painter.drawLine(line[0], line[1] + 3, middleX, middleY);
          painter.drawLine(middleX, middleY, line[2], line[3] + 3);
        }
        ASSERT_EQ(canvasPicture, painterPicture)
            << "line " << line[0] << "," << line[1] << " to " << line[2] << "," << line[3] << " width " << width
            << " mode " << static_cast<int>(mode);
      }
}

// Text widths are the font's own, whatever font measured the same text before (kept widths are kept by
// font), also on another canvas.
TEST(GraphFrame, CanvasTextWidthsFollowTheFont) {
  QImage picture(50, 50, QImage::Format_RGB32);
  for (int pass = 0; pass < 2; ++pass) {
    CQtCanvas canvas(&picture);
    for (const char* text : {"Depth (m)", "Temperature (\xB0" "C)", "", "10000"})
      for (int size : {8, 16})
        for (bool bold : {false, true}) {
          canvas.Font.Size = size;
          canvas.Font.Bold = bold;
          QFont font(QString::fromStdString(canvas.Font.Name));
          font.setPixelSize(-canvas.Font.Height());
          font.setBold(bold);
          EXPECT_EQ(canvas.TextWidth(text), QFontMetrics(font).horizontalAdvance(CanvasText(text)))
              << text << " size " << size << " bold " << bold << " pass " << pass;
        }
  }
}

// Every step of a thin solid pen to one of the eight neighbouring pixels (and every short line around
// them), anywhere against the clipping's edges, lights the pixels a line drawn alone lights.
TEST(GraphFrame, CanvasStepsToNeighboursLightTheLinesPixels) {
  for (int x0 : {8, 9, 10, 11, 150, 288, 289, 290})
    for (int y0 : {9, 10, 11, 150, 278, 279, 280, 281})
      for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
          // A step there, another one back across, and a still point.
          const int xs[] = {x0, x0 + dx, x0 + dx, x0 - dy, x0};
          const int ys[] = {y0, y0 + dy, y0 + dy, y0 + dx, y0};
          QImage run(300, 300, QImage::Format_RGB32), single(300, 300, QImage::Format_RGB32);
          {
            CQtCanvas canvas(&run);
            canvas.Brush.Color = clWhite;
            canvas.FillRect(0, 0, 300, 300);
            canvas.SetClipRect(10, 10, 290, 280);
            canvas.Pen.Color = 0x123456;
            canvas.DrawPolyline(xs, ys, 5);
          }
          {
            QPainter painter(&single);
            painter.fillRect(QRect(0, 0, 300, 300), Qt::white);
            painter.setClipRect(QRect(10, 10, 280, 270));
            painter.setPen(QPen(QColor(0x56, 0x34, 0x12), 0));
            for (int i = 1; i < 5; ++i) painter.drawLine(xs[i - 1], ys[i - 1], xs[i], ys[i]);
          }
          ASSERT_EQ(run, single) << "at " << x0 << "," << y0 << " step " << dx << "," << dy;
        }
}

namespace {
// The screens' canvas drawing every segment of a run, and every line, as a line of the painter's own, and
// every text in a painter state of its own.
class CLineByLineCanvas : public CQtCanvas {
 public:
  using CQtCanvas::CQtCanvas;
  void DrawLine(int x1, int y1, int x2, int y2) override {
    QPainter& painter = Painter();
    QPen pen(CanvasColor(Pen.Color), Pen.Width <= 1 ? 0 : Pen.Width);
    pen.setStyle(Pen.Style == TPenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.setCompositionMode(Pen.Mode == TPenMode::Not ? QPainter::RasterOp_NotDestination
                                                         : QPainter::CompositionMode_SourceOver);
    painter.drawLine(x1, y1, x2, y2);
  }
  // Text in a painter state of its own, put back whole.
  void DrawText(int x, int y, const std::string& text) override {
    QPainter& painter = Painter();
    QFont font(QString::fromStdString(Font.Name));
    font.setPixelSize(-Font.Height());
    font.setBold(Font.Bold);
    font.setItalic(Font.Italic);
    const QFontMetrics metrics(font);
    const QString qtext = CanvasText(text);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.translate(x, y);
    if (Font.Escapement != 0) painter.rotate(-Font.Escapement / 10.0);
    if (Brush.Style == TBrushStyle::Solid)
      painter.fillRect(QRect(0, 0, metrics.horizontalAdvance(qtext), metrics.height()), CanvasColor(Brush.Color));
    painter.setFont(font);
    painter.setPen(CanvasColor(Font.Color));
    painter.drawText(QPoint(0, metrics.ascent()), qtext);
    painter.restore();
  }

 private:
  void DrawSegments(const int* xs, const int* ys, std::size_t count) override {
    CCanvas::DrawSegments(xs, ys, count);
  }
};
}  // namespace

// A graph of one dense drop: ten records a second, falling 6.5 m/s through a thermocline, with a break in
// the keys and a few records without a temperature.
struct DenseGraph {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CTableDataSet drop{"Drop 1"};
  CGraphGeneratorDisplay display{&manager, &factory};
  CGraphGeneratorPainter painter{display, manager};
  QImage picture{600, 500, QImage::Format_RGB32};
  CProfile::TPlotRect rect;
  int records = 0;

  explicit DenseGraph(unsigned style) {
    while (records < 2500) Add();
    manager.Add(&drop);
    auto profile = std::make_shared<CProfile>(&factory);
    profile->GetConfiguration().SetVerticalData(DataId::Depth);
    profile->GetConfiguration().SetVerticalMaximum(2000);
    display.AddProfile(profile);
    if (profile->EntriesBegin() != profile->EntriesEnd())
      profile->EntriesBegin()->mLineStyle = static_cast<std::int32_t>(style);
    rect = painter.ComputePlotRectangle(picture.width(), picture.height(), TCanvasFont().Height());
    painter.SetPlotRectangle(rect);
  }
  void Add() {
    const int i = records++;
    const double t = i * 0.1 + (i >= 1500 ? 30 : 0), depth = 6.5 * i * 0.1;
    const double temperature = 4 + 20 / (1 + std::exp((depth - 150) / 20)) + 0.05 * std::sin(t);
    if (i % 700 == 350)
      drop.AddRecord(t, {{DataId::Depth, depth}});
    else
      drop.AddRecord(t, {{DataId::Depth, depth}, {DataId::Temperature, temperature}});
  }
};

// A whole graph of a dense drop (axes, labels, titles, curve), and the records added to it while it runs,
// come out the same to the pixel whether the canvas takes its shortcuts or draws every line and text on
// its own, in every line style: saved pictures and screens do not change with the way the canvas draws.
TEST(GraphFrame, GraphsInEveryLineStyleDrawTheSamePixelsAsLinesOneByOne) {
  for (unsigned style = 0; style < kLineStyleCount; ++style) {
    DenseGraph runs(style), lines(style);
    ASSERT_EQ(runs.display.ProfilesBegin()->get()->EntriesBegin()->mLineStyle, static_cast<std::int32_t>(style));
    {
      CQtCanvas canvas(&runs.picture);
      runs.painter.ClearBitmap(canvas, 600, 500);
      runs.painter.DrawPlot(canvas, runs.rect);
    }
    {
      CLineByLineCanvas canvas(&lines.picture);
      lines.painter.ClearBitmap(canvas, 600, 500);
      lines.painter.DrawPlot(canvas, lines.rect);
    }
    ASSERT_EQ(runs.picture, lines.picture) << "style " << style;
    for (int i = 0; i < 300; ++i) {
      runs.Add();
      lines.Add();
      CQtCanvas canvas(&runs.picture);
      runs.painter.DrawNewRecords(canvas, runs.drop.GetId());
      CLineByLineCanvas lineCanvas(&lines.picture);
      lines.painter.DrawNewRecords(lineCanvas, lines.drop.GetId());
    }
    ASSERT_EQ(runs.picture, lines.picture) << "style " << style << " after new records";
  }
}

// A new record paints again only the pixels it and the moved overlay (cursor lines, highlighted point)
// change; a screen kept up that way shows what a whole repaint shows, while the cursor moves over the
// plot, rests, and leaves it.
TEST(GraphFrame, NewRecordsRepaintOnlyWhatTheyChange) {
  GraphFrame graph;
  TGraphGeneratorFrame& frame = *graph.frame;
  const QRect box(QPoint(0, 0), frame.PaintBox->size());
  QImage screen(box.size(), QImage::Format_RGB32);
  frame.PaintComposition(&screen, QRegion(box));
  struct Tick {
    QPoint cursor;
    double depth, temperature;
  };
  const Tick ticks[] = {{{200, 100}, 90, 12}, {{200, 100}, 70, 14}, {{120, 200}, 50, 22},
                        {{300, 60}, 30, 25},  {{380, 260}, 10, 5},  {{395, 290}, 20, 3}};
  int key = 6;
  for (const Tick& tick : ticks) {
    QCursor::setPos(frame.PaintBox->mapToGlobal(tick.cursor));
    graph.drop.AddRecord(key++, {{DataId::Depth, tick.depth}, {DataId::Temperature, tick.temperature}});
    frame.OnDataSetUpdated(graph.drop.GetId());
    const QRegion changed = frame.GetChangedRegion();
    long area = 0;
    for (const QRect& part : changed) area += static_cast<long>(part.width()) * part.height();
    EXPECT_LT(area, box.width() * box.height() / 3) << "cursor at " << tick.cursor.x() << "," << tick.cursor.y();
    frame.PaintComposition(&screen, changed);
    QImage whole(box.size(), QImage::Format_RGB32);
    frame.PaintComposition(&whole, QRegion(box));
    ASSERT_EQ(screen, whole) << "cursor at " << tick.cursor.x() << "," << tick.cursor.y();
  }
}
