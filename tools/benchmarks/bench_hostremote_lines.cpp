// The host remote service's real-time lines (RTD) of a whole XBT drop of 3,000 records opened from an
// export data file, one line per metre: from the drop's records through the service's link (a TCP host
// device on loopback) to the bytes a host reads, beside a bare sender that reads the same columns, writes
// the same lines into one buffer and sends it through a TCP socket to the same kind of loopback host.
// Before timing, the bytes the host got from the bare are compared with those it got from the service (a
// difference is reported as an error). Both are timed in CPU time of the whole process (the service sends
// on its device's thread, the hosts read on theirs). Compare with tools/benchmarks/ratios.py.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench_scratch_folder.h"

#include "app/veruduvizez_application_surface.h"
#include "app/veruduvizez_displayenvironment_scripted.h"
#include "dataset/data_set.h"
#include "dataset/data_wrapper.h"
#include "devices/device_socket_configuration.h"
#include "framework/system_navigator.h"
#include "hostremote/hostremote_commands.h"
#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_messaging.h"
#include "hostremote/hostremote_response.h"
#include "hostremote/veruduvizez_hostremote_application.h"
#include "platform/headless_driver.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_manager.h"

namespace {

constexpr int kRecords = 3000;
constexpr double kDepthInterval = 1.0;
std::string g_folder;

// The drop as the program exports it: 0.6 m a record, a few values missing.
std::string WriteDropFile() {
  const std::string path = g_folder + "/T5_00001.EDF";
  std::ofstream out(path, std::ios::binary);
  out << "// ZR40 EXPORT DATA FILE  (EDF)\r\n// File Information\r\nRaw Data Filename:  T5_00001.RDF\r\n"
         "// System Information\r\nUnits            :  Metric\r\n// Probe Information\r\n"
         "Probe Type       :  T-5\r\nTerminal Depth   :  1830 m\r\n// Launch Information\r\n"
         "Date of Launch   :  07/04/2019\r\nTime of Launch   :  09:05:07\r\n// Data Fields\r\n"
         "Num Data Fields  :  5\r\nField1           :  Time (sec)\r\nField2           :  Resistance (ohms)\r\n"
         "Field3           :  Depth (m)\r\nField4           :  Temperature (M-0C)\r\n"
         "Field5           :  Sound Velocity (m/s)\r\n// Data\r\n";
  char line[160];
  for (int i = 0; i < kRecords; ++i) {
    const double depth = i * 0.6 + 0.04 * (i % 7);
    const double temperature = 25.0 - i * 0.00607 + (i % 11) * 0.0013;
    if (i % 97 == 5)
      std::snprintf(line, sizeof line, "%.1f\t%.3f\t-99\t%.2f\t-99\r\n", i * 0.1, 4000.0 + i * 0.375, temperature);
    else if (i % 89 == 7)
      std::snprintf(line, sizeof line, "%.1f\t%.3f\t%.4f\t-99\t-99\r\n", i * 0.1, 4000.0 + i * 0.375, depth);
    else
      std::snprintf(line, sizeof line, "%.1f\t%.3f\t%.4f\t%.2f\t%.2f\r\n", i * 0.1, 4000.0 + i * 0.375, depth,
                    temperature, 1530.0 - i * 0.0041);
    out << line;
  }
  return path;
}

std::uint16_t FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  ::close(fd);
  return ntohs(a.sin_port);
}

