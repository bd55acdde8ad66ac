// The significant levels of an FM 63 (and ASCII, SEAS 2000) message: the best-first selection over a 20,000-record
// temperature profile against its depths, at the message's default of 25 levels and at 500, beside the bare
// program: the same rounds over two plain arrays (shortest segments first, equal lengths in profile order), each
// segment searched once for its point farthest from its chord. Before timing, the bare levels are checked to be
// the selection's. Compare with tools/benchmarks/ratios.py.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "dataset/data_wrapper_fake.h"
#include "foundation/invalid_value.h"

namespace {

constexpr std::size_t kRecords = 20000;
constexpr double kTolerance = 0.05;

struct Profile {
  std::vector<double> depth, temperature;
};

// A thermocline with steps and a little noise, a few records missing.
const Profile& Values() {
  static const Profile profile = [] {
    Profile p;
    for (std::size_t i = 0; i < kRecords; ++i) {
      const double z = 0.65 * static_cast<double>(i);
      double t = 4 + 20 / (1 + std::exp((z - 150) / 20)) + 0.3 * std::sin(z / 37.0) + 0.01 * std::sin(z * 7.3);
      if (i % 997 == 500) t = InvalidValue;
      p.depth.push_back(z);
      p.temperature.push_back(t);
    }
    return p;
  }();
  return profile;
}

// The profile's channels as the data set answers them, made once.
const CVectorWrapper& ValueChannel() {
  static const CVectorWrapper channel(Values().temperature);
  return channel;
}
const CVectorWrapper& DepthChannel() {
  static const CVectorWrapper channel(Values().depth);
  return channel;
}

std::vector<unsigned> Selected(unsigned maxCount) {
  const CVectorWrapper& values = ValueChannel();
  const CVectorWrapper& depths = DepthChannel();
  std::vector<unsigned> levels;
  levels.reserve(maxCount);
  values.SelectLevels(&depths, levels, 0, static_cast<unsigned>(kRecords - 1), maxCount, kTolerance);
  return levels;
}

void BM_LevelSelection(benchmark::State& state) {
  const auto maxCount = static_cast<unsigned>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Selected(maxCount).data());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

// ---- The bare program

// The point of (a, b) farthest from the chord, when a split is due: ends moved past missing values, at least 8
// records apart, a rising axis, a sloping chord, and a farthest point at least the tolerance away. A record is
// looked at for missing values only when it is farther than the best so far.
bool BareSplit(const std::vector<double>& x, const std::vector<double>& y, unsigned a, unsigned b, unsigned& out) {
  if (b - a < 8) return false;
  while (a < b && y[a] == InvalidValue) ++a;
  while (b > a && y[b] == InvalidValue) --b;
  if (b - a < 8 || x[a] == InvalidValue || x[b] == InvalidValue || !(x[b] - x[a] > 0.0) || y[b] - y[a] == 0.0)
    return false;
  const double slope = (y[b] - y[a]) / (x[b] - x[a]), xa = x[a], ya = y[a];
  double best = 0.0;
  unsigned at = b;
  for (unsigned i = a + 1; i < b; ++i) {
    double d = 0.0;
    // Up to the next record farther than the best so far; only there do missing values matter.
    for (; i < b; ++i) {
      d = std::fabs(slope * (x[i] - xa) + ya - y[i]);
      if (d > best) break;
    }
    if (i < b && y[i] != InvalidValue && x[i] != InvalidValue) best = d, at = i;
  }
  if (at == b || best < kTolerance) return false;
  out = at;
  return true;
}

std::vector<unsigned> BareSelected(unsigned maxCount) {
  const std::vector<double>& x = Values().depth;
  const std::vector<double>& y = Values().temperature;
  std::vector<unsigned> levels{0, static_cast<unsigned>(kRecords - 1)};
  levels.reserve(maxCount);
  struct Segment {
    unsigned a, b;
    int split;  // -2 not searched yet, -1 none
  };
  std::vector<Segment> segments{{0, static_cast<unsigned>(kRecords - 1), -2}}, next;
  std::vector<std::size_t> order;
  std::vector<char> now;
  while (levels.size() < maxCount) {
    order.clear();
    for (std::size_t k = 0; k < segments.size(); ++k)
      if (segments[k].split != -1) order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) {
      return segments[l].b - segments[l].a < segments[r].b - segments[r].a;
    });
    now.assign(segments.size(), 0);
    bool added = false;
    for (std::size_t k : order) {
      if (levels.size() >= maxCount) break;
      Segment& s = segments[k];
      if (s.split == -2) {
        unsigned at = 0;
        s.split = BareSplit(x, y, s.a, s.b, at) ? static_cast<int>(at) : -1;
      }
      if (s.split < 0) continue;
      levels.push_back(static_cast<unsigned>(s.split));
      now[k] = 1;
      added = true;
    }
    if (!added) break;
    next.clear();
    for (std::size_t k = 0; k < segments.size(); ++k) {
      if (!now[k]) {
        next.push_back(segments[k]);
        continue;
      }
      next.push_back({segments[k].a, static_cast<unsigned>(segments[k].split), -2});
      next.push_back({static_cast<unsigned>(segments[k].split), segments[k].b, -2});
    }
    segments.swap(next);
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

void BM_BareLevelSelection(benchmark::State& state) {
  const auto maxCount = static_cast<unsigned>(state.range(0));
  if (BareSelected(maxCount) != Selected(maxCount)) state.SkipWithError("the bare levels differ from the selection's");
  for (auto _ : state) benchmark::DoNotOptimize(BareSelected(maxCount).data());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

}  // namespace

BENCHMARK(BM_LevelSelection)->Arg(25)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLevelSelection)->Arg(25)->Arg(500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
