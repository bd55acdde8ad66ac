// Drops whose wire runs out above their terminal depth, followed live by the export data file, ZR12A and
// BUFR services: the probe sends nothing from there and its records run on by time to the terminal depth.
// The XCTD profile ends at its last measurement; the XSV profile keeps its records without a sound velocity
// and ends at the terminal-depth record. The files the services wrote while the drop ran must end where the
// profile ends, at the same record as the messages.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bufr/wmobufr_messaging.h"
#include "dataset/data_wrapper.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "messaging/formats/pelagon_edf3.h"
#include "messaging/formats/zr12a_dta.h"
#include "probes/probe_drop_manager.h"
#include "probes/xctd/probe_xctdtsk_drop.h"
#include "probes/xsv/probe_xsv_drop.h"
#include "simulated_drop_fixture.h"
#include "support/session_bytes.h"
#include "support/test_home.h"
#include "support/text_lines.h"

namespace wire_out_drop_files_test {

namespace {

using zr40_test::SimulatedDropTestBase;
using zr40_test::SimulatedUnitBench;

std::vector<std::string> Tokens(const std::string& line, char separator) {
  std::vector<std::string> tokens;
  std::string token;
  std::istringstream in(line);
  if (separator == ' ') {
    while (in >> token) tokens.push_back(token);
  } else {
    while (std::getline(in, token, separator)) tokens.push_back(token);
  }
  return tokens;
}

bool IsNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// The last line of a written file whose first token is a number: its last data row.
std::vector<std::string> LastDataRow(const std::string& bytes, char separator) {
  std::vector<std::string> last;
  for (const std::string& line : SplitLines(bytes)) {
    const auto tokens = Tokens(line, separator);
    if (tokens.size() >= 4 && IsNumber(tokens[0])) last = tokens;
  }
  return last;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

struct Case {
  const char* name;
  std::vector<unitsim::ProfilePoint> profile;
  double wireOut;      // where the probe's wire runs out
  double terminal;     // the drop's terminal depth, below it
  double recordRate;   // records a second
  std::size_t edfDepthColumn, dtaDepthColumn;  // where each file's rows hold the depth
  int edfDepthDecimals;
  bool inBUFR;  // whether the drop's family has a BUFR message
  bool endsAtLastMeasurement;  // the profile ends at the wire's end, else at the terminal depth
  std::function<std::shared_ptr<CProbeDropAcquisition>(SimulatedUnitBench&)> start;
};

class WireOutDropFiles : public SimulatedDropTestBase {
 protected:
  // Runs the drop on the unit's clock (at most a second of records ahead of the drop) to its end, holding the
  // clock once the drop lies `past` metres below the wire's end until the service has written rows there:
  // the drop's ticks come on the real clock, and a fast run could otherwise pass the gap between two of them.
  ::testing::AssertionResult RunThroughTheGap(SimulatedUnitBench& bench, CProbeDropAcquisition& drop,
                                              CBasicTextMessaging& service, double recordRate, double holdDepth) {
    bool held = false;
    const auto newestDepth = [&] {
      std::unique_ptr<CDataWrapper> depths(drop.NewDataWrapper(3));
      const unsigned n = depths ? depths->GetRecordCount() : 0;
      return n ? depths->GetValueAt(n - 1) : 0.0;
    };
    const auto advance = [&] {
      if (!held && drop.GetState() != StateTerminated && newestDepth() >= holdDepth) {
        const auto row = LastDataRow(SessionBytes(service, drop), '\t');
        if (row.size() < 4 || std::atof(row[2].c_str()) < holdDepth - 5.0) return;
        held = true;
      }
      const std::uint64_t produced = bench.sim->RecordCount();
      const std::uint64_t limit = drop.GetProcessing().GetRawRecordCount() + static_cast<std::uint64_t>(recordRate);
      if (produced < limit) bench.sim->AdvanceClock(static_cast<double>(limit - produced) / recordRate);
    };
    if (!RunUntil(
            [&] {
              advance();
              return drop.GetState() == StateTerminated;
            },
            60000))
      return ::testing::AssertionFailure() << "the drop did not end";
    if (!held) return ::testing::AssertionFailure() << "the drop ended before rows below the wire's end were written";
    if (!RunUntil([&] { return bench.unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }))
      return ::testing::AssertionFailure() << "the unit did not go idle";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(WireOutDropFiles, FilesWrittenDuringTheDropEndWhereItsProfileEnds) {
  const std::vector<Case> cases = {
      {"XCTD-01",
       {{0, 20.0, 50.0}, {150, 18.0, 48.0}, {300, 12.0, 42.0}, {600, 8.0, 38.0}, {1200, 4.0, 33.0}},
       300.0,
       400.0,
       25.0,
       2,
       3,
       4,
       true,
       true,
       [this](SimulatedUnitBench& bench) -> std::shared_ptr<CProbeDropAcquisition> {
         auto probe = NewXCTDTSKPrototype(XCTDTSKModels::XCTD01);
         probe->SetCustomTerminalDepth(400.0);
         return StartDrop<CXCTDTSKProbeDropAcquisition>(bench, *probe);
       }},
      {"XSV-01",
       {{0, 24.0, 0, 1532.0}, {150, 14.0, 0, 1504.0}, {400, 8.5, 0, 1488.0}, {1000, 4.5, 0, 1483.0}},
       500.0,
       850.0,
       10.0,
       2,
       1,
       2,
       false,
       false,
       [this](SimulatedUnitBench& bench) -> std::shared_ptr<CProbeDropAcquisition> {
         auto probe = NewXSVPrototype(XSVModels::XSV01);
         return StartDrop<CXSVProbeDropAcquisition>(bench, *probe);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedUnitBench bench;
    bench.run.application.CreateBuiltInProbeConfigurations();
    auto& drops = static_cast<CProbeDropManagerImpl&>(*bench.run.application.GetProbeDropManager());
    const std::string folder = pelagon_test::MakeTempDir("wireout") + "/";
    auto edf = std::make_shared<CPelagonEDF3Messaging>(&drops);
    auto dta = std::make_shared<CZR12aDTAMessaging>(&drops);
    auto bufr = std::make_shared<CWMOBUFRXBTMessaging>(&drops);
    for (CBasicTextMessaging* service : {static_cast<CBasicTextMessaging*>(edf.get()),
                                         static_cast<CBasicTextMessaging*>(dta.get()),
                                         static_cast<CBasicTextMessaging*>(bufr.get())}) {
      service->SetAutoSave(true);
      service->SetAutoSaveFolder(folder);
    }

    unitsim::Scenario scenario;
    scenario.profile = c.profile;
    scenario.noise = 0.01;
    scenario.launch_delay_seconds = 2.0;
    scenario.terminal_depth = c.wireOut;
    // The unit runs on the test's clock, a second ahead of the drop at most.
    StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(0, 120));
    auto drop = c.start(bench);
    ASSERT_TRUE(drop);
    drops.AddElement(drop);
    ASSERT_TRUE(RunThroughTheGap(bench, *drop, *edf, c.recordRate, c.wireOut + 20.0));
    driver.ProcessPending();
    if (c.inBUFR) {
      ASSERT_TRUE(RunUntil([&] { return !SessionBytes(*bufr, *drop).empty(); }));
    }

    // The drop ran on by time to its terminal depth; its profile ends at the last measurement or there.
    int last = -1;
    drop->GetAttributeInt(1010, &last);
    ASSERT_GT(last, 0);
    std::unique_ptr<CDataWrapper> depths(drop->NewDataWrapper(3));
    ASSERT_TRUE(depths);
    EXPECT_GE(depths->GetLastValue(), c.terminal) << "the drop ended at its terminal depth";
    const double lastDepth = depths->GetValueAt(static_cast<unsigned>(last));
    if (c.endsAtLastMeasurement) {
      ASSERT_GT(depths->GetRecordCount(), static_cast<unsigned>(last) + 100) << "records after the wire ran out";
      EXPECT_NEAR(lastDepth, c.wireOut, 1.0);
    } else {
      EXPECT_EQ(depths->GetRecordCount(), static_cast<unsigned>(last) + 1) << "the records after the wire ran out";
      EXPECT_GE(lastDepth, c.terminal);
    }

    struct Written {
      const char* what;
      CBasicTextMessaging& service;
      char separator;
      std::size_t depthColumn;
      int decimals;
    };
    std::size_t edfRows = 0;
    for (const Written& w : {Written{"export data file", *edf, '\t', c.edfDepthColumn, c.edfDepthDecimals},
                             Written{"ZR12A data file", *dta, ' ', c.dtaDepthColumn, 1}}) {
      SCOPED_TRACE(w.what);
      auto session = w.service.FindSession(static_cast<std::uint32_t>(drop->GetId()));
      ASSERT_TRUE(session);
      const std::string file = session->GetFileName();
      ASSERT_FALSE(file.empty());
      const std::string bytes = ReadWholeFile(file);
      // The file holds the message as it stands now that the drop has ended, and nothing more.
      EXPECT_EQ(bytes.size(), SessionBytes(w.service, *drop).size());
      EXPECT_TRUE(bytes == SessionBytes(w.service, *drop));
      const auto row = LastDataRow(bytes, w.separator);
      ASSERT_GT(row.size(), w.depthColumn);
      EXPECT_EQ(row[w.depthColumn], Fixed(lastDepth, w.decimals));
      if (c.endsAtLastMeasurement) {
        EXPECT_EQ(std::count(row.begin(), row.end(), "-99"), 0);
      }
      if (w.separator == '\t')
        for (const std::string& line : SplitLines(bytes))
          edfRows += !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) ? 1 : 0;
    }
    if (c.inBUFR) {
      // The BUFR message holds as many points as the export data file has rows.
      const std::string path = folder + "message.bufr";
      const std::string bytes = SessionBytes(*bufr, *drop);
      std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      CProbeDropFile::CProgressDisplay progress;
      std::unique_ptr<CProbeDropFile> reader = CreateProbeDropFileReader(path, progress);
      ASSERT_TRUE(reader);
      EXPECT_EQ(reader->GetPointCount(), edfRows);
    }
    drops.RemoveById(drop->GetId());
    bench.unit->DisableCommunication();
    edf.reset();
    dta.reset();
    bufr.reset();
    driver.ProcessPending();
  }
}

}  // namespace

}  // namespace wire_out_drop_files_test
