#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/data_set_manager.h"
#include "formats/fake_drops.h"
#include "formats/profile_drop.h"
#include "framework/system_navigator.h"
#include "messaging/formats/pelagon_binary.h"
#include "platform/headless_driver.h"

namespace binary_test {

namespace {

using formats_test::CFakeDrop;
using formats_test::ProfileDrop;
using formats_test::SetColumn;

// A data word read back by its bit table: byte 1 = code bits 11..5 and a 1; byte 2 = code bits 4..0 and
// 1 1 0; byte 3 = sample bits 11..5 and a 0; byte 4 = sample bits 4..0, 0, parity, 0; odd ones overall.
struct Word {
  std::string error;
  unsigned code = 0, sample = 0;
};
Word DecodeWord(std::string_view bytes) {
  Word w;
  if (bytes.size() != 4) {
    w.error = "not 4 bytes";
    return w;
  }
  unsigned b[4];
  int ones = 0;
  for (int i = 0; i < 4; ++i) {
    b[i] = static_cast<unsigned char>(bytes[i]);
    for (int bit = 0; bit < 8; ++bit) ones += (b[i] >> bit) & 1;
  }
  if ((b[0] & 1) != 1 || (b[1] & 7) != 6 || (b[2] & 1) != 0 || (b[3] & 5) != 0) w.error = "fixed bits";
  if (ones % 2 != 1) w.error = "parity";
  w.code = (b[0] >> 1) << 5 | (b[1] >> 3);
  w.sample = (b[2] >> 1) << 5 | (b[3] >> 3);
  return w;
}

std::string Hex(const std::string& bytes) {
  std::ostringstream text;
  for (unsigned char c : bytes) text << std::uppercase << std::hex << (c < 16 ? "0" : "") << unsigned(c);
  return text.str();
}

struct Fixture {
  void Make(int typeId) {
    if (typeId == CVELQARISMessaging::MessagingTypeId())
      service = std::make_shared<CVELQARISMessaging>(&drops);
    else if (typeId == CZR6RS232Messaging::MessagingTypeId())
      service = std::make_shared<CZR6RS232Messaging>(&drops);
    else
      service = std::make_shared<CStandardBinaryMessaging>(&drops);
    service->SetName("Binary");
  }
  ~Fixture() { service.reset(); }
  std::shared_ptr<CBasicTextSession> Add(const std::shared_ptr<CFakeDrop>& drop) {
    drops.AddElement(drop);
    driver.ProcessPending();
    return service->FindSession(static_cast<std::uint32_t>(drop->GetId()));
  }

