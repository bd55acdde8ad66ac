#include "hostremote/hostremote_devices.h"

#include <arpa/inet.h>

#include <algorithm>
#include <memory>

#include "devices/device_socket_configuration.h"
#include "platform/clock.h"

std::string HostRemoteAddressText(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return text;
}

namespace {
std::mutex g_peerFilterClockLock;
CHostRemotePeerFilter::Clock g_peerFilterClock;
}  // namespace

void SetHostRemotePeerFilterClock(CHostRemotePeerFilter::Clock clock) {
  std::lock_guard<std::mutex> guard(g_peerFilterClockLock);
  g_peerFilterClock = std::move(clock);
}

CHostRemotePeerFilter::CHostRemotePeerFilter(std::vector<std::string> allowed, Clock clock)
    : allowed_(std::move(allowed)), clock_(std::move(clock)) {
  if (clock_) return;
  std::lock_guard<std::mutex> guard(g_peerFilterClockLock);
  clock_ = g_peerFilterClock ? g_peerFilterClock : Clock([] { return platform::GetTickCount(); });
}

bool CHostRemotePeerFilter::Admit(const sockaddr_in& peer, std::string& note) {
  note.clear();
  const std::string address = HostRemoteAddressText(peer);
  if (allowed_.empty() || std::find(allowed_.begin(), allowed_.end(), address) != allowed_.end()) return true;
  std::lock_guard<std::mutex> guard(lock_);
  // A stranger reconnecting in a loop would otherwise write a line per try: one line a second, with the
  // number of refusals it stands for.
  constexpr std::uint32_t kRefusalLinePeriodMs = 1000;
  ++unlogged_;
  const std::uint32_t now = clock_();
  if (logged_ && now - loggedAt_ < kRefusalLinePeriodMs) return false;
  note = "host remote -> refused host ip address: " + address;
  if (unlogged_ > 1) note += " (" + std::to_string(unlogged_) + " refusals since the last line)";
  logged_ = true;
  loggedAt_ = now;
  unlogged_ = 0;
  return false;
}

bool CHostRemoteTCPHostSocket::AdmitPeer(const sockaddr_in& peer) {
  std::string note;
  const bool admitted = filter_->Admit(peer, note);
  if (!note.empty()) AddNote(note);
  return admitted;
}

bool CHostRemoteUDPSocket::AdmitPeer(const sockaddr_in& peer) {
  std::string note;
  const bool admitted = filter_->Admit(peer, note);
  if (!note.empty()) AddNote(note);
  return admitted;
}

CWinAPISocket* CHostRemoteTCPHostDevice::CreateSocket() {
  CSocketConfiguration* settings = GetSocketConfiguration();
  return new CHostRemoteTCPHostSocket(settings->GetIPAddressText(), settings->GetPort(), filter_);
}

CWinAPISocket* CHostRemoteUDPDevice::CreateSocket() {
  CSocketConfiguration* settings = GetSocketConfiguration();
  return new CHostRemoteUDPSocket(settings->GetIPAddressText(), settings->GetPort(), filter_);
}
