// ZR12A files as the program's writers produce them, read again by the ZR12A reader: short files in either
// unit system tell their unit, and air-launched XCP drops keep their model.
#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "dropfiles/probe_drop_file_constants.h"
#include "dropfiles/probe_drop_file_zr12a_log.h"
#include "formats/service_fixture.h"
#include "geomag/magnetic_field.h"
#include "messaging/formats/zr12a_dta.h"
#include "probes/probe_configuration_types.h"
#include "probes/xcp/probe_xcp_configuration.h"
#include "probes/xcp/probe_xcp_record.h"
#include "probes/xcp/probe_xcp_zr12a_log.h"
#include "support/xcp_log_of_parts.h"

namespace {

using formats_test::CFakeDrop;
using formats_test::Family;
using formats_test::MakeDrop;

struct Fixture : formats_test::CServiceFixture<CZR12aDTAMessaging> {
  Fixture() {
    service = std::make_shared<CZR12aDTAMessaging>(&drops);
    service->SetName("ZR12A");
  }
};

std::unique_ptr<CZR12aDataFile> Read(const std::string& bytes) {
  auto reader = std::make_unique<CZR12aDataFile>();
  CProbeDropFile::CProgressDisplay progress;
  reader->ReadBytes(progress, "short.dta", bytes);
  return reader;
}

int Id(const char* model) {
  for (const ProbeTypeRow& row : kBuiltInProbeTypes)
    if (row.typeName == model) return row.probeTypeId;
  return kUnknownProbeTypeId;
}

struct UnitCase {
  Family family;
  const char* model;        // the probe configuration's type name
  double metresPerSecond;   // how fast the drop falls
  double secondsPerRecord;  // XCTD: one frame at 25 a second
  double celsius;           // the water's temperature
  double soundVelocity;     // metres per second; the invalid value for none
};

// A drop of four records after its launch (two before it), falling at the case's rate.
std::shared_ptr<CFakeDrop> ShortDrop(const UnitCase& c) {
  auto drop = MakeDrop(c.family);
  drop->texts[1002] = c.model;
  std::vector<double> time, depth, temperature, sound;
  for (int i = 0; i < 12; ++i) {
    const double t = (i - 2) * c.secondsPerRecord;
    time.push_back(t);
    depth.push_back(i < 2 ? InvalidValue : 0.3 + c.metresPerSecond * t);
    temperature.push_back(c.celsius);
    sound.push_back(c.soundVelocity);
  }
  drop->SetChannel(1, time);
  drop->SetChannel(5, depth, time);
  drop->SetChannel(9, temperature, time);
  drop->SetChannel(11, sound, time);
  drop->ints[1009] = 2;
  drop->ints[1010] = 5;
  return drop;
}

// Four records are far too few for the depth ten records on, yet each family's file tells feet from metres:
// the XSV sound velocity, the XCTD and XCP temperatures where only one unit can hold them, else the depth
// gained per second (per frame) against the model's fall rate; slow models (T-11, AXBT) included, and cold
// or warm water where the temperature cannot decide.
TEST(Zr12aWrittenReadBack, ShortFilesTellTheirUnits) {
  const UnitCase cases[] = {
      {Family::XBT, "T-7", 6.7, 0.1, 15.0, InvalidValue},
      {Family::XBT, "T-11", 1.78, 0.1, 15.0, InvalidValue},
      {Family::XBTAir, "AXBT Air-launched", 1.61, 0.1, 15.0, InvalidValue},
      {Family::XSV, "XSV-01", 5.4, 0.1, 15.0, 1500.0},
      {Family::XSV, "XSV-03", 1.43, 0.1, 15.0, 1450.0},
      {Family::XSV, "XSV-02", 5.6, 0.1, 15.0, InvalidValue},
      {Family::XCTD, "XCTD-01 TSK", 3.43, 0.04, 15.0, InvalidValue},
      {Family::XCTD, "XCTD-01 TSK", 3.43, 0.04, 30.0, InvalidValue},
      {Family::XCTD, "XCTD-01 TSK", 3.43, 0.04, 1.5, InvalidValue},
      {Family::XCP, "XCP", 4.3, 0.1, 2.0, InvalidValue},
      {Family::XCP, "AXCP Air-launched", 4.3, 0.1, 29.0, InvalidValue},
  };
  for (const UnitCase& c : cases) {
    for (const bool english : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << c.model << " at " << c.celsius << " C, " << (english ? "English" : "metric"));
      Fixture fixture;
      if (english) fixture.service->SetEnglishUnits();
      auto drop = fixture.Add(ShortDrop(c));
      auto reader = Read(fixture.Records(*drop));
      ASSERT_EQ(reader->GetPointCount(), 4u);
      EXPECT_EQ(reader->UsesImperialUnits(), english);
    }
  }
}

