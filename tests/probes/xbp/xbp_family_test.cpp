// The XBP family's core: the configuration and its file, the unit's packets, records, processing and columns.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/xbp_raw_record.h"
#include "foundation/scripted_dialogs.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "probes/xbp/probe_xbp_configuration.h"
#include "probes/xbp/probe_xbp_processing.h"
#include "probes/xbp/probe_xbp_record.h"
#include "probes/xbp/probe_xbp_record_wrappers.h"
#include "xbp_test_support.h"

namespace {

using drop_config_test::Bytes;
using drop_config_test::ReadInto;
using drop_config_test::Records;

// The gain follows from the sensitivity as -1000 * 2 / (sensitivity * 0.2 * 524288). The default
// sensitivity of 10 gives -2000 / 1048576 = -0.0019073486328125, a value a double holds exactly,
// so the first check can compare without a tolerance.
TEST(XBPConfiguration, DefaultsGainAndFixedTexts) {
  CXBPProbeConfiguration c;
  EXPECT_EQ(c.GetGain(), -0.0019073486328125);
  // 1 g is a sample value of -524.288.
  EXPECT_DOUBLE_EQ(c.GetGain() * -524.288, 1.0);
  // One record in 80 goes to the reduced list, which at 16000 samples a second leaves 200 a
  // second.
  EXPECT_EQ(c.GetReductionStep(), 80u);
  // The capacity is the sample rate times 60 times the maximum duration in minutes: 16000 * 60 * 5
  // = 4800000 for the default of 5 minutes.
  EXPECT_EQ(c.GetCapacity(), 4800000u);
  EXPECT_EQ(c.GetTerminalDepth(), 200.0);
  EXPECT_TRUE(c.UsesStandardFallRate());
  EXPECT_EQ(c.GetNameWithPartNumber(), "XBP (part number 000118)");
  EXPECT_EQ(c.GetPartNumberText(), "000118");  // what the drop information takes
  EXPECT_EQ(c.GetProbeTypeId(), 118);
  EXPECT_EQ(c.GetProbeFileExtension(), ".probe_xbp");
  EXPECT_EQ(c.GetFileNamePrefix(), "BP_");
  EXPECT_EQ(c.GetAvailableDataText(), "Deceleration");
  // Setting the sensitivity computes the gain anew at once; no separate call is needed. The second
  // check below spells out the formula behind the literal.
  ASSERT_TRUE(c.SetSensitivity(9.5));
  EXPECT_DOUBLE_EQ(c.GetGain(), -0.002007735402960526);
  EXPECT_DOUBLE_EQ(c.GetGain(), -1000.0 * 2.0 / (9.5 * 0.2 * 524288.0));
}

// The rows sit on the range limits, which are inclusive: a depth of 10000 and a duration of 10 are
// taken, 10000.5 and 11 are not. Each setter reports the refusal through its result.
TEST(XBPConfiguration, SettersKeepTheirRanges) {
  struct Case {
    const char* what;
    // A lambda without captures converts to this plain function pointer, so a row can name any
    // setter together with its argument.
    bool (*set)(CXBPProbeConfiguration&);
    bool accepted;
  };
  const Case cases[] = {
      {"depth 10000", [](CXBPProbeConfiguration& c) { return c.SetCustomTerminalDepth(10000.0); }, true},
      {"depth 10000.5", [](CXBPProbeConfiguration& c) { return c.SetCustomTerminalDepth(10000.5); }, false},
      {"depth -1", [](CXBPProbeConfiguration& c) { return c.SetCustomTerminalDepth(-1.0); }, false},
      {"duration 0", [](CXBPProbeConfiguration& c) { return c.SetMaximumDuration(0); }, false},
      {"duration 11", [](CXBPProbeConfiguration& c) { return c.SetMaximumDuration(11); }, false},
      {"duration 10", [](CXBPProbeConfiguration& c) { return c.SetMaximumDuration(10); }, true},
      // A sensitivity of 0 would make the gain infinite.
      {"sensitivity 0", [](CXBPProbeConfiguration& c) { return c.SetSensitivity(0.0); }, false},
      {"sensitivity 100", [](CXBPProbeConfiguration& c) { return c.SetSensitivity(100.0); }, true},
      {"sensitivity NaN", [](CXBPProbeConfiguration& c) { return c.SetSensitivity(std::nan("")); }, false},
      {"coefficient 100.5", [](CXBPProbeConfiguration& c) { return c.SetFallRateCoefficientC(100.5); }, false},
  };
  for (const Case& k : cases) {
    CXBPProbeConfiguration c;
    // The serialized form covers every value the file stores, so comparing it shows that a refused
    // call changed none of them, not just the one it was meant for.
    const std::string before = Bytes(c);
    EXPECT_EQ(k.set(c), k.accepted) << k.what;
    if (!k.accepted) {
      EXPECT_EQ(Bytes(c), before) << k.what;
    }
    EXPECT_TRUE(std::isfinite(c.GetGain())) << k.what;
  }
  CXBPProbeConfiguration c;
  // The three coefficients are not taken as a unit. They go in one after the other up to the first
  // refusal: A becomes 1.0, 200.0 is refused for B, and B and C keep their standard values. A
  // caller that gets false may therefore hold a partly changed equation.
  EXPECT_FALSE(c.SetFallRateCoefficients(1.0, 200.0, 0.5));
  EXPECT_EQ(c.GetFallRateCoefficientA(), 1.0);
  EXPECT_EQ(c.GetFallRateCoefficientB(), 6.301);
  EXPECT_EQ(c.GetFallRateCoefficientC(), -0.00216);
  // Whether the terminal depth counts as standard is judged by its value: a custom depth equal to
  // the standard 200 m is the standard depth again.
  c.SetCustomTerminalDepth(200.0);
  EXPECT_TRUE(c.UsesStandardTerminalDepth());
}

// Both the order and the sizes of the records are part of the file format: doubles take 8 bytes,
// integers 4. Reordering the writes or changing a field's type fails here.
TEST(XBPConfiguration, FileKeysInOrderAndReadBack) {
  CXBPProbeConfiguration c;
  c.SetName("Mine");
  c.SetSensitivity(9.7);
  c.SetFallRateCoefficients(1.5, 6.2, -0.002);
  c.SetCustomTerminalDepth(350.0);
  c.SetMaximumDuration(3);
  const auto records = Records(Bytes(c));
  std::vector<std::string> keys;
  // Records with other keys are passed over, so this list pins down only the XBP keys and their
  // order among themselves.
  for (const auto& [key, value] : records)
    if (key.rfind("XBPCFG", 0) == 0) keys.push_back(key + ":" + std::to_string(value.size()));
  const std::vector<std::string> expected = {"XBPCFGGAIN:8", "XBPCFGDTHA:8", "XBPCFGDTHB:8", "XBPCFGDTHC:8",
                                             "XBPCFGDTHT:8", "XBPCFGSENS:8", "XBPCFGCIRG:8", "XBPCFGACSF:8",
                                             "XBPCFGBITS:4", "XBPCFGSRAT:4", "XBPCFGMXDR:4", "XBPCFGRDCT:4"};
  EXPECT_EQ(keys, expected);
  // The XBP records close the file; nothing may be written after the reduced rate.
  EXPECT_EQ(records.back().first, "XBPCFGRDCT");
  CXBPProbeConfiguration back;
  ReadInto(back, Bytes(c));
  EXPECT_TRUE(back.LastLoadSucceeded());
  // Comparing the bytes of both configurations checks all stored values at once, including those
  // without a check of their own here.
  EXPECT_EQ(Bytes(back), Bytes(c));
  // A file without the sensitivity keeps 10.0 and takes the stored gain unchanged.
  std::string without;
  // The file is put together again record by record: the tag, the key, the value's length as 4
  // bytes, then the value itself.
  for (const auto& [key, value] : records) {
    if (key == "XBPCFGSENS") continue;
    std::uint32_t n = static_cast<std::uint32_t>(value.size());
    without += "<TNX>" + key + std::string(reinterpret_cast<const char*>(&n), 4) + value;
  }
  CXBPProbeConfiguration partial;
  ReadInto(partial, without);
  EXPECT_EQ(partial.GetSensitivity(), 10.0);
  // The stored gain belongs to a sensitivity of 9.7 while the configuration reports 10.0. Loading
  // must not derive the gain from the sensitivity, or this drop's decelerations would change.
  EXPECT_EQ(partial.GetGain(), c.GetGain());
}

// A damaged file is refused with a message and taken in nothing: no drop could be processed with it, and
// a sample rate times a duration past 32 bits would ask for a huge store.
TEST(XBPConfiguration, DamagedFilesAreRefused) {
  // A key has 10 characters and its length field 4 bytes, so the value begins 14 bytes after the
  // start of the key. Overwriting it in place leaves the rest of the file valid, and the changed
  // value alone can cause the refusal.
  auto withKey = [](const std::string& key, std::uint32_t value) {
    CXBPProbeConfiguration c;
    std::string bytes = Bytes(c);
    const std::size_t at = bytes.find(key);
    std::memcpy(bytes.data() + at + 14, &value, 4);
    return bytes;
  };
  auto withDouble = [](const std::string& key, double value) {
    CXBPProbeConfiguration c;
    std::string bytes = Bytes(c);
    const std::size_t at = bytes.find(key);
    std::memcpy(bytes.data() + at + 14, &value, 8);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // The limit on the store is lower than what 32 bits can count: 4000 minutes make 16000 * 60 *
  // 4000 = 3840000000 records, which still fits but is refused. 4000000 minutes go past 32 bits.
  // The reduced rate of 16001 is just one above the sample rate.
  const Case cases[] = {
      {"sample rate 0", withKey("XBPCFGSRAT", 0), "sample rate"},
      {"sample rate overflows the store", withKey("XBPCFGSRAT", 4000000000u), "sample rate"},
      {"reduced rate 0", withKey("XBPCFGRDCT", 0), "reduced rate"},
      {"reduced rate above the sample rate", withKey("XBPCFGRDCT", 16001), "reduced rate"},
      {"duration 0", withKey("XBPCFGMXDR", 0), "maximum duration"},
      {"duration 4000000", withKey("XBPCFGMXDR", 4000000), "maximum duration"},
      {"duration of a store beyond reach", withKey("XBPCFGMXDR", 4000), "maximum duration"},
      {"infinite gain", withDouble("XBPCFGGAIN", INFINITY), "gain"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    pelagon_test::CScriptedDialogs dialogs;
    CXBPProbeConfiguration c;
    // The damaged files were made from a default configuration and carry a sensitivity of 10.0.
    // Finding 9.1 after the load proves that not even the sound values of a refused file were
    // taken.
    c.SetSensitivity(9.1);
    ReadInto(c, k.bytes);
    EXPECT_FALSE(c.LastLoadSucceeded());
    // Exactly one message, however many values depend on the damaged one. The assertion also
    // guards the access to the first entry below.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].find(k.reason), std::string::npos) << dialogs.shown[0];
    EXPECT_EQ(c.GetSensitivity(), 9.1);
    EXPECT_EQ(c.GetSampleRate(), 16000u);
  }
}

// The sensitivity and the bit count only feed a new gain and the duration only sizes the store: a file's values
// are taken as stored, and the drop keeps the stored gain.
TEST(XBPConfiguration, StoredValuesWithoutASetterAreTakenUnchanged) {
  struct Case {
    const char* key;
    std::uint32_t integer;
    double real;
  };
  // Some of these values are ones the setters refuse, such as a sensitivity of 0 or a duration of
  // 11 minutes. The ranges of the setters must not be applied to a file.
  const Case cases[] = {{"XBPCFGSENS", 0, 0.0}, {"XBPCFGSENS", 0, 150.0}, {"XBPCFGBITS", 0, 0.0},
                        {"XBPCFGBITS", 40, 0.0}, {"XBPCFGMXDR", 11, 0.0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.key) + " " + std::to_string(k.integer) + " " + std::to_string(k.real));
    pelagon_test::CScriptedDialogs dialogs;
    CXBPProbeConfiguration source;
    std::string bytes = Bytes(source);
    const std::size_t at = bytes.find(k.key);
    ASSERT_NE(at, std::string::npos);
    // The sensitivity is stored as an 8-byte double, the bit count and the duration as 4-byte
    // integers. Writing the wrong width would run into the next record or leave half of the old
    // value.
    if (std::string(k.key) == "XBPCFGSENS")
      std::memcpy(bytes.data() + at + 14, &k.real, 8);
    else
      std::memcpy(bytes.data() + at + 14, &k.integer, 4);
    CXBPProbeConfiguration c;
    ReadInto(c, bytes);
    EXPECT_TRUE(c.LastLoadSucceeded());
    EXPECT_TRUE(dialogs.shown.empty());
    // A sensitivity of 0 put through the gain formula would give an infinite gain; the stored gain
    // stays because loading does not use the formula.
    EXPECT_EQ(c.GetGain(), source.GetGain());
    if (std::string(k.key) == "XBPCFGSENS") EXPECT_EQ(c.GetSensitivity(), k.real);
    if (std::string(k.key) == "XBPCFGMXDR") EXPECT_EQ(c.GetMaximumDuration(), k.integer);
  }
}

// The edit and the equation's edit open their dialog on the configuration itself; Configure opens it on a copy
// and takes the copy back only when accepted.
struct XBPEditorProbe {
  // The members are static because the editor is registered as a plain function, which has no
  // object to keep them in. This pointer serves for comparing addresses only: after Configure it
  // refers to the copy, which may no longer exist.
  static inline const CXBPProbeConfiguration* shownOn = nullptr;
  static inline CXBPProbeConfiguration::FormMode mode = CXBPProbeConfiguration::FormMode::ReadOnly;
  static inline bool accept = false;
  static bool Show(CXBPProbeConfiguration& configuration, CXBPProbeConfiguration::FormMode m) {
    shownOn = &configuration;
    mode = m;
    // 321 lies within the range and differs from the default of 200, so the depth seen afterwards
    // tells whether the dialog's change arrived in the configuration.
    if (accept) configuration.SetCustomTerminalDepth(321.0);
    return accept;
  }
};

TEST(XBPConfiguration, EditsOpenTheirDialogOnTheConfigurationAndConfigureOnACopy) {
  using Mode = CXBPProbeConfiguration::FormMode;
  enum class Call { EditSettings, EditFallRateEquation, Configure };
  struct Case {
    Call call;
    bool accept;
    bool onItself;
    Mode mode;
    double depthAfter;
  };
  const Case cases[] = {
      {Call::EditSettings, true, true, Mode::Edit, 321.0},
      {Call::EditSettings, false, true, Mode::Edit, 200.0},
      {Call::EditFallRateEquation, true, true, Mode::EquationOnly, 321.0},
      {Call::Configure, true, false, Mode::Edit, 321.0},
      {Call::Configure, false, false, Mode::Edit, 200.0},
  };
  // The editor is set for the class, not for one object, so it would stay in place for later
  // tests; it is taken out again at the end.
  CXBPProbeConfiguration::SetEditor(&XBPEditorProbe::Show);
  for (const Case& k : cases) {
    // The trace number encodes the row: twice the call plus one if accepted. Configure refused is
    // 2 * 2 + 0 = 4.
    SCOPED_TRACE(static_cast<int>(k.call) * 2 + (k.accept ? 1 : 0));
    CXBPProbeConfiguration c;
    // Cleared for each row, so that the address found afterwards can only come from this row's
    // call and not from an earlier dialog.
    XBPEditorProbe::shownOn = nullptr;
    XBPEditorProbe::accept = k.accept;
    bool result = false;
    if (k.call == Call::EditSettings) result = c.EditSettings();
    if (k.call == Call::EditFallRateEquation) result = c.EditFallRateEquation();
    if (k.call == Call::Configure) result = c.Configure();
    EXPECT_EQ(result, k.accept);
    ASSERT_NE(XBPEditorProbe::shownOn, nullptr);
    EXPECT_EQ(XBPEditorProbe::shownOn == &c, k.onItself);
    EXPECT_EQ(XBPEditorProbe::mode, k.mode);
    EXPECT_EQ(c.GetTerminalDepth(), k.depthAfter);
  }
  CXBPProbeConfiguration::SetEditor(nullptr);
}

// A word holds a signed 14-bit mantissa above a 2-bit scale. Scale 0 shifts the mantissa by 6
// bits, scale 3 by none. For negative mantissas the freed low bits are ones, so 0xFFF8, mantissa
// -2 at scale 0, gives -128 + 63 = -65.
TEST(XBPRawRecord, FloatingScaleWords) {
  using xbp_test::SampleWord;
  struct Case {
    std::uint32_t word;
    double value;
  };
  const Case cases[] = {
      {0x0004, 64.0},  {0x0007, 1.0},    {0xFFFC, -1.0},  {0xFFF8, -65.0},         {0x0003, 0.0},
      {0x0005, 16.0},  {0x0006, 4.0},    {0xFFFD, -1.0},  {0xFFFE, -1.0},          {0xFFFF, -1.0},
      {SampleWord(8191, 0), 8191.0 * 64}, {SampleWord(-8192, 0), -8192.0 * 64 + 63}, {SampleWord(-3, 1), -48.0 + 15},
      {SampleWord(-3, 2), -12.0 + 3},     {SampleWord(-3, 3), -3.0},
  };
  for (const Case& c : cases) {
    CXBPRawRecord packet;
    packet.Unpack(&c.word, 1);
    ASSERT_EQ(packet.GetSampleCount(), 1u) << std::hex << c.word;
    EXPECT_EQ(packet.GetSample(0), c.value) << std::hex << c.word;
  }
  // Every sample word, as the layout says it: the mantissa shifted left by 6, 4, 2 or 0 bits, the freed bits
  // set when it is negative. Whole packets, so that the decoding of many words at once is what is checked.
  std::vector<std::uint32_t> words;
  std::vector<double> expected;
  // The words 0 and 1 are left out because they are not samples: 0 marks a gap and 1 is filler.
  for (std::uint32_t w = 2; w <= 0xFFFF; ++w) {
    std::int32_t m = static_cast<std::int32_t>((w >> 2) & 0x3FFF);
    // Sign extension of the 14-bit mantissa: 0x3FFE is 16382, and 16382 - 16384 = -2.
    if (m >= 0x2000) m -= 0x4000;
    const int shift = static_cast<int>(3 - (w & 3)) * 2;
    // A multiplication instead of a left shift, because shifting a negative number left is
    // undefined before C++20.
    std::int32_t value = m * (1 << shift);
    if (m < 0) value |= (1 << shift) - 1;
    words.push_back(w);
    expected.push_back(value);
  }
  std::size_t wrong = 0;
  // A packet takes at most 256 samples, so the 65534 words go through in 256 packets, the last
  // with 254 words.
  for (std::size_t at = 0; at < words.size(); at += 256) {
    CXBPRawRecord packet;
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(256, words.size() - at));
    packet.Unpack(words.data() + at, count);
    ASSERT_EQ(packet.GetSampleCount(), count);
    // Differences are counted rather than checked one by one, so a broken decoder gives one
    // failure instead of thousands.
    for (std::uint32_t k = 0; k < count; ++k) wrong += packet.GetSample(k) == expected[at + k] ? 0 : 1;
  }
  EXPECT_EQ(wrong, 0u);
}

// The word after a marker is always the gap word, whatever its value, so 0 and 1 lose their
// special meaning there. Marker and gap word each leave one missing sample, which keeps the later
// samples at their place in time. A marker at the end of the packet leaves one missing sample and
// counts no gap word.
TEST(XBPRawRecord, GapMarkersFillerAndTheWordLimit) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> words;
    std::vector<double> samples;
    std::uint32_t gapCount;
    std::int32_t gapSum;
  };
  const double I = InvalidValue;
  const Case cases[] = {
      {"marker, gap word, sample", {0, 5, 0x0004}, {I, I, 64.0}, 1, 5},
      {"filler is no sample", {1, 0x0007, 1}, {1.0}, 0, 0},
      {"marker last", {0x0007, 0}, {1.0, I}, 0, 0},
      {"two gaps", {0, 7, 0, 0xFFFF}, {I, I, I, I}, 2, 7 + 0xFFFF},
      {"a marker after a marker is its gap word", {0, 0, 0x0004}, {I, I, 64.0}, 1, 0},
      {"a gap word of 1 is no filler", {0, 1, 1}, {I, I}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CXBPRawRecord packet;
    packet.Unpack(c.words.data(), static_cast<std::uint32_t>(c.words.size()));
    std::vector<double> samples(packet.GetSamples());
    ASSERT_EQ(samples.size(), c.samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(samples[i], c.samples[i]) << i;
    EXPECT_EQ(packet.GetGapWordCount(), c.gapCount);
    EXPECT_EQ(packet.GetGapWordSum(), c.gapSum);
    // What a block dropped on its way would have given: counted without unpacking it.
    EXPECT_EQ(CXBPRawRecord::CountSamples(c.words.data(), static_cast<std::uint32_t>(c.words.size())), c.samples.size());
  }
  // All 300 words are plain samples of 1.0, so the 44 beyond the limit are the only reason for a
  // lower count. CountSamples has to apply the same limit as Unpack, or the count for a dropped
  // block would be too high.
  std::vector<std::uint32_t> many(300, 0x0007);
  CXBPRawRecord packet;
  packet.Unpack(many.data(), 300);
  EXPECT_EQ(packet.GetSampleCount(), 256u);
  EXPECT_EQ(CXBPRawRecord::CountSamples(many.data(), 300), 256u);
  // Built one value at a time, a packet holds at most 256 samples and 256 gap words; Reset empties it.
  CXBPRawRecord built;
  for (int i = 0; i < 300; ++i) {
    built.AddSample(i);
    built.AddGapWord(0xFFFF);
  }
  EXPECT_EQ(built.GetSampleCount(), 256u);
  // The last kept sample is the one added as number 255: what comes after the limit is dropped and
  // does not overwrite earlier samples.
  EXPECT_EQ(built.GetSample(255), 255.0);
  EXPECT_EQ(built.GetGapWordCount(), 256u);
  // Refused gap words must not enter the sum either; it stops at 256 * 65535 = 16776960.
  EXPECT_EQ(built.GetGapWordSum(), 256 * 0xFFFF);
  built.Reset();
  EXPECT_EQ(built.GetSampleCount(), 0u);
  EXPECT_EQ(built.GetGapWordCount(), 0u);
  EXPECT_EQ(built.GetGapWordSum(), 0);
}

// A record stores no configuration; each call that converts something is handed one. The indices
// become times by dividing by the sample rate: 800 / 16000 = 0.05 s. The standard depth there is
// 6.301 * 0.05 - 0.00216 * 0.0025 = 0.3150446 m.
TEST(XBPRecord, ValuesFromTheConfiguration) {
  CXBPProbeConfiguration c;
  CXBPRecord r;
  EXPECT_FALSE(r.IsLaunched());
  EXPECT_EQ(r.GetDropTime(), InvalidValue);
  EXPECT_FALSE(r.IsAtTerminalDepth(c));
  r.SetAcquisitionIndex(16000, c);
  EXPECT_EQ(r.GetAcquisitionTime(), 1.0);
  r.SetDropIndex(800, c);
  EXPECT_EQ(r.GetDropTime(), 0.05);
  EXPECT_NEAR(r.GetDepth(), 0.3150446, 1e-12);
  // The custom equation gives 1.0 + 10.0 * 0.05 = 1.5 m and feeds the custom depth alone; the
  // standard depth must not move with it.
  c.SetFallRateCoefficients(1.0, 10.0, 0.0);
  r.SetDropIndex(800, c);
  EXPECT_NEAR(r.GetCustomDepth(), 1.5, 1e-12);
  EXPECT_NEAR(r.GetDepth(), 0.3150446, 1e-12);
  // Terminal depth by the standard equation only, reached when equal.
  c.SetCustomTerminalDepth(r.GetDepth());
  EXPECT_TRUE(r.IsAtTerminalDepth(c));
  // A gain of 2 (the gain is a settings value): voltage and deceleration follow each other.
  std::string bytes = Bytes(c);
  const double two = 2.0;
  std::memcpy(bytes.data() + bytes.find("XBPCFGGAIN") + 14, &two, 8);
  // The setters derive the gain from the sensitivity, so an exact gain of 2 is brought in through
  // the file.
  ReadInto(c, bytes);
  ASSERT_EQ(c.GetGain(), 2.0);
  r.SetVoltage(0.5, c);
  EXPECT_EQ(r.GetDeceleration(), 1.0);
  r.SetDeceleration(3.0, c);
  EXPECT_EQ(r.GetVoltage(), 1.5);
  // Missing input is stored as the other missing marker in both values. It must not be multiplied
  // by the gain, or it would become an ordinary-looking number.
  r.SetVoltage(InvalidValue, c);
  EXPECT_EQ(r.GetDeceleration(), AlternateInvalidValue);
  EXPECT_EQ(r.GetVoltage(), AlternateInvalidValue);
  // A cleared value stays cleared when the decelerations are computed again.
  r.UpdateDeceleration(c);
  EXPECT_EQ(r.GetDeceleration(), AlternateInvalidValue);
  // b t + c t t in doubles: four roundings, and a compiler may fuse a product into the sum (clang folds the
  // inlined call so at -O1 and above) while the expected value here rounds other products. Both agree with
  // 725.016 to within a few roundings of the terms' size (observed 1.2e-13 apart; the bound here is 7e-13).
  const double t = 120.0, b = 6.301, c2 = -0.00216;
  // The bound scales with the sizes of the terms, 756.12 and 31.104, and not with their
  // difference, since that is where the rounding errors arise.
  const double roundings =
      4 * std::numeric_limits<double>::epsilon() * (std::abs(b * t) + std::abs(c2 * t * t));
  EXPECT_NEAR(CXBPRecord::QuadraticDepth(t, b, c2), 725.016, roundings);
  EXPECT_NEAR(CXBPRecord::QuadraticDepth(t, b, c2), b * t + c2 * (t * t), roundings);
}

// The processing keeps working with the configuration it was given by address, so a test can
// change settings after construction. The configuration has to be declared first because members
// are constructed in order of declaration. The default voltage of -524.288 is 1 g at the default
// gain.
struct XBPProcessing : ::testing::Test {
  CXBPProbeConfiguration configuration;
  CXBPProcessing processing{&configuration};
  void Add(std::uint32_t n, double voltage = -524.288) {
    for (std::uint32_t i = 0; i < n; ++i) processing.AddVoltage(voltage);
  }
};

TEST_F(XBPProcessing, ReducedRecordsTimesAndTheManualLaunch) {
  EXPECT_EQ(processing.GetState(), 0);
  // Without any record there is nothing to launch at, and the call leaves the state at 0.
  processing.StartAtLastRecord();
  EXPECT_EQ(processing.GetState(), 0);
  Add(1001);
  EXPECT_EQ(processing.GetState(), 1);
  const auto& reduced = processing.GetReducedRecordList();
  ASSERT_EQ(reduced.size(), 13u);  // 0, 80, ..., 960
  EXPECT_EQ(reduced[1].GetAcquisitionIndex(), 80u);
  EXPECT_EQ(reduced[2].GetAcquisitionIndex(), 160u);
  EXPECT_DOUBLE_EQ(processing.GetRecordList()[5].GetDeceleration(), 1.0);
  processing.StartAtLastRecord();  // the launch at index 1000
  EXPECT_EQ(processing.GetLaunchIndex(), 1000);
  EXPECT_TRUE(processing.HasLaunchRecord());
  EXPECT_EQ(processing.GetState(), 3);
  processing.StartAtLastRecord();  // a second press changes nothing
  EXPECT_EQ(processing.GetLaunchIndex(), 1000);
  // The launch record's own drop values come with the next recomputation; later records as they arrive.
  EXPECT_FALSE(processing.GetRecordList()[1000].IsLaunched());
  // These are the records 1001 to 1800. Drop indices count from the launch, so the last one gets
  // 1800 - 1000 = 800.
  Add(800);
  const CXBPRecord& r = processing.GetRecordList()[1800];
  EXPECT_EQ(r.GetDropIndex(), 800);
  EXPECT_NEAR(r.GetDepth(), 0.3150446, 1e-12);
  // The full recomputation also reaches the launch record, which was stored before the launch was
  // known.
  processing.ProcessAll();
  EXPECT_EQ(processing.GetRecordList()[1000].GetDropIndex(), 0);
  // The drop has not reached its terminal depth, so its duration is 0 despite the 800 records
  // after the launch. The acquisition duration runs from the first record to the last.
  EXPECT_EQ(processing.GetDropDuration(), 0.0);
  EXPECT_EQ(processing.GetAcquisitionDuration(), 1800.0 / 16000.0);
}

TEST_F(XBPProcessing, TerminalDepthByTheStandardEquationEndsTheDrop) {
  // Custom coefficients that reach 200 m far earlier do not end the drop.
  configuration.SetFallRateCoefficients(0.0, 60.0, 0.0);
  Add(10);
  processing.StartAtLastRecord();
  // 600000 samples are 37.5 s, enough to pass the expected end with some to spare that must be
  // ignored.
  Add(600000);
  const std::int32_t end = processing.GetTerminationIndex();
  ASSERT_GT(end, 0);
  EXPECT_EQ(processing.GetState(), 4);
  const auto& records = processing.GetRecordList();
  // The end is the first record at or beyond the terminal depth, so the record before it must
  // still be above that depth in the water.
  EXPECT_GE(records[end].GetDepth(), 200.0);
  EXPECT_LT(records[end - 1].GetDepth(), 200.0);
  EXPECT_NEAR(records[end].GetDropTime(), 32.09, 0.01);
  EXPECT_EQ(records.size(), static_cast<std::size_t>(end) + 1);  // nothing taken after the end
  EXPECT_EQ(processing.GetDropDuration(), records[end].GetDropTime());
}

// One minute makes a capacity of 16000 * 60 = 960000, and the 5000 samples beyond it are dropped.
// A full store sets the termination index to the last record but leaves the state at 1, since no
// drop was launched.
TEST_F(XBPProcessing, TheStoreStaysBoundedBeforeTheLaunch) {
  configuration.SetMaximumDuration(1);
  Add(configuration.GetCapacity() + 5000);
  EXPECT_EQ(processing.GetRecordCount(), 960000u);
  EXPECT_TRUE(processing.IsFull());
  EXPECT_EQ(processing.GetTerminationIndex(), 959999);
  EXPECT_EQ(processing.GetState(), 1);
  // The drop duration is the termination record's drop time, which a drop never launched does not know.
  EXPECT_TRUE(CXBPRecord::IsMissing(processing.GetDropDuration()));
  EXPECT_EQ(processing.GetDropDuration(), processing.GetRecordList()[959999].GetDropTime());
}

TEST_F(XBPProcessing, PacketsMakeTheRecordsOfSamplesAddedOneByOne) {
  // A gain, an equation and a terminal depth of their own; the end falls inside the third packet.
  configuration.SetSensitivity(7.5);
  configuration.SetFallRateCoefficients(1.5, 5.0, -0.01);
  configuration.SetCustomTerminalDepth(0.15);
  std::vector<std::uint32_t> words;
  // The mantissas run from -4000 to 5435 and use all four scales. None is 0, as 4000 is not a
  // multiple of 37, so no word turns into a marker or filler by chance.
  for (std::uint32_t i = 0; i < 256; ++i)
    words.push_back(xbp_test::SampleWord(static_cast<std::int32_t>(i) * 37 - 4000, i % 4));
  CXBPRawRecord samplesOnly;
  samplesOnly.Unpack(words.data(), 256);
  words[10] = 0;  // a gap marker and its gap word: two lost samples
  words[11] = 9;
  words[20] = 1;  // filler
  CXBPRawRecord withGap;
  // The filler gives no sample, so this packet has 255 samples against 256 in the other one.
  withGap.Unpack(words.data(), 256);
  CXBPProcessing oneByOne(&configuration);
  const CXBPRawRecord* packets[] = {&withGap, &samplesOnly, &withGap, &samplesOnly};
  for (const CXBPRawRecord* packet : packets) {
    processing.AddPacket(*packet);
    for (double sample : packet->GetSamples()) oneByOne.AddVoltage(sample);
    // Both launch at the last record of the first packet, index 254. The launch must come at the
    // same point in both, or every drop index would differ.
    if (packet == packets[0]) {
      processing.StartAtLastRecord();
      oneByOne.StartAtLastRecord();
    }
  }
  EXPECT_EQ(processing.GetState(), CProbeDropProcessing::PhaseTerminated);
  // The standard equation passes 0.15 m at drop index 381, so the end is record 254 + 381 = 635.
  // The third packet covers the records 511 to 765, and AddPacket has to stop in its middle.
  EXPECT_GT(processing.GetTerminationIndex(), 255 + 256);
  EXPECT_EQ(processing.GetTerminationIndex(), oneByOne.GetTerminationIndex());
  ASSERT_EQ(processing.GetRecordCount(), oneByOne.GetRecordCount());
  for (std::size_t i = 0; i < processing.GetRecordCount(); ++i)
    ASSERT_EQ(processing.GetRecordList()[i], oneByOne.GetRecordList()[i]) << i;
  ASSERT_EQ(processing.GetReducedRecordList().size(), oneByOne.GetReducedRecordList().size());
  for (std::size_t i = 0; i < processing.GetReducedRecordList().size(); ++i)
    ASSERT_EQ(processing.GetReducedRecordList()[i], oneByOne.GetReducedRecordList()[i]) << i;
}

// Halving the sensitivity from 10 to 5 doubles the gain, so samples of 1 g read 2 g.
// SetLaunchRecord takes a position in the reduced list, multiplied by the step of 80, and
// recomputes both lists with the current gain; no ProcessAll is needed.
TEST_F(XBPProcessing, ACalibrationChangeReachesEveryRecordAndSetLaunchRecordMovesTheLaunch) {
  Add(400, -524.288);
  processing.AddVoltage(InvalidValue);
  configuration.SetSensitivity(5.0);
  processing.SetLaunchRecord(5);  // reduced record 5: index 400
  EXPECT_EQ(processing.GetLaunchIndex(), 400);
  EXPECT_EQ(processing.LastRecordLaunched(), -1);
  EXPECT_DOUBLE_EQ(processing.GetRecordList()[0].GetDeceleration(), 2.0);
  EXPECT_DOUBLE_EQ(processing.GetReducedRecordList()[1].GetDeceleration(), 2.0);
  // Record 400 is the missing sample. It stays missing under the new gain, yet it can serve as the
  // launch record.
  EXPECT_EQ(processing.GetRecordList()[400].GetDeceleration(), AlternateInvalidValue);
  EXPECT_EQ(processing.GetRecordList()[400].GetDropIndex(), 0);
  EXPECT_EQ(processing.GetReducedRecordList()[5].GetDropIndex(), 0);
  // 401 records leave the reduced positions 0 to 5. Position 6 is ignored and the earlier launch
  // stays.
  processing.SetLaunchRecord(6);  // beyond the reduced records
  EXPECT_EQ(processing.GetLaunchIndex(), 400);
}

// A stored drop counts as complete: the launch is its first record, the end its last, and 10
// records span 9 intervals. A file may hold voltages or decelerations; the missing quantity is
// worked out through the gain.
TEST_F(XBPProcessing, StoredDrops) {
  CProbeDropFile::CProgressDisplay progress;
  xbp_test::CFakeDropFile file;
  file.voltages.assign(10, -524.288);
  file.voltages[3] = InvalidValue;
  file.SetProgressDisplay(progress);
  processing.LoadFromDropFile(file);
  EXPECT_EQ(processing.GetRecordCount(), 10u);
  EXPECT_EQ(processing.GetLaunchIndex(), 0);
  EXPECT_EQ(processing.GetTerminationIndex(), 9);
  EXPECT_EQ(processing.GetState(), 4);
  EXPECT_EQ(processing.GetRecordList()[3].GetDeceleration(), AlternateInvalidValue);
  EXPECT_EQ(processing.GetDropDuration(), 9.0 / 16000.0);
  xbp_test::CFakeDropFile decelerations;
  decelerations.decelerations = {1.0, 2.0, 4.0};
  decelerations.SetProgressDisplay(progress);
  // Loading replaces the earlier records: 3 remain, not 13.
  processing.LoadFromDropFile(decelerations);
  EXPECT_EQ(processing.GetRecordCount(), 3u);
  EXPECT_DOUBLE_EQ(processing.GetRecordList()[2].GetVoltage(), 4.0 / configuration.GetGain());
  xbp_test::CFakeDropFile empty;
  empty.SetProgressDisplay(progress);
  // A file without samples leaves the previous drop in place.
  processing.LoadFromDropFile(empty);
  EXPECT_EQ(processing.GetRecordCount(), 3u);
}

TEST_F(XBPProcessing, ColumnsOverBothRecordLists) {
  Add(200);
  processing.StartAtLastRecord();
  Add(200);
  using namespace VerudUvizez::XBP::Wrappers;
  struct Case {
    int id;
    int reports;
    unsigned count;
  };
  // The reported id can differ from the requested one: 5000 and 5001 report 5010 and 5011 but
  // cover the full list, while 5012 to 5015 read the reduced list and report the plain ids. The
  // 400 records leave 5 reduced ones, at 0, 80, 160, 240 and 320.
  const Case cases[] = {{0, 0, 400},      {1, 1, 400},      {3, 3, 400},      {5, 5, 400},
                        {5000, 5010, 400}, {5001, 5011, 400}, {5010, 5010, 5},  {5011, 5011, 5},
                        {5012, 0, 5},     {5013, 1, 5},     {5014, 3, 5},     {5015, 5, 5}};
  for (const Case& c : cases) {
    // NewColumn and Clone hand over ownership, hence the unique_ptr around each. An unknown id
    // gives a null pointer, as checked after the loop.
    std::unique_ptr<CDataWrapper> column(NewColumn(c.id, processing.GetRecordList(), processing.GetReducedRecordList()));
    ASSERT_TRUE(column) << c.id;
    EXPECT_EQ(column->GetDataId(), c.reports) << c.id;
    EXPECT_EQ(column->GetRecordCount(), c.count) << c.id;
    std::unique_ptr<CDataWrapper> copy(column->Clone());
    EXPECT_EQ(copy->GetDataId(), c.reports);
  }
  EXPECT_EQ(NewColumn(9, processing.GetRecordList(), processing.GetReducedRecordList()), nullptr);
  CDeceleration deceleration(processing.GetReducedRecordList());
  EXPECT_DOUBLE_EQ(deceleration.GetValueAt(0), 1.0);
  // A sample lost in a gap reads as missing, never as the marker's tiny number.
  processing.AddVoltage(InvalidValue);
  CDeceleration full(processing.GetRecordList());
  EXPECT_EQ(full.GetValueAt(400), full.GetMissingValue());
  EXPECT_EQ(CVoltage(processing.GetRecordList()).GetValueAt(400), full.GetMissingValue());
  CDropTime dropTime(processing.GetRecordList());
  EXPECT_EQ(dropTime.GetValueAt(0), dropTime.GetMissingValue());
  // The launch is at record 199, so record 399 lies 200 samples into the drop, while record 0
  // before the launch has no drop time.
  EXPECT_EQ(dropTime.GetValueAt(399), 200.0 / 16000.0);
  // The depth column answers the time at which a depth is reached.
  CDepth depth(processing.GetRecordList());
  // The window and the answer are in acquisition time: record 300 is expected at 300 / 16000 and
  // not at its drop time of 101 / 16000. The window begins at 200 because the launch record 199
  // has no drop values of its own until a recomputation.
  const double from = 200.0 / 16000.0, to = 399.0 / 16000.0;
  ASSERT_TRUE(depth.SetWindowStart(&from));
  ASSERT_TRUE(depth.SetWindowEnd(&to));
  const double t = depth.MapValueToTime(processing.GetRecordList()[300].GetDepth());
  EXPECT_NEAR(t, 300.0 / 16000.0, 1e-9);
}

}  // namespace
