/*
 * Pings the unit once on the worker thread and keeps whether anything came back; the derived task
 * then redraws its unit.
 */
#include "acquisition/zr40_task_ack.h"

#include "acquisition/zr40_protocol.h"
#include "acquisition/zr40_transport.h"
#include "framework/system_element.h"

using namespace ZR40Protocol;

void CZR40AcknowledgementTask::Run(CZR40TaskControl&, CZR40Transport& transport) {
  const Command request = PingCommand();
  std::uint8_t response[64] = {};
  std::uint32_t writeCount = kCommandLength;
  std::uint32_t readCount = kStatusLength;
  WithTaskErrors(*this, [&] {
    transport.Transact(request.data(), writeCount, kDefaultTimeoutMs, response, readCount, kDefaultTimeoutMs);
  });
  // The count went in as kStatusLength, so this test relies on Transact replacing it with the
  // bytes received.
  succeeded_ = readCount > 0;
}

// Called on the GUI thread once Run has returned; a ping that threw gets OnAborted instead.
void CPelagonAcknowledgementTask::OnEnded(CZR40TaskControl& control) {
  CZR40AcknowledgementTask::OnEnded(control);
  unit_.RefreshFrame();
}
