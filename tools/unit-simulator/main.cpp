// pelagon_unit-simulator: one simulated ZR40 unit on a loopback port, for trying Pelagon by hand.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "unit_simulator.h"

namespace {

// The handler does nothing but set this flag, since little else is allowed inside a signal
// handler; the wait loop in main polls it every 100 ms.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

void Usage() {
  std::fputs(
      "usage: pelagon_unit-simulator [options]\n"
      "  --bind ADDRESS        loopback address to listen on (127.0.0.1)\n"
      "  --port N              TCP port of the command protocol (3562; 0 = any free port)\n"
      "  --discovery-port N    answer Ethernet discovery on this UDP port (off)\n"
      "  --scale X             simulated seconds per real second (1)\n"
      "  --scenario FILE       drop scenario (profile, launch delay, noise, faults)\n"
      "  --run-seconds N       stop by itself after N real seconds (3600)\n"
      "  --ring-records N      records in the ring (512)\n"
      "  --program             start with the Run/Program switch in Program\n"
      "  --launcher-empty      start with the launcher empty\n"
      "  --serial PATH         a ZR60 on a serial line: the simulator's end of a pseudo-terminal pair\n"
      "                        (socat -d -d pty,raw,echo=0 pty,raw,echo=0); no TCP port then\n",
      stderr);
}

// Accepts text only when strtod consumes all of it and the value lies within low to high, both
// included: "5x" and "" fail, and so does "nan", because it compares false with both bounds. out
// is overwritten even on failure.
bool Number(const char* text, double low, double high, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0' && out >= low && out <= high;
}

}  // namespace

int main(int argc, char** argv) {
  unitsim::SimulatorOptions options;
  options.max_run_seconds = 3600;
  std::string scenario_path;
  bool program = false, launcher_empty = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    double v = 0;
    // Checks and consumes the value of the current option: it steps i past the value, so the loop
    // does not take it for an option. A missing or bad value ends the process with status 2, so
    // callers need no error path.
    auto need = [&](double low, double high) {
      if (value == nullptr || !Number(value, low, high, v)) {
        std::fprintf(stderr, "bad value for %s\n", arg.c_str());
        std::exit(2);
      }
      ++i;
      return v;
    };
    // A text option given last has no value, fails this test and falls through to the usage
    // branch.
    if (arg == "--bind" && value != nullptr)
      options.address = argv[++i];
    else if (arg == "--port")
      options.port = static_cast<uint16_t>(need(0, 65535));
    else if (arg == "--discovery-port")
      options.discovery_port = static_cast<int>(need(0, 65535));
    else if (arg == "--scale")
      options.time_scale = need(0.001, 10000);
    else if (arg == "--scenario" && value != nullptr)
      scenario_path = argv[++i];
    else if (arg == "--run-seconds")
      options.max_run_seconds = need(1, 7 * 24 * 3600);
    else if (arg == "--ring-records")
      options.ring_records = static_cast<int>(need(2, 24575));
    else if (arg == "--program")
      program = true;
    else if (arg == "--launcher-empty")
      launcher_empty = true;
    else if (arg == "--serial" && value != nullptr)
      options.serial_device = argv[++i];
    else {
      Usage();
      return arg == "--help" ? 0 : 2;
    }
  }
  // Opening the line or port and loading the scenario can throw; the message then goes to stderr
  // and the exit status is 1.
  try {
    unitsim::UnitSimulator sim(options);
    if (!scenario_path.empty()) sim.SetScenario(unitsim::LoadScenarioFile(scenario_path));
    sim.SetProgramSwitch(program);
    sim.SetLauncherLoaded(!launcher_empty);
    // Returns the port really bound, which matters when port 0 asked for any free one; on a serial
    // line it is 0 and the device is printed instead.
    const uint16_t port = sim.Start();
    if (options.serial_device.empty())
      std::printf("unit simulator listening on %s:%u", options.address.c_str(), port);
    else
      std::printf("ZR60 unit simulator on %s", options.serial_device.c_str());
    if (options.discovery_port >= 0) std::printf(", discovery on UDP %u", sim.DiscoveryPort());
    std::printf(" (time x%g, stops after %g s)\n", options.time_scale, options.max_run_seconds);
    // Stdout to a pipe is block-buffered, so without the flush a calling script would not see the
    // port while the simulator runs.
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop && sim.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Reached after a signal or once the run time is over; either way the server thread is still
    // to be joined.
    sim.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pelagon_unit-simulator: %s\n", e.what());
    return 1;
  }
  return 0;
}
