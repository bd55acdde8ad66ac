// Records per second through the XBT processing pipeline (launch detection, temperature, median, mean,
// sound velocity and density), live sample by sample and as a reprocessing of a whole drop. A probe
// delivers 10 records a second: the rate divided by 10 is the multiple of real time.
//
// Beside them the bare program of the same work: the records in one array, the running median in a
// sorted array, the mean summed over its window, the same lags, no queues. Before timing, its records are
// checked bit for bit against the processing's (a difference is reported as an error). Compare with
// tools/benchmarks/ratios.py. BM_XBTPeak100k (run alone, --benchmark_filter=Peak) processes and
// reprocesses a 100,000-record drop once, for /usr/bin/time -v to take the peak memory.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/invalid_value.h"
#include "probes/probe_drop_filters.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbt/probe_xbt_processing.h"

namespace {

// A drop without termination: 20 samples in the air, then a cooling profile with a little noise
// (thermistor resistances in ohms). 18,000 samples are a 30-minute drop.
std::vector<double> Samples(std::size_t n = 18000) {
  std::vector<double> samples;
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

struct Configured {
  CXBTModelProbeConfiguration configuration{XBTModels::T7};
  Configured() { configuration.SetCustomTerminalDepth(kNoTerminationDepth); }
};

void BM_XBTLiveSamples(benchmark::State& state) {
  const std::vector<double> samples = Samples();
  Configured c;
  for (auto _ : state) {
    CXBTProcessing processing(&c.configuration);
    for (double r : samples) processing.AddSample(r);
    processing.TerminateAtLastRecord();
    benchmark::DoNotOptimize(processing.GetRecordCount());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples.size()));
}

void BM_XBTReprocess(benchmark::State& state) {
  const std::vector<double> samples = Samples();
  Configured c;
  CXBTProcessing processing(&c.configuration);
  for (double r : samples) processing.AddSample(r);
  processing.TerminateAtLastRecord();
  for (auto _ : state) {
    processing.Reprocess();
    benchmark::DoNotOptimize(processing.GetRecordCount());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples.size()));
}

// ---- The bare program

// A window of 2k slots: the mean of its valid values summed in slot order, the upper median of them
// from a sorted array.
struct BareWindow {
  std::vector<double> slots, sorted;
  std::size_t next = 0, valid = 0;
  explicit BareWindow(unsigned n) : slots(n + n % 2, InvalidValue) {}
  void Add(double v) {
    double& slot = slots[next];
    if (slot != InvalidValue) {
      sorted.erase(std::lower_bound(sorted.begin(), sorted.end(), slot));
      --valid;
    }
    if (v != InvalidValue) {
      sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), v), v);
      ++valid;
    }
    slot = v;
    next = next + 1 == slots.size() ? 0 : next + 1;
  }
  double Median() const { return sorted.empty() ? InvalidValue : sorted[sorted.size() / 2]; }
  double Mean() const {
    if (valid == 0) return InvalidValue;
    double sum = 0;
    std::size_t count = 0;
    for (double v : slots) {
      if (v == InvalidValue) continue;
      sum = count++ == 0 ? v : sum + v;
    }
    return sum / static_cast<double>(count);
  }
};

// The record takes its averaged values from a filter: one of two slots holding the one value gives it
// back exactly.
struct Carrier {
  CAveragingBasic value;
  Carrier() { value.SetWindowSize(2); }
  const CAveragingBasic& Of(double v) {
    value.Reset();
    value.AddValue(v);
    return value;
  }
};

