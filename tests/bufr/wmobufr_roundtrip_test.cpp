/*
 * Sends one processed XBT drop through the whole chain and back: the service's session encodes it,
 * the octets go to a file, the reader fills a new drop from that file, and a second session
 * encodes the new drop. The two octet strings must match. Both drops belong to one manager and one
 * service, and the driver handles pending work after each is added, before its session's bytes are
 * taken.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "bufr/wmobufr_messaging.h"
#include "dropfiles/probe_drop_file_constants.h"
#include "dropfiles/probe_drop_file_wmobufrmsg.h"
#include "framework/system_navigator.h"
#include "probes/xbt/xbt_drop_run.h"
#include "support/session_bytes.h"
#include "support/ship_drop_information.h"
#include "support/test_home.h"

namespace {

// A real XBT drop's message, opened again as a drop, gives the same message octet for octet: nothing the
// message carries is lost or changed on the way through the file, the reader and the drop.
TEST(BufrRoundTrip, DropMessageDropGivesTheSameOctets) {
  xbt_test::CXBTDropRun run;
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  auto service = std::make_shared<CWMOBUFRXBTMessaging>(&drops);
  service->SetName("BUFR");

  auto drop = run.ProcessedDrop(true, 400);
  CProbeDropInformation& information = drop->GetInformation();
  DescribeShipsDrop(information);
  // An optional field is added so that the comparison also covers a value that has to be found by
  // its label.
  information.GetCustomFields().AddField("Lloyds Number", "", "9123456");
  drops.AddElement(drop);
  run.driver.ProcessPending();
  const std::string written = SessionBytes(*service, *drop);
  // Without a lower bound, two empty messages would compare equal and the test would pass on
  // nothing.
  ASSERT_GT(written.size(), 1000u);

  const std::string path = pelagon_test::MakeTempDir("roundtrip") + "/T7_00001.bufr";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // reader opens it.
  std::ofstream(path, std::ios::binary).write(written.data(), static_cast<std::streamsize>(written.size()));
  CPelagonWMOBUFRXBTFile reader;
  CProbeDropFile::CProgressDisplay progress;
  reader.Read(progress, path);
  ASSERT_EQ(reader.GetProbeTypeName(), "T-7");
  ASSERT_NE(reader.GetStoredProbeTypeId(), 0);
  auto opened = std::dynamic_pointer_cast<CXBTModelProbeDrop>(run.t7->CreateProbeDrop(&run.App()));
  ASSERT_TRUE(opened);
  // The progress display used for reading is handed over before the reader becomes the new drop's
  // information.
  reader.SetProgressDisplay(progress);
  opened->SetInformation(reader);
  drops.AddElement(opened);
  run.driver.ProcessPending();
  const std::string again = SessionBytes(*service, *opened);
  // Equal sizes are required first because the loop indexes both strings by the length of the
  // first.
  ASSERT_EQ(again.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) ASSERT_EQ(again[i], written[i]) << "first difference at octet " << i;
  // The service holds a pointer to the drops manager, so it is released while the manager still
  // exists, and the driver gets a last turn before the locals are destroyed.
  service.reset();
  run.driver.ProcessPending();
}

}  // namespace
