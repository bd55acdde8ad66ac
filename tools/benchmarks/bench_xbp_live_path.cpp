// The live XBP path as a whole, from the simulated unit on a loopback port through the unit's XBP task, its
// host ring and the GUI-thread queue (driven headless) to the drop's processing, at 16,000 samples a second:
// - Paced: the unit's clock moves only as far as keeps it at most half its FIFO ahead of what the drop has
//   taken, so nothing can be lost; the figure is the rate the path sustains without loss, as a multiple of
//   real time ("x_real_time"). Beside it the bare program: one socket, the launch lamp lit where the drop's
//   unit had it lit (the probe leaves a delay after it), the same FIFO reads on the same pacing, the samples
//   decoded into a vector, checked sample for sample against the drop's records.
// - Real clock: the unit runs at `range(0)` times real time whatever the host does, as the operator's
//   simulated unit does; the figure is the share of the unit's samples the drop kept ("kept"); with
//   `range(1)` the drop is in a drop list with the export data file service a new installation has, which
//   takes the drop's new records at every tick and writes its automatically saved file.
#include <arpa/inet.h>
#include <clocale>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "acquisition/xbp_raw_record.h"
#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_protocol.h"
#include "acquisition/zr40_timing.h"
#include "dataset/data_set_manager.h"
#include "framework/system_navigator.h"
#include "messaging/formats/pelagon_edf3.h"
#include "platform/headless_driver.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "probes/xbp/probe_xbp_drop.h"
#include "unit_simulator.h"

namespace {

constexpr double kRate = 16000.0;
constexpr std::uint64_t kSamples = 40 * 16000;  // forty seconds of a drop
constexpr std::uint64_t kAheadSamples = 2048;   // half the unit's FIFO

unitsim::Scenario Scenario() {
  unitsim::Scenario scenario;
  scenario.profile = {{0, 0, 0, 0, 2.0}, {400, 0, 0, 0, 8.0}};
  scenario.launch_delay_seconds = 1.0;
  return scenario;
}

unitsim::SimulatorOptions Options(double timeScale) {
  unitsim::SimulatorOptions options;
  options.port = 0;
  options.time_scale = timeScale;
  options.max_run_seconds = 600;
  return options;
}

// The program's side: the application, "Sim unit" on the simulator and an XBP drop started on it.
struct LivePath {
  explicit LivePath(double timeScale) : sim(Options(timeScale)) {
    sim.SetScenario(Scenario());
    unit = std::make_shared<CZR40Ethernet>(nullptr);
    unit->SetName("Sim unit");
    unit->SetIPAddress("127.0.0.1");
    unit->GetEthernetTransport().SetPort(sim.Start());
    run.application.GetDataAcquisitionDeviceStore()->GetManager().AddElement(unit);
    unit->EnableCommunication();
    driver.RunUntil([&] { return unit->GetTaskMode() == CZR40Impl::IdleTaskActive && unit->GetInformation().HasSerialNumber(); },
                    60000);
    CProbeDropConfiguration configuration(&run.application);
    configuration.SetDeviceName("Sim unit");
    drop = std::dynamic_pointer_cast<CXBPProbeDropAcquisition>(probe.CreateProbeDropAcquisition(&run.application, configuration));
    drop->StartWithConfiguredDevice();
  }
  ~LivePath() {
    if (drop && drop->IsActive()) drop->TerminateByOperator();
    driver.RunUntil([&] { return unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }, 20000);
    unit->DisableCommunication();
    driver.ProcessPending();
  }
  std::uint64_t Taken() const { return drop->GetXBPProcessing().GetRecordCount(); }

