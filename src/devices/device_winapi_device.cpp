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
  PostState(DEVICE_STATE_STARTED);
  QueueStateText(DEVICE_STATE_STARTED);
  CWinAPIBuffer received;
  communication.StartRead();
  auto startWrite = [&communication](const char* data, unsigned count) { communication.StartWrite(data, count); };
  bool running = true;
  while (running) {
    const int result = platform::WaitAny({platform::Waitable::ForHandle(stop),
                                          platform::Waitable::ForEvent(writeRequest_.GetEvent()),
                                          communication.GetReadOverlapped().GetWaitable(),
                                          communication.GetWriteOverlapped().GetWaitable()},
                                         platform::kInfinite);
    unsigned count = 0;
    switch (result) {
      case 0:
        running = false;
        RequestStop();
        PostState(DEVICE_STATE_ENDING);
        QueueStateText(DEVICE_STATE_ENDING);
        break;
      case 1:
        writeRequest_.Reset();
        if (communication.GetWriteResult(count)) {
          // A write that completed meanwhile is counted here, or its bytes would never be reported.
          if (count > 0) PostSelf(DEVICE_MSG_BYTES_WRITTEN, count);
          StartNextWrite(startWrite);
        }
        break;
      case 2:
        if (communication.GetReadResult(count)) {
          PostSelf(DEVICE_MSG_BYTES_READ, count);
          communication.GetReadBuffer().CopyTo(received, count);
          communication.StartRead();
          parser_->Parse(received.GetData(), count);
        }
        break;
      case 3:
        if (communication.GetWriteResult(count)) {
          PostSelf(DEVICE_MSG_BYTES_WRITTEN, count);
          StartNextWrite(startWrite);
        }
        break;
      case platform::kWaitFailed: {
        const int err = errno;
        RequestStop();
        ThrowErrno<CWin32Error>(err);
      }
      default:
        break;
    }
  }
  PostState(DEVICE_STATE_ENDED);
  QueueStateText(DEVICE_STATE_ENDED);
}
