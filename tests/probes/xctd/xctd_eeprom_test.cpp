// The probe's EEPROM image: character and analog frames, completeness, fields and coefficient rows.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/invalid_value.h"
#include "probes/xctd/probe_xctdtsk_eeprom.h"
#include "xctd_test_support.h"

using namespace xctd_test;

namespace {

// Fills EEPROM images frame by frame, with frames made by the test support, and reads back
// coefficients, serial number, analog values and completeness. An image is built up by AddFrame
// alone: order and repeats are allowed, the first value for a place stays, and Clear starts again.
// Places without a frame read as '?', -1 or the invalid value, depending on the getter.
TEST(XCTDEEPROM, CoefficientRows) {
  struct Case {
    const char* row;
    double value;
  };
  // The sign is followed by eight digits with the point after the first, then the power of ten:
  // "-12345678-03" is -1.2345678 * 0.001. A '0' in a sign's place counts as plus, so
  // "012345678003" is 1.2345678 * 1000.
  const Case cases[] = {
      {"-12345678-03", -1.2345678e-3}, {"+34254320+00", 3.425432},   {"-47030000-04", -0.0004703},
      {"012345678003", 1.2345678e3},   {"+1*000000+00", 1.0},         {"+*0000000+00", 0.0},
      // A plus where a digit belongs is a sign to the scan: "+.1000000" and "+3".
      {"++1000000+00", 0.1},           {"+10000000++3", 1000.0},
  };
  for (const Case& k : cases) {
    ProbeEEPROM probe;
    probe.rows[3] = k.row;  // depth A, row 7
    CXCTDTSKEEPROMImage image;
    for (std::uint32_t f : probe.Frames()) image.AddFrame(f);
    // The tolerance is relative to the value, so the row expected to give 0.0 must give it
    // exactly.
    EXPECT_NEAR(image.GetDepthA(), k.value, std::fabs(k.value) * 1e-12) << k.row;
  }
}

TEST(XCTDEEPROM, FieldsOfACompleteImage) {
  ProbeEEPROM probe;
  probe.serial = "0712-345";
  CXCTDTSKEEPROMImage image;
  for (std::uint32_t f : probe.Transmission()) image.AddFrame(f);
  EXPECT_FALSE(image.IsIncomplete());
  EXPECT_EQ(image.GetSerialNumber(), "0712-345");
  EXPECT_EQ(image.GetTerminalDepth(), 1000.0);
  // Runs from D down to A for depth, temperature and conductivity, the order of the probe's rows.
  const double expected[12] = {0.0, -0.0004703, 3.425432, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
  const double got[12] = {image.GetDepthD(),        image.GetDepthC(),        image.GetDepthB(),
                          image.GetDepthA(),        image.GetTemperatureD(),  image.GetTemperatureC(),
                          image.GetTemperatureB(),  image.GetTemperatureA(),  image.GetConductivityD(),
                          image.GetConductivityC(), image.GetConductivityB(), image.GetConductivityA()};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(got[i], expected[i], 1e-15) << i;
  // Every channel has its own value, 7 for channel 0 up to 707 for channel 7, so swapped channels
  // would show.
  for (int ch = 0; ch < 8; ++ch) EXPECT_EQ(image.GetAnalogValue(ch), 100 * ch + 7);
  EXPECT_EQ(image.GetAnalogValue(8), -1);
  EXPECT_EQ(image.GetCharacter(0, 0), '?');
  EXPECT_EQ(image.GetCharacter(21, 4), '?');  // beyond what 64 addresses reach
}

TEST(XCTDEEPROM, CompletenessNeedsSeventyTwoFramesAndEveryField) {
  const auto frames = ProbeEEPROM{}.Frames();  // 39 frames
  struct Case {
    int count;
    int skipAddress;  // -1: none
    bool incomplete;
  };
  const Case cases[] = {{72, -1, false}, {71, -1, true}, {72, 5, true}, {72, 47, true}, {80, 12, true}};
  for (const Case& k : cases) {
    CXCTDTSKEEPROMImage image;
    int offered = 0;
    // Goes round the 39 frames again: 72 is one full pass and 33 more. All fields are there after
    // the first pass, so 71 fails by its count alone.
    for (std::size_t i = 0; offered < k.count; ++i) {
      const std::uint32_t f = frames[i % frames.size()];
      if (CXCTDTSKEEPROMImage::GetCharacterAddress(f) == k.skipAddress)
        image.AddFrame(AnalogFrame(0, 1));  // counts, fills nothing new
      else
        image.AddFrame(f);
      ++offered;
    }
    EXPECT_EQ(image.IsIncomplete(), k.incomplete) << k.count << " " << k.skipAddress;
  }
}

TEST(XCTDEEPROM, FirstValueWinsAndEmptyWordsDoNotCount) {
  CXCTDTSKEEPROMImage image;
  image.AddFrame(CharacterFrame(4, "1234"));
  image.AddFrame(CharacterFrame(4, "9999"));
  image.AddFrame(AnalogFrame(7, 55));
  image.AddFrame(AnalogFrame(7, 66));
  image.AddFrame(0);
  image.AddFrame(0xFFFFFFFFu);
  image.AddFrame(0x40000000u);  // neither kind: only counts
  // Seven words were offered; the all-zero and all-one words are left out, repeats are not.
  EXPECT_EQ(image.GetFrameCount(), 5);
  EXPECT_EQ(image.GetSerialNumber(), "1234????");
  // Half a serial number can be read but does not count as one.
  EXPECT_FALSE(image.HasSerialNumber());
  EXPECT_EQ(image.GetAnalogValue(7), 55);
  EXPECT_TRUE(IsInvalidValue(image.GetDepthA()));
  image.Clear();
  EXPECT_EQ(image.GetSerialNumber(), "????????");
  EXPECT_EQ(image.GetAnalogValue(7), -1);
  EXPECT_EQ(image.GetFrameCount(), 0);
  EXPECT_EQ(CXCTDTSKEEPROMImage::GetAnalogChannel(AnalogFrame(3, 1)), 3);
  EXPECT_EQ(CXCTDTSKEEPROMImage::GetAnalogChannel(CharacterFrame(3, "0000")), -1);
  EXPECT_EQ(CXCTDTSKEEPROMImage::GetCharacterAddress(AnalogFrame(3, 1)), -1);
}

}  // namespace