  ZR40Timing::CScaleGuard timing{1, 5000};
  platform::HeadlessDriver driver;
  drop_config_test::CTestRun run;
  unitsim::UnitSimulator sim;
  std::shared_ptr<CZR40Ethernet> unit;
  CXBPProbeConfiguration probe;
  std::shared_ptr<CXBPProbeDropAcquisition> drop;
};

void Pace(unitsim::UnitSimulator& sim, std::uint64_t taken) {
  const std::uint64_t produced = sim.RecordCount();
  const std::uint64_t limit = taken + kAheadSamples;
  if (produced < limit) sim.AdvanceClock(static_cast<double>(std::min<std::uint64_t>(limit - produced, 1024)) / kRate);
}

// The bare program: a socket to the unit, DSP code 34, the launch lamp `lampSeconds` into the unit's samples
// (the probe stays in its launcher until then, so the drop's samples follow only from the same moment), then
// FIFO reads back to back, the words decoded.
std::vector<double> BareSamples(unitsim::UnitSimulator& sim, std::uint16_t port, std::uint64_t count, double lampSeconds,
                                double& seconds) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  std::vector<double> samples;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return samples;
  }
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  auto exchange = [&](const ZR40Protocol::Command& command, std::uint8_t* reply, std::size_t length) {
    if (::send(fd, command.data(), ZR40Protocol::kCommandLength, MSG_NOSIGNAL) != ZR40Protocol::kCommandLength) return false;
    for (std::size_t got = 0; got < length;) {
      const ssize_t n = ::recv(fd, reply + got, length - got, 0);
      if (n <= 0) return false;
      got += static_cast<std::size_t>(n);
    }
    return true;
  };
  std::uint8_t reply[512];
  samples.reserve(count);
  bool started = exchange(ZR40Protocol::DSPCommand(34), reply, 1);
  if (started) {
    // The unit's clock stands at its acquisition's start: moved on by the lamp's offset, it stands where the
    // drop's unit stood when the program lit the lamp. The lamp's byte keeps the DSP released.
    sim.AdvanceClock(lampSeconds);
    started = exchange(ZR40Protocol::ControlByteCommand(ZR40Protocol::LaunchLampOn(ZR40Protocol::Release(0))), reply, 1);
  }
  if (started) {
    const ZR40Protocol::Command read = ZR40Protocol::ReadFIFOCommand();
    std::uint32_t words[256];
    CXBPRawRecord packet;
    const auto start = std::chrono::steady_clock::now();
    while (samples.size() < count) {
      Pace(sim, samples.size());
      if (!exchange(read, reply, sizeof reply)) break;
      for (int i = 0; i < 256; ++i) words[i] = reply[2 * i] | (std::uint32_t{reply[2 * i + 1]} << 8);
      packet.Unpack(words, 256);
      samples.insert(samples.end(), packet.GetSamples().begin(), packet.GetSamples().end());
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  ::close(fd);
  if (samples.size() > count) samples.resize(count);
  return samples;
}

void BM_XBPLivePathPaced(benchmark::State& state) {
  for (auto _ : state) {
    double drop = 0, bare = 0, launch = 0;
    std::vector<double> voltages;
    {
      LivePath path(0);
      // The first samples come after the start's fixed waits: timed from the first sample on.
      if (!path.driver.RunUntil([&] { Pace(path.sim, path.Taken()); return path.Taken() > 0; }, 60000)) {
        state.SkipWithError("no sample reached the drop");
        return;
      }
      const auto start = std::chrono::steady_clock::now();
      const std::uint64_t first = path.Taken();
      if (!path.driver.RunUntil([&] { Pace(path.sim, path.Taken()); return path.Taken() >= first + kSamples; }, 600000)) {
        state.SkipWithError("the drop stopped taking samples");
        return;
      }
      drop = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (path.drop->GetInformation().GetLostRecordCount() != 0) {
        state.SkipWithError("the paced drop lost samples");
        return;
      }
      // Seconds into the unit's samples at which the program lit the lamp: the probe left the delay after.
      launch = path.sim.LaunchSeconds();
      const auto& records = path.drop->GetXBPProcessing().GetRecordList();
      for (std::size_t i = 0; i < first + kSamples; ++i) voltages.push_back(records[i].GetVoltage());
    }
    {
      unitsim::UnitSimulator sim(Options(0));
      sim.SetScenario(Scenario());
      const std::uint16_t port = sim.Start();
      const double delay = std::max(0.0, Scenario().launch_delay_seconds);
      const std::vector<double> samples = BareSamples(sim, port, voltages.size(), launch - delay, bare);
      if (!std::isfinite(launch) || sim.LaunchSeconds() != launch) {
        state.SkipWithError("the bare program's probe did not leave when the drop's did");
        return;
      }
      std::size_t differ = samples.size() == voltages.size() ? 0 : 1;
      for (std::size_t i = 0; i < std::min(samples.size(), voltages.size()); ++i)
        differ += samples[i] == voltages[i] || (samples[i] == InvalidValue && voltages[i] == AlternateInvalidValue) ? 0 : 1;
      if (differ != 0) {
        state.SkipWithError("the bare program's samples differ from the drop's");
        return;
      }
      // The bare program's time for as many samples as the drop was timed for.
      bare *= static_cast<double>(kSamples) / static_cast<double>(voltages.size());
    }
    state.SetIterationTime(drop);
    state.counters["x_real_time"] = kSamples / kRate / drop;
    state.counters["bare_x_real_time"] = kSamples / kRate / bare;
    state.counters["ratio_drop_to_bare"] = drop / bare;
  }
}
BENCHMARK(BM_XBPLivePathPaced)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_XBPLivePathRealClock(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0));
  for (auto _ : state) {
    LivePath path(scale);
    CSystemNavigator navigator;
    CNavigableDataSetManager drops(&navigator);
    std::shared_ptr<CPelagonEDF3Messaging> edf;
    if (state.range(1) != 0) {
      edf = std::make_shared<CPelagonEDF3Messaging>(&drops);
      drops.AddElement(path.drop);
      path.driver.ProcessPending();
    }
    if (!path.driver.RunUntil([&] { return path.Taken() > 0; }, 60000)) {
      state.SkipWithError("no sample reached the drop");
      return;
    }
    // Launched at once, as the operator does; then 25 s of the drop (above its 200 m terminal depth) at the
    // unit's own pace.
    path.drop->StartDropManually();
    const std::uint64_t unitStart = path.sim.RecordCount();
    const std::uint64_t first = path.Taken();
    const std::uint64_t lostBefore = path.drop->GetInformation().GetLostRecordCount();
    const auto start = std::chrono::steady_clock::now();
    path.driver.RunUntil([&] { return path.sim.RecordCount() >= unitStart + static_cast<std::uint64_t>(25 * kRate); },
                         static_cast<std::uint32_t>(25000 / scale + 20000));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double written = static_cast<double>(path.sim.RecordCount() - unitStart);
    // What the drop took of them, its own lost records' places left out.
    const double lost = path.drop->GetInformation().GetLostRecordCount() - lostBefore;
    const double taken = static_cast<double>(path.Taken() - first) - lost;
    state.SetIterationTime(seconds);
    state.counters["kept"] = written > 0 ? taken / written : 0;
    state.counters["lost_told"] = lost;
    state.counters["unit_x_real_time"] = written / kRate / seconds;
    // The service goes before its drop list.
    edf.reset();
    path.driver.ProcessPending();
  }
}
BENCHMARK(BM_XBPLivePathRealClock)->Args({1, 0})->Args({10, 0})->Args({20, 0})->Args({1, 1})->Args({10, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
