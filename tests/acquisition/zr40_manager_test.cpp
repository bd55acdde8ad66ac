/*
 * Drives CZR40Manager through saving and loading its file, choosing unit kinds, taking discovery,
 * serial-port and USB reports, and naming, renaming, disabling and removing units. Most tests
 * share a fixture that gives a fresh manager its own temporary folder and points its Ethernet
 * traffic at loopback. A test then hands the manager a report directly, or lets a unit simulator
 * answer a search, and checks the resulting units, files, names and log. Screens, the COM port
 * path and the libusb path are set through free functions rather than on the manager, so the tests
 * that change them set them again before they end.
 */
#include <sys/socket.h>

#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/management/zr40_manager.h"
#include "acquisition/management/zr40_popup_menus.h"
#include "acquisition/usb/zr40_usb_siliconlabs_devicedriver.h"
#include "acquisition/zr40_timing.h"
#include "acquisition/zr60/zr60_ethernet.h"
#include "foundation/paths.h"
#include "acquisition/serial/zr40_serialport.h"
#include "acquisition/usb/zr40_usb_siliconlabs.h"
#include "framework/framework_fakes.h"
#include "framework/system_navigator.h"
#include "platform/serial_port.h"
#include "platform/socket.h"
#include "support/record_bytes.h"
#include "support/test_home.h"
#include "unit_simulator.h"
#include "zr40_discovery_fixture.h"
#include "foundation/scripted_dialogs.h"
#include "zr40_unit_fixture.h"
#include "fake_usbxpress.h"

namespace {

using zr40_test::LogHas;

// Binary mode keeps every byte as stored, so results can be compared exactly. A file that cannot
// be opened gives an empty string, which lets callers use a non-empty result as proof that the
// file exists.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Builds an answer to discovery request 1 and runs it through the record's own parser, so tests
// start from wire bytes and not from fields set by hand. Address mode 1 gives a unit with DHCP
// off, 0 one with DHCP on.
CZR40EthernetFinderRecord RecordOf(std::array<std::uint8_t, 6> mac, std::array<std::uint8_t, 4> ip,
                                   std::uint8_t addressMode = 1) {
  CZR40EthernetFinderRecord record;
  record.Parse(zr40_test::Answer(ZR40Discovery::BuildRequest(1), mac, ip, "ZR40", addressMode).data());
  return record;
}

// A port on loopback where nothing listens: units enabled here keep trying to connect, harmlessly.
std::uint16_t ClosedLoopbackPort() {
  int fd = -1;
  platform::CreateSocket(SOCK_STREAM, fd);
  // Port 0 makes the system pick a free port. The number has to be read back while the socket is
  // still open, and closing it then leaves the port without a listener.
  platform::BindSocket(fd, platform::MakeAddress("127.0.0.1", 0));
  sockaddr_in local{};
  platform::LocalAddressOf(fd, local);
  platform::CloseSocket(fd);
  // The address structure holds the port in network byte order, so it is converted for callers
  // that expect a plain number.
  return ntohs(local.sin_port);
}

class ManagerTest : public ::testing::Test {
 protected:
  // All members, the manager included, are already constructed when this body runs. The folder and
  // the loopback settings are therefore in place before a test body can add or search for units.
  ManagerTest() {
    manager.SetConfigurationFolder(folder);
    manager.SetEthernetUnitPort(ClosedLoopbackPort());
    manager.GetEthernetFinder().SetLocalAddress("127.0.0.1");
    manager.GetEthernetFinder().SetLocalPort(0);
  }

