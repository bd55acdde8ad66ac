// Samples per second through the XBP path of a live drop: each FIFO packet unpacked from its 256 words,
// every sample made a record (acquisition and drop times, both depths, deceleration) with every 80th kept
// in the reduced records, up to the terminal depth; and the recomputation of a whole drop after a
// calibration change. The probe delivers 16,000 samples a second: the rate divided by 16,000 is the multiple
// of real time (it must stay above 50 on one core).
//
// Beside them the bare program of the same work: each packet's words decoded (branch-free, as the
// processing decodes them) and the records written into one array reserved for the longest drop. Each is
// timed on two memory conditions: fresh memory for each drop (the pages of the records are touched for the
// first time, as in the first drop of a program: the processing's chunks are mapped anew, the bare's array
// reserved anew) and warm memory (the pages of the drop before are used again: the allocator keeps the
// freed chunks, the bare reuses its array), so that the ratio on warm memory shows the processing's own
// work beside the bare arithmetic. The page faults of one drop are reported as a counter. Before timing,
// the bare records are checked against the processing's, bit for bit (a difference is reported as an
// error). The reprocessing after a change of the sensitivity (every record's deceleration and drop values
// anew, the reduced records taken again) is timed beside a bare one-pass over the same records, on a drop of
// 0.56 M records (to the terminal depth) and of 4.64 M (290 s, no terminal depth reached), checked bit for
// bit the same way. BM_XBPDrop (run alone, --benchmark_filter=XBPDrop)
// makes one drop to the terminal depth, for /usr/bin/time -v to take the peak memory.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_memory.h"

#include "acquisition/xbp_raw_record.h"
#include "probes/xbp/probe_xbp_configuration.h"
#include "probes/xbp/probe_xbp_processing.h"

namespace {

// The words of a drop: 3 s before the launch, then 34 s of decelerations around 3 g, as the unit packs them
// (scale 3 for values that fit 14 bits), with a gap marker every 500 packets.
std::vector<std::vector<std::uint32_t>> Packets(std::size_t seconds = 37) {
  std::vector<std::vector<std::uint32_t>> packets;
  const std::size_t total = seconds * 16000;
  std::vector<std::uint32_t> packet;
  for (std::size_t i = 0; i < total; ++i) {
    const double g = i < 48000 ? 0.0 : 3.0 + std::sin(static_cast<double>(i) * 1e-4);
    const auto value = static_cast<std::int32_t>(std::lround(g * -524.288));
    packet.push_back((static_cast<std::uint32_t>(value) & 0x3FFFu) << 2 | 3u);
    if (packet.size() == 256) {
      if (packets.size() % 500 == 499) {
        packet[100] = 0;
        packet[101] = 17;
      }
      packets.push_back(packet);
      packet.clear();
    }
  }
  return packets;
}

constexpr std::size_t kLaunchPacket = 48000 / 256;

void RunDrop(const std::vector<std::vector<std::uint32_t>>& packets, CXBPProcessing& processing) {
  CXBPRawRecord raw;
  for (std::size_t p = 0; p < packets.size() && !processing.IsTerminated(); ++p) {
    raw.Unpack(packets[p].data(), static_cast<std::uint32_t>(packets[p].size()));
    processing.AddPacket(raw);
    if (p == kLaunchPacket) processing.StartAtLastRecord();
  }
}

std::size_t SamplesOf(const CXBPProcessing& processing) { return processing.GetRecordCount(); }

using bench::FaultCounter;
using bench::UseFreshMemory;

void LivePackets(benchmark::State& state, bool fresh) {
  UseFreshMemory(fresh);
  const auto packets = Packets();
  CXBPProbeConfiguration configuration;
  std::size_t samples = 0;
  {
    CXBPProcessing processing(&configuration);
    RunDrop(packets, processing);  // the warm heap
  }
  FaultCounter faults(state);
  for (auto _ : state) {
    CXBPProcessing processing(&configuration);
    RunDrop(packets, processing);
    samples = SamplesOf(processing);
    benchmark::DoNotOptimize(processing.GetTerminationIndex());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples));
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations() * samples) / 16000.0,
                                                     benchmark::Counter::kIsRate);
}

void BM_XBPLivePackets(benchmark::State& state) { LivePackets(state, true); }
void BM_XBPLivePacketsWarm(benchmark::State& state) { LivePackets(state, false); }

// The bare program: one array of the same records, nothing else.
struct BareRecord {
  std::uint32_t index;
  std::int32_t drop;
  double acquisitionTime, dropTime, depth, customDepth, deceleration, voltage;
};

// One array reserved for the longest drop and written from its start, with nothing checked on the way (no
// drop outgrows it); its pages are touched only as they are written.
struct BareArray {
  explicit BareArray(std::size_t capacity) : data(new BareRecord[capacity]) {}
  void clear() { count = 0; }
  std::size_t size() const { return count; }
  void push_back(const BareRecord& r) { data[count++] = r; }
  const BareRecord& operator[](std::size_t i) const { return data[i]; }
  std::unique_ptr<BareRecord[]> data;
  std::size_t count = 0;
};

