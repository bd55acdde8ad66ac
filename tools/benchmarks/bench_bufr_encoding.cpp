// BUFR encoding of a 2,000-point temperature profile (3 15 005: the replication factor, then depth,
// qualifier, flag, temperature, qualifier, flag per point) from a drop's arrays, beside the bare program:
// the same fields scaled and rounded the same way and packed through a 64-bit accumulator. Before timing,
// the bare bytes are checked against the encoder's (a difference is reported as an error). Compare with
// tools/benchmarks/ratios.py.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bufr/descriptor_bit_image.h"
#include "bufr/profile_sequence.h"
#include "bufr/bufr_test_support.h"

namespace {

constexpr std::uint32_t kPoints = 2000;

bufr_test::StubDrop Drop() {
  bufr_test::StubDrop drop;
  for (std::uint32_t i = 0; i < kPoints; ++i) {
    drop.depths.push_back(0.65 * i);
    drop.temperatures.push_back(4 + 20 / (1 + std::exp((0.65 * i - 150) / 20)));
  }
  return drop;
}

std::vector<std::uint8_t> Encoded(bufr_test::StubDrop& drop) {
  CFXY315005 profile;
  profile.PullValue(drop);
  CDescriptorBitImage image;
  profile.Encode(image);
  return image.GetBytes();
}

void BM_BUFRProfile2000(benchmark::State& state) {
  bufr_test::StubDrop drop = Drop();
  for (auto _ : state) benchmark::DoNotOptimize(Encoded(drop).data());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}

// Bits most significant first into whole bytes; the last byte open, as the image keeps it.
struct BarePacker {
  std::vector<std::uint8_t> bytes;
  std::uint64_t accumulator = 0;
  std::uint32_t held = 0;
  void Put(std::uint64_t value, std::uint32_t n) {
    accumulator = (accumulator << n) | value;
    held += n;
    while (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<std::uint8_t>(accumulator >> held));
    }
  }
  std::vector<std::uint8_t> Finish() {
    bytes.push_back(held ? static_cast<std::uint8_t>(accumulator << (8 - held)) : 0);
    return std::move(bytes);
  }
};

std::vector<std::uint8_t> BareEncoded(const std::vector<double>& depths, const std::vector<double>& temperatures) {
  BarePacker packer;
  packer.bytes.reserve(16 + kPoints * 55 / 8);
  packer.Put(depths.size(), 16);
  for (std::size_t i = 0; i < depths.size(); ++i) {
    packer.Put(static_cast<std::uint64_t>(std::llround(depths[i] * 100.0)), 20);
    packer.Put(13, 6);
    packer.Put(1, 4);
    packer.Put(static_cast<std::uint64_t>(std::llround((temperatures[i] + 273.15) * 100.0)), 15);
    packer.Put(11, 6);
    packer.Put(1, 4);
  }
  return packer.Finish();
}

void BM_BareBUFRProfile2000(benchmark::State& state) {
  bufr_test::StubDrop drop = Drop();
  if (BareEncoded(drop.depths, drop.temperatures) != Encoded(drop))
    state.SkipWithError("the bare bytes differ from the encoder's");
  for (auto _ : state) benchmark::DoNotOptimize(BareEncoded(drop.depths, drop.temperatures).data());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}

}  // namespace

BENCHMARK(BM_BUFRProfile2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBUFRProfile2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
