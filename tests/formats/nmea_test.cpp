#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/data_set_manager.h"
#include "formats/fake_drops.h"
#include "formats/profile_drop.h"
#include "formats/service_fixture.h"
#include "framework/system_navigator.h"
#include "messaging/formats/nmea0183.h"
#include "platform/headless_driver.h"

namespace nmea_test {

namespace {

using formats_test::CFakeDrop;
using formats_test::ProfileDrop;
using formats_test::ReadGolden;
using formats_test::SetColumn;

// A drop of two records, 0 m and 10 m, with one temperature and one sound velocity throughout.
std::shared_ptr<CFakeDrop> ConstantDrop(int kind, double temperature, double soundVelocity) {
  auto drop = std::make_shared<CFakeDrop>("CONST");
  drop->bools[kind] = true;
  SetColumn(*drop, 0, {0.0, 1.0}, {0.0, 1.0});
  SetColumn(*drop, 5, {0.0, 10.0}, {0.0, 1.0});
  SetColumn(*drop, 9, {temperature, temperature}, {0.0, 1.0});
  SetColumn(*drop, 11, {soundVelocity, soundVelocity}, {0.0, 1.0});
  drop->ints[1009] = 0;
  drop->ints[1010] = 1;
  drop->doubles[1008] = 5.0;
  return drop;
}

// An NMEA 0183 sentence as the standard defines it: "$", printable characters, "*", two hexadecimal
// digits that equal the XOR of every character between "$" and "*", CR LF, at most 82 characters in all.
// Answers the fields after the address, or an error text.
struct Parsed {
  std::string error;
  std::string address;
  std::vector<std::string> fields;
};
Parsed Failure(const char* error) {
  Parsed p;
  p.error = error;
  return p;
}
Parsed ParseSentence(const std::string& s) {
  Parsed p;
  if (s.size() > 82) return Failure("longer than 82 characters");
  if (s.size() < 6 || s.front() != '$') return Failure("no leading $");
  if (s.substr(s.size() - 2) != "\r\n") return Failure("no CR LF");
  const std::size_t star = s.size() - 5;
  if (s[star] != '*') return Failure("no * before the checksum");
  int sum = 0;
  for (std::size_t i = 1; i < star; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c > 0x7E || c == '$' || c == '*') return Failure("bad character");
    sum ^= c;
  }
  static const char* hex = "0123456789ABCDEF";
  if (s[star + 1] != hex[sum >> 4] || s[star + 2] != hex[sum & 15]) return Failure("checksum");
  std::string body = s.substr(1, star - 1);
  std::size_t at = body.find(',');
  p.address = body.substr(0, at);
  while (at != std::string::npos) {
    std::size_t next = body.find(',', at + 1);
    p.fields.push_back(body.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
    at = next;
  }
  return p;
}

struct Fixture {
  Fixture() : service(std::make_shared<CNMEA0183Messaging>(&drops)) { service->SetName("NMEA"); }
  ~Fixture() { service.reset(); }
  std::shared_ptr<CNMEA0183MessagingSession> Add(const std::shared_ptr<CFakeDrop>& drop) {
    drops.AddElement(drop);
    driver.ProcessPending();
    return std::dynamic_pointer_cast<CNMEA0183MessagingSession>(
        service->FindSession(static_cast<std::uint32_t>(drop->GetId())));
  }
  static std::vector<std::string> Sentences(CNMEA0183MessagingSession& session) {
    std::vector<std::string> out;
    for (const CBasicTextRecord& record : session.GetRecords()) out.emplace_back(record.GetBytes());
    return out;
  }

