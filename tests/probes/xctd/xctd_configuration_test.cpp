// XCTD probe configurations: the three coefficient tiers, ranges, settings files, EEPROM coefficients and
// the five models.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "dropfiles/probe_drop_file.h"
#include "foundation/file_filter.h"
#include "probes/probe_drop_information.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"
#include "probes/xctd/probe_xctdtsk_drop.h"
#include "probes/xctd/probe_xctdtsk_eeprom.h"
#include "xctd_test_support.h"

using namespace xctd_test;

namespace {

// Sends values into XCTD configurations by each route the tests use (setters, editor, settings
// stream, EEPROM image, stored drop file) and asks the getters which value then counts. Written
// and ReadInto pass a configuration through a byte string, while DoubleRecord and U32Record build
// records by hand, so the format is checked without relying on WriteTo. Order matters inside the
// tests: a refused or absent value is recognised by the earlier value still being there. The
// configurations are local to their tests, but the editor hooks are class-wide and must be cleared
// after use.
std::string Written(CXCTDTSKProbeConfiguration& c) {
  std::ostringstream out(std::ios::binary);
  c.WriteTo(out);
  return out.str();
}
// Reads on top of what the configuration already holds, so a test can give a used configuration a
// partial file and see which values stay. The stream's state is not checked here; a failed read
// would show only through the values.
void ReadInto(CXCTDTSKProbeConfiguration& c, const std::string& bytes) {
  std::istringstream in(bytes, std::ios::binary);
  c.ReadFrom(in);
}
// A tagged double record built by hand: "<TNX>", the key, length 8, the value's bytes little-endian.
std::string DoubleRecord(const char* key, double v) {
  // The explicit count 4 is needed because the length field contains zero bytes: built from a
  // plain C string, it would end at the first one. With a ten-character key a whole record is 5 +
  // 10 + 4 + 8 = 27 bytes.
  std::string r = std::string("<TNX>") + key + std::string("\x08\0\0\0", 4);
  unsigned char b[8];
  // Copies the bytes in the host's order, so the result has the file's little-endian order on a
  // little-endian host.
  std::memcpy(b, &v, 8);
  for (unsigned char x : b) r += static_cast<char>(x);
  return r;
}
// The 32-bit counterpart of DoubleRecord: same tag and key, but length 4, which makes 23 bytes
// with a ten-character key.
std::string U32Record(const char* key, std::uint32_t v) {
  std::string r = std::string("<TNX>") + key + std::string("\x04\0\0\0", 4);
  // Shifting takes the lowest byte first whatever the host's byte order: 250 gives FA 00 00 00.
  for (int i = 0; i < 4; ++i) r += static_cast<char>((v >> (8 * i)) & 0xFF);
  return r;
}

// Checks a prototype of each model against a table of literals, so a changed name, extension or
// type id fails here even if the code that uses it stays consistent with itself.
TEST(XCTDModels, IdentityDepthsAndFallRates) {
  struct Row {
    const XCTDTSKModel* model;
    const char* element;
    const char* type;
    const char* shortName;
    const char* extension;
    const char* prefix;
    int typeId;
    double terminalDepth;
    // Whether the model also claims ".raw_xctd" files; if so it adds a second element to the file
    // filter, beside the one for its own extension.
    bool rawFiles;
  };
  const Row rows[] = {
      {&XCTDTSKModels::XCTD01, "XCTD-01", "XCTD-01 TSK", "XCTD-01", ".probe_xctd01", "C3_", 111, 1000, true},
      {&XCTDTSKModels::TestDevice, "XCTD-01 (Test Device)", "XCTD-01 Test Device", "XCTD-01 (Test Device)",
       ".probe_xctdtestdevice", "TS_", 112, 1000, true},
      {&XCTDTSKModels::XCTD01Air, "AXCTD-01 (Air-launched)", "AXCTD-01 TSK Air-launched", "AXCTD", ".probe_xctd01air",
       "AC_", 122, 1000, false},
      {&XCTDTSKModels::XCTD02, "XCTD-02", "XCTD-02 TSK", "XCTD-02", ".probe_xctd02", "C4_", 113, 1850, false},
      {&XCTDTSKModels::XCTD03, "XCTD-03", "XCTD-03 TSK", "XCTD-03", ".probe_xctd03", "C5_", 123, 1000, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.element);
    auto c = NewXCTDTSKPrototype(*r.model);
    EXPECT_EQ(c->GetName(), r.element);
    EXPECT_EQ(c->GetTypeName(), r.type);
    EXPECT_EQ(c->GetShortProbeName(), r.shortName);
    EXPECT_EQ(c->GetProbeFileExtension(), r.extension);
    EXPECT_EQ(c->GetFileExtension(), r.extension);
    EXPECT_EQ(c->GetFileNamePrefix(), r.prefix);
    EXPECT_EQ(c->GetProbeTypeId(), r.typeId);
    EXPECT_EQ(c->GetNameWithPartNumber(), std::string(r.type) + " (part number " + c->GetPartNumber() + ")");
    // A drop's information takes the type name and the bare part number.
    CProbeDropInformation information;
    information.SetProbeType(*c);
    EXPECT_EQ(information.GetProbePartNumber(), c->GetPartNumber());
    EXPECT_EQ(c->GetProbeFamilyName(), "XCTD");
    EXPECT_EQ(c->GetAvailableDataText(), "Temperature, Conductivity");
    EXPECT_EQ(c->GetTerminalDepth(), r.terminalDepth);
    // The standard fall rate at 100: 3.425432 * 100 - 0.0004703 * 10000 = 342.5432 - 4.703 =
    // 337.8402. Index 1 is coefficient B and index 2 is C.
    EXPECT_NEAR(c->GetDepthCoefficient(1) * 100 + c->GetDepthCoefficient(2) * 10000, 337.8402, 1e-9);
    EXPECT_EQ(c->HandlesFileExtension(".raw_xctd"), r.rawFiles);
    // The extension is compared case-sensitively, so the upper-case spelling is refused by the
    // models that take raw files too.
    EXPECT_FALSE(c->HandlesFileExtension(".RAW_XCTD"));
    MetFileIO::CFileFilter filter;
    c->AddFileFilters(filter);
    EXPECT_EQ(filter.Elements().size(), r.rawFiles ? 2u : 1u);
    EXPECT_EQ(c->GetProbeName(), c->GetTypeName());
    EXPECT_EQ(c->GetStandardCoefficientA(), 0.0);
    EXPECT_EQ(c->GetStandardCoefficientB(), 3.425432);
    EXPECT_EQ(c->GetStandardCoefficientC(), -0.0004703);
    EXPECT_EQ(c->GetStandardFallRateCoefficientD(), 0.0);
    std::unique_ptr<CProbeConfiguration> clone = c->Clone();
    // typeid gives the dynamic class only for an expression of the polymorphic object itself;
    // applied to the pointers it would compare pointer types. Hence the two references.
    const CProbeConfiguration& cloned = *clone;
    const CXCTDTSKProbeConfiguration& original = *c;
    EXPECT_EQ(typeid(cloned), typeid(original));
    // Compares addresses: the clone must refer to the same shared model object, not to an equal
    // copy of it.
    EXPECT_EQ(&XCTDTSKModelOf(static_cast<CXCTDTSKProbeConfiguration&>(*clone)), r.model);
    EXPECT_EQ(clone->GetName(), r.element);
  }
}

// Configure edits a copy of the model's own class, in the air form for the air model and in the XCTD form for
// the others, and takes the copy's name and values over only on OK; ShowReadOnly shows the configuration itself.
TEST(XCTDModels, ConfigureEditsACopyInTheModelsFormAndKeepsItOnlyOnOK) {
  // These are static so that the lambdas below can use them without a capture. They keep their
  // values from one round to the next, which is why forms is cleared before each call that is
  // checked.
  static std::vector<std::string> forms;
  static bool accept = false;
  static const std::type_info* edited = nullptr;
  // After Configure this may point to a copy that is already gone, so it is only compared with
  // other addresses and not dereferenced.
  static const CXCTDTSKProbeConfiguration* shown = nullptr;
  auto edit = [](const char* form, CXCTDTSKProbeConfiguration& c, bool readOnly) {
    forms.push_back(form);
    shown = &c;
    // Leaves before any edit, so ShowReadOnly changes nothing in the configuration it is given;
    // the answer is still passed back and appears as 1 or 0.
    if (readOnly) return accept;
    // The type_info object lives until the program ends, so its address can be kept after the
    // edited copy has been destroyed.
    edited = &typeid(c);
    c.SetName("edited");
    c.SetMinimumConductivity(22.0);
    // Only the air configuration has a launch tone; for the other classes the cast gives null and
    // the step is skipped.
    if (auto* air = dynamic_cast<CXCTDTSK01AirProbeConfiguration*>(&c)) air->SetLaunchTone(40);
    return accept;
  };
  // A static copy of the lambda, so that the two captureless hooks below can call it. They differ
  // only in the form name they pass, which shows which hook was chosen.
  static decltype(edit) editor = edit;
  CXCTDTSKProbeConfiguration::SetEditor([](CXCTDTSKProbeConfiguration& c, bool r) { return editor("xctd", c, r); });
  CXCTDTSKProbeConfiguration::SetAirEditor([](CXCTDTSKProbeConfiguration& c, bool r) { return editor("air", c, r); });
  struct Case {
    const XCTDTSKModel* model;
    const char* form;
  };
  for (const Case& k : {Case{&XCTDTSKModels::XCTD01, "xctd"}, Case{&XCTDTSKModels::TestDevice, "xctd"},
                        Case{&XCTDTSKModels::XCTD01Air, "air"}, Case{&XCTDTSKModels::XCTD02, "xctd"},
                        Case{&XCTDTSKModels::XCTD03, "xctd"}}) {
    SCOPED_TRACE(k.model->typeName);
    auto c = NewXCTDTSKPrototype(*k.model);
    auto* air = dynamic_cast<CXCTDTSK01AirProbeConfiguration*>(c.get());
    // The refused round must come first: it expects the untouched name, 15.0 and tone 5. After the
    // accepted round the same configuration holds "edited", 22.0 and 40, and a refusal could no
    // longer be told from an acceptance.
    for (bool ok : {false, true}) {
      forms.clear();
      accept = ok;
      EXPECT_EQ(c->Configure(), ok);
      EXPECT_EQ(forms, std::vector<std::string>{k.form});
      EXPECT_NE(shown, c.get());
      const CXCTDTSKProbeConfiguration& configured = *c;
      EXPECT_EQ(*edited, typeid(configured));
      EXPECT_EQ(c->GetName(), ok ? "edited" : std::string(k.model->elementName));
      EXPECT_EQ(c->GetMinimumConductivity(), ok ? 22.0 : 15.0);
      if (air) EXPECT_EQ(air->GetLaunchTone(), ok ? 40u : 5u);
      forms.clear();
      EXPECT_EQ(c->ShowReadOnly(), ok ? 1 : 0);
      EXPECT_EQ(forms, std::vector<std::string>{k.form});
      // Here the address must be that of the configuration itself, the opposite of the check after
      // Configure.
      EXPECT_EQ(shown, c.get());
    }
    EXPECT_EQ(&XCTDTSKModelOf(*c), k.model);
  }
  // The hooks belong to the class, not to a configuration, so they would stay in force for later
  // tests in the same process if they were not cleared.
  CXCTDTSKProbeConfiguration::SetEditor(nullptr);
  CXCTDTSKProbeConfiguration::SetAirEditor(nullptr);
}

// The three kinds of limit differ: the minimum conductivity accepts both ends of 0 to 100, the
// terminal depth must lie above -100 and takes very large values, and a coefficient must lie
// strictly between -100 and 100.
TEST(XCTDConfiguration, SettersRefuseOutOfRangeValues) {
  CXCTDTSK01ProbeConfiguration c;
  EXPECT_EQ(c.GetMinimumConductivity(), 15.0);
  struct Case {
    double value;
    bool accepted;
  };
  for (const Case& k : {Case{100, true}, Case{0, true}, Case{100.5, false}, Case{-1, false}}) {
    // A new configuration for each case, so a refused value is seen against the default 15.0 and
    // not against the value of the case before.
    CXCTDTSK01ProbeConfiguration m;
    EXPECT_EQ(m.SetMinimumConductivity(k.value), k.accepted) << k.value;
    EXPECT_EQ(m.GetMinimumConductivity(), k.accepted ? k.value : 15.0);
  }
  for (const Case& k : {Case{-100, false}, Case{-99.9, true}, Case{4294967295.0, true}, Case{InvalidValue, true}}) {
    CXCTDTSK01ProbeConfiguration m;
    // Sets a depth that is neither the standard one nor a case value. If -100 is refused, 300 must
    // remain; if the invalid value is accepted, 300 must go.
    ASSERT_TRUE(m.SetCustomTerminalDepth(300));
    EXPECT_EQ(m.SetCustomTerminalDepth(k.value), k.accepted) << k.value;
    // The invalid value, stored, leaves the custom depth unset: the standard one counts again.
    EXPECT_EQ(m.GetTerminalDepth(), !k.accepted ? 300.0 : IsInvalidValue(k.value) ? m.GetStandardTerminalDepth() : k.value)
        << k.value;
  }
  CXCTDTSK01ProbeConfiguration off;
  // The largest 32-bit value is accepted like an ordinary depth, yet it switches termination by
  // depth off.
  off.SetCustomTerminalDepth(4294967295.0);
  EXPECT_TRUE(off.IsTerminationDisabled());
  for (const Case& k : {Case{100, false}, Case{-100, false}, Case{99.999, true}, Case{-99.999, true}}) {
    CXCTDTSK01ProbeConfiguration m;
    EXPECT_EQ(m.SetCustomDepthCoefficient(0, k.value), k.accepted) << k.value;
  }
  CXCTDTSK01ProbeConfiguration m;
  // Gives the next line something to unset; without it the standard 0.0 would be returned anyway
  // and the check would prove nothing.
  m.SetCustomDepthCoefficient(0, 1.0);
  EXPECT_TRUE(m.SetCustomDepthCoefficient(0, InvalidValue));  // unsets
  EXPECT_EQ(m.GetDepthCoefficient(0), 0.0);
}

// Coefficient B climbs through the tiers one at a time: the standard 3.425432, then the probe's
// 3.5, then the custom 3.6. Setting A at the start leaves B alone, so the choice of tier is made
// per coefficient and not per group.
TEST(XCTDConfiguration, EachCoefficientFallsThroughCustomProbeStandard) {
  CXCTDTSK01ProbeConfiguration c;
  c.SetCustomDepthCoefficient(0, 1.5);
  EXPECT_EQ(c.GetDepthCoefficient(0), 1.5);
  EXPECT_EQ(c.GetDepthCoefficient(1), 3.425432);
  c.SetProbeDepthCoefficient(1, 3.5);
  EXPECT_EQ(c.GetDepthCoefficient(1), 3.5);
  c.SetCustomDepthCoefficient(1, 3.6);
  EXPECT_EQ(c.GetDepthCoefficient(1), 3.6);
  EXPECT_EQ(c.GetFallRateCoefficientB(), 3.5);  // the fall-rate text shows probe-or-standard
  // The depth values set above do not reach the temperature and conductivity groups, which keep
  // their standard 1.0 for B and 0.0 for D.
  EXPECT_EQ(c.GetTemperatureCoefficient(1), 1.0);
  EXPECT_EQ(c.GetConductivityCoefficient(3), 0.0);

  CXCTDTSK01ProbeConfiguration f;
  // One value out of range refuses the whole call: 1 and 2 would be acceptable alone, but they are
  // not kept, so the standard fall rate stays in use.
  EXPECT_FALSE(f.SetFallRateCoefficients(1, 2, 300));
  EXPECT_TRUE(f.UsesStandardFallRate());
  EXPECT_TRUE(f.SetFallRateCoefficients(1, 2, 3));
  EXPECT_FALSE(f.UsesStandardFallRate());
  // The call has no argument for the coefficient at index 3, which keeps its standard 0.0.
  EXPECT_EQ(f.GetDepthCoefficient(3), 0.0);
  f.UseStandardFallRate();
  EXPECT_TRUE(f.UsesStandardFallRate());
}

TEST(XCTDConfiguration, SettingsFileWritesOnlySetValuesAndReadsThemAsStored) {
  // The file of an untouched configuration is the baseline: it holds no XCTD key, so later size
  // differences come from the XCTD records alone.
  CXCTDTSK01ProbeConfiguration fresh;
  const std::string bare = Written(fresh);
  EXPECT_EQ(bare.find("XCTD"), std::string::npos);

  CXCTDTSK01ProbeConfiguration c;
  c.SetMinimumConductivity(12.5);
  c.SetCustomTerminalDepth(800);
  c.SetCustomConductivityCoefficient(3, 0.25);
  c.SetProbeTemperatureCoefficient(0, 0.75);  // never stored
  const std::string bytes = Written(c);
  EXPECT_NE(bytes.find(DoubleRecord("XCTDMINCND", 12.5)), std::string::npos);
  EXPECT_NE(bytes.find(DoubleRecord("XCTDTDEPTH", 800)), std::string::npos);
  EXPECT_NE(bytes.find(DoubleRecord("XCTDCUSTCD", 0.25)), std::string::npos);
  // Three records of 27 bytes and nothing more, which also shows that the probe's temperature
  // coefficient was not written.
  EXPECT_EQ(bytes.size(), bare.size() + 3 * 27);

  CXCTDTSK01ProbeConfiguration back;
  ReadInto(back, bytes);
  EXPECT_EQ(back.GetMinimumConductivity(), 12.5);
  EXPECT_EQ(back.GetTerminalDepth(), 800);
  EXPECT_EQ(back.GetConductivityCoefficient(3), 0.25);
  EXPECT_EQ(back.GetTemperatureCoefficient(0), 0.0);

  // Stored values are used as read, outside the setters' limits too; absent keys leave values alone.
  CXCTDTSK01ProbeConfiguration stored;
  stored.SetCustomTerminalDepth(700);
  // Starts with the bare file, so that the part ahead of the XCTD records is present, and appends
  // hand-built records. The setters would refuse all three values: 150 is above 100, and 1e9 and
  // -500 lie outside the coefficient range.
  ReadInto(stored, bare + DoubleRecord("XCTDMINCND", 150) + DoubleRecord("XCTDCUSTDA", 1e9) +
                       DoubleRecord("XCTDCUSTTB", -500));
  EXPECT_EQ(stored.GetMinimumConductivity(), 150.0);
  EXPECT_EQ(stored.GetDepthCoefficient(0), 1e9);
  EXPECT_EQ(stored.GetTemperatureCoefficient(1), -500.0);
  EXPECT_EQ(stored.GetTerminalDepth(), 700);
  // A second read into the same object: 55 replaces 150 and -250 replaces 700, while the 1e9 of
  // the first read stays because its key is absent.
  ReadInto(stored, bare + DoubleRecord("XCTDMINCND", 55) + DoubleRecord("XCTDTDEPTH", -250));
  EXPECT_EQ(stored.GetMinimumConductivity(), 55.0);
  EXPECT_EQ(stored.GetTerminalDepth(), -250.0);
  EXPECT_EQ(stored.GetDepthCoefficient(0), 1e9);
}

TEST(XCTDConfiguration, AirSignalLevels) {
  CXCTDTSK01AirProbeConfiguration c;
  const std::string bytes = Written(c);
  // Searching for the joined string demands that the three records follow one another in this
  // order. Unlike the optional double values, the levels are written even when they still have
  // their defaults.
  EXPECT_NE(bytes.find(U32Record("XCTDAIRISL", 5) + U32Record("XCTDAIRLRF", 100) + U32Record("XCTDAIRLTN", 5)),
            std::string::npos);
  // The values just outside the range 1 to 100; both ends are accepted, as the next two setters
  // and the round trip show.
  for (std::uint32_t v : {0u, 101u}) {
    c.SetLaunchTone(v);
    EXPECT_EQ(c.GetLaunchTone(), 5u);
  }
  c.SetLaunchTone(1);
  c.SetInitialSignalLevel(100);
  CXCTDTSK01AirProbeConfiguration back;
  ReadInto(back, Written(c));
  EXPECT_EQ(back.GetLaunchTone(), 1u);
  EXPECT_EQ(back.GetInitialSignalLevel(), 100u);
  // Cuts the file just before the first air record and appends the launch tone alone, so the
  // initial level 100 can only come from the previous read.
  ReadInto(back, bytes.substr(0, bytes.find("<TNX>XCTDAIRISL")) + U32Record("XCTDAIRLTN", 250));
  // A stored level is taken as the file holds it, out of range too; an absent key keeps the level held.
  EXPECT_EQ(back.GetLaunchTone(), 250u);
  EXPECT_EQ(back.GetInitialSignalLevel(), 100u);
  back.SetDefaults();
  EXPECT_EQ(back.GetLaunchTone(), 5u);
  EXPECT_EQ(back.GetInitialSignalLevel(), 5u);
  EXPECT_EQ(back.GetLaunchReductionFactor(), 100u);
}

// A row is a sign, eight digits with the point after the first, and a signed two-digit power of
// ten: "+12500000-01" is 1.25 * 0.1 = 0.125. Three of the cases give values the setters would
// refuse, and they must arrive unchanged.
TEST(XCTDConfiguration, ProbeCoefficientsFromTheEEPROMAreTakenAsTheProbeSpellsThem) {
  struct Case {
    const char* name;
    int row;  // 0-11 of ProbeEEPROM::rows
    const char* text;
    double depthD, temperatureA, conductivityB;
  };
  const Case cases[] = {
      {"plain", 0, "+00000000+00", 0.0, 0.125, 1.0},
      {"depth D of 1000", 0, "+10000000+03", 1000.0, 0.125, 1.0},
      {"temperature A huge", 7, "-99999999+99", 0.0, -9.9999999e99, 1.0},
      {"conductivity B at 100", 10, "+10000000+02", 0.0, 0.125, 100.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProbeEEPROM probe;
    probe.rows[2] = "+35000000+00";   // depth B
    probe.rows[7] = "+12500000-01";   // temperature A 0.125
    probe.rows[11] = "+50000000-01";  // conductivity A 0.5
    probe.rows[10] = "+10000000+00";  // conductivity B 1.0
    // Must follow the four base rows, because rows 7 and 10 are among them and the case's text has
    // to replace theirs.
    probe.rows[k.row] = k.text;
    CXCTDTSKEEPROMImage image;
    for (std::uint32_t f : probe.Transmission()) image.AddFrame(f);
    CXCTDTSK01ProbeConfiguration c;
    c.LoadProbeCoefficients(image);
    EXPECT_EQ(c.GetDepthCoefficient(1), 3.5);
    EXPECT_DOUBLE_EQ(c.GetDepthCoefficient(3), k.depthD);
    EXPECT_DOUBLE_EQ(c.GetTemperatureCoefficient(0), k.temperatureA);
    EXPECT_DOUBLE_EQ(c.GetConductivityCoefficient(0), 0.5);
    EXPECT_DOUBLE_EQ(c.GetConductivityCoefficient(1), k.conductivityB);
  }
  // An incomplete group is not taken either.
  CXCTDTSKEEPROMImage partial;
  // Each frame carries four characters, so a twelve-character row takes three addresses; row 6
  // takes 18 to 20, and leaving out 20 removes its exponent.
  auto frames = ProbeEEPROM{}.Frames();
  for (std::uint32_t f : frames)
    if (CXCTDTSKEEPROMImage::GetCharacterAddress(f) != 20) partial.AddFrame(f);  // row 6: depth B
  CXCTDTSK01ProbeConfiguration c;
  // 3.3 differs from the standard 3.425432, so the check below tells a probe value that was kept
  // from one that was cleared.
  c.SetProbeDepthCoefficient(1, 3.3);
  c.LoadProbeCoefficients(partial);
  EXPECT_EQ(c.GetDepthCoefficient(1), 3.3);
  EXPECT_EQ(c.GetTemperatureCoefficient(1), 1.0);
}

// A stored drop of engineering values whose header holds a terminal depth and twelve coefficients.
class CoefficientsFile : public CProbeDropFile {
 public:
  // Plain fields stand behind the overrides, so a test can blank or change a value before the file
  // is loaded. The defaults lie within the setters' limits.
  double terminal = 800.0;
  double depth[4] = {0.5, 3.5, -0.0005, 0.000001};
  // Entries 0 to 3 are temperature A to D, entries 4 to 7 conductivity A to D.
  double calibration[8] = {0.01, 1.01, 0.001, 0.0001, 0.02, 1.02, 0.002, 0.0002};
  // Changes only the answer about units, not the numbers, so any conversion has to happen where
  // the drop is loaded.
  bool feet = false;
  void Read(CProgressDisplay&, const std::string&) override {}
  void WriteDebugDump(CProgressDisplay&, const std::string&) override {}
  std::string GetKindExtension() override { return ".edf"; }
  std::string GetKindDescription() override { return "test"; }
  std::string GetProbeTypeName() override { return "XCTD-01"; }
  std::string GetFileName() override { return "stored.edf"; }
  std::string GetSequenceNumber() override { return "1"; }
  std::string GetProbeSerialNumber() override { return "1"; }
  std::string GetDeviceTypeName() override { return "ZR40"; }
  bool UsesImperialUnits() override { return feet; }
  double GetTerminalDepth() override { return terminal; }
  double GetXCTDDepthCoefficient1() override { return depth[0]; }
  double GetXCTDDepthCoefficient2() override { return depth[1]; }
  double GetXCTDDepthCoefficient3() override { return depth[2]; }
  double GetXCTDDepthCoefficient4() override { return depth[3]; }
  double GetXCTDTemperatureCoefficient1() override { return calibration[0]; }
  double GetXCTDTemperatureCoefficient2() override { return calibration[1]; }
  double GetXCTDTemperatureCoefficient3() override { return calibration[2]; }
  double GetXCTDTemperatureCoefficient4() override { return calibration[3]; }
  double GetXCTDConductivityCoefficient1() override { return calibration[4]; }
  double GetXCTDConductivityCoefficient2() override { return calibration[5]; }
  double GetXCTDConductivityCoefficient3() override { return calibration[6]; }
  double GetXCTDConductivityCoefficient4() override { return calibration[7]; }
};

// The terminal depth and the four depth coefficients count as one set: if one is missing, none is
// used. Calibration coefficients are judged singly, so one that is missing does not hold back its
// neighbours.
TEST(XCTDConfiguration, AStoredDropBringsItsDepthOnlyWholeAndItsCalibrationAlways) {
  struct Case {
    const char* name;
    bool feet;
    int missing;  // -1 none, 0 the terminal depth, 1-4 depth coefficient A-D
    double terminal, depthB;  // expected
  };
  // In feet the expected values are 800 * 0.3048 = 243.84 and 3.5 * 0.3048 = 1.0668. The last two
  // rows expect the model's own 1000 and 3.425432 although the file still gives a valid depth B.
  const Case cases[] = {
      {"metres", false, -1, 800.0, 3.5},
      {"feet", true, -1, 800.0 * 0.3048, 3.5 * 0.3048},
      {"depth D missing", false, 4, 1000.0, 3.425432},
      {"terminal depth missing", false, 0, 1000.0, 3.425432},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CoefficientsFile file;
    file.feet = k.feet;
    if (k.missing == 0) file.terminal = InvalidValue;
    if (k.missing > 0) file.depth[k.missing - 1] = InvalidValue;
    file.calibration[2] = InvalidValue;  // a missing calibration coefficient keeps the standard one
    CXCTDTSK01ProbeConfiguration c;
    // Both settings must be gone after the load: a custom coefficient left in place would outrank
    // the file's 0.01, and the minimum conductivity has to return to 15.0.
    c.SetCustomTemperatureCoefficient(0, 5.0);
    c.SetMinimumConductivity(20.0);
    c.LoadFromProbeDropFile(file);
    EXPECT_EQ(c.GetMinimumConductivity(), 15.0);
    EXPECT_DOUBLE_EQ(c.GetTerminalDepth(), k.terminal);
    EXPECT_DOUBLE_EQ(c.GetDepthCoefficient(1), k.depthB);
    // The standard fall rate is in use exactly when the case leaves out part of the depth set.
    EXPECT_EQ(c.UsesStandardFallRate(), k.missing >= 0);
    EXPECT_EQ(c.GetTemperatureCoefficient(0), 0.01);
    EXPECT_EQ(c.GetTemperatureCoefficient(1), 1.01);
    EXPECT_EQ(c.GetTemperatureCoefficient(2), 0.0);
    EXPECT_EQ(c.GetConductivityCoefficient(3), 0.0002);
  }
  // A stored drop's values are taken as the file gives them, outside the setters' limits too.
  {
    CoefficientsFile file;
    // Each of these three values would be refused by the matching setter: -500 is below the depth
    // limit, 250 and -150 are outside the coefficient range.
    file.terminal = -500.0;
    file.depth[1] = 250.0;
    file.calibration[4] = -150.0;
    CXCTDTSK01ProbeConfiguration c;
    c.LoadFromProbeDropFile(file);
    EXPECT_EQ(c.GetTerminalDepth(), -500.0);
    EXPECT_EQ(c.GetDepthCoefficient(1), 250.0);
    EXPECT_EQ(c.GetConductivityCoefficient(0), -150.0);
  }
  // The opened drop answers its probe coefficients from the file.
  CoefficientsFile file;
  CXCTDTSK01ProbeDrop drop(nullptr, CXCTDTSK01ProbeConfiguration{});
  CProbeDropFile::CProgressDisplay progress;
  file.SetProgressDisplay(progress);
  drop.SetInformation(file);
  // The last digit counts from 1 for A: 1022 and 1024 are depth B and D, 1102 is temperature B,
  // 1201 is conductivity A.
  const std::pair<int, double> attributes[] = {{1022, 3.5}, {1024, 0.000001}, {1102, 1.01}, {1201, 0.02}};
  for (const auto& [id, expected] : attributes) {
    // No expected value is 0, so an id the drop does not answer fails here.
    double value = 0;
    drop.GetAttributeDouble(id, &value);
    EXPECT_EQ(value, expected) << id;
  }
}

}  // namespace
