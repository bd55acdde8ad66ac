/*
 * Checks how a drop gets its name, how its drop and launch times are set, and what its information
 * record keeps, with the attribute answers of stored drops and the decibel values of raw records
 * at the end. Most tests walk a table of inputs and expected texts or numbers and trace the row,
 * so a failure shows which row broke. The naming tests start from one prepared drop, whose serial
 * number, date, prefix and counter supply the parts of the expected names. The stored-drop tests
 * feed a fixed, made-up drop file into the fake family's drop and look at what was taken over,
 * converted or left alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/invalid_value.h"
#include "probes/probe_drop_test_run.h"
#include "support/drop_information_access.h"
#include "support/record_bytes.h"

using namespace drop_test;
using fake_family::CFakeDrop;
namespace pt = boost::posix_time;

namespace {

// ---- Names

// A stored drop of the built-in T-7 configuration, serial number 1234567, dropped 7 March 2024 14:25:09 UTC;
// custom prefix CR24_, naming counter 42, drop-site input off.
struct NamingCase {
  // Must stand before the drop: members are initialized in declaration order and the drop's
  // initializer already uses the run's application and probe. In the reverse order of destruction
  // the drop also goes before the run.
  CDropRun run;
  std::shared_ptr<CFakeDrop> drop = std::make_shared<CFakeDrop>(&run.App(), *run.probe);
  // The date is set before the time, because a time set on a record without a date is ignored.
  NamingCase() {
    drop->information.SetProbeSerialNumber("1234567");
    drop->information.SetDropDate(2024, 3, 7);
    drop->information.SetDropTime(14, 25, 9);
    run.Naming().SetPrefix("CR24_");
    run.Naming().SetSequenceNumber(42);
  }
};

// Each mode is built with and without a serial number. Where the serial is missing, modes 0 and 2
// fall back to the type name and the drop time, mode 1 to the type name and the sequence, and
// modes 3, 6, 9 and 11 put the sequence in its place: mode 9 turns T7_1234567 into T7_00042. The
// remaining modes do not use the serial, so both columns agree.
TEST(ProbeDropNames, WorkedExamplesOfEveryMode) {
  struct Row {
    int mode;
    const char* withSerial;
    const char* withoutSerial;
  };
  const Row rows[] = {
      {0, "1234567", "XBT T-7 20240307142509"},
      {1, "1234567 00042", "XBT T-7 00042"},
      {2, "1234567 20240307142509", "XBT T-7 20240307142509"},
      {3, "XBT T-7 1234567", "XBT T-7 00042"},
      {4, "XBT T-7 00042", "XBT T-7 00042"},
      {5, "XBT T-7 20240307142509", "XBT T-7 20240307142509"},
      {6, "CR24_1234567", "CR24_00042"},
      {7, "CR24_00042", "CR24_00042"},
      {8, "CR24_20240307142509", "CR24_20240307142509"},
      {9, "T7_1234567", "T7_00042"},
      {10, "T7_00042", "T7_00042"},
      {11, "log1234567", "log00042"},
      {12, "log00042", "log00042"},
  };
  NamingCase c;
  CProbeDropNaming& naming = c.run.Naming();
  // The mode number is the index into the table of modes, so these rows also pin the order of that
  // table. The entry's select is a member function pointer, called on the one naming object that
  // all rows share.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    (naming.*CProbeDropNaming::GetModes()[static_cast<std::size_t>(row.mode)].select)();
    // Set again for each row, since the row before ended with an empty serial number.
    c.drop->information.SetProbeSerialNumber("1234567");
    EXPECT_EQ(naming.BuildProbeDropName(*c.drop, "00042"), row.withSerial);
    c.drop->information.SetProbeSerialNumber("");
    EXPECT_EQ(naming.BuildProbeDropName(*c.drop, "00042"), row.withoutSerial);
  }
  EXPECT_EQ(naming.GetSequenceNumber(), 42u);  // building a name never advances the number
}

// The site is appended after an underscore only when its input is enabled and the text is not
// empty. The sequence text handed in is used as it stands, so "7" gives T7_7, while an empty one
// is replaced by the counter padded to five digits, 00042.
TEST(ProbeDropNames, DropSiteSuffixAndSequenceTexts) {
  struct Row {
    void (CProbeDropNaming::*mode)();
    bool dropSite;
    const char* site;
    const char* serial;
    const char* sequence;
    const char* name;
  };
  // Two rows are easy to misread. When the sequence stands in for a missing serial number, it
  // comes from the counter and not from the text handed in: 00099 is passed and T7_00042 comes
  // out. A serial number of one space is not empty, so it is used and the whole name is that
  // space.
  const Row rows[] = {
      {&CProbeDropNaming::SetModePelagon3SerialNumber, true, "STN12", "1234567", "00042", "T7_1234567_STN12"},
      {&CProbeDropNaming::SetModeSerialNumberSequence, true, "STN12", "1234567", "00042", "1234567 00042_STN12"},
      {&CProbeDropNaming::SetModePelagon3SerialNumber, true, "", "1234567", "00042", "T7_1234567"},
      {&CProbeDropNaming::SetModePelagon3SerialNumber, false, "STN12", "1234567", "00042", "T7_1234567"},
      {&CProbeDropNaming::SetModeSerialNumber, true, "A", "", "", "XBT T-7 20240307142509_A"},
      {&CProbeDropNaming::SetModePelagon3Sequence, false, "", "1234567", "7", "T7_7"},
      {&CProbeDropNaming::SetModePelagon3Sequence, false, "", "1234567", "", "T7_00042"},
      {&CProbeDropNaming::SetModePelagon3SerialNumber, false, "", "", "00099", "T7_00042"},
      {&CProbeDropNaming::SetModeSerialNumber, false, "", " ", "", " "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new case for each row, so that no mode, suffix or serial number carries over from the row
    // before.
    NamingCase c;
    (c.run.Naming().*row.mode)();
    c.run.Naming().SetDropSiteInputEnabled(row.dropSite);
    c.run.Naming().SetDropSiteSuffix(row.site);
    c.drop->information.SetProbeSerialNumber(row.serial);
    EXPECT_EQ(c.run.Naming().BuildProbeDropName(*c.drop, row.sequence), row.name);
  }
}

// Valid modes run from 0 to 12, so a stored 13 tests the first value past the end. An empty custom
// prefix leaves out its underscore too: mode 6 gives the bare serial number and mode 8 the bare
// drop time. Five digits are a minimum width, so 123456 keeps all six.
TEST(ProbeDropNames, OddSettingsAndRepeatedBuilds) {
  struct Row {
    const char* what;
    std::string stored;  // naming records read in before the name is built
    const char* prefix;
    std::uint32_t counter;
    const char* serial;
    const char* name;
  };
  const Row rows[] = {
      {"a stored mode of 13 builds the mode 0 name", Record("PDNNAMMODE", Le32(13)), "CR24_", 42, "1234567",
       "1234567"},
      {"mode 6 with no custom prefix", Record("PDNNAMMODE", Le32(6)), "", 42, "1234567", "1234567"},
      {"mode 8 with no custom prefix", Record("PDNNAMMODE", Le32(8)), "", 42, "1234567", "20240307142509"},
      {"a six-digit counter is not cut", Record("PDNNAMMODE", Le32(11)), "CR24_", 123456, "", "log123456"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    NamingCase c;
    std::istringstream in(row.stored, std::ios::binary);
    // The stored records are read first and the setters follow, so the row's prefix and counter
    // hold whatever the read leaves in them.
    c.run.Naming().ReadFrom(in);
    c.run.Naming().SetPrefix(row.prefix);
    c.run.Naming().SetSequenceNumber(row.counter);
    c.drop->information.SetProbeSerialNumber(row.serial);
    // Building is a pure question: a second build must give the same text and leave the counter as
    // the row set it.
    const std::string first = c.run.Naming().BuildProbeDropName(*c.drop, "");
    EXPECT_EQ(first, row.name);
    EXPECT_EQ(c.run.Naming().BuildProbeDropName(*c.drop, ""), first);
    EXPECT_EQ(c.run.Naming().GetSequenceNumber(), row.counter);
  }
}

TEST(ProbeDropNames, DropNamesReachFileNamesOnlyInTheirSafeForm) {
  NamingCase c;
  c.run.Naming().SetModeCustomPrefixSerialNumber();
  c.run.Naming().SetPrefix("../../");
  // Both the prefix and the serial number bring in slashes, so the file title has to deal with
  // them at the start and in the middle of the name.
  c.drop->information.SetProbeSerialNumber("T5/20");
  const std::string name = c.run.Naming().BuildProbeDropName(*c.drop, "");
  EXPECT_EQ(name, "../../T5/20");  // the name itself is kept as given
  c.drop->information.SetFileName(name);
  const std::string title = c.drop->GetFileTitle();
  // The title may hold no slash and may not begin with a dot, so it can neither name another
  // folder nor climb out of its own. The change must also be reversible: FileNameToName has to
  // give back the exact drop name.
  EXPECT_EQ(title.find('/'), std::string::npos);
  EXPECT_NE(title.substr(0, 1), ".");
  EXPECT_EQ(FileNameToName(title), name);
}

// ---- Times

// A duration beyond what 32 bits hold is held at the limit, never turned into a launch decades before the
// drop; a NaN leaves the launch where it was.
TEST(DropTimes, AnOffsetIsTruncatedAndHeldWithin32Bits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double offset;
    long long seconds;  // launch minus drop
  };
  // Truncation goes toward zero, so 12.9 becomes 12 and -3.7 becomes -3, not -4. Values past
  // either end of the 32-bit range, infinities included, stop at 2147483647 or -2147483648.
  const Case cases[] = {{12.9, 12},
                        {-0.5, 0},
                        {-3.7, -3},
                        {2147483647.9, 2147483647},
                        {1e12, 2147483647},
                        {inf, 2147483647},
                        {-2147483648.9, -2147483648LL},
                        {-1e12, -2147483648LL},
                        {-inf, -2147483648LL},
                        {nan, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    CProbeDropInformation info;
    info.SetDropDate(2019, 3, 5);
    info.SetDropTime(7, 8, 9);
    // A known launch 5 s after the drop, so that the NaN row can show that the second call changed
    // nothing. In the other rows the second offset replaces this one and is not added to it.
    info.SetLaunchTimeFromOffset(5);
    info.SetLaunchTimeFromOffset(c.offset);
    EXPECT_EQ((info.GetLaunchTime() - info.GetDropTime()).total_seconds(), c.seconds);
  }
}

// One record goes through the whole test, so each step starts from the date, time and launch
// offset that the steps before it left.
TEST(DropTimes, CalendarPartsKeepTheLaunchOffsetAndRefuseBadDates) {
  CProbeDropInformation info;
  // Without a date the year answers -1 and the text is a single space, not an empty string.
  EXPECT_EQ(info.GetDropYear(), -1);
  EXPECT_EQ(info.GetDropDateTimeText(), " ");
  info.SetDropTime(10, 0, 0);  // no date: nothing to set a time on
  EXPECT_TRUE(info.GetDropTime().is_not_a_date_time());
  info.SetDropDate(2019, 3, 5);
  info.SetDropTime(7, 8, 9);
  EXPECT_EQ(info.GetDropDateTimeText(), "2019/03/05 07:08:09");
  EXPECT_EQ(info.GetLaunchTime(), info.GetDropTime());
  info.SetLaunchTimeFromOffset(12.9);
  EXPECT_EQ(FormatTimeOfDayText(info.GetLaunchTime()), "07:08:21");
  // Setting a date puts the drop back at midnight, and the launch moves with it: 00:00:00 plus the
  // truncated 12 s gives 20200102000012.
  info.SetDropDate(2020, 1, 2);  // the launch keeps its 12 s
  EXPECT_EQ(FormatDateTimeDigits(info.GetLaunchTime()), "20200102000012");
  struct Case {
    int hours, minutes, seconds;
    const char* digits;
  };
  // The parts are added to midnight as a duration, so 25 hours runs on to 01:00 of the next day.
  // In a boost duration one negative part makes the whole negative: 1 hour and -30 minutes is
  // minus 1:30, not plus 0:30, which leads back to 22:30 of the day before.
  const Case times[] = {{25, 0, 0, "20200103010000"}, {1, -30, 0, "20200101223000"}};
  for (const Case& t : times) {
    // Setting the date first returns the drop to midnight, so a row does not build on the time of
    // the row before.
    info.SetDropDate(2020, 1, 2);
    info.SetDropTime(t.hours, t.minutes, t.seconds);
    EXPECT_EQ(FormatDateTimeDigits(info.GetDropTime()), t.digits);
  }

  struct Bad {
    unsigned short year, month, day;
    const char* message;
  };
  // The messages also fix the order of the tests: month 13 with day 40 is reported as a bad day,
  // so the day's range is looked at before the month's. 1900 is no leap year, being divisible by
  // 100 but not by 400.
  const Bad bad[] = {{2019, 2, 29, "Day of month is not valid for year"},
                     {1900, 2, 29, "Day of month is not valid for year"},
                     {2019, 13, 40, "Day of month value is out of range 1..31"},
                     {2019, 13, 1, "Month number is out of range 1..12"},
                     {1399, 1, 1, "Year is out of valid range: 1400..10000"},
                     {10001, 1, 1, "Year is out of valid range: 1400..10000"},
                     // 10000 passes the year test and meets the month's length (a leap year: 2, 29 is valid).
                     {10000, 2, 30, "Day of month is not valid for year"}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.message);
    // Kept to show that a refused date leaves the earlier drop time whole, with no part of it
    // replaced.
    const pt::ptime before = info.GetDropTime();
    try {
      info.SetDropDate(b.year, b.month, b.day);
      // Reached only when the bad date did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), b.message);
    }
    EXPECT_EQ(info.GetDropTime(), before);
  }
  // The year 10000 is a drop date like any other, although the date library's calendar stops at 9999.
  info.SetDropDate(10000, 2, 29);
  info.SetDropTime(23, 59, 59);
  EXPECT_EQ(info.GetDropYear(), 10000);
  EXPECT_EQ(info.GetDropMonth(), 2);
  EXPECT_EQ(info.GetDropDay(), 29);
  EXPECT_EQ(info.GetDropSeconds(), 59);
  EXPECT_EQ(info.GetDropDateText(), "10000/02/29");
  EXPECT_EQ(info.GetDropTimeOfDayText(), "23:59:59");
  EXPECT_EQ(FormatDateTimeDigits(info.GetDropTime()), "100000229235959");
  // 24 hours after midnight of 29 February must reach 1 March, so adding a duration has to work in
  // the year 10000 as well.
  info.SetDropTime(24, 0, 0);
  EXPECT_EQ(info.GetDropMonth(), 3);
  EXPECT_EQ(info.GetDropDay(), 1);
  // The lowest year allowed, the counterpart of the refused 1399.
  info.SetDropDate(1400, 1, 1);
  EXPECT_EQ(info.GetDropDateText(), "1400/01/01");
  EXPECT_EQ(info.GetDropYear(), 1400);
  info.SetDropDate(2000, 2, 29);
  EXPECT_EQ(info.GetDropDay(), 29);
}

// ---- Information record and stored drops

class CStoredDrop : public CProbeDropFile {
 public:
  // The file is never read: each getter answers a fixed value, and only the latitude is changed by
  // a test.
  void Read(CProgressDisplay&, const std::string&) override {}
  void WriteDebugDump(CProgressDisplay&, const std::string&) override {}
  std::string GetKindExtension() override { return ".edf"; }
  std::string GetKindDescription() override { return "stored"; }
  std::string GetProbeTypeName() override { return "T-7"; }
  // Makes the lengths count as feet, so the sea depth of 1000.0 must arrive in the drop as 304.8
  // m.
  bool UsesImperialUnits() override { return feet; }
  std::string GetFileName() override { return "C:\\data\\T7_00012.EDF"; }
  std::string GetSequenceNumber() override { return "00012"; }
  std::string GetProbeSerialNumber() override { return "998"; }
  std::string GetDeviceTypeName() override { return "ZR40"; }
  bool GetDropDate(std::uint32_t& y, std::uint32_t& m, std::uint32_t& d) override {
    y = 2019;
    m = 3;
    d = 14;
    return true;
  }
  bool GetDropTime(std::uint32_t& h, std::uint32_t& m, std::uint32_t& s) override {
    h = 7;
    m = 59;
    s = 2;
    return true;
  }
  // One field with the label Ship, the same label the test gives its drop beforehand, so the two
  // values compete.
  int GetInformationFieldCount() override { return 1; }
  std::string GetInformationFieldLabel(int) override { return "Ship"; }
  std::string GetInformationFieldValue(int) override { return "Stored"; }
  double GetLatitude() override { return latitude; }
  double GetLongitude() override { return 20.0; }
  double GetOceanDepth() override { return 1000.0; }
  // Missing on purpose: the conversion from feet must pass the invalid value through and not scale
  // it into a number that looks real.
  double GetDepthOffset() override { return InvalidValue; }
  bool feet = true;
  double latitude = 10.0;
};

// The first reason wins, and its message with it. A message that comes after terminal depth
// changes neither the reason 2 nor the empty text, and one that comes after an expired launch
// leaves "Launch Time Expired" standing.
TEST(ProbeDropInformation, TheFirstTerminationReasonStays) {
  using Step = void (*)(CProbeDropInformation&);
  // These lambdas capture nothing, which is what lets them convert to the plain function pointer
  // type Step.
  const Step noData = [](CProbeDropInformation& i) { i.SetTerminatedNoData(); };
  const Step terminalDepth = [](CProbeDropInformation& i) { i.SetTerminatedTerminalDepth(); };
  const Step maxDuration = [](CProbeDropInformation& i) { i.SetTerminatedMaxDuration(); };
  const Step byOperator = [](CProbeDropInformation& i) { i.SetTerminatedByOperator(); };
  const Step acquisition = [](CProbeDropInformation& i) { i.SetTerminatedAcquisitionError(); };
  const Step withMessage = [](CProbeDropInformation& i) { i.SetTerminatedWithMessage("unit lost"); };
  const Step launchExpired = [](CProbeDropInformation& i) { i.SetTerminatedLaunchTimeExpired(); };
  const struct {
    const char* what;
    std::vector<Step> steps;
    int reason;
    std::string message;
  } cases[] = {
      {"none", {}, 0, ""},
      {"no data", {noData}, 1, ""},
      {"terminal depth", {terminalDepth}, 2, ""},
      {"maximum duration", {maxDuration}, 3, ""},
      {"operator, then no data", {byOperator, noData}, 4, ""},
      {"acquisition error", {acquisition}, 5, ""},
      {"terminal depth, then a message", {terminalDepth, withMessage}, 2, ""},
      {"message, then launch expired", {withMessage, launchExpired}, 7, "unit lost"},
      {"launch expired, then a message", {launchExpired, withMessage}, 8, "Launch Time Expired"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new record for each case, since a reason once set would block the steps of the next one.
    CProbeDropInformation information;
    for (Step step : c.steps) step(information);
    EXPECT_EQ(information.GetTerminationReason(), c.reason);
    EXPECT_EQ(TerminationMessageOf(information), c.message);
  }
}

TEST(ProbeDropInformation, MemoLinesAndPositionLimits) {
  CProbeDropInformation information;
  information.SetMemoLines({"one", "", "three"});
  ASSERT_EQ(information.GetMemoLineCount(), 3);
  const struct {
    // Index 3 is the first past the end. An index out of range, negative ones included, answers an
    // empty text, just as the empty line at index 1 does.
    int index;
    std::string line;
  } lines[] = {{0, "one"}, {1, ""}, {2, "three"}, {3, ""}, {4, ""}, {-1, ""}};
  for (const auto& l : lines) EXPECT_EQ(information.GetMemoLine(l.index), l.line) << l.index;
  // Setting the lines replaces the earlier ones, so an empty list clears the memo.
  information.SetMemoLines({});
  EXPECT_EQ(information.GetMemoLineCount(), 0);

  // A position out of range is held at the limit and not wrapped: longitude 200 becomes 180, not
  // -160.
  information.SetPosition(95, 200);
  EXPECT_EQ(information.GetLatitude(), 90.0);
  EXPECT_EQ(information.GetLongitude(), 180.0);
  information.SetPositionAndDepth(-12.5, -33.25, 4100.0, 2.5);
  EXPECT_EQ(information.GetLatitude(), -12.5);
  EXPECT_EQ(information.GetLongitude(), -33.25);
  EXPECT_EQ(information.GetOceanDepth(), 4100.0);
  EXPECT_EQ(information.GetDepthOffset(), 2.5);
}

TEST(ProbeDropInformation, StoredDropsCopyTheirInformationAndTakeTheirDefaultName) {
  CProbeDropFile::CProgressDisplay progress;
  CDropRun run;
  CFakeDrop drop(&run.App(), *run.probe);
  // The drop already has a Ship field and a memo line before it takes the file's information. The
  // field must keep its own value and not be doubled by the file's, while the old memo must go.
  drop.information.GetCustomFields().AddField("Ship", "", "Kept");
  drop.information.AddMemoLine("old memo");
  CStoredDrop stored;
  stored.SetProgressDisplay(progress);
  drop.SetInformation(stored);
  EXPECT_EQ(drop.GetName(), "T7_00012.EDF");
  EXPECT_NEAR(drop.information.GetOceanDepth(), 304.8, 1e-6);
  EXPECT_TRUE(IsInvalidValue(drop.information.GetDepthOffset()));  // missing stays missing, in feet too
  EXPECT_EQ(drop.information.GetCustomFields().GetCount(), 1u);
  EXPECT_EQ(drop.information.GetCustomFields().GetValue(0), "Kept");
  EXPECT_EQ(drop.information.GetMemoLineCount(), 0);
  EXPECT_EQ(drop.information.GetDropDateTimeText(), "2019/03/14 07:59:02");
  EXPECT_EQ(drop.information.GetProbePartNumber(), "105");

  // A file without a latitude still gives its longitude and its sea depth; a new drop has no position.
  CFakeDrop noLatitude(&run.App(), *run.probe);
  EXPECT_TRUE(IsInvalidValue(noLatitude.information.GetLatitude()));
  EXPECT_TRUE(IsInvalidValue(noLatitude.information.GetLongitude()));
  EXPECT_TRUE(IsInvalidValue(noLatitude.information.GetOceanDepth()));
  // Only the latitude goes missing, so the longitude and the depth show that each value is taken
  // over by itself.
  stored.latitude = InvalidValue;
  stored.SetProgressDisplay(progress);
  noLatitude.SetInformation(stored);
  EXPECT_TRUE(IsInvalidValue(noLatitude.information.GetLatitude()));
  EXPECT_EQ(noLatitude.information.GetLongitude(), 20.0);
  EXPECT_NEAR(noLatitude.information.GetOceanDepth(), 304.8, 1e-6);

  // The file-name part, after the last separator of either platform; a name without one is taken whole.
  const struct {
    const char* fileName;
    const char* name;
  } cuts[] = {
      {"C:\\data\\T4_00012.EDF", "T4_00012.EDF"},
      {"A:T4_00013.EDF", "T4_00013.EDF"},
      {"/home/op/data/T4_00014.raw_xctd", "T4_00014.raw_xctd"},
      {"T4_00015.EDF", "T4_00015.EDF"},
  };
  // A colon counts as a separator too, so A:T4_00013.EDF loses its drive letter. The last dot
  // plays no part in the cut, and the extension stays in the name.
  for (const auto& c : cuts) {
    CFakeDrop named(&run.App(), *run.probe);
    named.information.SetFileName(c.fileName);
    EXPECT_EQ(named.GetDefaultName(), c.name) << c.fileName;
  }

  // Without file name and serial number: the type name and the current UTC time.
  CFakeDrop unnamed(&run.App(), *run.probe);
  // The time in the name comes from the clock and not from the drop, which has no date here; the
  // expected text needs that clock to stand at 7 March 2024 14:25:09 UTC.
  EXPECT_EQ(unnamed.GetDefaultName(), "XBT T-7 Probe Drop 20240307142509");
}

TEST(ProbeDropInformation, StoredDropAttributes) {
  CDropRun run;
  CFakeDrop drop(&run.App(), *run.probe);
  auto intOf = [&](int id) {
    // A start value that no attribute is expected to answer, so an unknown id shows itself by
    // leaving it in place, as 999 does below.
    int value = -77;
    drop.GetAttributeInt(id, &value);
    return value;
  };
  EXPECT_EQ(intOf(ProbeDropAttribute::AcquisitionStatus), 5);
  for (int id = 1011; id <= 1016; ++id) EXPECT_EQ(intOf(id), -1) << id;
  EXPECT_EQ(intOf(999), -77);
  struct Phase {
    int phase;
    int state;
  };
  // Waiting for data, launched, or else ended: a stored drop whose launch was never confirmed is no drop in
  // progress.
  for (const Phase& p : {Phase{0, 1301}, Phase{1, 1301}, Phase{2, 1309}, Phase{3, 1302}, Phase{4, 1309}}) {
    // Set directly on the fake processing, whose answers about waiting, launched and terminated
    // are all derived from this one field.
    drop.processing.phase = p.phase;
    EXPECT_EQ(intOf(1300), p.state) << p.phase;
  }
  std::string text = "untouched";
  // An unknown id leaves the caller's string alone. A known one without a value overwrites it: the
  // missing drop time gives one space, and a custom field index past the end gives an empty text.
  drop.GetAttributeString(999, &text);
  EXPECT_EQ(text, "untouched");
  drop.GetAttributeString(ProbeDropAttribute::DropDateTime, &text);
  EXPECT_EQ(text, " ");
  drop.GetIndexedAttributeString(ProbeDropAttribute::CustomFieldName, 0, &text);
  EXPECT_EQ(text, "");
  drop.information.SetThermistorSerialNumber("TH-9");
  drop.GetAttributeString(1208, &text);
  EXPECT_EQ(text, "TH-9");
  double depth = 0.0;
  drop.GetAttributeDouble(ProbeDropAttribute::TerminalDepth, &depth);
  EXPECT_EQ(depth, 760.0);
  struct Kind {
    int id;
    bool expected;
  };
  for (const Kind& k : {Kind{2000, false}, Kind{2004, false}, Kind{2100, false}, Kind{2118, false}}) {
    // Starts as true, so the expected false can only come from the call.
    bool value = true;
    drop.GetAttributeBool(k.id, &value);
    EXPECT_EQ(value, k.expected) << k.id;
  }
  for (int untouched : {2005, 2116, 2117}) {
    bool value = true;
    drop.GetAttributeBool(untouched, &value);
    EXPECT_TRUE(value) << untouched;
  }
  // Errors are thrown as a shared pointer to the base class, so that pointer type is what has to
  // be caught, not CError itself.
  EXPECT_THROW(drop.Start(true), std::shared_ptr<CError>);
  // On a stored drop this has no effect: the termination reason stays unset.
  drop.TerminateByOperator();
  EXPECT_EQ(drop.information.GetTerminationReason(), TerminationNone);
}

TEST(FrequencyRawRecord, PowersInDecibelsAndMissingValues) {
  struct Case {
    double power;
    double reference;
    double decibels;  // the invalid value where none can be given
  };
  // The value is ten times the decimal logarithm of power over reference, so 20.0 against 2.0
  // gives 10 dB. A power of 1e-15 is still converted and 9e-16 is not; a reference of zero or a
  // missing power gives the invalid value instead of an infinity or a number computed from the
  // marker.
  const Case cases[] = {{2.0, 2.0, 0.0},   {20.0, 2.0, 10.0},          {1e-15, 1e-15, 0.0},
                        {9e-16, 1.0, InvalidValue}, {1.0, 0.0, InvalidValue}, {InvalidValue, 1.0, InvalidValue}};
  for (const Case& c : cases) {
    // Input and signal power get the same value, so one expected figure serves both getters.
    const CFrequencyRawRecord record(1500.0, c.power, c.power, 0, 0);
    EXPECT_EQ(record.GetInputPower(c.reference), c.decibels) << c.power << " " << c.reference;
    EXPECT_EQ(record.GetSignalPower(c.reference), c.decibels);
  }
  // A default record must read as missing, not as zeros: the invalid value for its measurements
  // and -1 for the word.
  const CFrequencyRawRecord empty;
  EXPECT_TRUE(IsInvalidValue(empty.GetFrequency()));
  EXPECT_TRUE(IsInvalidValue(empty.GetInputPower(1.0)));
  EXPECT_EQ(empty.GetWord7(), -1);
}

}  // namespace
