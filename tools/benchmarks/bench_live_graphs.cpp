// The GUI thread's work per one-second tick of a live drop (ten new records) with sixteen graph displays
// and two tables open on it, at 3,000, 18,000 and 36,000 records: the new records drawn into every plot,
// every status box read out under the cursor, the tables' new rows, and the windows painted. It must stay
// flat in the drop's length (BM_LiveTickGraphs: the graphs alone).
//
// Beside it the bare program of the same work: sixteen plot pictures each get the ten new segments as
// one polyline and sixteen status pictures their three lines of text. Run with
//   --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
// and compare the two with tools/benchmarks/ratios.py.
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "dataset/artifacts_data_id.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/ui/display_screens_qt.h"
#include "displays/ui/graphgenerator_frame.h"
#include "framework/screen_registry.h"
#include "framework/ui/system_element_form.h"
#include "displays/veruduvizez_display_factory.h"

namespace {

namespace DataId = VerudUvizez::DataId;

constexpr int kGraphs = 16;
constexpr int kRecordsPerTick = 10;
constexpr int kTicks = 30;

// Ten records a second: depth falling at 1 m/s, a thermocline near 150 m.
double DepthOf(int record) { return record * 0.1; }
double TemperatureOf(int record) {
  const double depth = DepthOf(record);
  return 4 + 20 / (1 + std::exp((depth - 150) / 20)) + 0.05 * std::sin(record * 0.1);
}

struct LiveDrop {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CTableDataSet drop{"Drop 1"};
  std::vector<std::unique_ptr<CGraphGeneratorDisplay>> displays;
  std::vector<std::unique_ptr<TGraphGeneratorFrame>> frames;
  QMdiArea area;
  std::unique_ptr<CVerudUvizezDisplayFactory> tableFactory;
  std::vector<std::shared_ptr<CDisplay>> tables;
  int records = 0;

  ~LiveDrop() {
    for (auto& table : tables) table->DestroyWindow();
    QApplication::processEvents();
    UnregisterDisplayScreens();
    CScreenRegistry::Clear();
  }
  explicit LiveDrop(int count) {
    area.resize(900, 700);
    area.show();
    RegisterFrameworkScreens(&area);
    RegisterDisplayScreens();
    for (int i = 0; i < count; ++i) AddRecord();
    manager.Add(&drop);
    for (int g = 0; g < kGraphs; ++g) {
      auto display = std::make_unique<CGraphGeneratorDisplay>(&manager, &factory);
      auto profile = std::make_shared<CProfile>(&factory);
      profile->GetConfiguration().SetVerticalData(DataId::Depth);
      profile->GetConfiguration().SetVerticalMaximum(4000);
      display->AddProfile(profile);
      display->SetCurrentDataSet(drop.GetId());
      auto frame = std::make_unique<TGraphGeneratorFrame>(display.get(), &manager);
      frame->resize(651, 679);
      frame->move(20 * g, 10 * g);
      frame->show();
      displays.push_back(std::move(display));
      frames.push_back(std::move(frame));
    }
    tableFactory = std::make_unique<CVerudUvizezDisplayFactory>(&manager);
    for (int t = 0; t < 2; ++t) {
      auto table = tableFactory->CreateByTypeId(2003);
      if (!table) continue;
      table->SetName(t == 0 ? "Table 1" : "Table 2");
      table->Show();
      tables.push_back(table);
    }
    QApplication::processEvents();
    // The cursor rests over the first graph's plot.
    QCursor::setPos(frames[0]->PaintBox->mapToGlobal(QPoint(300, 250)));
    for (auto& frame : frames) frame->RefreshAll();
    QApplication::processEvents();
  }
  void AddRecord() {
    drop.AddRecord(records * 0.1, {{DataId::Depth, DepthOf(records)}, {DataId::Temperature, TemperatureOf(records)}});
    ++records;
  }
};

void Tick(benchmark::State& state, bool withTables) {
  LiveDrop live(static_cast<int>(state.range(0)));
  if (live.tables.size() != 2) state.SkipWithError("the tables did not open");
  for (auto _ : state) {
    for (int i = 0; i < kRecordsPerTick; ++i) live.AddRecord();
    for (auto& frame : live.frames) frame->OnDataSetUpdated(live.drop.GetId());
    if (withTables)
      for (auto& table : live.tables) table->OnDataSetUpdated(live.drop.GetId());
    QApplication::processEvents();
  }
}

void BM_LiveTick(benchmark::State& state) { Tick(state, true); }
void BM_LiveTickGraphs(benchmark::State& state) { Tick(state, false); }

// The bare program: the same pictures, the new segments as one polyline per plot, three status lines.
struct BareDrop {
  std::vector<double> depth, temperature;
  std::vector<QImage> plots, statuses;
  int records = 0;

  explicit BareDrop(int count) {
    for (int i = 0; i < count; ++i) AddRecord();
    for (int g = 0; g < kGraphs; ++g) {
      plots.emplace_back(651, 624, QImage::Format_RGB32);
      plots.back().fill(Qt::white);
      statuses.emplace_back(651, 42, QImage::Format_RGB32);
    }
  }
  void AddRecord() {
    depth.push_back(DepthOf(records));
    temperature.push_back(TemperatureOf(records));
    ++records;
  }
};

void BM_BareLiveTickGraphs(benchmark::State& state) {
  BareDrop bare(static_cast<int>(state.range(0)));
  QFont bold(QStringLiteral("Tahoma"));
  bold.setPixelSize(11);
  bold.setBold(true);
  char text[3][128];
  for (auto _ : state) {
    const int first = bare.records - 1;
    for (int i = 0; i < kRecordsPerTick; ++i) bare.AddRecord();
    QPointF points[kRecordsPerTick + 1];
    for (int i = 0; i <= kRecordsPerTick; ++i) {
      const int r = first + i;
      points[i] = QPointF(66 + (bare.temperature[r] + 2) * 10, 10 + bare.depth[r] / 4000 * 557);
    }
    std::snprintf(text[0], sizeof text[0], "Cursor: 10.00 deg C  100.0 m");
    std::snprintf(text[1], sizeof text[1], "Last Value: %.2f deg C  %.1f m", bare.temperature.back(), bare.depth.back());
    std::snprintf(text[2], sizeof text[2], "Closest Value: %.2f deg C  %.1f m", bare.temperature[1000], bare.depth[1000]);
    for (int g = 0; g < kGraphs; ++g) {
      {
        QPainter p(&bare.plots[g]);
        p.setPen(QPen(Qt::blue, 0));
        p.drawPolyline(points, kRecordsPerTick + 1);
      }
      QPainter s(&bare.statuses[g]);
      s.fillRect(bare.statuses[g].rect(), Qt::lightGray);
      s.setFont(bold);
      for (int line = 0; line < 3; ++line) s.drawText(2, 12 + 13 * line, QString::fromLatin1(text[line]));
    }
    benchmark::DoNotOptimize(bare.plots[0].constBits());
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(3000)->Arg(18000)->Arg(36000)->Iterations(kTicks)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_LiveTick)->Apply(Sizes);
BENCHMARK(BM_LiveTickGraphs)->Apply(Sizes);
BENCHMARK(BM_BareLiveTickGraphs)->Apply(Sizes);

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
