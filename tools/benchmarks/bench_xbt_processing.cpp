// Records per second through the XBT processing pipeline (launch detection, temperature, median, mean,
// sound velocity and density), live sample by sample and as a reprocessing of a whole drop. A probe
// delivers 10 records a second: the rate divided by 10 is the multiple of real time.
//
// Beside them the bare program: the least work that writes the same records, bit for bit — one pass over
// the samples into one array, the configuration read once, the running median from a sorted array, the
// mean summed over its ring, no queues, and no calibrated chain when the calibration gives no calibrated
// value. Both are timed on warm memory (the heap keeps the pages of the drop before) and, live, on fresh memory
// (every block mapped anew, as in a program's first drop); page faults per drop are reported. Before timing,
// the bare records are compared byte for byte with the processing's (a difference is reported as an error). Compare with tools/benchmarks/ratios.py. BM_XBTPeakDrop100k and
// BM_XBTPeakReprocess100k (run alone, --benchmark_filter=Peak...) process a 100,000-record drop once, the
// second reprocessing it after, for /usr/bin/time to take the peak memory.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_memory.h"

#include "foundation/invalid_value.h"
#include "probes/probe_drop_filters.h"
#include "probes/seawater.h"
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

using bench::FaultCounter;
using bench::UseFreshMemory;

// One live drop, sample by sample; apart, so that its instructions can be counted (instructions.sh).
[[gnu::noinline]] std::uint32_t LiveDrop(const std::vector<double>& samples, CXBTProbeConfiguration& configuration) {
  CXBTProcessing processing(&configuration);
  for (double r : samples) processing.AddSample(r);
  processing.TerminateAtLastRecord();
  return processing.GetRecordCount();
}

void LiveSamples(benchmark::State& state, bool fresh) {
  UseFreshMemory(fresh);
  const std::vector<double> samples = Samples();
  Configured c;
  FaultCounter faults(state);
  for (auto _ : state) benchmark::DoNotOptimize(LiveDrop(samples, c.configuration));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples.size()));
}
void BM_XBTLiveSamples(benchmark::State& state) { LiveSamples(state, false); }
void BM_XBTLiveSamplesFresh(benchmark::State& state) { LiveSamples(state, true); }

void BM_XBTReprocess(benchmark::State& state) {
  UseFreshMemory(false);
  const std::vector<double> samples = Samples();
  Configured c;
  CXBTProcessing processing(&c.configuration);
  for (double r : samples) processing.AddSample(r);
  processing.TerminateAtLastRecord();
  FaultCounter faults(state);
  for (auto _ : state) {
    processing.Reprocess();
    benchmark::DoNotOptimize(processing.GetRecordCount());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples.size()));
}

// ---- The bare program

// The record's fields in its own order, written directly (checked against CXBTRecord's bytes).
struct BareXBTRecord {
  std::uint32_t acquisitionIndex;
  std::int32_t dropIndex;
  double acquisitionTime, dropTime, depth, depthIGOSS, depthCustom, resistance, resistanceCal, temperature;
  double temperatureNoiseReduced, temperatureAveraged, temperatureCal, temperatureCalNoiseReduced;
  double temperatureCalAveraged, soundVelocity, soundVelocityAveraged, salinity, density, densityAveraged;
  double storedDepth;
  std::uint64_t flags;  // no sample of the benchmark is lost
};
static_assert(sizeof(BareXBTRecord) == sizeof(CXBTRecord));

// The running median and mean of one temperature: a ring of 2k slots, the valid values of the median ring
// kept sorted (one erase and one insert per record), the mean summed over its ring in slot order (the order
// fixes the bits of the sum; 10 adds).
struct BareChain {
  std::vector<double> medianRing, sorted, meanRing;
  std::size_t medianNext = 0, meanNext = 0, meanValid = 0;
  explicit BareChain(unsigned n) : medianRing(n + n % 2, InvalidValue), meanRing(n + n % 2, InvalidValue) {
    sorted.reserve(medianRing.size());
  }
  void AddToMedian(double v) {
    double& slot = medianRing[medianNext];
    if (slot != InvalidValue) sorted.erase(std::lower_bound(sorted.begin(), sorted.end(), slot));
    if (v != InvalidValue) sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), v), v);
    slot = v;
    medianNext = medianNext + 1 == medianRing.size() ? 0 : medianNext + 1;
  }
  double Median() const { return sorted.empty() ? InvalidValue : sorted[sorted.size() / 2]; }
  void AddToMean(double v) {
    double& slot = meanRing[meanNext];
    meanValid += static_cast<std::size_t>(v != InvalidValue) - static_cast<std::size_t>(slot != InvalidValue);
    slot = v;
    meanNext = meanNext + 1 == meanRing.size() ? 0 : meanNext + 1;
  }
  double Mean() const {
    if (meanValid == 0) return InvalidValue;
    double sum = 0;
    std::size_t count = 0;
    for (double v : meanRing) {
      if (v == InvalidValue) continue;
      sum = count++ == 0 ? v : sum + v;
    }
    return sum / static_cast<double>(count);
  }
};

