// The SEAS 2000 binary services: one whole message per drop, read at the layout's bits; the service's own
// message as every drop's starting values and in its settings; ".bin" files opened again as drops.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bufr/descriptor.h"
#include "bufr/descriptor_bit_image.h"
#include "bufr/value_descriptors.h"
#include "bufr/wmobufr_session.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "dataset/data_wrapper_fake.h"
#include "dropfiles/probe_drop_file_seas2000bin.h"
#include "formats/service_fixture.h"
#include "messaging/formats/veruduvizez_messaging_factory.h"
#include "seas2000/seas2000_binary_messaging.h"
#include "seas2000_binary_layout.h"
#include "support/test_home.h"
#include "support/null_host_remote_application.h"

namespace {

using formats_test::CFakeDrop;
using namespace seas2000_test;

// A column that answers values at a time: the record at that time, or between two records on the line
// joining them (nothing when either is missing).
class CTimedWrapper : public CVectorWrapper {
 public:
  using CVectorWrapper::CVectorWrapper;
  CDataWrapper* Clone() const override { return new CTimedWrapper(*this); }
  double GetValueAtTime(const double* time) const override {
    const unsigned n = GetRecordCount();
    for (unsigned i = 0; i + 1 < n; ++i) {
      const double t0 = GetTimeAt(i), t1 = GetTimeAt(i + 1);
      if (*time < t0 - 1e-9 || *time > t1 + 1e-9) continue;
      const double v0 = GetValueAt(i), v1 = GetValueAt(i + 1);
      if (std::fabs(*time - t0) < 1e-9) return IsMissing(&v0) ? GetMissingValue() : v0;
      if (std::fabs(*time - t1) < 1e-9) return IsMissing(&v1) ? GetMissingValue() : v1;
      if (IsMissing(&v0) || IsMissing(&v1)) return GetMissingValue();
      return v0 + (v1 - v0) * (*time - t0) / (t1 - t0);
    }
    if (n > 0 && std::fabs(*time - GetTimeAt(n - 1)) < 1e-9) return GetValueAt(n - 1);
    return GetMissingValue();
  }
};

// The temperature of point k (0.1 s apart from the launch): polar water that falls below zero after 50 s.
double PointTemperature(int k) { return 2.0 - 0.004 * k; }

// An XBT T-7 drop with the IGOSS coefficients on a ZR40 in the southern and western hemispheres: two records
// before the launch, then `points` points 0.1 s apart; the temperature of point 3 is missing.
std::shared_ptr<CFakeDrop> Drop(int kind, int points, const std::string& name = "T7_00042") {
  auto drop = std::make_shared<CFakeDrop>(name);
  for (int k : {2000, 2001, 2002, 2003, 2004, 2005}) drop->bools[k] = k == kind;
  drop->bools[2104] = true;
  drop->bools[2200] = true;
  drop->ints[101270] = 5;
  drop->texts[1003] = "1234567";
  drop->texts[1017] = "17";
  drop->texts[3001] = "ZR40 Ethernet";
  const int when[] = {2026, 12, 17, 3, 22, 41};
  for (int i = 0; i < 6; ++i) drop->ints[1011 + i] = when[i];
  drop->doubles[1018] = -65.4321;
  drop->doubles[1019] = -45.6789;
  drop->doubles[1008] = 760.0;   // the probe's terminal depth: not the sea's
  drop->doubles[2119] = 4321.9;  // the sea's depth
  const char* fields[][2] = {{"WMO ID", "VRXY7"}, {"Ship Name", "Nordic"}, {"Lloyds Number", "9123456"},
                             {"SEAS Version", "942"}};
  drop->ints[1029] = 4;
  for (int i = 0; i < 4; ++i) {
    drop->indexedTexts[{1030, i}] = fields[i][0];
    drop->indexedTexts[{1031, i}] = fields[i][1];
  }
  std::vector<double> time, dropTime, depth, temperature;
  for (int i = 0; i < points + 2; ++i) {
    time.push_back(100.0 + i * 0.1);
    dropTime.push_back(i < 2 ? 0.0 : (i - 2) * 0.1);
    depth.push_back(i < 2 ? 0.0 : (i - 2) * 0.65);
    temperature.push_back(i == 5 ? InvalidValue : PointTemperature(i - 2));
  }
  drop->SetChannel(0, time, time);
  drop->SetChannel(1, dropTime, time);
  drop->SetChannel(3, depth, time);
  drop->channels[9] = std::make_unique<CTimedWrapper>(temperature, time);
  drop->ints[1009] = 2;
  drop->ints[1010] = points + 1;
  return drop;
}

template <class Service>
struct Fixture : formats_test::CServiceFixture<Service> {
  Fixture() {
    this->service = std::make_shared<Service>(&this->drops);
    this->service->SetName("SEAS binary");
  }
};

std::string ServiceBytes(const CWMOBUFRMessaging& service) {
  CDescriptorBitImage image;
  service.GetMessage()->Encode(image);
  std::ostringstream out(std::ios::binary);
  image.WriteBytes(out);
  return out.str();
}

template <class Service>
void CheckDropMessage() {
  const int type = Service::GetKindId() == 6007 ? 1 : 2;
  SCOPED_TRACE(type);
  Fixture<Service> f;
  auto drop = f.Add(Drop(2000, 1200));
  auto session = f.Session(*drop);
  ASSERT_TRUE(session);
  const std::string bytes = f.Records(*drop);
  ASSERT_EQ(bytes.size(), type == 1 ? 2447u : 2460u);
  // The BUFR session's records: 32 octets each but the last (15 for type 1, 28 for type 2), whose bytes in
  // order are the message and whose texts are their octets in hexadecimal.
  const auto& records = session->GetRecords();
  ASSERT_EQ(records.size(), 77u);
  std::string joined;
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string_view recordBytes = records[i].GetBytes();
    EXPECT_EQ(recordBytes.size(), i + 1 < records.size() ? 32u : (type == 1 ? 15u : 28u));
    EXPECT_EQ(records[i].GetDisplayText().size(), recordBytes.size() * 3);
    joined += recordBytes;
  }
  EXPECT_EQ(joined, bytes);
  EXPECT_EQ(records[0].GetDisplayText().substr(0, 9), "56 52 58 ") << "hexadecimal text";
  const auto fields = Fields(bytes, type);
  EXPECT_EQ(Text(bytes, 0, 9), "VRXY7    ");
  EXPECT_EQ(fields.at("old type"), 63u);
  EXPECT_EQ(fields.at("new type"), static_cast<unsigned>(type));
  EXPECT_EQ(fields.at("latitude"), 9000000u - 6543210u);
  EXPECT_EQ(fields.at("longitude"), 18000000u - 4567890u);
  EXPECT_EQ(fields.at("year"), 2026u);
  EXPECT_EQ(fields.at("month"), 12u);
  EXPECT_EQ(fields.at("day"), 17u);
  EXPECT_EQ(fields.at("hour"), 3u);
  EXPECT_EQ(fields.at("minute"), 22u);
  EXPECT_EQ(Text(bytes, type == 1 ? 172 : 243, 30), "Nordic" + std::string(24, ' '));
  EXPECT_EQ(fields.at("lloyds"), 9123456u);
  EXPECT_EQ(fields.at("seas version"), 942u);
  EXPECT_EQ(fields.at("serial"), type == 1 ? 234567u : 1234567u);
  EXPECT_EQ(fields.at("instrument"), 42u) << "T-7 with the IGOSS coefficients";
  EXPECT_EQ(fields.at("recorder"), 6u);
  EXPECT_EQ(fields.at("water depth"), 4321u) << "the sea's depth, cut to whole metres";
  EXPECT_EQ(fields.at("count"), 1579u);
  if (type == 2) {
    EXPECT_EQ(fields.at("sequence"), 17u);
  }
  const int first = kFirstTemperatureBit[type];
  for (int k = 0; k < 1579; ++k) {
    const std::uint64_t raw = Bits(bytes, first + 12 * k, 12);
    if (k >= 1200) {
      ASSERT_EQ(raw, 0xFFFu) << "after the drop's last point, " << k;
    } else if (k != 3) {
      ASSERT_NEAR((static_cast<double>(raw) - 400.0) / 100.0, PointTemperature(k), 0.0100001) << k;
    }
  }
  const int used = type == 1 ? 19569 : 19679;
  EXPECT_EQ(Bits(bytes, used, static_cast<int>(bytes.size()) * 8 - used), 0u) << "fill bits";
}

}  // namespace