std::vector<CXBTRecord> BareProcess(const std::vector<double>& samples, CXBTProbeConfiguration& c) {
  const std::size_t n = samples.size();
  std::vector<CXBTRecord> records(n);
  // The launch: the first sample of a run of valid ones as long as the launch check asks, plus the offset.
  std::size_t launch = n, run = 0;
  for (std::size_t i = 0; i < n && launch == n; ++i) {
    run = CXBTRecord::IsResistanceValueInRange(samples[i], c) ? run + 1 : 0;
    if (run == c.GetLaunchRecordCount() + 1) launch = i + 1 - run + c.GetLaunchOffset();
  }
  const std::size_t lag = c.GetAveragingLag();
  BareWindow median(c.GetAveragingWindow()), medianCal(c.GetAveragingWindow());
  BareWindow mean(c.GetAveragingWindow()), meanCal(c.GetAveragingWindow());
  auto reduce = [&](std::size_t j) {
    CXBTRecord& r = records[j];
    r.ApplyNoiseReduction(median.Median(), c);
    r.ApplyNoiseReductionCal(medianCal.Median(), c);
    mean.Add(r.GetTemperatureNoiseReduced());
    meanCal.Add(r.GetTemperatureCalNoiseReduced());
  };
  Carrier carrier;
  auto average = [&](std::size_t j) {
    CXBTRecord& r = records[j];
    r.SetTemperatureAveraged(carrier.Of(mean.Mean()));
    r.SetTemperatureCalAveraged(carrier.Of(meanCal.Mean()));
    r.ComputeSoundVelocityAndDensity(c);
  };
  for (std::size_t i = 0; i < n; ++i) {
    CXBTRecord& r = records[i];
    r = CXBTRecord(samples[i]);
    r.SetAcquisitionIndex(static_cast<std::uint32_t>(i), c);
    if (i < launch) continue;
    r.SetDropIndex(static_cast<std::int32_t>(i - launch), c);
    r.ComputeTemperature(c);
    r.ComputeCalibratedValues(c);
    median.Add(r.GetTemperature());
    medianCal.Add(r.GetTemperatureCal());
    const std::size_t k = i - launch;  // records launched before this one
    if (k + 1 <= lag) continue;
    reduce(i - lag);
    if (k + 1 <= 2 * lag) continue;
    average(i - 2 * lag);
  }
  // The end of the drop: the records still waiting for their median, then those waiting for their mean.
  const std::size_t launched = n > launch ? n - launch : 0;
  const std::size_t reduced = launched > lag ? launched - lag : 0;
  const std::size_t averaged = reduced > lag ? reduced - lag : 0;
  for (std::size_t j = launch + reduced; j < n; ++j) reduce(j);
  for (std::size_t j = launch + averaged; j < n; ++j) average(j);
  return records;
}

bool SameRecords(const CXBTProcessing& processing, const std::vector<CXBTRecord>& bare) {
  const auto& records = processing.GetRecordContainer();
  if (records.size() != bare.size()) return false;
  for (std::size_t i = 0; i < bare.size(); ++i)
    if (std::memcmp(&records[i], &bare[i], sizeof(CXBTRecord)) != 0) return false;
  return true;
}

void BM_BareXBTLiveSamples(benchmark::State& state) {
  const std::vector<double> samples = Samples();
  Configured c;
  {
    CXBTProcessing processing(&c.configuration);
    for (double r : samples) processing.AddSample(r);
    processing.TerminateAtLastRecord();
    if (!SameRecords(processing, BareProcess(samples, c.configuration)))
      state.SkipWithError("the bare records differ from the processing's");
  }
  for (auto _ : state) benchmark::DoNotOptimize(BareProcess(samples, c.configuration).data());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples.size()));
}

// Reprocessing is the same work from the stored resistances.
void BM_BareXBTReprocess(benchmark::State& state) {
  const std::vector<double> samples = Samples();
  Configured c;
  std::vector<CXBTRecord> stored = BareProcess(samples, c.configuration);
  for (auto _ : state) {
    std::vector<double> resistances;
    resistances.reserve(stored.size());
    for (const CXBTRecord& r : stored) resistances.push_back(r.GetResistance());
    stored = BareProcess(resistances, c.configuration);
    benchmark::DoNotOptimize(stored.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples.size()));
}

void BM_XBTPeak100k(benchmark::State& state) {
  const std::vector<double> samples = Samples(100000);
  Configured c;
  for (auto _ : state) {
    CXBTProcessing processing(&c.configuration);
    for (double r : samples) processing.AddSample(r);
    processing.TerminateAtLastRecord();
    processing.Reprocess();
    benchmark::DoNotOptimize(processing.GetRecordCount());
  }
}

}  // namespace

BENCHMARK(BM_XBTLiveSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXBTLiveSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XBTReprocess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXBTReprocess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XBTPeak100k)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
