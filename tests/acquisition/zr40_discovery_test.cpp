/*
 * Runs the ZR40 finder over real UDP sockets on loopback while its one-second ticks come from a
 * clock moved by hand. Datagrams from a simulated unit or from SendToFinder queue on the finder's
 * socket, DiscoveryClock::Tick delivers the tick that reads them, and CRecordingManager keeps the
 * resulting callbacks and log lines for comparison. A forged answer has to carry the running
 * search's number, so tests call Search first, then GetRequest, then build the answer. Other tests
 * call the datagram functions and the stored settings directly, without a socket.
 */
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/discovery/zr40_ethernet_finder.h"
#include "acquisition/zr40_ethernet.h"
#include "devices/comm_network_adapters.h"
#include "foundation/error.h"
#include "platform/socket.h"
#include "support/record_bytes.h"
#include "unit_simulator.h"
#include "zr40_discovery_fixture.h"

namespace {

using zr40_test::Answer;

// Keeps what the finder reports and logs.
class CRecordingManager : public CZR40EthernetManager {
 public:
  // The tag records which of the two callbacks the finder chose, so a test can check the
  // classification as well as the record.
  void OnZR40UnitFound(CZR40EthernetFinderRecord record) override { found.push_back({"ZR40", record}); }
  void OnZR60UnitFound(CZR40EthernetFinderRecord record) override { found.push_back({"ZRC60", record}); }
  void OnUnitTaskFinished(std::string) override {}
  void GetUnitIPAddresses(std::list<std::string>& addresses) override {
    for (const std::string& a : unitAddresses)
      if (std::find(addresses.begin(), addresses.end(), a) == addresses.end()) addresses.push_back(a);
  }
  void Log(const char* text) override { lines.emplace_back(text); }
  void Log(const std::string& text) override { lines.push_back(text); }
  // A null error is kept as an empty string, so errors.size() still equals the number of LogError
  // calls.
  void LogError(std::shared_ptr<CError> error) override { errors.push_back(error ? GetErrorText(*error) : ""); }
  // Compares whole lines, so an expected text has to match the logged line exactly, including
  // counts and quotes.
  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

  std::vector<std::pair<std::string, CZR40EthernetFinderRecord>> found;
  std::vector<std::string> lines;
  std::vector<std::string> errors;
  std::list<std::string> unitAddresses;
};

// A finder that only ever talks to loopback: bound to a free port on 127.0.0.1.
class FinderTest : public ::testing::Test {
 protected:
  FinderTest() {
    finder.SetLocalAddress("127.0.0.1");
    // Port 0 lets the system pick a free port, so the tests don't depend on a fixed one being
    // available; SendToFinder asks the finder for the port it got.
    finder.SetLocalPort(0);
  }
  // Sends one datagram from a fresh loopback socket (on the given loopback address) to the finder's socket.
  void SendToFinder(const std::vector<std::uint8_t>& bytes, const std::string& from = "127.0.0.1") {
    // The ASSERT macros return from the function they stand in, which is why this helper returns
    // void; a failure here is recorded but does not stop the calling test.
    int fd = -1;
    ASSERT_EQ(platform::CreateSocket(SOCK_DGRAM, fd), 0);
    // The sender's address matters as well as the payload: the finder compares it with the IP
    // address reported inside the answer.
    ASSERT_EQ(platform::BindSocket(fd, platform::MakeAddress(from, 0)), 0);
    // The port is known once Search has bound the socket, so a search must be running before
    // anything is sent.
    const sockaddr_in to = platform::MakeAddress("127.0.0.1", finder.GetBoundPort());
    ASSERT_EQ(::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(bytes.size()));
    platform::CloseSocket(fd);
  }

