// Throughput of a TCP client device to a loopback sink: 64 MB a round, in strings of the given size, from
// the queued device (whose worker sends and reports to the GUI thread, driven headless here) and from the
// socket channel (which writes on the caller's thread).
#include <arpa/inet.h>
#include <atomic>
#include <cstdint>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "devices/comm_socket_configuration.h"
#include "devices/comm_socket_device.h"
#include "devices/device_winapi_socket_devices.h"
#include "platform/event.h"
#include "platform/headless_driver.h"

namespace {

// Each benchmark connects a device to a Sink, whose thread reads one connection and keeps a
// running byte count, and pushes kRoundBytes through it per iteration. The queued device's round
// ends when that count reaches the target, the channel's when its last Write returns. The device
// must be closed before the Sink goes, since the Sink waits for the connection to end. Both string
// sizes divide a round exactly: 16,384 sends of 4,096 bytes or 1,024 of 65,536.
constexpr std::size_t kRoundBytes = 64u << 20;

// Accepts one connection on a loopback port and counts what it reads until the connection ends.
class Sink {
 public:
  Sink() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 1);
    // The port was left at zero, so the system picks a free one; getsockname reads it back.
    socklen_t length = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    // The socket already listens here, so a client connecting before accept runs waits in the
    // backlog instead of being refused.
    thread_ = std::thread([this] {
      const int fd = ::accept(listener_, nullptr, nullptr);
      static char buffer[1 << 18];
      for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Zero is the peer's orderly close, a negative value an error; either ends the count.
        if (n <= 0) break;
        received_.fetch_add(static_cast<std::uint64_t>(n));
      }
      ::close(fd);
    });
  }
  ~Sink() {
    // accept and read have no timeout, so this lasts until a client has connected and gone.
    thread_.join();
    ::close(listener_);
  }
  std::uint16_t Port() const { return port_; }
  std::uint64_t Received() const { return received_.load(); }

 private:
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  // Added to by the reading thread while the benchmark's thread polls it.
  std::atomic<std::uint64_t> received_{0};
};

void BM_QueuedTCPClientDevice(benchmark::State& state) {
  const std::string piece(static_cast<std::size_t>(state.range(0)), 'q');
  platform::HeadlessDriver driver;
  Sink sink;
  CWinAPITCPClientSocketConfiguration configuration;
  configuration.SetIPAddress(127, 0, 0, 1);
  configuration.SetPort(sink.Port());
  std::unique_ptr<CDevice> device(configuration.CreateDevice());
  device->Open();
  std::uint64_t target = 0;
  for (auto _ : state) {
    for (std::size_t sent = 0; sent < kRoundBytes; sent += piece.size()) device->Send(piece);
    // The sink's count is never reset, so the target accumulates: 67,108,864 after one round,
    // 134,217,728 after two.
    target += kRoundBytes;
    if (!driver.RunUntil([&] { return sink.Received() >= target; }, 120000)) {
      state.SkipWithError("the sink did not get every byte");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRoundBytes));
  device->Close();
  driver.ProcessPending();
}
// Wall time, because the sending and reading happen on threads whose CPU time the main thread's
// clock would miss.
BENCHMARK(BM_QueuedTCPClientDevice)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SocketChannelTCPIP(benchmark::State& state) {
  const std::string piece(static_cast<std::size_t>(state.range(0)), 'c');
  Sink sink;
  CSocketConfigurationTCPIP configuration;
  configuration.ParseIPAddress("127.0.0.1");
  configuration.SetPort(sink.Port());
  std::unique_ptr<CDevice> device(configuration.CreateDevice());
  device->Open();
  for (auto _ : state) {
    for (std::size_t sent = 0; sent < kRoundBytes; sent += piece.size()) {
      if (!device->Write(piece.data(), static_cast<unsigned>(piece.size()), true, 120000)) {
        state.SkipWithError("a write failed");
        break;
      }
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRoundBytes));
  device->Close();
}
BENCHMARK(BM_SocketChannelTCPIP)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
