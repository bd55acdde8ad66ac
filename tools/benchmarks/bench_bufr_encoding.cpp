// BUFR encoding of a 2,000-point temperature profile (3 15 005: the replication factor, then depth,
// qualifier, flag, temperature, qualifier, flag per point) from a drop's arrays, beside the bare program:
// the same fields scaled and rounded the same way and packed through a 64-bit accumulator. Before timing,
// the bare bytes are checked against the encoder's (a difference is reported as an error). Compare with
// tools/benchmarks/ratios.py.
//
// Built with ecCodes (libeccodes-dev), it also times ecCodes packing the same message body: a handle made
// once with the sequence expanded for 2,000 points, then per run the four value arrays set and the message
// packed. `ratios.py x.json --against EcCodes` compares the encoder with it. Its data section is checked
// to carry the encoder's bits.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#ifdef PELAGON_HAVE_ECCODES
#include <cstring>
#include <eccodes.h>
#endif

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

#ifdef PELAGON_HAVE_ECCODES
// ecCodes's handle of one uncompressed subset of 3 15 005 with room for the drop's points.
struct EcCodesProfile {
  codes_handle* handle = nullptr;
  std::vector<double> depths, temperatures;
  std::vector<long> qualifiers, flags;

  explicit EcCodesProfile(const bufr_test::StubDrop& drop) {
    handle = codes_bufr_handle_new_from_samples(nullptr, "BUFR4");
    if (!handle) return;
    const long descriptors[] = {315005};
    if (codes_set_long(handle, "numberOfSubsets", 1) || codes_set_long(handle, "compressedData", 0) ||
        codes_set_long(handle, "inputExtendedDelayedDescriptorReplicationFactor", static_cast<long>(kPoints)) ||
        codes_set_long_array(handle, "unexpandedDescriptors", descriptors, 1)) {
      codes_handle_delete(handle);
      handle = nullptr;
      return;
    }
    depths = drop.depths;
    for (std::size_t i = 0; i < drop.temperatures.size(); ++i) {
      temperatures.push_back(drop.temperatures[i] + 273.15);
      qualifiers.push_back(13);
      qualifiers.push_back(11);
      flags.push_back(1);
      flags.push_back(1);
    }
  }
  ~EcCodesProfile() {
    if (handle) codes_handle_delete(handle);
  }
  // The packed message, or none when ecCodes refused.
  bool Pack(const void*& message, std::size_t& size) {
    return !codes_set_double_array(handle, "depthBelowWaterSurface", depths.data(), depths.size()) &&
           !codes_set_double_array(handle, "oceanographicWaterTemperature", temperatures.data(), temperatures.size()) &&
           !codes_set_long_array(handle, "qualifierForGtsppQualityFlag", qualifiers.data(), qualifiers.size()) &&
           !codes_set_long_array(handle, "globalGtsppQualityFlag", flags.data(), flags.size()) &&
           !codes_set_long(handle, "pack", 1) && !codes_get_message(handle, &message, &size);
  }
};

// True when the bits of the encoder's image stand in the message's section 4 (after its four header octets).
bool CarriesBits(const void* message, std::size_t size, const std::vector<std::uint8_t>& image) {
  const auto* bytes = static_cast<const std::uint8_t*>(message);
  const std::size_t body = image.size() - 1;  // the image's open last byte holds the last bits
  for (std::size_t at = 0; at + body + 4 <= size; ++at)
    if (std::memcmp(bytes + at, image.data(), body) == 0) return true;
  return false;
}

void BM_EcCodesBUFRProfile2000(benchmark::State& state) {
  bufr_test::StubDrop drop = Drop();
  EcCodesProfile profile(drop);
  const void* message = nullptr;
  std::size_t size = 0;
  if (!profile.handle || !profile.Pack(message, size)) {
    state.SkipWithError("ecCodes could not make the message");
    return;
  }
  if (!CarriesBits(message, size, Encoded(drop))) state.SkipWithError("ecCodes's data section differs from the encoder's");
  for (auto _ : state) {
    profile.Pack(message, size);
    benchmark::DoNotOptimize(message);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}
#endif

}  // namespace

BENCHMARK(BM_BUFRProfile2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBUFRProfile2000)->Unit(benchmark::kMicrosecond);
#ifdef PELAGON_HAVE_ECCODES
BENCHMARK(BM_EcCodesBUFRProfile2000)->Unit(benchmark::kMicrosecond);
#endif

BENCHMARK_MAIN();
