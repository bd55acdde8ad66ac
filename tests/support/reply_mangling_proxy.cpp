/*
 * Relays bytes between each accepted loopback connection and its own connection to the unit, all
 * on one thread that sleeps in poll. Host bytes go straight on while the opcode of the latest
 * command is noted; unit bytes become queued pieces, whole, split, held or shortened, and Flush
 * sends those before the first held one. The constructor starts the thread last, once the listener
 * and port are set, and the destructor joins it before closing the descriptors it uses.
 */
#include "support/reply_mangling_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace pelagon_test {

namespace {

constexpr std::size_t kCommandLength = 40;

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

// Repeats send until all is out, since one call may take only part. MSG_NOSIGNAL turns a closed
// peer into a false result instead of a SIGPIPE that would end the test program.
bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Bytes on their way to the host; a held piece, and everything behind it, waits until the host gives up on it.
struct Piece {
  std::string bytes;
  bool held = false;
};

// One connection of the host and its connection to the unit.
struct Pair {
  int host = -1;
  int unit = -1;
  std::uint64_t hostBytes = 0;  // command bytes forwarded: every 40th starts a command
  std::uint8_t opcode = 0;      // of the latest command
  std::deque<Piece> toHost;
  // The pair owns both sockets, so dropping it from the list hangs up on both ends.
  ~Pair() {
    if (host >= 0) ::close(host);
    if (unit >= 0) ::close(unit);
  }
  void Release() {
    for (Piece& piece : toHost) piece.held = false;
  }
  // False when the host's end is gone.
  bool Flush() {
    while (!toHost.empty() && !toHost.front().held) {
      const std::string bytes = std::move(toHost.front().bytes);
      toHost.pop_front();
      if (!bytes.empty() && !SendAll(host, bytes.data(), bytes.size())) return false;
    }
    return true;
  }
};

}  // namespace

ReplyManglingProxy::ReplyManglingProxy(Options options) : options_(std::move(options)) {
  if (::pipe(wake_) != 0) return;
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_ < 0) return;
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listen_, 8) != 0 ||
      ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Run(); });
}

ReplyManglingProxy::~ReplyManglingProxy() {
  if (thread_.joinable()) {
    const char stop = 0;
    // The byte makes the wake pipe readable and so ends the poll, which has no time-out of its
    // own.
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &stop, 1);
    thread_.join();
  }
  for (int fd : {listen_, wake_[0], wake_[1]})
    if (fd >= 0) ::close(fd);
}

ReplyManglingProxy::Counts ReplyManglingProxy::GetCounts() const {
  Counts counts;
  counts.split = split_.load();
  counts.held = held_.load();
  counts.cut = cut_.load();
  counts.connections = connections_.load();
  return counts;
}

void ReplyManglingProxy::Run() {
  std::mt19937 random(options_.seed);
  auto draw = [&](int below) { return static_cast<int>(random() % static_cast<std::uint32_t>(below)); };
  std::vector<std::unique_ptr<Pair>> pairs;
  std::uint64_t listed = 0;
  int mangled = 0;

  // What the unit sent back to the latest command, mangled or not.
  auto reply = [&](Pair& pair, std::string bytes) {
    const bool listedReply = options_.opcodes.count(pair.opcode) != 0;
    // The order of the tests matters: only listed replies are counted, and the generator is drawn
    // only when the quiet count and the limit allow it. With quietReplies 2, the first two listed
    // replies see 0 and 1 and pass; the third sees 2 and may be mangled.
    if (!listedReply || listed++ < options_.quietReplies || mangled >= options_.maxMangled ||
        draw(100) >= options_.percent) {
      pair.toHost.push_back({std::move(bytes), false});
      return;
    }
    switch (mangled++ % 3) {
      case 0: {  // in two pieces, the second held
        // The cut falls between 1 and size - 1, so 10 bytes split after 1 to 9. A single byte
        // gives 0: an empty first piece, which Flush skips, and the byte itself held.
        const std::size_t at = bytes.size() > 1 ? 1 + static_cast<std::size_t>(draw(static_cast<int>(bytes.size() - 1))) : 0;
        pair.toHost.push_back({bytes.substr(0, at), false});
        pair.toHost.push_back({bytes.substr(at), true});
        ++split_;
        break;
      }
      case 1:  // held back whole
        pair.toHost.push_back({std::move(bytes), true});
        ++held_;
        break;
      default:  // cut short: the tail never comes
        // Keeps 0 to size - 1 bytes, so at least one is lost. The size is above 0, as Run calls
        // this only when recv returned data.
        bytes.resize(static_cast<std::size_t>(draw(static_cast<int>(bytes.size()))));
        pair.toHost.push_back({std::move(bytes), false});
        ++cut_;
        break;
    }
  };

  for (;;) {
    // Rebuilt each round: pair i has its host at slot 2 + 2i and its unit at 3 + 2i.
    std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
    for (const auto& pair : pairs) {
      fds.push_back({pair->host, POLLIN, 0});
      fds.push_back({pair->unit, POLLIN, 0});
    }
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
    if (fds[0].revents != 0) return;
    if (fds[1].revents & POLLIN) {
      const int host = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (host >= 0) {
        // The host connects anew: it has given up on whatever it still awaited.
        for (const auto& pair : pairs) pair->Release();
        auto pair = std::make_unique<Pair>();
        pair->host = host;
        pair->unit = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in unit = Loopback(options_.unitPort);
        if (pair->unit >= 0 && ::connect(pair->unit, reinterpret_cast<const sockaddr*>(&unit), sizeof unit) == 0) {
          const int on = 1;
          ::setsockopt(pair->host, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
          ::setsockopt(pair->unit, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
          pairs.push_back(std::move(pair));
          ++connections_;
        }
      }
    }
    // Closed pairs are collected and erased after the loop, as erasing inside it would shift the
    // pairs against their poll slots.
    std::vector<Pair*> closed;
    char buffer[4096];
    // A pair accepted in this round has no slot until the next poll: with one older pair there are
    // 4 entries, and the new pair would need index 5.
    for (std::size_t i = 0; i < pairs.size() && 2 + 2 * i + 1 < fds.size(); ++i) {
      Pair& pair = *pairs[i];
      const pollfd& host = fds[2 + 2 * i];
      const pollfd& unit = fds[2 + 2 * i + 1];
      bool gone = false;
      if (host.revents != 0) {
        const ssize_t n = ::recv(pair.host, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
          // More from the host: it has given up on what it awaited, which goes to it before the command goes on.
          pair.Release();
          gone = !pair.Flush();
          // Commands may arrive split or joined, so the running count finds their starts: after 30
          // bytes, a further 50 start a command at k = 10.
          for (ssize_t k = 0; k < n; ++k)
            if ((pair.hostBytes + static_cast<std::uint64_t>(k)) % kCommandLength == 0)
              pair.opcode = static_cast<std::uint8_t>(buffer[k]);
          pair.hostBytes += static_cast<std::uint64_t>(n);
          gone = gone || !SendAll(pair.unit, buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          gone = true;
        }
      }
      if (!gone && unit.revents != 0) {
        const ssize_t n = ::recv(pair.unit, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
          reply(pair, std::string(buffer, static_cast<std::size_t>(n)));
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
          gone = true;
      }
      // Runs for pairs without traffic too, so pieces released by a new connection go out in this
      // round.
      gone = gone || !pair.Flush();
      if (gone) closed.push_back(&pair);
    }
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [&](const std::unique_ptr<Pair>& pair) {
                                 return std::find(closed.begin(), closed.end(), pair.get()) != closed.end();
                               }),
                pairs.end());
  }
}

}  // namespace pelagon_test
