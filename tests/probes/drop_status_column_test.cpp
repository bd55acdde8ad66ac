#include <gtest/gtest.h>

#include "displays/veruduvizez_display_container.h"
#include "probes/probe_drop_test_run.h"

using namespace drop_test;
using Phase = CProbeDropProcessing::Phase;

// A live drop answers its acquisition state, not the stored summary: the drop list reads it as such, so a
// drop that runs is never listed as terminated.
TEST(DropList, LiveDropStatusFollowsTheRunningDrop) {
  CDropRun run;
  auto drop = run.StartedDrop();
  ASSERT_TRUE(drop);
  EXPECT_EQ(DropStatusColumnText(*drop), "Pre-launch");
  struct Step {
    int phase;
    const char* text;
  } steps[] = {{Phase::PhaseAwaitingLaunch, "Pre-launch"},
               {Phase::PhaseVerifyingLaunch, "Pre-launch"},
               {Phase::PhaseLaunched, "Drop In Progress"},
               {Phase::PhaseLaunched, "Drop In Progress"},
               {Phase::PhaseTerminated, "Terminated"}};
  for (const Step& step : steps) {
    drop->processing.phase = step.phase;
    drop->processing.records = 10;
    run.Tick();
    EXPECT_EQ(DropStatusColumnText(*drop), step.text) << step.phase;
  }
}
