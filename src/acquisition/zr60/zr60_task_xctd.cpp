/*
 * Runs the record loop over a dual-port RAM task that is built on the owner and lives only for
 * that call.
 */
#include "acquisition/zr60/zr60_task_xctd.h"

#include "acquisition/zr40_dual_port_ram.h"
#include "acquisition/zr40_host_ring.h"

void CPelagonXCTDTSKRecordAcqProbeDropTask::RunRecordLoop(CZR40TaskControl& control, CZR40Transport& transport,
                                                          CZR40DSPTask& owner, CDualPortRAMProcessor& processor) {
  CDualPortRAMTask ram(owner);
  RunRecordLoopOrFail(ram, control, transport, processor, true);
}
