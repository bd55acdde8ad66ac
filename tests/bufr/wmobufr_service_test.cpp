/*
 * Tests the XBT message service from the settings to the file and back. The service owns a
 * template message; a session copies that layout for its drop, pulls the drop's values into it and
 * stores the encoded octets as records. The reader decodes such octets into a message store, which
 * then answers as a probe drop file. A fake drop with numbered properties supplies the values, and
 * where ecCodes is installed it serves as an independent encoder and decoder. Many expected sizes
 * follow from one sum: 47 octets around 1175 fixed bits plus 55 bits for each point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>

#include "bufr/sections.h"
#include "bufr/wmobufr_descriptorgroup_selector.h"
#include "bufr/wmobufr_message_file.h"
#include "bufr/wmobufr_messaging.h"
#include "bufr/wmobufr_session.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "dropfiles/probe_drop_file_wmobufrmsg.h"
#include "bufr_test_support.h"
#include "eccodes_tools.h"
#include "formats/profile_drop.h"
#include "formats/service_fixture.h"
#include "support/test_home.h"

namespace {

// Temperatures travel in kelvin in steps of 0.01, each cut down to its step.
double SentKelvin(double celsius) { return std::floor((celsius + 273.15) * 100.0 + 1e-6) / 100.0; }

using formats_test::CFakeDrop;
using Bytes = std::vector<std::uint8_t>;

std::string TempPath(const char* name) { return pelagon_test::MakeTempDir("wmobufr") + "/" + name; }

// Binary mode keeps octets equal to a newline from being translated. The stream is a temporary, so
// the file is closed when the function returns.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A drop of `points` profile points after two records before the launch: depth 0.65 m per point, a cooling
// temperature with point 3 missing, a T-7 with the IGOSS coefficients on a ZR40 unit.
std::shared_ptr<CFakeDrop> BufrDrop(int kind, std::uint32_t points, const std::string& name = "T7_00042") {
  auto drop = std::make_shared<CFakeDrop>(name);
  // Exactly one of the kind flags is true; the tests pass the number of the one they want.
  for (int k : {2000, 2001, 2002, 2003, 2004, 2005}) drop->bools[k] = k == kind;
  drop->bools[2104] = true;
  drop->bools[2200] = true;
  drop->ints[101270] = 5;
  drop->texts[1003] = "1234567";
  drop->texts[3001] = "ZR40 Ethernet";
  const int when[] = {2026, 12, 17, 3, 22, 41};
  // Properties 1011 to 1016 take year, month, day, hour, minute and second in this order.
  for (int i = 0; i < 6; ++i) drop->ints[1011 + i] = when[i];
  drop->doubles[1018] = -35.1234;
  drop->doubles[1019] = 150.512;
  drop->doubles[1008] = 760.0;  // the probe's terminal depth: not the sea's
  // The number of information fields. Each has its label under 1030 and its value under 1031, both
  // with the field's index.
  drop->ints[1029] = 2;
  drop->indexedTexts[{1030, 0}] = "WMO ID";
  drop->indexedTexts[{1031, 0}] = "VRXY7";
  drop->indexedTexts[{1030, 1}] = "Lloyds Number";
  drop->indexedTexts[{1031, 1}] = "9123456";
  // Two records precede the launch and one follows the last point. With 8 points there are 11
  // records: 0 and 1 before the launch, 2 to 9 the profile, and 10 beyond its end.
  const std::uint32_t records = points + 3;
  std::vector<double> time, dropTime, depth, temperature;
  for (std::uint32_t i = 0; i < records; ++i) {
    time.push_back(100.0 + i * 0.1);
    dropTime.push_back(i < 2 ? 0.0 : (i - 2) * 0.1);
    depth.push_back(i < 2 ? 0.0 : (i - 2) * 0.65);
    // Record 5 is point 3, because the profile starts at record 2.
    temperature.push_back(i == 5 ? InvalidValue : 25.0 - 0.001 * i);
  }
  drop->SetChannel(0, time, time);
  drop->SetChannel(1, dropTime, time);
  drop->SetChannel(3, depth, time);
  drop->SetChannel(9, temperature, time);
  // The launch record; together with 1010 it bounds the profile, both ends included.
  drop->ints[1009] = 2;
  drop->ints[1010] = static_cast<int>(1 + points);  // the last point's record
  return drop;
}

struct Fixture : formats_test::CServiceFixture<CWMOBUFRXBTMessaging> {
  Fixture() {
    service = std::make_shared<CWMOBUFRXBTMessaging>(&drops);
    service->SetName("BUFR");
  }
  // Null when the drop has no session or one of another type, which the tests use to show that a
  // drop is not served.
  std::shared_ptr<CWMOBUFRSession> BufrSession(CDataSet& drop) {
    return std::dynamic_pointer_cast<CWMOBUFRSession>(Session(drop));
  }
};

// Reads a 3-octet length, most significant octet first. The cast to an unsigned octet comes before
// widening because char may be signed: the octet 0xC2 of length 194 would otherwise widen to a
// huge number.
std::uint32_t Octets3(const std::string& b, std::size_t at) {
  return (std::uint32_t{static_cast<std::uint8_t>(b[at])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(b[at + 1])} << 8) | std::uint32_t{static_cast<std::uint8_t>(b[at + 2])};
}

// ---- Message and service

TEST(BufrXBTService, NewServiceMessageIsAStandardTableMessage) {
  Fixture f;
  EXPECT_EQ(f.service->GetTypeName(), "WMO BUFR XBT Profile (FXY 3-15-004)");
  EXPECT_EQ(f.service->GetSavedMessagesExtension(), ".bufr");
  EXPECT_EQ(f.service->GetFileExtension(), ".msg_wmobufrxbt");
  EXPECT_TRUE(f.service->GetTransmitAtEnd());
  const Bytes octets = f.service->GetMessage()->EncodeOctets();
  const std::string b(octets.begin(), octets.end());
  // With no points, the 1175 fixed bits fill 147 octets, and 147 + 47 = 194. By sections that is 8
  // + 22 + 9 + 151 + 4.
  ASSERT_EQ(b.size(), 194u);
  EXPECT_EQ(b.substr(0, 4), "BUFR");
  EXPECT_EQ(Octets3(b, 4), 194u);
  EXPECT_EQ(b[7], 4);
  // 3 15 004 is an entry of WMO master table 0: a section 1 naming another table set misnames the data.
  EXPECT_EQ(b[8 + 3], 0) << "WMO master table";
  EXPECT_EQ(b[8 + 9], 0) << "no section 2";
  EXPECT_EQ(b[8 + 13], 19) << "master table version of 3 15 004";
  EXPECT_EQ(b[8 + 14], 0) << "local tables";
  // Section 3: a length of 9, one subset, the flags octet 0x80, then the descriptor packed in two
  // octets. 0xCF holds F = 3 in its top two bits and X = 15 in the other six, and 0x04 is Y. The
  // explicit count is needed because the literal starts with zero octets.
  EXPECT_EQ(b.substr(30, 9), std::string("\x00\x00\x09\x00\x00\x01\x80\xCF\x04", 9));
  EXPECT_EQ(Octets3(b, 39), 151u);
  EXPECT_EQ(b.substr(b.size() - 4), "7777");
  // The service, its shared pointer and its group selector must all refer to one message, or edits
  // made through the selector would miss what the sessions copy.
  EXPECT_EQ(f.service->GetSharedMessage().get(), f.service->GetMessage());
  EXPECT_EQ(f.service->GetGroupSelector()->GetMessage().get(), f.service->GetMessage());
}

// A copy must be deep, with its own descriptors linked to each other, while the descriptors keep
// their ids. Filling the copy with 500 points makes it 47 + 3585 = 3632 octets and must leave the
// source at 194.
TEST(BufrXBTService, CopyMeasuresAndCarriesItsOwnGroups) {
  Fixture f;
  CWMOBUFRMessage& source = *f.service->GetMessage();
  auto copy = std::static_pointer_cast<CWMOBUFRMessage>(source.Clone());
  bufr_test::StubDrop drop;
  for (int i = 0; i < 500; ++i) {
    drop.depths.push_back(i * 0.65);
    drop.temperatures.push_back(20.0);
  }
  for (const CDescriptorPtr& part : copy->GetDescriptors()) part->PullValue(drop);
  EXPECT_EQ(copy->EncodeOctets().size(), 3632u);
  EXPECT_EQ(source.EncodeOctets().size(), 194u);
  // Section 4 of the copy carries the copy's data descriptors, not the source's.
  const CDescriptorPtr section4 = copy->GetDescriptors().FindByFXY(NonTableFXY(5));
  // Section 4 and the data group have to share one descriptor. If the copy's section 4 still
  // pointed at the source's, values pulled into the copy would not be the ones encoded.
  EXPECT_EQ(section4->GetChildAt(2), copy->GetDataGroup().GetAt(0));
  EXPECT_EQ(section4->GetChildAt(2)->GetId(), source.GetDataGroup().GetAt(0)->GetId()) << "ids survive the copy";
  EXPECT_EQ(copy->GetDescriptors().GetAt(1)->GetId(), source.GetDescriptors().GetAt(1)->GetId());
  EXPECT_NE(copy->GetId(), source.GetId()) << "the copy is a new message";
  // The message has no name of its own: the listing's first line leaves the name field blank.
  EXPECT_EQ(source.GetName(), "");
  // The source's own change stays in the source.
  auto section1 = std::dynamic_pointer_cast<CWMOBUFRSection1>(source.GetDescriptors().FindByFXY(NonTableFXY(2)));
  section1->GetField(17)->SetValue(3);
  // Field 17 is written to the ninth octet of section 1, which begins after the 8 octets of
  // section 0.
  EXPECT_EQ(copy->EncodeOctets()[8 + 8], 0);
  EXPECT_EQ(source.EncodeOctets()[8 + 8], 3);
  copy->Reset();
  EXPECT_TRUE(copy->EncodeOctets().empty()) << "a reset message has no parts";
}

TEST(BufrXBTService, SettingsKeepTheDefaultMessage) {
  Fixture f;
  auto section1 = std::dynamic_pointer_cast<CWMOBUFRSection1>(
      f.service->GetMessage()->GetDescriptors().FindByFXY(NonTableFXY(2)));
  // Moves the message away from its initial state, so that a load which restored nothing could not
  // pass.
  section1->GetField(15)->SetValue(74);
  std::ostringstream saved;
  f.service->WriteTo(saved);
  EXPECT_NE(saved.str().find(CWMOBUFRMessaging::kMessageKey), std::string::npos);

  auto loaded = std::make_shared<CWMOBUFRXBTMessaging>(&f.drops);
  // Shows that the two services differ before loading; the equality after ReadFrom is then the
  // work of the saved settings.
  EXPECT_NE(loaded->GetMessage()->EncodeOctets(), f.service->GetMessage()->EncodeOctets());
  std::istringstream in(saved.str());
  loaded->ReadFrom(in);
  EXPECT_EQ(loaded->GetMessage()->EncodeOctets(), f.service->GetMessage()->EncodeOctets());

  // Any character but '0' is a 1 bit.
  CDescriptorBitImage image;
  image.SetFromBitText("0120");
  std::string bits;
  image.GetBitText(bits);
  EXPECT_EQ(bits, "0110");
}

// ---- Session

TEST(BufrSession, OneSessionPerXBTXCTDAndXCPDrop) {
  Fixture f;
  const std::pair<int, bool> kinds[] = {{2000, true}, {2002, true}, {2003, true},
                                        {2001, false}, {2004, false}, {2005, false}};
  // The second member tells whether a session is expected, so the refused kinds are checked as
  // well as the served ones.
  for (const auto& [kind, has] : kinds) {
    auto drop = f.Add(BufrDrop(kind, 3, "D" + std::to_string(kind)));
    EXPECT_EQ(f.BufrSession(*drop) != nullptr, has) << kind;
  }
}

// A session waits until both the launch record and the last record are known, whichever comes
// first, and then builds its records once. Later updates must not add to them; only a Reset
// followed by an Update builds again.
TEST(BufrSession, BuildsOnceBothIndexesAreKnown) {
  Fixture f;
  auto drop = BufrDrop(2000, 70);
  drop->ints[1010] = -1;
  f.Add(drop);
  auto session = f.BufrSession(*drop);
  ASSERT_TRUE(session);
  EXPECT_TRUE(session->GetRecords().empty());
  // The unknown index changes sides here: the last record is now given and the launch record taken
  // away, so each is shown to be needed.
  drop->ints[1010] = 71;
  drop->ints[1009] = -1;
  f.Updated(*drop);
  EXPECT_TRUE(session->GetRecords().empty());
  drop->ints[1009] = 2;
  f.Updated(*drop);
  const std::string bytes = f.Records(*drop);
  ASSERT_FALSE(bytes.empty());
  // For 70 points: 1175 + 3850 = 5025 bits, rounded up to 629 octets, plus 47 gives 676. That
  // makes 21 records of 32 octets and a last one of 4.
  EXPECT_EQ(bytes.size(), 47u + (1175 + 55 * 70 + 7) / 8) << "points from the launch record through the termination record";
  EXPECT_EQ(Octets3(bytes, 4), bytes.size());
  // The message carries the launch position; the session logs no launch position line of its own.
  EXPECT_FALSE(static_cast<CBasicTextSession&>(*session).IsLaunched());
  // Records of 32 octets, the last one the rest, each with its hexadecimal text.
  const auto& records = session->GetRecords();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::size_t expected = i + 1 < records.size() ? 32 : bytes.size() % 32;
    EXPECT_EQ(records[i].GetBytes().size(), expected) << i;
  }
  EXPECT_EQ(records[0].GetDisplayText().substr(0, 12), "42 55 46 52 ");
  // The seventh octet is the second, which is sent as 0 although the drop was launched at 41 s.
  EXPECT_EQ(bytes.substr(8 + 15, 7), std::string("\x07\xEA\x0C\x11\x03\x16\x00", 7))
      << "section 1 holds the drop's launch, 2026-12-17 03:22, not the service's fixed date";
  EXPECT_EQ(CWMOBUFRSession::HexText(std::string("\x00\x0A\xFF", 3)), "00 0A FF ");

  const std::size_t count = records.size();
  f.Updated(*drop);
  EXPECT_EQ(session->GetRecords().size(), count) << "built once";
  session->Reset();
  session->Update();
  EXPECT_EQ(f.Records(*drop), bytes) << "a rebuild gives the same message";
}

// Here the 1670 bits round up to 209 octets, and 209 + 47 = 256 is eight full records. A ninth,
// empty record still closes the list, so code that walks the records must accept one without
// octets or text.
TEST(BufrSession, RecordsOfAWholeNumberOfThirtyTwoOctetsEndWithAnEmptyOne) {
  Fixture f;
  // 47 + ceil((1175 + 55 n) / 8) is a multiple of 32 for n = 9 (256 octets).
  auto drop = f.Add(BufrDrop(2000, 9));
  auto session = f.BufrSession(*drop);
  ASSERT_EQ(f.Records(*drop).size(), 256u);
  ASSERT_EQ(session->GetRecords().size(), 9u);
  EXPECT_TRUE(session->GetRecords().back().GetBytes().empty());
  EXPECT_TRUE(session->GetRecords().back().GetDisplayText().empty());
}

// Asks the session directly for the values that descriptors pull from it. An answer is a bool plus
// an output argument, and false means the value is to stay missing in the message.
TEST(BufrSession, AnswersTheDropsValues) {
  Fixture f;
  auto drop = f.Add(BufrDrop(2000, 3));
  auto session = f.BufrSession(*drop);
  ASSERT_TRUE(session);
  std::uint32_t n = 0;
  ASSERT_TRUE(session->GetPointCount(n));
  EXPECT_EQ(n, 3u);
  double v = 0.0;
  EXPECT_FALSE(session->GetTotalWaterDepth(v)) << "the terminal depth is not the sea's depth";
  drop->doubles[2119] = 0.0;
  EXPECT_FALSE(session->GetTotalWaterDepth(v)) << "0.0 is a drop without an echo sounder, not a sea 0 m deep";
  drop->doubles[2119] = 4321.0;
  EXPECT_TRUE(session->GetTotalWaterDepth(v));
  EXPECT_EQ(v, 4321.0);
  std::string text;
  EXPECT_TRUE(session->GetWMOId(text));
  EXPECT_EQ(text, "VRXY7");
  EXPECT_TRUE(session->GetLloydsNumber(n));
  EXPECT_EQ(n, 9123456u);
  EXPECT_TRUE(session->IsRecorderZR40());

  struct FieldCase {
    const char* name;
    const char* value;
    bool found;
    std::uint32_t number;
  };
  // The number may have leading blanks, text that is no number is refused, and the label must
  // match in upper and lower case.
  for (const FieldCase& c : {FieldCase{"Lloyds Number", "  123", true, 123}, FieldCase{"Lloyds Number", "abc", false, 0},
                             FieldCase{"lloyds number", "123", false, 0}}) {
    drop->indexedTexts[{1030, 1}] = c.name;
    drop->indexedTexts[{1031, 1}] = c.value;
    std::uint32_t number = 0;
    EXPECT_EQ(session->GetLloydsNumber(number), c.found) << c.name << c.value;
    if (c.found) {
      EXPECT_EQ(number, c.number);
    }
  }
  // Both fields are still in place; the count alone makes the search give up.
  drop->ints[1029] = 33;
  EXPECT_FALSE(session->GetWMOId(text)) << "33 fields are not searched";

  // Probe model (and IGOSS flag) to the one test that answers true.
  struct ModelCase {
    int model;
    bool igoss;
    int test;  // 0: none
  };
  const ModelCase models[] = {{2100, false, 1}, {2100, true, 2},  {2101, false, 3}, {2102, false, 0},
                              {2104, false, 6}, {2104, true, 7},  {2106, true, 9},  {2114, false, 15},
                              {2115, false, 16}, {2109, false, 0}};
  for (const ModelCase& c : models) {
    // One model flag is set at a time and the other eighteen cleared, since a flag left from the
    // previous case would make a second test answer true.
    for (int m = 2100; m <= 2118; ++m) drop->bools[m] = m == c.model;
    drop->bools[2200] = c.igoss;
    // std::function, not a plain array of member pointers: g++'s bounds check misreads calls through such arrays.
    const std::function<bool(CWMOBUFRSession&)> tests[] = {
        &CWMOBUFRSession::IsInstrumentType1,  &CWMOBUFRSession::IsInstrumentType2,  &CWMOBUFRSession::IsInstrumentType3,
        &CWMOBUFRSession::IsInstrumentType4,  &CWMOBUFRSession::IsInstrumentType5,  &CWMOBUFRSession::IsInstrumentType6,
        &CWMOBUFRSession::IsInstrumentType7,  &CWMOBUFRSession::IsInstrumentType8,  &CWMOBUFRSession::IsInstrumentType9,
        &CWMOBUFRSession::IsInstrumentType10, &CWMOBUFRSession::IsInstrumentType11, &CWMOBUFRSession::IsInstrumentType12,
        &CWMOBUFRSession::IsInstrumentType13, &CWMOBUFRSession::IsInstrumentType14, &CWMOBUFRSession::IsInstrumentType15,
        &CWMOBUFRSession::IsInstrumentType16};
    // Trying all sixteen tests per model catches a model that answers to two types as well as one
    // that answers to none.
    for (int t = 1; t <= 16; ++t)
      EXPECT_EQ(tests[t - 1](*session), t == c.test) << "model " << c.model << " test " << t;
  }
}

// An element that asks for the temperature at a time after launch is added to the service's
// message, so the session's copy pulls it from the drop. With the launch at 100.2 s and the
// termination at 100.9 s, the profile ends 0.7 s after launch: 0.55 lies inside and 0.75 outside,
// although record 10 would allow a value there.
TEST(BufrSession, ValuesAtATimeEndWithTheDropsLastRecord) {
  // Eight points: the launch record 2 at 100.2 s, the termination record 9 at 100.9 s, and record 10, which
  // the drop keeps past its end (beyond the terminal depth), at 101.0 s.
  struct Case {
    const char* name;
    double t;
    bool lastTimeKnown;
    bool given;
  };
  const Case cases[] = {
      {"inside the profile", 0.55, true, true},
      {"past the termination record", 0.75, true, false},
      {"no time at the termination record: no end to cut at", 0.75, false, true},
  };
  for (const Case& c : cases) {
    Fixture f;
    CDescriptorGroup& parts = f.service->GetMessage()->GetDescriptors();
    // Added before the drop, because the session copies the message when it builds and does not
    // look at the template again for that drop.
    parts.Add(std::make_shared<CFXY022042>(c.t));
    auto drop = BufrDrop(2000, 8);
    ASSERT_EQ(drop->ints[1010], 9);
    std::vector<double> time, temperature;
    for (int i = 0; i < 11; ++i) {
      time.push_back(100.0 + i * 0.1);
      temperature.push_back(25.0 - 0.001 * i);
    }
    // Replaces the default temperatures, whose gap at record 5 has no place in a test about the
    // end of the profile.
    formats_test::SetColumn(*drop, 9, temperature, time);
    if (!c.lastTimeKnown) {
      std::vector<double> times = time;
      // Only the time of the termination record is removed; the channel's other times stay.
      times[9] = InvalidValue;
      drop->SetChannel(0, times, time);
    }
    f.Add(drop);
    auto session = f.BufrSession(*drop);
    ASSERT_TRUE(session && !session->GetRecords().empty()) << c.name;
    const CDescriptorGroup& built = session->GetMessage()->GetDescriptors();
    // The added element is the last part of the built message, as it was in the template.
    const auto element = std::dynamic_pointer_cast<CFXY022042>(built.GetAt(built.GetCount() - 1));
    ASSERT_TRUE(element) << c.name;
    double celsius = 0.0;
    EXPECT_EQ(element->GetValue(celsius), c.given) << c.name;
    if (c.given) {
      // Time t falls on record 2 + 10 t: 0.55 s is record 7.5, halfway between two records, and
      // gives 24.9925 degrees. The tolerance allows for the 0.01 step of the encoded temperature.
      EXPECT_NEAR(celsius, 25.0 - 0.001 * (2 + c.t * 10), 0.01) << c.name;
    }
  }
}

// ---- ecCodes reads what the sessions write

struct EcCodesCase {
  int kind;
  std::uint32_t points;
};

// Lets an independent decoder read the sessions' messages, so that an error shared by our own
// encoder and reader cannot hide. The 15000-point case makes a message of 103319 octets, which
// needs all three octets of the length field and a replication count far above 255.
TEST(BufrEcCodes, EveryFamilysMessageDecodesToTheDropsValues) {
  if (!bufr_test::HaveBufrDump()) GTEST_SKIP() << "bufr_dump (Debian libeccodes-tools) is not installed";
  for (const EcCodesCase& c : {EcCodesCase{2000, 15000}, EcCodesCase{2002, 40}, EcCodesCase{2003, 7}}) {
    SCOPED_TRACE(c.kind);
    Fixture f;
    auto drop = BufrDrop(c.kind, c.points, "D" + std::to_string(c.kind));
    drop->doubles[2119] = 4321.0;
    f.Add(drop);
    const std::string path = TempPath("drop.bufr");
    WriteBytes(path, f.Records(*drop));
    auto dump = bufr_test::EcCodesValues(path);
    // Returns the value only if the key occurs exactly once. Otherwise it returns the key in angle
    // brackets, so a failed comparison names the key at fault.
    auto one = [&dump](const char* key) { return dump[key].size() == 1 ? dump[key][0] : "<" + std::string(key) + ">"; };
    EXPECT_EQ(one("masterTableNumber"), "0");
    EXPECT_EQ(one("typicalYear"), "2026");
    EXPECT_EQ(one("typicalMonth"), "12");
    EXPECT_EQ(one("typicalDay"), "17");
    EXPECT_EQ(one("typicalHour"), "3");
    EXPECT_EQ(one("typicalMinute"), "22");
    EXPECT_EQ(one("shipOrMobileLandStationIdentifier"), "VRXY7");
    EXPECT_EQ(one("imoNumber"), "9123456");
    EXPECT_EQ(one("latitude"), "-35.1234");
    EXPECT_EQ(one("longitude"), "150.512");
    EXPECT_EQ(one("year"), "2026");
    EXPECT_EQ(one("hour"), "3");
    EXPECT_EQ(one("minute"), "22");
    EXPECT_EQ(one("totalWaterDepth"), "4321");
    EXPECT_EQ(one("instrumentTypeForWaterTemperatureOrSalinityProfileMeasurement"), "42");
    EXPECT_EQ(one("waterTemperatureProfileRecorderTypes"), "6");
    EXPECT_EQ(one("extendedDelayedDescriptorReplicationFactor"), "{" + std::to_string(c.points) + "}");
    const auto& depths = dump["depthBelowWaterSurface"];
    const auto& temperatures = dump["oceanographicWaterTemperature"];
    // Both keys occur once more ahead of the profile, so point i stands at index i + 1.
    ASSERT_EQ(depths.size(), c.points + 1);
    ASSERT_EQ(temperatures.size(), c.points + 1);
    for (std::uint32_t i = 0; i < c.points; ++i) {
      ASSERT_NEAR(std::stod(depths[i + 1]), i * 0.65, 0.0051) << i;
      // Point 3 is the gap left in the drop; it must arrive as missing, not as a number.
      if (i + 2 == 5) {
        EXPECT_EQ(temperatures[i + 1], "MISSING");
        continue;
      }
      ASSERT_NEAR(std::stod(temperatures[i + 1]), SentKelvin(25.0 - 0.001 * (i + 2)), 1e-6) << i;
    }
  }
}

// The opposite direction: an external encoder writes the message and our reader opens it. Four
// uneven depths and temperatures replace the regular profile, and no Lloyds number is passed, so
// one information field is expected where other tests find two.
TEST(BufrEcCodes, OurReaderReadsAMessageEcCodesEncoded) {
  if (!bufr_test::HavePythonEcCodes()) GTEST_SKIP() << "python3-eccodes (Debian) is not installed";
  const std::string path = TempPath("eccodes.bufr");
  std::string output;
  const std::string script = std::string(PELAGON_TEST_DATA_DIR) + "/bufr/data/encode_xbt_profile.py";
  ASSERT_EQ(bufr_test::RunCommand("/usr/bin/python3 '" + script + "' out='" + path +
                                      "' wmo=VRXY7 lat=-35.1234 lon=150.512 year=2026 month=12 day=17 hour=3 "
                                      "minute=22 instrument=42 recorder=6 serial=1234567 "
                                      "depths=0.65,10.2,25,50.37 temps=291.65,291.36,288.21,285.14",
                                  output),
            0)
      << output;
  CPelagonWMOBUFRXBTFile reader;
  CProbeDropFile::CProgressDisplay progress;
  reader.Read(progress, path);
  EXPECT_EQ(reader.GetProbeTypeName(), "T-7");
  EXPECT_EQ(reader.GetDeviceTypeName(), "ZR40");
  EXPECT_EQ(reader.GetProbeSerialNumber(), "1234567");
  EXPECT_NEAR(reader.GetLatitude(), -35.1234, 1e-9);
  EXPECT_NEAR(reader.GetLongitude(), 150.512, 1e-9);
  // The seconds start at 9 to show that GetDropTime sets them to 0, as the message was given only
  // hour and minute.
  std::uint32_t y = 0, m = 0, d = 0, h = 0, mi = 0, s = 9;
  ASSERT_TRUE(reader.GetDropDate(y, m, d));
  ASSERT_TRUE(reader.GetDropTime(h, mi, s));
  EXPECT_EQ(std::vector<std::uint32_t>({y, m, d, h, mi, s}), std::vector<std::uint32_t>({2026, 12, 17, 3, 22, 0}));
  ASSERT_EQ(reader.GetPointCount(), 4u);
  const double expected[] = {18.5, 18.21, 15.06, 11.99};  // kelvin less 273.15
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(reader.GetTemperatureAt(i), expected[i], 1e-9) << i;
  ASSERT_EQ(reader.GetInformationFieldCount(), 1);
  EXPECT_EQ(reader.GetInformationFieldLabel(0), "WMO ID");
  EXPECT_EQ(reader.GetInformationFieldValue(0), "VRXY7");
}

// ---- Message store and readers

TEST(BufrMessageFile, StoreKeepsWhatIsInRange) {
  CWMOBUFRMessageFile store;
  std::uint32_t n = 9;
  double v = 0.0;
  EXPECT_TRUE(store.GetPointCount(n));
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(store.GetTemperatureAtPoint(v, 0));
  EXPECT_EQ(store.GetYearValue(), -1);
  EXPECT_TRUE(IsInvalidValue(store.GetLatitudeValue()));
  EXPECT_FALSE(store.IsInstrumentType1() || store.IsRecorderZR40());

  store.SetPointCount(20000);
  EXPECT_EQ(store.GetPointCountValue(), 20000u) << "a profile of up to 20000 points is kept";
  // A count above the limit leaves the earlier count in place; it is not lowered to the limit.
  store.SetPointCount(20001);
  EXPECT_EQ(store.GetPointCountValue(), 20000u);
  store.SetPointCount(5);
  // Point 2 is set before the count shrinks to 3 and grows again to 5: points that stay inside the
  // range keep their values, and the regained ones are invalid.
  store.SetTemperatureAtPoint(1.0, 2);
  store.SetPointCount(3);
  store.SetPointCount(5);
  EXPECT_EQ(store.GetTemperatureValue(2), 1.0);
  EXPECT_TRUE(IsInvalidValue(store.GetTemperatureValue(4)));
  // Times of sums of 0.1 s fall either side of their tenth (0.7999... for point 8): each lands on its own
  // point.
  {
    CWMOBUFRMessageFile seas;
    seas.SetPointCount(1579);
    double t = 0.0;
    // The time is summed on purpose, not computed as i * 0.1, so that the rounding error builds up
    // over 1579 steps. Plain cutting would put point 8 on point 7 and leave a gap.
    for (std::uint32_t i = 0; i < 1579; ++i, t += 0.1) seas.SetTemperatureAtTime(10.0 + i, t);
    for (std::uint32_t i = 0; i < 1579; ++i) ASSERT_EQ(seas.GetTemperatureValue(i), 10.0 + i) << i;
  }
  // Any other time goes to the tenth below it; a time past the last point or before the first is ignored.
  store.SetTemperatureAtTime(12.5, 0.25);
  EXPECT_EQ(store.GetTemperatureValue(2), 12.5);
  EXPECT_TRUE(IsInvalidValue(store.GetTemperatureValue(3)));
  // Five points cover 0.0 to 0.4 s, so 0.5 s is the first time past the end.
  store.SetTemperatureAtTime(99.0, -0.1);
  store.SetTemperatureAtTime(99.0, 0.5);
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_NE(store.GetTemperatureValue(i), 99.0) << i;
  EXPECT_TRUE(store.GetTimeAtPoint(v, 3));
  EXPECT_NEAR(v, 0.3, 1e-12);
  // The store can answer the time of a point from its number alone, but a depth only once one has
  // been set.
  EXPECT_FALSE(store.GetDepthAtPoint(v, 0));

  struct Case {
    void (CWMOBUFRMessageFile::*set)(std::uint32_t);
    std::uint32_t value;
    bool kept;
  };
  for (const Case& c : {Case{&CWMOBUFRMessageFile::SetYear, 3000, true}, Case{&CWMOBUFRMessageFile::SetYear, 3001, false},
                        Case{&CWMOBUFRMessageFile::SetHour, 24, true}, Case{&CWMOBUFRMessageFile::SetMinute, 61, false},
                        Case{&CWMOBUFRMessageFile::SetMonth, static_cast<std::uint32_t>(-1), false}}) {
    CWMOBUFRMessageFile s;
    (s.*c.set)(c.value);
    // Each case sets one field of a fresh store, so any field that differs from -1 means the value
    // was kept.
    EXPECT_EQ(s.GetYearValue() != -1 || s.GetHourValue() != -1 || s.GetMinuteValue() != -1 || s.GetMonthValue() != -1,
              c.kept)
        << c.value;
  }
  store.SetLatitude(90.5);
  EXPECT_TRUE(IsInvalidValue(store.GetLatitudeValue()));
  // The limits themselves are accepted: -90 here, like the year 3000 and the hour 24 above.
  store.SetLatitude(-90.0);
  EXPECT_EQ(store.GetLatitudeValue(), -90.0);
  store.SetTotalWaterDepth(10000.5);
  EXPECT_TRUE(IsInvalidValue(store.GetTotalWaterDepthValue()));
  store.SetTotalWaterDepth(-5.0);
  EXPECT_EQ(store.GetTotalWaterDepthValue(), -5.0);
}

// A drop without an echo sounder has the sea depth 0.0: its message says the depth is missing, or gives the
// one the operator configured for the service, never 0 m.
TEST(BufrSession, ASeaDepthOfZeroIsNotKnown) {
  for (const bool configured : {false, true}) {
    SCOPED_TRACE(configured ? "configured 4000 m" : "nothing configured");
    Fixture f;
    if (configured) {
      struct ConfiguredDepth : bufr_test::StubDrop {
        bool GetTotalWaterDepth(double& v) override { return v = 4000.0, true; }
      } source;
      // Pulling from this source writes 4000 m into the service's template, the state an
      // operator's setting would leave. The session's copy starts from it and keeps it when the
      // drop has no depth to give.
      for (const CDescriptorPtr& part : f.service->GetMessage()->GetDescriptors()) part->PullValue(source);
    }
    auto drop = BufrDrop(2000, 20);
    drop->doubles[2119] = 0.0;
    f.Add(drop);
    const std::string bytes = f.Records(*drop);
    CWMOBUFRMessage decoded;
    // Reading needs a message with the XBT layout to decode into; the store receives the values
    // from it.
    BuildWMOBUFRXBTMessage(decoded);
    CWMOBUFRXBTFile file;
    ASSERT_TRUE(file.ReadBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                               decoded.GetDescriptors()))
        << file.GetError();
    if (configured) {
      EXPECT_EQ(file.GetTotalWaterDepthValue(), 4000.0);
    } else {
      EXPECT_TRUE(IsInvalidValue(file.GetTotalWaterDepthValue())) << file.GetTotalWaterDepthValue();
    }
  }
}

// The reader looks only at what finds the sections and knows the profile: start word, edition, flags, the
// further descriptors and the end word are not read, and a section 2 is found by the lengths alone.
TEST(BufrMessageFile, ReaderChecksOnlyTheSectionsAndTheProfile) {
  // Each case alters a good 40-point message in one respect and tells whether it is still read.
  // Changes that move a length must also correct the total length in section 0, or the message
  // would be refused for the wrong reason.
  Fixture f;
  auto drop = BufrDrop(2000, 40);
  f.Add(drop);
  const std::string golden = f.Records(*drop);
  // Writes a length in three octets, most significant first, as the sections store it.
  const auto put24 = [](std::string& b, std::size_t at, std::size_t v) {
    b[at] = static_cast<char>((v >> 16) & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    b[at + 2] = static_cast<char>(v & 0xFF);
  };
  const std::size_t s3 = 8 + 22;  // section 3 follows the 22 octets of section 1
  const struct {
    const char* name;
    std::function<void(std::string&)> change;
    bool read;
  } cases[] = {
      {"as written", [](std::string&) {}, true},
      {"no BUFR start", [](std::string& b) { b[0] = 'X'; }, true},
      {"edition 3", [](std::string& b) { b[7] = 3; }, true},
      {"no 7777 end", [](std::string& b) { b[b.size() - 1] = '8'; }, true},
      {"flags octet 0xC0", [&](std::string& b) { b[s3 + 6] = '\xC0'; }, true},
      {"section 2 flag without a section 2", [](std::string& b) { b[8 + 9] = '\x80'; }, true},
      {"a further descriptor", [&](std::string& b) { b.insert(s3 + 9, "\x00\x00", 2), put24(b, s3, 11), put24(b, 4, b.size()); }, true},
      {"a section 2 inserted",
       [&](std::string& b) { b.insert(s3, std::string("\x00\x00\x06\x00\xAB\xCD", 6)), put24(b, 4, b.size()); }, true},
      {"section 3 of 8 octets, its ninth the first of section 4",
       [&](std::string& b) {
         const auto get24 = [&b](std::size_t at) {
           return (std::size_t{static_cast<unsigned char>(b[at])} << 16) |
                  (std::size_t{static_cast<unsigned char>(b[at + 1])} << 8) | static_cast<unsigned char>(b[at + 2]);
         };
         // Both positions are taken from the untouched message, before any length is rewritten.
         const std::size_t s4 = s3 + get24(s3), length4 = get24(s4);
         // Section 4 padded to 0x04xxxx octets puts the descriptor's Y (4) in its first length octet.
         std::string section3 = b.substr(s3, 8), section4 = b.substr(s4, length4);
         section4.resize(0x040000 + length4, '\0');
         // With the Y octet dropped, a reader that still looks for it in the ninth place finds the
         // first octet of section 4. The padded length 0x0401AA puts a 4 there, so section 3 has
         // to be accepted at 8 octets.
         put24(section3, 0, 8);
         put24(section4, 0, section4.size());
         b = b.substr(0, s3) + section3 + section4 + b.substr(s4 + length4);
         put24(b, 4, b.size());
       },
       true},
      {"two subsets", [&](std::string& b) { b[s3 + 5] = 2; }, false},
      {"3 15 001 first", [&](std::string& b) { b[s3 + 8] = 1; }, false},
      {"cut short", [](std::string& b) { b.pop_back(); }, false},
      {"section 1 longer than the message", [&](std::string& b) { put24(b, 8, 0xFFFFFF); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the good message and decodes into a new one, so no change or decoded
    // value carries over.
    std::string bytes = golden;
    c.change(bytes);
    CWMOBUFRMessage decoded;
    BuildWMOBUFRXBTMessage(decoded);
    CWMOBUFRXBTFile file;
    EXPECT_EQ(file.ReadBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                             decoded.GetDescriptors()),
              c.read)
        << file.GetError();
    if (c.read) {
      EXPECT_EQ(file.GetPointCountValue(), 40u);
      // Point 0 is 24.998 degrees, or 298.148 K. It travels as 298.14 K and comes back as 24.99.
      EXPECT_NEAR(file.GetTemperatureValue(0), SentKelvin(25.0 - 0.002) - 273.15, 1e-6);
    }
  }
}

// Follows a message through the route used to open a file: the factory picks the reader by the
// path, the reader fills itself, and the values are asked for as from any probe drop file. The
// second half repeats this with a damaged file, where nothing of the first read may remain.
TEST(BufrMessageFile, ReaderOpensTheServicesMessageAsADrop) {
  Fixture f;
  auto drop = BufrDrop(2000, 1500);
  drop->doubles[2119] = 4321.0;
  f.Add(drop);
  const std::string bytes = f.Records(*drop);
  // 1500 points give 47 + 10460 = 10507 octets.
  ASSERT_GT(bytes.size(), 8192u) << "longer than the old reader's buffer";
  // The extension is in capitals, so the factory has to recognise it regardless of case.
  const std::string path = TempPath("T7_00042.BUFR");
  // The length in section 0 tells where the message ends, so what follows it in the file does not
  // matter.
  WriteBytes(path, bytes + "trailing bytes are ignored");

  std::unique_ptr<CProbeDropFile> reader = MakeProbeDropFileReader(path);
  ASSERT_TRUE(dynamic_cast<CPelagonWMOBUFRXBTFile*>(reader.get()));
  CProbeDropFile::CProgressDisplay progress;
  reader->Read(progress, path);
  EXPECT_EQ(reader->GetKindDescription(), "WMO BUFR Message");
  EXPECT_EQ(reader->GetFileName(), path);
  EXPECT_EQ(reader->GetProbeTypeName(), "T-7");
  EXPECT_FALSE(reader->HasResistanceData());
  EXPECT_EQ(reader->GetColumnCount(), 1u);
  ASSERT_EQ(reader->GetPointCount(), 1500u);
  EXPECT_NEAR(reader->GetTemperatureAt(0), SentKelvin(25.0 - 0.002) - 273.15, 1e-6);
  EXPECT_TRUE(IsInvalidValue(reader->GetTemperatureAt(3)));
  // There is one data column, and the column argument makes no difference to the value.
  EXPECT_EQ(reader->GetValue(7, 0), reader->GetValue(7, 5));
  EXPECT_TRUE(IsInvalidValue(reader->GetTemperatureAt(1500)));
  EXPECT_EQ(reader->GetOceanDepth(), 4321.0);
  EXPECT_TRUE(IsInvalidValue(reader->GetTerminalDepth()));
  // The message's own depths, 0.65 m apart, not the invalid value that would let the drop recompute them.
  ASSERT_FALSE(IsInvalidValue(reader->GetDepthAt(0)));
  // Ten points span 6.5 m. The tolerance covers the rounding of both depths to their steps of 0.01
  // m.
  EXPECT_NEAR(reader->GetDepthAt(10) - reader->GetDepthAt(0), 6.5, 0.011);
  EXPECT_EQ(reader->GetSequenceNumber(), "");
  ASSERT_EQ(reader->GetInformationFieldCount(), 2);
  EXPECT_EQ(reader->GetInformationFieldLabel(1), "Lloyds Number");
  EXPECT_EQ(reader->GetInformationFieldValue(1), "9123456");
  // An index past the last field gives an empty text.
  EXPECT_EQ(reader->GetInformationFieldValue(5), "");

  // A damaged copy: nothing is read, and the message given is left as it was.
  std::string damaged = bytes;
  // Octet 39 is the first length octet of section 4, after 8 + 22 + 9 octets of earlier sections.
  // 0x7F there claims more than eight million octets.
  damaged[39] = '\x7F';  // section 4 longer than the message
  WriteBytes(path, damaged);
  CWMOBUFRXBTFile file;
  CWMOBUFRMessage message;
  BuildWMOBUFRXBTMessage(message);
  // The octets are kept to show that a refused file leaves the descriptors unchanged, so the
  // lengths have to be checked before decoding starts.
  const Bytes before = message.EncodeOctets();
  EXPECT_FALSE(file.ReadFile(path, message.GetDescriptors()));
  EXPECT_FALSE(file.GetError().empty());
  EXPECT_EQ(message.EncodeOctets(), before);
  EXPECT_EQ(file.GetPointCountValue(), 0u);
  // The same reader object is used again on purpose: it still holds the good drop and must drop
  // its type, points and fields when the new read fails.
  reader->Read(progress, path);
  EXPECT_EQ(reader->GetProbeTypeName(), "");
  // The reader tells nothing itself: the file is refused for naming no probe type.
  EXPECT_EQ(reader->GetReadError(), "");
  EXPECT_EQ(reader->GetPointCount(), 0u);
  EXPECT_EQ(reader->GetInformationFieldCount(), 0);
  EXPECT_FALSE(file.ReadFile(TempPath("none/missing.bufr"), message.GetDescriptors()));
}

TEST(BufrMessageFile, WriteBitImageFileWritesTheMessageOrThrows) {
  Fixture f;
  const std::string path = TempPath("default.bufr");
  // The file holds the octets of EncodeOctets and nothing else. When it cannot be created, as in a
  // folder that does not exist, the caller gets an exception.
  WriteBitImageFile(path, f.service->GetMessage()->GetDescriptors());
  const Bytes octets = f.service->GetMessage()->EncodeOctets();
  EXPECT_EQ(ReadBytes(path), std::string(octets.begin(), octets.end()));
  EXPECT_THROW(WriteBitImageFile(TempPath("no/such/folder.bufr"), f.service->GetMessage()->GetDescriptors()),
               CWMOBUFRErrorNoOpenFile);
}

// ---- Group selectors

TEST(BufrGroupSelector, PathsStepDownAndFallBackWhenTheyNoLongerFit) {
  // A selector keeps a path of descriptor ids, not pointers, and follows it anew through the
  // current message. That lets one path be applied to another drop's message, where some of its
  // ids may not exist.
  Fixture f;
  CDescriptorGroupSelectorBasic& basic = *f.service->GetGroupSelector();
  EXPECT_EQ(basic.GetPathText(), "(Default)");
  CDescriptorGroup* top = basic.GetCurrentGroup();
  ASSERT_EQ(top->GetCount(), 5u);
  // The top group lists five parts, with no entry for section 2, so section 4 is at index 3. Its
  // own third member is the sequence that carries the data.
  const CDescriptorPtr section4 = top->GetAt(3);
  basic.Push(section4->GetId());
  const CDescriptorPtr sequence = basic.GetCurrentGroup()->GetAt(2);
  basic.Push(sequence->GetId());
  EXPECT_EQ(basic.GetPathText(), "(Default) >> WMO BUFR section 4 >> " + sequence->GetName());
  basic.Push(-12345);
  EXPECT_EQ(basic.GetDepth(), 2u) << "an id that is not a member leaves the path";
  basic.Pop();
  basic.Pop();
  // One Pop more than the path has steps: at the top it does nothing.
  basic.Pop();
  EXPECT_EQ(basic.GetDepth(), 0u);

  // A drop's message: a path into point 60 of a long profile leads nowhere in a short one.
  auto longDrop = f.Add(BufrDrop(2000, 80, "Long"));
  auto shortDrop = f.Add(BufrDrop(2000, 10, "Short"));
  // This selector works on the message of a chosen drop's session, and on the service's own
  // message until a drop is chosen.
  CWMOBUFRSessionDescriptorGroupSelector selector(f.service.get());
  EXPECT_EQ(selector.GetGroupName(), "Default");
  selector.SetDataSet(longDrop->GetId());
  EXPECT_EQ(selector.GetGroupName(), "Long");
  EXPECT_EQ(selector.GetMessage(), f.BufrSession(*longDrop)->GetMessage());
  CDescriptorPtr reached;
  selector.Push(selector.GetCurrentGroup()->GetAt(3)->GetId());  // section 4
  selector.Push(selector.GetCurrentGroup()->GetAt(2)->GetId());  // 3 15 004
  const CDescriptorGroup* members = selector.GetCurrentGroup();
  selector.Push(members->GetAt(members->GetCount() - 1)->GetId());  // 3 15 005
  // The fourth step goes into point 60, which exists among 80 points. The count is checked first
  // so that a shorter group ends the loop, and the assertion after it reports that the step
  // failed.
  while (selector.GetDepth() < 4 && selector.GetCurrentGroup()->GetCount() > 60)
    selector.Push(selector.GetCurrentGroup()->GetAt(60)->GetId());
  ASSERT_EQ(selector.GetDepth(), 4u);
  selector.SetDataSet(shortDrop->GetId());
  EXPECT_EQ(selector.GetCurrentGroup(), selector.GetMessage()->GetChildren()) << "falls back to the top";
  // The path keeps its four steps while the group falls back, so the depth does not tell which
  // group is current.
  EXPECT_EQ(selector.GetDepth(), 4u);
  // Forty pushes are tried to show that the path stops growing at its limit.
  for (int i = 0; i < 40; ++i) selector.Push(selector.GetCurrentGroup()->GetAt(0)->GetId());
  EXPECT_LE(selector.GetDepth(), CDescriptorGroupSelector::kMaximumDepth);
}

}  // namespace