  // Member order matters here: the timing guard is built first and destroyed last, so it spans the
  // whole life of the clock and the manager.
  ZR40Timing::CScaleGuard timing{1, 200};
  zr40_test::DiscoveryClock clock;
  // The trailing slash is needed because tests form paths by plain concatenation, such as folder +
  // "zr40.cfg".
  std::string folder = pelagon_test::MakeTempDir("zr40") + "/";
  CSystemNavigator navigator;
  // Declared after the navigator whose address it takes, so the manager is destroyed first and its
  // pointer does not outlive the target.
  CZR40Manager manager{&navigator};
};

TEST_F(ManagerTest, TheManagerFileIsWrittenAndReadBackByteForByte) {
  auto unit = manager.NewElement(CZR40Ethernet::kPartNumberValue);
  ASSERT_TRUE(unit);
  unit->SetName("Unit A");
  manager.AddElement(unit);
  // USB search and self test are on by default, so switching them off here means the reader's
  // false values further down can come only from the file.
  manager.SetSearchZR40USB(false);
  manager.SetSelfTestNewUnits(false);
  manager.GetEthernetFinder().SetSearchBuiltInAddresses(true);
  // Writes the unit files. The manager file written next carries the names and options, and the
  // reader needs both to rebuild the unit.
  manager.SaveAll();
  const std::string path = folder + "zr40.cfg";
  ASSERT_TRUE(WriteSystemElementFile(manager, path));
  const std::string bytes = FileBytes(path);
  // The collection's own records, then the manager's, the finder's nested in the last one.
  const std::string tail = Record("SYSEMANDEF", "Unit A") + Record("DSPLYORDER", "Unit A") +
                           Record("ZR60SERIAL", "\x01") + Record("ZR40SASUSB", std::string(1, '\0')) +
                           Record("ZR40SASLEG", std::string(1, '\0')) + Record("ZR40SLFCHK", std::string(1, '\0')) +
                           Record("ZR40ETHFDR", Record("ZR40XSERCH", "\x01") + Record("ZR40HSERCH", "\x01"));
  // Stops the test if the record is absent, since substr with npos as its start would throw. Bytes
  // before this record are not compared here, but the full comparison with the second file covers
  // them.
  ASSERT_NE(bytes.find("<TNX>SYSEMANDEF"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.find("<TNX>SYSEMANDEF")), tail);

  // A second run reads the file and the unit files, and writes the same bytes again.
  CSystemNavigator otherNavigator;
  CZR40Manager reader(&otherNavigator);
  reader.SetConfigurationFolder(folder);
  // The manager file is read first for the options, then LoadAll brings in the units from the
  // configuration folder.
  reader.LoadFromFile(path);
  reader.LoadAll();
  EXPECT_FALSE(reader.GetSearchZR40USB());
  EXPECT_TRUE(reader.GetSearchZR60Serial());
  EXPECT_FALSE(reader.GetSelfTestNewUnits());
  EXPECT_TRUE(reader.GetEthernetFinder().GetSearchBuiltInAddresses());
  ASSERT_TRUE(reader.FindByName("Unit A"));
  EXPECT_EQ(reader.FindByName("Unit A")->GetTypeName(), "ZR40 Ethernet");
  const std::string again = folder + "again.cfg";
  ASSERT_TRUE(WriteSystemElementFile(reader, again));
  EXPECT_EQ(FileBytes(again), bytes);
}

// The manager's own list is made with the manager and follows every unit added from then on, before it is
// ever shown. A row shows the unit's name and type, not whether it communicates: switching a unit by name
// leaves the list alone.
TEST_F(ManagerTest, TheOwnListIsMadeWithTheManagerAndSwitchingAUnitLeavesItsRowAlone) {
  // Writes each call into a vector shared with the screens object, so the record can still be read
  // whatever happens to the rows object itself.
  struct CRecordingRows : CZR40ManagerFrameRows {
    std::shared_ptr<std::vector<std::string>> calls;
    explicit CRecordingRows(std::shared_ptr<std::vector<std::string>> r) : calls(std::move(r)) {}
    void AddRow(CZR40& unit) override { calls->push_back("add " + unit.GetName()); }
    void RefreshRow(CZR40& unit) override { calls->push_back("refresh " + unit.GetName()); }
    void ShowInCloseDialog() override { calls->push_back("shown"); }
  };
  struct CRecordingScreens : CZR40ManagerScreens {
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
    int made = 0;
    CSystemComponentFrame* CreateManagerFrame(CZR40Manager&) override { return nullptr; }
    // Counts creations and hands out a new rows object without keeping a pointer to it. The fake
    // can therefore tell a reused list from one made again.
    CZR40ManagerFrameRows* CreateOwnFrame(CZR40Manager&) override {
      ++made;
      return new CRecordingRows(calls);
    }
  } screens;
  // Has to be installed before the manager is constructed, because the count is expected to be 1
  // straight after construction.
  CZR40ManagerScreens* previous = SetZR40ManagerScreens(&screens);
  {
    // The inner scope ends this manager's life while the recording screens are still installed and
    // alive. The previous screens are put back after that.
    CZR40Manager own{&navigator};
    own.SetConfigurationFolder(pelagon_test::MakeTempDir("zr40 own list") + "/");
    EXPECT_EQ(screens.made, 1);
    auto unit = std::make_shared<CZR40SiliconLabsUSB>();
    unit->SetName("USB row");
    ASSERT_TRUE(own.AddElement(unit));
    // AddElement and AddUnitRow both name this unit, yet the expected record holds a single "add
    // USB row", so the two calls together must produce one row.
    own.AddUnitRow("USB row");
    ASSERT_TRUE(own.EnableUnit("USB row"));
    ASSERT_TRUE(own.DisableUnit("USB row"));
    EXPECT_TRUE(own.Configure());
    EXPECT_TRUE(own.Configure());
    EXPECT_EQ(screens.made, 1);
    // Two Configure calls give two "shown" entries from the one list. The absence of a "refresh"
    // entry is what shows that enabling and disabling did not touch the row.
    EXPECT_EQ(*screens.calls, (std::vector<std::string>{"add USB row", "shown", "shown"}));
  }
  SetZR40ManagerScreens(previous);
}

// A stored display order read into a manager without units keeps none of its names: the units follow in the
// order in which LoadAll adds them.
TEST_F(ManagerTest, AStoredOrderReadWithoutUnitsKeepsNoName) {
  // Added in reverse alphabetical order, so the later check on the display order can tell
  // insertion order from sorting.
  for (const char* name : {"Unit B", "Unit A"}) {
    auto unit = manager.NewElement(CZR40Ethernet::kPartNumberValue);
    ASSERT_TRUE(unit);
    unit->SetName(name);
    manager.AddElement(unit);
  }
  manager.SaveAll();
  const std::string path = folder + "zr40.cfg";
  ASSERT_TRUE(WriteSystemElementFile(manager, path));
  ASSERT_EQ(manager.GetDisplayOrder(), (std::list<std::string>{"Unit B", "Unit A"}));
  CSystemNavigator otherNavigator;
  CZR40Manager reader(&otherNavigator);
  reader.SetConfigurationFolder(folder);
  reader.LoadFromFile(path);
  EXPECT_TRUE(reader.GetDisplayOrder().empty());
  reader.LoadAll();
  std::list<std::string> order = reader.GetDisplayOrder();
  // The order in which LoadAll finds the units is left open, so the names are sorted before
  // comparing. A missing or doubled name would still fail.
  order.sort();
  EXPECT_EQ(order, (std::list<std::string>{"Unit A", "Unit B"}));
}

TEST_F(ManagerTest, StoredOptionBytes) {
  // Expected options after reading the given bytes. An option without a record keeps its default,
  // and a stored 0x02 reads as false although the USB default is true, so a non-zero byte is not
  // enough to mean true. Zero bytes are built with std::string(1, '\0') because the literal "\0"
  // would convert to an empty string.
  struct Case {
    const char* what;
    std::string bytes;
    bool serial, usb, legacy, selfTest;
  } cases[] = {
      {"no records keep the defaults", "", true, true, false, true},
      {"byte 2 is not true", Record("ZR40SASUSB", "\x02"), true, false, false, true},
      {"zeros", Record("ZR60SERIAL", std::string(1, '\0')) + Record("ZR40SLFCHK", std::string(1, '\0')), false, true,
       false, false},
  };
  for (const Case& c : cases) {
    CSystemNavigator otherNavigator;
    // A fresh manager for each case, so no option read in one case carries over into the next.
    CZR40Manager reader(&otherNavigator);
    std::istringstream stream(c.bytes, std::ios::binary);
    reader.ReadFrom(stream);
    EXPECT_EQ(reader.GetSearchZR60Serial(), c.serial) << c.what;
    EXPECT_EQ(reader.GetSearchZR40USB(), c.usb) << c.what;
    EXPECT_EQ(reader.GetSearchZR40LegacyUSB(), c.legacy) << c.what;
    EXPECT_EQ(reader.GetSelfTestNewUnits(), c.selfTest) << c.what;
  }
}

TEST_F(ManagerTest, TheKindsItCreates) {
  struct KindCase {
    int kind;
    const char* typeName;  // null: no unit
  } kinds[] = {{8062743, "ZR40 Ethernet"}, {8064973, "ZRC60 Ethernet"}, {806319, "ZR40 USB"},
               {9140673, nullptr},         {8062744, "ZR60 Serial Port"}, {8065363, "ZR60 Serial Port"},
               {9999999, nullptr}};
  // Two different numbers, 8062744 and 8065363, lead to the same serial-port type, and an
  // unsupported number gives a null pointer instead of a default unit. Null is compared as "none",
  // so a wrong result fails the check without being dereferenced.
  for (const KindCase& c : kinds) {
    auto unit = manager.NewElement(c.kind);
    EXPECT_EQ(unit ? unit->GetTypeName() : std::string("none"), c.typeName ? c.typeName : "none") << c.kind;
  }
  // The kind follows from the end of the file name, with case respected: "B.ZRC60_Ethernet" gives
  // a unit and "C.zrc60_ethernet" does not. The "/x.zr40_806274_3/E" row shows that a matching
  // ending on a directory does not count.
  struct FileCase {
    const char* path;
    const char* typeName;
  } files[] = {{"/x/A.zr40_806274_3", "ZR40 Ethernet"}, {"/x/B.ZRC60_Ethernet", "ZRC60 Ethernet"},
               {"/x/C.zrc60_ethernet", nullptr}, {"/x/G.zr40_806319", "ZR40 USB"},    {"/x/zr40.cfg", nullptr},
               {"/x/D.zr40_914067_3", nullptr},     {"/x.zr40_806274_3/E", nullptr},
               {"/x/F.zr40_serialport", "ZR60 Serial Port"}};
  for (const FileCase& c : files) {
    auto unit = manager.NewElementFromFile(c.path);
    EXPECT_EQ(unit ? unit->GetTypeName() : std::string("none"), c.typeName ? c.typeName : "none") << c.path;
  }
}

TEST_F(ManagerTest, DiscoveryReportsAddOrUpdateOneUnitPerMACAddress) {
  // A new unit is named after its MAC address, each byte as two hex digits joined by dashes, so
  // {0, 1, 2, 3, 4, 5} becomes "00-01-02-03-04-05".
  manager.OnZR40UnitFound(RecordOf({0, 1, 2, 3, 4, 5}, {127, 0, 0, 5}));
  ASSERT_EQ(manager.GetElementCount(), 1u);
  auto unit = std::dynamic_pointer_cast<CZR40Ethernet>(manager.FindByName("00-01-02-03-04-05"));
  ASSERT_TRUE(unit);
  EXPECT_TRUE(unit->IsCommunicationEnabled());
  EXPECT_EQ(unit->GetIPAddress(), "127.0.0.5");
  EXPECT_FALSE(unit->IsDHCPEnabled());

  // The same unit through the other model's report, at another address and with DHCP.
  manager.OnZR60UnitFound(RecordOf({0, 1, 2, 3, 4, 5}, {127, 0, 0, 6}, 0));
  // The MAC address decides identity. The second report updates address and DHCP on the existing
  // object, and the type set by the first report stays even though this one came through the other
  // model's handler.
  ASSERT_EQ(manager.GetElementCount(), 1u);
  EXPECT_EQ(unit->GetTypeName(), "ZR40 Ethernet");
  EXPECT_EQ(unit->GetIPAddress(), "127.0.0.6");
  EXPECT_TRUE(unit->IsDHCPEnabled());
  EXPECT_TRUE(unit->IsCommunicationEnabled());
  // The move is no failure: the unit's window and its new connection show it, and the log stays as it was.
  clock.driver.ProcessPending();
  EXPECT_FALSE(LogHas(manager.GetLog(), "moved from ip address"));
  EXPECT_FALSE(LogHas(manager.GetLog(), "127.0.0.5 to"));

  manager.OnZR60UnitFound(RecordOf({0, 1, 2, 3, 4, 6}, {127, 0, 0, 7}));
  ASSERT_EQ(manager.GetElementCount(), 2u);
  EXPECT_EQ(manager.FindByName("00-01-02-03-04-06")->GetTypeName(), "ZRC60 Ethernet");
  std::list<std::string> addresses{"127.0.0.7"};
  manager.GetUnitIPAddresses(addresses);
  EXPECT_EQ(addresses, (std::list<std::string>{"127.0.0.7", "127.0.0.6"}));

  // By-name operations and the serial number lookup.
  unit->GetInformation().SetSerialNumber(123);
  // Serial number 123 is looked up in its six-digit form "000123". The other unit has been given
  // no serial number, and a search for "0" must not return it.
  EXPECT_EQ(manager.FindBySerialNumber("000123"), unit);
  EXPECT_FALSE(manager.FindBySerialNumber("0"));
  EXPECT_FALSE(manager.EnableUnit("nobody"));
  EXPECT_FALSE(manager.DisableUnit("nobody"));
  EXPECT_FALSE(manager.ConfigureElement("nobody"));
  EXPECT_FALSE(manager.IsAnyForegroundTaskActive());
  EXPECT_TRUE(manager.DisableUnit(unit->GetName()));
  EXPECT_FALSE(unit->IsCommunicationEnabled());
  // The option has to reach units already in the collection, not just those added later.
  manager.SetSelfTestNewUnits(false);
  EXPECT_FALSE(unit->IsSelfTestOnConnect());
}

TEST_F(ManagerTest, ANameTheUnitReportsNeverLeavesTheUnitFolder) {
  manager.OnZR60UnitFound(RecordOf({0, 1, 2, 3, 4, 7}, {127, 0, 0, 8}));
  auto unit = std::dynamic_pointer_cast<CZR60Ethernet>(manager.FindByName("00-01-02-03-04-07"));
  ASSERT_TRUE(unit);
  // Before the identity is known a finished task leaves the name as it is.
  manager.OnUnitTaskFinished(unit->GetName());
  EXPECT_EQ(unit->GetName(), "00-01-02-03-04-07");
  // Part number and serial number together make up the identity. Once both are set, the next
  // finished task replaces the MAC address name with a prefix for the model followed by the serial
  // number.
  unit->GetInformation().SetPartNumber("806497-3");
  unit->GetInformation().SetZR60SerialNumber("../../escaped");
  manager.OnUnitTaskFinished(unit->GetName());
  // The unit's name keeps the reported text unchanged, slashes and dots included. Just the file
  // path derived from it has to differ.
  EXPECT_EQ(unit->GetName(), "ZRC60_eNet_../../escaped");
  const std::string path = manager.GetElementFilePath(unit->GetName());
  ASSERT_EQ(path.compare(0, folder.size(), folder), 0);
  // Past the folder prefix no slash may remain, so the file sits directly in the unit folder and
  // "../" in the name cannot lead out of it.
  EXPECT_EQ(path.find('/', folder.size()), std::string::npos) << path;
  EXPECT_TRUE(FileExists(path));
  // A name the operator gave stays.
  ASSERT_TRUE(manager.RenameElement(unit->GetName(), "Deck unit"));
  manager.OnUnitTaskFinished("Deck unit");
  EXPECT_EQ(unit->GetName(), "Deck unit");
}

TEST_F(ManagerTest, AUnitFoundOnLoopbackIsAddedConnectedNamedDisabledAndRemoved) {
  unitsim::SimulatorOptions options;
  // Port 0 leaves the choice to the simulator. The ports really in use come back from Start and
  // DiscoveryPort, and both must reach the manager and finder before the search starts.
  options.port = 0;
  options.discovery_port = 0;
  options.time_scale = 50;
  options.max_run_seconds = 60;
  unitsim::UnitSimulator sim(options);
  manager.SetEthernetUnitPort(sim.Start());
  CZR40EthernetFinder& finder = manager.GetEthernetFinder();
  finder.SetTargetPort(sim.DiscoveryPort());
  // The answer to this search reaches the manager during the tick that follows, which adds and
  // enables the unit under its MAC address.
  finder.Search({"127.0.0.1"});
  clock.Tick(finder, true);
  ASSERT_EQ(manager.GetElementCount(), 1u);
  auto unit = std::dynamic_pointer_cast<CZR40Ethernet>(manager.FindByName("00-50-C2-1A-0B-42"));
  ASSERT_TRUE(unit);
  EXPECT_TRUE(unit->IsCommunicationEnabled());
  // Connected, named, and through the self tests it runs on connection (the unit may not be disabled
  // while one runs).
  ASSERT_TRUE(clock.driver.RunUntil(
      [&] {
        // Waits for the connection, the new name built from serial number 004711, the self test
        // and a return to idle, all at once. The shared pointer obtained earlier stays valid
        // across the rename, while a lookup by the MAC address name would no longer fit.
        return unit->IsCommunicationEstablished() && unit->GetName() == "ZR40_eNet_004711" &&
               unit->HasSelfTestXBTRun() && unit->GetTaskMode() == CZR40Impl::IdleTaskActive;
      },
      60000));
  EXPECT_TRUE(unit->IsSelfTestXBTPassed());
  EXPECT_TRUE(unit->IsSelfTestNonXBTPassed());
  EXPECT_EQ(unit->GetSerialNumberText(), "004711");
  EXPECT_EQ(unit->GetIPAddress(), "127.0.0.1");
  EXPECT_TRUE(FileExists(folder + "ZR40_eNet_004711.zr40_806274_3"));
  EXPECT_TRUE(LogHas(manager.GetLog(), "found ethernet daq:  00-50-C2-1A-0B-42 127.0.0.1"));

  EXPECT_TRUE(manager.DisableUnit("ZR40_eNet_004711"));
  EXPECT_FALSE(unit->IsCommunicationEnabled());
  // Removal is done after disabling and must take the unit's file with it, or a later LoadAll
  // would find the unit again.
  EXPECT_TRUE(manager.RemoveWithFile("ZR40_eNet_004711"));
  EXPECT_EQ(manager.GetElementCount(), 0u);
  EXPECT_FALSE(FileExists(folder + "ZR40_eNet_004711.zr40_806274_3"));
  // Tick 1 ran above. These four later ticks take the search to its end, and no answer may add the
  // removed unit's search back to a running state.
  for (int tick = 2; tick <= 5; ++tick) clock.Tick(finder, false);
  EXPECT_FALSE(finder.IsSearching());
}

}  // namespace

