/*
 * Feeds address, mask and port texts to the socket configurations and compares what they keep,
 * print and read back from records. The parsing helpers are tried first on their own, then through
 * the setters and descriptions, and then through record streams. The last test derives a stricter
 * kind to show that texts pass through its overridden setters. Several tables reuse one
 * configuration from row to row, so the order of their rows matters.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "devices/comm_socket_configuration.h"
#include "devices/device_configuration.h"
#include "foundation/met_file_io.h"

namespace {

struct AddressCase {
  const char* text;
  bool valid;
  std::uint32_t o1, o2, o3, o4;
};

TEST(CommSocketAddress, ParsesLaxDecimalTexts) {
  // Empty parts are skipped and a fifth part is ignored, so "1..2.3.4" and "1.2.3.4.5" both give
  // 1.2.3.4. An octet is read up to the first character that is no digit, so "1 9" is 1. Fewer
  // than four parts, a part without a leading number or a value above 255 refuses the text.
  const AddressCase cases[] = {
      {"192.168.1.10", true, 192, 168, 1, 10}, {"010.001.000.255", true, 10, 1, 0, 255},
      {"1.2.3", false, 0, 0, 0, 0},            {"1.2.3.4.5", true, 1, 2, 3, 4},
      {"1..2.3.4", true, 1, 2, 3, 4},          {".1.2.3.4.", true, 1, 2, 3, 4},
      {" 1.2.3.4 ", true, 1, 2, 3, 4},         {"1x.2.3.4", true, 1, 2, 3, 4},
      {"1 9.2.3.4", true, 1, 2, 3, 4},         {"256.1.1.1", false, 0, 0, 0, 0},
      {"a.b.c.d", false, 0, 0, 0, 0},          {"-1.2.3.4", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},                 {"-0.1.2.3", true, 0, 1, 2, 3},
  };
  for (const AddressCase& c : cases) {
    // Filled with 7, which no row expects, so that a refused text can be seen to leave the octets
    // alone.
    std::uint32_t o[4] = {7, 7, 7, 7};
    EXPECT_EQ(ParseIPAddressText(c.text, o[0], o[1], o[2], o[3]), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(o[0], c.o1) << c.text;
      EXPECT_EQ(o[1], c.o2) << c.text;
      EXPECT_EQ(o[2], c.o3) << c.text;
      EXPECT_EQ(o[3], c.o4) << c.text;
    } else {
      EXPECT_EQ(o[0], 7u) << "octets stay as they were: " << c.text;
      EXPECT_EQ(o[3], 7u) << c.text;
    }
  }
  EXPECT_EQ(ParseIPAddressOctet("12ab"), 12u);
  // The value does not fit 32 bits (the largest is 4294967295), so it reads as unset instead of
  // wrapping round.
  EXPECT_EQ(ParseIPAddressOctet("99999999999"), kCommUnset);
}

TEST(CommSocketAddress, BroadcastAddressOfAddressAndMask) {
  const struct {
    const char* address;
    const char* mask;
    const char* broadcast;
  } cases[] = {
      {"192.168.1.10", "255.255.255.0", "192.168.1.255"},
      {"192.168.1.10", "255.255.255.255", "192.168.1.10"},
      {"10.20.30.40", "255.0.0.0", "10.255.255.255"},
      {"172.16.5.4", "255.255.240.0", "172.16.15.255"},
      {"127.0.0.1", "255.0.0.0", "127.255.255.255"},
      {"0.0.0.0", "255.255.255.0", ""},
      {"192.168.1.10", "", ""},
      {"192.168.1.300", "255.255.255.0", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetBroadcastAddressText(c.address, c.mask), c.broadcast) << c.address << " / " << c.mask;
}

TEST(CommSocketConfiguration, SettersRefuseWhatIsOutOfRange) {
  CSocketConfigurationTCPIP configuration;
  EXPECT_FALSE(configuration.SetIPAddress(10, 0, 0, 256));
  EXPECT_EQ(configuration.GetIPAddressText(), "0.0.0.0");
  EXPECT_FALSE(configuration.SetPort(kCommUnset));
  EXPECT_FALSE(configuration.SetPort(65536));
  EXPECT_TRUE(IsValidPort(0));
  // Rows run on one object: those from "65536" to "9999999" expect 65535, which the "65535" row
  // has already set.
  const struct {
    const char* text;
    std::uint32_t expected;
  } ports[] = {{"80", 80}, {"0", 0}, {"65535", 65535}, {"65536", 65535}, {"", 65535},
               {"abc", 65535}, {"9999999", 65535}, {" 8080 ", 8080}, {"8080x", 8080}};
  for (const auto& p : ports) {
    configuration.SetPortText(p.text);
    EXPECT_EQ(configuration.GetPort(), p.expected) << p.text;
  }
}

TEST(CommSocketConfiguration, DescriptionsOfTheKinds) {
  CSocketConfigurationTCPIP tcp;
  EXPECT_EQ(tcp.GetDescription(), "IP Address: 0.0.0.0  Port: <unspecified>");
  tcp.ParseIPAddress("10.0.0.2");
  tcp.SetPort(5000);
  EXPECT_EQ(tcp.GetDescription(), "IP Address: 10.0.0.2  Port: 5000");
  CSocketConfigurationUDP udp;
  // A UDP port never set prints as a number, where the TCP kind prints <unspecified>.
  EXPECT_EQ(udp.GetDescription(), "Remote: 0.0.0.0 Local:  Port: 9999999");
  udp.ParseIPAddress("10.0.0.2");
  udp.SetLocalAddress("10.0.0.1");
  udp.SetPort(5000);
  EXPECT_EQ(udp.GetDescription(), "Remote: 10.0.0.2 Local: 10.0.0.1 Port: 5000");
}


// Every socket kind, the device layer's three included, takes a valid address text over the octets.
TEST(CommSocketConfiguration, AddressTextRecordWinsWhenValid) {
  for (unsigned kind : {3u, 7u, 9u, 10u, 11u, 12u, 13u}) {
    for (const auto& [text, expected] : {std::pair<const char*, const char*>{"10.0.0.5", "10.0.0.5"},
                                         {"10.0.0", "1.2.3.4"}}) {
      std::ostringstream out(std::ios::binary);
      MetFileIO::WriteElement<std::string>(out, text, "SOCKIPADDR");
      MetFileIO::WriteElement<unsigned>(out, 1u, "_SOCK_IPA1");
      MetFileIO::WriteElement<unsigned>(out, 2u, "_SOCK_IPA2");
      MetFileIO::WriteElement<unsigned>(out, 3u, "_SOCK_IPA3");
      MetFileIO::WriteElement<unsigned>(out, 4u, "_SOCK_IPA4");
      std::istringstream in(out.str(), std::ios::binary);
      std::shared_ptr<CDeviceConfiguration> configuration = CreateDeviceConfiguration(kind);
      ASSERT_NE(configuration, nullptr) << kind;
      configuration->Read(in);
      auto* socket = dynamic_cast<CSocketConfiguration*>(configuration.get());
      ASSERT_NE(socket, nullptr) << kind;
      EXPECT_EQ(socket->GetIPAddressText(), expected) << "kind " << kind << ", " << text;
    }
  }
  // An octet stored out of range is kept as stored, and such an address is no usable one.
  std::ostringstream out(std::ios::binary);
  MetFileIO::WriteElement<unsigned>(out, 300u, "_SOCK_IPA1");
  // With a usable port given, only the octet 300 can make the address unusable.
  MetFileIO::WriteElement<unsigned>(out, 80u, "SOCKPORTNM");
  std::istringstream in(out.str(), std::ios::binary);
  CSocketConfigurationTCPIP configuration;
  configuration.Read(in);
  EXPECT_EQ(configuration.GetIPAddressText(), "300.0.0.0");
  EXPECT_FALSE(HasUsableAddress(configuration));
}

TEST(CommSocketConfiguration, TcpReaderPassesOverTheLocalAddressRecord) {
  CSocketConfigurationUDP udp;
  udp.SetLocalAddress("192.168.0.5");
  udp.SetPort(7000);
  // One UDP stream is read by both kinds, each from a fresh stream because reading uses it up.
  std::ostringstream out(std::ios::binary);
  udp.Write(out);
  std::istringstream in(out.str(), std::ios::binary);
  CSocketConfigurationTCPIP tcp;
  tcp.Read(in);
  EXPECT_EQ(tcp.GetPort(), 7000u);
  std::istringstream again(out.str(), std::ios::binary);
  CSocketConfigurationUDP copy;
  copy.Read(again);
  EXPECT_EQ(copy.GetLocalAddress(), "192.168.0.5");
}

// A kind that narrows what its setters take: the texts reach the kind's own setters, whichever base the
// caller holds.
class CUnprivilegedPortConfiguration : public CSocketConfigurationTCPIP {
 public:
  // The range check comes first and short-circuits, so a refused port never reaches the base and
  // the old one stays.
  bool SetPort(std::uint32_t port) override { return port >= 1024 && CSocketConfigurationTCPIP::SetPort(port); }
  bool SetIPAddress(std::uint32_t o1, std::uint32_t o2, std::uint32_t o3, std::uint32_t o4) override {
    return o1 != 0 && CSocketConfigurationTCPIP::SetIPAddress(o1, o2, o3, o4);
  }
};

TEST(CommSocketConfiguration, TextsGoThroughTheKindsOwnSetters) {
  CUnprivilegedPortConfiguration kind;
  // Calls go through the base reference, so the rows pass only if its text methods call the
  // virtual setters.
  CSocketConfiguration& configuration = kind;
  // "80" is refused while no port is set, so the port stays unset; "1023" comes after 8080 was
  // taken and leaves that.
  const struct {
    const char* port;
    std::uint32_t expected;
  } ports[] = {{"80", kCommUnset}, {"8080", 8080}, {"1023", 8080}, {"65535", 65535}};
  for (const auto& p : ports) {
    configuration.SetPortText(p.port);
    EXPECT_EQ(configuration.GetPort(), p.expected) << p.port;
  }
  const struct {
    const char* address;
    bool taken;
    const char* expected;
  } addresses[] = {{"10.0.0.5", true, "10.0.0.5"}, {"0.1.2.3", false, "10.0.0.5"}, {"256.1.1.1", false, "10.0.0.5"}};
  for (const auto& a : addresses) {
    EXPECT_EQ(configuration.ParseIPAddress(a.address), a.taken) << a.address;
    EXPECT_EQ(configuration.GetIPAddressText(), a.expected) << a.address;
  }
}

}  // namespace