// A sample word's value: the scale 64, 16, 4 or 1 without a branch or a shift of its own per word, so that a
// packet's words are decoded several at once.
double BareSample(std::uint32_t w) {
  const std::int32_t m = static_cast<std::int32_t>(w << 16) >> 18;
  const std::int32_t scale = (w & 1 ? 1 : 4) * (w & 2 ? 1 : 16);
  return m * scale + (m < 0 ? scale - 1 : 0);
}

std::size_t BareDrop(const std::vector<std::vector<std::uint32_t>>& packets, BareArray& records, BareArray& reduced,
                     double gain, double terminalDepth = 200.0, std::int64_t* launchAt = nullptr) {
  records.clear();
  reduced.clear();
  std::int64_t launch = -1;
  double values[256];
  for (std::size_t p = 0; p < packets.size(); ++p) {
    // The packet's samples first: most packets are nothing else, and those are decoded in one straight loop.
    const std::uint32_t* words = packets[p].data();
    const std::size_t count = std::min<std::size_t>(packets[p].size(), 256);
    bool markers = false;
    for (std::size_t i = 0; i < count; ++i) markers |= words[i] <= 1;
    std::size_t n = 0;
    if (!markers) {
      for (std::size_t i = 0; i < count; ++i) values[i] = BareSample(words[i]);
      n = count;
    } else {
      bool after = false;
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t w = words[i];
        if (after) {
          values[n++] = InvalidValue;
          after = false;
        } else if (w == 0) {
          values[n++] = InvalidValue;
          after = true;
        } else if (w != 1) {
          values[n++] = BareSample(w);
        }
      }
    }
    // Then the packet's records, launched or not, and every 80th of them in the reduced records.
    const auto first = static_cast<std::uint32_t>(records.size());
    std::size_t made = n;
    bool end = false;
    for (std::size_t k = 0; k < n; ++k) {
      const double v = values[k];
      const auto a = static_cast<std::uint32_t>(first + k);
      BareRecord r{a, -1, a / 16000.0, InvalidValue, InvalidValue, InvalidValue, 0, 0};
      if (v == InvalidValue)
        r.deceleration = r.voltage = AlternateInvalidValue;
      else
        r.voltage = v, r.deceleration = gain * v;
      if (launch >= 0) {
        r.drop = static_cast<std::int32_t>(a - launch);
        const double t = r.drop / 16000.0;
        r.dropTime = t;
        r.depth = 0.0 + 6.301 * t + -0.00216 * t * t;
        r.customDepth = 0.0 + 6.301 * t + -0.00216 * t * t;
      }
      records.push_back(r);
      if (launch >= 0 && r.depth >= terminalDepth) {
        made = k + 1;
        end = true;
        break;
      }
    }
    for (std::uint32_t a = (first + 79) / 80 * 80; a < first + made; a += 80) reduced.push_back(records[a]);
    if (end) return first + made - 1;
    if (p == kLaunchPacket) launch = static_cast<std::int64_t>(records.size()) - 1;
    if (launchAt) *launchAt = launch;
  }
  return records.size() - 1;
}

// Bit for bit: a zero's sign or another rounding of a value is a difference too.
bool SameRecords(const CXBPProcessing& processing, const BareArray& records, const BareArray& reduced) {
  bool same = reduced.size() == processing.GetReducedRecordList().size() &&
              records.size() == processing.GetRecordCount();
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  auto sameRecord = [&](const CXBPRecord& r, const BareRecord& b) {
    return r.GetAcquisitionIndex() == b.index && r.GetDropIndex() == b.drop &&
           bits(r.GetAcquisitionTime()) == bits(b.acquisitionTime) && bits(r.GetDropTime()) == bits(b.dropTime) &&
           bits(r.GetDepth()) == bits(b.depth) && bits(r.GetCustomDepth()) == bits(b.customDepth) &&
           bits(r.GetDeceleration()) == bits(b.deceleration) && bits(r.GetVoltage()) == bits(b.voltage);
  };
  for (std::size_t i = 0; same && i < records.size(); ++i) same = sameRecord(processing.GetRecordList()[i], records[i]);
  for (std::size_t i = 0; same && i < reduced.size(); ++i)
    same = sameRecord(processing.GetReducedRecordList()[i], reduced[i]);
  return same;
}

void BareLivePackets(benchmark::State& state, bool fresh) {
  UseFreshMemory(fresh);
  const auto packets = Packets();
  CXBPProbeConfiguration configuration;
  BareArray records(4800000), reduced(60000);
  // The bare records must be the processing's.
  {
    CXBPProcessing processing(&configuration);
    RunDrop(packets, processing);
    const std::size_t end = BareDrop(packets, records, reduced, configuration.GetGain());
    if (end != static_cast<std::size_t>(processing.GetTerminationIndex()) ||
        !SameRecords(processing, records, reduced))
      state.SkipWithError("the bare records differ from the processing's");
  }
  std::size_t samples = 0;
  FaultCounter faults(state);
  for (auto _ : state) {
    if (fresh) {
      // Fresh memory for each drop: the first touch of its pages counts.
      BareArray freshRecords(4800000), freshReduced(60000);
      samples = BareDrop(packets, freshRecords, freshReduced, configuration.GetGain()) + 1;
      benchmark::DoNotOptimize(freshRecords.data.get());
    } else {
      samples = BareDrop(packets, records, reduced, configuration.GetGain()) + 1;
      benchmark::DoNotOptimize(records.data.get());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples));
}

