// The XBT drop view as a new user sees it at its own size: every number and title of the graph's axes shows
// whole, and the table that follows new rows keeps the columns the operator scrolled to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fakes.h"
#include "displays/graph/graphgenerator.h"
#include "displays/ui/display_qt_canvas.h"
#include "displays/ui/graphgenerator_frame.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "probes/xbt/ui/probe_xbt_drop_frame.h"
#include "probes/xbt/xbt_test_support.h"

namespace {

void Settle() {
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

// The box of every text drawn, in the canvas's real font, turned texts included.
class CTextBoxCanvas : public CQtCanvas {
 public:
  using CQtCanvas::CQtCanvas;
  struct Box {
    std::string text;
    int left, top, right, bottom;
  };
  void DrawText(int x, int y, const std::string& text) override {
    const int w = TextWidth(text), h = TextHeight(text);
    // Counter-clockwise on the screen, where y grows downwards.
    const double a = -qDegreesToRadians(Font.Escapement / 10.0);
    int left = x, top = y, right = x, bottom = y;
    for (auto [cx, cy] : std::vector<std::pair<int, int>>{{w, 0}, {0, h}, {w, h}}) {
      const int px = x + static_cast<int>(std::lround(cx * std::cos(a) - cy * std::sin(a)));
      const int py = y + static_cast<int>(std::lround(cx * std::sin(a) + cy * std::cos(a)));
      left = std::min(left, px), right = std::max(right, px), top = std::min(top, py), bottom = std::max(bottom, py);
    }
    boxes.push_back({text, left, top, right, bottom});
    CQtCanvas::DrawText(x, y, text);
  }
  std::vector<Box> boxes;
};

}  // namespace

// At the view's own size, for each graph of its menu and in both unit systems, the axes' numbers and titles
// lie inside the graph's paint box: the last number of a horizontal axis ("1550" m/s, "5050" ft/s) is
// centred on the plot's right edge and needs more room than a fixed gutter gives.
TEST(XBTDropViewLayout, EveryAxisTextOfTheGraphShowsWhole) {
  app_test::CHeadlessRun run;
  auto probe = NewXBTPrototype(XBTModels::T7);
  auto drop = std::dynamic_pointer_cast<CXBTModelProbeDrop>(probe->CreateProbeDrop(&run.application));
  for (int i = 0; i < 3; ++i) drop->GetXBTProcessing().AddSample(1.0e6);
  for (int i = 0; i < 300; ++i) drop->GetXBTProcessing().AddSample(xbt_test::ResistanceFor(20.0 - i * 0.03));
  drop->GetXBTProcessing().TerminateAtLastRecord();
  TXBTProbeDropFrame frame(*drop);
  frame.show();
  Settle();
  frame.Refresh();
  TGraphGeneratorFrame* graph = frame.GetGraphFrame();
  ASSERT_NE(graph, nullptr);
  QMenu* graphs = frame.GetColumns().MenuDataInGraphicalDisplay;
  ASSERT_NE(graphs, nullptr);
  for (QAction* units : {frame.MenuUnitsMetric, frame.MenuUnitsEnglish}) {
    units->trigger();
    for (QAction* item : graphs->actions()) {
      item->trigger();
      Settle();
      const QString what = item->text() + QLatin1Char('/') + units->text();
      const QSize size = graph->PaintBox->size();
      ASSERT_GT(size.width(), 200) << what.toStdString();
      QImage picture(size, QImage::Format_RGB32);
      CTextBoxCanvas canvas(&picture);
      const CProfile::TPlotRect plot = graph->GetPlotRectangle();
      for (auto it = frame.GetGraphDisplay().ProfilesBegin(); it != frame.GetGraphDisplay().ProfilesEnd(); ++it)
        (*it)->DrawAxes(canvas, plot, drop->GetId());
      EXPECT_GT(canvas.boxes.size(), 6u) << what.toStdString();
      // When PELAGON_SCREENSHOT_DIR is set (by hand), the view is saved there as a picture for the notes.
      if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
        frame.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/xbt_drop_view_") +
                          QString(what).replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(':')).replace(
                              QLatin1Char('/'), QLatin1Char('_')) +
                          QStringLiteral(".png"));
      for (const CTextBoxCanvas::Box& box : canvas.boxes)
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= size.width() && box.bottom <= size.height())
            << what.toStdString() << ": '" << box.text << "' at " << box.left << "," << box.top << " to " << box.right
            << "," << box.bottom << " in " << size.width() << " x " << size.height() << ", plot " << plot.Left << ".."
            << plot.Right;
    }
  }
}

// A table wider than its window follows new rows down without moving sideways.
TEST(XBTDropViewLayout, FollowingNewRowsKeepsTheSidewaysPosition) {
  app_test::CHeadlessRun run;
  auto probe = NewXBTPrototype(XBTModels::T7);
  CProbeDropConfiguration configuration(&run.application);
  auto drop = std::dynamic_pointer_cast<CXBTProbeDropAcquisition>(
      probe->CreateProbeDropAcquisition(&run.application, configuration));
  TXBTProbeDropAcquisitionFrame frame(*drop);
  frame.show();
  Settle();
  ASSERT_TRUE(frame.MenuKeepUp->isChecked());
  for (int i = 0; i < 100; ++i) drop->GetXBTProcessing().AddSample(xbt_test::ResistanceFor(20.0 - i * 0.05));
  frame.OnNewData();
  Settle();
  QTableView* table = frame.ListView;
  QScrollBar* sideways = table->horizontalScrollBar();
  ASSERT_GT(sideways->maximum(), 0) << "the table is wider than its window";
  sideways->setValue(sideways->maximum());
  const int scrolled = sideways->value();
  for (int i = 100; i < 200; ++i) drop->GetXBTProcessing().AddSample(xbt_test::ResistanceFor(20.0 - i * 0.05));
  frame.OnNewData();
  Settle();
  const int last = table->model()->rowCount() - 1;
  ASSERT_GT(last, 100);
  EXPECT_EQ(sideways->value(), scrolled);
  const QModelIndexList selected = table->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.first().row(), last) << "the newest row is still followed";
  const QRect row = table->visualRect(table->model()->index(last, 0));
  EXPECT_TRUE(row.top() >= 0 && row.bottom() < table->viewport()->height()) << "and scrolled into view";
}
