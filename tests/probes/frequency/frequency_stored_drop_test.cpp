// XSV and air-launched XBT drops written as ZR12A data files and opened again through the drop-file
// readers and the built-in configuration of their probe type; the opened XSV drop processed anew after a
// configuration change keeps every record and its sound velocity.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_fakes.h"
#include "dataset/data_set_manager.h"
#include "dropfiles/probe_drop_file_constants.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "framework/system_navigator.h"
#include "messaging/formats/zr12a_dta.h"
#include "platform/headless_driver.h"
#include "probes/frequency/frequency_test_support.h"
#include "probes/probe_configuration_manager.h"
#include "probes/xbtair/probe_xbtair_drop.h"
#include "probes/xsv/probe_xsv_drop.h"
#include "support/session_bytes.h"
#include "support/test_home.h"

namespace {

using frequency_test::AXBTFrequencyFor;
using frequency_test::XSVFrequencyFor;

struct StoredDropTest : ::testing::Test {
  platform::HeadlessDriver driver;
  app_test::CHeadlessRun run;
  std::filesystem::path folder = std::filesystem::path(pelagon_test::MakeTempDir("pelagon_frequency_stored"));

  StoredDropTest() {
    driver.ProcessPending();
    run.application.CreateBuiltInProbeConfigurations();
    std::filesystem::create_directories(folder);
  }
  ~StoredDropTest() override { std::filesystem::remove_all(folder); }

  // The drop's ZR12A data file, written by the format service, then read back into a drop of the probe
  // type the file names.
  std::shared_ptr<CProbeDrop> WriteAndOpen(const std::shared_ptr<CProbeDrop>& drop, const std::string& name,
                                           bool english = false) {
    CSystemNavigator navigator;
    CNavigableDataSetManager drops{&navigator};
    auto zr12a = std::make_shared<CZR12aDTAMessaging>(&drops);
    if (english) zr12a->SetEnglishUnits();
    drops.AddElement(drop);
    driver.ProcessPending();
    const std::string path = (folder / (name + ".dta")).string();
    {
      std::ofstream out(path, std::ios::binary);
      out << SessionBytes(*zr12a, *drop);
    }
    zr12a.reset();
    driver.ProcessPending();
    return Open(path);
  }

  // The file read into a drop of the probe type it names.
  std::shared_ptr<CProbeDrop> Open(const std::string& path) {
    CProbeDropFile::CProgressDisplay progress;
    std::unique_ptr<CProbeDropFile> reader = CreateProbeDropFileReader(path, progress);
    if (!reader) return nullptr;
    auto configuration =
        run.application.GetProbeConfigurationManager()->FindByTypeId(reader->GetStoredProbeTypeId());
    if (!configuration) return nullptr;
    std::shared_ptr<CProbeDrop> opened = configuration->CreateProbeDrop(&run.application);
    reader->SetProgressDisplay(progress);
    opened->SetInformation(*reader);
    return opened;
  }
};

TEST_F(StoredDropTest, AnXSVDropComesBackAndKeepsItsSoundVelocitiesWhenProcessedAnew) {
  auto probe = NewXSVPrototype(XSVModels::XSV02);
  auto drop = std::dynamic_pointer_cast<CXSVProbeDrop>(probe->CreateProbeDrop(&run.application));
  for (int i = 0; i < 20; ++i) drop->GetXSVProcessing().AddRawRecord(CFrequencyRawRecord(0.0));
  for (int i = 0; i < 400; ++i)
    drop->GetXSVProcessing().AddRawRecord(CFrequencyRawRecord(XSVFrequencyFor(1480.0 + 10.0 * std::sin(i / 40.0))));
  drop->GetXSVProcessing().TerminateAtLastRecord();

  auto opened = std::dynamic_pointer_cast<CXSVProbeDrop>(WriteAndOpen(drop, "xsv"));
  ASSERT_TRUE(opened);
  EXPECT_EQ(&opened->GetXSVConfiguration().GetModel(), &XSVModels::XSV02);
  CXSVProcessing& processing = opened->GetXSVProcessing();
  const auto& records = processing.GetRecordQueue();
  ASSERT_EQ(records.size(), 400u);  // the file holds the profile from its launch on
  EXPECT_EQ(processing.GetLaunchIndex(), 0);
  for (std::size_t i = 0; i < records.size(); ++i)
    ASSERT_NEAR(records[i].GetSoundVelocity(), drop->GetXSVProcessing().GetRecordQueue()[20 + i].GetSoundVelocity(),
                0.01)
        << i;

  std::vector<double> before;
  for (const CXSVRecord& r : records) before.push_back(r.GetSoundVelocity());
  ASSERT_TRUE(opened->GetXSVConfiguration().SetCustomCoefficientB(6.0));
  ASSERT_TRUE(opened->GetXSVConfiguration().SetCustomTerminalDepth(100.0));
  processing.Reprocess();
  ASSERT_EQ(records.size(), before.size());
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].GetSoundVelocity(), before[i]) << i;
  EXPECT_TRUE(processing.IsTerminated());
  EXPECT_GE(records[processing.GetTerminationIndex()].GetDepth(), 100.0);
}