void BM_BareXBPLivePackets(benchmark::State& state) { BareLivePackets(state, true); }
void BM_BareXBPLivePacketsWarm(benchmark::State& state) { BareLivePackets(state, false); }

// The drop of the reprocessing benchmarks: range(0) seconds of samples; the long one reaches no terminal depth.
struct ReprocessedDrop {
  explicit ReprocessedDrop(std::size_t seconds) : packets(Packets(seconds)) {
    UseFreshMemory(false);
    if (seconds > 37) configuration.SetCustomTerminalDepth(kLongTerminalDepth);
  }
  double TerminalDepth() const { return packets.size() * 256 > 37 * 16000 ? kLongTerminalDepth : 200.0; }
  static constexpr double kLongTerminalDepth = 2000.0;
  std::vector<std::vector<std::uint32_t>> packets;
  CXBPProbeConfiguration configuration;
};

void BM_XBPReprocess(benchmark::State& state) {
  ReprocessedDrop drop(static_cast<std::size_t>(state.range(0)));
  CXBPProcessing processing(&drop.configuration);
  RunDrop(drop.packets, processing);
  double sensitivity = 9.0;
  for (auto _ : state) {
    drop.configuration.SetSensitivity(sensitivity);
    sensitivity = sensitivity == 9.0 ? 11.0 : 9.0;
    processing.Reprocess();
    benchmark::DoNotOptimize(processing.GetReducedRecordList().back());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * processing.GetRecordCount()));
}

// The bare reprocessing: one pass writing every record's deceleration and drop values, then every 80th record
// into the reduced records.
[[gnu::noinline]] void BareReprocess(BareArray& records, BareArray& reduced, std::int64_t launch, double gain) {
  BareRecord* r = records.data.get();
  const std::size_t n = records.size();
  for (std::size_t i = 0; i < n; ++i) {
    BareRecord& b = r[i];
    if (b.voltage == InvalidValue)
      b.deceleration = b.voltage = AlternateInvalidValue;
    else if (b.voltage != AlternateInvalidValue)
      b.deceleration = gain * b.voltage;
    if (launch < 0 || static_cast<std::int64_t>(i) < launch) {
      b.drop = -1;
      b.dropTime = b.depth = b.customDepth = InvalidValue;
      continue;
    }
    b.drop = static_cast<std::int32_t>(b.index - launch);
    const double t = b.drop / 16000.0;
    b.dropTime = t;
    b.depth = 0.0 + 6.301 * t + -0.00216 * t * t;
    b.customDepth = 0.0 + 6.301 * t + -0.00216 * t * t;
  }
  for (std::size_t j = 0; j < reduced.size(); ++j) reduced.data[j] = r[j * 80];
}

void BM_BareXBPReprocess(benchmark::State& state) {
  ReprocessedDrop drop(static_cast<std::size_t>(state.range(0)));
  BareArray records(4800000), reduced(60000);
  std::int64_t launch = -1;
  BareDrop(drop.packets, records, reduced, drop.configuration.GetGain(), drop.TerminalDepth(), &launch);
  // The bare records reprocessed must be the processing's, at both sensitivities.
  {
    CXBPProcessing processing(&drop.configuration);
    RunDrop(drop.packets, processing);
    for (double sensitivity : {11.0, 9.0}) {
      drop.configuration.SetSensitivity(sensitivity);
      processing.Reprocess();
      BareReprocess(records, reduced, launch, drop.configuration.GetGain());
      if (!SameRecords(processing, records, reduced)) {
        state.SkipWithError("the bare reprocessed records differ from the processing's");
        break;
      }
    }
  }
  double sensitivity = 9.0;
  for (auto _ : state) {
    drop.configuration.SetSensitivity(sensitivity);
    sensitivity = sensitivity == 9.0 ? 11.0 : 9.0;
    BareReprocess(records, reduced, launch, drop.configuration.GetGain());
    benchmark::DoNotOptimize(records.data.get());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records.size()));
}

void BM_XBPDrop(benchmark::State& state) {
  const auto packets = Packets();
  CXBPProbeConfiguration configuration;
  for (auto _ : state) {
    CXBPProcessing processing(&configuration);
    RunDrop(packets, processing);
    benchmark::DoNotOptimize(processing.GetTerminationIndex());
  }
}

}  // namespace

BENCHMARK(BM_XBPLivePackets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXBPLivePackets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XBPLivePacketsWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXBPLivePacketsWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XBPReprocess)->Arg(37)->Arg(290)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXBPReprocess)->Arg(37)->Arg(290)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XBPDrop)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
