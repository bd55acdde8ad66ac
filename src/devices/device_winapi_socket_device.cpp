#include "devices/device_winapi_socket_device.h"

#include <memory>

#include "devices/device_socket_configuration.h"
#include "devices/device_winapi.h"
#include "devices/device_winapi_socket_errors.h"

bool CWinAPISocketDevice::Open() {
  if (IsOpen()) return true;
  GetSocketConfiguration();
  return CQueuedDevice::Open();
}

void CWinAPISocketDevice::RunConnection() {
  std::unique_ptr<CWinAPISocket> socket(CreateSocket());
  PostState(DEVICE_STATE_STARTING);
  std::string starting = socket->GetTypeName() + " ";
  AppendDeviceStateText(DEVICE_STATE_STARTING, starting);
  QueueText(starting);
  QueueText("configuration -> " + socket->GetAddressText());
  socket->SetNoteSink([this](const std::string& note) { QueueText(note); });
  socket->Open(StopHandle());
  EventLoop(*socket);
}

void CWinAPISocketDevice::HandleReceived(CWinAPISocket& socket, CWinAPISocketBuffer& received, unsigned count) {
  socket.GetReadBuffer().CopyTo(received, count);
  socket.StartRead();
  parser_->Parse(received.GetData(), count);
  PostSelf(DEVICE_MSG_BYTES_READ, count);
}

void CWinAPISocketDevice::EventLoop(CWinAPISocket& socket) {
  const platform::EventHandle stop = StopHandle();
  PostState(DEVICE_STATE_STARTED);
  Report(DEVICE_STATE_STARTED);
  QueueText("local ip info -> " + FormatSocketAddress(socket.GetLocalAddress()));
  QueueText("remote ip info -> " + FormatSocketAddress(socket.GetRemoteAddress()));
  CWinAPISocketBuffer received;
  unsigned count = 0;
  if (socket.GetReadResult(count)) {
    HandleReceived(socket, received, count);
  } else {
    socket.StartRead();
  }
  std::string note;
  while (socket.TakeNote(note)) QueueText(note);
  // What the last connection left unsent (a string it cut off is sent again whole) goes out now: left to the
  // next Send, bytes that Send reported queued would never go out to an owner that sends nothing more.
  ContinueWriting(socket);
  bool running = true;
  while (running) {
    const int result = platform::WaitAny(
        {platform::Waitable::ForHandle(stop), socket.GetCloseEvent().GetWaitable(),
         socket.GetReadOverlapped().GetWaitable(), socket.GetWriteOverlapped().GetWaitable(),
         writeRequest_.GetWaitable()},
        platform::kInfinite);
    switch (result) {
      case 0:
        running = false;
        RequestStop();
        Report(DEVICE_STATE_ENDING);
        break;
      case 1:
        if (socket.IsClosedByPeer()) {
          running = false;
          Report(DEVICE_STATE_ENDING);
        }
        break;
      case 2:
        if (socket.GetReadResult(count)) HandleReceived(socket, received, count);
        while (socket.TakeNote(note)) QueueText(note);
        // The read wins every tie of the wait: while input keeps waiting in the socket no send would ever
        // start, so a host that goes on sending while it waits for its answers would never get one. Each
        // read also moves the writes on.
        ContinueWriting(socket);
        break;
      case 3:
        ContinueWriting(socket);
        break;
      case 4:
        writeRequest_.Reset();
        // A send that completed meanwhile is taken here, so its write event never comes: posted nowhere
        // else, its bytes would be missing from the bytes written.
        ContinueWriting(socket);
        break;
      case platform::kWaitFailed:
        FailWait<CSocketWaitError>();
      default:
        break;
    }
  }
  Report(DEVICE_STATE_ENDED);
}
