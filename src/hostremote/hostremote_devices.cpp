#include "hostremote/hostremote_devices.h"

#include <arpa/inet.h>

#include <algorithm>
#include <memory>

#include "devices/device_socket_configuration.h"

std::string HostRemoteAddressText(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return text;
}

namespace {
template <class Socket>
void CheckPeer(Socket& socket, const std::vector<std::string>& allowed) {
  if (allowed.empty()) return;
  const std::string address = HostRemoteAddressText(socket.GetRemoteAddress());
  if (std::find(allowed.begin(), allowed.end(), address) != allowed.end()) return;
  socket.Close();
  throw std::shared_ptr<CError>(new CHostRemotePeerRefusedError(address));
}
}  // namespace

void CHostRemoteTCPHostSocket::Open(const platform::EventHandle& stopEvent) {
  CWinAPITCPHostSocket::Open(stopEvent);
  CheckPeer(*this, allowed_);
}

void CHostRemoteUDPSocket::Open(const platform::EventHandle& stopEvent) {
  CWinAPIUDPSocket::Open(stopEvent);
  CheckPeer(*this, allowed_);
}

CWinAPISocket* CHostRemoteTCPHostDevice::CreateSocket() {
  CSocketConfiguration* settings = GetSocketConfiguration();
  return new CHostRemoteTCPHostSocket(settings->GetIPAddressText(), settings->GetPort(), allowed_);
}

CWinAPISocket* CHostRemoteUDPDevice::CreateSocket() {
  CSocketConfiguration* settings = GetSocketConfiguration();
  return new CHostRemoteUDPSocket(settings->GetIPAddressText(), settings->GetPort(), allowed_);
}
