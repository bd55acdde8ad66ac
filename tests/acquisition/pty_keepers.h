#pragma once
#include <fcntl.h>
#include <unistd.h>

#include "support/loopback_peers.h"

namespace pelagon_test {

// Holds both ends of a socat pair open, so that a side that closes its port and opens it again (a unit
// disabled and enabled, a simulator restarted) does not hang up the pair: socat ends when the last holder
// of one end closes it.
class PtyKeepers {
 public:
  PtyKeepers() = default;
  PtyKeepers(int a, int b) : a_(a), b_(b) {}
  PtyKeepers(PtyKeepers&& other) noexcept : a_(other.a_), b_(other.b_) { other.a_ = other.b_ = -1; }
  PtyKeepers& operator=(PtyKeepers&& other) noexcept {
    std::swap(a_, other.a_);
    std::swap(b_, other.b_);
    return *this;
  }
  ~PtyKeepers() {
    if (a_ >= 0) ::close(a_);
    if (b_ >= 0) ::close(b_);
  }

 private:
  int a_ = -1;
  int b_ = -1;
};

inline PtyKeepers KeepPtyEnds(const PtyPair& pair) {
  return PtyKeepers(::open(pair.DeviceEnd().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC),
                    ::open(pair.PeerEnd().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
}

}  // namespace pelagon_test