namespace {

// A unit with a drop running is not removed: the operator is told why and nothing is asked.
TEST_F(ManagerTest, AUnitWithADropRunningIsNotRemoved) {
  pelagon_test::CScriptedDialogs dialogs;
  // A ready "yes" would confirm the removal if a question were asked, so the unit can survive only
  // because the busy check comes first.
  dialogs.answers = {true};
  manager.OnZR60UnitFound(RecordOf({0, 1, 2, 3, 4, 9}, {127, 0, 0, 9}));
  auto unit = std::dynamic_pointer_cast<CZR40Impl>(manager.FindByName("00-01-02-03-04-09"));
  ASSERT_TRUE(unit);
  unit->EndIdleForForegroundTask();  // as a drop's start leaves it
  ASSERT_TRUE(unit->IsForegroundTaskActive());
  EXPECT_FALSE(manager.RemoveInteractive(unit->GetName()));
  EXPECT_TRUE(manager.FindByName("00-01-02-03-04-09"));
  // Comparing the whole list proves that the busy message was the one dialog shown, with no
  // confirmation before or after it.
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{std::string("message: ") + CZR40Manager::kBusyMessage});
}

}  // namespace

namespace {

// Confirms or cancels the serial-port unit's dialog, storing a port when it confirms.
class ScriptedSerialScreens : public CZR40SerialPortScreens {
 public:
  // Installs itself for its own lifetime and keeps the screens it replaced, which the destructor
  // puts back even when an assertion leaves the test early.
  ScriptedSerialScreens() : previous_(SetZR40SerialPortScreens(this)) {}
  ~ScriptedSerialScreens() override { SetZR40SerialPortScreens(previous_); }
  bool ShowConfiguration(CZR40SerialPort& unit, const std::string& caption) override {
    captions.push_back(caption);
    // The port is stored before returning, so the caller finds it on the unit as soon as it sees
    // the confirmation. A cancel leaves the unit untouched.
    if (confirm) unit.SetPortNumber(port);
    return confirm;
  }
  bool confirm = true;
  std::uint32_t port = 5;
  std::vector<std::string> captions;

