/*
 * Checks the communication device configurations: that the factory builds the right object for a
 * kind number, and that settings survive being written and read back as tagged binary records. One
 * table of kinds drives the factory and round-trip tests, each row carrying a function that moves
 * a fresh configuration away from its defaults. The later tests pin exact record bytes, the choice
 * of modem, flow-control rules, device paths and inherited names. The fixture replaces the global
 * modem list, so modem results do not depend on the machine running the tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "devices/comm_modem_configuration.h"
#include "devices/comm_serial_configuration.h"
#include "devices/comm_socket_configuration.h"
#include "devices/device.h"
#include "foundation/met_file_io.h"

namespace {

// Captures the records alone, without the outer tag that WriteElementAsText adds. The tests use
// this string as the measure of equality, so two configurations count as equal when they write the
// same bytes.
std::string WriteOf(CDeviceConfiguration& configuration) {
  std::ostringstream out(std::ios::binary);
  configuration.Write(out);
  return out.str();
}

// Builds expected data from integers because records hold zero bytes, at which a std::string made
// from a plain literal would end. The cast also admits values above 127, such as 0x80, which
// braces would reject as narrowing where char is signed.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string text;
  for (int b : bytes) text.push_back(static_cast<char>(b));
  return text;
}

// Two modems, as if installed on COM1 and COM3.
class CommKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    SetModemEnumerator([] { return CModemList{{1, "Modem A"}, {3, "Modem B"}}; });
  }
  // The enumerator is set through a free function, not on an object, so without this the fake
  // list, or one a test body put in its place, would stay in force for later tests.
  void TearDown() override { SetModemEnumerator(nullptr); }
};

struct KindCase {
  unsigned kind;
  const char* typeName;
  const char* tag;
  // Must change at least one written setting, since the round-trip test asserts that the bytes
  // differ from the defaults. The casts inside are to references, so a factory returning the wrong
  // class throws std::bad_cast rather than being quietly accepted.
  std::function<void(CDeviceConfiguration&)> change;
};

const KindCase kKinds[] = {
    {1, "Serial (COM) Port", "SERPORTCFG",
     [](CDeviceConfiguration& c) {
       auto& s = dynamic_cast<CSerialPortConfiguration&>(c);
       s.SetPort(3);
       s.SetBaudRate(19200);
       s.SetByteSize(7);
       s.SetParity(2);
       s.SetStopBits(2);
       s.SetRXXonXoff(true);
       // 70000 does not fit in 16 bits: a reader that narrowed it would keep 4464 and write
       // different bytes back.
       s.SetXonLimit(70000);
     }},
    {2, "Modem", "MODEMCONFG",
     [](CDeviceConfiguration& c) {
       auto& m = dynamic_cast<CModemConfiguration&>(c);
       // Modem 1 is picked because a new configuration already selects 3, the last in the
       // fixture's list.
       m.SetModem(1);
       m.SetPhoneNumber("5551234");
     }},
    {3, "Network/LAN Connection (TCPIP)", "TCPIPSOCKT",
     [](CDeviceConfiguration& c) {
       auto& s = dynamic_cast<CCommSocketConfiguration&>(c);
       s.ParseIPAddress("10.1.2.3");
       s.SetPort(3562);
     }},
    {7, "Network/LAN Connection (UDP)", "UDP_SOCKET",
     [](CDeviceConfiguration& c) {
       // This row casts to the UDP class itself because it also sets a local address; the other
       // socket rows need only the common socket base.
       auto& s = dynamic_cast<CSocketConfigurationUDP&>(c);
       s.ParseIPAddress("10.0.0.2");
       s.SetLocalAddress("10.0.0.1");
       s.SetPort(5000);
     }},
    {8, "Serial (COM) Port", "SERPORTSMP",
     [](CDeviceConfiguration& c) {
       auto& s = dynamic_cast<CSerialPortConfiguration&>(c);
       s.SetPort(25);
       s.SetBaudRate(230400);
       s.SetRTSControlHandshake();
     }},
    {9, "Network/LAN Connection (UDP)", "UDPOSOCKET",
     [](CDeviceConfiguration& c) {
       auto& s = dynamic_cast<CCommSocketConfiguration&>(c);
       s.ParseIPAddress("127.0.0.1");
       s.SetPort(0);
     }},
    {10, "Network/LAN Connection (UDP)", "UDPISOCKET",
     [](CDeviceConfiguration& c) {
       auto& s = dynamic_cast<CCommSocketConfiguration&>(c);
       s.ParseIPAddress("0.0.0.0");
       s.SetPort(10110);
     }},
};

TEST_F(CommKinds, FactoryMakesEachKindWithItsNameAndTag) {
  for (const KindCase& k : kKinds) {
    std::unique_ptr<CDeviceConfiguration> configuration(NewCommDeviceConfiguration(k.kind));
    // Stops the test here on null, as the following lines dereference the pointer.
    ASSERT_TRUE(configuration) << k.kind;
    EXPECT_EQ(configuration->GetTypeId(), static_cast<int>(k.kind));
    EXPECT_EQ(configuration->GetTypeName(), k.typeName);
    EXPECT_EQ(configuration->GetTag(), k.tag);
    EXPECT_EQ(configuration->GetFrame(), nullptr) << "no screens registered";
    EXPECT_FALSE(configuration->ApplyFrame());
  }
  // Kind numbers without a configuration give null rather than a default object, so callers have
  // to check the result.
  for (unsigned kind : {0u, 4u, 5u, 6u, 11u, 14u, 15u}) EXPECT_EQ(NewCommDeviceConfiguration(kind), nullptr);
}

// Each kind is stored nested under its tag; reading the owner's file with a candidate of every kind finds
// only the stored kind, which then writes exactly what was stored.
TEST_F(CommKinds, EachKindWrittenAndReadBackEqual) {
  for (const KindCase& stored : kKinds) {
    std::unique_ptr<CDeviceConfiguration> original(NewCommDeviceConfiguration(stored.kind));
    const std::string defaults = WriteOf(*original);
    stored.change(*original);
    // Without this check, a reader that ignored every record would still pass, because untouched
    // defaults would match on both sides.
    ASSERT_NE(WriteOf(*original), defaults) << stored.kind;
    std::ostringstream file(std::ios::binary);
    MetFileIO::WriteElementAsText(file, *original, original->GetTag());

    std::vector<std::unique_ptr<CDeviceConfiguration>> candidates;
    std::vector<MetFileIO::CFileElementInformationConfirm<CDeviceConfiguration>*> elements;
    MetFileIO::CFileReader reader;
    for (const KindCase& k : kKinds) {
      candidates.emplace_back(NewCommDeviceConfiguration(k.kind));
      // The reader takes ownership of the element, and the raw pointer returned is kept to ask for
      // the outcome later. Each element points at the configuration object, not at the vector
      // slot, so growth of the vector does not invalidate it.
      elements.push_back(reader.AddElement(
          std::make_unique<MetFileIO::CFileElementInformationConfirm<CDeviceConfiguration>>(
              candidates.back()->GetTag(), candidates.back().get())));
    }
    std::istringstream in(file.str(), std::ios::binary);
    reader.Read(in);
    // Candidates, elements and kKinds were filled in the same order, so one index names the same
    // kind in all three.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const bool isStored = kKinds[i].kind == stored.kind;
      EXPECT_EQ(elements[i]->WasFound(), isStored) << stored.kind << " read as " << kKinds[i].kind;
      if (isStored) {
        EXPECT_EQ(WriteOf(*candidates[i]), WriteOf(*original)) << stored.kind;
        EXPECT_EQ(candidates[i]->GetDescription(), original->GetDescription());
      }
    }
    // A clone is a copy of the same kind.
    std::unique_ptr<CDeviceConfiguration> clone(original->Clone());
    EXPECT_EQ(clone->GetTypeId(), original->GetTypeId());
    EXPECT_EQ(WriteOf(*clone), WriteOf(*original));
  }
}

TEST_F(CommKinds, SerialRecordsByteForByte) {
  CSerialPortConfigurationDeluxe configuration;
  EXPECT_EQ(configuration.GetDescription(), "COM1, 9600, 8, None, 1, No flow control");
  const std::string records = WriteOf(configuration);
  ASSERT_EQ(records.size(), 290u);
  // A record is the five bytes <TNX>, a ten-character tag, a four-byte little-endian length and
  // the payload. Here the length is 4 and the payload is port 1, making 5 + 10 + 4 + 4 = 23 bytes.
  EXPECT_EQ(records.substr(0, 23), Bytes({0x3C, 0x54, 0x4E, 0x58, 0x3E, 'S', 'P', 'C', 'O', 'M', 'P', 'O', 'R', 'T',
                                          '_', 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
  // The payload 0x80, 0x25 is 0x2580, or 9600 in little-endian order. Searching instead of using
  // an offset leaves this record's position open.
  EXPECT_NE(records.find(Bytes({'S', 'P', 'B', 'A', 'U', 'D', 'R', 'A', 'T', 'E', 4, 0, 0, 0, 0x80, 0x25, 0, 0})),
            std::string::npos);
  EXPECT_NE(records.find(Bytes({'S', 'P', 'C', 'O', 'N', 'T', 'N', 'U', 'T', 'X', 1, 0, 0, 0, 1})),
            std::string::npos);
  std::ostringstream nested(std::ios::binary);
  MetFileIO::WriteElementAsText(nested, configuration, configuration.GetTag());
  // Nesting adds one 19-byte header: 290 + 19 = 309. The length in it, 0x0122, is 290, the size of
  // the inner records.
  EXPECT_EQ(nested.str().size(), 309u);
  EXPECT_EQ(nested.str().substr(0, 19), "<TNX>SERPORTCFG" + Bytes({0x22, 0x01, 0x00, 0x00}));
  // The simple kind writes the same records.
  CSerialPortConfigurationSimple simple;
  EXPECT_EQ(WriteOf(simple), records);
}

TEST_F(CommKinds, SocketAndModemRecordsByteForByte) {
  // An unset port is still written, as 0x0098967F, which is 9,999,999. An unset address is treated
  // differently: its record is left out altogether.
  const std::string unsetPort =
      Bytes({0x3C, 0x54, 0x4E, 0x58, 0x3E, 'S', 'O', 'C', 'K', 'P', 'O', 'R', 'T', 'N', 'M', 4, 0, 0, 0, 0x7F, 0x96, 0x98, 0});
  CSocketConfigurationTCPIP tcp;
  const std::string tcpRecords = WriteOf(tcp);
  ASSERT_EQ(tcpRecords.size(), 115u);
  EXPECT_EQ(tcpRecords.substr(92), unsetPort);
  EXPECT_EQ(tcpRecords.find("SOCKIPADDR"), std::string::npos);
  CSocketConfigurationUDP udp;
  const std::string udpRecords = WriteOf(udp);
  ASSERT_EQ(udpRecords.size(), 134u);
  // UDP appends one record to the layout TCP uses. With no local address it is a bare header of
  // length 0, hence 115 + 19 = 134 bytes.
  EXPECT_EQ(udpRecords.substr(115), "<TNX>SOCKLOCLIP" + Bytes({0, 0, 0, 0}));

  // Has to come before the configuration is constructed, since the modem is chosen from the list
  // in force at that point.
  SetModemEnumerator([] { return CModemList{}; });
  CModemConfiguration none;
  EXPECT_EQ(none.GetModem(), kCommUnset);
  EXPECT_EQ(none.GetDescription(), "<No modems installed on this PC>");
  EXPECT_EQ(WriteOf(none), "<TNX>MODEMPHNUM" + Bytes({0, 0, 0, 0}) + "<TNX>MODEMACTIV" +
                               Bytes({4, 0, 0, 0, 0x7F, 0x96, 0x98, 0}));
}

TEST_F(CommKinds, ModemChoosesListedModemsOnly) {
  CModemConfiguration configuration;
  EXPECT_EQ(configuration.GetModem(), 3u) << "the last modem found is chosen";
  // A stored modem that is still listed is kept, so 1 stays 1. Modem 7 is not in the list, so the
  // read leaves the default choice, 3.
  for (const auto& [stored, expected] : {std::pair<unsigned, unsigned>{1, 1}, {7, 3}}) {
    CModemConfiguration read;
    std::ostringstream out(std::ios::binary);
    MetFileIO::WriteElement<unsigned>(out, stored, "MODEMACTIV");
    std::istringstream in(out.str(), std::ios::binary);
    read.Read(in);
    EXPECT_EQ(read.GetModem(), expected) << stored;
  }
  configuration.SetPhoneNumber("");
  EXPECT_EQ(configuration.GetDescription(), "Modem: Modem B  Phone Number: ");
}

TEST_F(CommKinds, SerialDescriptionsAndFlowControlExclusion) {
  CSerialPortConfigurationDeluxe c;
  c.SetPort(3);
  c.SetBaudRate(19200);
  c.SetByteSize(7);
  c.SetParity(2);
  c.SetStopBits(2);
  c.SetRTSControlToggle();
  EXPECT_EQ(c.GetDescription(), "COM3, 19200, 7, Even, 2, CTS/RTS Toggle");
  c.SetRTSControlHandshake();
  // Turning Xon/Xoff on drops the handshake mode to 0, as the two kinds of flow control exclude
  // each other.
  c.SetTXXonXoff(true);
  EXPECT_EQ(c.GetRTSCTSMode(), 0u);
  EXPECT_EQ(c.GetDescription(), "COM3, 19200, 7, Even, 2, Xon/Xoff");
  c.SetRTSControlEnable();
  // Turning Xon/Xoff off does not touch the RTS/CTS mode, so the 1 just set by enable remains.
  c.SetTXXonXoff(false);
  EXPECT_EQ(c.GetRTSCTSMode(), 1u);
}

// Each flow-control setter leaves exactly its own mode, clears Xon/Xoff, and answers to its own question
// only; a mode number outside 0 to 3 is refused and changes nothing.
// Reads a stored RTS/CTS mode; false, as it leaves the Xon/Xoff flags as they were.
bool ReadMode(CSerialPortConfiguration& configuration, unsigned mode) {
  std::ostringstream out(std::ios::binary);
  MetFileIO::WriteElement<unsigned>(out, mode, "SP_RTSCTS_");
  std::istringstream in(out.str(), std::ios::binary);
  configuration.Read(in);
  // The constant result lets this stand in a table row's set function, where false marks a mode
  // that was read rather than set.
  return false;
}

TEST_F(CommKinds, SerialFlowControlSettersAndQuestions) {
  struct Case {
    const char* what;
    std::function<bool(CSerialPortConfiguration&)> set;
    // Holds what set returns, and also decides the Xon/Xoff expectation: true for the setters,
    // which clear the flags, and false for reads, which keep them.
    bool accepted;
    unsigned mode;
    bool enable, handshake, toggle, none, rtscts;
  };
  const Case cases[] = {
      {"enable", [](CSerialPortConfiguration& c) { c.SetRTSControlEnable(); return true; }, true, 1, true, false,
       false, false, true},
      {"handshake", [](CSerialPortConfiguration& c) { c.SetRTSControlHandshake(); return true; }, true, 2, false,
       true, false, false, true},
      {"toggle", [](CSerialPortConfiguration& c) { c.SetRTSControlToggle(); return true; }, true, 3, false, false,
       true, false, true},
      {"none", [](CSerialPortConfiguration& c) { c.SetNoFlowControl(); return true; }, true, 0, false, false, false,
       true, false},
      // Read takes a mode as stored, beside the Xon/Xoff flags; any mode but 0 is RTS/CTS.
      {"mode 3 read", [](CSerialPortConfiguration& c) { return ReadMode(c, 3); }, false, 3, false, false, true,
       false, true},
      {"mode 4 read", [](CSerialPortConfiguration& c) { return ReadMode(c, 4); }, false, 4, false, false, false,
       false, true},
      {"mode 5 read", [](CSerialPortConfiguration& c) { return ReadMode(c, 5); }, false, 5, false, false, false,
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSerialPortConfigurationSimple s;
    // Both flags are switched on first, so that a setter clearing them can be told apart from a
    // read leaving them alone.
    s.SetTXXonXoff(true);
    s.SetRXXonXoff(true);
    EXPECT_EQ(c.set(s), c.accepted);
    EXPECT_EQ(s.GetRTSCTSMode(), c.mode);
    EXPECT_EQ(s.UsesXonXoff(), !c.accepted) << "a mode read leaves Xon/Xoff as it was";
    EXPECT_EQ(s.IsRTSControlEnable(), c.enable);
    EXPECT_EQ(s.IsRTSControlHandshake(), c.handshake);
    EXPECT_EQ(s.IsRTSControlToggle(), c.toggle);
    EXPECT_EQ(s.HasNoFlowControl(), c.none);
    EXPECT_EQ(s.UsesRTSCTS(), c.rtscts);
  }
}

TEST_F(CommKinds, SerialDevicePathFollowsThePortNumber) {
  CSerialPortConfigurationDeluxe c;
  // Numbering restarts in each device family: 4 gives ttyS3 (4 - 1), 10 gives ttyUSB5 (10 - 5) and
  // 21 gives ttyACM0.
  for (const auto& [port, path] : {std::pair<int, const char*>{1, "/dev/ttyS0"}, {4, "/dev/ttyS3"},
                                   {5, "/dev/ttyUSB0"}, {10, "/dev/ttyUSB5"}, {21, "/dev/ttyACM0"}}) {
    c.SetPort(port);
    EXPECT_EQ(c.GetDevicePath(), path) << port;
  }
}

// A serial kind that names neither its type nor its tag has those of the serial settings themselves.
class CSerialKindWithoutNames : public CSerialPortConfiguration {
 public:
  CDeviceConfiguration* Clone() override { return new CSerialKindWithoutNames(*this); }
  CDevice* CreateDevice() override { return nullptr; }
  CDevice* CreateDevice(CParser*) override { return nullptr; }
  // Not a kind the factory builds: it returns null for 0.
  int GetTypeId() override { return 0; }
};

TEST_F(CommKinds, SerialSettingsNameTheTypeAndTagTheKindsInherit) {
  CSerialKindWithoutNames bare;
  CSerialPortConfigurationDeluxe deluxe;
  CSerialPortConfigurationSimple simple;
  const struct {
    CSerialPortConfiguration* configuration;
    const char* tag;
  } cases[] = {{&bare, "SERPORTCFG"}, {&deluxe, "SERPORTCFG"}, {&simple, "SERPORTSMP"}};
  for (const auto& c : cases) {
    // Calls go through the base class, so the result shows which override applies: the simple kind
    // supplies its own tag, while the deluxe kind answers as the bare one does.
    CSerialPortConfiguration& base = *c.configuration;
    EXPECT_EQ(base.GetTypeName(), "Serial (COM) Port") << c.tag;
    EXPECT_EQ(base.GetTag(), c.tag);
  }
}

}  // namespace
