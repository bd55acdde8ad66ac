// Graph drawing speed: the full redraw of a profile of 10,000 records into a 1000 by 800 picture (it must fit
// in one display frame, 16 ms) and the incremental drawing of one new record while a drop runs (under 1 ms).
// The bare program of the redraw clears the same picture and draws the same points as one drawPolyline in
// the same pen; compare with tools/benchmarks/ratios.py.
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <vector>
#include <benchmark/benchmark.h>

#include "dataset/artifacts_data_id.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/graph/graphgenerator_painter.h"
#include "displays/ui/display_qt_canvas.h"
#include "displays/veruduvizez_display_factory.h"

namespace {

namespace DataId = VerudUvizez::DataId;

// A drop of `records` records ten per second: depth falling at 6.5 m/s, a thermocline near 150 m.
struct Drop {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CTableDataSet drop{"Drop 1"};
  CGraphGeneratorDisplay display{&manager, &factory};
  CGraphGeneratorPainter painter{display, manager};
  QImage picture{1000, 800, QImage::Format_RGB32};
  CProfile::TPlotRect rect;
  int records = 0;

  explicit Drop(int count) {
    for (int i = 0; i < count; ++i) AddRecord();
    manager.Add(&drop);
    auto profile = std::make_shared<CProfile>(&factory);
    profile->GetConfiguration().SetVerticalData(DataId::Depth);
    profile->GetConfiguration().SetVerticalMaximum(10000);
    display.AddProfile(profile);
    rect = painter.ComputePlotRectangle(picture.width(), picture.height(), TCanvasFont().Height());
    painter.SetPlotRectangle(rect);
  }
  void AddRecord() {
    const double t = records * 0.1;
    const double depth = 6.5 * t;
    const double temperature = 4 + 20 / (1 + std::exp((depth - 150) / 20)) + 0.05 * std::sin(t);
    drop.AddRecord(t, {{DataId::Depth, depth}, {DataId::Temperature, temperature}});
    ++records;
  }
};

void BM_RedrawProfile10000(benchmark::State& state) {
  Drop drop(10000);
  for (auto _ : state) {
    CQtCanvas canvas(&drop.picture);
    drop.painter.ClearBitmap(canvas, drop.picture.width(), drop.picture.height());
    drop.painter.DrawPlot(canvas, drop.rect);
  }
}

void BM_BareRedrawProfile10000(benchmark::State& state) {
  Drop drop(10000);
  CProfile& profile = **drop.display.ProfilesBegin();
  const CProfileConfiguration& c = profile.GetConfiguration();
  std::vector<QPoint> points;
  for (int i = 0; i < drop.records; ++i) {
    const double h = drop.drop.columns[DataId::Temperature][i], v = drop.drop.columns[DataId::Depth][i];
    points.emplace_back(Px(c.GetHorizontalLocator()->ValueToPixel(h, c.GetHorizontalScale())),
                        Px(c.GetVerticalLocator()->ValueToPixel(v, c.GetVerticalScale())));
  }
  for (auto _ : state) {
    QPainter painter(&drop.picture);
    painter.fillRect(drop.picture.rect(), Qt::white);
    painter.setClipRect(QRect(drop.rect.Left, drop.rect.Top, drop.rect.Right - drop.rect.Left, drop.rect.Bottom - drop.rect.Top));
    painter.setPen(QPen(QColor(0, 0, 128), 0));
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
  }
}

void BM_DrawOneNewRecord(benchmark::State& state) {
  Drop drop(10000);
  {
    CQtCanvas canvas(&drop.picture);
    drop.painter.DrawPlot(canvas, drop.rect);
  }
  for (auto _ : state) {
    drop.AddRecord();
    CQtCanvas canvas(&drop.picture);
    drop.painter.DrawNewRecords(canvas, drop.drop.GetId());
  }
}

}  // namespace

BENCHMARK(BM_RedrawProfile10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRedrawProfile10000)->Unit(benchmark::kMillisecond);
// A fixed count keeps every new record within the depth axis (the drop stays above 10,000 m).
BENCHMARK(BM_DrawOneNewRecord)->Iterations(3000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