 private:
  CZR40SerialPortScreens* previous_;
};

TEST_F(ManagerTest, SerialPortUnitsAreNamedByModelThenByFamilyPortAndSerialNumber) {
  // Port 5 is the one the scripted dialog stores. Mapping it to a path that does not exist keeps
  // the enabled unit away from a real device.
  platform::SetComPortPath(5, "/nonexistent/serial-5");
  ScriptedSerialScreens screens;
  screens.confirm = false;
  // A cancelled dialog must leave no half-made unit in the collection.
  EXPECT_FALSE(manager.AddSerialPortUnit());
  EXPECT_EQ(manager.GetElementCount(), 0u);
  screens.confirm = true;
  // With numbers 1 and 2 taken, the next new unit has to receive 3.
  for (const char* taken : {"ZR60 Serial Port1", "ZR60 Serial Port2"}) {
    auto other = std::make_shared<CZR40SerialPort>(&manager);
    other->SetName(taken);
    manager.AddElement(other);
  }
  ASSERT_TRUE(manager.AddSerialPortUnit());
  auto unit = std::dynamic_pointer_cast<CZR40SerialPort>(manager.FindByName("ZR60 Serial Port3"));
  ASSERT_TRUE(unit);
  EXPECT_TRUE(unit->IsCommunicationEnabled());
  unit->DisableCommunication();
  // The part number selects the family prefix, and port 5 and serial number S-17 supply the rest.
  // An unrecognised part such as "123" falls back to the plain ZR60 prefix.
  struct Case {
    const char* part;
    const char* name;
  } cases[] = {{"806452-3", "ZRR60_com5_S-17"}, {"806521-3", "ZRC60_com5_S-17"}, {"123", "ZR60_com5_S-17"}};
  unit->GetInformation().SetZR60SerialNumber("S-17");
  for (const Case& c : cases) {
    unit->GetInformation().SetPartNumber(c.part);
    // The same unit runs through all cases, so each one starts from the name generated by the case
    // before. A generated name is thus replaced when the identity changes.
    manager.OnSerialPortUnitTaskFinished(unit->GetName(), unit.get());
    EXPECT_EQ(unit->GetName(), c.name) << c.part;
  }
  platform::SetComPortPath(5, "");
}

// A name with a backslash, a slash or a colon ends the "Rename" prompt with nothing renamed: the unit keeps its
// name and its file, which a rename to it would lose.
TEST_F(ManagerTest, RenamingAUnitToANameThatIsNoFileTitleKeepsItAndItsFile) {
  auto unit = manager.NewElement(CZR40Ethernet::kPartNumberValue);
  unit->SetName("Alpha");
  manager.AddElement(unit);
  manager.SaveAll();
  const std::string file = manager.GetElementFilePath(unit);
  // Shows that the file exists with content before the renames, without which the check after each
  // attempt would prove nothing.
  ASSERT_FALSE(FileBytes(file).empty());
  for (const char* typed : {"a/b", "a\\b", "a:b"}) {
    SCOPED_TRACE(typed);
    // A new scripted user per attempt starts with an empty record, so the single expected entry
    // also shows that the prompt was not repeated after the refused name.
    ScriptedUser user;
    user.typed = {typed};
    EXPECT_EQ(manager.RenameInteractive("Alpha"), nullptr);
    EXPECT_EQ(user.inputs, (std::vector<std::string>{"Rename|Please enter a name.|Alpha"}));
    EXPECT_EQ(unit->GetName(), "Alpha");
    EXPECT_FALSE(FileBytes(file).empty());
  }
}

TEST_F(ManagerTest, AUSBReportBindsAKnownUnitThatIsOffAndAddsANewOne) {
  auto known = std::make_shared<CZR40SiliconLabsUSB>();
  known->SetName("Known USB");
  // The stored number 1234 has to match the report's text "001234", which is the same serial
  // number padded to six digits.
  known->GetInformation().SetSerialNumber(1234);
  manager.AddElement(known);
  manager.AddUSBUnit("001234", 3);
  EXPECT_EQ(known->GetDeviceIndex(), 3);
  EXPECT_TRUE(known->IsCommunicationEnabled());
  EXPECT_TRUE(manager.IsUSBDeviceIndexInUse(3));
  manager.AddUSBUnit("001234", 4);  // running: keeps its device
  EXPECT_EQ(known->GetDeviceIndex(), 3);
  // No unit has this serial number, so one is created, named from the reported text and bound to
  // device index 6.
  manager.AddUSBUnit("000077", 6);
  auto added = std::dynamic_pointer_cast<CZR40SiliconLabsUSB>(manager.FindByName("ZR40_USB_000077"));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->GetDeviceIndex(), 6);
  EXPECT_TRUE(added->IsCommunicationEnabled());
  known->DisableCommunication();
  added->DisableCommunication();
}

