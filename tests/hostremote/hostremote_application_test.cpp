// The host remote application on the application's own managers: probe type names, configurations the host
// may change, and the factory that offers the service.
#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "hostremote/hostremote_commands.h"
#include "hostremote/hostremote_messaging.h"
#include "hostremote/hostremote_response.h"
#include "dataset/data_set_manager.h"
#include "hostremote/veruduvizez_hostremote_application.h"
#include "messaging/formats/veruduvizez_messaging_factory.h"
#include "probes/probe_configuration.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "hostremote_rig.h"
#include "probes/probe_drop_manager.h"
#include "probes/ui/probe_drop_configuration_test_fakes.h"
#include "support/test_home.h"

namespace {

struct AppRig {
  AppRig() { run.application.CreateBuiltInProbeConfigurations(); }
  drop_config_test::CTestRun run;
  CVerudUvizezHostRemoteApplication host{run.application};
};

TEST(HostRemoteApplication, ProbeTypeNames) {
  AppRig rig;
  const struct {
    const char* name;
    const char* givenBack;  // "" when the name is refused
  } cases[] = {
      {"T-4", "T-4"},
      {"SSXBT", "T-4"},
      {"UIXBT", "T-4"},
      {"T-11", "T-11 (Fine Structure)"},
      {"T-11 FS", "T-11 (Fine Structure)"},
      {"T-11 (Fine Structure)", "T-11 (Fine Structure)"},
      {"SSXSV", "XSV-01"},
      {"SSCTD", "XCTD-01"},
      {"XCTD-3", "XCTD-03"},
      {"XCTD-03", ""},  // given back for the XCTD-3, but not a name a host may send
      {"XCTD-04", ""},  // no probe configuration of that type exists
      {"t-4", ""},
      {" T-4", ""},
      {"T-4 ", ""},
      {"T-5/20", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t id = -5;
    const bool accepted = rig.host.GetProbeTypeCode(c.name, id);
    EXPECT_EQ(accepted, *c.givenBack != '\0');
    EXPECT_EQ(rig.host.IsProbeTypeName(c.name), accepted);
    if (!accepted) {
      EXPECT_EQ(id, -5);
      continue;
    }
    std::string name = "unchanged";
    EXPECT_TRUE(rig.host.GetProbeTypeNameOfCode(id, name));
    EXPECT_EQ(name, c.givenBack);
  }
  std::list<std::string> offered;
  rig.host.GetProbeTypeNames(offered);
  // The 17 names given back, in their order; every one but the XCTD-03 and XCTD-04 is accepted back. A
  // second call appends them again.
  const std::list<std::string> kOffered = {"T-4",     "T-5",       "T-6",       "T-7",     "T-10",
                                           "T-11 (Fine Structure)", "Grey Kelp", "Enhanced Grey Kelp",
                                           "Low Tide", "XSV-01",    "XSV-02",    "XSV-03",  "XCTD-01",
                                           "XCTD-02", "XCTD-03",   "XCTD-04",   "XCTD-TD"};
  EXPECT_EQ(offered, kOffered);
  for (const std::string& name : offered) EXPECT_EQ(rig.host.IsProbeTypeName(name), name != "XCTD-03" && name != "XCTD-04") << name;
  rig.host.GetProbeTypeNames(offered);
  EXPECT_EQ(offered.size(), 34u);
  std::string name = "unchanged";
  EXPECT_FALSE(rig.host.GetProbeTypeNameOfCode(103, name));  // T-5/20 has no host name
  EXPECT_EQ(name, "unchanged");
  // The XCTD-4 id is the XCTD-3's plus one, and no other type may answer it.
  std::int32_t xctd3 = 0;
  ASSERT_TRUE(rig.host.GetProbeTypeCode("XCTD-3", xctd3));
  ASSERT_TRUE(rig.host.GetProbeTypeNameOfCode(xctd3 + 1, name));
  EXPECT_EQ(name, "XCTD-04");
  for (const char* other : {"T-4", "T-5", "T-6", "T-7", "T-10", "T-11", "Grey Kelp", "Enhanced Grey Kelp", "Low Tide",
                            "XSV-01", "XSV-02", "XSV-03", "XCTD-1", "XCTD-2", "XCTD-3", "XCTD-TD"}) {
    std::int32_t id = 0;
    ASSERT_TRUE(rig.host.GetProbeTypeCode(other, id));
    EXPECT_NE(id, xctd3 + 1) << other;
  }
}

TEST(HostRemoteApplication, ConfigurationsByName) {
  AppRig rig;
  EXPECT_TRUE(rig.host.CreateProbeDropConfiguration("Host"));
  EXPECT_FALSE(rig.host.CreateProbeDropConfiguration("Host"));
  EXPECT_TRUE(rig.host.CreateProbeConfiguration("Host-T-5", "T-5"));
  EXPECT_TRUE(rig.host.CreateProbeConfiguration("Host-T-5", "no such type"));  // exists: kept as it is
  EXPECT_FALSE(rig.host.CreateProbeConfiguration("Other", "no such type"));
  EXPECT_FALSE(rig.host.ProbeConfigurationExists("Other"));
  std::string type;
  EXPECT_TRUE(rig.host.GetProbeTypeName("Host-T-5", type));
  EXPECT_EQ(type, "T-5");
  // A depth the configuration refuses is answered true and leaves the depth in force.
  double depthBefore = 0.0, depthAfter = 0.0;
  ASSERT_TRUE(rig.host.GetTerminalDepth("Host-T-5", depthBefore));
  EXPECT_TRUE(rig.host.SetTerminalDepth("Host-T-5", -10.0));
  ASSERT_TRUE(rig.host.GetTerminalDepth("Host-T-5", depthAfter));
  EXPECT_EQ(depthAfter, depthBefore);
  EXPECT_FALSE(rig.host.SetTerminalDepth("no such configuration", 100.0));
  std::int32_t kind = -1;
  EXPECT_TRUE(rig.host.SetIGOSSFallRateEquation("T7"));
  EXPECT_TRUE(rig.host.GetFallRateEquation("T7", kind));
  EXPECT_EQ(kind, 2);
  double a = 0, b = 0, c = 0;
  EXPECT_TRUE(rig.host.GetFallRateCoefficients("T7", a, b, c));
  EXPECT_DOUBLE_EQ(b, 6.691);
  EXPECT_DOUBLE_EQ(c, -0.00225);
  EXPECT_TRUE(rig.host.SetDefaultFallRateEquation("T7"));
  EXPECT_TRUE(rig.host.GetFallRateEquation("T7", kind));
  EXPECT_EQ(kind, 0);
  // Unknown drops: false, outputs untouched.
  std::int32_t stage = -1;
  EXPECT_FALSE(rig.host.GetProbeDropStage(12345, stage));
  EXPECT_EQ(stage, -1);
  EXPECT_TRUE(rig.host.StopProbeDrop(12345)) << "stopping a drop that is not there is done";
  EXPECT_EQ(rig.host.GetApplicationVersion(), "7.5.0");
  for (std::int32_t status : {5, -1}) {
    EXPECT_FALSE(rig.host.IsDeviceStatusUnknown(status) || rig.host.IsDeviceIOFailure(status) ||
                 rig.host.IsDeviceBusy(status) || rig.host.IsDeviceStandby(status) || rig.host.IsDeviceReady(status));
  }
  // The name list is appended to: what the caller had stays in front.
  std::list<std::string> names{"kept"};
  rig.host.GetProbeDropConfigurationNames(names);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names.front(), "kept");
  EXPECT_NE(std::find(names.begin(), names.end(), "Host"), names.end());
  // The clock readers write all six fields and always answer true.
  for (const bool local : {false, true}) {
    int f[6] = {-1, -1, -1, -1, -1, -1};
    EXPECT_TRUE(local ? rig.host.GetLocalTime(f[0], f[1], f[2], f[3], f[4], f[5])
                      : rig.host.GetSystemTime(f[0], f[1], f[2], f[3], f[4], f[5]));
    EXPECT_GE(f[0], 2000);
    EXPECT_GE(f[1], 1);
    EXPECT_GE(f[2], 1);
    for (int i = 3; i < 6; ++i) EXPECT_GE(f[i], 0) << i;
  }
}

// Added from the configuration frame: once the "New" dialog named it, the configuration exists and the answer
// is true, whether its configuration dialog is confirmed or cancelled; a cancelled "New" dialog is false.
TEST(HostRemoteApplication, AddProbeDropConfigurationIsDoneOnceNamed) {
  const struct {
    const char* typed;  // "" cancels the "New" dialog
    bool configurationDialogOk;
    bool answer;
  } cases[] = {
      {"Added OK", true, true},
      {"Added Cancel", false, true},
      {"", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    AppRig rig;
    drop_config_test::CScriptedScreens screens;
    screens.answer = c.configurationDialogOk;
    std::vector<std::string> types;
    CScreenRegistry::SetNewElementDialogFactory([&] {
      return std::make_unique<probes_ui_test::CScriptedNewElementDialog>(
          c.typed, CProbeDropConfiguration::ElementTypeId(), &types);
    });
    std::string name;
    EXPECT_EQ(rig.host.AddProbeDropConfiguration(name), c.answer);
    EXPECT_EQ(name, c.typed);
    EXPECT_EQ(rig.host.ProbeDropConfigurationExists(c.typed), c.answer);
    CScreenRegistry::SetNewElementDialogFactory(nullptr);
  }
}

// The equation kind a host reads back after each way of setting it, on every built-in model. An XBT model
// whose IGOSS set is its own set still answers IGOSS once the host chose it; other families keep no IGOSS
// coefficients, never answer it, and keep the kind they had (an XCP at its factory calibration holds
// depth coefficients other than its standard ones).
TEST(HostRemoteApplication, FallRateEquationKindOfEveryModel) {
  constexpr std::int32_t kDefault = 0, kIGOSS = 2, kCustom = 3, kUnchanged = -1;
  const struct {
    const char* name;
    std::int32_t afterIGOSS;
    double igossB;  // the b coefficient in force after IGOSS was chosen
  } cases[] = {
      {"T4", kIGOSS, 6.691},
      {"T5", kIGOSS, 6.828},
      {"T5/20", kIGOSS, 6.828},
      {"T7", kIGOSS, 6.691},
      {"T10", kIGOSS, 6.301},
      {"T11", kIGOSS, 1.7779},
      {"Grey Kelp", kIGOSS, 6.691},
      {"Enhanced Grey Kelp", kIGOSS, 6.691},
      {"Low Tide", kIGOSS, 6.39},
      {"AXBT (Air-launched)", kIGOSS, 1.6103},
      {"XCTD-01", kUnchanged, 0.0},
      {"XSV-01", kUnchanged, 0.0},
      {"XBP", kUnchanged, 0.0},
      {"XCP", kUnchanged, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppRig rig;
    ASSERT_TRUE(rig.host.ProbeConfigurationExists(c.name));
    std::int32_t before = -1, kind = -1;
    ASSERT_TRUE(rig.host.GetFallRateEquation(c.name, before));
    if (c.afterIGOSS == kIGOSS) {
      EXPECT_EQ(before, kDefault);
    }
    double a = 0, b = 0, cc = 0;
    ASSERT_TRUE(rig.host.GetFallRateCoefficients(c.name, a, b, cc));
    const double ownA = a, ownB = b, ownC = cc;

    EXPECT_TRUE(rig.host.SetIGOSSFallRateEquation(c.name));
    ASSERT_TRUE(rig.host.GetFallRateEquation(c.name, kind));
    EXPECT_EQ(kind, c.afterIGOSS == kUnchanged ? before : c.afterIGOSS);
    if (c.afterIGOSS != kIGOSS) {
      ASSERT_TRUE(rig.host.GetFallRateCoefficients(c.name, a, b, cc));
      EXPECT_EQ(b, ownB);
      continue;
    }
    double ia = 0, ib = 0, ic = 0;
    ASSERT_TRUE(rig.host.GetFallRateCoefficients(c.name, ia, ib, ic));
    EXPECT_DOUBLE_EQ(ib, c.igossB);

    // The IGOSS set given as custom coefficients is the IGOSS equation; a set off it by a little is custom.
    EXPECT_TRUE(rig.host.SetDefaultFallRateEquation(c.name));
    ASSERT_TRUE(rig.host.GetFallRateEquation(c.name, kind));
    EXPECT_EQ(kind, kDefault);
    EXPECT_TRUE(rig.host.SetCustomFallRateEquation(c.name, ia, ib, ic));
    ASSERT_TRUE(rig.host.GetFallRateEquation(c.name, kind));
    EXPECT_EQ(kind, kIGOSS);
    EXPECT_TRUE(rig.host.SetCustomFallRateEquation(c.name, ownA, ownB + 0.01, ownC));
    ASSERT_TRUE(rig.host.GetFallRateEquation(c.name, kind));
    EXPECT_EQ(kind, kCustom);
    EXPECT_TRUE(rig.host.SetOriginalFallRateEquation(c.name));
    ASSERT_TRUE(rig.host.GetFallRateEquation(c.name, kind));
    EXPECT_EQ(kind, kDefault);
  }
}

// The screens show the configuration's own part number text, not the number by which it names its model.
TEST(HostRemoteApplication, ProbeConfigurationDescriptionGivesThePartNumberText) {
  AppRig rig;
  std::string family, partNumber, terminalDepth, equation;
  ASSERT_TRUE(rig.host.GetProbeConfigurationDescription("T7", family, partNumber, terminalDepth, equation));
  EXPECT_EQ(partNumber, "XBT T-7 (part number 000105)");
  std::int32_t typeId = 0;
  ASSERT_TRUE(rig.host.GetProbeTypeId("T7", typeId));
  EXPECT_EQ(typeId, 105);
}

// The host's probe settings change a probe configuration of the host's own, never one the operator uses.
TEST(HostRemoteApplication, SPTChangesOnlyTheHostsOwnProbeConfiguration) {
  AppRig rig;
  platform::HeadlessDriver driver;
  CHostRemoteMessaging service(rig.host, nullptr);
  service.SetName("Host Remote");
  service.OnCreated();
  rig.host.SetProbeConfigurationName("Host Remote", "T7");
  auto owned = std::make_unique<hostremote_test::CFakeDevice>();
  hostremote_test::CFakeDevice* device = owned.get();
  service.AttachDevice(std::move(owned));
  auto feed = [&](const std::string& body) {
    const std::string sentence = hostremote_test::Host(body);
    service.GetParser()->Parse(sentence.data(), static_cast<unsigned>(sentence.size()));
    driver.ProcessPending();
    std::vector<std::string> bodies;
    for (const std::string& s : device->sent) bodies.push_back(hostremote_test::BodyOf(s));
    device->sent.clear();
    return bodies;
  };
  auto builtIn = rig.run.application.GetProbeConfigurationManager()->FindByName("T7");
  ASSERT_TRUE(builtIn);
  const double builtInDepth = builtIn->GetTerminalDepth();
  EXPECT_EQ(feed("SPT,,CUSTOM,6.5,-0.002,500"),
            std::vector<std::string>{"STA,PROBE,T-7,CUSTOM,6.5,-0.002,500"});
  std::string chosen;
  rig.host.GetProbeConfigurationName("Host Remote", chosen);
  EXPECT_EQ(chosen, "Host Remote-T-7");
  EXPECT_EQ(builtIn->GetTerminalDepth(), builtInDepth);
  EXPECT_TRUE(builtIn->UsesStandardFallRate());
  // A refused field ends the sentence; the probe type before it stays set.
  EXPECT_EQ(feed("SPT,T-5,CUSTOM,,,").front().substr(0, 10), "CER,INVAL,");
  rig.host.GetProbeConfigurationName("Host Remote", chosen);
  EXPECT_EQ(chosen, "Host Remote-T-5");
  EXPECT_EQ(feed("SPT,T-5,IGOSS,,,DEFAULT").size(), 1u);
  rig.host.GetProbeConfigurationName("Host Remote", chosen);
  EXPECT_EQ(chosen, "Host Remote-T-5");
  // The operator chooses the service's own configuration by hand: the host's equation goes to the host's
  // own probe configuration, which takes its place again.
  rig.host.SetProbeConfigurationName("Host Remote", "T7");
  EXPECT_EQ(feed("SPT,,IGOSS,,,").size(), 1u);
  rig.host.GetProbeConfigurationName("Host Remote", chosen);
  EXPECT_EQ(chosen, "Host Remote-T-7");
  EXPECT_TRUE(builtIn->UsesStandardFallRate());
  // The operator's own configuration is no template: the host changes it where it is, and no copy takes
  // its place.
  ASSERT_TRUE(rig.host.CreateProbeConfiguration("Mine", "T-7"));
  rig.host.SetProbeConfigurationName("Host Remote", "Mine");
  EXPECT_EQ(feed("SPT,,IGOSS,,,").size(), 1u);
  rig.host.GetProbeConfigurationName("Host Remote", chosen);
  EXPECT_EQ(chosen, "Mine");
  std::int32_t kind = -1;
  ASSERT_TRUE(rig.host.GetFallRateEquation("Mine", kind));
  EXPECT_TRUE(rig.host.IsIGOSSFallRateEquation(kind));
  EXPECT_TRUE(builtIn->UsesStandardFallRate());
  // The XCTD-3's built-in is given back as "XCTD-03", a name a host may not send: its copy is still made.
  rig.host.SetProbeConfigurationName("Host Remote", "XCTD-03");
  const std::vector<std::string> xctd = feed("SPT,,,,,DEFAULT");
  ASSERT_EQ(xctd.size(), 1u);
  EXPECT_EQ(xctd.front().substr(0, 17), "STA,PROBE,XCTD-03");
  rig.host.GetProbeConfigurationName("Host Remote", chosen);
  EXPECT_EQ(chosen, "Host Remote-XCTD-3");
}

// With no probe drop configuration named, the probe type makes one named after the service, and the host's
// probe configuration is named after it.
TEST(HostRemoteApplication, SPTNamesTheProbeDropConfigurationAfterTheService) {
  AppRig rig;
  platform::HeadlessDriver driver;
  CHostRemoteMessaging service(rig.host, nullptr);
  service.SetName("Remote");
  service.OnCreated();
  // The operator chose "<No configuration selected>".
  service.GetConfiguration().SetProbeDropConfigurationName("");
  auto owned = std::make_unique<hostremote_test::CFakeDevice>();
  hostremote_test::CFakeDevice* device = owned.get();
  service.AttachDevice(std::move(owned));
  const std::string sentence = hostremote_test::Host("SPT,T-7,,,,");
  service.GetParser()->Parse(sentence.data(), static_cast<unsigned>(sentence.size()));
  driver.ProcessPending();
  ASSERT_EQ(device->sent.size(), 1u);
  EXPECT_EQ(hostremote_test::BodyOf(device->sent[0]).substr(0, 14), "STA,PROBE,T-7,");
  EXPECT_EQ(service.GetConfiguration().GetProbeDropConfigurationName(), "Remote");
  std::string chosen;
  ASSERT_TRUE(rig.host.GetProbeConfigurationName("Remote", chosen));
  EXPECT_EQ(chosen, "Remote-T-7");
  EXPECT_TRUE(rig.host.ProbeConfigurationExists("Remote-T-7"));
  EXPECT_FALSE(rig.host.ProbeConfigurationExists("-T-7"));
}

TEST(HostRemoteApplication, TheFactoryOffersTheService) {
  AppRig rig;
  CNavigableDataSetManager drops{&rig.run.navigator};
  CVerudUvizezMessagingFactory factory(drops, rig.host);
  platform::HeadlessDriver driver;
  std::shared_ptr<CMessaging> service = factory.CreateByTypeId(6005);
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->GetTypeName(), "Pelagon Host Remote Protcol");
  EXPECT_EQ(service->GetFileExtension(), ".msg_pelagonhostremote");
  EXPECT_NE(factory.CreateByFileType("Host.msg_pelagonhostremote"), nullptr);
  std::ostringstream pending;
  EXPECT_FALSE(service->DescribePendingTransmissions(pending));
  EXPECT_TRUE(pending.str().empty());
}

// The record operations that the real-time lines and the stored-record transfer read, record by record:
// the depth each gives is the depth column's, a record past a column's end leaves every output as preset,
// and a drop that is gone answers false with the outputs untouched. A drop file read as another family's
// gives what its columns hold.
TEST(HostRemoteApplication, RecordOperationsReadTheDropsColumns) {
  const struct {
    const char* file;
    HostRemoteFamily family;
  } cases[] = {
      {"edf3_xbt.edf", HostRemoteFamily::XBT},   {"edf3_xsv.edf", HostRemoteFamily::XSV},
      {"edf3_xctd.edf", HostRemoteFamily::XCTD}, {"edf3_xbt.edf", HostRemoteFamily::XSV},
      {"edf3_xbt.edf", HostRemoteFamily::XCTD},  {"edf3_xctd.edf", HostRemoteFamily::XBT},
  };
  constexpr double kPreset = kHostRemoteInvalidValue;
  struct Outputs {
    double time = kPreset, depth = kPreset, other = kPreset, temperature = kPreset, conductivity = kPreset,
           soundVelocity = kPreset, salinity = kPreset, density = kPreset;
    std::int32_t word = -5;
    bool AllPreset() const {
      return time == kPreset && depth == kPreset && other == kPreset && temperature == kPreset &&
             conductivity == kPreset && soundVelocity == kPreset && salinity == kPreset && density == kPreset;
    }
  };
  const auto read = [](CHostRemoteApplication& host, std::int32_t id, std::int32_t index, HostRemoteFamily family,
                       Outputs& o) {
    switch (family) {
      case HostRemoteFamily::XBT:
        return host.GetXBTRecord(id, index, o.time, o.depth, o.other, o.temperature, o.soundVelocity);
      case HostRemoteFamily::XSV:
        return host.GetXSVRecord(id, index, o.time, o.depth, o.other, o.soundVelocity);
      case HostRemoteFamily::XCTD:
        return host.GetXCTDRecord(id, index, o.word, o.time, o.depth, o.temperature, o.conductivity,
                                  o.soundVelocity, o.salinity, o.density);
    }
    return false;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " read as family " + std::to_string(static_cast<int>(c.family)));
    AppRig rig;
    platform::HeadlessDriver driver;
    CProbeDropManager& drops = *rig.run.application.GetProbeDropManager();
    drops.OpenProbeDropFile(pelagon_test::TestDataDir() + "/formats/data/" + c.file);
    std::int32_t id = -1;
    // The id depends on what earlier tests of the process made: search widely.
    for (std::int32_t candidate = 0; candidate < 1000000 && id < 0; ++candidate)
      if (drops.FindProbeDrop(candidate)) id = candidate;
    ASSERT_GE(id, 0) << "the drop file did not open";
    std::int32_t count = 0;
    ASSERT_TRUE(rig.host.GetRecordCount(id, count));
    ASSERT_GT(count, 2);
    std::int32_t withDepth = 0;
    for (std::int32_t index = 0; index < count + 3; ++index) {
      Outputs got;
      ASSERT_TRUE(read(rig.host, id, index, c.family, got)) << index;
      double depth = kPreset;
      ASSERT_TRUE(rig.host.GetDepth(id, index, depth));
      ASSERT_EQ(got.depth, depth) << index;
      withDepth += got.depth != kPreset;
      if (index >= count) ASSERT_TRUE(got.AllPreset()) << index;
    }
    EXPECT_GT(withDepth, 0);
    Outputs gone;
    EXPECT_FALSE(read(rig.host, id + 1000, 0, c.family, gone));
    EXPECT_TRUE(gone.AllPreset());
    EXPECT_EQ(gone.word, -5);
    std::int32_t goneCount = 47;
    EXPECT_FALSE(rig.host.GetRecordCount(id + 1000, goneCount));
    EXPECT_EQ(goneCount, 47);
  }
}

}  // namespace