  platform::HeadlessDriver driver;
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::shared_ptr<CNMEA0183Messaging> service;
};

// A stored drop of each probe type gives the header, one sentence per 2 ft down to its terminal depth and
// the end sentence, byte for byte as the golden file (make_nmea_golden.py has the same rows); every sentence
// passes the standard's checks; a missing value is written as its form's default, never as a number made
// from the missing marker, and so is every value of a column the drop does not carry.
TEST(Nmea0183, GoldenSentencesOfEachProbeType) {
  struct Case {
    const char* golden;
    std::vector<int> attributes;
    int transmitAs;
    std::vector<int> absentChannels;
    bool soundVelocityForm;
  };
  const Case cases[] = {
      {"nmea_xbt.txt", {2000, 2104}, 1, {}, false},
      {"nmea_xbt.txt", {2002, 2113}, 1, {}, false},
      {"nmea_xbt.txt", {2003}, 1, {}, false},
      {"nmea_xctd_as_xsv.txt", {2002, 2113}, 2, {}, true},
      {"nmea_xsv.txt", {2001, 2110}, 1, {9}, true},
      {"nmea_xsv.txt", {2003}, 2, {}, true},
      {"nmea_axbt.txt", {2005}, 1, {}, false},
      {"nmea_axbt.txt", {2002, 2113}, 5, {}, false},
      {"nmea_xbp.txt", {2004}, 1, {9, 11}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.golden << " " << c.attributes.front() << " setting " << c.transmitAs);
    Fixture fixture;
    fixture.service->SetTransmitAs(c.transmitAs);
    auto drop = ProfileDrop(c.attributes);
    for (int channel : c.absentChannels) drop->channels.erase(channel);
    auto session = fixture.Add(drop);
    ASSERT_TRUE(session);
    const auto sentences = Fixture::Sentences(*session);
    ASSERT_EQ(sentences.size(), 52u);  // header, steps 0 to 49 (29.87 m), end
    const std::string golden = ReadGolden(c.golden);
    std::size_t at = 0;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
      const std::size_t end = golden.find('\n', at);
      EXPECT_EQ(sentences[i], golden.substr(at, end == std::string::npos ? end : end + 1 - at)) << "sentence " << i;
      at = end == std::string::npos ? golden.size() : end + 1;
      const Parsed p = ParseSentence(sentences[i]);
      ASSERT_EQ(p.error, "") << sentences[i];
      const char* address = i == 0 ? "PQXPRO" : i + 1 == sentences.size() ? "PQXEND" : "PQXDAT";
      EXPECT_EQ(p.address, address);
      if (p.address != "PQXDAT") continue;
      ASSERT_EQ(p.fields.size(), 3u);
      EXPECT_EQ(p.fields[1].empty(), c.soundVelocityForm) << sentences[i];
    }
    EXPECT_EQ(at, golden.size()) << "the golden file goes on";
    // Steps 16 and 17 lie either side of the missing temperature record, steps 32 and 33 of the missing
    // sound velocity.
    const std::vector<std::string> step17 = ParseSentence(sentences[18]).fields;
    const std::vector<std::string> step33 = ParseSentence(sentences[34]).fields;
    if (c.soundVelocityForm) {
      EXPECT_EQ(step33[2], "1400.00");
    } else {
      EXPECT_EQ(step17[1], "-5.00");
      EXPECT_EQ(step33[2], "0000.00");
    }
  }
}

// Each value is limited and formatted by its field; the temperature form's sound velocity has no upper
// limit and is written in full, except that nothing, however large, makes a sentence longer than the
// standard's 82 characters.
TEST(Nmea0183, FieldLimitsAndWidths) {
  struct Case {
    int kind;
    double temperature, soundVelocity;
    std::string temperatureText;
    std::string soundVelocityText;
  };
  const Case cases[] = {
      {2000, 9.5, 1500.0, "09.50", "1500.00"},     {2000, -1.234, 1500.0, "-1.23", "1500.00"},
      {2000, -0.004, 1500.0, "-0.00", "1500.00"},  {2000, -6.0, -3.0, "-5.00", "0000.00"},
      {2000, 100.0, 1650.0, "99.90", "1650.00"},   {2000, 99.996, 1500.0, "100.00", "1500.00"},
      {2000, 0.0, 1.0e300, "00.00", std::string(54, '9') + ".99"}, {2000, 0.0, 12345.678, "00.00", "12345.68"},    {2000, 1.0e300, 1500.0, "99.90", "1500.00"},
      {2001, 10.0, 1399.9, "", "1400.00"},         {2001, 10.0, 1650.0, "", "1600.00"},
      {2001, 10.0, InvalidValue, "", "1400.00"},   {2000, InvalidValue, InvalidValue, "-5.00", "0000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.temperature << " " << c.soundVelocity);
    Fixture fixture;
    auto session = fixture.Add(ConstantDrop(c.kind, c.temperature, c.soundVelocity));
    ASSERT_TRUE(session);
    for (double depth : {0.0, 3.0}) {
      const std::string sentence = session->WriteDataSentence(depth);
      const Parsed p = ParseSentence(sentence);
      ASSERT_EQ(p.error, "") << sentence;
      ASSERT_EQ(p.fields.size(), 3u);
      EXPECT_EQ(p.fields[0], depth == 0.0 ? "000.0" : "003.0");
      EXPECT_EQ(p.fields[1], c.temperatureText);
      EXPECT_EQ(p.fields[2], c.soundVelocityText);
      EXPECT_LE(sentence.size(), 82u);
    }
  }
  // A depth beyond the field's range is written as its largest value.
  Fixture fixture;
  auto session = fixture.Add(ConstantDrop(2000, 1.0, 1500.0));
  EXPECT_EQ(ParseSentence(session->WriteDataSentence(1500.0)).fields[0], "999.9");
  std::string one = "$";
  CNMEA0183MessagingSession::AppendChecksum(one);
  EXPECT_EQ(one, "$");
}

// The header names the probe by the first attribute the drop answers true; XCTD models and XCP drops
// follow the service's transmit-as setting, any other setting giving the default.
TEST(Nmea0183, ProbeTypeCodes) {
  struct Case {
    std::vector<int> attributes;
    int transmitAs;
    const char* code;
  };
  const Case cases[] = {
      {{2000, 2100}, 1, "T-4___"}, {{2000, 2102}, 1, "T-5_20"}, {{2000, 2105}, 1, "T-10__"},
      {{2000, 2107}, 1, "GrKelp"}, {{2000, 2108}, 1, "LwTide"}, {{2000, 2118}, 1, "N/A___"},
      {{2001, 2111}, 1, "XSV-03"}, {{2001, 2132}, 2, "XSV-01"}, {{2002, 2113}, 1, "T-7___"},
      {{2002, 2113}, 2, "XSV-01"}, {{2002, 2113}, 5, "N/A___"}, {{2003}, 1, "T-7___"},
      {{2003}, 2, "XSV-02"},       {{2004}, 1, "N/A___"},       {{2005}, 1, "N/A___"},
      {{2100, 2109, 2003}, 2, "T-4___"}, {{}, 1, "N/A___"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " setting " << c.transmitAs);
    Fixture fixture;
    fixture.service->SetTransmitAs(c.transmitAs);
    auto drop = ConstantDrop(2004, 0.0, 0.0);
    drop->bools[2004] = false;
    for (int id : c.attributes) drop->bools[id] = true;
    auto session = fixture.Add(drop);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetProbeTypeCode(), c.code);
    const Parsed header = ParseSentence(Fixture::Sentences(*session).at(0));
    ASSERT_EQ(header.error, "");
    EXPECT_EQ(header.fields, std::vector<std::string>{c.code});
  }
}

// Nothing is written before the launch; a live drop's sentences grow with its depth, each step once, and
// the end sentence comes only when the steps pass the terminal depth.
TEST(Nmea0183, LiveDropGrowsStepByStep) {
  Fixture fixture;
  auto drop = ProfileDrop({2000, 2104});
  drop->ints[1009] = -1;
  drop->ints[1010] = -1;
  auto session = fixture.Add(drop);
  ASSERT_TRUE(session);
  EXPECT_TRUE(Fixture::Sentences(*session).empty());
  EXPECT_FALSE(session->IsLaunched());
  drop->ints[1009] = 2;
  // The newest record lies at 40 m, beyond the terminal depth, so the launch writes every step at once.
  drop->NotifyUpdated();
  fixture.driver.ProcessPending();
  const auto all = Fixture::Sentences(*session);
  EXPECT_EQ(all, Fixture::Sentences(*fixture.Add(ProfileDrop({2000, 2104}))));
  drop->NotifyUpdated();
  fixture.driver.ProcessPending();
  EXPECT_EQ(Fixture::Sentences(*session), all);
}

// A drop whose newest depth is missing has reached no depth: the header alone, no sentence at 0 m.
TEST(Nmea0183, AMissingNewestDepthIsNoDepthReached) {
  Fixture fixture;
  auto drop = ProfileDrop({2000, 2104});
  std::vector<double> time, depth;
  for (int j = 0; j < 82; ++j) {
    time.push_back(0.1 * j);
    depth.push_back(InvalidValue);
  }
  formats_test::SetColumn(*drop, 5, depth, time);
  auto session = fixture.Add(drop);
  ASSERT_TRUE(session);
  const auto sentences = Fixture::Sentences(*session);
  ASSERT_EQ(sentences.size(), 1u);
  EXPECT_EQ(sentences[0].rfind("$PQXPRO,", 0), 0u);
}

// The setting is saved after the framework's records, loaded back as it was (any value), and closing the
// configuration rebuilds every drop's sentences with it.
TEST(Nmea0183, SettingSavedLoadedAndApplied) {
  Fixture fixture;
  EXPECT_TRUE(fixture.service->GetTransmitAtEnd());
  std::ostringstream out(std::ios::binary);
  fixture.service->WriteTo(out);
  const std::string record = std::string("<TNX>TRNMITXCTD") + std::string("\x04\0\0\0\x01\0\0\0", 8);
  ASSERT_GE(out.str().size(), record.size());
  EXPECT_EQ(out.str().substr(out.str().size() - record.size()), record);
  for (std::int32_t value : {2, 5, -1}) {
    CNMEA0183Messaging saved(&fixture.drops), loaded(&fixture.drops);
    saved.SetTransmitAs(value);
    std::ostringstream first(std::ios::binary);
    saved.WriteTo(first);
    std::istringstream in(first.str(), std::ios::binary);
    loaded.ReadFrom(in);
    EXPECT_EQ(loaded.GetTransmitAs(), value);
  }
  auto session = fixture.Add(ProfileDrop({2002, 2113}));
  ASSERT_TRUE(session);
  EXPECT_EQ(ParseSentence(Fixture::Sentences(*session).at(0)).fields.at(0), "T-7___");
  fixture.service->SetTransmitAsXSV();
  fixture.service->Configure();
  const auto rebuilt = Fixture::Sentences(*session);
  ASSERT_EQ(rebuilt.size(), 52u);
  EXPECT_EQ(ParseSentence(rebuilt[0]).fields.at(0), "XSV-01");
  EXPECT_TRUE(ParseSentence(rebuilt[1]).fields.at(1).empty());
}

}  // namespace

}  // namespace nmea_test