// An XSV file opens at the launch it stores, with its drop times and depths, whether or not its frequencies
// would find that launch: the ZR12A writer's golden file, whose frequencies lie outside the window (so its
// rows, which have a frequency, get no sound velocity), and a drop the operator launched while the
// frequencies were still outside it.
TEST_F(StoredDropTest, AnXSVDropOpensAtItsStoredLaunch) {
  auto probe = NewXSVPrototype(XSVModels::XSV01);
  auto live = std::dynamic_pointer_cast<CXSVProbeDrop>(probe->CreateProbeDrop(&run.application));
  CXSVProcessing& original = live->GetXSVProcessing();
  for (int i = 0; i < 10; ++i) original.AddRawRecord(CFrequencyRawRecord(0.0));
  for (int i = 0; i < 20; ++i) original.AddRawRecord(CFrequencyRawRecord(XSVFrequencyFor(1500.0 - i)));
  ASSERT_EQ(original.GetLaunchIndex(), 10);
  original.SetLaunchRecord(4);
  original.TerminateAtLastRecord();
  ASSERT_EQ(original.GetRecordQueue().size(), 30u);

  struct Case {
    const char* name;
    std::shared_ptr<CProbeDrop> opened;
    std::vector<double> times, depths, velocities;  // expected per record
  };
  std::vector<Case> cases(2);
  cases[0].name = "golden file";
  cases[0].opened = Open(std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/zr12a_xsv.dta");
  for (int i = 0; i < 9; ++i) {
    cases[0].times.push_back(0.1 * i);
    cases[0].depths.push_back(InvalidValue);  // computed by the configuration: only checked to be there
    cases[0].velocities.push_back(InvalidValue);  // 1502 Hz and up: outside the window
  }
  cases[1].name = "launched by the operator";
  cases[1].opened = WriteAndOpen(live, "xsv_operator_launch");
  for (std::size_t i = 4; i < 30; ++i) {
    const CXSVRecord& r = original.GetRecordQueue()[i];
    cases[1].times.push_back(r.GetDropTime());
    cases[1].depths.push_back(r.GetDepth());
    cases[1].velocities.push_back(r.GetSoundVelocity());
  }
  for (const Case& c : cases)
    for (const bool processedAnew : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (processedAnew ? ", processed anew" : ""));
      auto opened = std::dynamic_pointer_cast<CXSVProbeDrop>(c.opened);
      ASSERT_TRUE(opened);
      CXSVProcessing& processing = opened->GetXSVProcessing();
      if (processedAnew) processing.Reprocess();  // as after a configuration edit
      const auto& records = processing.GetRecordQueue();
      ASSERT_EQ(records.size(), c.times.size());
      EXPECT_EQ(processing.GetLaunchIndex(), 0);
      EXPECT_TRUE(processing.IsTerminated());
      for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(records[i].GetDropTime(), c.times[i], 1e-9);
        ASSERT_FALSE(CXSVRecord::IsInvalid(records[i].GetDepth()));
        if (!CXSVRecord::IsInvalid(c.depths[i])) {
          EXPECT_NEAR(records[i].GetDepth(), c.depths[i], 0.06);
        }
        if (CXSVRecord::IsInvalid(c.velocities[i])) {
          EXPECT_TRUE(CXSVRecord::IsInvalid(records[i].GetSoundVelocity()));
        } else {
          EXPECT_NEAR(records[i].GetSoundVelocity(), c.velocities[i], 0.006);
        }
      }
    }
}