TEST(SEAS2000BinaryService, IdentityAndFactory) {
  Fixture<CSEAS2000BinaryType1Messaging> one;
  struct {
    std::shared_ptr<CSEAS2000BinaryType2Messaging> service;
  } two{std::make_shared<CSEAS2000BinaryType2Messaging>(&one.drops)};
  EXPECT_EQ(one.service->GetTypeName(), "SEAS2000 Binary XBT Profile Format Type 1");
  EXPECT_EQ(two.service->GetTypeName(), "SEAS2000 Binary XBT Profile Format Type 2");
  EXPECT_EQ(one.service->GetFileExtension(), ".msg_seas2000binarytype1");
  EXPECT_EQ(two.service->GetFileExtension(), ".msg_seas2000binarytype2");
  EXPECT_EQ(one.service->GetSavedMessagesExtension(), ".bin");
  EXPECT_EQ(two.service->GetSavedMessagesExtension(), ".bin");
  EXPECT_EQ(one.service->GetMessageType(), 1);
  EXPECT_EQ(two.service->GetMessageType(), 2);
  EXPECT_EQ(one.service->GetMessage()->GetDescriptors().GetCount(), 29u + 1579u);
  EXPECT_EQ(two.service->GetMessage()->GetDescriptors().GetCount(), 35u + 1579u);
  EXPECT_EQ(one.service->GetGroupSelector()->GetMessage().get(), one.service->GetMessage());
  EXPECT_EQ(ServiceBytes(*one.service).substr(0, 12), std::string(9, '\xFF') + "\xFC\x01\xFF");
  EXPECT_EQ(ServiceBytes(*two.service).substr(0, 12), std::string(9, '\xFF') + "\xFC\x02\xFF");

  pelagon_test::CNullHostRemoteApplication host;
  CVerudUvizezMessagingFactory factory(one.drops, host);
  int listed = 0;
  for (const auto& type : factory.GetTypeList()) {
    if (type.id == 6007) listed += type.name == "SEAS2000 Binary XBT Profile Format Type 1";
    if (type.id == 6008) listed += type.name == "SEAS2000 Binary XBT Profile Format Type 2";
  }
  EXPECT_EQ(listed, 2);
  EXPECT_TRUE(std::dynamic_pointer_cast<CSEAS2000BinaryType1Messaging>(factory.CreateByTypeId(6007)));
  EXPECT_TRUE(std::dynamic_pointer_cast<CSEAS2000BinaryType2Messaging>(
      factory.CreateByFileType("/x/Binary.msg_seas2000binarytype2")));
}

