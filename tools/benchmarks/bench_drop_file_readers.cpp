// The stored-drop readers on an XBT drop of 20,000 records as the program's own writers store it: the export
// data file (".edf") and the ZR12A data file (".dta"), each read from its path and every cell of its table
// taken as a number (cell by cell, or GetPointValues row by row), beside a bare program that reads the same file with fread
// and turns the same cells into the same numbers with from_chars (a written "-99" is the invalid value).
// Before timing, the bare table is compared with the reader's, bit for bit (a difference is reported as
// an error).
//
// Each pair is timed twice: warm (read after read in one process) and as the first read in a process (…First:
// a fresh process of this program reads once and reports the thread time of that read, so whatever the
// reader sets up once per process, and the first touch of the memory it takes, is counted). Compare with
// tools/benchmarks/ratios.py.
//
// For peak memory: bench_drop_file_readers --write edf|dta ROWS PATH writes such a file, and
// bench_drop_file_readers --first-read edf|dta PATH reads it once (run it under /usr/bin/time);
// bench_drop_file_readers --first-open PATH reads it and builds its drop as File > Open does, and prints the
// thread time of the read and of the build; bench_drop_file_readers --first-register PATH then registers the
// built drop with each messaging service in turn (each alone following the drops' manager) and prints the
// thread time each took to hear of it.
//
// For the opening of a large file as the program has it: bench_drop_file_readers --open-at-cap PATH reads the
// file and builds its drop on a progress display that notes when the program's own would let the window answer
// (each time it shows, hides, takes a caption or a maximum, or refreshes, its refresh step counted as the
// program's counts it), and prints the peak memory of the read and of the build (VmHWM, reset before each)
// and the longest spells between two such moments, with the caption that stood then. Run it on a file
// --write makes at the size cap (a drop of some 5,170,000 records: more rows than a stored drop opens with, so
// it reports the read and the refusal) or with fewer rows. tools/benchmarks/program_open_peak.sh takes the
// peak of the program itself opening a file, its messages included.
#include <charconv>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench_scratch_folder.h"

#include "bufr/wmobufr_messaging.h"
#include "dataset/data_set_manager.h"
#include "dropfiles/probe_drop_file_pelagon_edf_file.h"
#include "dropfiles/probe_drop_file_zr12a_log.h"
#include "formats/fake_drops.h"
#include "foundation/invalid_value.h"
#include "framework/system_navigator.h"
#include "fm63/fm63_messaging.h"
#include "messaging/formats/nmea0183.h"
#include "messaging/formats/pelagon_ascii_tx.h"
#include "messaging/formats/pelagon_binary.h"
#include "messaging/formats/pelagon_edf3.h"
#include "messaging/formats/zr12a_dta.h"
#include "platform/headless_driver.h"
#include "dropfiles/probe_drop_file_constants.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_processing.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "seas2000/seas2000_messaging.h"

namespace {

using formats_test::CFakeDrop;
using formats_test::Family;

constexpr int kRecords = 20000;

// Time, depth, resistance and temperature of a falling probe; now and then a temperature is missing.
std::shared_ptr<CFakeDrop> Drop(int records) {
  std::vector<double> time, depth, resistance, temperature, soundVelocity;
  for (int i = 0; i < records; ++i) {
    time.push_back(i * 0.1);
    depth.push_back(i * 0.6 + 0.04 * (i % 7));
    resistance.push_back(4000.0 + i * 0.375 + (i % 13) * 0.031);
    temperature.push_back(i % 97 == 50 ? InvalidValue : 25.0 - i * 0.00107 + (i % 11) * 0.0013);
    soundVelocity.push_back(1530.0 - i * 0.0041 + (i % 5) * 0.0017);
  }
  auto drop = formats_test::MakeDrop(Family::XBT);
  drop->SetChannel(1, time, time);
  drop->SetChannel(3, depth, time);
  drop->SetChannel(5, depth, time);
  drop->SetChannel(6, resistance, time);
  drop->SetChannel(9, temperature, time);
  drop->SetChannel(33, temperature, time);
  drop->SetChannel(11, soundVelocity, time);
  // Launched at the first record, as the drop times say (a ZR12A table begins at drop time 0.0).
  drop->ints[1009] = 0;
  drop->ints[1010] = records - 2;
  return drop;
}

// The writer's service following a manager, as the application has it, writing into the documents folder.
template <class Service>
void WriteDrop(int records) {
  platform::HeadlessDriver driver;
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  auto service = std::make_shared<Service>(&drops);
  service->SetName("Bench");
  drops.AddElement(Drop(records));
  driver.ProcessPending();
  service.reset();
}

// The file the writer left in `folder` with this extension.
std::string WrittenFile(const std::filesystem::path& folder, const std::string& extension) {
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == extension) return entry.path().string();
  return {};
}