// A libusb that cannot be loaded or started leaves the binding unloaded: every call answers 240, and "Find
// ZR40 USBs..." shows no box but logs its start and end lines and the failed count with that status.
TEST(USBUnitSearch, ALibraryThatCannotBeLoadedLeavesTheBindingUnloadedAndTheSearchLogsStatus240) {
  const std::string folder = pelagon_test::MakeTempDir("usblib") + "/";
  // The temporary stream is destroyed at the end of this statement, which closes the file and puts
  // its content in place before the library is loaded from it.
  std::ofstream(folder + "libusb-1.0.so.0", std::ios::binary) << "not a shared library, cut off";
  // Three ways for loading to fail: no file, a file that is no shared library, and a real library,
  // libm, that lacks the expected functions. The last row is the working counterpart against which
  // the failures are compared.
  const struct {
    const char* what;
    std::string path;  // empty: a working library (the fake) with no unit attached
  } cases[] = {
      {"absent", folder + "absent/libusb-1.0.so.0"},
      {"damaged", folder + "libusb-1.0.so.0"},
      {"without libusb's calls", "libm.so.6"},
      {"working, no unit", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared outside the inner scope, so the fake library outlives the manager that uses it.
    std::unique_ptr<zr40_test::CFakeUSBXpressInstalled> fake;
    if (c.path.empty()) fake = std::make_unique<zr40_test::CFakeUSBXpressInstalled>();
    SetLibusbModulePath(c.path.empty() ? "libusb-1.0.so.0" : c.path);
    pelagon_test::CScriptedDialogs dialogs;
    {
      zr40_test::DiscoveryClock clock;
      CSystemNavigator navigator;
      CZR40Manager manager{&navigator};
      manager.SetConfigurationFolder(folder);
      EXPECT_EQ(IsSiliconLabsUSBLibraryLoaded(), c.path.empty());
      std::uint32_t count = 7;
      EXPECT_EQ(USBXpressGetNumDevices(count), c.path.empty() ? USBXpress::kSuccess : USBXpress::kNotLoaded);
      CZR40ManagerPopupMenu menu(&manager);
      menu.Click(CZR40ManagerPopupMenu::FindUSBUnits);
      // Runs the work the click left pending, so the log is complete before it is examined.
      clock.driver.ProcessPending();
      // The streamed message is evaluated only when the expectation fails, which means the list is
      // not empty, so front() is valid there.
      EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
      EXPECT_TRUE(LogHas(manager.GetLog(), "starting search for zr40 usbs"));
      EXPECT_TRUE(LogHas(manager.GetLog(), "ending search for zr40 usbs - 0 devices found"));
      // Both outcomes log "0 devices found", so the failure line and its status are what tell a
      // broken library from a working one without units. They must be absent in the working case.
      EXPECT_EQ(LogHas(manager.GetLog(), "get number of devices failed"), !c.path.empty());
      EXPECT_EQ(LogHas(manager.GetLog(), "error id: 240"), !c.path.empty());
    }
  }
  // Puts the plain library name back so that tests run later in the same process do not inherit
  // the last path.
  SetLibusbModulePath("libusb-1.0.so.0");
}

}  // namespace
