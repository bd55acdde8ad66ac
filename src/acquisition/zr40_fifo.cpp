#include "acquisition/zr40_fifo.h"

#include "acquisition/zr40_task_dsp.h"
#include "acquisition/zr40_transport.h"

using namespace ZR40Protocol;

CFIFOTask::CFIFOTask(CZR40DSPTask& owner) : owner_(owner), request_(ReadFIFOCommand()) {}

std::uint32_t CFIFOTask::ReadFIFO(CZR40Transport& transport, std::uint8_t* buffer) {
  std::uint32_t writeCount = kCommandLength;
  std::uint32_t readCount = kBlockSize;
  WithTaskErrors(owner_, [&] {
    transport.Transact(request_.data(), writeCount, kDefaultTimeoutMs, buffer, readCount, kDefaultTimeoutMs);
  });
  return readCount > kBlockSize ? kBlockSize : readCount;
}

void CFIFOTask::RunFIFOLoop(CZR40TaskControl& control, CZR40Transport& transport, CFIFOProcessor& processor) {
  do {
    const std::uint32_t received = ReadFIFO(transport, data_);
    processor.ProcessFIFOData(data_, received);
  } while (!control.IsEnding(owner_));
}
