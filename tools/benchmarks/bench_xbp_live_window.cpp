// BM_XBPLiveWindowTick: the GUI thread's work per one-second tick of a live XBP drop at ten times real time
// (160,000 new samples, 2,000 new rows a tick, awaiting its launch) with its window open, shown and painted,
// after `range(0)` seconds of unit time: the samples' processing ("processing_ms"), the window's new data
// (table rows, read-outs, state line, graph) and the paint that follows ("window_ms"), and a whole refresh
// of the window ("refresh_ms").
//
// BM_XBPLiveWindowRealClock: the program's own arrangement, the simulated unit on a loopback port at
// `range(0)` times real time, the GUI-thread queue driven by the Qt driver in Qt's event loop, and with
// `range(1)` the drop's window open and painted; the figure is the share of the unit's samples the drop
// kept ("kept").
#include <clocale>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include "unit_simulator.h"

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_timing.h"
#include "platform/qt/qt_driver.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "probes/xbp/probe_xbp_drop.h"
#include "probes/xbp/ui/probe_xbp_drop_frame.h"

namespace {

// Two measurements of the same drop window. The tick benchmark has no unit: LiveWindow feeds
// computed samples straight into the drop's processing and then lets the window catch up, so the
// two costs can be timed apart. The real-clock benchmark builds a simulated unit, a device and a
// drop, lets Qt's event loop carry the samples, and compares how far the unit's and the drop's
// counts have moved between the same two moments. There the order matters: the device must be idle
// before the drop starts, and idle again before the window and the connection go.
constexpr int kRate = 16000;
constexpr int kScale = 10;
constexpr int kSamplesPerTick = kRate * kScale;

// A repeatable signal that depends only on the sample's index: a slow swing with a small fast
// ripple, rounded to whole numbers. Index 0 gives g = 2.0 and so -1049; g stays within -1.2 and
// 5.2, so the result stays within -2726 and 629.
double SampleVoltage(std::int64_t i) {
  const double g = 2.0 + 3.0 * std::sin(static_cast<double>(i) / 30000.0) + 0.2 * std::sin(static_cast<double>(i) / 900.0);
  return std::round(g * -524.288);
}

struct LiveWindow {
  LiveWindow() {
    drop = std::dynamic_pointer_cast<CXBPProbeDropAcquisition>(probe.CreateProbeDropAcquisition(&run.application, configuration));
    CXBPProcessing& processing = drop->GetXBPProcessing();
    // One second of zero samples goes in before the waiting state is set; they do not advance
    // next.
    for (int i = 0; i < kRate; ++i) processing.AddVoltage(0.0);
    drop->SetWaitingForLaunchState();
    frame = std::make_unique<TXBPProbeDropAcquisitionFrame>(*drop);
    frame->resize(1000, 700);
    frame->show();
    frame->Refresh();
    QApplication::processEvents();
  }
  void AddTick() {
    CXBPProcessing& processing = drop->GetXBPProcessing();
    // next carries on from tick to tick, so the signal has no jump at a tick's edge.
    for (int i = 0; i < kSamplesPerTick; ++i) processing.AddVoltage(SampleVoltage(next++));
  }
  void WindowTick() {
    frame->OnNewData();
    // Delivers the paint events that the new data has posted, so that painting falls inside the
    // measured window time.
    QApplication::processEvents();
  }

