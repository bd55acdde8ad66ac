/*
 * Checks the SEAS 2000 binary message in both directions, writing and reading. Fake data sources
 * answer the descriptors' questions; Message builds the list for type 1 or 2, pulls the values and
 * encodes them. The bytes are then judged with Bits, Text and Fields, which take the layout from
 * their own table and not from the descriptor lists. For the way back, the same bytes go through a
 * CSEAS2000BinaryXBTFile, from a temporary file or straight from memory, and its answers are
 * compared with what the source gave.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bufr/descriptor.h"
#include "bufr/descriptor_bit_image.h"
#include "foundation/invalid_value.h"
#include "seas2000/seas2000_binary_file.h"
#include "seas2000/seas2000_binary_message.h"
#include "seas2000_binary_layout.h"
#include "support/test_home.h"

namespace {

using namespace seas2000_test;

// A drop as the session would answer for it: a T-7 with the IGOSS coefficients on a ZR40, 120 s of data.
class CDropSource : public CDescriptorDataSource {
 public:
  // These one-line answers use the comma operator: the assignment fills v, then true is the value
  // returned, meaning that the drop has an answer.
  bool GetWMOId(std::string& v) override { return v = "WTEC", true; }
  bool GetShipName(std::string& v) override { return v = "Ronald", true; }
  bool GetLloydsNumber(std::uint32_t& v) override { return v = 9123456, true; }
  bool GetSEASVersion(std::uint32_t& v) override { return v = 942, true; }
  bool GetLatitude(double& v) override { return v = -65.4321, true; }
  bool GetLongitude(double& v) override { return v = -45.6789, true; }
  bool GetYear(std::uint32_t& v) override { return v = 2019, true; }
  bool GetMonth(std::uint32_t& v) override { return v = 3, true; }
  bool GetDay(std::uint32_t& v) override { return v = 7, true; }
  bool GetHour(std::uint32_t& v) override { return v = 14, true; }
  bool GetMinute(std::uint32_t& v) override { return v = 5, true; }
  bool GetSequenceNumber(std::uint32_t& v) override { return v = 17, true; }
  bool GetProbeSerialText(std::string& v) override { return v = "1234567", true; }
  bool GetProbeSerialNumber(std::uint32_t& v) override { return v = 1234567, true; }
  // The fraction is there on purpose: the message holds whole metres, and 4321 rather than 4322
  // shows that the depth is cut, not rounded.
  bool GetTotalWaterDepth(double& v) override { return v = 4321.9, true; }
  bool IsInstrumentType7() override { return true; }
  bool IsRecorderZR40() override { return true; }
  bool GetTemperatureAtTime(double& v, double t) override {
    // Refusing times after 120 s leaves the later points missing, so a message holds both a
    // measured part and an empty tail.
    if (t > 120.0) return false;
    v = Temperature(t);
    return true;
  }
  // Polar water: sub-zero below the surface layer.
  static double Temperature(double t) { return t < 0.05 ? -4.0 : 1.5 - 0.03 * t; }
};

// Every descriptor appends its bits to one shared image, so the order of the group is the order of
// the fields in the message. It serves new lists and lists decoded from a file alike, which lets a
// test compare the two byte for byte.
std::string Encode(CDescriptorGroup& group) {
  CDescriptorBitImage image;
  for (const CDescriptorPtr& d : group) d->Encode(image);
  std::ostringstream out(std::ios::binary);
  image.WriteBytes(out);
  return out.str();
}

// Without a source the result is a new message with its starting values. With one, each descriptor
// asks it for its own value, and this must happen before Encode, which writes what the descriptors
// hold at that moment.
std::string Message(int type, CDescriptorDataSource* source = nullptr) {
  CDescriptorGroup group;
  type == 1 ? BuildSEAS2000BinaryType1Message(group) : BuildSEAS2000BinaryType2Message(group);
  if (source)
    for (const CDescriptorPtr& d : group) d->PullValue(*source);
  return Encode(group);
}

std::string WriteTemp(const std::string& bytes, const std::string& name) {
  const std::string path = pelagon_test::TemporaryHome() + "/" + name;
  // The stream is a temporary that closes at the end of this statement, so the bytes are on file
  // before the caller opens the path. A file of the same name is replaced.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace

TEST(SEAS2000Binary, NewMessagesHaveTheirLengthAndOpeningBytes) {
  for (int type : {1, 2}) {
    const std::string bytes = Message(type);
    // Type 1 has 621 bits before its temperatures and 1579 × 12 = 18948 bits of them, 19569 in
    // all, which round up to 2447 bytes. Type 2 starts them at bit 731 and ends at 19679, which
    // gives 2460 bytes.
    ASSERT_EQ(bytes.size(), type == 1 ? 2447u : 2460u);
    // The empty ship id is 72 set bits, nine bytes of FF. The old type 63 (six set bits) and the
    // top two bits of the ten-bit new type make FC, the new type's low eight bits are the next
    // byte, and the last FF is the start of the missing latitude.
    const std::string opening = std::string(9, '\xFF') + "\xFC" + static_cast<char>(type) + "\xFF";
    EXPECT_EQ(bytes.substr(0, 12), opening);
    const auto f = Fields(bytes, type);
    EXPECT_EQ(f.at("old type"), 63u);
    EXPECT_EQ(f.at("new type"), static_cast<unsigned>(type));
    EXPECT_EQ(f.at("data is"), 1u);
    EXPECT_EQ(f.at("replicated"), 1u);
    EXPECT_EQ(f.at("count"), 1579u);
    // A field without a value has all its bits set: 1023 in these 10 bits, 2^25 - 1 in the
    // latitude and 0xFFF in a temperature.
    EXPECT_EQ(f.at("instrument"), 1023u);
    EXPECT_EQ(f.at("latitude"), (1u << 25) - 1);
    EXPECT_EQ(Bits(bytes, kFirstTemperatureBit[type] + 12 * 1578, 12), 0xFFFu);
    // The first bit after the last temperature. Type 1 leaves 7 bits to fill its last byte and
    // type 2 leaves one; they must be 0, unlike the set bits of a missing value.
    const int used = type == 1 ? 19569 : 19679;
    EXPECT_EQ(Bits(bytes, used, static_cast<int>(bytes.size()) * 8 - used), 0u) << "fill bits";
  }
}

// A drop's message read field by field at the layout's offsets.
TEST(SEAS2000Binary, DropValuesAtTheirBits) {
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    CDropSource drop;
    const std::string bytes = Message(type, &drop);
    const auto f = Fields(bytes, type);
    EXPECT_EQ(Text(bytes, 0, 9), "WTEC     ");
    // Scale 5 with references 9000000 and 18000000: hundred-thousandths of a degree.
    EXPECT_NEAR((static_cast<double>(f.at("latitude")) - 9000000) / 1e5, -65.4321, 1.00001e-5);
    // The expected raw value is 18000000 - 4567890 = 13432110. The tolerance is a hair over one
    // step of the field, so a last digit rounded or cut both pass.
    EXPECT_NEAR((static_cast<double>(f.at("longitude")) - 18000000) / 1e5, -45.6789, 1.00001e-5);
    EXPECT_EQ(f.at("year"), 2019u);
    EXPECT_EQ(f.at("month"), 3u);
    EXPECT_EQ(f.at("day"), 7u);
    EXPECT_EQ(f.at("hour"), 14u);
    EXPECT_EQ(f.at("minute"), 5u);
    EXPECT_EQ(Text(bytes, type == 1 ? 172 : 243, 30), "Ronald" + std::string(24, ' '));
    EXPECT_EQ(f.at("lloyds"), 9123456u);
    EXPECT_EQ(f.at("seas version"), 942u);
    // The type 1 field has 20 bits and holds at most 1048575, too few for 1234567, so the last six
    // digits are expected there. The 24 bits of type 2 take the whole number.
    EXPECT_EQ(f.at("serial"), type == 1 ? 234567u : 1234567u);
    EXPECT_EQ(f.at("instrument"), 42u);
    EXPECT_EQ(f.at("recorder"), 6u);
    EXPECT_EQ(f.at("water depth"), 4321u);
    // Fields leaves out what a type does not have, so asking for the sequence number in type 1
    // would make at() throw.
    if (type == 2) {
      EXPECT_EQ(f.at("sequence"), 17u);
    }
    const int first = kFirstTemperatureBit[type];
    EXPECT_EQ(Bits(bytes, first, 12), 0u) << "-4.00 is raw 0";
    double t = 0.0;  // point times are sums of 0.1 s steps
    for (int k = 0; k < 1579; ++k, t += 0.1) {
      // Point 0 was checked just above, and after 120 s the source has no temperature to compare
      // with. Adding up t as the message does keeps both on the same side of that limit.
      if (k == 0 || t > 120.0) continue;
      // Scale 2, reference 400: hundredths of a degree from -4.00.
      ASSERT_NEAR((static_cast<double>(Bits(bytes, first + 12 * k, 12)) - 400) / 100, CDropSource::Temperature(t),
                  0.0100001)
          << k;
    }
    // Point 1300 lies at about 130 s, well clear of rounding at the 120 s limit.
    EXPECT_EQ(Bits(bytes, first + 12 * 1300, 12), 0xFFFu) << "after the drop's data";
  }
}

// The values a drop gives at the edges of what the message takes: a position of exactly 0 and 0 is no
// position, one of the two at 0 is; the warmest temperature the field holds is written, one a hundredth above
// it is refused, and the coldest is raw 0; a type 2 serial number too wide for its field is missing.
TEST(SEAS2000Binary, EdgeValuesAreTakenOrRefused) {
  class CEdgeSource : public CDescriptorDataSource {
   public:
    CEdgeSource(double latitude, double longitude, double temperature, std::uint32_t serial)
        : latitude(latitude), longitude(longitude), temperature(temperature), serial(serial) {}
    bool GetLatitude(double& v) override { return v = latitude, true; }
    bool GetLongitude(double& v) override { return v = longitude, true; }
    bool GetProbeSerialNumber(std::uint32_t& v) override { return v = serial, true; }
    // The returned value is the comparison, so only a time before 0.05 s, the first point, has a
    // temperature; v is filled even when the answer is no.
    bool GetTemperatureAtTime(double& v, double t) override { return v = temperature, t < 0.05; }
    double latitude, longitude, temperature;
    std::uint32_t serial;
  };
  const std::uint64_t missingLatitude = (1u << 25) - 1, missingLongitude = (1u << 26) - 1;
  // The temperature field holds (value + 4.00) × 100: 36.94 gives 4094, while 36.95 would give
  // 4095, which is 0xFFF and means missing. The serial field likewise ends at 16777214, one below
  // its 24 set bits, so 20000000 comes out as missing. For the positions, 5.0 east gives 18000000
  // + 500000 and -1.0 gives 9000000 - 100000.
  const struct {
    double latitude, longitude, temperature;
    std::uint32_t serial;
    std::uint64_t latitudeField, longitudeField, firstTemperature, serialField;
  } cases[] = {
      {0.0, 0.0, 36.94, 16777214, missingLatitude, missingLongitude, 4094, 16777214},
      {0.0, 5.0, 36.95, 20000000, 9000000, 18500000, 0xFFF, (1u << 24) - 1},
      {-1.0, 0.0, -4.0, 1234567, 8900000, 18000000, 0, 1234567},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.latitude << " " << c.longitude << " " << c.temperature);
    CEdgeSource source(c.latitude, c.longitude, c.temperature, c.serial);
    // Type 2 is used because its serial field is the one that takes the number whole, up to the
    // 24-bit limit tested here.
    const std::string bytes = Message(2, &source);
    const auto f = Fields(bytes, 2);
    EXPECT_EQ(f.at("latitude"), c.latitudeField);
    EXPECT_EQ(f.at("longitude"), c.longitudeField);
    EXPECT_EQ(Bits(bytes, kFirstTemperatureBit[2], 12), c.firstTemperature);
    EXPECT_EQ(f.at("serial"), c.serialField);
  }
}

TEST(SEAS2000Binary, WrittenFilesReadBackEqual) {
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    CDropSource drop;
    const std::string bytes = Message(type, &drop);
    const std::string path = WriteTemp(bytes, "drop" + std::to_string(type) + ".bin");
    CSEAS2000BinaryXBTFile file;
    CDescriptorGroup group;
    ASSERT_TRUE(file.ReadFile(path, group)) << file.GetError();
    EXPECT_EQ(file.GetMessageType(), type);
    // The fields before the temperatures number 29 in type 1. Type 2 adds six: line, transect,
    // sequence, launch height, course and speed.
    EXPECT_EQ(group.GetCount(), (type == 1 ? 29u : 35u) + 1579u);
    // This covers more than the questions below: missing values and the raw 0 of point 0 must also
    // survive decoding, though the reader gives no temperature for that point.
    EXPECT_EQ(Encode(group), bytes) << "the decoded list writes the same bytes";
    std::string text;
    ASSERT_TRUE(file.GetWMOId(text));
    EXPECT_EQ(text, "WTEC");
    ASSERT_TRUE(file.GetShipName(text));
    EXPECT_EQ(text, "Ronald");
    ASSERT_TRUE(file.GetProbeSerialText(text));
    EXPECT_EQ(text, type == 1 ? "234567" : "1234567");
    double value = 0;
    ASSERT_TRUE(file.GetLatitude(value));
    EXPECT_NEAR(value, -65.4321, 1e-5);
    ASSERT_TRUE(file.GetLongitude(value));
    EXPECT_NEAR(value, -45.6789, 1e-5);
    ASSERT_TRUE(file.GetTotalWaterDepth(value));
    EXPECT_EQ(value, 4321.0);
    std::uint32_t whole = 0;
    ASSERT_TRUE(file.GetYear(whole));
    EXPECT_EQ(whole, 2019u);
    EXPECT_TRUE(file.IsInstrumentType7());
    EXPECT_TRUE(file.IsRecorderZR40());
    std::uint32_t count = 0;
    ASSERT_TRUE(file.GetPointCount(count));
    ASSERT_EQ(count, 1579u);
    EXPECT_EQ(file.GetTemperatureValue(0), InvalidValue) << "raw 0 gives nothing back";
    // The reader's questions are the message store's own: a point that holds no value answers what it holds.
    value = 0;
    // The answer is true although the point has no value, so a caller must test the value against
    // InvalidValue and not rely on the result alone.
    EXPECT_TRUE(file.GetTemperatureAtPoint(value, 0));
    EXPECT_EQ(value, InvalidValue);
    // Starts at 1 because point 0 is the raw 0 case above. Point 1200, at 120 s, is the last one
    // the source filled.
    for (std::uint32_t k = 1; k <= 1200; ++k) {
      ASSERT_TRUE(file.GetTemperatureAtPoint(value, k)) << k;
      ASSERT_NEAR(value, CDropSource::Temperature(k * 0.1), 0.0100001) << k;
    }
    EXPECT_EQ(file.GetTemperatureValue(1201), InvalidValue) << "past the profile no point holds a value";
  }
}

// The type field alone decides: 1 reads the type 1 list, 0 and 2 the type 2 list, whatever the file's
// length (bits past its end read as 0); a type above 2 is refused with its reason, and the values of the
// last good read stay.
TEST(SEAS2000Binary, TheTypeFieldDecidesAndTheLengthIsNotChecked) {
  CDropSource drop;
  const std::string good = Message(1, &drop);
  std::string typeThree = good;
  // The ten bits of the type end with byte 10, and its top two bits, at the end of byte 9, are 0
  // in a good message, so changing this one byte sets the whole type.
  typeThree[10] = 3;
  std::string typeZero = good;
  typeZero[10] = 0;
  struct Case {
    const char* name;
    std::string bytes;
    int type;                // -1: refused
    std::size_t descriptors;  // of the list read
    const char* reason;
  };
  const std::size_t type1 = 29 + 1579, type2 = 35 + 1579;
  // The type is read from bits 78 to 87. Ten bytes of 'D' (0x44) give two 0 bits from byte 9 and
  // nothing but 0 past the end, so type 0. In the text of 'a' (0x61) byte 9 gives 01 and byte 10
  // gives 01100001, which is 256 + 97 = 353.
  const Case cases[] = {
      {"empty", "", 0, type2, ""},
      {"ten bytes", std::string(10, 'D'), 0, type2, ""},
      {"short", good.substr(0, 2000), 1, type1, ""},
      {"long", good + "xx", 1, type1, ""},
      {"type 2 length", good + std::string(13, '\0'), 1, type1, ""},
      {"type 0", typeZero, 0, type2, ""},
      {"longer than any", good + std::string(1000, 'a'), 1, type1, ""},
      {"type 3", typeThree, -1, 0, "its message type is 3"},
      {"text", std::string(3000, 'a'), -1, 0, "its message type is 353"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSEAS2000BinaryXBTFile file;
    CDescriptorGroup first;
    // A good type 1 message is read first, so that a refused second read can be seen to leave the
    // reader's type and ship id as they were.
    ASSERT_TRUE(file.ReadFile(WriteTemp(good, "good.bin"), first));
    CDescriptorGroup group;
    EXPECT_EQ(file.ReadFile(WriteTemp(c.bytes, "other.bin"), group), c.type >= 0) << file.GetError();
    // A refused file must leave the caller's group empty, not partly filled.
    EXPECT_EQ(group.GetCount(), c.descriptors);
    if (c.type < 0) {
      EXPECT_NE(file.GetError().find(c.reason), std::string::npos) << file.GetError();
      EXPECT_EQ(file.GetMessageType(), 1);
      std::string text;
      EXPECT_TRUE(file.GetWMOId(text));
    } else {
      EXPECT_EQ(file.GetMessageType(), c.type);
      std::uint32_t points = 0;
      EXPECT_TRUE(file.GetPointCount(points));
      // The number of points does not follow the count field of the file: in the empty file that
      // field reads as 0, yet there are 1579 points.
      EXPECT_EQ(points, 1579u);
    }
  }
  // A new reader holds no type and no points; Clear gives it the message's 1579 points without values.
  CSEAS2000BinaryXBTFile file;
  EXPECT_EQ(file.GetMessageType(), -1);
  // Starts at 99 so that the 0 below must have been written by the call.
  std::uint32_t points = 99;
  EXPECT_TRUE(file.GetPointCount(points));
  EXPECT_EQ(points, 0u);
  file.Clear();
  EXPECT_TRUE(file.GetPointCount(points));
  EXPECT_EQ(points, 1579u);
  // Clear sets up the points but no type; that comes with a message that has been read.
  EXPECT_EQ(file.GetMessageType(), -1);
  EXPECT_FALSE(file.BuildMessage(pelagon_test::TemporaryHome() + "/no such file.bin"));
  EXPECT_EQ(file.GetError(), "The file cannot be opened.");
  EXPECT_EQ(file.GetMessageType(), -1);
  // A folder opens, but nothing can be read from it: no message, not an empty one of type 0.
  const std::string folder = pelagon_test::TemporaryHome() + "/folder.bin";
  // Does nothing when the folder is already there, so the test can run again in the same place.
  std::filesystem::create_directories(folder);
  EXPECT_FALSE(file.BuildMessage(folder));
  EXPECT_EQ(file.GetError(), "The file cannot be read.");
  EXPECT_EQ(file.GetMessageType(), -1);
}

// Each probe model's instrument code reads back as that model; XCTD-03 is not taken for a T-4, and a code the
// system has no model for reads back as none.
TEST(SEAS2000Binary, InstrumentCodesReadBackAsTheirModel) {
  // Says yes to one instrument question at a time, so the code in the message can come from that
  // model alone.
  class CModelSource : public CDescriptorDataSource {
   public:
    explicit CModelSource(int type) : type(type) {}
    bool IsInstrumentType1() override { return type == 1; }
    bool IsInstrumentType2() override { return type == 2; }
    bool IsInstrumentType3() override { return type == 3; }
    bool IsInstrumentType4() override { return type == 4; }
    bool IsInstrumentType5() override { return type == 5; }
    bool IsInstrumentType6() override { return type == 6; }
    bool IsInstrumentType7() override { return type == 7; }
    bool IsInstrumentType8() override { return type == 8; }
    bool IsInstrumentType9() override { return type == 9; }
    bool IsInstrumentType10() override { return type == 10; }
    bool IsInstrumentType11() override { return type == 11; }
    bool IsInstrumentType12() override { return type == 12; }
    bool IsInstrumentType13() override { return type == 13; }
    bool IsInstrumentType14() override { return type == 14; }
    bool IsInstrumentType15() override { return type == 15; }
    bool IsInstrumentType16() override { return type == 16; }
    int type;
  };
  using F = CSEAS2000BinaryXBTFile;
  // std::function, not a plain array of member pointers: g++'s bounds check misreads calls through such arrays.
  const std::function<bool(F&)> kQuestions[] = {
      &F::IsInstrumentType1,  &F::IsInstrumentType2,  &F::IsInstrumentType3,  &F::IsInstrumentType4,
      &F::IsInstrumentType5,  &F::IsInstrumentType6,  &F::IsInstrumentType7,  &F::IsInstrumentType8,
      &F::IsInstrumentType9,  &F::IsInstrumentType10, &F::IsInstrumentType11, &F::IsInstrumentType12,
      &F::IsInstrumentType13, &F::IsInstrumentType14, &F::IsInstrumentType15, &F::IsInstrumentType16};
  // Indexed by the question's number, so the first entry is a filler that the loop from 1 does not
  // use.
  const std::uint64_t codes[] = {0, 1, 2, 11, 31, 32, 41, 42, 61, 71, 51, 52, 21, 741, 742, 743, 744};
  for (int type = 1; type <= 16; ++type) {
    SCOPED_TRACE(type);
    CModelSource source(type);
    const std::string bytes = Message(2, &source);
    EXPECT_EQ(Fields(bytes, 2).at("instrument"), codes[type]);
    CSEAS2000BinaryXBTFile file;
    CDescriptorGroup group;
    // Reads from memory, without the file step that the other tests go through.
    ASSERT_TRUE(file.ReadBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), group));
    for (int other = 1; other <= 16; ++other) {
      const bool read = kQuestions[other - 1](file);
      // Each code must answer its own question and none of the other fifteen. Code 744, from
      // question 16, is written but answers none, not even its own.
      EXPECT_EQ(read, other == type && type != 16) << "question " << other;
    }
  }
}