  // Members are destroyed in reverse order, so the finder goes first, while the manager it points
  // to and the clock's driver still exist. Keep the finder last.
  zr40_test::DiscoveryClock clock;
  CRecordingManager manager;
  CZR40EthernetFinder finder{&manager};
};

TEST(DiscoveryDatagrams, RequestAcceptanceAndTheUnitsClass) {
  // The number wraps at 32767, not 32768: 32767 * 3 + 258 = 98559 leaves 258, whereas a remainder
  // by 32768 would be 255.
  EXPECT_EQ(ZR40Discovery::TransactionNumber(32767 * 3 + 258), 258);
  const ZR40Discovery::Request request = ZR40Discovery::BuildRequest(0x0102);
  // The number goes low byte first into bytes 2 and 3, so 0x0102 becomes 0x02, 0x01.
  EXPECT_EQ(request, (ZR40Discovery::Request{0, 0, 0x02, 0x01}));
  const std::vector<std::uint8_t> good = Answer(request, {0, 0x50, 0xC2, 0x1A, 0x0B, 0xFF}, {192, 168, 0, 37});
  // Each row overwrites one byte of a good answer and states the length to claim for it. The first
  // three rows write the 1 that byte 0 already holds, so they vary the length alone.
  struct Case {
    const char* what;
    std::size_t size;
    std::size_t changedByte;
    std::uint8_t value;
    bool accepted;
  } cases[] = {
      {"the answer", 112, 0, 1, true},
      {"one byte short", 111, 0, 1, false},
      {"one byte long", 113, 0, 1, false},
      {"packet type 0", 112, 0, 0, false},
      {"low byte of another search", 112, 2, 0x03, false},
      {"bytes 2 and 3 exchanged", 112, 3, 0x02, false},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    // The buffer never shrinks below 112 bytes; the 111-byte row merely claims a shorter length to
    // IsResponse. The 113-byte row really gets one more zero byte.
    bytes.resize(std::max<std::size_t>(c.size, 112), 0);
    bytes[c.changedByte] = c.value;
    // Completes the exchange: the good answer holds 0x02, 0x01 in bytes 2 and 3, the row has put
    // 0x02 into byte 3, and this puts 0x01 into byte 2.
    if (c.changedByte == 3) bytes[2] = 0x01;
    EXPECT_EQ(ZR40Discovery::IsResponse(bytes.data(), c.size, request), c.accepted) << c.what;
  }
  // The match is a case-sensitive prefix. "ZRC60 Ethernet xyz" is 18 characters long and so fills
  // the whole model field that Answer writes, leaving no zero inside it.
  struct ModelCase {
    std::string model;
    bool zrc60;
  } models[] = {{"ZRC60", true}, {"ZRC60 Ethernet xyz", true}, {"zrc60", false}, {"ZRC6", false}, {"", false},
                {"ZR40", false}};
  for (const ModelCase& c : models)
    EXPECT_EQ(ZR40Discovery::IsZRC60Response(Answer(request, {}, {}, c.model).data()), c.zrc60) << c.model;
}

TEST(DiscoveryDatagrams, AnAnswerInTextForm) {
  const ZR40Discovery::Request request = ZR40Discovery::BuildRequest(7);
  // Address mode 0 alone means DHCP among these rows; 1 and 255 both read as a fixed address. MAC
  // bytes print as two upper-case digits, so 0x0A gives "0A".
  struct Case {
    std::array<std::uint8_t, 6> mac;
    std::array<std::uint8_t, 4> ip;
    std::uint8_t addressMode;
    const char* macText;
    const char* ipText;
    bool dhcp;
  } cases[] = {
      {{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}, {10, 0, 0, 5}, 0, "0A-0B-0C-0D-0E-0F", "10.0.0.5", true},
      {{0x00, 0x50, 0xC2, 0x1A, 0x0B, 0xFF}, {192, 168, 0, 37}, 1, "00-50-C2-1A-0B-FF", "192.168.0.37", false},
      {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, 255, "00-00-00-00-00-00", "0.0.0.0", false},
  };
  for (const Case& c : cases) {
    CZR40EthernetFinderRecord record;
    record.Parse(Answer(request, c.mac, c.ip, "ZR40", c.addressMode).data());
    EXPECT_EQ(record.GetMACAddress(), c.macText);
    EXPECT_EQ(record.GetIPAddress(), c.ipText);
    // Mask and gateway are the constants Answer puts into bytes 24 to 31, the same for every row.
    EXPECT_EQ(record.GetSubnetMask(), "255.255.255.0");
    EXPECT_EQ(record.GetGateway(), "10.0.0.1");
    EXPECT_EQ(record.IsDHCP(), c.dhcp) << c.macText;
  }
}

TEST_F(FinderTest, FindsTheSimulatedUnitOnLoopbackAndEndsAtTheFifthTick) {
  unitsim::SimulatorOptions options;
  // With both ports 0 the simulator picks its own, so the discovery port can be asked for only
  // after Start.
  options.port = 0;
  options.discovery_port = 0;
  options.max_run_seconds = 60;
  unitsim::UnitSimulator sim(options);
  sim.Start();
  finder.SetTargetPort(sim.DiscoveryPort());
  // The repeated address must collapse into one target; otherwise the unit would be asked twice,
  // and the log compared below would hold a second "performing" line.
  finder.Search({"127.0.0.1", "127.0.0.1"});
  EXPECT_EQ(finder.GetTargets(), std::list<std::string>{"127.0.0.1"});
  ASSERT_TRUE(finder.IsSearching());
  for (unsigned tick = 1; tick <= 5; ++tick) {
    // The unit's answer is awaited before the first tick only. Later ticks expect none, so they
    // skip the real wait and just move the clock.
    clock.Tick(finder, tick == 1);
    EXPECT_EQ(finder.GetProgress(), 20 * tick);
  }
  EXPECT_FALSE(finder.IsSearching());
  EXPECT_EQ(finder.GetSocketDescriptor(), -1);
  // ASSERT rather than EXPECT, because the next statement indexes element 0.
  ASSERT_EQ(manager.found.size(), 1u);
  const auto& [kind, record] = manager.found[0];
  EXPECT_EQ(kind, "ZR40");
  EXPECT_EQ(record.GetMACAddress(), "00-50-C2-1A-0B-42");
  EXPECT_EQ(record.GetIPAddress(), "127.0.0.1");
  EXPECT_EQ(record.GetSubnetMask(), "255.0.0.0");
  EXPECT_EQ(finder.GetFoundCount(), 1u);
  EXPECT_EQ(finder.GetDroppedCount(), 0u);
  EXPECT_EQ(manager.lines, (std::vector<std::string>{
                               "starting search for ethernet daqs",
                               "performing ethernet daq search on ip address 127.0.0.1",
                               "found ethernet daq:  00-50-C2-1A-0B-42 127.0.0.1 255.0.0.0 127.0.0.1 dhcp=no",
                               "ending search for ethernet daqs - 1 devices found"}));
}

// A datagram that is no answer ends the tick's reading: an answer queued behind one is read a tick later,
// behind five it is lost with the search's end.
TEST_F(FinderTest, ADatagramThatIsNoAnswerEndsTheTicksReading) {
  struct Case {
    const char* name;
    int ahead;              // datagrams that are no answer, queued before the answer
    int foundAtTick;        // 0: never found
    std::size_t failedReads;  // the datagrams ahead that are longer than an answer
  };
  // Each bad datagram uses up one tick. With four ahead the answer is read at tick 5, the last
  // one; with five ahead the search ends before reaching it. The two failed reads are longOne and
  // huge, third and fourth in the queue.
  const Case cases[] = {
      {"none ahead", 0, 1, 0}, {"one ahead", 1, 2, 0}, {"four ahead", 4, 5, 2}, {"five ahead", 5, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Manager and finder are shared by all the cases. The log lines are kept on purpose for the
    // check after the loop. The dropped count is not reset here either: the expected 0, 1, 4 and 5
    // hold only if it starts from zero with each search.
    manager.found.clear();
    manager.errors.clear();
    finder.SetTargetPort(9);  // the discard port on loopback: nobody answers the requests
    finder.Search({"127.0.0.1"});
    ASSERT_NE(finder.GetBoundPort(), 0);
    const ZR40Discovery::Request request = finder.GetRequest();
    std::vector<std::uint8_t> good = Answer(request, {1, 2, 3, 4, 5, 6}, {127, 0, 0, 1}, "ZRC60");
    std::vector<std::uint8_t> otherSearch = good;
    // Flipping all eight bits changes the low byte whatever number was drawn, so this answer can't
    // match the running search by chance.
    otherSearch[2] ^= 0xFF;
    std::vector<std::uint8_t> shortOne(good.begin(), good.begin() + 111);
    std::vector<std::uint8_t> longOne = good;
    longOne.push_back(0);
    std::vector<std::uint8_t> huge(4000, 1);
    // The order matters: the cases take the first one, four or five entries, and failedReads
    // counts the overlong ones among them.
    const std::vector<std::uint8_t>* bad[] = {&otherSearch, &shortOne, &longOne, &huge, &otherSearch};
    for (int i = 0; i < c.ahead; ++i) SendToFinder(*bad[i]);
    SendToFinder(good);
    int foundAt = 0;
    for (int tick = 1; tick <= 5; ++tick) {
      clock.Tick(finder, true);
      // Keeps the first tick at which a record had arrived; 0 stays for an answer that was never
      // read.
      if (foundAt == 0 && !manager.found.empty()) foundAt = tick;
    }
    EXPECT_FALSE(finder.IsSearching());
    EXPECT_EQ(foundAt, c.foundAtTick);
    EXPECT_EQ(finder.GetDroppedCount(), static_cast<unsigned>(c.ahead));
    EXPECT_EQ(manager.errors.size(), c.failedReads);
    if (c.foundAtTick != 0) {
      ASSERT_EQ(manager.found.size(), 1u);
      EXPECT_EQ(manager.found[0].first, "ZRC60");
      EXPECT_EQ(manager.found[0].second.GetMACAddress(), "01-02-03-04-05-06");
    }
  }
  // Covers all four cases at once: dropped datagrams show in the counter, not as lines in the log.
  for (const std::string& line : manager.lines) EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
}

// Answers are read up to a bound a tick, so that a stream of them cannot hold the GUI thread; the rest
// wait for the next tick.
TEST_F(FinderTest, AnswersAreReadUpToTheirBoundATick) {
  finder.SetTargetPort(9);
  finder.Search({"127.0.0.1"});
  const std::vector<std::uint8_t> good = Answer(finder.GetRequest(), {1, 2, 3, 4, 5, 6}, {127, 0, 0, 1});
  // Six more than one tick may read, so the first tick stops at the bound and the second takes the
  // remaining six. The same answer is sent throughout, and each copy is reported to the manager.
  const int sent = CZR40EthernetFinder::kMaxDatagramsPerTick + 6;
  for (int i = 0; i < sent; ++i) SendToFinder(good);
  clock.Tick(finder, true);
  EXPECT_EQ(manager.found.size(), static_cast<std::size_t>(CZR40EthernetFinder::kMaxDatagramsPerTick));
  clock.Tick(finder, true);
  EXPECT_EQ(manager.found.size(), static_cast<std::size_t>(sent));
  finder.StopSearch();
}

TEST_F(FinderTest, OnlyAnswersFromTheAddressTheyReportAreAcceptedAndEachSearchDrawsItsNumber) {
  finder.SetTargetPort(9);
  finder.Search({"127.0.0.1"});
  ASSERT_NE(finder.GetBoundPort(), 0);
  const ZR40Discovery::Request request = finder.GetRequest();
  // An answer counts only if its sender's address equals the address it reports: the first two
  // rows differ in one or the other, the third agrees.
  struct Case {
    const char* from;
    std::array<std::uint8_t, 4> reported;
    bool accepted;
  } cases[] = {
      {"127.0.0.2", {127, 0, 0, 1}, false},  // a third party moving the unit at 127.0.0.1
      {"127.0.0.1", {10, 1, 2, 3}, false},
      {"127.0.0.3", {127, 0, 0, 3}, true},
  };
  for (const Case& c : cases) SendToFinder(Answer(request, {1, 2, 3, 4, 5, 6}, c.reported), c.from);
  // Each refused answer ends its tick's reading; the third tick reads the good one.
  for (int tick = 0; tick < 3; ++tick) clock.Tick(finder, true);
  ASSERT_EQ(manager.found.size(), 1u);
  EXPECT_EQ(manager.found[0].second.GetIPAddress(), "127.0.0.3");
  EXPECT_EQ(finder.GetDroppedCount(), 2u);
  finder.StopSearch();

  // The number is no function of the clock: of a few searches within a second or two, one at least differs
  // from what the time would give.
  bool differs = false;
  // A random number may happen to equal the one the time would give, so up to four searches are
  // tried and the first that differs is enough.
  for (int i = 0; i < 4 && !differs; ++i) {
    const std::int64_t before = std::time(nullptr);
    finder.Search({"127.0.0.1"});
    const std::int64_t after = std::time(nullptr);
    const ZR40Discovery::Request drawn = finder.GetRequest();
    finder.StopSearch();
    // Both times are checked because the second may change during Search: a number taken from the
    // clock would then match either the earlier or the later value.
    differs = drawn != ZR40Discovery::BuildRequest(ZR40Discovery::TransactionNumber(before)) &&
              drawn != ZR40Discovery::BuildRequest(ZR40Discovery::TransactionNumber(after));
  }
  EXPECT_TRUE(differs);
}

TEST_F(FinderTest, AnAddressThatIsEmptyOrDoesNotConvertIsNeverATargetAndNothingBroadcasts) {
  finder.SetTargetPort(9);
  // A unit added without an address answers an empty one.
  manager.unitAddresses = {"", "not an address", "255.255.255.255", "0.0.0.0", "127.0.0.1"};
  finder.SearchForUnits();
  ASSERT_TRUE(finder.IsSearching());
  EXPECT_EQ(finder.GetTargets(), std::list<std::string>{"127.0.0.1"});
  EXPECT_EQ(manager.Count("ethernet daq search skips \"\": not a unit or network address"), 1);
  EXPECT_EQ(manager.Count("ethernet daq search skips \"255.255.255.255\": not a unit or network address"), 1);
  int broadcast = -1;
  socklen_t size = sizeof broadcast;
  ASSERT_EQ(::getsockopt(finder.GetSocketDescriptor(), SOL_SOCKET, SO_BROADCAST, &broadcast, &size), 0);
  EXPECT_NE(broadcast, 0);
  finder.StopSearch();

  // With no usable address left, the search does not start and logs itself as disabled.
  manager.unitAddresses = {""};
  finder.SearchForUnits();
  EXPECT_FALSE(finder.IsSearching());
  EXPECT_EQ(manager.Count("ethernet daq search disabled"), 1);
}

// A broadcast address given by the caller alone (the discovery dialog's picked networks, a typed address)
// is sent to like any other: loopback's own broadcast address stands for a network's.
TEST_F(FinderTest, ABroadcastTargetNoStoredNetworkNamesIsSentTo) {
  EXPECT_TRUE(finder.GetCheckedNetworks().empty());
  finder.SetTargetPort(9);
  for (int search = 0; search < 2; ++search) {
    finder.Search({"127.255.255.255", "127.0.0.1"});
    ASSERT_TRUE(finder.IsSearching());
    clock.Tick(finder, false);  // sent again: no unit answers
    finder.StopSearch();
  }
  // Errors are not cleared between the two rounds, so this covers both searches.
  EXPECT_EQ(manager.errors, std::vector<std::string>{});
}

TEST_F(FinderTest, WhatASearchIsGivenAndWhenItRefuses) {
  finder.Search({});
  EXPECT_EQ(manager.Count("ethernet daq search disabled"), 1);
  EXPECT_FALSE(finder.IsSearching());

  // Built-in addresses are off by default and no network is checked, so switching off the existing
  // units leaves nothing to search.
  finder.SetSearchExistingUnits(false);
  finder.SearchForUnits();
  EXPECT_EQ(manager.Count("ethernet daq search disabled"), 2);

  finder.SetTargetPort(9);
  finder.SetSearchBuiltInAddresses(true);
  finder.SetLocalAddress("127.0.0.1");
  // The built-in addresses are only listed here: the search is stopped before any tick.
  std::list<std::string> list;
  // Fills the list without sending anything, so these addresses outside loopback are never
  // contacted by the test.
  CZR40EthernetFinder::AddBuiltInAddresses(list);
  EXPECT_EQ(list, (std::list<std::string>{"192.168.0.37", "192.168.0.57", "192.168.0.77", "192.168.1.37",
                                          "192.168.1.57", "192.168.1.77"}));
  manager.unitAddresses = {"127.0.0.2", "127.0.0.3"};
  list = {"127.0.0.3"};
  finder.AddExistingUnitAddresses(list);
  EXPECT_EQ(list, (std::list<std::string>{"127.0.0.3", "127.0.0.2"}));

  finder.Search({"127.0.0.1"});
  ASSERT_TRUE(finder.IsSearching());
  // A second Search during a running one is refused with a log line, and the first one's targets
  // stay.
  finder.Search({"127.0.0.2"});
  EXPECT_EQ(manager.Count("ethernet daq search already in progress"), 1);
  // The built-in addresses are switched on by now, yet Search uses just the list it was given.
  EXPECT_EQ(finder.GetTargets(), std::list<std::string>{"127.0.0.1"});
  finder.StopSearch();
  // Stopping again with no search running is allowed and logs the ending line once more, hence the
  // count of 2.
  finder.StopSearch();
  EXPECT_EQ(manager.Count("ending search for ethernet daqs - 0 devices found"), 2);
}

TEST_F(FinderTest, ASocketThatCannotBeBoundEndsTheSearchAndReachesTheCaller) {
  // This socket occupies a port for the whole test, so the finder's bind to the same address and
  // port must fail. It has to stay open until Search has been tried.
  int holder = -1;
  ASSERT_EQ(platform::CreateSocket(SOCK_DGRAM, holder), 0);
  ASSERT_EQ(platform::BindSocket(holder, platform::MakeAddress("127.0.0.1", 0)), 0);
  sockaddr_in bound{};
  ASSERT_EQ(platform::LocalAddressOf(holder, bound), 0);
  // sin_port is in network byte order, while SetLocalPort takes the plain number.
  finder.SetLocalPort(ntohs(bound.sin_port));
  EXPECT_THROW(finder.Search({"127.0.0.1"}), std::shared_ptr<CError>);
  // The exception must not leave a half-started search behind: the finder is idle again, its
  // descriptor is -1, and the ending line has been logged.
  EXPECT_FALSE(finder.IsSearching());
  EXPECT_EQ(finder.GetSocketDescriptor(), -1);
  EXPECT_EQ(manager.Count("ending search for ethernet daqs - 0 devices found"), 1);
  platform::CloseSocket(holder);
}

TEST(FinderSettings, WrittenRecordsAndTheReadingRules) {
  CZR40EthernetFinder finder(nullptr);
  std::ostringstream defaults(std::ios::binary);
  finder.Write(defaults);
  // By default existing units are searched and built-in addresses are not. The one-character
  // strings are built by count because a literal "\0" would convert to an empty string.
  EXPECT_EQ(defaults.str(), Record("ZR40XSERCH", std::string(1, '\1')) + Record("ZR40HSERCH", std::string(1, '\0')));

  finder.CheckNetwork("net B");
  finder.CheckNetwork("net A");
  finder.CheckNetwork("net B");
  // Checked networks are kept sorted and without repeats: B, A, B gives A, B, and Write emits one
  // record for each in that order.
  EXPECT_EQ(finder.GetCheckedNetworks(), (std::list<std::string>{"net A", "net B"}));
  finder.SetSearchBuiltInAddresses(true);
  std::ostringstream written(std::ios::binary);
  finder.Write(written);
  EXPECT_EQ(written.str(), Record("ZR40XSERCH", std::string(1, '\1')) + Record("ZR40HSERCH", std::string(1, '\1')) +
                               Record("ZR40NSERCH", "net A") + Record("ZR40NSERCH", "net B"));

  // A byte other than 1 is off; a network whose adapter is absent is dropped.
  std::list<CNetworkInterfaceCard> cards;
  GetNetworkInterfaceCards(&cards);
  // Reading depends on the adapters of the machine running the test, so a real name is used if
  // there is one; without adapters only the dropping of an unknown network is checked.
  const std::string present = cards.empty() ? std::string() : cards.front().FriendlyName;
  std::string bytes = Record("ZR40XSERCH", std::string(1, '\2')) + Record("ZR40NSERCH", "no such network 0");
  if (!present.empty()) bytes += Record("ZR40NSERCH", present);
  std::istringstream stored(bytes, std::ios::binary);
  CZR40EthernetFinder reader(nullptr);
  reader.Read(stored);
  // A new finder starts with this setting on, so false proves the stored byte 2 was read and taken
  // as off. The built-in setting has no record here and stays at its default.
  EXPECT_FALSE(reader.GetSearchExistingUnits());
  EXPECT_FALSE(reader.GetSearchBuiltInAddresses());
  EXPECT_EQ(reader.GetCheckedNetworks(),
            present.empty() ? std::list<std::string>{} : std::list<std::string>{present});
}

}  // namespace