  // Declaration order matters: configuration points into run, and frame refers to the drop, so
  // frame is declared last of these and destroyed first.
  drop_config_test::CTestRun run;
  CProbeDropConfiguration configuration{&run.application};
  CXBPProbeConfiguration probe;
  std::shared_ptr<CXBPProbeDropAcquisition> drop;
  std::unique_ptr<TXBPProbeDropAcquisitionFrame> frame;
  std::int64_t next = 0;
};

void BM_XBPLiveWindowTick(benchmark::State& state) {
  LiveWindow live;
  const int heldSeconds = static_cast<int>(state.range(0));
  // Fills the drop in whole ticks of ten unit seconds, 24 of them for 240, with the window
  // following each one as it would live.
  for (int s = 0; s < heldSeconds; s += kScale) {
    live.AddTick();
    live.WindowTick();
  }
  double processing = 0, window = 0, refresh = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    live.AddTick();
    const auto added = std::chrono::steady_clock::now();
    live.WindowTick();
    const auto end = std::chrono::steady_clock::now();
    processing += std::chrono::duration<double>(added - start).count();
    window += std::chrono::duration<double>(end - added).count();
    // Only processing and window time count as the iteration; the refresh below is reported by its
    // counter alone.
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    live.frame->Refresh();
    QApplication::processEvents();
    refresh += std::chrono::duration<double>(std::chrono::steady_clock::now() - end).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["processing_ms"] = 1000 * processing / n;
  state.counters["window_ms"] = 1000 * window / n;
  state.counters["refresh_ms"] = 1000 * refresh / n;
  state.counters["rows"] = static_cast<double>(live.drop->GetXBPProcessing().GetReducedRecordList().size());
}
// The iteration count is fixed because each one lengthens the drop by ten unit seconds: the third
// timed tick of the 240 case starts with 260 seconds of ticks held.
BENCHMARK(BM_XBPLiveWindowTick)->Arg(10)->Arg(60)->Arg(120)->Arg(240)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Qt's event loop turns until predicate() holds or timeoutMs have passed.
bool SpinUntil(const std::function<bool()>& predicate, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // WaitForMoreEvents sleeps until something arrives, so this timer wakes the loop about every 20
  // ms; without it a quiet queue could leave the predicate and the timeout unchecked.
  QTimer beat;
  beat.start(20);
  while (!predicate()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void BM_XBPLiveWindowRealClock(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0));
  for (auto _ : state) {
    ZR40Timing::CScaleGuard timing{1, 5000};
    platform::qt::QtDriver driver;
    drop_config_test::CTestRun run;
    unitsim::SimulatorOptions options;
    options.port = 0;
    options.time_scale = scale;
    options.max_run_seconds = 600;
    unitsim::UnitSimulator sim(options);
    unitsim::Scenario scenario;
    scenario.profile = {{0, 0, 0, 0, 2.0}, {400, 0, 0, 0, 8.0}};
    scenario.launch_delay_seconds = 1.0;
    sim.SetScenario(scenario);
    auto unit = std::make_shared<CZR40Ethernet>(nullptr);
    unit->SetName("Sim unit");
    unit->SetIPAddress("127.0.0.1");
    // Port 0 in the options leaves the choice to the system; Start returns the port the device has
    // to connect to.
    unit->GetEthernetTransport().SetPort(sim.Start());
    run.application.GetDataAcquisitionDeviceStore()->GetManager().AddElement(unit);
    unit->EnableCommunication();
    // The drop finds its device by name and starts on it, so the unit must first have reported its
    // serial number and gone idle.
    SpinUntil([&] { return unit->GetTaskMode() == CZR40Impl::IdleTaskActive && unit->GetInformation().HasSerialNumber(); },
              60000);
    CProbeDropConfiguration configuration(&run.application);
    configuration.SetDeviceName("Sim unit");
    CXBPProbeConfiguration probe;
    auto drop = std::dynamic_pointer_cast<CXBPProbeDropAcquisition>(probe.CreateProbeDropAcquisition(&run.application, configuration));
    // The window opens before the start, so it follows the drop from its first sample.
    if (state.range(1) != 0) {
      auto* frame = new TXBPProbeDropAcquisitionFrame(*drop);
      drop->ShowFrameIn(frame, nullptr);
      frame->resize(1000, 700);
      frame->show();
    }
    drop->StartWithConfiguredDevice();
    auto taken = [&] { return drop->GetXBPProcessing().GetRecordCount(); };
    if (!SpinUntil([&] { return taken() > 0; }, 60000)) {
      state.SkipWithError("no sample reached the drop");
      break;
    }
    if (state.range(3) != 0) drop->StartDropManually();
    // The baselines are taken once samples flow, which keeps the connection and start-up out of
    // the figures.
    const std::uint64_t unitStart = sim.RecordCount();
    const std::uint64_t first = taken();
    const std::uint64_t lostBefore = drop->GetInformation().GetLostRecordCount();
    const auto start = std::chrono::steady_clock::now();
    // For 25 unit seconds the goal is 400,000 more samples; at ten times real time that should
    // take 2.5 s, and the limit is 22.5 s.
    SpinUntil([&] { return sim.RecordCount() >= unitStart + static_cast<std::uint64_t>(state.range(2) * kRate); },
              static_cast<int>(1000.0 * static_cast<double>(state.range(2)) / scale + 20000));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Uses the unit's actual count, not the goal, since the unit runs on until the loop notices.
    const double written = static_cast<double>(sim.RecordCount() - unitStart);
    const double lost = static_cast<double>(drop->GetInformation().GetLostRecordCount() - lostBefore);
    // Lost records also hold places in the record count, so they are taken off: 398,000 new
    // records with 2,000 lost out of 400,000 written gives 396,000, a kept share of 0.99.
    const double kept = static_cast<double>(taken() - first) - lost;
    state.SetIterationTime(seconds);
    state.counters["kept"] = written > 0 ? kept / written : 0;
    state.counters["lost_told"] = lost;
    state.counters["rows"] = static_cast<double>(drop->GetXBPProcessing().GetReducedRecordList().size());
    // Read before the drop is terminated below, so it tells whether the drop was still running
    // when the measurement ended.
    state.counters["active"] = drop->IsActive() ? 1 : 0;
    if (drop->IsActive()) drop->TerminateByOperator();
    SpinUntil([&] { return unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }, 20000);
    drop->DestroyWindow();
    unit->DisableCommunication();
    // The predicate never holds, so this simply turns the event loop for 200 ms to let the
    // remaining events run before the objects are destroyed.
    SpinUntil([] { return false; }, 200);
  }
}
// The arguments are the unit's speed, window open or not, unit seconds to measure, and whether to
// launch the drop by hand.
BENCHMARK(BM_XBPLiveWindowRealClock)->Args({10, 0, 25, 1})->Args({10, 1, 25, 1})->Args({10, 0, 120, 0})->Args({10, 1, 120, 0})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede QApplication, which picks its platform plugin when constructed; a value already
  // set is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // Comes after QApplication, whose constructor takes the locale from the environment on Unix and
  // would undo it.
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
