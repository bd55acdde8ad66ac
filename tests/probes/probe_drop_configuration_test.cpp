/*
 * Checks the settings of a probe drop: defaults, setters, copying, the record form, the edit
 * dialog and the texts of the drop errors. Each configuration is built on the application of a
 * CTestRun, which is declared first because the configuration takes its default probe name from
 * there and the tests reach the global configuration through the run's manager. For the record
 * tests, Bytes gives the stream of a configuration, Records splits it into pairs of key and
 * payload, and ReadInto loads it back. FillAll and ExpectSameSettings serve both the copying and
 * the round trip tests, so a new setting needs a line in both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "framework/veruduvizez_errors.h"
#include "framework/framework_fakes.h"
#include "probe_drop_configuration_fakes.h"
#include "probes/probe_drop_errors.h"

using namespace drop_config_test;

namespace {

TEST(ProbeDropConfiguration, NewConfigurationHasTheDefaults) {
  CTestRun run;
  CProbeDropConfiguration configuration(&run.application);
  EXPECT_EQ(configuration.GetProbeConfigurationName(), "T-7");
  EXPECT_EQ(configuration.GetDeviceName(), "");
  EXPECT_EQ(configuration.GetOperatorName(), "");
  EXPECT_EQ(configuration.GetProbeSerialNumber(), "");
  EXPECT_EQ(configuration.GetMemoLineCount(), 0u);
  EXPECT_FALSE(configuration.UsesLaunchLocationEntry());
  EXPECT_FALSE(configuration.UsesDeploymentLocationEntry());
  EXPECT_FALSE(configuration.UsesDefaultLocationEntry());
  EXPECT_TRUE(configuration.ShowsGraphicalDisplay());
  EXPECT_TRUE(configuration.ShowsTabularDisplay());
  EXPECT_TRUE(configuration.ShowsInformation());
  EXPECT_FALSE(configuration.UsesSecondDisplayUnits());
  EXPECT_FALSE(configuration.UsesSecondDataFormat());
  EXPECT_EQ(configuration.GetDefaultLatitude(), 0.0);
  EXPECT_EQ(configuration.GetDefaultLongitude(), 0.0);
  EXPECT_EQ(configuration.GetDefaultOceanDepth(), 0.0);
  EXPECT_TRUE(configuration.IsInteractive());
  EXPECT_EQ(configuration.GetName(), "");
  EXPECT_EQ(configuration.GetTypeName(), "Probe Drop Configuration");
  EXPECT_EQ(configuration.GetDefaultName(), "Probe Drop Configuration");
  EXPECT_EQ(configuration.GetFileExtension(), ".probedropconfig");
  EXPECT_EQ(CProbeDropConfiguration::ElementTypeId(), 10000);
}

// SetDefaults does not give the state of a new object. The name, the operator, the serial number
// and the interactive flag survive it, and the other settings changed here go back. Everything is
// moved off its default first, so that both a missing and an unwanted reset show up.
TEST(ProbeDropConfiguration, SetDefaultsKeepsOperatorSerialNameAndInteractiveFlag) {
  CTestRun run;
  CProbeDropConfiguration configuration(&run.application);
  configuration.SetName("Mine");
  configuration.SetOperatorName("Ann");
  configuration.SetProbeSerialNumber("1234");
  configuration.SetInteractive(false);
  configuration.SetDeviceName("Unit");
  configuration.AddMemoLine("line");
  configuration.SetDefaultLocationEntry(true);
  configuration.SetShowTabularDisplay(false);
  configuration.UseSecondDisplayUnits();
  configuration.UseSecondDataFormat();
  configuration.SetDefaultLatitude(12.5);
  // Changed only after the construction, so XSV-01 can appear only if SetDefaults asks the
  // application again. A name remembered by the constructor would still be T-7.
  run.application.defaultProbe = "XSV-01";
  configuration.SetDefaults();
  EXPECT_EQ(configuration.GetProbeConfigurationName(), "XSV-01");
  EXPECT_EQ(configuration.GetDeviceName(), "");
  EXPECT_EQ(configuration.GetMemoLineCount(), 0u);
  EXPECT_FALSE(configuration.UsesDefaultLocationEntry());
  EXPECT_TRUE(configuration.ShowsTabularDisplay());
  EXPECT_FALSE(configuration.UsesSecondDisplayUnits());
  EXPECT_FALSE(configuration.UsesSecondDataFormat());
  EXPECT_EQ(configuration.GetDefaultLatitude(), 0.0);
  EXPECT_EQ(configuration.GetName(), "Mine");
  EXPECT_EQ(configuration.GetOperatorName(), "Ann");
  EXPECT_EQ(configuration.GetProbeSerialNumber(), "1234");
  EXPECT_FALSE(configuration.IsInteractive());
}

// The type name is the stem, and the separator is added only together with a probe name, so an
// empty one leaves no trailing dash. The slash in T5/20 passes through unchanged.
TEST(ProbeDropConfiguration, NameFromProbeConfiguration) {
  CTestRun run;
  const struct {
    const char* probe;
    const char* name;
  } cases[] = {{"", "Probe Drop Configuration"},
               {"T-7", "Probe Drop Configuration - T-7"},
               {"T5/20", "Probe Drop Configuration - T5/20"}};
  for (const auto& c : cases) {
    CProbeDropConfiguration configuration(&run.application);
    configuration.SetProbeConfigurationName(c.probe);
    configuration.SetNameFromProbeConfiguration();
    EXPECT_EQ(configuration.GetName(), c.name) << c.probe;
  }
}

// The limits themselves are allowed, and a value outside is dropped, not clamped: 90.5 leaves the
// latitude at 1.5 but becomes the longitude, and 180.5 changes neither. NaN has to be refused too.
// It compares false with everything, so a check that only rejects values below or above the limits
// would let it in.
TEST(ProbeDropConfiguration, LocationSettersKeepTheOldValueOutsideTheirRange) {
  CTestRun run;
  const struct {
    double value;
    bool latitudeTaken;
    bool longitudeTaken;
  } cases[] = {{90.0, true, true},     {-90.0, true, true},    {90.5, false, true},  {-90.5, false, true},
               {180.0, false, true},   {-180.0, false, true},  {-180.5, false, false}, {180.5, false, false},
               {0.25, true, true},     {std::nan(""), false, false}};
  for (const auto& c : cases) {
    CProbeDropConfiguration configuration(&run.application);
    // The start values are valid and not zero, so a kept value can be told from a fall back to the
    // default of 0.0.
    configuration.SetDefaultLatitude(1.5);
    configuration.SetDefaultLongitude(2.5);
    configuration.SetDefaultLatitude(c.value);
    configuration.SetDefaultLongitude(c.value);
    EXPECT_EQ(configuration.GetDefaultLatitude(), c.latitudeTaken ? c.value : 1.5) << c.value;
    EXPECT_EQ(configuration.GetDefaultLongitude(), c.longitudeTaken ? c.value : 2.5) << c.value;
  }
  CProbeDropConfiguration configuration(&run.application);
  // The depth has no range check, unlike the two coordinates: even a large negative number is
  // stored as given.
  configuration.SetDefaultOceanDepth(-12345.0);
  EXPECT_EQ(configuration.GetDefaultOceanDepth(), -12345.0);
}

TEST(ProbeDropConfiguration, MemoLinesKeepTheirOrder) {
  CTestRun run;
  CProbeDropConfiguration configuration(&run.application);
  // The empty line in the middle has to count. If it were dropped, the count would be 2 and
  // "third" would move to index 1.
  for (const char* line : {"first", "", "third"}) configuration.AddMemoLine(line);
  ASSERT_EQ(configuration.GetMemoLineCount(), 3u);
  EXPECT_EQ(configuration.GetMemoLine(0), "first");
  EXPECT_EQ(configuration.GetMemoLine(1), "");
  EXPECT_EQ(configuration.GetMemoLine(2), "third");
  configuration.ClearMemo();
  EXPECT_EQ(configuration.GetMemoLineCount(), 0u);
}

// A configuration whose every setting differs from the defaults.
void FillAll(CProbeDropConfiguration& configuration) {
  configuration.SetName("Coastal");
  configuration.SetProbeConfigurationName("XBT T-4");
  configuration.SetDeviceName("Unit 7");
  // The byte 0xB0 is outside ASCII, so it shows whether copies and records carry texts as plain
  // bytes, without a conversion.
  configuration.SetOperatorName("Ann \xB0");
  configuration.SetProbeSerialNumber("SN 99");
  // Memo lines are appended, so a configuration that already had some would keep them ahead of
  // these two. The callers pass configurations without memo lines and rely on exactly "one" and
  // "two".
  configuration.AddMemoLine("one");
  configuration.AddMemoLine("two");
  configuration.SetLaunchLocationEntry(true);
  configuration.SetShowGraphicalDisplay(false);
  configuration.SetShowInformation(false);
  configuration.UseSecondDataFormat();
  configuration.UseSecondDisplayUnits();
  configuration.SetDefaultLatitude(-45.25);
  configuration.SetDefaultLongitude(170.5);
  configuration.SetDefaultOceanDepth(4000.0);
  configuration.SetInteractive(false);
}

// Compares what both a copy and a stored file have to carry over. The name, the interactive flag,
// the application and the id are left to the callers, because the rules differ: Assign takes the
// interactive flag, for example, while the records do not hold it. Doubles are compared exactly,
// since neither way does arithmetic on them.
void ExpectSameSettings(const CProbeDropConfiguration& a, const CProbeDropConfiguration& b) {
  EXPECT_EQ(a.GetProbeConfigurationName(), b.GetProbeConfigurationName());
  EXPECT_EQ(a.GetDeviceName(), b.GetDeviceName());
  EXPECT_EQ(a.GetOperatorName(), b.GetOperatorName());
  EXPECT_EQ(a.GetProbeSerialNumber(), b.GetProbeSerialNumber());
  EXPECT_EQ(a.GetMemoLines(), b.GetMemoLines());
  EXPECT_EQ(a.UsesLaunchLocationEntry(), b.UsesLaunchLocationEntry());
  EXPECT_EQ(a.UsesDeploymentLocationEntry(), b.UsesDeploymentLocationEntry());
  EXPECT_EQ(a.UsesDefaultLocationEntry(), b.UsesDefaultLocationEntry());
  EXPECT_EQ(a.ShowsGraphicalDisplay(), b.ShowsGraphicalDisplay());
  EXPECT_EQ(a.ShowsTabularDisplay(), b.ShowsTabularDisplay());
  EXPECT_EQ(a.ShowsInformation(), b.ShowsInformation());
  EXPECT_EQ(a.UsesSecondDataFormat(), b.UsesSecondDataFormat());
  EXPECT_EQ(a.UsesSecondDisplayUnits(), b.UsesSecondDisplayUnits());
  EXPECT_EQ(a.GetDefaultLatitude(), b.GetDefaultLatitude());
  EXPECT_EQ(a.GetDefaultLongitude(), b.GetDefaultLongitude());
  EXPECT_EQ(a.GetDefaultOceanDepth(), b.GetDefaultOceanDepth());
}

TEST(ProbeDropConfiguration, AssignAndCopyTakeEverySettingButTheApplication) {
  CTestRun run, other;
  CProbeDropConfiguration source(&run.application);
  FillAll(source);
  CProbeDropConfiguration target(&other.application);
  // Assign has to replace the memo, while reading records adds to it. If this line survived, the
  // target would have three lines against the two of the source.
  target.AddMemoLine("replaced");
  target.Assign(source);
  ExpectSameSettings(target, source);
  EXPECT_EQ(target.GetName(), "Coastal");
  EXPECT_FALSE(target.IsInteractive());
  // The target stays with its own application. CreateCopy below has no target to ask and hands on
  // the application of the source.
  EXPECT_EQ(target.GetApplication(), &other.application);

  std::shared_ptr<CProbeDropConfiguration> copy = source.CreateCopy();
  ExpectSameSettings(*copy, source);
  EXPECT_FALSE(copy->IsInteractive());
  EXPECT_EQ(copy->GetApplication(), &run.application);
  // A copy is an element of its own: it shares the settings but gets a new id, so ids cannot be
  // used to match a copy with its source.
  EXPECT_NE(copy->GetId(), source.GetId());

  // The copying constructor does not run the defaults: an empty probe configuration name stays empty.
  source.SetProbeConfigurationName("");
  // If this constructor ran the defaults, the name would come back as T-7, the default of the
  // application.
  EXPECT_EQ(CProbeDropConfiguration(&run.application, source).GetProbeConfigurationName(), "");
}

// ApplyGlobalSettings divides the settings in two. The name, the probe, the device and the
// interactive flag belong to the chosen configuration and stay; the memo, operator, serial number,
// entry and display flags, units, format and default location come from the global one.
TEST(ProbeDropConfiguration, GlobalSettingsReplaceTheCommonOnesOnly) {
  CTestRun run;
  CProbeDropConfiguration& global = run.Manager().GetGlobalConfiguration();
  FillAll(global);
  // FillAll has switched this off. Switching it on gives the global and the chosen configuration
  // opposite values, so a flag copied by mistake would be seen below.
  global.SetInteractive(true);
  CProbeDropConfiguration chosen(&run.application);
  chosen.SetName("Chosen");
  chosen.SetProbeConfigurationName("XSV-01");
  chosen.SetDeviceName("Unit 2");
  chosen.SetInteractive(false);
  chosen.AddMemoLine("own line");
  chosen.ApplyGlobalSettings();
  EXPECT_EQ(chosen.GetName(), "Chosen");
  EXPECT_EQ(chosen.GetProbeConfigurationName(), "XSV-01");
  EXPECT_EQ(chosen.GetDeviceName(), "Unit 2");
  EXPECT_FALSE(chosen.IsInteractive());
  // The memo is replaced as a whole: "own line" is gone, not kept ahead of the global lines.
  EXPECT_EQ(chosen.GetMemoLines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(chosen.GetOperatorName(), global.GetOperatorName());
  EXPECT_EQ(chosen.GetProbeSerialNumber(), "SN 99");
  EXPECT_TRUE(chosen.UsesLaunchLocationEntry());
  EXPECT_FALSE(chosen.ShowsGraphicalDisplay());
  EXPECT_TRUE(chosen.ShowsTabularDisplay());
  EXPECT_FALSE(chosen.ShowsInformation());
  EXPECT_TRUE(chosen.UsesSecondDataFormat());
  EXPECT_TRUE(chosen.UsesSecondDisplayUnits());
  EXPECT_EQ(chosen.GetDefaultLatitude(), -45.25);
  EXPECT_EQ(chosen.GetDefaultLongitude(), 170.5);
  EXPECT_EQ(chosen.GetDefaultOceanDepth(), 4000.0);
}

// ---- Records

TEST(ProbeDropConfigurationRecords, FifteenRecordsInOrderThenOneMemoRecordPerLine) {
  CTestRun run;
  CProbeDropConfiguration configuration(&run.application);
  // The default T-7 would make the first record 3 bytes longer. With an empty name all four texts
  // are bare headers, which the size sum below relies on.
  configuration.SetProbeConfigurationName("");
  const std::string empty = Bytes(configuration);
  auto records = Records(empty);
  // Six records, led by the element name, come before the fifteen of the configuration: 6 + 15 =
  // 21. That is why the keys below are looked up from index 6.
  ASSERT_EQ(records.size(), 21u);
  EXPECT_EQ(records[0].first, "SYSELMNTNM");
  const char* const keys[] = {"PDRPCFGPRB", "PDRPCFGDAQ", "PDRPCFGDON", "PDRPCFGDSN", "PDRPCFGGRA",
                              "PDRPCFGTAB", "PDRPCFGINF", "PDRPCFGLOC", "PDRPDEPLOY", "PDRPCFGDLC",
                              "PDRPCFGDLT", "PDRPCFGDLG", "PDRPCFGDOD", "PDRPCFGDUN", "PDRPCFGDFT"};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(records[6 + i].first, keys[i]);
  // Four empty texts, six flags, three doubles and two bytes: 4 x 19 + 6 x 20 + 3 x 27 + 2 x 20.
  std::size_t ownStart = empty.find("<TNX>PDRPCFGPRB");
  // A record header takes 19 bytes: 5 for the <TNX> mark, 10 for the key and 4 for the length. An
  // empty text is therefore 19 bytes, a flag 20 and a double 27, and 76 + 120 + 81 + 40 gives 317.
  // The count starts at the first own record, so the size of the six before it does not matter.
  EXPECT_EQ(empty.size() - ownStart, 317u);
  // A flag record byte for byte.
  EXPECT_NE(empty.find(std::string("<TNX>PDRPCFGGRA\x01\x00\x00\x00\x01", 20)), std::string::npos);

  configuration.AddMemoLine("first");
  configuration.AddMemoLine("second");
  records = Records(Bytes(configuration));
  // No record holds the number of memo lines; each line simply adds one record at the end, so 21 +
  // 2 = 23.
  ASSERT_EQ(records.size(), 23u);
  EXPECT_EQ(records[21], std::make_pair(std::string("PDRPCFGMEM"), std::string("first")));
  EXPECT_EQ(records[22], std::make_pair(std::string("PDRPCFGMEM"), std::string("second")));
}

TEST(ProbeDropConfigurationRecords, RoundTripAndMemoLinesAreAdded) {
  CTestRun run;
  CProbeDropConfiguration source(&run.application);
  FillAll(source);
  source.AddMemoLine("three");
  // Of the three location entries FillAll turns on only the one for the launch. This gives the
  // deployment record something other than its default to carry.
  source.SetDeploymentLocationEntry(true);
  const std::string bytes = Bytes(source);

  CProbeDropConfiguration fresh(&run.application);
  ReadInto(fresh, bytes);
  ExpectSameSettings(fresh, source);
  EXPECT_EQ(fresh.GetName(), "Coastal");
  EXPECT_TRUE(fresh.LastLoadSucceeded());
  // Not stored.
  EXPECT_TRUE(fresh.IsInteractive());

  // Other settings are overwritten by their records, but memo records append to what is there. To
  // load into a used configuration and end up with the stored memo alone, call ClearMemo first.
  CProbeDropConfiguration withMemo(&run.application);
  withMemo.AddMemoLine("kept");
  ReadInto(withMemo, bytes);
  EXPECT_EQ(withMemo.GetMemoLines(), (std::vector<std::string>{"kept", "one", "two", "three"}));
}

// Reading does not go through the setters: it stores what a record holds, and a setting without a
// record keeps the value it had. Each case starts with a name record, so the check for "Stored"
// also shows that odd records behind it do not undo what was read before.
TEST(ProbeDropConfigurationRecords, ReadingTakesWhatIsThereAsItIs) {
  CTestRun run;
  const std::string name = Record("SYSELMNTNM", "Stored");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"missing unit and graphical flag", name + Record("PDRPCFGPRB", "P")},
      {"latitude beyond the setter's range", name + Record("PDRPCFGDLT", DoubleBytes(123.0))},
      {"flag byte 2", name + Record("PDRPCFGTAB", std::string(1, '\x02'))},
      {"later record wins", name + Record("PDRPCFGDAQ", "A") + Record("PDRPCFGDAQ", "B")},
      {"unknown key", name + Record("PDRPCFGXXX", "junk") + Record("PDRPCFGDAQ", "B")},
      {"text holding a record", name + Record("PDRPCFGDON", Record("PDRPCFGDAQ", "forged"))},
      {"cut short", name + Record("PDRPCFGDLG", DoubleBytes(10.0)) + Record("PDRPCFGDLT", "\x01\x02")},
  };
  for (const auto& c : cases) {
    CProbeDropConfiguration configuration(&run.application);
    ReadInto(configuration, c.bytes);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(configuration.GetName(), "Stored");
    const std::string what = c.what;
    if (what == "missing unit and graphical flag") {
      EXPECT_EQ(configuration.GetProbeConfigurationName(), "P");
      EXPECT_EQ(configuration.GetDeviceName(), "");
      EXPECT_TRUE(configuration.ShowsGraphicalDisplay());
    } else if (what == "latitude beyond the setter's range") {
      // SetDefaultLatitude would have refused 123.0 and kept 0.0. After a load the latitude can
      // therefore lie outside the range that the setter keeps.
      EXPECT_EQ(configuration.GetDefaultLatitude(), 123.0);
    } else if (what == "flag byte 2") {
      // A set flag is written as 1, and the value 2 does not count as set, so a test for "not
      // zero" would give another answer here.
      EXPECT_FALSE(configuration.ShowsTabularDisplay());
      // The byte stays as read and is written back unchanged.
      EXPECT_NE(Bytes(configuration).find(std::string("PDRPCFGTAB\x01\x00\x00\x00\x02", 15)), std::string::npos);
    } else if (what == "later record wins" || what == "unknown key") {
      // In the unknown key case the reader steps over the 4 bytes of "junk" by their length and
      // goes on with the next record.
      EXPECT_EQ(configuration.GetDeviceName(), "B");
    } else if (what == "text holding a record") {
      EXPECT_EQ(configuration.GetDeviceName(), "");
      // The payload is taken by its length, here 19 + 6 = 25 bytes, and is not searched for marks.
      // Otherwise the inner record would set the device name.
      EXPECT_EQ(configuration.GetOperatorName(), Record("PDRPCFGDAQ", "forged"));
    } else if (what == "cut short") {
      EXPECT_EQ(configuration.GetDefaultLongitude(), 10.0);
      // Two bytes cannot fill a double, so the latitude keeps its default, while the longitude
      // read before it stays.
      EXPECT_EQ(configuration.GetDefaultLatitude(), 0.0);
    }
  }
}

// Drives the memo reader directly, so that the payload and the claimed length can disagree. The
// reader works on the caller's vector through a pointer, so the vector has to outlive it. One call
// adds exactly one line, even for a length of 0.
TEST(ProbeDropConfigurationRecords, MemoReaderAppendsOneLinePerRecord) {
  const struct {
    const char* what;
    std::string payload;
    std::uint32_t length;
    std::string line;
  } cases[] = {
      {"whole line", "Line one", 8, "Line one"},
      {"empty line", "", 0, ""},
      {"bytes beyond the record stay unread", "AB and more", 2, "AB"},
      // A damaged length field: only the bytes that are there, not a buffer of that size.
      {"length beyond the stream", "abc", 0xFFFFFFF0u, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines{"kept"};
    CMemoFileReader reader(&lines);
    EXPECT_EQ(reader.GetKey(), "PDRPCFGMEM");
    std::istringstream stream(c.payload);
    reader.Read(stream, c.length);
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", c.line}));
  }
}

// ---- Edit dialog

TEST(ProbeDropConfiguration, EditWithDialogAssignsTheWorkingCopyOnlyOnOK) {
  CTestRun run;
  CProbeDropConfiguration configuration(&run.application);
  configuration.SetName("Edited");
  // Without screens nothing is shown.
  EXPECT_FALSE(configuration.Configure());
  {
    // Creating the scripted screens makes them the current ones, and the end of this block removes
    // them again, as the last check of the test shows. The dialog calls have to stay inside the
    // block.
    CScriptedScreens screens;
    screens.answer = false;
    EXPECT_FALSE(CProbeDropConfiguration::EditWithDialog(&configuration, &run.application));
    EXPECT_EQ(configuration.GetProbeConfigurationName(), "T-7");
    EXPECT_EQ(configuration.GetDeviceName(), "");
    screens.answer = true;
    EXPECT_TRUE(configuration.Configure());
    // The test itself sets neither T-5 nor "Unit 7": both come from the scripted screens and
    // arrive only through the accepted working copy. The name, which the screens leave alone,
    // survives the assignment.
    EXPECT_EQ(configuration.GetProbeConfigurationName(), "T-5");
    EXPECT_EQ(configuration.GetDeviceName(), "Unit 7");
    EXPECT_EQ(configuration.GetName(), "Edited");
  }
  EXPECT_EQ(GetProbeDropConfigurationScreens(), nullptr);
}

// ---- Drop errors

TEST(ProbeDropErrors, TextsAsTheOperatorSeesThem) {
  // Every line ends with a blank, so that the lines of wrapped errors can follow each other
  // without a separator. An empty device name therefore leaves two blanks at the end, one after
  // the colon and one closing the line.
  EXPECT_EQ(GetErrorText(CProbeDropAlreadyStartedError()), "the probe drop is already started ");
  EXPECT_EQ(GetErrorText(CProbeDropNotImplementedError()), "this probe drop functionality is not implemented ");
  EXPECT_EQ(GetErrorText(CProbeDropDeviceNotFoundError("Unit 7")), "probe device not found; device name: Unit 7 ");
  EXPECT_EQ(GetErrorText(CProbeDropDeviceNotFoundError("")), "probe device not found; device name:  ");
}

TEST(ProbeDropErrors, CopiesAndWrappersKeepTheLineOnce) {
  CProbeDropDeviceNotFoundError original("Unit 7");
  CProbeDropDeviceNotFoundError copy(original);
  EXPECT_EQ(GetErrorText(copy), "probe device not found; device name: Unit 7 ");
  // The wrapper takes over the text of the inner error first and puts its own line behind it, so
  // the cause is read before the consequence.
  EXPECT_EQ(GetErrorText(VerudUvizez::CProbeDropNotStartedError(copy)),
            "probe device not found; device name: Unit 7 the probe drop failed to start ");
  CProbeDropAlreadyStartedError started;
  CProbeDropAlreadyStartedError startedCopy(started);
  EXPECT_EQ(GetErrorText(startedCopy), "the probe drop is already started ");
  CProbeDropNotImplementedError missing;
  CProbeDropNotImplementedError missingCopy(missing);
  EXPECT_EQ(GetErrorText(missingCopy), "this probe drop functionality is not implemented ");
  // Starts with a text of its own, so that the assignment can be seen to replace the line and not
  // to add a second one.
  CProbeDropDeviceNotFoundError assigned("Unit 1");
  EXPECT_EQ(GetErrorText(assigned), "probe device not found; device name: Unit 1 ");
  assigned = original;
  EXPECT_EQ(GetErrorText(assigned), "probe device not found; device name: Unit 7 ");
  try {
    // What is thrown is a shared pointer to the base CError. The handler has to name exactly that
    // type, because a shared pointer to a derived error is not converted when handlers are
    // matched.
    ThrowError<CProbeDropDeviceNotFoundError>("Unit 9");
  } catch (const std::shared_ptr<CError>& error) {
    EXPECT_EQ(GetErrorText(*error), "probe device not found; device name: Unit 9 ");
  }
}

}  // namespace
