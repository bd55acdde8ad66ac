// The format writers on an XBT drop of 20,000 records (time, depth, resistance, temperature): the ZR12A
// data file, the ASCII file and the export data file, each from the service's set-up through the drop's last
// line to the file's flush, beside a bare program writing the same data lines with to_chars and fwrite into a
// file of the same folder. Before timing, the bare lines are
// checked against the writer's own (a mismatch is reported as an error). Compare with
// tools/benchmarks/ratios.py.
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_scratch_folder.h"

#include "dataset/data_set_manager.h"
#include "formats/fake_drops.h"
#include "framework/system_navigator.h"
#include "messaging/formats/pelagon_ascii_tx.h"
#include "messaging/formats/pelagon_edf3.h"
#include "messaging/formats/zr12a_dta.h"
#include "platform/headless_driver.h"
#include "support/session_bytes.h"

namespace {

using formats_test::CFakeDrop;
using formats_test::Family;

constexpr int kRecords = 20000;

struct Channels {
  std::vector<double> time, depth, resistance, temperature, soundVelocity;
};

const Channels& Values() {
  static const Channels channels = [] {
    Channels c;
    for (int i = 0; i < kRecords; ++i) {
      c.time.push_back(i * 0.1);
      c.depth.push_back(i * 0.6 + 0.04 * (i % 7));
      c.resistance.push_back(4000.0 + i * 0.375 + (i % 13) * 0.031);
      c.temperature.push_back(25.0 - i * 0.00107 + (i % 11) * 0.0013);
      c.soundVelocity.push_back(1530.0 - i * 0.0041 + (i % 5) * 0.0017);
    }
    return c;
  }();
  return channels;
}

std::shared_ptr<CFakeDrop> Drop() {
  auto drop = formats_test::MakeDrop(Family::XBT);
  const Channels& c = Values();
  drop->SetChannel(1, c.time, c.time);
  drop->SetChannel(3, c.depth, c.time);
  drop->SetChannel(5, c.depth, c.time);
  drop->SetChannel(6, c.resistance, c.time);
  drop->SetChannel(9, c.temperature, c.time);
  drop->SetChannel(33, c.temperature, c.time);
  drop->SetChannel(11, c.soundVelocity, c.time);
  drop->ints[1009] = 2;
  drop->ints[1010] = kRecords - 2;
  return drop;
}

// The service following a manager, as the application has it; Add runs the writer over the whole drop.
template <class Service>
struct Writer {
  platform::HeadlessDriver driver;
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::shared_ptr<Service> service;

  Writer() {
    service = std::make_shared<Service>(&drops);
    service->SetName("Bench");
  }
  ~Writer() { service.reset(); }
  // The session's records are the written lines; gathering them into one text is the check's work only.
  std::size_t Write(const std::shared_ptr<CFakeDrop>& drop) {
    drops.AddElement(drop);
    driver.ProcessPending();
    auto session = service->FindSession(static_cast<std::uint32_t>(drop->GetId()));
    return session ? session->GetRecords().size() : 0;
  }
  std::string Text(const std::shared_ptr<CFakeDrop>& drop) {
    Write(drop);
    return SessionBytes(*service, *drop);
  }
};

// The bare program: each data line put together with to_chars (the fastest exact fixed notation the library
// has) and written with one fwrite into `out`.
using BareLines = void (*)(std::FILE* out);

// `value` in fixed notation with `decimals`, right-aligned to `width`, then `tail`.
char* Put(char* at, double value, int decimals, int width = 0, const char* tail = "") {
  char digits[64];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  const int length = error == std::errc() ? static_cast<int>(end - digits) : 0;
  for (int pad = width - length; pad > 0; --pad) *at++ = ' ';
  at = std::copy(digits, digits + length, at);
  while (*tail) *at++ = *tail++;
  return at;
}

void ZrLines(std::FILE* out) {
  const Channels& c = Values();
  char line[160];
  for (int i = 2; i < kRecords - 1; ++i) {
    char* at = Put(line, c.time[i], 1, 7);
    at = Put(at, c.depth[i], 1, 10);
    at = Put(at, c.resistance[i], 0, 11);
    at = Put(at, c.temperature[i], 2, 10);
    at = Put(at, c.temperature[i] * 1.8 + 32.0, 2, 10, "\r\n");
    std::fwrite(line, 1, static_cast<std::size_t>(at - line), out);
  }
}

void AsciiLines(std::FILE* out) {
  const Channels& c = Values();
  char line[160];
  for (int i = 2; i < kRecords - 1; ++i) {
    char* at = Put(line, c.depth[i], 1, 0, ",");
    at = Put(at, c.temperature[i], 2, 0, ",");
    at = Put(at, c.soundVelocity[i], 2, 0, "\r\n");
    std::fwrite(line, 1, static_cast<std::size_t>(at - line), out);
  }
}

void EdfLines(std::FILE* out) {
  const Channels& c = Values();
  char line[160];
  for (int i = 2; i < kRecords - 1; ++i) {
    char* at = Put(line, c.time[i], 1, 0, "\t");
    at = Put(at, c.resistance[i], 3, 0, "\t");
    at = Put(at, c.depth[i], 4, 0, "\t");
    at = Put(at, c.temperature[i], 2, 0, "\t");
    at = Put(at, c.soundVelocity[i], 2, 0, "\r\n");
    std::fwrite(line, 1, static_cast<std::size_t>(at - line), out);
  }
}

// The bare lines must appear in the writer's output as they are.
bool SameLines(const std::string& written, BareLines lines) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&buffer, &size);
  lines(memory);
  std::fclose(memory);
  const std::string bare(buffer, size);
  std::free(buffer);
  const std::size_t at = written.find(bare.substr(0, bare.find('\n') + 1));
  if (at == std::string::npos) {
    std::fprintf(stderr, "first bare line not written: %s", bare.substr(0, bare.find('\n') + 1).c_str());
    const std::string first = bare.substr(0, bare.find('\r'));
    const std::size_t found = written.find(first);
    std::fprintf(stderr, "without its terminator at %zu, followed by %02x %02x; before it: %02x %02x\n", found,
                 found == std::string::npos ? 0 : static_cast<unsigned char>(written[found + first.size()]),
                 found == std::string::npos ? 0 : static_cast<unsigned char>(written[found + first.size() + 1]),
                 found == std::string::npos || found < 2 ? 0 : static_cast<unsigned char>(written[found - 2]),
                 found == std::string::npos || found < 2 ? 0 : static_cast<unsigned char>(written[found - 1]));
    const std::size_t firstMissing = written.find("\r\n1.2");
    const std::size_t data = firstMissing == std::string::npos || firstMissing < 300 ? 0 : firstMissing - 300;
    std::fprintf(stderr, "writer's last lines:\n%s\n", written.substr(data).c_str());
    return false;
  }
  return written.compare(at, bare.size(), bare) == 0;
}