// A host on loopback: connects to the port (a bounded number of tries), then reads until the connection
// ends, counting the bytes and keeping them while asked to.
class Host {
 public:
  explicit Host(std::uint16_t port) {
    thread_ = std::thread([this, port] {
      int fd = -1;
      for (int attempt = 0; attempt < 500 && fd < 0; ++attempt) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
          ::close(fd);
          fd = -1;
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      }
      if (fd < 0) return;
      fd_ = fd;
      static thread_local char buffer[1 << 16];
      for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        {
          std::lock_guard<std::mutex> guard(lock_);
          if (keep_) kept_.append(buffer, static_cast<std::size_t>(n));
          received_.fetch_add(static_cast<std::size_t>(n));
        }
        arrived_.notify_all();
      }
    });
  }
  ~Host() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  std::size_t Received() const { return received_.load(); }
  // Sleeps (no spinning: the process's CPU time is what is timed) until that many bytes came.
  bool WaitFor(std::size_t bytes) {
    std::unique_lock<std::mutex> guard(lock_);
    return arrived_.wait_for(guard, std::chrono::seconds(60), [&] { return received_.load() >= bytes; });
  }
  void Keep(bool keep) { keep_ = keep; }
  std::string Kept() {
    std::lock_guard<std::mutex> guard(lock_);
    return std::move(kept_);
  }

 private:
  std::thread thread_;
  std::atomic<int> fd_{-1};
  std::atomic<bool> keep_{false};
  std::atomic<std::size_t> received_{0};
  std::mutex lock_;
  std::condition_variable arrived_;
  std::string kept_;
};

// The program's application with the drop open and the service's link up, a host connected to it.
struct Service {
  platform::HeadlessDriver driver;
  CSystemNavigator navigator;
  CScriptedDisplayEnvironment environment;
  CVerudUvizezApplicationSurface application{navigator, environment};
  CVerudUvizezHostRemoteApplication hostApplication{application};
  std::unique_ptr<CHostRemoteMessaging> service;
  std::unique_ptr<Host> host;
  std::int32_t dropId = -1;

  Service() {
    application.CreateBuiltInProbeConfigurations();
    application.GetProbeDropManager()->OpenProbeDropFile(WriteDropFile());
    for (std::int32_t id = 0; id < 1000 && dropId < 0; ++id)
      if (application.GetProbeDropManager()->FindProbeDrop(id)) dropId = id;
    service = std::make_unique<CHostRemoteMessaging>(hostApplication, nullptr);
    service->SetName("Bench");
    CHostRemoteConfiguration& configuration = service->GetConfiguration();
    configuration.SetCommunicationType(CHostRemoteConfiguration::kTCPHost);
    const std::uint16_t port = FreeLoopbackPort();
    dynamic_cast<CSocketConfiguration*>(configuration.GetCommunicationDeviceConfiguration())->SetPort(port);
    configuration.SetDepthInterval(kDepthInterval);
    service->OnCreated();
    service->TryEnableCommunication();
    host = std::make_unique<Host>(port);
    driver.RunUntil([&] { return service->IsCommunicationUp(); }, 10000);
  }
  ~Service() {
    service->DisableCommunication();
    host.reset();
    service.reset();
    driver.ProcessPending();
  }
  CDataSet* Drop() { return application.GetProbeDropManager()->FindProbeDrop(dropId); }
  // One drop's lines (target bytes of them), sent and read by the host; false when the host did not get them.
  bool Lines(std::size_t target) {
    auto transfer = CreateHostRemoteRTDProcessing(*service, dropId, HostRemoteFamily::XBT);
    const std::size_t before = host->Received();
    transfer->Process();
    // The device's worker sends without the GUI thread; what it reported meanwhile is handled after.
    const bool got = host->WaitFor(before + target);
    driver.ProcessPending();
    return got;
  }
};