double BareThermistor(double ohms, double a, double b, double c, double d) {
  const double l = std::log(ohms);
  return 1.0 / (a + b * l + c * l * l + d * l * l * l) - 273.15;
}

// The least work that writes the processing's records: one pass, the configuration read once, no calibrated
// chain when the calibration leaves every calibrated value invalid.
[[gnu::noinline]] void BareProcess(const std::vector<double>& samples, CXBTProbeConfiguration& c,
                                   std::vector<BareXBTRecord>& out) {
  const std::size_t n = samples.size();
  out.resize(n);
  const double rate = CXBTProbeConfiguration::kSampleRate;
  const double rMin = c.GetMinimumResistance(), rMax = c.GetMaximumResistance();
  const double ka = c.GetThermistorCoefficientA(), kb = c.GetThermistorCoefficientB();
  const double kc = c.GetThermistorCoefficientC(), kd = c.GetThermistorCoefficientD();
  const double ia = c.GetIGOSSCoefficientA(), ib = c.GetIGOSSCoefficientB(), ic = c.GetIGOSSCoefficientC();
  const double sa = c.GetStandardCoefficientA(), sb = c.GetStandardCoefficientB(), sc = c.GetStandardCoefficientC();
  const double fa = c.GetFallRateCoefficientA(), fb = c.GetFallRateCoefficientB(), fc = c.GetFallRateCoefficientC();
  const double threshold = c.GetNoiseThreshold(), salinity = c.GetSalinity();
  auto inRange = [&](double r) { return r != InvalidValue && r != AlternateInvalidValue && rMin <= r && r <= rMax; };
  // The calibrated resistance is the resistance times one factor, or never computed.
  const double tcal = c.GetTemperatureCalibrationB(), rcal = c.GetResistanceCalibrationB();
  const double row = std::floor(tcal * 100.0 + 0.5);
  const bool calibrated = inRange(rcal) && tcal != InvalidValue && row >= 1495 && row <= 1505;
  static constexpr double kNominal[] = {7873.46797,  7869.802672, 7866.139302, 7862.477861, 7858.818346, 7855.160757,
                                        7851.505093, 7847.851352, 7844.199533, 7840.549636, 7836.901659};
  const double nominal = calibrated ? kNominal[static_cast<int>(row) - 1495] : 0.0;

  std::size_t launch = n, run = 0;
  for (std::size_t i = 0; i < n && launch == n; ++i) {
    run = inRange(samples[i]) ? run + 1 : 0;
    if (run == c.GetLaunchRecordCount() + 1) launch = i + 1 - run + c.GetLaunchOffset();
  }
  const std::size_t lag = c.GetAveragingLag();
  BareChain plain(c.GetAveragingWindow()), cal(c.GetAveragingWindow());
  auto reduce = [&](std::size_t j) {
    BareXBTRecord& r = out[j];
    const double m = plain.Median();
    if (r.temperature != InvalidValue && r.temperature != AlternateInvalidValue &&
        std::fabs(m - r.temperature) < threshold)
      r.temperatureNoiseReduced = r.temperature;
    plain.AddToMean(r.temperatureNoiseReduced);
    if (!calibrated) return;
    const double mc = cal.Median();
    if (r.temperatureCal != InvalidValue && r.temperatureCal != AlternateInvalidValue &&
        std::fabs(mc - r.temperatureCal) < threshold)
      r.temperatureCalNoiseReduced = r.temperatureCal;
    cal.AddToMean(r.temperatureCalNoiseReduced);
  };
  auto valid = [](double v) { return v != InvalidValue && v != AlternateInvalidValue; };
  auto average = [&](std::size_t j) {
    BareXBTRecord& r = out[j];
    r.temperatureAveraged = plain.Mean();
    if (calibrated) r.temperatureCalAveraged = cal.Mean();
    if (!valid(r.depthCustom)) return;
    if (valid(r.temperatureNoiseReduced)) {
      r.salinity = salinity;
      r.soundVelocity = ComputeSoundVelocityChenMillero(r.temperatureNoiseReduced, r.depthCustom, salinity);
      r.density = ComputeDensityEOS80(r.temperatureNoiseReduced, r.depthCustom, salinity);
    }
    if (valid(r.temperatureAveraged)) {
      r.salinity = salinity;
      r.soundVelocityAveraged = ComputeSoundVelocityChenMillero(r.temperatureAveraged, r.depthCustom, salinity);
      r.densityAveraged = ComputeDensityEOS80(r.temperatureAveraged, r.depthCustom, salinity);
    }
  };
  constexpr double X = InvalidValue;
  for (std::size_t i = 0; i < n; ++i) {
    const double resistance = samples[i];
    BareXBTRecord& r = out[i];
    r = BareXBTRecord{static_cast<std::uint32_t>(i),
                      -1,
                      static_cast<double>(static_cast<std::uint32_t>(i)) / rate,
                      X, X, X, X, resistance, X, X, X, X, X, X, X, X, X, X, X, X, X, 0};
    if (i < launch) continue;
    const std::size_t k = i - launch;  // records launched before this one
    r.dropIndex = static_cast<std::int32_t>(k);
    r.dropTime = static_cast<double>(r.dropIndex) / rate;
    const double t = r.dropTime;
    r.depth = sa + sb * t + sc * t * t;
    r.depthIGOSS = ia + ib * t + ic * t * t;
    r.depthCustom = fa + fb * t + fc * t * t;
    if (inRange(resistance)) {
      r.temperature = BareThermistor(resistance, ka, kb, kc, kd);
      if (calibrated) {
        r.resistanceCal = resistance * nominal / rcal;
        r.temperatureCal = BareThermistor(r.resistanceCal, ka, kb, kc, kd);
      }
    }
    plain.AddToMedian(r.temperature);
    if (calibrated) cal.AddToMedian(r.temperatureCal);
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
}

std::vector<BareXBTRecord> BareProcess(const std::vector<double>& samples, CXBTProbeConfiguration& c) {
  std::vector<BareXBTRecord> records;
  BareProcess(samples, c, records);
  return records;
}

bool SameRecords(const CXBTProcessing& processing, const std::vector<BareXBTRecord>& bare) {
  const auto& records = processing.GetRecordContainer();
  if (records.size() != bare.size()) return false;
  for (std::size_t i = 0; i < bare.size(); ++i)
    if (std::memcmp(&records[i], &bare[i], sizeof(CXBTRecord)) != 0) return false;
  return true;
}

void BareLiveSamples(benchmark::State& state, bool fresh) {
  UseFreshMemory(fresh);
  const std::vector<double> samples = Samples();
  Configured c;
  {
    CXBTProcessing processing(&c.configuration);
    for (double r : samples) processing.AddSample(r);
    processing.TerminateAtLastRecord();
    if (!SameRecords(processing, BareProcess(samples, c.configuration)))
      state.SkipWithError("the bare records differ from the processing's");
  }
  FaultCounter faults(state);
  for (auto _ : state) benchmark::DoNotOptimize(BareProcess(samples, c.configuration).data());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples.size()));
}
void BM_BareXBTLiveSamples(benchmark::State& state) { BareLiveSamples(state, false); }
void BM_BareXBTLiveSamplesFresh(benchmark::State& state) { BareLiveSamples(state, true); }

