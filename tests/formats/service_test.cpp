#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/data_set_manager.h"
#include "foundation/met_file_io.h"
#include "foundation/program_folders.h"
#include "messaging/basictext.h"
#include "framework/screen_registry.h"
#include "framework/system_navigator.h"
#include "messaging/formats/pelagon_ascii_tx.h"
#include "messaging/formats/veruduvizez_messaging_factory.h"
#include "platform/headless_driver.h"
#include "support/null_host_remote_application.h"

namespace service_test {

namespace {

// One settings record as the file holds it: "<TNX>", the ten-character key, the length (32 bits, little
// endian) and the value's bytes.
std::string Record(const std::string& key, const std::string& value) {
  std::string bytes = "<TNX>" + key;
  const auto n = static_cast<std::uint32_t>(value.size());
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
  return bytes + value;
}
std::string U32(std::uint32_t v) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  return bytes;
}
std::string F64(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  std::string bytes;
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

std::string Settings(CPelagonASCIIMessaging& service) {
  std::ostringstream out(std::ios::binary);
  service.WriteTo(out);
  return out.str();
}

struct Fixture {
  platform::HeadlessDriver driver;
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
};

// A new service ends its settings with the thirteen records of the family, defaults as listed, and has
// transmit-at-end on.
TEST(AsciiService, DefaultSettingsRecords) {
  Fixture fixture;
  CPelagonASCIITXMessaging service(&fixture.drops);
  const std::string expected =
      Record("ASCIIDFRMT", U32(0)) + Record("ASCIIUNITS", U32(0)) + Record("ASCTEMPCAL", U32(0)) +
      Record("ASCIICALID", U32(1)) + Record("ASCICALCOF", U32(1)) + Record("ASCIIDISPL", U32(0)) +
      Record("ASCIIWRITE", U32(0)) + Record("ASCIILINEE", U32(0)) + Record("ASCIIPRELD", U32(0)) +
      Record("ASCIIMAXIP", U32(25)) + Record("ASCIITOLTM", F64(0.5)) + Record("ASCIITOLSV", F64(1.0)) +
      Record("ASCIIINSTR", "-99");
  const std::string bytes = Settings(service);
  ASSERT_GE(bytes.size(), expected.size());
  EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected);
  EXPECT_TRUE(service.GetTransmitAtEnd());
  EXPECT_EQ(service.GetLineTerminator(), "\r\n");
  EXPECT_EQ(service.GetInvalidDataText(), "-99");
}

// Saved and loaded back, a service writes the same bytes again (doubles bit for bit, values outside the
// listed ones kept as they were).
TEST(AsciiService, SavedAndLoadedBackByteForByte) {
  Fixture fixture;
  CPelagonASCIITXMessaging a(&fixture.drops);
  a.SetName("ASCII to the bridge");
  a.AddUDPPort();
  a.SetEnglishUnits();
  a.SetXBTCalibratedAndUncalibrated();
  a.ClearIncludeCalibrationCoefficients();
  a.SetXBPDisplayReducedByTen();
  a.SetXBPSaveComplete();
  a.SetLineEndingLF();
  a.SetIncludePreLaunchData();
  a.SetMaximumInflectionPoints(120);
  a.SetToleranceTemperature(0.123);
  a.SetToleranceSoundVelocity(0.1 + 0.2);
  a.SetInvalidDataText("NaN");
  std::string bytes = Settings(a) + Record("ASCIIDFRMT", U32(7));  // a value no query knows
  CPelagonASCIITXMessaging b(&fixture.drops);
  std::istringstream in(bytes, std::ios::binary);
  b.ReadFrom(in);
  EXPECT_TRUE(b.HasTransport("UDP 1"));
  EXPECT_FALSE(b.IsDataFormatOriginal());
  EXPECT_EQ(b.GetToleranceSoundVelocity(), 0.1 + 0.2);
  EXPECT_EQ(b.GetLineTerminator(), "\n");
  CPelagonASCIITXMessaging c(&fixture.drops);
  std::istringstream again(Settings(b), std::ios::binary);
  c.ReadFrom(again);
  EXPECT_EQ(Settings(c), Settings(b));
  const std::string withSeven = Settings(b);
  EXPECT_NE(withSeven.find(Record("ASCIIDFRMT", U32(7))), std::string::npos);
}

// A text read from a file that would break the messages is not taken as it stands: an invalid-data text
// with a tab, CR, LF or comma is refused. A point count is kept as read, however small or large, and is
// written back unchanged.
TEST(AsciiService, UnsafeStoredValues) {
  Fixture fixture;
  struct Case {
    std::string stored;
    std::string text;
  };
  const Case texts[] = {{"a\tb", "-99"}, {"1\r", "-99"}, {"\n", "-99"}, {"9,9", "-99"}, {"", ""}, {"-999", "-999"}};
  for (const Case& c : texts) {
    CPelagonASCIITXMessaging service(&fixture.drops);
    std::istringstream in(Record("ASCIIINSTR", c.stored), std::ios::binary);
    service.ReadFrom(in);
    EXPECT_EQ(service.GetInvalidDataText(), c.text) << c.stored;
  }
  const std::uint32_t counts[] = {0, 1, 2, 500, 501, 4294967295u};
  for (const std::uint32_t stored : counts) {
    CPelagonASCIITXMessaging service(&fixture.drops);
    std::istringstream in(Record("ASCIIMAXIP", U32(stored)), std::ios::binary);
    service.ReadFrom(in);
    EXPECT_EQ(service.GetMaximumInflectionPoints(), stored) << stored;
    EXPECT_NE(Settings(service).find(Record("ASCIIMAXIP", U32(stored))), std::string::npos) << stored;
  }
}

class CTypeList : public CNewElementDialog {
 public:
  void AddType(const std::string& name, int kindId) override { types.emplace_back(kindId, name); }
  bool Execute() override { return false; }
  std::string GetName() const override { return {}; }
  int GetSelectedType() const override { return 9999999; }
  std::vector<std::pair<int, std::string>> types;
};

// Every service is made by its type id and by the private file type of its element file (exact,
// case-sensitive); unknown ids and file types give nothing. Each made service follows the factory's
// data-set manager.
TEST(MessagingFactory, CreatesEveryServiceByTypeIdAndFileType) {
  Fixture fixture;
  pelagon_test::CNullHostRemoteApplication host;
  CVerudUvizezMessagingFactory factory(fixture.drops, host);
  CTypeList list;
  factory.GetTypes(list);
  // All fourteen types in their order, the host remote service among them.
  const std::vector<int> expected = {10000, 10100, 6000, 6001, 6002, 6003, 7002,
                                     8000,  9000,  6004, 6005, 6006, 6007, 6008};
  std::vector<int> ids;
  for (const auto& [id, name] : list.types) ids.push_back(id);
  EXPECT_EQ(ids, expected);
  for (const auto& type : factory.GetTypeList()) {
    SCOPED_TRACE(type.name);
    auto byId = factory.CreateByTypeId(type.id);
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->GetTypeName(), type.name);
    EXPECT_EQ(byId->GetFileExtension(), type.fileType);
    EXPECT_EQ(byId->GetDataSetManager(), &fixture.drops);
    auto byFile = factory.CreateByFileType("/some/folder/ASCII to the bridge" + type.fileType);
    ASSERT_TRUE(byFile);
    EXPECT_EQ(byFile->GetTypeName(), type.name);
    // Each service can be saved and loaded back byte for byte.
    std::ostringstream first(std::ios::binary);
    byId->WriteTo(first);
    std::istringstream in(first.str(), std::ios::binary);
    byFile->ReadFrom(in);
    std::ostringstream second(std::ios::binary);
    byFile->WriteTo(second);
    EXPECT_EQ(second.str(), first.str());
  }
  for (int id : {6009, 7000, 0}) EXPECT_FALSE(factory.CreateByTypeId(id)) << id;
  for (const char* path : {"a.MSG_PELAGONASCII", "a.msg_pelagonasciix", "msg_pelagonascii", "a.msg_pelagonasci",
                           "a.MSG_PELAGONEDF3", "a.msg_pelagonedf3x", "msg_pelagonedf3"})
    EXPECT_FALSE(factory.CreateByFileType(path)) << path;
}