// The bare sender: the least work that gives the same lines. The drop's depth and temperature columns are
// read through one wrapper each; a line goes out for each record that reaches the next metre, framed and
// checksummed as the service frames its replies, all into one buffer that one send loop writes.
void BareLines(CDataSet& drop, const std::string& talker, std::string& out) {
  out.clear();
  std::unique_ptr<CDataWrapper> depths(drop.NewDataWrapper(3));
  std::unique_ptr<CDataWrapper> temperatures(drop.NewDataWrapper(9));
  int first = -1;
  drop.GetAttributeInt(ProbeDropAttribute::LaunchIndex, &first);
  if (first < 0 || !depths || !temperatures) return;
  const unsigned count = depths->GetRecordCount();
  const unsigned temperatureCount = temperatures->GetRecordCount();
  auto field = [&out](double v) {
    if (v == kHostRemoteNoValue || v == kHostRemoteInvalidValue) {
      out += kHostRemoteInvalid;
      return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    out.append(buffer, result.ptr);
  };
  double next = kDepthInterval;
  for (unsigned i = static_cast<unsigned>(first); i < count; ++i) {
    double depth = depths->GetValueAt(i);
    if (drop.IsMissing(&depth) || depth == kHostRemoteInvalidValue || depth < next) continue;
    next += kDepthInterval;
    double temperature = i < temperatureCount ? temperatures->GetValueAt(i) : kHostRemoteInvalidValue;
    if (drop.IsMissing(&temperature)) temperature = kHostRemoteInvalidValue;
    const std::size_t start = out.size();
    out += talker;
    out += ",RTD,";
    field(depth);
    out += ',';
    field(temperature);
    unsigned sum = 0;
    for (std::size_t k = start + 1; k < out.size(); ++k) sum ^= static_cast<unsigned char>(out[k]);
    static const char* kHex = "0123456789ABCDEF";
    out += '*';
    out += kHex[(sum >> 4) & 15];
    out += kHex[sum & 15];
    out += "\r\n";
  }
}

// A loopback listener that the bare's host connects to, and the bare's send loop on its connection.
struct BareLink {
  int listener = -1;
  int fd = -1;
  std::unique_ptr<Host> host;
  BareLink() {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener, 1);
    socklen_t length = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
    host = std::make_unique<Host>(ntohs(a.sin_port));
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, 10000) == 1) fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  }
  ~BareLink() {
    if (fd >= 0) ::close(fd);
    host.reset();
    ::close(listener);
  }
  bool Send(const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
};

std::string Talker(Service& s) { return s.service->GetCommandSet() ? s.service->GetCommandSet()->GetRemoteTalker() : ""; }

// The service's bytes and the bare's, as their hosts read them; an empty text when they are the same.
// The bare's length is the service's target in every timed round.
std::string CheckBare(Service& s, std::size_t& target) {
  if (!s.Drop()) return "the drop file did not open";
  if (!s.service->IsCommunicationUp()) return "the service's link did not come up";
  std::string lines;
  BareLines(*s.Drop(), Talker(s), lines);
  target = lines.size();
  if (target == 0) return "the bare wrote no lines";
  BareLink bare;
  bare.host->Keep(true);
  if (!bare.Send(lines) || !bare.host->WaitFor(lines.size())) return "the bare's host did not get its lines";
  s.host->Keep(true);
  s.Lines(target);
  // Anything beyond the target that is still on its way is taken as well.
  s.driver.RunUntil([] { return false; }, 200);
  s.host->Keep(false);
  const std::string service = s.host->Kept();
  const std::string got = bare.host->Kept();
  if (got != service)
    return "the bare's " + std::to_string(got.size()) + " bytes differ from the service's " +
           std::to_string(service.size());
  return {};
}

void BM_HostRemoteRealTimeLines(benchmark::State& state) {
  Service s;
  std::size_t target = 0;
  if (const std::string why = CheckBare(s, target); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (auto _ : state) {
    if (!s.Lines(target)) {
      state.SkipWithError("the host did not get every line");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * target));
}
BENCHMARK(BM_HostRemoteRealTimeLines)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_BareHostRemoteRealTimeLines(benchmark::State& state) {
  Service s;
  std::size_t target = 0;
  if (const std::string why = CheckBare(s, target); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  const std::string talker = Talker(s);
  CDataSet& drop = *s.Drop();
  BareLink bare;
  std::string lines;
  std::size_t sent = 0;
  for (auto _ : state) {
    BareLines(drop, talker, lines);
    sent += lines.size();
    if (!bare.Send(lines) || !bare.host->WaitFor(sent)) {
      state.SkipWithError("the bare's host did not get every line");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * target));
}
BENCHMARK(BM_BareHostRemoteRealTimeLines)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::InScratchFolder("hostremote", [&](const char* folder) {
    g_folder = folder;
    setenv("HOME", folder, 1);
    setenv("XDG_DOCUMENTS_DIR", folder, 1);
    return bench::RunBenchmarks(argc, argv);
  });
}
