// The host remote settings in the service's element file: records written byte for byte as the settings
// format lays them out (built here by hand), a round trip, and damaged or out-of-range records.
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devices/device_socket_configuration.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_configuration_settings.h"
#include "hostremote_rig.h"
#include "platform/gui_queue.h"
#include "platform/headless_driver.h"
#include "support/record_bytes.h"

namespace {

using hostremote_test::Rig;

// Gives the eight bytes a depth interval takes in a record, lowest byte first. 2.5 has the bit
// pattern 0x4004000000000000, so its record holds six zero bytes, then 04 and 40.
std::string Double(double value) {
  std::uint64_t bits = 0;
  // Copies the bit pattern unchanged; converting the value to an integer instead would turn 2.5
  // into 2 and lose the fraction.
  std::memcpy(&bits, &value, 8);
  std::string bytes;
  // Shifting the integer picks bytes by their weight, not by their place in memory, so the order
  // is the same on a machine of either endianness.
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

// The service with a count of the configuration-changed notices its configuration sends it.
struct CNoticeCountingService : CHostRemoteMessaging {
  using CHostRemoteMessaging::CHostRemoteMessaging;
  // Counts first, then hands the notice on, so the service still does its own work on a change and
  // the setters are tested against its normal behaviour.
  void ConfigurationChanged() override {
    ++notices;
    CHostRemoteMessaging::ConfigurationChanged();
  }
  // Set to 0 after the base class has been built. A notice raised inside the base constructor goes
  // to the base version of ConfigurationChanged, not to the override, so it cannot appear in this
  // count.
  int notices = 0;
};

// Defaults, limits and which setters tell the session: the intervals, delay and units do, once per stored
// value; protocol version, communication type, RCA interval, options and the drop configuration name do not.
TEST(HostRemoteConfiguration, DefaultsLimitsAndNotices) {
  platform::ManualClock clock{1000};
  platform::HeadlessDriver driver(platform::GuiQueue::Instance(), &clock);
  hostremote_test::CFakeApplication app;
  CNoticeCountingService service(app, nullptr);
  CHostRemoteConfiguration& c = service.GetConfiguration();
  // The defaults tell the session too, while the configuration is being built.
  {
    // A separate configuration is built on the finished service because the counting override is
    // in force by now; notices sent while the service's own base was under construction could not
    // have been seen.
    CHostRemoteConfiguration built(service);
    EXPECT_GT(service.notices, 0);
    EXPECT_EQ(built.GetLegacyStatusValue(), 0u);
  }
  service.notices = 0;
  // The version is held as ten times the number shown to the user: 31 reads as "3.1", and 20 in
  // the table below as "2.0".
  EXPECT_EQ(c.GetProtocolVersion(), 31u);
  EXPECT_EQ(c.GetProtocolVersionText(), "3.1");
  EXPECT_EQ(c.GetRCAInterval(), 5u);
  EXPECT_TRUE(c.IsChecksumEnabled());
  EXPECT_FALSE(c.IsEnglishUnits());
  EXPECT_TRUE(c.IsStatusModeAll());
  EXPECT_EQ(c.GetCommunicationType(), 0u);
  EXPECT_EQ(c.GetCommunicationDeviceConfiguration(), nullptr);

  // The rows run in order on one configuration and depend on each other. A refused value is
  // checked against what the row before stored: launch 9999 is taken, then 10000 must leave 9999
  // with no notice. A new row placed between such a pair must not change that setting. The last
  // row expects a single notice for the whole reset and expects the drop configuration name to
  // survive it.
  const struct {
    const char* what;
    std::function<void(CHostRemoteConfiguration&)> set;
    std::function<bool(CHostRemoteConfiguration&)> holds;
    int notices;
  } cases[] = {
      {"launch 9999", [](auto& c) { c.SetLaunchInterval(9999); }, [](auto& c) { return c.GetLaunchInterval() == 9999; }, 1},
      {"launch 10000", [](auto& c) { c.SetLaunchInterval(10000); }, [](auto& c) { return c.GetLaunchInterval() == 9999; }, 0},
      {"wait 7", [](auto& c) { c.SetWaitInterval(7); }, [](auto& c) { return c.GetWaitInterval() == 7; }, 1},
      {"wait 10000", [](auto& c) { c.SetWaitInterval(10000); }, [](auto& c) { return c.GetWaitInterval() == 7; }, 0},
      {"delay 9999", [](auto& c) { c.SetTransferDelay(9999); }, [](auto& c) { return c.GetTransferDelay() == 9999; }, 1},
      {"delay 10000", [](auto& c) { c.SetTransferDelay(10000); }, [](auto& c) { return c.GetTransferDelay() == 9999; }, 0},
      {"depth -5", [](auto& c) { c.SetDepthInterval(-5.0); }, [](auto& c) { return c.GetDepthInterval() == -5.0; }, 1},
      {"depth 10000", [](auto& c) { c.SetDepthInterval(10000.0); }, [](auto& c) { return c.GetDepthInterval() == -5.0; }, 0},
      {"English", [](auto& c) { c.SetEnglishUnits(); }, [](auto& c) { return c.IsEnglishUnits(); }, 1},
      {"RCA 299", [](auto& c) { c.SetRCAInterval(299); }, [](auto& c) { return c.GetRCAInterval() == 299; }, 0},
      {"RCA 300", [](auto& c) { c.SetRCAInterval(300); }, [](auto& c) { return c.GetRCAInterval() == 299; }, 0},
      {"protocol 20", [](auto& c) { c.SetProtocolVersion(20); }, [](auto& c) { return c.GetProtocolVersionText() == "2.0"; }, 0},
      {"protocol 18", [](auto& c) { c.SetProtocolVersion(18); }, [](auto& c) { return c.GetProtocolVersion() == 20; }, 0},
      {"type 14", [](auto& c) { c.SetCommunicationType(14); }, [](auto& c) { return c.GetCommunicationType() == 14; }, 0},
      {"type 10", [](auto& c) { c.SetCommunicationType(10); }, [](auto& c) { return c.GetCommunicationType() == 14; }, 0},
      {"checksum off", [](auto& c) { c.SetChecksumEnabled(false); }, [](auto& c) { return !c.IsChecksumEnabled(); }, 0},
      {"enable at start", [](auto& c) { c.SetCommunicationEnabledAtStartup(true); }, [](auto& c) { return c.IsCommunicationEnabledAtStartup(); }, 0},
      {"minimise at start", [](auto& c) { c.SetMinimizeMainWindowAtStartup(true); }, [](auto& c) { return c.IsMinimizeMainWindowAtStartup(); }, 0},
      {"drop configuration", [](auto& c) { c.SetProbeDropConfigurationName("Remote"); }, [](auto& c) { return c.GetProbeDropConfigurationName() == "Remote"; }, 0},
      {"defaults", [](auto& c) { c.SetDefaults(); }, [](auto& c) { return !c.IsEnglishUnits() && c.GetProtocolVersion() == 31 && c.GetDepthInterval() == 0.0 && c.GetCommunicationType() == 0 && c.IsChecksumEnabled() && c.GetProbeDropConfigurationName() == "Remote"; }, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Cleared for each row, so the expected number covers that row's setter alone and not the rows
    // before it.
    service.notices = 0;
    k.set(c);
    EXPECT_TRUE(k.holds(c));
    EXPECT_EQ(service.notices, k.notices);
  }
  // Naming a probe drop configuration that does not exist has the application make it; an existing or
  // the empty name makes none.
  EXPECT_EQ(app.dropConfigurations.count("Remote"), 1u);
  // Taken after the table has run, since its drop configuration row is what made "Remote". Both
  // calls below must leave this number as it is.
  const std::size_t made = app.dropConfigurations.size();
  c.SetProbeDropConfigurationName("Remote");
  c.SetProbeDropConfigurationName("");
  EXPECT_EQ(app.dropConfigurations.size(), made);
}

TEST(HostRemoteSettings, RecordsAsTheFileHoldsThem) {
  Rig rig;
  CHostRemoteConfiguration& c = rig.service.GetConfiguration();
  c.SetDepthInterval(2.5);
  // A Rig starts out with the name "Host 1". Clearing it makes the last setting a record with
  // length 0, which must still be written and not left out.
  c.SetProbeDropConfigurationName("");
  std::ostringstream out(std::ios::binary);
  WriteHostRemoteConfiguration(out, c);
  const std::string bytes = out.str();
  // The twelve settings in their order, then the four link records.
  const std::string settings = Record("HR_MINMWND", Le32(0)) + Record("HR_ENBLCOM", Le32(0)) +
                               Record("HR_COMTYPE", Le32(0)) + Record("HR_DEPTINT", Double(2.5)) +
                               Record("HR_RCA_INT", Le32(5)) + Record("HR_LNCHINT", Le32(0)) +
                               Record("HR_WAITINT", Le32(0)) + Record("HR_TXDELAY", Le32(0)) +
                               Record("HR_UNITCFG", Le32(0)) + Record("HR_PROTVER", Le32(31)) +
                               Record("HR_CHKSUME", Le32(1)) + Record("HR_DROPCFG", "");
  // Checks the hand-built bytes themselves. A record is the 5-byte tag, a 10-byte key, a 4-byte
  // length and its payload: 12 x 19 = 228 bytes of framing, plus ten 4-byte values, one 8-byte
  // double and an empty name, 48 in all, gives 276.
  EXPECT_EQ(settings.size(), 276u);
  ASSERT_GE(bytes.size(), settings.size());
  EXPECT_EQ(bytes.substr(0, settings.size()), settings);
  // The link records are looked for by tag and key anywhere in the output; their order and payload
  // are not compared here.
  for (const char* key : {"WINAPIUDP_", "WINAPITCPH", "WINAPITCPC", "WINAPICOMP"})
    EXPECT_NE(bytes.find(std::string("<TNX>") + key), std::string::npos) << key;
}

TEST(HostRemoteSettings, ARoundTripKeepsEverySetting) {
  // Declared outside the block so that the bytes outlive the first rig. That rig is gone before
  // the second is made, which leaves the written text as the one way a setting can get across.
  std::string written;
  {
    Rig first;
    CHostRemoteConfiguration& c = first.service.GetConfiguration();
    c.SetCommunicationType(CHostRemoteConfiguration::kTCPHost);
    // The port belongs to the link's device configuration and none of the twelve HR_ records
    // carries it, so this value tests the link records that follow them.
    dynamic_cast<CSocketConfiguration*>(c.GetDeviceConfiguration(CHostRemoteConfiguration::kTCPHost))->SetPort(4711);
    c.SetRCAInterval(7);
    // The highest value the setter takes, so the limit itself has to survive both writing and
    // reading.
    c.SetLaunchInterval(9999);
    c.SetWaitInterval(12);
    c.SetTransferDelay(15);
    c.SetDepthInterval(2.5);
    c.SetEnglishUnits();
    c.SetProtocolVersion(20);
    c.SetChecksumEnabled(false);
    c.SetMinimizeMainWindowAtStartup(true);
    c.SetProbeDropConfigurationName("Remote");
    c.SetAllowedHosts({"127.0.0.2", "127.0.0.3"});
    std::ostringstream out(std::ios::binary);
    WriteHostRemoteConfiguration(out, c);
    written = out.str();
  }

  Rig second;
  CHostRemoteConfiguration& d = second.service.GetConfiguration();
  std::istringstream in(written, std::ios::binary);
  ReadHostRemoteConfiguration(in, d);
  EXPECT_EQ(d.GetCommunicationType(), CHostRemoteConfiguration::kTCPHost);
  EXPECT_EQ(dynamic_cast<CSocketConfiguration*>(d.GetDeviceConfiguration(CHostRemoteConfiguration::kTCPHost))->GetPort(),
            4711);
  EXPECT_EQ(d.GetRCAInterval(), 7u);
  EXPECT_EQ(d.GetLaunchInterval(), 9999u);
  EXPECT_EQ(d.GetWaitInterval(), 12);
  EXPECT_EQ(d.GetTransferDelay(), 15u);
  EXPECT_EQ(d.GetDepthInterval(), 2.5);
  EXPECT_TRUE(d.IsEnglishUnits());
  EXPECT_EQ(d.GetProtocolVersion(), 20u);
  EXPECT_FALSE(d.IsChecksumEnabled());
  EXPECT_TRUE(d.IsMinimizeMainWindowAtStartup());
  // Left at its default in the first rig. It must stay off although the minimise option, stored in
  // the record next to it, comes back on.
  EXPECT_FALSE(d.IsCommunicationEnabledAtStartup());
  EXPECT_EQ(d.GetProbeDropConfigurationName(), "Remote");
  EXPECT_EQ(d.GetAllowedHosts(), (std::vector<std::string>{"127.0.0.2", "127.0.0.3"}));
}

TEST(HostRemoteSettings, DamagedAndOutOfRangeRecordsLeaveTheirSettings) {
  const struct {
    const char* name;
    // The bytes fed to the reader. The short record declares 2 bytes, 07 00: the launch interval
    // must stay 0, not become 7, and the delay of 15 after it must still be found. The long one
    // declares 8: the first four give 9, the rest is skipped, and the delay of 3 is read from the
    // right place.
    std::string records;
    std::function<bool(CHostRemoteConfiguration&)> holds;
  } cases[] = {
      {"nothing stored: the defaults", "",
       [](CHostRemoteConfiguration& c) {
         return c.GetProtocolVersion() == 31 && c.GetRCAInterval() == 5 && c.IsChecksumEnabled() &&
                !c.IsEnglishUnits() && c.GetCommunicationType() == 0;
       }},
      {"protocol 40, RCA 300, type 7 are not taken",
       Record("HR_PROTVER", Le32(40)) + Record("HR_RCA_INT", Le32(300)) + Record("HR_COMTYPE", Le32(7)),
       [](CHostRemoteConfiguration& c) {
         // The refused values must leave the defaults, neither clamped to a limit nor set to zero.
         return c.GetProtocolVersion() == 31 && c.GetRCAInterval() == 5 && c.GetCommunicationType() == 0;
       }},
      {"options are on for 1 only", Record("HR_CHKSUME", Le32(2)) + Record("HR_MINMWND", Le32(1)),
       [](CHostRemoteConfiguration& c) { return !c.IsChecksumEnabled() && c.IsMinimizeMainWindowAtStartup(); }},
      {"units other than 0 and 1 change nothing", Record("HR_UNITCFG", Le32(2)),
       [](CHostRemoteConfiguration& c) { return !c.IsEnglishUnits(); }},
      {"a negative depth interval is taken", Record("HR_DEPTINT", Double(-5.0)),
       [](CHostRemoteConfiguration& c) { return c.GetDepthInterval() == -5.0; }},
      {"-1.0 stands for no depth interval", Record("HR_DEPTINT", Double(-1.0)),
       [](CHostRemoteConfiguration& c) { return c.GetDepthInterval() == 0.0; }},
      {"a drop configuration name that does not exist is made", Record("HR_DROPCFG", "Remote"),
       [](CHostRemoteConfiguration& c) { return c.GetProbeDropConfigurationName() == "Remote" && !c.GetDeviceName().empty(); }},
      {"a short record lends no bytes from the next one",
       "<TNX>HR_LNCHINT" + Le32(2) + std::string("\x07\x00", 2) + Record("HR_TXDELAY", Le32(15)),
       [](CHostRemoteConfiguration& c) { return c.GetLaunchInterval() == 0 && c.GetTransferDelay() == 15; }},
      {"a long record gives its first four bytes", Record("HR_WAITINT", Le32(9) + Le32(1)) + Record("HR_TXDELAY", Le32(3)),
       [](CHostRemoteConfiguration& c) { return c.GetWaitInterval() == 9 && c.GetTransferDelay() == 3; }},
      {"an empty drop configuration name keeps the name", Record("HR_DROPCFG", ""),
       [](CHostRemoteConfiguration& c) { return c.GetProbeDropConfigurationName() == "Host 1"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case, because most checks compare with the defaults and a value read by
    // an earlier case would upset them.
    Rig rig;
    std::istringstream in(c.records, std::ios::binary);
    ReadHostRemoteConfiguration(in, rig.service.GetConfiguration());
    EXPECT_TRUE(c.holds(rig.service.GetConfiguration()));
  }
}

// The allowed hosts as the operator types them.
TEST(HostRemoteSettings, AllowedHostsTypedByTheOperator) {
  // Commas, spaces and tabs separate hosts, and a repeated host is kept once, at its first place.
  // A semicolon is no separator, so the text around it is refused as one piece. Four numbers are
  // required: "10.1" is refused, though some address parsers take it as shorthand. Text without
  // any host is accepted and gives an empty list.
  const struct {
    const char* typed;
    bool taken;
    std::vector<std::string> hosts;  // when taken
    const char* refused;             // when not
  } cases[] = {
      {"", true, {}, ""},
      {"  ,, ", true, {}, ""},
      {"192.168.1.20", true, {"192.168.1.20"}, ""},
      {"10.0.0.1, 10.0.0.2 10.0.0.1\t127.0.0.3", true, {"10.0.0.1", "10.0.0.2", "127.0.0.3"}, ""},
      {"10.0.0.1, 10.0.0.300", false, {}, "10.0.0.300"},
      {"host.example", false, {}, "host.example"},
      {"10.1", false, {}, "10.1"},
      {"::1", false, {}, "::1"},
      {"10.0.0.1;10.0.0.2", false, {}, "10.0.0.1;10.0.0.2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<std::string> hosts{"unchanged"};
    std::string refused;
    EXPECT_EQ(ParseHostRemoteAllowedHosts(c.typed, hosts, refused), c.taken);
    if (c.taken) {
      EXPECT_EQ(hosts, c.hosts);
    } else {
      EXPECT_EQ(hosts, std::vector<std::string>{"unchanged"});
      // The piece is reported as typed, so the operator can be shown which entry to correct.
      EXPECT_EQ(refused, c.refused);
    }
  }
  // The text is joined with a comma and a space, both of which the parser takes as separators, so
  // it can be shown for editing and parsed again.
  EXPECT_EQ(HostRemoteAllowedHostsText({"10.0.0.1", "127.0.0.3"}), "10.0.0.1, 127.0.0.3");
}

}  // namespace