TEST(SEAS2000BinaryService, EveryDropGetsOneWholeMessageAtTheLayoutsBits) {
  CheckDropMessage<CSEAS2000BinaryType1Messaging>();
  CheckDropMessage<CSEAS2000BinaryType2Messaging>();
}

// XBT, XCTD and XCP drops get a message; other families none. A drop without data still gets a whole message.
TEST(SEAS2000BinaryService, WhichDropsGetAMessage) {
  Fixture<CSEAS2000BinaryType1Messaging> f;
  const struct {
    int kind;
    bool message;
  } cases[] = {{2000, true}, {2002, true}, {2003, true}, {2001, false}, {2004, false}, {2005, false}};
  int n = 0;
  for (const auto& c : cases) {
    auto drop = f.Add(Drop(c.kind, 50, "D" + std::to_string(n++)));
    EXPECT_EQ(f.Session(*drop) != nullptr, c.message) << c.kind;
    if (c.message) {
      EXPECT_EQ(f.Records(*drop).size(), 2447u);
    }
  }
  auto empty = Drop(2000, 0, "Empty");
  empty->channels.erase(9);
  f.Add(empty);
  const std::string bytes = f.Records(*empty);
  ASSERT_EQ(bytes.size(), 2447u);
  EXPECT_EQ(Bits(bytes, kFirstTemperatureBit[1], 12), 0xFFFu);
}

