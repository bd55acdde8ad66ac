// Whole drops on a simulated unit that misreports: ring pointers that cannot describe its ring, a write index
// that jumps further than the unit can have written, a ZR60 that sends a frame twice or numbers one wrongly.
// The drop takes nothing such a unit made up, and the operator is told.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/zr40_protocol.h"
#include "acquisition/zr40_timing.h"
#include "acquisition/zr60/zr60_ethernet.h"
#include "probes/probe_configuration_manager.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "probes/xcp/probe_xcp_configuration.h"
#include "probes/xcp/probe_xcp_drop.h"
#include "probes/xcp/probe_xcp_processing.h"
#include "simulated_drop_fixture.h"
#include "support/drop_information_access.h"

namespace misreporting_unit_test {

namespace {

using zr40_test::SimulatedDropTestBase;
using zr40_test::SimulatedUnitBench;

int LogCount(CLog& log, const std::string& text) {
  int count = 0;
  for (const std::string& line : zr40_test::LogLines(log))
    if (line.find(text) != std::string::npos) ++count;
  return count;
}

// A ZR40 whose ring pointers leave the ring, or whose write index jumps, from the given record on (-1: never).
struct MisreportedRing {
  const char* name;
  std::int64_t ringOutAt;
  std::int64_t jumpAt;
  int jump;  // records: 200 s of them, far more than a loaded host stalls for between two looks
  const char* told;
};

class MisreportingUnit : public SimulatedDropTestBase {
 protected:
  // Runs a whole T-7 drop on such a unit; the drop has ended when this returns.
  std::shared_ptr<CXBTProbeDropAcquisition> RunMisreportedXBTDrop(SimulatedUnitBench& bench,
                                                                   const MisreportedRing& c) {
    unitsim::Scenario scenario;
    scenario.launch_delay_seconds = 1.0;
    scenario.ring_pointers_out_at_record = c.ringOutAt;
    scenario.write_index_jump_at_record = c.jumpAt;
    scenario.write_index_jump = c.jump;
    StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(20, 120));
    if (HasFatalFailure()) return nullptr;
    auto drop = StartDrop<CXBTProbeDropAcquisition>(bench, *NewXBTPrototype(XBTModels::T7));
    if (drop && !RunDropToEnd(bench, *drop)) drop.reset();
    return drop;
  }
};

// A T-7 drop on a unit 20 times faster than real time, the host's waits as much shorter, and its idea of how
// much the unit can write between two looks from the same scale. The records the unit wrote before it
// misreported are the drop's, each as written; none after; the drop ends with what went wrong.
TEST_F(MisreportingUnit, AZR40RingThatCannotBeTrueEndsTheDropToldWithNothingTakenFromIt) {
  ZR40Timing::CScaleGuard timing{50, 30000};
  ZR40Timing::CUnitClockGuard unitOnItsOwnClock{false};
  const MisreportedRing cases[] = {
      {"ring pointers out of range", 40, -1, 0, "zr40 ring pointers out of range"},
      {"write index jumps on inside the ring", -1, 40, 2000, "zr40 write index moved "},
  };
  for (const MisreportedRing& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedUnitBench bench;
    auto drop = RunMisreportedXBTDrop(bench, c);
    ASSERT_TRUE(drop);

    EXPECT_EQ(drop->GetTerminationCode(), kTerminationCodeMessage);
    EXPECT_EQ(TerminationMessageOf(drop->GetInformation()).rfind(c.told, 0), 0u)
        << TerminationMessageOf(drop->GetInformation());
    const auto& records = drop->GetXBTProcessing().GetRecordContainer();
    const auto written = bench.sim->Records();
    EXPECT_LE(records.size(), 40u);
    ASSERT_LE(records.size(), written.size());
    std::size_t i = 0;
    for (const CXBTRecord& record : records) {
      EXPECT_EQ(record.GetResistance(), WordsToDouble(written[i][0], written[i][1])) << "record " << i;
      ++i;
    }
    EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), 0u);
    EXPECT_GE(LogCount(bench.unit->GetLog(), c.told), 1);
    bench.unit->DisableCommunication();
  }
}