  platform::HeadlessDriver driver;
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::shared_ptr<CPelagonBinaryMessaging> service;
};

// Known words, and every word over a sweep of values and sample numbers decodes to its sample number,
// the value's code over the range, the fixed bits and odd parity.
TEST(BinaryWords, EncodeAndDecode) {
  struct Case {
    unsigned sample;
    double value, minimum, maximum;
    const char* hex;
    const char* display;
  };
  const Case cases[] = {
      {0, 60.5, 26.0, 98.0, "7B560002", "7B560002       0   60.50"},
      {281, 60.5, 26.0, 98.0, "7B5610CA", "7B5610CA     281   60.50"},
      {0, 26.0, 26.0, 98.0, "01060000", nullptr},
      {0, 25.9999952, 26.0, 98.0, "01060000", "01060000       0   26.00"},
      {0, 98.0000528, 26.0, 98.0, "FFFE0000", "FFFE0000       0   98.00"},
      {0, 1500.0 * 3.28084, 4610.0, 5118.0, "9D6E0002", nullptr},
  };
  for (const Case& c : cases) {
    std::string bytes, display;
    CPelagonBinaryMessagingSession::FormatWord(c.sample, c.value, c.minimum, c.maximum, bytes, display);
    EXPECT_EQ(Hex(bytes), c.hex) << c.value;
    if (c.display) {
      EXPECT_EQ(display, c.display);
    }
  }
  for (unsigned sample : {0u, 1u, 31u, 32u, 1246u, 3280u, 4095u}) {
    for (double value = 20.0; value <= 100.0; value += 0.37) {
      std::string bytes;
      CPelagonBinaryMessagingSession::EncodeWord(sample, value, 26.0, 98.0, bytes);
      const Word w = DecodeWord(bytes);
      ASSERT_EQ(w.error, "") << sample << " " << value;
      EXPECT_EQ(w.sample, sample);
      const double scaled = (value - 26.0) / 72.0 * 4095.0;
      EXPECT_EQ(w.code, value <= 26.0 ? 0u : value >= 98.0 ? 4095u : unsigned(scaled)) << value;
    }
  }
}

// A golden file: one record per line, its display text, which begins with the record's four bytes in
// hexadecimal.
std::vector<std::string> ReadGolden(const std::string& name) {
  std::ifstream in(std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
std::string BytesOfLine(const std::string& line) {
  std::string bytes;
  for (std::size_t i = 0; i < 8 && i + 1 < line.size(); i += 2)
    bytes += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
  return bytes;
}

// A drop of each probe type under each service: the header word of its model, then one word per 2 ft down
// to the terminal depth, byte for byte and display text for display text as the golden file
// (make_binary_golden.py has the same rows); each word also decodes to its sample number and the code of
// the value at its depth, a missing value or an absent column giving the range minimum.
TEST(BinaryWords, DropWordsFollowTheProfile) {
  struct Case {
    std::vector<int> services;
    std::vector<int> attributes;
    int transmitAs;
    std::vector<int> absentChannels;
    const char* header;  // hex, or "" for no header word
    bool soundVelocity;
    const char* golden;  // nullptr: no golden file for the row
  };
  const Case cases[] = {
      {{6000, 6001, 6004}, {2000, 2104}, 1, {}, "00000007", false, "binary_t7.hex"},
      {{6004}, {2000, 2103}, 1, {}, "00000004", false, nullptr},
      {{6000, 6001, 6004}, {2000, 2001, 2104}, 2, {}, "00000007", false, "binary_t7.hex"},  // XBT is asked first
      {{6000, 6004}, {2001, 2111}, 1, {9}, "FFFFFF03", true, "binary_xsv01.hex"},
      {{6001}, {2001, 2111}, 1, {9}, "00000003", true, "binary_xsv01_legacy.hex"},
      {{6000, 6004}, {2002, 2113}, 1, {}, "00000005", false, "binary_t5.hex"},
      {{6000, 6004}, {2002, 2113}, 2, {}, "FFFFFF06", true, "binary_xsv02.hex"},
      {{6001}, {2002, 2113}, 2, {}, "00000006", true, "binary_xsv02_legacy.hex"},
      {{6000, 6004}, {2002, 2113}, 5, {}, "00000005", false, "binary_t5.hex"},
      {{6000, 6004}, {2003}, 1, {}, "00000005", false, "binary_t5.hex"},
      {{6000, 6004}, {2003}, 2, {}, "FFFFFF06", true, "binary_xsv02.hex"},
      {{6001}, {2003}, 2, {}, "00000006", true, "binary_xsv02_legacy.hex"},
      {{6000, 6001, 6004}, {2005}, 1, {}, "", false, "binary_no_header.hex"},
      {{6004}, {2004}, 1, {}, "", false, "binary_no_header.hex"},
      {{6004}, {2004}, 1, {9, 11}, "", false, "binary_no_header_no_data.hex"},
  };
  for (const Case& c : cases) {
    for (int serviceType : c.services) {
      SCOPED_TRACE(testing::Message() << serviceType << " " << c.attributes.front() << " setting " << c.transmitAs
                                      << " header " << c.header);
      Fixture fixture;
      fixture.Make(serviceType);
      fixture.service->SetTransmitAs(c.transmitAs);
      auto drop = ProfileDrop(c.attributes);
      for (int channel : c.absentChannels) drop->channels.erase(channel);
      auto session = fixture.Add(drop);
      ASSERT_TRUE(session);
      const auto& records = session->GetRecords();
      if (c.golden) {
        const std::vector<std::string> golden = ReadGolden(c.golden);
        ASSERT_EQ(records.size(), golden.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
          EXPECT_EQ(Hex(std::string(records[i].GetBytes())), Hex(BytesOfLine(golden[i]))) << "record " << i;
          EXPECT_EQ(records[i].GetDisplayText(), golden[i]) << "record " << i;
        }
      }
      const std::size_t first = *c.header ? 1 : 0;
      ASSERT_EQ(records.size(), first + 50);  // words 0 to 49 (29.87 m); word 50 lies beyond 30 m
      if (first) {
        EXPECT_EQ(Hex(std::string(records[0].GetBytes())), c.header);
      }
      const int channel = c.soundVelocity ? 11 : 9;
      const bool absent =
          std::find(c.absentChannels.begin(), c.absentChannels.end(), channel) != c.absentChannels.end();
      for (std::size_t i = first; i < records.size(); ++i) {
        const unsigned n = static_cast<unsigned>(i - first);
        const Word w = DecodeWord(std::string(records[i].GetBytes()));
        ASSERT_EQ(w.error, "") << n;
        EXPECT_EQ(w.sample, n);
        const double depth = n * 0.6096;
        const int record = 2 + static_cast<int>(depth / 0.5);  // the records around the depth: record, record + 1
        const int missingRecord = c.soundVelocity ? 42 : 22;
        if (absent || record == missingRecord || record + 1 == missingRecord) {
          EXPECT_EQ(w.code, 0u) << n;
          continue;
        }
        const double scaled = c.soundVelocity ? ((1500.0 + 0.1 * depth) * 3.28084 - 4610.0) / 508.0 * 4095.0
                                              : ((20.0 - 0.01 * depth) * 1.8 + 32.0 - 26.0) / 72.0 * 4095.0;
        EXPECT_NEAR(w.code, std::floor(scaled), 1.0) << n;
      }
    }
  }
}

// Each transmit step rebuilds every session of the service from its drop as it stands: a launch moved in an
// updated drop, and another drop's new terminal depth, show in the words without a "changed" notice. A
// rebuild never sends a position again whose word went out, even when its value changed.
TEST(BinaryWords, EachTransmitStepRebuildsEverySession) {
  Fixture fixture;
  fixture.Make(CStandardBinaryMessaging::MessagingTypeId());
  auto port = fixture.service->AddTCPIPPort();
  port->SetAutoUse();
  fixture.service->SetTransmitAtEnd(false);
  auto drop = ProfileDrop({2000, 2104});
  auto other = ProfileDrop({2000, 2104});
  auto session = fixture.Add(drop);
  auto otherSession = fixture.Add(other);
  ASSERT_TRUE(session && otherSession);
  ASSERT_EQ(session->GetRecords().size(), 51u);
  EXPECT_GT(DecodeWord(session->GetRecords()[1].GetBytes()).code, 0u);  // word 0: 20 degrees at the surface

  // The launch moves to record 12 (5 m): the depths above it have no data any more.
  drop->ints[1009] = 12;
  // The other drop's terminal depth becomes 10 m, unannounced: its words stop at word 16 (9.75 m).
  other->doubles[1008] = 10.0;
  ASSERT_EQ(otherSession->GetRecords().size(), 51u);
  drop->NotifyUpdated();
  fixture.driver.ProcessPending();

  ASSERT_GT(session->GetRecords().size(), 1u);
  EXPECT_EQ(DecodeWord(session->GetRecords()[1].GetBytes()).code, 0u);
  EXPECT_EQ(otherSession->GetRecords().size(), 1u + 17u);
  // Each word went out once: the header and the 50 words of each drop.
  EXPECT_EQ(session->GetTransportsText(), port->GetName());
  EXPECT_EQ(port->GetRecordsQueued(), 2 * 51);
}

// A drop whose newest depth is missing has reached no depth: not even word 0 (the surface) goes out.
TEST(BinaryWords, AMissingNewestDepthIsNoDepthReached) {
  Fixture fixture;
  fixture.Make(CStandardBinaryMessaging::MessagingTypeId());
  auto drop = ProfileDrop({2000, 2104});
  std::vector<double> time, depth;
  for (int j = 0; j < 82; ++j) {
    time.push_back(0.1 * j);
    depth.push_back(InvalidValue);
  }
  SetColumn(*drop, 5, depth, time);
  auto session = fixture.Add(drop);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->GetRecords().size(), 1u);  // the header alone
}

// The setting is saved after the framework's records and loaded back as it was.
TEST(BinaryWords, SettingSavedAndLoaded) {
  Fixture fixture;
  fixture.Make(CVELQARISMessaging::MessagingTypeId());
  EXPECT_TRUE(fixture.service->GetTransmitAtEnd());
  EXPECT_TRUE(fixture.service->IsTransmitAsXBT());
  for (std::int32_t value : {2, 0, 3}) {
    CStandardBinaryMessaging saved(&fixture.drops), loaded(&fixture.drops);
    saved.SetTransmitAs(value);
    std::ostringstream out(std::ios::binary);
    saved.WriteTo(out);
    const std::string record = std::string("<TNX>TRNMITXCTD\x04\0\0\0", 19) + char(value) + std::string(3, '\0');
    EXPECT_EQ(out.str().substr(out.str().size() - record.size()), record);
    std::istringstream in(out.str(), std::ios::binary);
    loaded.ReadFrom(in);
    EXPECT_EQ(loaded.GetTransmitAs(), value);
  }
}

}  // namespace

}  // namespace binary_test
