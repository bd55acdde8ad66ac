// The whole program (its main window, the XBP drop's live view with its graph and table, offscreen) against
// the simulated unit (the example scenario) running at `range(0)` times real time whatever the program does,
// as the operator's simulated unit does: an XBP drop started as the toolbar starts it, launched at once when
// `range(2)`, for `range(1)` seconds of the unit's time. With `range(3)` the GUI thread stalls once for that
// many milliseconds 8 s into the drop, as a modal moment or a slow paint makes it: the samples of the stall
// beyond the host ring are lost, and the drop must take all the others again at once.
// Figures: the share of the unit's samples the drop holds with a measurement ("kept"), the samples it was
// told were lost ("lost_told"), and the unit's pace ("unit_x_real_time").
#include <clocale>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include "platform/qt/guarded_application.h"
#include <QComboBox>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_timing.h"
#include "app/app_fakes.h"
#include "app/ui/app_entry.h"
#include "app/ui/veruduvizez_mainform.h"
#include "probes/xbp/probe_xbp_drop.h"
#include "support/ui/program_run_unit.h"
#include "unit_simulator.h"

namespace {

constexpr double kRate = 16000.0;
QApplication* gApplication = nullptr;

void BM_XBPProgramRun(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0));
  for (auto _ : state) {
    app_test::UseFreshDocumentsFolder();
    ZR40Timing::CScaleGuard timing{1, 30000};
    unitsim::SimulatorOptions options;
    options.port = 0;
    options.time_scale = scale;
    options.max_run_seconds = 300;
    unitsim::UnitSimulator sim(options);
    sim.SetScenario(unitsim::LoadScenarioFile(PELAGON_SOURCE_DIR "/tools/unit-simulator/example.scenario"));
    const std::uint16_t port = sim.Start();
    std::shared_ptr<CZR40Ethernet> unit;
    CXBPProbeDropAcquisition* drop = nullptr;
    std::uint64_t unitStart = 0, first = 0, lostBefore = 0;
    double kept = 0, lost = 0, seconds = 0, unitSeconds = 0;
    bool done = false;
    std::chrono::steady_clock::time_point start;
    CProgramRun hooks;
    hooks.afterStartup = [&](CVerudUvizezApplication& application) {
      // The sensitivity dialog would wait for the operator: it is accepted with the sensitivity it holds.
      CXBPProbeConfiguration::SetCalibrationEditor([](CXBPProbeConfiguration&) { return true; });
      unit = program_run_test::AddSimulatedUnit(application, port);
    };
    hooks.beforeLoop = [&](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
      form.resize(1280, 860);
      auto* poll = new QTimer(&form);
      auto polls = std::make_shared<int>(0);
      QObject::connect(poll, &QTimer::timeout, &form, [&, polls] {
        if (done) return;
        if (++*polls > 6000) {
          std::fprintf(stderr, "gave up: %s, unit mode %d, serial %d, sim connections %d\n", drop ? "the drop ran on" : "no drop", static_cast<int>(unit->GetTaskMode()), unit->GetInformation().HasSerialNumber() ? 1 : 0, sim.Connections());
          form.close();
          return;
        }
        if (!drop) {
          if (unit->GetTaskMode() != CZR40Impl::IdleTaskActive || !unit->GetInformation().HasSerialNumber()) return;
          // As the toolbar's start does, without the drop information dialog that would wait for the operator.
          dynamic_cast<CVerudUvizezApplicationImpl&>(application).StartProbeDrop("XBP", "Sim unit", false);
          CDataSetManager* drops = application.GetDataSetManager();
          if (drops->GetDataSetCount() == 1) drop = dynamic_cast<CXBPProbeDropAcquisition*>(drops->GetDataSetAt(0));
          if (!drop) {
            std::fprintf(stderr, "no XBP drop started: %d drops, configuration \"%s\" of %d, device \"%s\"\n",
                         drops->GetDataSetCount(), form.ComboBoxProbeConfigurations->currentText().toStdString().c_str(),
                         form.ComboBoxProbeConfigurations->count(), form.ComboBoxDevices->currentText().toStdString().c_str());
            for (int i = 0; i < form.ComboBoxProbeConfigurations->count(); ++i)
              std::fprintf(stderr, "  probe configuration %s\n", form.ComboBoxProbeConfigurations->itemText(i).toStdString().c_str());
            form.close();
          }
          return;
        }
        const std::uint64_t taken = drop->GetXBPProcessing().GetRecordCount();
        if (unitStart == 0) {
          if (taken == 0) return;
          if (state.range(2) != 0) drop->StartDropManually();
          unitStart = sim.RecordCount();
          first = taken;
          lostBefore = drop->GetInformation().GetLostRecordCount();
          start = std::chrono::steady_clock::now();
          // One stall of the GUI thread, as a modal moment or a slow paint makes, some way into the drop.
          if (state.range(3) > 0)
            QTimer::singleShot(8000, &form, [&state] {
              std::this_thread::sleep_for(std::chrono::milliseconds(state.range(3)));
            });
          return;
        }
        if (sim.RecordCount() < unitStart + static_cast<std::uint64_t>(state.range(1) * kRate) && drop->IsActive()) return;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double written = static_cast<double>(sim.RecordCount() - unitStart);
        unitSeconds = written / kRate;
        lost = drop->GetInformation().GetLostRecordCount() - lostBefore;
        // The samples the drop holds with a measurement: the places of lost ones hold none.
        const auto& records = drop->GetXBPProcessing().GetRecordList();
        double measured = 0;
        for (std::size_t i = first; i < records.size(); ++i) measured += CXBPRecord::IsMissing(records[i].GetVoltage()) ? 0 : 1;
        kept = written > 0 ? measured / written : 0;
        done = true;
        if (drop->IsActive()) drop->TerminateByOperator();
        unit->DisableCommunication();
        form.close();
      });
      poll->start(20);
    };
    RunPelagon(*gApplication, {"Pelagon"}, hooks);
    state.SetIterationTime(seconds > 0 ? seconds : 1);
    state.counters["kept"] = kept;
    state.counters["lost_told"] = lost;
    state.counters["unit_x_real_time"] = seconds > 0 ? unitSeconds / seconds : 0;
    if (!done) state.SkipWithError("the drop did not run its 25 s");
  }
}
BENCHMARK(BM_XBPProgramRun)->Args({10, 25, 1, 0})->Args({10, 200, 0, 0})->Args({10, 200, 0, 300})->Args({10, 200, 0, 1000})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::qt::GuardedApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  gApplication = &application;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
