// Frames per second through the XCTD processing of a ship-launched probe in its data phase: each frame checked,
// converted to conductivity and temperature, launched, passed through the running median (51 records) and
// the running mean (15 records) and given salinity, sound velocity and density, for a 15-minute drop. A probe
// sends 25 frames a second: the rate divided by 25 is the multiple of real time.
//
// Beside it the bare program: the least work that gives the same records, field for field and bit for bit —
// one pass over the frames with the same conversion and seawater functions, the medians from sorted arrays,
// the means summed over their rings in slot order, no queues. Before timing, every field of every record is
// compared with the processing's (a difference is reported as an error). Compare with
// tools/benchmarks/ratios.py.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/invalid_value.h"
#include "probes/probe_configuration.h"
#include "probes/seawater.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"
#include "probes/xctd/probe_xctdtsk_frame_sync.h"
#include "probes/xctd/probe_xctdtsk_processing.h"
#include "probes/xctd/probe_xctdtsk_record.h"

namespace {

constexpr std::size_t kFrames = 25 * 60 * 15 - 100;

// Water from the first frame (conductivity count about 2048), a cooling profile with a little noise.
const std::vector<std::uint32_t>& Frames() {
  static const std::vector<std::uint32_t> frames = [] {
    std::vector<std::uint32_t> words;
    for (std::size_t i = 0; i < kFrames; ++i) {
      const auto c = static_cast<std::uint32_t>(2048 + 40 * std::sin(static_cast<double>(i) / 900.0) + (i * 7) % 5);
      const auto t = static_cast<std::uint32_t>(2600 - static_cast<double>(i) / 30.0 + (i * 13) % 7);
      const std::uint32_t w = 0x80000000u | ((c & 0xFFFu) << 18) | ((t & 0xFFFu) << 6);
      words.push_back(w | XCTDTSKFrame::ComputeCRC(w));
    }
    return words;
  }();
  return frames;
}

struct Configured {
  CXCTDTSK01ProbeConfiguration configuration;
  Configured() { configuration.SetCustomTerminalDepth(kNoTerminationDepth); }
};

void Run(CXCTDTSKProcessing& processing) {
  for (std::uint32_t w : Frames()) processing.AddFrameWord(w);
  processing.TerminateAtLastRecord();
}

void BM_XCTDFrames(benchmark::State& state) {
  Configured c;
  for (auto _ : state) {
    CXCTDTSKProcessing processing(&c.configuration, CXCTDTSKProcessing::Data);
    Run(processing);
    benchmark::DoNotOptimize(processing.GetRecordList().data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFrames));
}

// ---- The bare program

struct BareXCTDRecord {
  std::int32_t frameIndex = -1, dropFrame = -1;
  std::uint32_t rawFrame = CXCTDTSKRecord::kNoFrame;
  std::int32_t conductivityCount = -1, temperatureCount = -1;
  double acquisitionTime = InvalidValue, dropTime = InvalidValue, depth = InvalidValue;
  double temperature = InvalidValue, temperatureNoiseReduced = InvalidValue, temperatureAveraged = InvalidValue;
  double conductivity = InvalidValue, conductivityNoiseReduced = InvalidValue, conductivityAveraged = InvalidValue;
  double soundVelocity = InvalidValue, soundVelocityAveraged = InvalidValue, salinity = InvalidValue;
  double salinityAveraged = InvalidValue, density = InvalidValue, densityAveraged = InvalidValue;
};

// A ring of 2k slots: its valid values kept sorted (for the median) or summed in slot order (for the mean).
struct BareRing {
  std::vector<double> ring, sorted;
  std::size_t next = 0;
  explicit BareRing(unsigned n) : ring(n + n % 2, InvalidValue) { sorted.reserve(ring.size()); }
  void Add(double v, bool keepSorted) {
    double& slot = ring[next];
    if (keepSorted) {
      if (slot != InvalidValue) sorted.erase(std::lower_bound(sorted.begin(), sorted.end(), slot));
      if (v != InvalidValue) sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), v), v);
    }
    slot = v;
    next = next + 1 == ring.size() ? 0 : next + 1;
  }
  double Median() const { return sorted.empty() ? InvalidValue : sorted[sorted.size() / 2]; }
  double Mean() const {
    double sum = 0;
    std::size_t count = 0;
    for (double v : ring) {
      if (v == InvalidValue) continue;
      sum = count++ == 0 ? v : sum + v;
    }
    return count == 0 ? InvalidValue : sum / static_cast<double>(count);
  }
};