// Reprocessing is the same work from the stored resistances, into the same records.
void BM_BareXBTReprocess(benchmark::State& state) {
  UseFreshMemory(false);
  const std::vector<double> samples = Samples();
  Configured c;
  std::vector<BareXBTRecord> stored = BareProcess(samples, c.configuration);
  std::vector<double> resistances;
  FaultCounter faults(state);
  for (auto _ : state) {
    resistances.clear();
    resistances.reserve(stored.size());
    for (const BareXBTRecord& r : stored) resistances.push_back(r.resistance);
    BareProcess(resistances, c.configuration, stored);
    benchmark::DoNotOptimize(stored.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples.size()));
}

// A 100,000-record drop processed live; with reprocessing, then processed anew once.
void PeakDrop(benchmark::State& state, bool reprocess) {
  const std::vector<double> samples = Samples(100000);
  Configured c;
  for (auto _ : state) {
    CXBTProcessing processing(&c.configuration);
    for (double r : samples) processing.AddSample(r);
    processing.TerminateAtLastRecord();
    if (reprocess) processing.Reprocess();
    benchmark::DoNotOptimize(processing.GetRecordCount());
  }
}
void BM_XBTPeakDrop100k(benchmark::State& state) { PeakDrop(state, false); }
void BM_XBTPeakReprocess100k(benchmark::State& state) { PeakDrop(state, true); }

}  // namespace

BENCHMARK(BM_XBTLiveSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXBTLiveSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XBTLiveSamplesFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXBTLiveSamplesFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XBTReprocess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXBTReprocess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XBTPeakDrop100k)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XBTPeakReprocess100k)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
