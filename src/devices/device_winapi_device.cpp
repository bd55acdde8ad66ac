#include "devices/device_winapi_device.h"

#include <memory>

void CWinAPIDevice::RunConnection() {
  std::unique_ptr<CWinAPICommunication> communication(CreateCommunication());
  PostState(DEVICE_STATE_STARTING);
  std::string starting = communication->GetTypeName() + " ";
  AppendDeviceStateText(DEVICE_STATE_STARTING, starting);
  QueueText(starting + " configuration: " + communication->GetDescription());
  communication->Open(StopHandle());
  EventLoop(*communication);
}

void CWinAPIDevice::EventLoop(CWinAPICommunication& communication) {
  const platform::EventHandle stop = StopHandle();
  Report(DEVICE_STATE_STARTED);
  CWinAPIBuffer received;
  communication.StartRead();
  // What the last connection left unsent (a string it cut off is sent again whole) goes out now: left to the
  // next Send, bytes that Send reported queued would never go out to an owner that sends nothing more.
  ContinueWriting(communication);
  bool running = true;
  while (running) {
    const int result = platform::WaitAny({platform::Waitable::ForHandle(stop),
                                          writeRequest_.GetWaitable(),
                                          communication.GetReadOverlapped().GetWaitable(),
                                          communication.GetWriteOverlapped().GetWaitable()},
                                         platform::kInfinite);
    unsigned count = 0;
    switch (result) {
      case 0:
        running = false;
        RequestStop();
        Report(DEVICE_STATE_ENDING);
        break;
      case 1:
        writeRequest_.Reset();
        // A write that completed meanwhile is counted here: left out, bytes that went out would be missing
        // from the bytes written and from the owner's 1127 (a count short of what was sent).
        ContinueWriting(communication);
        break;
      case 2:
        if (communication.GetReadResult(count)) {
          PostSelf(DEVICE_MSG_BYTES_READ, count);
          communication.GetReadBuffer().CopyTo(received, count);
          communication.StartRead();
          parser_->Parse(received.GetData(), count);
        }
        // A write's completion loses every tie to the read: without this, a steady stream of input would hold
        // every queued string after the first back for as long as the input keeps coming.
        ContinueWriting(communication);
        break;
      case 3:
        ContinueWriting(communication);
        break;
      case platform::kWaitFailed:
        FailWait<CWin32Error>();
      default:
        break;
    }
  }
  Report(DEVICE_STATE_ENDED);
}