bool BareMissing(double v) { return v == InvalidValue || v == AlternateInvalidValue; }

void BareDerive(double depth, double t, double c, double& salinity, double& soundVelocity, double& density) {
  if (BareMissing(depth) || BareMissing(t) || BareMissing(c)) return;
  salinity = ComputeSalinityPSS78(t, c, depth);
  if (BareMissing(salinity) || salinity < 0.0) return;
  soundVelocity = ComputeSoundVelocityChenMillero(t, depth, salinity);
  density = ComputeDensityEOS80(t, depth, salinity);
}

// The words as received and as taken (a frame whose check fails is lost), and the records.
struct BareDrop {
  std::vector<std::uint32_t> raw, taken;
  std::vector<BareXCTDRecord> records;
};

void BareProcess(CXCTDTSKProbeConfiguration& c, BareDrop& drop) {
  const std::vector<std::uint32_t>& frames = Frames();
  const std::size_t n = frames.size();
  std::vector<BareXCTDRecord>& out = drop.records;
  out.assign(n, BareXCTDRecord{});
  drop.raw.assign(frames.begin(), frames.end());
  drop.taken.resize(n);
  const double minimumConductivity = c.GetMinimumConductivity();
  const std::size_t noiseLag = c.GetNoiseReductionLag(), averagingLag = c.GetAveragingLag();
  BareRing temperatureMedian(c.GetNoiseReductionWindow()), conductivityMedian(c.GetNoiseReductionWindow());
  BareRing temperatureMean(c.GetAveragingWindow()), conductivityMean(c.GetAveragingWindow());
  std::int64_t launch = -1;
  auto reduce = [&](BareXCTDRecord& r) {
    const double mt = temperatureMedian.Median(), mc = conductivityMedian.Median();
    if (!BareMissing(r.temperature) && !BareMissing(mt) &&
        std::fabs(mt - r.temperature) < CXCTDTSKRecord::TemperatureThreshold(r.depth))
      r.temperatureNoiseReduced = r.temperature;
    if (!BareMissing(r.conductivity) && !BareMissing(mc) &&
        std::fabs(mc - r.conductivity) < CXCTDTSKRecord::ConductivityThreshold(r.depth))
      r.conductivityNoiseReduced = r.conductivity;
    temperatureMean.Add(r.temperatureNoiseReduced, false);
    conductivityMean.Add(r.conductivityNoiseReduced, false);
  };
  auto average = [&](BareXCTDRecord& r) {
    r.temperatureAveraged = temperatureMean.Mean();
    r.conductivityAveraged = conductivityMean.Mean();
    BareDerive(r.depth, r.temperatureNoiseReduced, r.conductivityNoiseReduced, r.salinity, r.soundVelocity, r.density);
    BareDerive(r.depth, r.temperatureAveraged, r.conductivityAveraged, r.salinityAveraged, r.soundVelocityAveraged,
               r.densityAveraged);
  };
  for (std::size_t i = 0; i < n; ++i) {
    BareXCTDRecord& r = out[i];
    const std::uint32_t word = frames[i];
    r.rawFrame = drop.taken[i] = XCTDTSKFrame::IsValidFrame(word) ? word : 0u;
    r.frameIndex = static_cast<std::int32_t>(i);
    r.acquisitionTime = FramesToSeconds(static_cast<std::int64_t>(i), c);
    if (r.rawFrame != 0) {
      r.conductivityCount = ConductivityCountOf(r.rawFrame);
      r.temperatureCount = TemperatureCountOf(r.rawFrame);
      r.conductivity = ConductivityFromCount(r.conductivityCount, c);
      r.temperature = TemperatureFromCount(r.temperatureCount, c);
    }
    if (launch == -1 && !BareMissing(r.conductivity) && minimumConductivity <= r.conductivity)
      launch = static_cast<std::int64_t>(i);
    if (launch != -1) {
      r.dropFrame = static_cast<std::int32_t>(static_cast<std::int64_t>(i) - launch);
      r.dropTime = FramesToSeconds(r.dropFrame, c);
      r.depth = DepthFromTime(r.dropTime, c);
    }
    temperatureMedian.Add(r.temperature, true);
    conductivityMedian.Add(r.conductivity, true);
    if (i + 1 < noiseLag) continue;
    reduce(out[i + 1 - noiseLag]);
    if (i + 2 < noiseLag + averagingLag) continue;
    average(out[i + 2 - noiseLag - averagingLag]);
  }
  // The end: the records still waiting for their median, then those waiting for their mean.
  const std::size_t reduced = n + 1 >= noiseLag ? n + 1 - noiseLag : 0;
  const std::size_t averaged = n + 2 >= noiseLag + averagingLag ? n + 2 - noiseLag - averagingLag : 0;
  for (std::size_t j = reduced; j < n; ++j) reduce(out[j]);
  for (std::size_t j = averaged; j < n; ++j) average(out[j]);
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool SameRecords(const CXCTDTSKProcessing::Records& records, const std::vector<BareXCTDRecord>& bare) {
  if (records.size() != bare.size()) return false;
  for (std::size_t i = 0; i < bare.size(); ++i) {
    const CXCTDTSKRecord& r = records[i];
    const BareXCTDRecord& b = bare[i];
    if (r.GetFrameIndex() != b.frameIndex || r.GetDropFrame() != b.dropFrame || r.GetRawFrame() != b.rawFrame ||
        r.GetConductivityCount() != b.conductivityCount || r.GetTemperatureCount() != b.temperatureCount ||
        !SameBits(r.GetAcquisitionTime(), b.acquisitionTime) || !SameBits(r.GetDropTime(), b.dropTime) ||
        !SameBits(r.GetDepth(), b.depth) || !SameBits(r.GetTemperature(), b.temperature) ||
        !SameBits(r.GetTemperatureNoiseReduced(), b.temperatureNoiseReduced) ||
        !SameBits(r.GetTemperatureAveraged(), b.temperatureAveraged) || !SameBits(r.GetConductivity(), b.conductivity) ||
        !SameBits(r.GetConductivityNoiseReduced(), b.conductivityNoiseReduced) ||
        !SameBits(r.GetConductivityAveraged(), b.conductivityAveraged) ||
        !SameBits(r.GetSoundVelocity(), b.soundVelocity) ||
        !SameBits(r.GetSoundVelocityAveraged(), b.soundVelocityAveraged) || !SameBits(r.GetSalinity(), b.salinity) ||
        !SameBits(r.GetSalinityAveraged(), b.salinityAveraged) || !SameBits(r.GetDensity(), b.density) ||
        !SameBits(r.GetDensityAveraged(), b.densityAveraged))
      return false;
  }
  return true;
}

void BM_BareXCTDFrames(benchmark::State& state) {
  Configured c;
  {
    CXCTDTSKProcessing processing(&c.configuration, CXCTDTSKProcessing::Data);
    Run(processing);
    BareDrop drop;
    BareProcess(c.configuration, drop);
    if (!SameRecords(processing.GetRecordList(), drop.records) || processing.GetRawWords() != drop.raw ||
        processing.GetSynchronisedFrames() != drop.taken)
      state.SkipWithError("the bare records differ from the processing's");
  }
  for (auto _ : state) {
    BareDrop fresh;  // fresh memory per drop, as the processing's
    fresh.raw.reserve(CXCTDTSKProcessing::kCapacity);
    fresh.taken.reserve(CXCTDTSKProcessing::kCapacity);
    fresh.records.reserve(CXCTDTSKProcessing::kCapacity);
    BareProcess(c.configuration, fresh);
    benchmark::DoNotOptimize(fresh.records.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFrames));
}

}  // namespace

BENCHMARK(BM_XCTDFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXCTDFrames)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
