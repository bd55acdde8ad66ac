/*
 * Checks an XCP probe configuration through its setters, its saved form and its editor hook. Saved
 * turns a configuration into a string of tagged records, and RecordValue and AsDouble pick single
 * values out of it, so the stored layout is tested apart from the reading code. The editor is set
 * by a static call and shared by the configurations, so it outlasts the object a test works on.
 */
#include "probes/xcp/probe_xcp_configuration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>

#include "foundation/met_file_io.h"

namespace {

std::string Saved(CXCPProbeConfiguration& c) {
  std::ostringstream out(std::ios::binary);
  c.WriteTo(out);
  return out.str();
}

// The value bytes of the record with key in a run of records (empty when absent).
std::string RecordValue(const std::string& run, const std::string& key) {
  // A record is a 5-byte tag, a 10-byte key and a 4-byte length, so the length sits 15 bytes after
  // the start and the value 19. Searching with the tag keeps the bare text of a key inside a value
  // from matching.
  const std::size_t at = run.find("<TNX>" + key);
  if (at == std::string::npos) return "";
  std::uint32_t length = 0;
  std::memcpy(&length, run.data() + at + 15, 4);
  return run.substr(at + 19, length);
}

// The caller must pass the eight bytes of a stored double; memcpy copies them whatever their
// alignment.
double AsDouble(const std::string& bytes) {
  double v = 0;
  std::memcpy(&v, bytes.data(), 8);
  return v;
}

TEST(XCPProbeConfiguration, NewConfigurationRecords) {
  CXCPProbeConfigurationSea sea;
  const std::string run = Saved(sea);
  for (const char* flag : {"XCPCFGTNTH", "XCPCFGTILT", "XCPCFGRVRS"})
    EXPECT_EQ(RecordValue(run, flag), std::string(4, '\0')) << flag;
  const struct {
    const char* key;
    double value;
  } doubles[] = {{"XCPSALINTY", 30.0}, {"XCPCFGTERD", 1500.0}, {"XCPCFGERRT", 0.03},
                 {"XCPCFGMSGL", -60.0}, {"XCPCFGMROT", 13.0},  {"XCPCFGSMTC", 0.5}};
  std::size_t previous = 0;
  for (const auto& d : doubles) {
    EXPECT_EQ(AsDouble(RecordValue(run, d.key)), d.value) << d.key;
    const std::size_t at = run.find(d.key);
    EXPECT_GT(at, previous);
    previous = at;
  }
  // The calibration is stored as one value: 39 coefficient records of 27 bytes and an empty serial
  // number record of 19 make 1072.
  EXPECT_EQ(RecordValue(run, "XCPCFGCALI").size(), 1072u);
  EXPECT_EQ(sea.GetProbeTypeId(), 119);
  CXCPProbeConfigurationAir air;
  EXPECT_EQ(air.GetProbeTypeId(), 120);
  // The part number alone is what a drop records; the description names the type with it.
  EXPECT_EQ(sea.GetPartNumberText(), "000119-1");
  EXPECT_EQ(air.GetPartNumberText(), "000120-1");
  EXPECT_EQ(sea.GetProbeDescription(), "XCP (part number 000119-1)");
  EXPECT_EQ(air.GetProbeDescription(), "AXCP Air-launched (part number 000120-1)");
  EXPECT_EQ(air.GetProbeFileExtension(), ".probe_xcpair");
  EXPECT_EQ(sea.GetFileNamePrefix(), "CP_");
}

TEST(XCPProbeConfiguration, RangesOfTheSetters) {
  CXCPProbeConfigurationSea c;
  EXPECT_FALSE(c.SetMinimumSignalLevel(-5.0));
  EXPECT_FALSE(c.SetMinimumProbeRotation(17.0));
  EXPECT_TRUE(c.SetSmoothingTimeConstant(0.1));
  EXPECT_TRUE(c.SetMaximumVelocityError(0.0));
  EXPECT_FALSE(c.SetCustomTerminalDepth(0.0));
  EXPECT_FALSE(c.SetCustomTerminalDepth(-1.0));
  EXPECT_EQ(c.GetTerminalDepth(), 1500.0);
  // Every depth above 0 is taken, however small (the invalid value's tiny positive number too).
  for (const double depth : {InvalidValue, 0.5}) {
    EXPECT_TRUE(c.SetCustomTerminalDepth(depth));
    EXPECT_EQ(c.GetTerminalDepth(), depth);
  }
  // The largest 32-bit unsigned number stands for no termination at all, yet it goes through the
  // same setter as a real depth.
  EXPECT_TRUE(c.SetCustomTerminalDepth(4294967295.0));
  EXPECT_TRUE(c.IsTerminationDisabled());
  EXPECT_TRUE(c.SetCustomTerminalDepth(1500.0));
  EXPECT_TRUE(c.UsesStandardTerminalDepth());
  // A new configuration is not on the standard fall rate. Asking for it writes to the calibration,
  // where DepthCoefficient1 is then 4.68.
  EXPECT_FALSE(c.UsesStandardFallRate());
  c.UseStandardFallRate();
  EXPECT_TRUE(c.UsesStandardFallRate());
  EXPECT_EQ(c.GetCalibration().DepthCoefficient1, 4.68);
}

TEST(XCPProbeConfiguration, MinimumSignalPowerIsCutToWholeTensOfDecibels) {
  // The level times 0.1 is cut toward zero: -65 dBFS gives the power of -60 dBFS, -79.9 that of -70.
  const struct {
    double level, power;
  } cases[] = {{-60.0, 1e-06}, {-65.0, 1e-06}, {-80.0, 1e-08}, {-10.0, 0.1}, {-73.0, 1e-07},
               {-79.9, 1e-07}, {-19.5, 0.1}, {-70.0, 1e-07}};
  // For -19.5 the product is -1.95, cut to -1, and ten to the power -1 gives 0.1. Rounding to the
  // nearest ten would give 0.01 instead.
  for (const auto& c : cases) {
    CXCPProbeConfigurationSea config;
    ASSERT_TRUE(config.SetMinimumSignalLevel(c.level));
    EXPECT_NEAR(config.GetMinimumSignalPower(), c.power, c.power * 1e-12) << c.level;
  }
}

TEST(XCPProbeConfiguration, ReadBackAndValuesOutOfRangeInAFile) {
  CXCPProbeConfigurationSea written;
  written.SetTiltCorrection(true);
  written.SetSalinity(35.0);
  written.SetSmoothingTimeConstant(0.3);
  written.GetCalibration().SetProbeSerialNumber("77");
  written.GetCalibration().SetGefa2(1.25);
  std::string run = Saved(written);

  CXCPProbeConfigurationSea read;
  read.SetTrueNorth(true);  // a flag the file holds as 0
  std::istringstream in(run, std::ios::binary);
  read.ReadFrom(in);
  EXPECT_TRUE(read.IsTiltCorrectionEnabled());
  EXPECT_FALSE(read.UsesTrueNorth());
  EXPECT_EQ(read.GetSalinity(), 35.0);
  EXPECT_EQ(read.GetSmoothingTimeConstant(), 0.3);
  EXPECT_EQ(read.GetCalibration().ProbeSerialNumber, "77");
  EXPECT_EQ(read.GetCalibration().Gefa2, 1.25);

  // A file whose smoothing constant is 0 (a weight of infinity) or whose flag holds 2.
  std::ostringstream bad(std::ios::binary);
  MetFileIO::WriteElement<double>(bad, 0.0, "XCPCFGSMTC");
  MetFileIO::WriteElement<double>(bad, 500.0, "XCPSALINTY");
  MetFileIO::WriteElement<double>(bad, -1.0, "XCPCFGTERD");
  MetFileIO::WriteElement<std::int32_t>(bad, 2, "XCPCFGTILT");
  std::istringstream badIn(bad.str(), std::ios::binary);
  // The same object is read into again, so the refused numbers must leave 0.3, 35.0 and 1500.0
  // from the first read. The serial number stays because this run has no calibration record.
  read.ReadFrom(badIn);
  EXPECT_EQ(read.GetSmoothingTimeConstant(), 0.3);
  EXPECT_EQ(read.GetSalinity(), 35.0);
  EXPECT_EQ(read.GetTerminalDepth(), 1500.0);
  // A flag is handled differently from a number out of range: tilt correction was on, and the
  // stored 2 turns it off instead of being ignored.
  EXPECT_FALSE(read.IsTiltCorrectionEnabled());
  EXPECT_EQ(read.GetCalibration().ProbeSerialNumber, "77");
}

TEST(XCPProbeConfiguration, ConfigureEditsAWorkingCopy) {
  CXCPProbeConfigurationSea c;
  c.SetName("mine");
  c.GetCalibration().SetProbeSerialNumber("1");
  const std::string before = Saved(c);
  // This editor changes the object and then reports a cancel. Comparing the saved bytes shows that
  // the calibration inside was copied too, and not shared with the working copy.
  CXCPProbeConfiguration::SetEditor([](CXCPProbeConfiguration& w, bool) {
    w.SetSalinity(10.0);
    w.GetCalibration().SetProbeSerialNumber("2");
    return false;
  });
  EXPECT_FALSE(c.Configure());
  EXPECT_EQ(Saved(c), before);
  CXCPProbeConfiguration::SetEditor([](CXCPProbeConfiguration& w, bool) {
    w.SetSalinity(10.0);
    return true;
  });
  EXPECT_TRUE(c.Configure());
  EXPECT_EQ(c.GetSalinity(), 10.0);
  EXPECT_EQ(c.GetName(), "mine");
  // The read-only view shows the configuration itself and answers true however it was closed; the dialog
  // on the object itself edits it in place.
  for (const bool closedWithOK : {true, false}) {
    bool readOnly = false;
    const CXCPProbeConfiguration* shownOn = nullptr;
    // The lambda captures nothing, so it reaches the locals through these static pointers. They
    // are assigned again in each round because the locals are new each time, while the initializer
    // of a static runs once.
    static bool* seen = nullptr;
    static const CXCPProbeConfiguration** on = nullptr;
    static bool answer = false;
    seen = &readOnly;
    on = &shownOn;
    answer = closedWithOK;
    CXCPProbeConfiguration::SetEditor([](CXCPProbeConfiguration& w, bool isReadOnly) {
      *seen = isReadOnly;
      *on = &w;
      return answer;
    });
    EXPECT_EQ(c.ShowReadOnly(), 1) << closedWithOK;
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(shownOn, &c);
    // Set to the opposite first, so that the check after the call proves EditSettings passed
    // false.
    readOnly = true;
    EXPECT_EQ(c.EditSettings(), closedWithOK);
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(shownOn, &c);
  }
  // Taking the editor out keeps later calls from running a lambda whose pointers lead to locals
  // that are gone.
  CXCPProbeConfiguration::SetEditor(nullptr);
  EXPECT_FALSE(c.EditSettings());  // no dialog installed
  EXPECT_FALSE(c.Configure());
}

}  // namespace
