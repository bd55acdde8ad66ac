#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include <poll.h>

#include "acquisition/discovery/zr40_ethernet_finder.h"
#include "platform/gui_queue.h"
#include "platform/headless_driver.h"

namespace zr40_test {

// Drives a finder's one-second ticks on a clock the test moves.
class DiscoveryClock {
 public:
  // One tick: first waits (a bounded real wait) until an answer is queued on the socket when one is
  // expected, then moves the clock past the tick and delivers it.
  void Tick(const CZR40EthernetFinder& finder, bool answerExpected) {
    if (answerExpected && finder.GetSocketDescriptor() >= 0) {
      pollfd fd{finder.GetSocketDescriptor(), POLLIN, 0};
      ::poll(&fd, 1, 5000);
    }
    clock.Advance(CZR40EthernetFinder::kTickMs);
    driver.ProcessPending();
  }

  platform::ManualClock clock{1000};
  platform::HeadlessDriver driver{platform::GuiQueue::Instance(), &clock};
};

// A 112-byte discovery answer built by hand from the datagram's table.
inline std::vector<std::uint8_t> Answer(const ZR40Discovery::Request& request, std::array<std::uint8_t, 6> mac,
                                        std::array<std::uint8_t, 4> ip, const std::string& model = "ZR40",
                                        std::uint8_t addressMode = 1) {
  std::vector<std::uint8_t> bytes(112, 0);
  bytes[0] = 1;
  bytes[1] = addressMode;
  bytes[2] = request[2];
  bytes[3] = request[3];
  for (int i = 0; i < 6; ++i) bytes[14 + i] = mac[i];
  for (int i = 0; i < 4; ++i) bytes[20 + i] = ip[i];
  const std::uint8_t mask[4] = {255, 255, 255, 0};
  const std::uint8_t gateway[4] = {10, 0, 0, 1};
  for (int i = 0; i < 4; ++i) bytes[24 + i] = mask[i], bytes[28 + i] = gateway[i];
  for (std::size_t i = 0; i < model.size() && i < 18; ++i) bytes[32 + i] = static_cast<std::uint8_t>(model[i]);
  return bytes;
}

}  // namespace zr40_test
