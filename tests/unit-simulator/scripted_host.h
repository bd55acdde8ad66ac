// A small scripted host for the simulated unit: it speaks the 40-byte commands the way the host does
// (one send, then one receive of up to the expected count) and builds the host's sequences from them.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace unitsim_test {

using Command = std::array<uint8_t, 40>;

inline Command Cmd(std::initializer_list<uint8_t> head) {
  Command c{};
  size_t i = 0;
  for (uint8_t b : head) c[i++] = b;
  return c;
}
inline Command WordRead(uint16_t a) { return Cmd({2, 0, 0, uint8_t(a & 0xFF), uint8_t(a >> 8)}); }
inline Command WordWrite(uint16_t a, uint16_t v) {
  return Cmd({1, 0, 0, uint8_t(a & 0xFF), uint8_t(a >> 8), 2, uint8_t(v & 0xFF), uint8_t(v >> 8), 1});
}
inline Command BlockRead(uint16_t a, uint8_t n) {
  return Cmd({11, 0, 0, uint8_t(a & 0xFF), uint8_t(a >> 8), n});
}
inline Command DspCommand(uint8_t code) { return Cmd({4, code, 0, 8}); }
inline Command ControlWrite(uint8_t value) { return Cmd({4, 0, value, 0}); }
inline Command Ping() { return Cmd({7, 16}); }
inline Command FirmwareVersion() { return Cmd({9}); }
inline Command FifoRead() { return Cmd({3, 255}); }

inline double WordsToDouble(uint16_t high, uint16_t low) {
  const uint32_t bits = uint32_t(high) << 16 | low;
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

class ScriptedHost {
 public:
  // How long a reply that must come is awaited: it returns as soon as the reply is there, so only a loaded
  // machine ever waits long.
  static constexpr int kPatientMs = 30000;

  explicit ScriptedHost(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
      throw std::runtime_error("cannot connect to the simulated unit");
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~ScriptedHost() { ::close(fd_); }
  ScriptedHost(const ScriptedHost&) = delete;
  ScriptedHost& operator=(const ScriptedHost&) = delete;

  void Send(const Command& c) {
    if (::send(fd_, c.data(), c.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(c.size()))
      throw std::runtime_error("send failed");
  }

  // One receive of up to `expected` bytes, waiting at most timeout_ms. Empty: nothing came (or the peer
  // closed: see closed()).
  std::vector<uint8_t> ReceiveOnce(size_t expected, int timeout_ms) {
    std::vector<uint8_t> bytes(expected);
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0) return {};
    const ssize_t n = ::recv(fd_, bytes.data(), expected, 0);
    if (n <= 0) {
      closed_ = true;
      return {};
    }
    bytes.resize(static_cast<size_t>(n));
    return bytes;
  }

  // The host's exchange: discard what waits, send, one receive.
  std::vector<uint8_t> Transact(const Command& c, size_t expected, int timeout_ms = kPatientMs) {
    Discard();
    Send(c);
    return ReceiveOnce(expected, timeout_ms);
  }

  void Discard() {
    uint8_t junk[1024];
    while (::recv(fd_, junk, sizeof junk, MSG_DONTWAIT) > 0) {
    }
  }

  uint16_t Word(uint16_t address) {
    const auto r = Transact(WordRead(address), 2);
    if (r.size() != 2) throw std::runtime_error("short word read at " + std::to_string(address));
    return static_cast<uint16_t>(r[0] | r[1] << 8);
  }
  void Write(uint16_t address, uint16_t value) { Transact(WordWrite(address, value), 2); }
  void Dsp(uint8_t code) { Transact(DspCommand(code), 1); }

  // Control byte kept as the host keeps it, from its shadow.
  void SetControl(uint8_t value) {
    shadow_ = value;
    Transact(ControlWrite(value), 1);
  }
  void Hold() { SetControl(static_cast<uint8_t>((shadow_ & 0xC0) | 0x0E)); }
  void Release() { SetControl(static_cast<uint8_t>(shadow_ | 0x0F)); }
  uint8_t shadow() const { return shadow_; }
  bool closed() const { return closed_; }

  // The record loop: follow the write index from `read_index` and fetch whole records word by word.
  struct Ring {
    uint16_t start = 0, limit = 0, read = 0;
  };
  Ring OpenRing() {
    Ring r;
    r.start = Word(1);
    r.limit = Word(2);
    r.read = r.start;
    Word(3);
    return r;
  }
  // Reads every record waiting in the ring; false when caught up with nothing new.
  bool ReadWaiting(Ring& ring, int words_per_record, int stride, std::vector<std::vector<uint16_t>>& out) {
    bool any = false;
    for (int guard = 0; guard < 5000; ++guard) {
      const uint16_t write = Word(3);
      if (write == ring.read) return any;
      std::vector<uint16_t> record;
      for (int i = 0; i < words_per_record; ++i) record.push_back(Word(static_cast<uint16_t>(ring.read + i)));
      out.push_back(record);
      any = true;
      ring.read = static_cast<uint16_t>(ring.read + stride);
      if (ring.read >= ring.limit) ring.read = ring.start;
    }
    return any;
  }

 private:
  int fd_ = -1;
  uint8_t shadow_ = 0x0E;
  bool closed_ = false;
};

}  // namespace unitsim_test
