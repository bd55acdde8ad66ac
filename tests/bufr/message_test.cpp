/*
 * Checks the BUFR sections and a complete edition 4 message by encoding, by decoding and by the
 * refusal of damaged input. The section tests compare the octets of single descriptors; the
 * message tests fill a TestMessage from the golden drop and encode it. Those octets are compared
 * with the checked-in file and read by the ecCodes tool bufr_dump, while the file itself is
 * decoded and pushed into a second StubDrop. The damage test patches copies of the file at fixed
 * offsets, so a change of the golden drop needs a new data file, and a change of a section's size
 * new offsets.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bufr/message_decoder.h"
#include "support/test_home.h"
#include "golden_message.h"

namespace {

using bufr_test::StubDrop;
using bufr_test::TestMessage;
using Bytes = std::vector<std::uint8_t>;

// Encodes one descriptor into a fresh image and returns its octets. The buffer of GetBytes ends
// with one octet beyond the encoded data, which is cut off here; the 22 octets expected for the
// 176 bits of section 1 depend on that.
Bytes Encoded(const CDescriptor& d) {
  CDescriptorBitImage image;
  d.Encode(image);
  const auto& bytes = image.GetBytes();
  return Bytes(bytes.begin(), bytes.end() - 1);
}

// The checked-in data: below PELAGON_TEST_DATA, else below the nearest folder upwards that holds tests/bufr/data.
std::filesystem::path DataFile(const char* name) {
  if (const char* root = std::getenv("PELAGON_TEST_DATA")) return std::filesystem::path(root) / "bufr" / "data" / name;
  for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
    const auto candidate = dir / "tests" / "bufr" / "data" / name;
    if (std::filesystem::exists(candidate)) return candidate;
    // The root folder is its own parent and never becomes empty, so without this test the loop
    // would not end when no folder matches.
    if (dir == dir.parent_path()) break;
  }
  return std::filesystem::path("tests") / "bufr" / "data" / name;
}

// A file that cannot be opened gives an empty vector and no error, so a missing data file shows
// only in the size of the result.
Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path WriteTemporary(const Bytes& bytes, const char* name) {
  const auto path = std::filesystem::path(pelagon_test::MakeTempDir("bufr")) / name;
  // The stream is a temporary that is destroyed at the end of this statement, which closes the
  // file before the path is returned to a caller that reads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  return path;
}

Bytes GoldenEncoding() {
  TestMessage message;
  StubDrop drop = bufr_test::GoldenDrop();
  bufr_test::FillGoldenMessage(message, drop);
  return message.Encode();
}

// Overwrites n bits at an absolute bit position of a message, most significant first.
void PutBits(Bytes& bytes, std::size_t position, std::uint64_t value, unsigned n) {
  // Bit i of the field is bit n - 1 - i of the value, and p % 8 counts from the top of an octet.
  // Fields need not start on an octet: the replication factor at bit 1503 begins in the last bit
  // of octet 187 (8 * 187 + 7) and runs on into the next two.
  for (unsigned i = 0; i < n; ++i) {
    const std::size_t p = position + i;
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (p % 8));
    if ((value >> (n - 1 - i)) & 1u)
      bytes[p / 8] = static_cast<std::uint8_t>(bytes[p / 8] | mask);
    else
      bytes[p / 8] = static_cast<std::uint8_t>(bytes[p / 8] & ~mask);
  }
}

// Pins the layout of section 1: 17 children that fill 176 bits, or 22 octets, the number its first
// three octets carry as 0x16. GetField takes a field's own number, not its position among the
// children.
TEST(Section1, TwentyTwoOctetsWithItsDefaults) {
  CWMOBUFRSection1 section;
  EXPECT_EQ(section.GetWidth(), 176);
  EXPECT_EQ(section.GetChildCount(), 17);
  const Bytes built = {0x00, 0x00, 0x16, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F,
                       0x05, 0x00, 0x00, 0x00, 0x07, 0xDE, 0x01, 0x01, 0x00, 0x00, 0x00};
  EXPECT_EQ(Encoded(section), built);
  section.Reset();
  // Reset does not return to the constructor's state: the year goes from 2014 (0x07DE) to 2000
  // (0x07D0), and the other octets stay the same.
  Bytes reset = built;
  reset[16] = 0xD0;
  EXPECT_EQ(Encoded(section), reset);

  struct Case {
    std::uint32_t field;
    std::uint64_t value;
    bool accepted;
  };
  // Several pairs sit on both sides of a limit, such as 10 and 11 for field 14. Field 15 takes
  // 65534 but not 65535, which is all ones in 16 bits, the pattern for a missing value.
  for (const Case& c : {Case{14, 10, true}, Case{14, 11, false}, Case{25, 12, true}, Case{25, 13, false},
                        Case{26, 0, false}, Case{27, 24, false}, Case{29, 59, true}, Case{15, 65534, true},
                        Case{15, 65535, false}}) {
    EXPECT_EQ(section.GetField(c.field)->SetValue(c.value), c.accepted) << c.field << " " << c.value;
  }
  // The optional-section octet is the operator's to set (0 or 1); it is written as set, no section 2 follows.
  EXPECT_TRUE(section.GetField(18)->IsConfigurable());
  EXPECT_TRUE(section.GetField(18)->IsEditable());
  EXPECT_TRUE(section.GetField(18)->SetValue(1));
  EXPECT_EQ(Encoded(section)[9], 0x01);
  EXPECT_EQ(Encoded(section).size(), 22u);
  // A refused value is not ignored here: SetValue answers false, and yet the octet changes from 1
  // to all ones.
  EXPECT_FALSE(section.GetField(18)->SetValue(2));
  EXPECT_EQ(Encoded(section)[9], 0xFF) << "2 becomes the missing value";
  EXPECT_TRUE(section.GetField(18)->SetValue(0));

  CWMOBUFRSection1 decoded;
  CDescriptorBitImage shortImage;
  // Seventeen octets end right after the year, so the later fields find no data. Month and day
  // come out missing while field 27 answers 0, and the year is still read as 2000.
  Bytes seventeen(reset.begin(), reset.begin() + 17);
  seventeen[2] = 30;  // a longer length is read and dropped
  shortImage.SetBytesFromBuffer(seventeen.data(), seventeen.size());
  decoded.Decode(shortImage);
  EXPECT_TRUE(decoded.GetField(25)->IsMissing());
  EXPECT_TRUE(decoded.GetField(26)->IsMissing());
  EXPECT_EQ(decoded.GetField(27)->GetValue(), 0u);
  EXPECT_EQ(decoded.GetField(24)->GetValue(), 2000u);
  EXPECT_EQ(Encoded(decoded)[2], 22) << "the length is always computed";
}

// Sections 3 and 4 work out their length, count and entries from the data group they point to, so
// the group has to outlive them.
TEST(Sections, LengthsCountsAndEntriesFollowTheDataGroup) {
  struct Undefined : CIntegerValueDescriptor {  // a member without F, X and Y
    std::int32_t GetFXY() const override { return NonTableFXY(99); }
    std::int32_t GetWidth() const override { return 3; }
    CDescriptorPtr Clone() const override { return std::make_shared<Undefined>(*this); }
  };
  struct Case {
    const char* name;
    std::vector<CDescriptorPtr> members;
    Bytes section3;
    std::uint64_t section4Length;
  };
  // Section 3 takes 7 octets plus 2 for each member, so three members give 13 (0x0D). An entry
  // packs F in 2 bits, X in 6 and Y in 8: 0 22 177 becomes 0x16 0xB1 and 3 01 011 becomes 0xC1
  // 0x0B, while the undefined member leaves two zero octets. Section 4 rounds 6 + 22 + 3 = 31 data
  // bits up to 4 octets and adds 4 of its own.
  const Case cases[] = {
      {"empty", {}, {0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x80}, 4},
      {"three members",
       {std::make_shared<CFXY022177>(), std::make_shared<CFXY301011>(), std::make_shared<Undefined>()},
       {0x00, 0x00, 0x0D, 0x00, 0x00, 0x03, 0x80, 0x16, 0xB1, 0xC1, 0x0B, 0x00, 0x00},
       4 + (6 + 22 + 3 + 7) / 8},
  };
  for (const Case& c : cases) {
    CDescriptorGroup data;
    for (const CDescriptorPtr& member : c.members) data.Add(member);
    CWMOBUFRSection3 section3(&data);
    CWMOBUFRSection4 section4(&data);
    EXPECT_EQ(Encoded(section3), c.section3) << c.name;
    const auto length = std::static_pointer_cast<CIntegerValueDescriptor>(section4.GetChildAt(0));
    EXPECT_EQ(length->GetValue(), c.section4Length) << c.name;
    // Section 4 has two children of its own and two more for each member, so the group of three
    // gives 8.
    EXPECT_EQ(section4.GetChildCount(), static_cast<std::int32_t>(2 + 2 * c.members.size())) << c.name;
    // Both forms of the secondary group answer the data group the section lists or carries.
    for (CDescriptor* section : {static_cast<CDescriptor*>(&section3), static_cast<CDescriptor*>(&section4)}) {
      EXPECT_EQ(section->GetSecondaryChildren(), &data) << c.name;
      EXPECT_EQ(section->GetSecondaryChildrenConst(), &data) << c.name;
    }
  }
  CDescriptorGroup messageGroup;
  CWMOBUFRSection0 framed(&messageGroup);
  EXPECT_EQ(framed.GetSecondaryChildren(), &messageGroup);
  EXPECT_EQ(framed.GetSecondaryChildrenConst(), &messageGroup);
  CWMOBUFRSection3Descriptor undefined(std::make_shared<Undefined>());
  EXPECT_EQ(undefined.GetValueText(), "F=, X=, Y=");
  CWMOBUFRSection3Descriptor xbt(std::make_shared<CFXY315004>());
  EXPECT_EQ(xbt.GetValueText(), "F=3, X=15, Y=4");
  EXPECT_EQ(xbt.GetValue(), 0xCF04u);

  // The length counts every octet; its 24-bit field writes the low bits, and the all-ones length reads
  // missing.
  struct LengthCase {
    std::int32_t bits;
    std::uint64_t octets;
    bool missing;
  };
  // Bits are rounded up to octets, so 8 * 16777216 - 3 bits count as 16777216. That number needs
  // 25 bits and is written as three zero octets without reading as missing, while 16777215
  // (0xFFFFFF) is the missing pattern itself.
  for (const LengthCase& c :
       {LengthCase{8 * 16777214, 16777214, false}, LengthCase{8 * 16777215, 16777215, true},
        LengthCase{8 * 16777216 - 3, 16777216, false}}) {
    CDescriptorGroup measured;
    measured.Add(std::make_shared<CReservedDescriptor>(c.bits, false));
    CWMOBUFRMessageLength length(&measured);
    EXPECT_EQ(length.GetValue(), c.octets) << c.bits;
    EXPECT_EQ(length.IsMissing(), c.missing) << c.bits;
    EXPECT_EQ(Encoded(length),
              (Bytes{static_cast<std::uint8_t>(c.octets >> 16), static_cast<std::uint8_t>(c.octets >> 8),
                     static_cast<std::uint8_t>(c.octets)}))
        << c.bits;
  }

  // Decoding keeps a matching start signature but turns the edition into a missing value when the
  // octet is 3 and not 4.
  CWMOBUFRSection0 section0(nullptr);
  CDescriptorBitImage image;
  image.AppendText("BUFR");
  image.AppendBits(0, 24);
  image.AppendByte(3);
  section0.Decode(image);
  EXPECT_FALSE(section0.GetChildAt(0)->IsMissing());
  EXPECT_TRUE(section0.GetChildAt(2)->IsMissing()) << "edition 3 is not this edition";
}

// The offsets follow from fixed sizes: 8 octets of section 0 and 22 of section 1 put section 3 at
// 30, and its 9 octets put section 4 at 39 and the data bits at 43. With the 4 octets of the end
// marker, 47 octets stand besides the data.
TEST(Message, SectionsFrameTheData) {
  TestMessage message;
  const Bytes bytes = message.Encode();
  ASSERT_GE(bytes.size(), 47u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "BUFR");
  EXPECT_EQ((bytes[4] << 16) | (bytes[5] << 8) | bytes[6], static_cast<int>(bytes.size()));
  EXPECT_EQ(bytes[7], 4);
  const Bytes section3(bytes.begin() + 30, bytes.begin() + 39);
  EXPECT_EQ(section3, (Bytes{0x00, 0x00, 0x09, 0x00, 0x00, 0x01, 0x80, 0xCF, 0x04}));
  // 1159 bits stand before the 16-bit replication factor, and no points follow it. The 1175 bits
  // need 147 octets, so section 4 is 151 octets long, the message 194, and one fill bit is left.
  const std::size_t dataBits = 1159 + 16;  // 3 15 004 with an empty profile
  const std::size_t section4 = 4 + (dataBits + 7) / 8;
  EXPECT_EQ((bytes[39] << 16) | (bytes[40] << 8) | bytes[41], static_cast<int>(section4));
  EXPECT_EQ(bytes.size(), 47u + (dataBits + 7) / 8);
  EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "7777");
  const std::size_t fill = 8 * ((dataBits + 7) / 8) - dataBits;
  EXPECT_EQ(bytes[bytes.size() - 5] & ((1u << fill) - 1), 0u) << "fill bits are zero";
}

TEST(Message, EncodingMatchesTheGoldenFile) {
  const Bytes golden = ReadFile(DataFile("xbt_profile.bufr"));
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(GoldenEncoding(), golden);
}

// bufr_dump's plain output: every value of a key, in message order.
std::map<std::string, std::vector<std::string>> DumpWithEcCodes(const std::filesystem::path& file) {
  std::map<std::string, std::vector<std::string>> values;
  const std::string command = "bufr_dump -p '" + file.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return values;
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << output;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(start, end - start);
    start = end + 1;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    // Repeated keys carry a rank, as in #2#latitude; cutting it off gathers the occurrences of a
    // key in one list.
    if (key.size() > 1 && key[0] == '#') key = key.substr(key.find('#', 1) + 1);
    std::string value = line.substr(eq + 1);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    values[key].push_back(value);
  }
  return values;
}

TEST(Message, EcCodesReadsTheProfileMessage) {
  const auto file = WriteTemporary(GoldenEncoding(), "xbt_profile.bufr");
  auto dump = DumpWithEcCodes(file);
  ASSERT_FALSE(dump.empty()) << "bufr_dump (libeccodes-tools, installed by scripts/setup) did not run";
  // Gives the value only if the key occurs exactly once, otherwise the key in angle brackets, so
  // that a failed comparison names it.
  auto single = [&dump](const char* key) { return dump[key].size() == 1 ? dump[key][0] : "<" + std::string(key) + ">"; };
  EXPECT_EQ(single("edition"), "4");
  EXPECT_EQ(single("unexpandedDescriptors"), "315004");
  EXPECT_EQ(single("shipOrMobileLandStationIdentifier"), "VRXY7");
  EXPECT_EQ(single("latitude"), "-35.1234");
  EXPECT_EQ(single("longitude"), "150.512");
  EXPECT_EQ(single("year"), "2026");
  EXPECT_EQ(single("month"), "12");
  EXPECT_EQ(single("day"), "17");
  EXPECT_EQ(single("hour"), "3");
  EXPECT_EQ(single("minute"), "22");
  // The written codes differ from the drop's own numbers: instrument type 7 becomes 42, and the
  // ZR40 recorder becomes 6.
  EXPECT_EQ(single("instrumentTypeForWaterTemperatureOrSalinityProfileMeasurement"), "42");
  EXPECT_EQ(single("waterTemperatureProfileRecorderTypes"), "6");
  EXPECT_EQ(single("heightOfXbtOrXctdLauncher"), "12");
  EXPECT_EQ(single("extendedDelayedDescriptorReplicationFactor"), "{5}");
  EXPECT_EQ(dump["instrumentSerialNumberForWaterTemperatureProfile"],
            (std::vector<std::string>{"1234567", "1234567"}));
  // The first depth and temperature belong to 3 02 090, which holds no value; the profile follows.
  EXPECT_EQ(dump["depthBelowWaterSurface"],
            (std::vector<std::string>{"MISSING", "0.65", "10.2", "25", "50.37", "75.5"}));
  // Temperatures are written in kelvin: 18.5 + 273.15 gives 291.65. The fourth is NaN in the drop
  // and arrives as MISSING, while its depth of 50.37 is kept.
  EXPECT_EQ(dump["oceanographicWaterTemperature"],
            (std::vector<std::string>{"MISSING", "291.65", "291.36", "288.21", "MISSING", "285.14"}));
  // After one flag from before the profile, the flags come in pairs of depth and temperature, so
  // the 4 at index 8 belongs to the fourth temperature.
  EXPECT_EQ(dump["globalGtsppQualityFlag"],
            (std::vector<std::string>{"MISSING", "1", "1", "1", "1", "1", "1", "1", "4", "1", "1"}));
  const std::vector<std::string>& qualifiers = dump["qualifierForGtsppQualityFlag"];
  // The first two qualifiers stand before the profile; from index 2 on, 13 for depth and 11 for
  // temperature alternate over the five points.
  ASSERT_EQ(qualifiers.size(), 12u);
  for (std::size_t i = 2; i < qualifiers.size(); ++i) EXPECT_EQ(qualifiers[i], i % 2 == 0 ? "13" : "11");
}

TEST(Message, DecodesBackToTheSameValues) {
  const Bytes bytes = ReadFile(DataFile("xbt_profile.bufr"));
  TestMessage message;
  std::string error;
  ASSERT_TRUE(DecodeBUFRMessage(bytes.data(), bytes.size(), *message.section1, message.dataGroup, error)) << error;
  EXPECT_EQ(message.section1->GetField(22)->GetValue(), 19u);
  StubDrop file;
  for (const CDescriptorPtr& member : message.dataGroup) member->PushValue(file);
  const StubDrop drop = bufr_test::GoldenDrop();
  EXPECT_EQ(file.pointCount, drop.depths.size());
  for (std::uint32_t i = 0; i < drop.depths.size(); ++i) {
    EXPECT_NEAR(file.depthAt[i], drop.depths[i], 1e-9) << i;
    // NaN differs from itself, so this comparison picks out the missing temperature, for which no
    // value must have been pushed.
    if (drop.temperatures[i] == drop.temperatures[i]) {
      EXPECT_NEAR(file.temperatureAt[i], drop.temperatures[i], 1e-9) << i;
    } else {
      EXPECT_EQ(file.temperatureAt.count(i), 0u) << i;
    }
  }
  EXPECT_NEAR(file.latitudeSet, drop.latitude, 1e-9);
  EXPECT_NEAR(file.longitudeSet, drop.longitude, 1e-9);
  EXPECT_EQ(file.instrumentSetters, std::vector<int>{7});
  EXPECT_EQ(file.recorderSetters, 1);
  EXPECT_EQ(message.Encode(), bytes) << "decoding and encoding again gives the same octets";
}

TEST(Message, DecoderRefusesDamagedMessages) {
  const Bytes golden = ReadFile(DataFile("xbt_profile.bufr"));
  ASSERT_GT(golden.size(), 60u);
  const std::size_t size = golden.size();
  const std::size_t factorBit = 8 * (8 + 22 + 9 + 4) + 1159;
  struct Case {
    const char* name;
    void (*damage)(Bytes&, std::size_t, std::size_t);
    const char* error;
  };
  // The last three cases change only the factor, which is 5. 20001 is one above the limit, 6 would
  // need another 55 bits where just 6 fill bits are left, and 3 leaves the 110 bits of two points
  // unread. The given texts are parts of the error and tie a refusal to its cause.
  const Case cases[] = {
      {"cut short", [](Bytes& b, std::size_t, std::size_t) { b.pop_back(); }, "length exceeds"},
      {"no header", [](Bytes& b, std::size_t, std::size_t) { b[0] = 'X'; }, "no \"BUFR\""},
      {"edition 3", [](Bytes& b, std::size_t, std::size_t) { b[7] = 3; }, "edition 4"},
      {"total too large", [](Bytes& b, std::size_t, std::size_t) { PutBits(b, 32, 0xFFFFFF, 24); }, "length exceeds"},
      {"total too small", [](Bytes& b, std::size_t, std::size_t) { PutBits(b, 32, 12, 24); }, "too small"},
      {"no end marker", [](Bytes& b, std::size_t, std::size_t) { b.back() = '8'; }, "7777"},
      {"section 1 too long", [](Bytes& b, std::size_t, std::size_t) { PutBits(b, 64, 0xFFFFFF, 24); }, "section 1"},
      {"section 2 announced", [](Bytes& b, std::size_t, std::size_t) { b[8 + 9] = 0x80; }, ""},  // any reason
      {"two subsets", [](Bytes& b, std::size_t, std::size_t) { b[30 + 5] = 2; }, "data subset"},
      {"compressed", [](Bytes& b, std::size_t, std::size_t) { b[30 + 6] = 0xC0; }, "compressed"},
      {"other descriptor", [](Bytes& b, std::size_t, std::size_t) { b[30 + 8] = 0x05; }, "other data descriptors"},
      {"section 4 too long", [](Bytes& b, std::size_t, std::size_t) { PutBits(b, 8 * 39, 0xFFFF, 24); }, "section 4"},
      {"factor above the limit",
       [](Bytes& b, std::size_t, std::size_t bit) { PutBits(b, bit, 20001, 16); }, "do not match"},
      {"factor beyond the data", [](Bytes& b, std::size_t, std::size_t bit) { PutBits(b, bit, 6, 16); },
       "do not match"},
      {"factor short of the data", [](Bytes& b, std::size_t, std::size_t bit) { PutBits(b, bit, 3, 16); },
       "do not match"},
  };
  for (const Case& c : cases) {
    // A new copy and a new message for each case keep one damage, or a partly decoded group, from
    // reaching the next.
    Bytes bytes = golden;
    c.damage(bytes, size, factorBit);
    TestMessage message;
    std::string error;
    EXPECT_FALSE(DecodeBUFRMessage(bytes.data(), bytes.size(), *message.section1, message.dataGroup, error))
        << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
  TestMessage message;
  std::string error;
  // These inputs are too short for the sections: no data at all, and 11 octets, which end after
  // the length field of section 1.
  EXPECT_FALSE(DecodeBUFRMessage(nullptr, 0, *message.section1, message.dataGroup, error));
  EXPECT_FALSE(DecodeBUFRMessage(golden.data(), 11, *message.section1, message.dataGroup, error));
}

}  // namespace