// What the drop does not give comes from the service's message; the service's values live in its settings.
TEST(SEAS2000BinaryService, ServiceValuesAreTheDropsStartAndAreSaved) {
  Fixture<CSEAS2000BinaryType2Messaging> f;
  CDescriptorGroup& group = f.service->GetMessage()->GetDescriptors();
  std::dynamic_pointer_cast<CTextDescriptor>(group.FindByFXY(1080))->SetText("AX07");
  std::dynamic_pointer_cast<CIntegerValueDescriptor>(group.FindByFXY(5036))->SetValue(12);
  std::dynamic_pointer_cast<CIntegerValueDescriptor>(group.FindByFXY(22063))->SetValue(3000);
  std::dynamic_pointer_cast<CFloatValueDescriptor>(group.FindByFXY(5001))->SetValue(10.5);
  std::dynamic_pointer_cast<CFloatValueDescriptor>(group.FindByFXY(6001))->SetValue(-20.25);

  auto drop = Drop(2000, 100);
  drop->doubles[1018] = 0.0;  // a position never set
  drop->doubles[1019] = 0.0;
  drop->doubles.erase(2119);
  f.Add(drop);
  const auto fields = Fields(f.Records(*drop), 2);
  EXPECT_EQ(Text(f.Records(*drop), 139, 6), "AX07  ");
  EXPECT_EQ(fields.at("transect"), 12u);
  EXPECT_EQ(fields.at("water depth"), 3000u) << "no sea depth: the service's value, never the terminal depth";
  EXPECT_EQ(fields.at("latitude"), 9000000u + 1050000u) << "0, 0 is no position";
  EXPECT_EQ(fields.at("longitude"), 18000000u - 2025000u);

  std::ostringstream saved(std::ios::binary);
  f.service->WriteTo(saved);
  EXPECT_NE(saved.str().find(CWMOBUFRMessaging::kMessageKey), std::string::npos);
  CSEAS2000BinaryType2Messaging loaded(&f.drops);
  std::istringstream in(saved.str(), std::ios::binary);
  loaded.ReadFrom(in);
  EXPECT_EQ(ServiceBytes(loaded), ServiceBytes(*f.service));
  EXPECT_NE(ServiceBytes(loaded), ServiceBytes(CSEAS2000BinaryType2Messaging(&f.drops)));
}