// Damaged or empty tables decide nothing: metric, as a file that shows no unit.
TEST(Zr12aWrittenReadBack, FilesWithoutEvidenceAreMetric) {
  const char* header =
      " Probe Type = XBT T-7\r\n       Date = 2019/05/06\r\n       Time = 13:04:05\r\n\r\n"
      "    Time     Depth   Resistance    (C)       (F) \r\n\r\n";
  EXPECT_FALSE(Read(header)->UsesImperialUnits());
  EXPECT_FALSE(Read(std::string(header) + "    0.0       0.0       4000     25.00     77.00\r\n")
                   ->UsesImperialUnits());
  EXPECT_FALSE(Read(std::string(header) + "    0.0      -99       4000     25.00     77.00\r\n"
                                          "    0.1      nan       4000     25.00     77.00\r\n")
                   ->UsesImperialUnits());
  // One record below the surface: its depth over its time.
  const std::string surface = "    0.0       0.0       4000     25.00     77.00\r\n";
  EXPECT_TRUE(Read(std::string(header) + surface + "    0.5      10.9       4000     25.00     77.00\r\n")
                  ->UsesImperialUnits());
  EXPECT_FALSE(Read(std::string(header) + surface + "    0.5       3.3       4000     25.00     77.00\r\n")
                   ->UsesImperialUnits());
}

// Both writers of ZR12A XCP files name an air-launched drop by its model, so that it opens again as one;
// a sea XCP keeps the family name.
TEST(Zr12aWrittenReadBack, AirLaunchedXcpOpensAsItsModel) {
  for (const char* model : {"XCP", "AXCP Air-launched"}) {
    SCOPED_TRACE(model);
    Fixture fixture;
    auto drop = MakeDrop(Family::XCP);
    drop->texts[1002] = model;
    fixture.Add(drop);
    auto reader = Read(fixture.Records(*drop));
    EXPECT_EQ(reader->GetProbeTypeName(), model);
    EXPECT_EQ(reader->GetStoredProbeTypeId(), Id(model));
    EXPECT_EQ(reader->GetColumnCount(), 19u);
    EXPECT_EQ(reader->GetPointCount(), 9u);
  }

  CMagneticField field;
  ASSERT_TRUE(field.SetCustomValues(27000.0, 0.0, 40000.0));
  const std::deque<CXCPRecord> records(3);
  CXCPProbeConfigurationSea sea;
  CXCPProbeConfigurationAir air;
  for (CXCPProbeConfiguration* configuration :
       {static_cast<CXCPProbeConfiguration*>(&sea), static_cast<CXCPProbeConfiguration*>(&air)}) {
    const std::string model = configuration->GetTypeName();
    SCOPED_TRACE(model);
    CXCPLogOfParts file("2026/12/17", "13:45:00", *configuration, field, records);
    std::ostringstream out;
    CProbeDropFile::CProgressDisplay progress;
    file.WriteBody(out, progress);
    auto reader = Read(out.str());
    EXPECT_EQ(reader->GetProbeTypeName(), model);
    EXPECT_EQ(reader->GetStoredProbeTypeId(), Id(model.c_str()));
    EXPECT_EQ(reader->GetPointCount(), 3u);
  }
}

}  // namespace
