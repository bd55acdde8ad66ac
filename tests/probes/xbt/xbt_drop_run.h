#pragma once
#include <memory>

#include "probes/probe_drop_test_run.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "probes/xbt/xbt_test_support.h"

namespace xbt_test {

// The application run with a T-7 prototype that makes real XBT drops.
struct CXBTDropRun : drop_test::CDropRun {
  std::shared_ptr<CXBTModelProbeConfiguration> t7 = NewXBTPrototype(XBTModels::T7);

  // A processed drop with a calibrated thermistor: a few samples before the launch (out of range), then a
  // cooling profile, ended unless asked otherwise.
  std::shared_ptr<CXBTModelProbeDrop> ProcessedDrop(bool end = true, int launched = 200) {
    auto drop = std::dynamic_pointer_cast<CXBTModelProbeDrop>(t7->CreateProbeDrop(&App()));
    drop->GetXBTConfiguration().SetTemperatureCalibrationB(15.0);
    drop->GetXBTConfiguration().SetResistanceCalibrationB(6500.0);
    for (int i = 0; i < 5; ++i) drop->GetXBTProcessing().AddSample(30000.0);
    for (int i = 0; i < launched; ++i) drop->GetXBTProcessing().AddSample(ResistanceFor(25.0 - i * 0.05));
    if (end) drop->GetXBTProcessing().TerminateAtLastRecord();
    return drop;
  }
};

}  // namespace xbt_test