// A drop's message saved as ".bin" opens again as a drop of its probe type, also with its type field 0; a
// file of a type above 2 gives nothing.
TEST(SEAS2000BinaryService, BinFilesOpenAsDrops) {
  Fixture<CSEAS2000BinaryType2Messaging> f;
  auto drop = f.Add(Drop(2000, 1200));
  const std::string bytes = f.Records(*drop);
  const std::string folder = pelagon_test::MakeTempDir("seasbin");
  const std::string path = folder + "/T7_00042.BIN";
  std::ofstream(path, std::ios::binary) << bytes;

  std::unique_ptr<CProbeDropFile> reader = MakeProbeDropFileReader(path);
  ASSERT_TRUE(dynamic_cast<CSEAS2000BinaryXBTProbeDropFile*>(reader.get()));
  CProbeDropFile::CProgressDisplay progress;
  reader->Read(progress, path);
  EXPECT_EQ(reader->GetReadError(), "");
  EXPECT_EQ(reader->GetKindDescription(), "SEAS2000 Binary XBT File");
  EXPECT_EQ(reader->GetProbeTypeName(), "T-7");
  EXPECT_EQ(reader->GetProbeSerialNumber(), "1234567");
  EXPECT_EQ(reader->GetSequenceNumber(), "17");
  EXPECT_EQ(reader->GetDeviceTypeName(), "ZR40");
  EXPECT_NEAR(reader->GetLatitude(), -65.4321, 1e-5);
  EXPECT_NEAR(reader->GetLongitude(), -45.6789, 1e-5);
  EXPECT_EQ(reader->GetOceanDepth(), 4321.0);
  std::uint32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 9;
  ASSERT_TRUE(reader->GetDropDate(y, mo, d));
  ASSERT_TRUE(reader->GetDropTime(h, mi, s));
  EXPECT_EQ(std::vector<std::uint32_t>({y, mo, d, h, mi, s}), std::vector<std::uint32_t>({2026, 12, 17, 3, 22, 0}));
  const std::vector<std::string> labels = {"WMO ID", "Ship Name", "Lloyds Number", "SEAS2000 Message Type"};
  const std::vector<std::string> values = {"VRXY7", "Nordic", "9123456", "2"};
  ASSERT_EQ(reader->GetInformationFieldCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(reader->GetInformationFieldLabel(i), labels[static_cast<std::size_t>(i)]);
    EXPECT_EQ(reader->GetInformationFieldValue(i), values[static_cast<std::size_t>(i)]);
  }
  // The drop of 1200 records ends at its last temperature, not at the message's 1579th slot.
  ASSERT_EQ(reader->GetPointCount(), 1200u);
  for (int k = 0; k < 1200; ++k) {
    if (k == 3) continue;
    ASSERT_NEAR(reader->GetTemperatureAt(k), PointTemperature(k), 0.0100001) << k;
  }
  EXPECT_TRUE(IsInvalidValue(reader->GetTemperatureAt(1200)));

  // A message type above 2 is no SEAS 2000 binary message: it does not read, and is refused for the probe
  // type it cannot name, with no reason of the reader's own.
  const std::string damaged = folder + "/type3.bin";
  std::string typeThree = bytes;
  typeThree[10] = 3;
  std::ofstream(damaged, std::ios::binary) << typeThree;
  std::unique_ptr<CProbeDropFile> refused = MakeProbeDropFileReader(damaged);
  refused->Read(progress, damaged);
  EXPECT_EQ(refused->GetProbeTypeName(), "");
  EXPECT_EQ(refused->GetPointCount(), 0u);
  EXPECT_EQ(refused->GetInformationFieldCount(), 0);
  EXPECT_EQ(refused->GetReadError(), "");

  // Type 0 reads with the type 2 layout and opens with what it holds, its type listed as 0.
  const std::string zero = folder + "/type0.bin";
  std::string typeZero = bytes;
  typeZero[10] = 0;
  std::ofstream(zero, std::ios::binary) << typeZero;
  std::unique_ptr<CProbeDropFile> opened = MakeProbeDropFileReader(zero);
  opened->Read(progress, zero);
  EXPECT_EQ(opened->GetReadError(), "");
  EXPECT_EQ(opened->GetProbeTypeName(), "T-7");
  EXPECT_EQ(opened->GetPointCount(), 1200u);
  ASSERT_EQ(opened->GetInformationFieldCount(), 4);
  EXPECT_EQ(opened->GetInformationFieldValue(3), "0");
}

// Which fields the descriptor page offers for editing and for defaults, by the layout's table.
TEST(SEAS2000BinaryService, EditableAndConfigurableFields) {
  Fixture<CSEAS2000BinaryType2Messaging> f;
  const struct {
    std::int32_t fxy;
    bool editable, configurable;
  } table[] = {{1011, true, true},   {48211, false, false}, {48216, false, false}, {5001, true, false},
               {6001, true, false},  {1080, true, true},    {5036, true, true},    {48304, true, true},
               {4001, false, false}, {4005, false, false},  {1200, true, true},    {1201, true, true},
               {48302, true, false}, {48201, true, true},   {48300, true, false},  {48303, true, true},
               {33003, true, true},  {48305, true, true},   {1012, true, false},   {1013, true, false},
               {22067, true, true},  {22068, true, true},   {2002, true, true},    {11001, true, false},
               {11002, true, false}, {12004, true, false},  {2030, true, true},    {22004, true, false},
               {22031, true, false}, {22063, true, true},   {100000, false, false}, {31200, false, false},
               {22042, false, false}};
  const CDescriptorGroup& group = f.service->GetMessage()->GetDescriptors();
  for (const auto& row : table) {
    const CDescriptorPtr d = group.FindByFXY(row.fxy);
    ASSERT_TRUE(d) << row.fxy;
    EXPECT_EQ(d->IsEditable(), row.editable) << row.fxy;
    EXPECT_EQ(d->IsConfigurable(), row.configurable) << row.fxy;
  }
}