// The same misreporting while the drop's loop-resistance test reads its readings, in every attempt: the drop
// ends on the unit's fault, as the record loop tells it, and never blames the link (nor the probe).
TEST_F(MisreportingUnit, AZR40RingThatCannotBeTrueDuringTheLoopResistanceTestIsToldAsTheUnitsFault) {
  ZR40Timing::CScaleGuard timing{50, 30000};
  ZR40Timing::CUnitClockGuard unitOnItsOwnClock{false};
  const MisreportedRing cases[] = {
      {"ring pointers out of range", 3, -1, 0, "zr40 ring pointers out of range"},
      {"write index jumps on inside the ring", -1, 3, 2000, "zr40 write index moved "},
  };
  for (const MisreportedRing& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedUnitBench bench;
    auto drop = RunMisreportedXBTDrop(bench, c);
    ASSERT_TRUE(drop);

    EXPECT_EQ(drop->GetXBTProcessing().GetRawRecordCount(), 0u);
    EXPECT_EQ(drop->GetTerminationCode(), kTerminationCodeMessage);
    const std::string message = TerminationMessageOf(drop->GetInformation());
    EXPECT_EQ(message.rfind(c.told, 0), 0u) << message;
    EXPECT_GE(LogCount(bench.unit->GetLog(), c.told), 1);
    EXPECT_EQ(LogCount(bench.unit->GetLog(), "too slow"), 0);
    EXPECT_EQ(LogCount(bench.unit->GetLog(), "xbt loop resistance out of range"), 0);
    bench.unit->DisableCommunication();
  }
}

// An XCP drop on a ZRC60 that streams its frames: one frame goes out twice, or carries a sample index
// 100000 on from its own while the frames after it carry theirs. The drop holds each sample once, at its own
// place, and counts lost only the misnumbered frame's own sample; the unit's log tells of the frame once.
TEST_F(MisreportingUnit, AZR60FrameSentTwiceOrMisnumberedIsTakenNeitherTwiceNorAsALoss) {
  struct Case {
    const char* name;
    std::int64_t repeatAt, farAt;
    const char* told;
    std::uint32_t lost;  // at record 100
  };
  const Case cases[] = {
      {"a frame sent twice", 100, -1, "frame sent again not taken: sample index 100", 0},
      {"a lone far sample index", -1, 100, "bad frame not taken: sample index 100100 where 100 was due", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unitsim::Scenario scenario;
    scenario.launch_delay_seconds = 3.0;
    scenario.repeat_frame_at_record = c.repeatAt;
    scenario.far_index_at_record = c.farAt;
    unitsim::SimulatorOptions options = zr40_test::SimulatedUnitOptions(20, 120);
    options.zr60 = true;
    options.model_text = "ZRC60";
    SimulatedUnitBench bench;
    StartUnit<CZR60Ethernet>(bench, scenario, options);
    if (HasFatalFailure()) return;
    bench.run.application.CreateBuiltInProbeConfigurations();
    auto probe = std::dynamic_pointer_cast<CXCPProbeConfiguration>(
        bench.run.application.GetProbeConfigurationManager()->FindByTypeId(119));
    ASSERT_TRUE(probe);
    probe->UseStandardFallRate();
    ASSERT_TRUE(probe->SetCustomTerminalDepth(80.0));
    auto drop = StartDrop<CXCPProbeDropAcquisition>(bench, *probe);
    ASSERT_TRUE(drop);
    ASSERT_TRUE(RunDropToEnd(bench, *drop));

    EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);
    EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), c.lost);
    const auto& records = drop->GetXCPProcessing().GetRecords();
    ASSERT_GT(records.size(), 150u);
    std::int32_t position = 0;
    for (const CXCPRecord& record : records) {
      if (position == 100 && c.lost == 1) {
        EXPECT_TRUE(record.IsLost());
      } else {
        ASSERT_FALSE(record.IsLost()) << position;
        ASSERT_EQ(record.GetRawRecord().GetSampleIndex(), position) << "record " << position;
      }
      ++position;
    }
    EXPECT_EQ(LogCount(bench.unit->GetLog(), c.told), 1);
    EXPECT_EQ(LogCount(bench.unit->GetLog(), "100000 frames lost"), 0);
    bench.unit->DisableCommunication();
  }
}

}  // namespace

}  // namespace misreporting_unit_test