// The written files go to a folder of the run's own, emptied after every writing.
std::filesystem::path& Documents() {
  static std::filesystem::path folder;
  return folder;
}

void ClearDocuments() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Documents(), error))
    std::filesystem::remove_all(entry.path(), error);
}

// The service is made, takes the drop to its last line and is closed, its file flushed: the set-up and the
// flush are part of writing a file. Apart, so that its instructions can be counted (instructions.sh).
template <class Service>
[[gnu::noinline]] std::size_t WriteFile(const std::shared_ptr<CFakeDrop>& drop) {
  Writer<Service> writer;
  return writer.Write(drop);
}

// The bare program writes its lines into a file of the same folder, opened and closed each time.
[[gnu::noinline]] bool WriteBareFile(const std::string& path, BareLines lines) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  lines(out);
  std::fclose(out);
  return true;
}

template <class Service>
void BM_Writer(benchmark::State& state, BareLines lines) {
  {
    Writer<Service> check;
    if (!SameLines(check.Text(Drop()), lines)) state.SkipWithError("the bare lines differ from the writer's");
  }
  ClearDocuments();
  for (auto _ : state) {
    state.PauseTiming();
    auto drop = Drop();
    state.ResumeTiming();
    benchmark::DoNotOptimize(WriteFile<Service>(drop));
    state.PauseTiming();
    drop.reset();
    // Each file is written anew into an empty folder.
    ClearDocuments();
    state.ResumeTiming();
  }
}

void BM_Bare(benchmark::State& state, BareLines lines) {
  const std::string path = (Documents() / "bare.txt").string();
  Values();  // made before timing, as the writers' drops are
  for (auto _ : state) {
    if (!WriteBareFile(path, lines)) {
      state.SkipWithError("cannot write the bare file");
      break;
    }
    state.PauseTiming();
    ClearDocuments();
    state.ResumeTiming();
  }
}

}  // namespace

void BM_ZR12A(benchmark::State& state) { BM_Writer<CZR12aDTAMessaging>(state, ZrLines); }
void BM_BareZR12A(benchmark::State& state) { BM_Bare(state, ZrLines); }
void BM_ASCII(benchmark::State& state) { BM_Writer<CPelagonASCIITXMessaging>(state, AsciiLines); }
void BM_BareASCII(benchmark::State& state) { BM_Bare(state, AsciiLines); }
void BM_ExportDataFile(benchmark::State& state) { BM_Writer<CPelagonEDF3Messaging>(state, EdfLines); }
void BM_BareExportDataFile(benchmark::State& state) { BM_Bare(state, EdfLines); }

BENCHMARK(BM_ZR12A)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareZR12A)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ASCII)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareASCII)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareExportDataFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::InScratchFolder("writers", [&](const char* folder) {
    Documents() = folder;
    setenv("XDG_DOCUMENTS_DIR", folder, 1);
    return bench::RunBenchmarks(argc, argv);
  });
}
