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
//
// Decoding is timed the same way: the profile read back from the encoder's bytes into a drop's arrays, beside
// a bare reader of the same fields and beside ecCodes unpacking its own message into the two value arrays
// (`ratios.py x.json --against EcCodes` pairs BM_BUFRDecodeProfile2000 with BM_EcCodesBUFRDecodeProfile2000).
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

// Whole centimetres and hundredths of a degree: the encoder cuts a value down to its step and ecCodes rounds
// it, and on the steps both give the same bits.
bufr_test::StubDrop Drop() {
  bufr_test::StubDrop drop;
  for (std::uint32_t i = 0; i < kPoints; ++i) {
    drop.depths.push_back(0.65 * i);
    drop.temperatures.push_back(std::round((4 + 20 / (1 + std::exp((0.65 * i - 150) / 20))) * 100.0) / 100.0);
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

// A drop that takes a decoded profile into two arrays.
struct ArrayDrop : CDescriptorDataSource {
  std::vector<double> depths, temperatures;
  void SetPointCount(std::uint32_t n) override {
    depths.assign(n, 0.0);
    temperatures.assign(n, 0.0);
  }
  void SetDepthAtPoint(double v, std::uint32_t i) override {
    if (i < depths.size()) depths[i] = v;
  }
  void SetTemperatureAtPoint(double v, std::uint32_t i) override {
    if (i < temperatures.size()) temperatures[i] = v;
  }
};

// True when the decoded arrays give the drop's values to the centimetre and the hundredth of a degree.
bool SameProfile(const bufr_test::StubDrop& drop, const std::vector<double>& depths,
                 const std::vector<double>& temperatures, double kelvin) {
  if (depths.size() != drop.depths.size() || temperatures.size() != drop.temperatures.size()) return false;
  for (std::size_t i = 0; i < depths.size(); ++i)
    if (std::fabs(depths[i] - drop.depths[i]) > 0.0051 ||
        std::fabs(temperatures[i] - kelvin - drop.temperatures[i]) > 0.0051)
      return false;
  return true;
}

ArrayDrop Decoded(const std::vector<std::uint8_t>& bytes) {
  CDescriptorBitImage image;
  image.SetBytesFromBuffer(bytes.data(), bytes.size());
  CFXY315005 profile;
  profile.Decode(image);
  ArrayDrop drop;
  profile.PushValue(drop);
  return drop;
}

void BM_BUFRDecodeProfile2000(benchmark::State& state) {
  bufr_test::StubDrop drop = Drop();
  const std::vector<std::uint8_t> bytes = Encoded(drop);
  const ArrayDrop check = Decoded(bytes);
  if (!SameProfile(drop, check.depths, check.temperatures, 0.0)) state.SkipWithError("the decoded profile differs");
  for (auto _ : state) benchmark::DoNotOptimize(Decoded(bytes).depths.data());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}

// The same fields read most significant first through a 64-bit accumulator and scaled back.
ArrayDrop BareDecoded(const std::vector<std::uint8_t>& bytes) {
  std::size_t at = 0;
  std::uint64_t accumulator = 0;
  std::uint32_t held = 0;
  auto take = [&](std::uint32_t n) {
    while (held < n) {
      accumulator = (accumulator << 8) | (at < bytes.size() ? bytes[at] : 0);
      ++at;
      held += 8;
    }
    held -= n;
    return (accumulator >> held) & ((std::uint64_t{1} << n) - 1);
  };
  ArrayDrop drop;
  drop.SetPointCount(static_cast<std::uint32_t>(take(16)));
  for (std::size_t i = 0; i < drop.depths.size(); ++i) {
    const std::uint64_t depth = take(30) >> 10;
    const std::uint64_t temperature = take(25) >> 10;
    if (depth != (1u << 20) - 1) drop.depths[i] = static_cast<double>(depth) / 100.0;
    if (temperature != (1u << 15) - 1) drop.temperatures[i] = static_cast<double>(temperature) / 100.0 - 273.15;
  }
  return drop;
}

void BM_BareBUFRDecodeProfile2000(benchmark::State& state) {
  bufr_test::StubDrop drop = Drop();
  const std::vector<std::uint8_t> bytes = Encoded(drop);
  const ArrayDrop check = BareDecoded(bytes);
  if (!SameProfile(drop, check.depths, check.temperatures, 0.0)) state.SkipWithError("the bare decoding differs");
  for (auto _ : state) benchmark::DoNotOptimize(BareDecoded(bytes).depths.data());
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

// ecCodes reading the message it packed: a handle on the message, unpacked, the two value arrays taken out.
void BM_EcCodesBUFRDecodeProfile2000(benchmark::State& state) {
  bufr_test::StubDrop drop = Drop();
  EcCodesProfile profile(drop);
  const void* packed = nullptr;
  std::size_t size = 0;
  if (!profile.handle || !profile.Pack(packed, size)) {
    state.SkipWithError("ecCodes could not make the message");
    return;
  }
  const std::vector<char> message(static_cast<const char*>(packed), static_cast<const char*>(packed) + size);
  std::vector<double> depths(kPoints), temperatures(kPoints);
  auto unpack = [&] {
    codes_handle* handle = codes_handle_new_from_message(nullptr, message.data(), message.size());
    if (!handle) return false;
    std::size_t n = depths.size(), m = temperatures.size();
    const bool read = !codes_set_long(handle, "unpack", 1) &&
                      !codes_get_double_array(handle, "depthBelowWaterSurface", depths.data(), &n) &&
                      !codes_get_double_array(handle, "oceanographicWaterTemperature", temperatures.data(), &m);
    codes_handle_delete(handle);
    return read && n == kPoints && m == kPoints;
  };
  if (!unpack() || !SameProfile(drop, depths, temperatures, 273.15)) {
    state.SkipWithError("ecCodes could not read its message back");
    return;
  }
  for (auto _ : state) {
    unpack();
    benchmark::DoNotOptimize(depths.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}
#endif

}  // namespace

BENCHMARK(BM_BUFRProfile2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBUFRProfile2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BUFRDecodeProfile2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBUFRDecodeProfile2000)->Unit(benchmark::kMicrosecond);
#ifdef PELAGON_HAVE_ECCODES
BENCHMARK(BM_EcCodesBUFRProfile2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EcCodesBUFRDecodeProfile2000)->Unit(benchmark::kMicrosecond);
#endif

BENCHMARK_MAIN();