// Writes a drop of `records` into a new folder under `folder` and answers the file's path.
std::string MakeFile(const std::string& kind, int records, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
  if (kind == "edf") {
    WriteDrop<CPelagonEDF3Messaging>(records);
    return WrittenFile(folder, ".edf");
  }
  WriteDrop<CZR12aDTAMessaging>(records);
  return WrittenFile(folder, ".dta");
}

// ---- The readers and their bare programs: each gives the table's cells row by row.

struct Table {
  std::uint32_t columns = 0;
  std::vector<double> cells;
};

template <class Reader>
Table ReadWith(const std::string& path) {
  Reader reader;
  CProbeDropFile::CProgressDisplay progress;
  reader.Read(progress, path);
  Table table;
  table.columns = reader.GetColumnCount();
  table.cells.resize(std::size_t{reader.GetPointCount()} * table.columns);
  for (std::uint32_t r = 0; r < reader.GetPointCount(); ++r) {
    double* const row = table.cells.data() + std::size_t{r} * table.columns;
    // The export data file reader gives its cells one by one.
    if constexpr (std::is_same_v<Reader, CPelagonEDFFile>)
      for (std::uint32_t c = 0; c < table.columns; ++c) row[c] = reader.GetValue(static_cast<int>(r), static_cast<int>(c));
    else
      reader.GetPointValues(static_cast<int>(r), std::span<double>(row, table.columns));
  }
  return table;
}

Table ReadEDF(const std::string& path) { return ReadWith<CPelagonEDFFile>(path); }
Table ReadDTA(const std::string& path) { return ReadWith<CZR12aDataFile>(path); }

