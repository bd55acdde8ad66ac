// Records per second through the XBT processing pipeline (launch detection, temperature, median, mean,
// sound velocity and density), live sample by sample and as a reprocessing of a whole drop. A probe
// delivers 10 records a second: the rate divided by 10 is the multiple of real time.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbt/probe_xbt_processing.h"

namespace {

// A 30-minute drop without termination: 20 samples in the air, then a cooling profile with a little
// noise (thermistor resistances in ohms).
std::vector<double> Samples() {
  std::vector<double> samples;
  const std::size_t n = 18000;
  for (std::size_t i = 0; i < n; ++i) {
    if (i < 20) {
      samples.push_back(1.0e6);
      continue;
    }
    const double l = 8.97 + 0.3 * static_cast<double>(i) / n + 0.0005 * std::sin(static_cast<double>(i) * 1.7);
    samples.push_back(std::exp(l));
  }
  return samples;
}

void BM_XBTLiveSamples(benchmark::State& state) {
  const std::vector<double> samples = Samples();
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  configuration.SetCustomTerminalDepth(kNoTerminationDepth);
  for (auto _ : state) {
    CXBTProcessing processing(&configuration);
    for (double r : samples) processing.AddSample(r);
    processing.TerminateAtLastRecord();
    benchmark::DoNotOptimize(processing.GetRecordCount());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples.size()));
}

void BM_XBTReprocess(benchmark::State& state) {
  const std::vector<double> samples = Samples();
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  configuration.SetCustomTerminalDepth(kNoTerminationDepth);
  CXBTProcessing processing(&configuration);
  for (double r : samples) processing.AddSample(r);
  processing.TerminateAtLastRecord();
  for (auto _ : state) {
    processing.Reprocess();
    benchmark::DoNotOptimize(processing.GetRecordCount());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples.size()));
}

BENCHMARK(BM_XBTLiveSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XBTReprocess)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
