/*
 * Builds the message lines of the socket failures, the specific line going ahead of those a socket
 * base class adds.
 */
#include "devices/device_winapi_socket_errors.h"

void CTCPIPSocketError::AddOwnMessages() const {
  // The call is virtual, so this one body serves every derived text.
  AddMessage(GetDescription());
  CSocketError::AddOwnMessages();
}

void CSocketNetworkEventsError::AddOwnMessages() const {
  AddMessage("socket error: network events");
  CNonFatalSocketError::AddOwnMessages();
}

void CSocketPortError::AddOwnMessages() const {
  if (port_ == 9999999) {
    AddMessage("socket port not set");
  } else {
    // Port 0 also ends here, refused where a peer must be named.
    AddMessage("socket port out of range: " + std::to_string(port_));
  }
}

std::string ResetLossLine(unsigned long long sent, unsigned long long unacknowledged) {
  return "bytes sent on the connection that cannot be vouched for: " + std::to_string(sent) + " (" +
         std::to_string(unacknowledged) + " never acknowledged)";
}