// The depths a file stores are the drop's, whatever fall rate made them: a drop taken with its own
// coefficients opens with its depths, in metres or from feet, not with those of the built-in fall rate.
// Processed anew, the depths come from the configuration again, as the air-launched drop's do.
TEST_F(StoredDropTest, AnXSVDropOpensWithItsStoredDepths) {
  auto probe = NewXSVPrototype(XSVModels::XSV01);
  ASSERT_TRUE(probe->SetCustomCoefficientB(5.0));
  auto drop = std::dynamic_pointer_cast<CXSVProbeDrop>(probe->CreateProbeDrop(&run.application));
  CXSVProcessing& original = drop->GetXSVProcessing();
  for (int i = 0; i < 5; ++i) original.AddRawRecord(CFrequencyRawRecord(0.0));
  for (int i = 0; i < 200; ++i) original.AddRawRecord(CFrequencyRawRecord(XSVFrequencyFor(1490.0 + 0.1 * i)));
  original.TerminateAtLastRecord();
  const auto& live = original.GetRecordQueue();
  ASSERT_EQ(live.size(), 205u);
  // The XSV-01's own fall rate, which a drop opened without the file's coefficients takes.
  const auto standard = [](double t) { return 5.367 * t - 0.001476 * t * t; };
  ASSERT_GT(std::fabs(live.back().GetDepthCustom() - standard(live.back().GetDropTime())), 5.0);

  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "feet" : "metres");
    auto opened = std::dynamic_pointer_cast<CXSVProbeDrop>(
        WriteAndOpen(drop, english ? "xsv_depths_feet" : "xsv_depths", english));
    ASSERT_TRUE(opened);
    CXSVProcessing& processing = opened->GetXSVProcessing();
    const auto& records = processing.GetRecordQueue();
    ASSERT_EQ(records.size(), 200u);
    for (std::size_t i = 0; i < records.size(); i += 19) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(records[i].GetDropTime(), live[5 + i].GetDropTime(), 1e-9);
      // The file holds one decimal of a metre or of a foot.
      EXPECT_NEAR(records[i].GetDepthCustom(), live[5 + i].GetDepthCustom(), 0.051);
      // The standard depth stays the model's own: it is what the terminal depth is tested on.
      EXPECT_NEAR(records[i].GetDepth(), standard(records[i].GetDropTime()), 1e-9);
    }
    processing.Reprocess();
    EXPECT_NEAR(records.back().GetDepthCustom(), standard(records.back().GetDropTime()), 1e-9);
    EXPECT_EQ(records.back().GetDepth(), records.back().GetDepthCustom());
  }
}

TEST_F(StoredDropTest, AnAirLaunchedXBTDropComesBack) {
  CXBTAirProbeConfiguration probe;
  auto drop = std::dynamic_pointer_cast<CXBTAirProbeDrop>(probe.CreateProbeDrop(&run.application));
  for (int i = 0; i < 10; ++i) drop->GetXBTAirProcessing().AddRawRecord(CFrequencyRawRecord(0.0));
  for (int i = 0; i < 300; ++i)
    drop->GetXBTAirProcessing().AddRawRecord(CFrequencyRawRecord(AXBTFrequencyFor(20.0 - i * 0.02)));
  drop->GetXBTAirProcessing().TerminateAtLastRecord();

  auto opened = std::dynamic_pointer_cast<CXBTAirProbeDrop>(WriteAndOpen(drop, "axbt"));
  ASSERT_TRUE(opened);
  const auto& records = opened->GetXBTAirProcessing().GetRecordQueue();
  ASSERT_EQ(records.size(), 300u);
  const auto& original = drop->GetXBTAirProcessing().GetRecordQueue();
  for (std::size_t i = 0; i < records.size(); i += 37) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(records[i].GetTemperature(), original[10 + i].GetTemperature(), 0.006);
    EXPECT_NEAR(records[i].GetDepth(), original[10 + i].GetDepth(), 0.06);
  }
}

}  // namespace