// Each text service saves its messages by default to a folder of the base folder named after its type, as
// the operator reads it: a "/" of the type name neither makes a folder of its own nor shows as an escape,
// and blanks come one at a time.
TEST(MessagingFactory, EachTextServiceSavesToAFolderNamedAfterItsType) {
  Fixture fixture;
  pelagon_test::CNullHostRemoteApplication host;
  CVerudUvizezMessagingFactory factory(fixture.drops, host);
  const std::pair<int, const char*> named[] = {
      {10100, "WMO FM63-X - FM63-XI (JJYY-JJVV) Message"},
      {8000, "Pelagon 3.x Export Data Format (.edf)"},
      {6006, "SEAS2000 XBT Profile Format"},
  };
  int checked = 0;
  for (const auto& type : factory.GetTypeList()) {
    SCOPED_TRACE(type.name);
    auto service = std::dynamic_pointer_cast<CBasicTextMessaging>(factory.CreateByTypeId(type.id));
    if (!service) continue;
    const std::string folder = service->GetAutoSaveFolder();
    ASSERT_EQ(folder.rfind(GetBaseFolder(), 0), 0u) << folder;
    const std::string name = folder.substr(GetBaseFolder().size());
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name.find('/'), name.size() - 1) << name;
    EXPECT_EQ(name.find('%'), std::string::npos) << name;
    EXPECT_EQ(name.find("  "), std::string::npos) << name;
    for (const auto& [id, expected] : named)
      if (id == type.id) {
        EXPECT_EQ(name, std::string(expected) + "/");
        ++checked;
      }
  }
  EXPECT_EQ(checked, static_cast<int>(std::size(named)));
}

}  // namespace

}  // namespace service_test
