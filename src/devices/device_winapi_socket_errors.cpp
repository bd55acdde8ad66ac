#include "devices/device_winapi_socket_errors.h"

void CTCPIPSocketError::AddOwnMessages() const {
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
    AddMessage("socket port out of range: " + std::to_string(port_));
  }
}

void CSocketConnectionResetError::AddOwnMessages() const {
  CTCPIPSocketError::AddOwnMessages();
  AddMessage("bytes sent on the connection that cannot be vouched for: " + std::to_string(sent_) + " (" +
             std::to_string(unacknowledged_) + " never acknowledged)");
}
