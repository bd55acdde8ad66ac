#pragma once
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <thread>

namespace pelagon_test {

// A TCP proxy on 127.0.0.1 between a unit's host and a simulated unit that mangles the unit's replies. The
// host's commands (40 bytes each) go on unchanged; a piece the unit sends back to a command whose opcode is
// listed may be mangled, chosen by a generator seeded by the test, and the manglings take turns: split in two
// with the second piece held, held back whole, or cut short (its tail never sent). A held piece goes on only
// once the host has given up on it (it sends more on that connection, connects anew or hangs up), so it is
// late whatever the host's time-out and however slow the machine; everything else passes at once. Bounds: at
// most maxMangled replies are touched, and the first quietReplies listed replies pass untouched. Every
// connection of the host gets its own connection to the unit. The proxy's thread stops at destruction.
class ReplyManglingProxy {
 public:
  struct Options {
    std::uint16_t unitPort = 0;
    std::uint32_t seed = 1;
    std::set<std::uint8_t> opcodes{2};  // the commands whose replies may be mangled
    int percent = 10;                   // chance that such a reply is mangled at all
    int maxMangled = 40;
    std::uint64_t quietReplies = 0;
  };
  struct Counts {
    int split = 0, held = 0, cut = 0;
    int connections = 0;
  };

  explicit ReplyManglingProxy(Options options);
  ~ReplyManglingProxy();
  ReplyManglingProxy(const ReplyManglingProxy&) = delete;
  ReplyManglingProxy& operator=(const ReplyManglingProxy&) = delete;

  // 0 when the proxy could not listen.
  std::uint16_t Port() const { return port_; }
  Counts GetCounts() const;

 private:
  void Run();

  Options options_;
  int listen_ = -1;
  int wake_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::atomic<int> split_{0}, held_{0}, cut_{0}, connections_{0};
  std::thread thread_;
};

}  // namespace pelagon_test