std::string WholeFile(const std::string& path) {
  std::string bytes;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return bytes;
  std::fseek(in, 0, SEEK_END);
  bytes.resize(static_cast<std::size_t>(std::ftell(in)));
  std::fseek(in, 0, SEEK_SET);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
  std::fclose(in);
  return bytes;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The cells of the lines from `at` on, `columns` to a line: blank-separated numbers, "-99" none.
Table BareCells(const std::string& bytes, std::size_t at, std::uint32_t columns) {
  Table table;
  table.columns = columns;
  table.cells.reserve(bytes.size() / 6);
  const char* p = bytes.data() + at;
  const char* const end = bytes.data() + bytes.size();
  while (p < end) {
    for (std::uint32_t c = 0; c < columns; ++c) {
      while (p < end && IsBlank(*p)) ++p;
      double value = 0.0;
      const char* start = p;
      p = std::from_chars(p, end, value).ptr;
      table.cells.push_back(p - start == 3 && std::memcmp(start, "-99", 3) == 0 ? InvalidValue : value);
    }
    while (p < end && *p++ != '\n') {
    }
  }
  return table;
}

// Export data file: the rows follow the "// Data" line; the columns are those of the first row.
Table BareEDF(const std::string& path) {
  const std::string bytes = WholeFile(path);
  const std::size_t data = bytes.find("\n// Data\r\n");
  if (data == std::string::npos) return {};
  const std::size_t first = data + 10;
  std::uint32_t columns = 1;
  for (std::size_t i = first; bytes[i] != '\r'; ++i) columns += bytes[i] == '\t';
  return BareCells(bytes, first, columns);
}

// ZR12A data file: the rows follow the heading that names "Time" and the empty line below it; five columns.
Table BareDTA(const std::string& path) {
  const std::string bytes = WholeFile(path);
  const std::size_t heading = bytes.find("\n    Time ");
  if (heading == std::string::npos) return {};
  const std::size_t first = bytes.find("\r\n\r\n", heading) + 4;
  return BareCells(bytes, first, 5);
}

using ReadTable = Table (*)(const std::string& path);

bool Same(const Table& a, const Table& b) {
  return a.columns == b.columns && a.cells.size() == b.cells.size() &&
         std::memcmp(a.cells.data(), b.cells.data(), a.cells.size() * sizeof(double)) == 0;
}

struct Kind {
  const char* name;
  ReadTable reader, bare;
};

const Kind kKinds[] = {{"edf", ReadEDF, BareEDF}, {"dta", ReadDTA, BareDTA}};

const Kind* FindKind(const std::string& name) {
  for (const Kind& kind : kKinds)
    if (name == kind.name || name == std::string("bare-") + kind.name) return &kind;
  return nullptr;
}

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

const std::string& File(const std::string& kind) {
  static std::string edf, dta;
  std::string& path = kind == "edf" ? edf : dta;
  if (path.empty()) path = MakeFile(kind, kRecords, Folder() / kind);
  return path;
}

// The reader's table and the bare one, compared before anything is timed.
bool Checked(benchmark::State& state, const Kind& kind) {
  const Table read = kind.reader(File(kind.name)), bare = kind.bare(File(kind.name));
  if (read.cells.empty() || !Same(read, bare)) {
    state.SkipWithError("the bare table differs from the reader's");
    return false;
  }
  return true;
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_Warm(benchmark::State& state, const std::string& kind, bool bare) {
  const Kind& k = *FindKind(kind);
  if (!Checked(state, k)) return;
  const std::string& path = File(kind);
  for (auto _ : state) benchmark::DoNotOptimize((bare ? k.bare : k.reader)(path).cells.data());
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// A fresh process of this program reads the file once and prints the thread time of the read.
void BM_First(benchmark::State& state, const std::string& kind, bool bare) {
  if (!Checked(state, *FindKind(kind))) return;
  const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --first-read " + (bare ? "bare-" : "") +
                              kind + " '" + File(kind) + "'";
  for (auto _ : state) {
    std::FILE* child = popen(command.c_str(), "r");
    double seconds = -1.0;
    if (!child || std::fscanf(child, "%lf", &seconds) != 1) seconds = -1.0;
    if (child && pclose(child) != 0) seconds = -1.0;
    if (seconds < 0.0) {
      state.SkipWithError("the reading process failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

int FirstRead(const std::string& kind, const std::string& path) {
  const Kind* k = FindKind(kind);
  if (!k) return 2;
  const bool bare = kind.rfind("bare-", 0) == 0;
  const double start = ThreadSeconds();
  const Table table = (bare ? k->bare : k->reader)(path);
  const double seconds = ThreadSeconds() - start;
  std::printf("%.9f %zu\n", seconds, table.cells.size());
  return table.cells.empty() ? 1 : 0;
}

template <class Service>
std::shared_ptr<CBasicTextMessaging> MakeService(CDataSetManager* manager) {
  return std::make_shared<Service>(manager);
}

// The read and the build of the drop, as the probe drop manager opens a stored XBT drop (without its view).
int FirstOpen(const std::string& path, bool withRegistration) {
  CProbeConfigurationManager configurations;
  for (const XBTModel* model : {&XBTModels::T4, &XBTModels::T5, &XBTModels::T5_20, &XBTModels::T6, &XBTModels::T7,
                                &XBTModels::T10, &XBTModels::T11, &XBTModels::GreyKelp, &XBTModels::LowTide})
    configurations.AddConfiguration(NewXBTPrototype(*model));
  CProbeDropFile::CProgressDisplay progress;
  const double start = ThreadSeconds();
  std::unique_ptr<CProbeDropFile> reader = CreateProbeDropFileReader(path, progress);
  const double read = ThreadSeconds();
  if (!reader || !reader->GetReadError().empty()) return 1;
  std::shared_ptr<CProbeConfiguration> configuration = configurations.FindByTypeId(reader->GetStoredProbeTypeId());
  if (!configuration) return 1;
  std::shared_ptr<CProbeDrop> drop = configuration->CreateProbeDrop(nullptr);
  drop->SetInformation(*reader);  // counts on the display the reader was read on
  const double built = ThreadSeconds();
  std::printf("read %.3f s, build %.3f s, %u rows into %u records\n", read - start, built - read,
              reader->GetPointCount(), drop->GetProcessing().GetRecordCount());
  if (!withRegistration) return 0;
  // Each service alone follows the manager, as the application has it, and hears of the drop as it is added.
  platform::HeadlessDriver driver;
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  struct Service {
    const char* name;
    std::shared_ptr<CBasicTextMessaging> (*make)(CDataSetManager*);
  };
  const Service services[] = {{"ASCII transmission", &MakeService<CPelagonASCIITXMessaging>},
                              {"export data file", &MakeService<CPelagonEDF3Messaging>},
                              {"ZR12A data file", &MakeService<CZR12aDTAMessaging>},
                              {"FM63", &MakeService<CWMOFM63Messaging>},
                              {"BUFR (XBT)", &MakeService<CWMOBUFRXBTMessaging>},
                              {"SEAS2000", &MakeService<CSEAS2000Messaging>},
                              {"Pelagon binary", &MakeService<CPelagonBinaryMessaging>},
                              {"NMEA 0183", &MakeService<CNMEA0183Messaging>}};
  for (const Service& s : services) {
    std::shared_ptr<CBasicTextMessaging> service = s.make(&drops);
    service->SetName("Bench");
    const double before = ThreadSeconds();
    drops.AddElement(drop);
    driver.ProcessPending();
    const double registered = ThreadSeconds();
    auto session = service->FindSession(static_cast<std::uint32_t>(drop->GetId()));
    std::printf("register with %s: %.3f s, %zu records\n", s.name, registered - before,
                session ? session->GetRecords().size() : std::size_t{0});
    drops.RemoveById(drop->GetId());
    driver.ProcessPending();
    service.reset();
  }
  return 0;
}

// Peak resident memory of this process since the last reset, in kB.
long PeakResidentKB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A display that notes each moment at which the program's window processes pending events, and the longest
// spell between two of them.
class CSpellDisplay : public CProbeDropFile::CProgressDisplay {
 public:
  using Clock = std::chrono::steady_clock;
  void Start() {
    last = Clock::now();
    longest = 0.0;
    moments = 0;
    longestCaption = caption;
  }
  void Hide() override { Answer(); }
  void Show() override { Answer(); }
  void BeginWait() override { Answer(); }
  void EndWait() override { Answer(); }
  void SetCaption(const std::string& text) override {
    caption = text;
    Answer();
  }
  void SetMaximum(int) override { Answer(); }
  void SetPosition(std::uint32_t value) override {
    count = value;
    RefreshWhenDue();
  }
  void SetRefreshStep(std::uint32_t step) override { refreshStep = step; }
  void Advance(std::uint32_t value) override {
    count += value;
    RefreshWhenDue();
  }
  void Increment() override {
    ++count;
    RefreshWhenDue();
  }
  void Refresh() override { Answer(); }

  double longest = 0.0;
  long moments = 0;
  std::string longestCaption;

 private:
  void RefreshWhenDue() {
    if (count == 0) {
      nextRefresh = refreshStep;
      Refresh();
    } else if (count >= nextRefresh) {
      nextRefresh = count + refreshStep;
      Refresh();
    }
  }
  void Answer() {
    const Clock::time_point now = Clock::now();
    const double spell = std::chrono::duration<double>(now - last).count();
    if (spell > longest) {
      longest = spell;
      longestCaption = caption;
    }
    last = now;
    ++moments;
  }
  Clock::time_point last = Clock::now();
  std::string caption;
  std::uint32_t count = 0, nextRefresh = 0, refreshStep = 1;
};

int OpenAtCap(const std::string& path) {
  CProbeConfigurationManager configurations;
  for (const XBTModel* model : {&XBTModels::T4, &XBTModels::T5, &XBTModels::T5_20, &XBTModels::T6, &XBTModels::T7,
                                &XBTModels::T10, &XBTModels::T11, &XBTModels::GreyKelp, &XBTModels::LowTide})
    configurations.AddConfiguration(NewXBTPrototype(*model));
  CSpellDisplay progress;
  const long before = PeakResidentKB();
  ResetPeakResident();
  progress.Start();
  const auto start = CSpellDisplay::Clock::now();
  std::unique_ptr<CProbeDropFile> reader = CreateProbeDropFileReader(path, progress);
  const double readSeconds = std::chrono::duration<double>(CSpellDisplay::Clock::now() - start).count();
  const long readPeak = PeakResidentKB();
  const double readSpell = progress.longest;
  const long readMoments = progress.moments;
  const std::string readCaption = progress.longestCaption;
  if (!reader || !reader->GetReadError().empty()) {
    std::printf("not read: %s\n", reader ? reader->GetReadError().c_str() : "no reader");
    return 1;
  }
  std::shared_ptr<CProbeConfiguration> configuration = configurations.FindByTypeId(reader->GetStoredProbeTypeId());
  if (!configuration) return 1;
  std::shared_ptr<CProbeDrop> drop = configuration->CreateProbeDrop(nullptr);
  if (reader->GetPointCount() > drop->GetMaximumStoredRows()) {
    // The program refuses it here, as read.
    std::printf("read:  %.3f s, peak %ld kB, %ld moments, longest spell %.3f s (\"%s\"), %u rows: refused, at "
                "most %u\n",
                readSeconds, readPeak, readMoments, readSpell, readCaption.c_str(), reader->GetPointCount(),
                drop->GetMaximumStoredRows());
    return 0;
  }
  ResetPeakResident();
  progress.Start();
  const auto built = CSpellDisplay::Clock::now();
  // The display as the probe drop manager sets it for the build.
  progress.SetCaption("Processing probe data....");
  progress.SetMaximum(static_cast<int>(reader->GetPointCount()));
  progress.SetRefreshStep(1000);
  progress.SetPosition(0);
  progress.Show();
  drop->SetInformation(*reader);  // counts on the display the reader was read on
  const double buildSeconds = std::chrono::duration<double>(CSpellDisplay::Clock::now() - built).count();
  const long buildPeak = PeakResidentKB();
  std::printf("before the read: peak %ld kB\n", before);
  std::printf("read:  %.3f s, peak %ld kB, %ld moments, longest spell %.3f s (\"%s\"), %u rows\n", readSeconds,
              readPeak, readMoments, readSpell, readCaption.c_str(), reader->GetPointCount());
  std::printf("build: %.3f s, peak %ld kB, %ld moments, longest spell %.3f s (\"%s\"), %u records\n",
              buildSeconds, buildPeak, progress.moments, progress.longest, progress.longestCaption.c_str(),
              drop->GetProcessing().GetRecordCount());
  return 0;
}

}  // namespace

void BM_ExportDataFileRead(benchmark::State& state) { BM_Warm(state, "edf", false); }
void BM_BareExportDataFileRead(benchmark::State& state) { BM_Warm(state, "edf", true); }
void BM_ExportDataFileReadFirst(benchmark::State& state) { BM_First(state, "edf", false); }
void BM_BareExportDataFileReadFirst(benchmark::State& state) { BM_First(state, "edf", true); }
void BM_ZR12ARead(benchmark::State& state) { BM_Warm(state, "dta", false); }
void BM_BareZR12ARead(benchmark::State& state) { BM_Warm(state, "dta", true); }
void BM_ZR12AReadFirst(benchmark::State& state) { BM_First(state, "dta", false); }
void BM_BareZR12AReadFirst(benchmark::State& state) { BM_First(state, "dta", true); }

BENCHMARK(BM_ExportDataFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareExportDataFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDataFileReadFirst)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareExportDataFileReadFirst)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZR12ARead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareZR12ARead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZR12AReadFirst)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareZR12AReadFirst)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  if (argc == 4 && std::strcmp(argv[1], "--first-read") == 0) return FirstRead(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "--first-open") == 0) return FirstOpen(argv[2], false);
  if (argc == 3 && std::strcmp(argv[1], "--first-register") == 0) return FirstOpen(argv[2], true);
  if (argc == 3 && std::strcmp(argv[1], "--open-at-cap") == 0) return OpenAtCap(argv[2]);
  return bench::InScratchFolder("readers", [&](const char* folder) {
    Folder() = folder;
    if (argc == 5 && std::strcmp(argv[1], "--write") == 0) {
      // The file is moved out of the writer's folder to the path asked for.
      const std::string written = MakeFile(argv[2], std::atoi(argv[3]), Folder() / "write");
      std::error_code error;
      if (!written.empty())
        std::filesystem::copy_file(written, argv[4], std::filesystem::copy_options::overwrite_existing, error);
      return written.empty() || error ? 1 : 0;
    }
    return bench::RunBenchmarks(argc, argv);
  });
}
