/*
 * Checks the channel classes against a table that holds one row per concrete channel: its id,
 * names, limits, units, conversions, formats and one formatted sample. The first three tests walk
 * that table and build a fresh object for each row, so nothing carries over from one row to the
 * next; they compare the answers, the clone, the shared base behaviour and the factory. The static
 * assertions fix the class families at build time. The later tests go channel by channel into what
 * a table row cannot show, such as limits hit exactly, null arguments and repeated calls, and the
 * last one pairs each smooth series with its plain channel.
 */
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/artifacts_channels.h"

namespace artifacts_channels_test {

namespace {

using namespace VerudUvizez::Artifacts;
using Strings = std::vector<std::string>;

// Each instantiation is an ordinary function with the same signature, so its address fits
// Row::make whatever the channel class is. T must derive from the global CDataArtifacts and be
// default constructible. The leading :: matters: the using directive above also brings in a
// CDataArtifacts from VerudUvizez::Artifacts, and the bare name would find both.
template <class T>
std::unique_ptr<::CDataArtifacts> Make() {
  // The returned pointer converts from unique_ptr<T> to a pointer to the base, so the tests see
  // the channel only through its virtual interface.
  return std::make_unique<T>();
}

// Every channel class, as the channel descriptions give it. Units text with the distance unit feet,
// the temperature unit Fahrenheit and the format choice 12; the sample is formatted with choice 4.
struct Row {
  // Ties the row to the factory and is the number shown by SCOPED_TRACE when a check fails.
  int id;
  std::unique_ptr<::CDataArtifacts> (*make)();
  const char* name;
  bool made;  // by CreateArtifact
  // Temperatures answer 1, depths 3, elapsed times 8 and the rest 9. UTC time (2) and the XCP
  // frequency and power channels named after temperature are in the last group.
  int category;
  // Wider than the three velocities: the rotation (4005) and the quadrature and real components,
  // plain and smooth (4016, 4017, 4030, 4031), answer true as well, while the fall rate (4004)
  // does not.
  bool xcpVelocity;
  // The absolute limits decide for most channels whether FormatValue writes a number or "//". The
  // default limits lie within them in every row. All are whole numbers, so they can be compared
  // exactly.
  double absMin, absMax, defMin, defMax;
  // Comes from GetUnitsText, which is separate from the conversion labels and may differ from
  // them: the voltage says "volts" here and "v" as a label, and the power channels give an empty
  // text here but "dBFS" as a label.
  const char* unitsText;
  Strings conversions;            // labels, in order
  const char* defaultConversion;  // "name|label", nullptr for none
  std::vector<int> formats;
  // Independent of the list above it: the resistances (6 and 32) offer all the number formats and
  // still create no default formatter.
  int defaultFormat;  // 0 for none
  // Mostly picked so that rounding to one decimal shows, as with 0.456 giving "0.5" and 35.04
  // giving "35.0".
  double sample;
  const char* sampleText;
};

// These shared lists must stay above kRows. Objects of one source file are initialized in the
// order of their definition, and the rows copy the lists, so a list defined further down would be
// copied before it was constructed. The order of the elements counts too, because whole vectors
// are compared.
const std::vector<int> kNumber{2, 3, 4, 5, 6, 7, 8, 9};
const std::vector<int> kTime{11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
const std::vector<int> kNone{};
const Strings kNoConversions{};
const Strings kSpeeds{"m/s", "ft/s", "kt", "kph", "mph"};
// The same as kSpeeds with "cm/s" put in front; the first place is checked again in the XCP test
// through the id of the first conversion.
const Strings kXCPSpeeds{"cm/s", "m/s", "ft/s", "kt", "kph", "mph"};
const Strings kDepths{"m", "ft", "km", "mi", "nm"};
// The literals are split after the degree sign because a hex escape takes in every hex digit that
// follows. Written in one piece, "\xB0C" would be read as a single, too large character code. The
// same split is needed wherever C or F follows the sign.
const Strings kTemperatures{"\xB0" "C", "\xB0" "F"};
const char* const kCelsius = "Celsius|\xB0" "C";
// Stands for a conversion that exists but has an empty name and an empty label. That differs from
// nullptr in the table, which means that CreateConversion returns no conversion at all.
const char* const kIdentity = "|";
// The program's missing value, a subnormal, in the stream's six significant digits.
const char* const kMissingAsNumber = "4.64011e-315";

// clang-format off
const std::vector<Row> kRows = {
  {0, Make<CAcquisitionTime>, "Drop Time", true, 8, false, 0, 1200, 0, 600, "min:sec", {"secs", "min"}, "seconds|secs", kTime, 16, 3725, "62:05"},
  {1, Make<CDropTime>, "Drop Time Since Launch", true, 8, false, 0, 1200, 0, 600, "min:sec", {"secs", "min"}, "seconds|secs", kTime, 16, 3725, "62:05"},
  {2, Make<CUTCTime>, "UTC Time", true, 9, false, 0, 86400, 0, 86400, "", kNoConversions, kIdentity, {11, 12}, 11, 3725, "3725.0"},
  {3, Make<CDepth>, "Depth", true, 3, false, -1000, 10000, 0, 1000, "ft", kDepths, "meters|m", kNumber, 4, 123.44, "123.4"},
  {4, Make<CDepthIGOSS>, "Depth (IGOSS)", true, 3, false, -1000, 10000, 0, 1000, "ft", kDepths, "meters|m", kNumber, 4, 123.44, "123.4"},
  {5, Make<CDepthCustom>, "Depth (Custom Coeffs)", true, 3, false, -1000, 10000, 0, 1000, "ft", kDepths, "meters|m", kNumber, 4, 123.44, "123.4"},
  {6, Make<CResistance>, "Resistance", true, 9, false, 0, 0, 0, 0, "ohms", {"ohms"}, "ohms|ohms", kNumber, 0, 4321.5, "4321.5"},
  {7, Make<CAtoDSample>, "A-to-D Sample", true, 9, false, 0, 0, 0, 0, "", kNoConversions, nullptr, kNone, 0, 2048, "//"},
  {9, Make<CTemperature>, "Temperature", true, 1, false, -200, 200, -2, 30, "\xB0" "F", kTemperatures, kCelsius, kNumber, 4, 12.3456, "12.3"},
  {10, Make<CConductivity>, "Conductivity", true, 9, false, -200, 200, 25, 65, "mS/cm", {"S/m", "mS/cm"}, "millisiemens per centimeter|mS/cm", kNumber, 4, 45.67, "45.7"},
  {11, Make<CSoundVelocity>, "Sound Velocity", true, 9, false, 0, 3200, 1400, 1550, "m/s", kSpeeds, "meters per second|m/s", kNumber, 4, 1500.26, "1500.3"},
  {12, Make<CSalinity>, "Salinity", true, 9, false, 0, 120, 25, 45, "PSU", {"PSU"}, "practical salinity unit|PSU", kNumber, 4, 35.04, "35.0"},
  {13, Make<CDensity>, "Density", true, 9, false, 1, 2000, 950, 1080, "kg/m\xB3", {"kg/m\xB3"}, "kilograms per cubic meter|kg/m\xB3", kNumber, 4, 1025.66, "1025.7"},
  {14, Make<CFrequency>, "Frequency", false, 9, false, -1000, 100000, 0, 6000, "Hertz", {"Hertz"}, "Hertz|Hertz", kNumber, 4, 4500.06, "4500.1"},
  {15, Make<CTemperatureNoiseReduced>, "Temperature (Noise Reduced)", false, 1, false, -200, 200, -2, 30, "\xB0" "F", kTemperatures, kCelsius, kNumber, 4, 12.3456, "12.3"},
  {16, Make<CTemperatureAveraged>, "Temperature (Averaged)", false, 1, false, -200, 200, -2, 30, "\xB0" "F", kTemperatures, kCelsius, kNumber, 4, 12.3456, "12.3"},
  {17, Make<CConductivityAveraged>, "Conductivity (Averaged)", false, 9, false, -200, 200, 25, 65, "mS/cm", {"S/m", "mS/cm"}, "millisiemens per centimeter|mS/cm", kNumber, 4, 45.67, "45.7"},
  {19, Make<CConductivityNoiseReduced>, "Conductivity (Noise Reduced)", false, 9, false, -200, 200, 25, 65, "mS/cm", {"S/m", "mS/cm"}, "millisiemens per centimeter|mS/cm", kNumber, 4, 45.67, "45.7"},
  {20, Make<CSoundVelocityNoiseReduced>, "Sound Velocity (Noise Reduced)", false, 9, false, 0, 3200, 1400, 1550, "m/s", kSpeeds, "meters per second|m/s", kNumber, 4, 1500.26, "1500.3"},
  {21, Make<CSalinityNoiseReduced>, "Salinity (Noise Reduced)", false, 9, false, 0, 120, 25, 45, "PSU", {"PSU"}, "practical salinity unit|PSU", kNumber, 4, 35.04, "35.0"},
  {22, Make<CDensityNoiseReduced>, "Density (Noise Reduced)", false, 9, false, 1, 2000, 950, 1080, "kg/m\xB3", {"kg/m\xB3"}, "kilograms per cubic meter|kg/m\xB3", kNumber, 4, 1025.66, "1025.7"},
  {23, Make<CSoundVelocityAveraged>, "Sound Velocity (Averaged)", false, 9, false, 0, 3200, 1400, 1550, "m/s", kSpeeds, "meters per second|m/s", kNumber, 4, 1500.26, "1500.3"},
  {24, Make<CSalinityAveraged>, "Salinity (Averaged)", false, 9, false, 0, 120, 25, 45, "PSU", {"PSU"}, "practical salinity unit|PSU", kNumber, 4, 35.04, "35.0"},
  {25, Make<CDensityAveraged>, "Density (Averaged)", false, 9, false, 1, 2000, 950, 1080, "kg/m\xB3", {"kg/m\xB3"}, "kilograms per cubic meter|kg/m\xB3", kNumber, 4, 1025.66, "1025.7"},
  {30, Make<CInputPower>, "Input Power", false, 9, false, -200, 100, -60, 0, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, -42.37, "-42.4"},
  {31, Make<CSignalPower>, "Signal Power", false, 9, false, -200, 100, -60, 0, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, -42.37, "-42.4"},
  {32, Make<CResistanceCal>, "Resistance Calibrated", true, 9, false, 0, 0, 0, 0, "ohms", {"ohms"}, "ohms|ohms", kNumber, 0, 4321.5, "4321.5"},
  {33, Make<CTemperatureCal>, "Temperature Calibrated", true, 1, false, -200, 200, -2, 30, "\xB0" "F", kTemperatures, kCelsius, kNumber, 4, 12.3456, "12.3"},
  {34, Make<CTemperatureCalAveraged>, "Temperature Calibrated (Averaged)", true, 1, false, -200, 200, -2, 30, "\xB0" "F", kTemperatures, kCelsius, kNumber, 4, 12.3456, "12.3"},
  {35, Make<CTemperatureCalNoiseReduced>, "Temperature Calibrated (Noise Reduced)", false, 1, false, -200, 200, -2, 30, "\xB0" "F", kTemperatures, kCelsius, kNumber, 4, 12.3456, "12.3"},
  {4000, Make<CTemperatureUncorrected>, "Uncorrected Temperature (XCP)", true, 1, false, -200, 200, -2, 30, "\xB0" "F", kTemperatures, kCelsius, kNumber, 4, 12.3456, "12.3"},
  {4001, Make<CXCPVelocityNorthSouth>, "Velocity North/South (XCP)", true, 9, true, -10, 10, -1, 1, "cm/s", kXCPSpeeds, "centimeters per second|cm/s", kNumber, 4, 0.456, "0.5"},
  {4002, Make<CXCPVelocityEastWest>, "Velocity East/West (XCP)", true, 9, true, -10, 10, -1, 1, "cm/s", kXCPSpeeds, "centimeters per second|cm/s", kNumber, 4, 0.456, "0.5"},
  {4003, Make<CXCPVelocityError>, "Velocity Error (XCP)", true, 9, true, -10, 10, -1, 1, "cm/s", kXCPSpeeds, "centimeters per second|cm/s", kNumber, 4, 0.456, "0.5"},
  {4004, Make<CXCPFallrate>, "Fallrate (XCP)", true, 9, false, 0, 0, 0, 0, "", kNoConversions, nullptr, kNone, 0, 5.76, "//"},
  {4005, Make<CXCPRotation>, "Rotation (XCP)", true, 9, true, 0, 100, 0, 20, "Hz", {"Hz"}, "Hertz|Hz", kNumber, 4, 12.34, "12.3"},
  {4006, Make<CXCPChannelPowerTemperature>, "Channel Power Temperature (XCP)", true, 9, false, -200, 100, -60, 0, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, -42.37, "-42.4"},
  {4007, Make<CXCPChannelPowerEField>, "Channel Power E-Field (XCP)", true, 9, false, -200, 100, -60, 0, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, -42.37, "-42.4"},
  {4008, Make<CXCPChannelPowerHField>, "Channel Power H-Field (XCP)", true, 9, false, -200, 100, -60, 0, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, -42.37, "-42.4"},
  {4009, Make<CXCPFrequencyTemperature>, "Frequency Temperature (XCP)", true, 9, false, 100, 600, 250, 500, "Hertz", {"Hertz"}, "Hertz|Hertz", kNumber, 4, 300.04, "300.0"},
  {4010, Make<CXCPFrequencyEField>, "Frequency E-Field (XCP)", true, 9, false, 0, 25, 10, 20, "Hertz", {"Hertz"}, "Hertz|Hertz", kNumber, 4, 15.56, "15.6"},
  {4011, Make<CXCPFrequencyHField>, "Frequency H-Field (XCP)", true, 9, false, 0, 25, 10, 20, "Hertz", {"Hertz"}, "Hertz|Hertz", kNumber, 4, 15.56, "15.6"},
  {4012, Make<CXCPMeasurementPowerEField>, "Measurement Power E-Field (XCP)", true, 9, false, 0, 1000, 10, 60, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, 33.33, "33.3"},
  {4013, Make<CXCPMeasurementPowerHField>, "Measurement Power H-Field (XCP)", true, 9, false, 0, 1000, 20, 60, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, 33.33, "33.3"},
  {4014, Make<CXCPDeviationEField>, "Deviation E-Field (XCP)", true, 9, false, -25, 1000, 0, 200, "", kNoConversions, kIdentity, kNumber, 4, 100.12, "100.1"},
  {4015, Make<CXCPDeviationHField>, "Deviation H-Field (XCP)", true, 9, false, -25, 1000, 0, 200, "", kNoConversions, kIdentity, kNumber, 4, 100.12, "100.1"},
  {4016, Make<CXCPQuadratureComponentEtoH>, "Quadrature Component (XCP)", true, 9, true, -500000, 500000, -5000, 5000, "", kNoConversions, nullptr, kNone, 0, -1234.56, "-1234.6"},
  {4017, Make<CXCPRealComponentEtoH>, "Real Component (XCP)", true, 9, true, -500000, 500000, -5000, 5000, "", kNoConversions, nullptr, kNone, 0, -1234.56, "-1234.6"},
  {4018, Make<CXCPPhaseAngle>, "Phase Angle (XCP)", true, 9, false, -180, 180, -10, 10, "", kNoConversions, kIdentity, kNumber, 4, 5.56, "5.6"},
  {4019, Make<CXCPCorrectionPower>, "Correction Power (XCP)", true, 9, false, -40, 60, -10, 20, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, 12.34, "12.3"},
  {4020, Make<CXCPChannelPowerTemperatureSmooth>, "Channel Power Temperature Smooth (XCP)", false, 9, false, -200, 100, -60, 0, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, -42.37, "-42.4"},
  {4021, Make<CXCPChannelPowerEFieldSmooth>, "Channel Power E-Field Smooth (XCP)", false, 9, false, -200, 100, -60, 0, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, -42.37, "-42.4"},
  {4022, Make<CXCPChannelPowerHFieldSmooth>, "Channel Power H-Field Smooth (XCP)", false, 9, false, -200, 100, -60, 0, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, -42.37, "-42.4"},
  {4023, Make<CXCPFrequencyTemperatureSmooth>, "Frequency Temperature Smooth (XCP)", false, 9, false, 100, 600, 250, 500, "Hertz", {"Hertz"}, "Hertz|Hertz", kNumber, 4, 300.04, "300.0"},
  {4024, Make<CXCPFrequencyEFieldSmooth>, "Frequency E-Field Smooth (XCP)", false, 9, false, 0, 25, 10, 20, "Hertz", {"Hertz"}, "Hertz|Hertz", kNumber, 4, 15.56, "15.6"},
  {4025, Make<CXCPFrequencyHFieldSmooth>, "Frequency H-Field Smooth (XCP)", false, 9, false, 0, 25, 10, 20, "Hertz", {"Hertz"}, "Hertz|Hertz", kNumber, 4, 15.56, "15.6"},
  {4026, Make<CXCPMeasurementPowerEFieldSmooth>, "Measurement Power E-Field Smooth (XCP)", false, 9, false, 0, 1000, 10, 60, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, 33.33, "33.3"},
  {4027, Make<CXCPMeasurementPowerHFieldSmooth>, "Measurement Power H-Field Smooth (XCP)", false, 9, false, 0, 1000, 20, 60, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, 33.33, "33.3"},
  {4028, Make<CXCPDeviationEFieldSmooth>, "Deviation E-Field Smooth (XCP)", false, 9, false, -25, 1000, 0, 200, "", kNoConversions, kIdentity, kNumber, 4, 100.12, "100.1"},
  {4029, Make<CXCPDeviationHFieldSmooth>, "Deviation H-Field Smooth (XCP)", false, 9, false, -25, 1000, 0, 200, "", kNoConversions, kIdentity, kNumber, 4, 100.12, "100.1"},
  {4030, Make<CXCPQuadratureComponentEtoHSmooth>, "Quadrature Component Smooth (XCP)", false, 9, true, -500000, 500000, -5000, 5000, "", kNoConversions, nullptr, kNone, 0, -1234.56, "-1234.6"},
  {4031, Make<CXCPRealComponentEtoHSmooth>, "Real Component Smooth (XCP)", false, 9, true, -500000, 500000, -5000, 5000, "", kNoConversions, nullptr, kNone, 0, -1234.56, "-1234.6"},
  {4032, Make<CXCPPhaseAngleSmooth>, "Phase Angle Smooth (XCP)", false, 9, false, -180, 180, -10, 10, "", kNoConversions, kIdentity, kNumber, 4, 5.56, "5.6"},
  {4033, Make<CXCPCorrectionPowerSmooth>, "Correction Power Smooth (XCP)", false, 9, false, -40, 60, -10, 20, "", {"dBFS"}, "dBFS|dBFS", kNumber, 4, 12.34, "12.3"},
  {5010, Make<CDeceleration>, "Deceleration", true, 9, false, -1000, 1000, -10, 10, "g", {"g"}, "g|g", kNumber, 4, 3.21, "3.2"},
  {5011, Make<CVoltage>, "Voltage", true, 9, false, -10, 10, -2, 2, "volts", {"v"}, "volts|v", kNumber, 4, 1.5, "1.5"},
};
// clang-format on

std::string Described(const std::shared_ptr<CDataConversion>& conversion) {
  // Dereferences without a check, so the caller has to make sure that the conversion is not null.
  return conversion->GetName() + "|" + conversion->GetLabel();
}

TEST(ArtifactChannels, EveryChannelAnswersItsDescription) {
  // A guard against a row being dropped or added unnoticed: ids 0 to 7, 9 to 17, 19 to 25 and 30
  // to 35 make 30 rows, 4000 to 4033 make 34, and 5010 and 5011 complete the 66. A new channel
  // needs both a row and a new count.
  EXPECT_EQ(kRows.size(), 66u);
  // The first number selects the distance unit, the second the temperature unit; 1 and 1 give "ft"
  // and the Fahrenheit sign.
  const CUnitSelection feetFahrenheit{1, 1};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.id);
    const auto artifact = row.make();
    EXPECT_EQ(artifact->GetDataId(), row.id);
    EXPECT_EQ(artifact->GetName(), row.name);
    EXPECT_EQ(artifact->GetChannelCategory(), row.category);
    EXPECT_EQ(artifact->IsXCPVelocityChannel(), row.xcpVelocity);
    EXPECT_EQ(artifact->AbsoluteMinimum(), row.absMin);
    EXPECT_EQ(artifact->AbsoluteMaximum(), row.absMax);
    EXPECT_EQ(artifact->DefaultMinimum(), row.defMin);
    EXPECT_EQ(artifact->DefaultMaximum(), row.defMax);
    EXPECT_EQ(artifact->GetUnitsText(&feetFahrenheit, 12), row.unitsText);
    // The brackets are written even when the units text is empty, so "Phase Angle (XCP)" becomes
    // "Phase Angle (XCP) []". GetNameWithUnitLabel behaves differently and leaves them out when
    // there is no label.
    EXPECT_EQ(artifact->GetNameWithUnits(&feetFahrenheit, 12), std::string(row.name) + " [" + row.unitsText + "]");

    ::CDataArtifacts::ConversionList conversions;
    // SetUpConversions appends to the list it is given, so each row needs its own empty list.
    artifact->SetUpConversions(conversions);
    Strings labels;
    for (const auto& c : conversions) labels.push_back(c->GetLabel());
    EXPECT_EQ(labels, row.conversions);
    const auto conversion = artifact->CreateConversion();
    if (row.defaultConversion) {
      // ASSERT rather than EXPECT, because Described would dereference a null pointer on the next
      // line. A failure here leaves the whole test, and the rows after this one are not checked.
      ASSERT_TRUE(conversion);
      EXPECT_EQ(Described(conversion), row.defaultConversion);
    } else {
      EXPECT_FALSE(conversion);
    }

    ::CDataArtifacts::FormatterList formatters;
    artifact->SetUpFormatters(formatters);
    std::vector<int> ids;
    for (const auto& f : formatters) ids.push_back(f->GetId());
    EXPECT_EQ(ids, row.formats);
    const auto formatter = artifact->CreateFormatter();
    if (row.defaultFormat) {
      ASSERT_TRUE(formatter);
      EXPECT_EQ(formatter->GetId(), row.defaultFormat);
    } else {
      EXPECT_FALSE(formatter);
    }

    // The selection changes the units text but not the number: 12.3456 stays "12.3" although
    // Fahrenheit is selected. The sample also shows who checks the limits. 2048 lies outside the
    // A-to-D limits of 0 and 0 and gives "//", the resistance writes 4321.5 despite the same
    // limits, and an elapsed time of 3725 passes its maximum of 1200 and gives "62:05".
    EXPECT_EQ(artifact->FormatValue(row.sample, &feetFahrenheit, 0.0, 4), row.sampleText);
    // The elapsed times test only -9999999.0: the program's missing value, a tiny number, is written as a time.
    const bool elapsedTime = row.id == 0 || row.id == 1;
    // The electrical channels write every number as it is, the missing value and the no-value mark of the
    // graphs too.
    const bool plainNumbers = row.id == 5011 || row.id == 6 || row.id == 32;
    // For the bounded channels this needs a test of its own in FormatValue. The missing value is a
    // tiny positive number, so it lies inside a range such as -1000 to 10000 and the limits alone
    // would let it through as "0.0".
    EXPECT_EQ(artifact->FormatValue(MISSING_VALUE, &feetFahrenheit, 0.0, 4),
              elapsedTime ? "00:00" : (plainNumbers ? kMissingAsNumber : "//"));
    // The lowest absolute minimum in the table is -500000, so this number is below the range of
    // every bounded channel, and the elapsed times test for it directly. The plain-number channels
    // round it to six significant digits, which turns 9999999 into 1e+07.
    EXPECT_EQ(artifact->FormatValue(-9999999.0, &feetFahrenheit, 0.0, 4), plainNumbers ? "-1e+07" : "//");
  }
}

TEST(ArtifactChannels, SharedBehaviourOfTheOceanProbeBase) {
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.id);
    const auto artifact = row.make();
    const auto clone = artifact->Clone();
    ASSERT_TRUE(clone);
    // Bound to references so that typeid gets a plain name of a polymorphic object and reports its
    // dynamic type. A class that inherited Clone from its parent without overriding it would be
    // caught here, since the copy would have the parent's type.
    const auto& cloned = *clone;
    const auto& original = *artifact;
    EXPECT_EQ(typeid(cloned), typeid(original));
    EXPECT_EQ(clone->GetDataId(), row.id);

    artifact->Initialize();
    const double missing = artifact->GetMissingValue();
    // Compares the bytes, which is stricter than == and does not depend on how the processor
    // treats subnormal numbers in a comparison.
    EXPECT_EQ(std::memcmp(&missing, &MISSING_VALUE, sizeof missing), 0);
    EXPECT_TRUE(artifact->IsMissing(MISSING_VALUE));
    // IsMissing and FormatValue do not agree on what is missing. IsMissing accepts the program's
    // missing value but not -9999999.0 or AlternateInvalidValue, although most channels write
    // -9999999.0 as "//".
    EXPECT_FALSE(artifact->IsMissing(-9999999.0));
    EXPECT_FALSE(artifact->IsMissing(0.0));
    EXPECT_FALSE(artifact->IsMissing(AlternateInvalidValue));
    EXPECT_EQ(artifact->GetMissingIndex(), -1);
    EXPECT_TRUE(artifact->IsMissingIndex(-1));
    EXPECT_FALSE(artifact->IsMissingIndex(0));
    EXPECT_EQ(artifact->GetMissingText(), "//");
    // Channels do not read numbers from text: even the well-formed "12.5" comes back as a value
    // that IsMissing accepts.
    for (const char* text : {"12.5", "", "abc"}) EXPECT_TRUE(artifact->IsMissing(artifact->ParseValue(text)));
    // True asks for the vertical axis, which runs downwards, and false for the horizontal one,
    // which runs upwards. The cast gives null for any other locator class, and the temporary
    // returned by CreateLocator lives until the end of the statement.
    EXPECT_TRUE(dynamic_cast<CLocatorDescendingVerticalLinear*>(artifact->CreateLocator(true).get()));
    EXPECT_TRUE(dynamic_cast<CLocatorAscendingHorizontalLinear*>(artifact->CreateLocator(false).get()));
    EXPECT_TRUE(dynamic_cast<const VerudUvizez::Artifacts::CDataArtifacts*>(artifact.get()));
  }
}

TEST(ArtifactChannels, FactoryMakesTheListedIdsOnly) {
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.id);
    const auto made = CreateArtifact(row.id);
    // A row with made set to false still describes a usable class; it can be constructed directly,
    // but its id gets a null pointer from the factory. This holds for the smooth series and for
    // most of the averaged and noise reduced channels.
    EXPECT_EQ(made != nullptr, row.made);
    if (made) {
      EXPECT_EQ(made->GetDataId(), row.id);
      const auto& madeArtifact = *made;
      // Built only to compare dynamic types. The id alone would not show that the factory had
      // picked a different class that answers the same number.
      const auto expected = row.make();
      const auto& expectedArtifact = *expected;
      EXPECT_EQ(typeid(madeArtifact), typeid(expectedArtifact));
    }
  }
  // Ids without a channel: the gaps in the low numbers, the neighbours on both sides of the 4000
  // and 5010 groups, a negative id and a very large one. They must give null, not an exception or
  // a default channel.
  for (int id : {-1, 8, 18, 26, 27, 28, 29, 36, 3999, 4034, 4135, 4136, 5009, 5012, 1 << 30}) {
    EXPECT_EQ(CreateArtifact(id), nullptr) << id;
  }
}

// The class families are checked where the program is built, not when the tests run.
// The calibrated processed temperatures are temperatures, not calibrated temperatures.
static_assert(std::is_base_of_v<CTemperature, CTemperatureCalAveraged>);
static_assert(std::is_base_of_v<CTemperature, CTemperatureCalNoiseReduced>);
static_assert(!std::is_base_of_v<CTemperatureCal, CTemperatureCalAveraged>);
// The two answer alike in the table apart from id and name, yet they are not related by
// inheritance, so a cast from one to the other must not be relied on. The same goes for the two
// resistances below.
static_assert(!std::is_base_of_v<CTemperature, CTemperatureCal>);
static_assert(!std::is_base_of_v<CResistance, CResistanceCal>);
static_assert(std::is_base_of_v<CAcquisitionTime, CDropTime>);
static_assert(std::is_base_of_v<CDepth, CDepthIGOSS> && std::is_base_of_v<CDepth, CDepthCustom>);
static_assert(std::is_base_of_v<CXCPFrequencyEField, CXCPFrequencyEFieldSmooth>);
// The smooth class reaches CFrequency as well as its plain channel, so code that handles the
// family by its base also handles the smooth series.
static_assert(std::is_base_of_v<CFrequency, CXCPFrequencyEFieldSmooth>);
static_assert(std::is_base_of_v<CPower, CXCPCorrectionPowerSmooth> && std::is_base_of_v<CPower, CInputPower>);
static_assert(std::is_base_of_v<CXCPVelocity, CXCPVelocityError>);
static_assert(std::is_base_of_v<CSalinity, CSalinityAveraged>);
// Abstract classes cannot be constructed, so these two family bases have no row in the table and
// no id to test.
static_assert(std::is_abstract_v<CPower> && std::is_abstract_v<CXCPVelocity>);
static_assert(std::is_base_of_v<::CDataArtifacts, VerudUvizez::Artifacts::CDataArtifacts>);

TEST(ArtifactChannels, ElapsedTimesShowTheirFormat) {
  const CAcquisitionTime acquisition;
  // Held as a shared_ptr because the same formatter is passed to several calls below.
  const std::shared_ptr<CFormatter> minsSecs = CreateFormatter(16);
  // The caption of an elapsed time takes its label from the formatter. Seconds and minutes as the
  // conversion therefore give the same text here and on the next line, whereas the other channels
  // put the conversion's label in the brackets.
  EXPECT_EQ(acquisition.GetNameWithUnitLabel(std::make_shared<CSeconds>(), minsSecs), "Drop Time [mins:secs.x]");
  EXPECT_EQ(acquisition.GetNameWithUnitLabel(std::make_shared<CMinutes>(), minsSecs), "Drop Time [mins:secs.x]");
  EXPECT_EQ(acquisition.GetUnitLabel(std::make_shared<CMinutes>(), minsSecs), "mins:secs.x");
  const CDropTime drop;
  EXPECT_EQ(drop.GetNameWithUnitLabel(nullptr, CreateFormatter(11)), "Drop Time Since Launch [hrs:mins:secs]");
  // The conversion is never read, not even without a format: then the label is empty and the caption
  // the bare name.
  for (const std::shared_ptr<CDataConversion>& conversion :
       {std::shared_ptr<CDataConversion>(std::make_shared<CMinutes>()),
        std::shared_ptr<CDataConversion>(std::make_shared<CSeconds>()), std::shared_ptr<CDataConversion>()}) {
    EXPECT_EQ(drop.GetNameWithUnitLabel(conversion, nullptr), "Drop Time Since Launch");
    EXPECT_EQ(drop.GetUnitLabel(conversion, nullptr), "");
    EXPECT_EQ(acquisition.GetNameWithUnitLabel(conversion, nullptr), "Drop Time");
    EXPECT_EQ(acquisition.GetUnitLabel(conversion, nullptr), "");
    // With a formatter present the label is again the formatter's, also for the null conversion in
    // this loop.
    EXPECT_EQ(drop.GetUnitLabel(conversion, CreateFormatter(20)), "seconds");
  }

  // A null unit selection is allowed, as the text depends only on the format choice: 0 gives
  // "min:sec" and 14 gives "seconds".
  EXPECT_EQ(acquisition.GetUnitsText(nullptr, 0), "min:sec");
  EXPECT_EQ(acquisition.GetUnitsText(nullptr, 14), "seconds");
  // Elapsed times are not bounded by their range.
  EXPECT_EQ(acquisition.FormatValue(5000, nullptr, 0, 12), "83:20");
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Choice 10 splits off the hours; choice 12
  // above does not, so 5000 seconds become 83 minutes and 20 seconds there.
  EXPECT_EQ(drop.FormatValue(3725, nullptr, 0, 10), "01:02:05");
  // Only -9999999.0 reads "//"; every other number, the program's missing value too, is written as a time.
  struct MissingCase {
    double value;
    int format;
    const char* text;
  };
  const MissingCase missingCases[] = {
      {MISSING_VALUE_TEXT_MARK, 10, "//"}, {MISSING_VALUE_TEXT_MARK, 12, "//"}, {MISSING_VALUE_TEXT_MARK, 15, "//"},
      {MISSING_VALUE, 10, "00:00:00"},     {MISSING_VALUE, 12, "00:00"},        {MISSING_VALUE, 15, "00:00"},
  };
  for (const auto& c : missingCases) {
    // The streamed text names the failing value and format, since this loop has no SCOPED_TRACE.
    EXPECT_EQ(acquisition.FormatValue(c.value, nullptr, 0, c.format), c.text) << c.value << " in format " << c.format;
    EXPECT_EQ(drop.FormatValue(c.value, nullptr, 0, c.format), c.text) << c.value << " in format " << c.format;
  }
}

TEST(ArtifactChannels, DepthAndUTCTime) {
  const CDepth depth;
  EXPECT_EQ(depth.GetNameWithUnitLabel(std::make_shared<CFeet>(), nullptr), "Depth [ft]");
  // Indexed by the distance unit. The first five match kDepths; units 5 and 6 have no text and
  // must give an empty string.
  const Strings distances{"m", "ft", "km", "mi", "nm", "", ""};
  for (int unit = 0; unit <= 6; ++unit) {
    const CUnitSelection units{unit, 0};
    // The format choice has no influence on the units of a depth, in contrast to the elapsed
    // times.
    for (int choice : {0, 4, 15}) EXPECT_EQ(depth.GetUnitsText(&units, choice), distances[unit]);
  }
  // The limits belong to the range: 10000 is written, and half a meter more is missing.
  EXPECT_EQ(depth.FormatValue(10000, nullptr, 0, 4), "10000.0");
  EXPECT_EQ(depth.FormatValue(10000.5, nullptr, 0, 4), "//");
  EXPECT_EQ(depth.FormatValue(-1000.5, nullptr, 0, 4), "//");
  EXPECT_EQ(depth.FormatValue(0, nullptr, 0, 4), "0.0");

  const CUTCTime utc;
  // 86400 is the number of seconds in a day, 24 times 3600, and the end of the day still counts as
  // valid. UTC time is written here as a plain number of seconds, not as a clock time.
  EXPECT_EQ(utc.FormatValue(86400, nullptr, 0, 4), "86400.0");
  EXPECT_EQ(utc.FormatValue(86400.5, nullptr, 0, 4), "//");
  EXPECT_EQ(utc.FormatValue(-1, nullptr, 0, 4), "//");
}

TEST(ArtifactChannels, ElectricalChannels) {
  const CVoltage voltage;
  struct Case {
    double value;
    const char* text;
  };
  // The voltage is written as a stream does by default, with six significant digits and without
  // trailing zeros: 12.3456789 is cut to 12.3457, and 1234567 switches to the exponent form. The
  // format choice 15 has no effect, and neither do the limits, as 12.3456789 lies above the
  // maximum of 10. Not-a-number is written as "nan", not as "//".
  for (const Case& c : {Case{1.5, "1.5"}, Case{12.3456789, "12.3457"}, Case{1234567, "1.23457e+06"},
                        Case{-0.00001, "-1e-05"}, Case{-9999999.0, "-1e+07"},
                        Case{MISSING_VALUE, kMissingAsNumber},
                        Case{std::numeric_limits<double>::quiet_NaN(), "nan"}}) {
    EXPECT_EQ(voltage.FormatValue(c.value, nullptr, 0, 15), c.text) << c.value;
  }
  EXPECT_EQ(voltage.GetNameWithUnitLabel(voltage.CreateConversion(), nullptr), "Voltage [v]");
  // Two captions for one channel: the units text gives "volts", the label of the conversion gives
  // "v".
  EXPECT_EQ(voltage.GetNameWithUnits(nullptr, 0), "Voltage [volts]");
  ::CDataArtifacts::ConversionList conversions;
  voltage.SetUpConversions(conversions);
  // The second call shows that the list is extended and not cleared or checked for duplicates, so
  // a caller who wants one set has to start with an empty list.
  voltage.SetUpConversions(conversions);
  ASSERT_EQ(conversions.size(), 2u);
  EXPECT_EQ(Described(conversions.front()), "volts|v");

  // The resistances ignore their missing range and write plain numbers.
  const CResistance resistance;
  // Written in full although choice 4 gives other channels one decimal and both limits of the
  // resistance are 0.
  EXPECT_EQ(resistance.FormatValue(3000.25, nullptr, 0, 4), "3000.25");
  EXPECT_EQ(resistance.FormatValue(MISSING_VALUE, nullptr, 0, 4), kMissingAsNumber);
  EXPECT_EQ(resistance.FormatValue(-9999999.0, nullptr, 0, 4), "-1e+07");
  const CResistanceCal resistanceCal;
  EXPECT_EQ(resistanceCal.FormatValue(MISSING_VALUE, nullptr, 0, 19), kMissingAsNumber);
  EXPECT_EQ(resistanceCal.FormatValue(12345678, nullptr, 0, 15), "1.23457e+07");
  const CUnitSelection units{3, 1};
  EXPECT_EQ(resistanceCal.GetUnitsText(&units, 19), "ohms");
  EXPECT_EQ(resistanceCal.Clone()->GetDataId(), 32);

  const CAtoDSample sample;
  // There is no conversion, so the caption is the bare name without brackets.
  EXPECT_EQ(sample.GetNameWithUnitLabel(sample.CreateConversion(), nullptr), "A-to-D Sample");
  ::CDataArtifacts::FormatterList formatters;
  sample.SetUpFormatters(formatters);
  EXPECT_TRUE(formatters.empty());
  // Reuses the list that the A-to-D sample left empty, so the eight entries are the number formats
  // 2 to 9 of the resistance alone.
  resistance.SetUpFormatters(formatters);
  EXPECT_EQ(formatters.size(), 8u);
  // Both limits are 0: every sample but 0 lies outside them and is written as missing.
  EXPECT_EQ(sample.FormatValue(0, nullptr, 0, 4), "0.0");
  EXPECT_EQ(sample.FormatValue(1, nullptr, 0, 4), "//");
  EXPECT_EQ(sample.FormatValue(-32768, nullptr, 0, 4), "//");
}

TEST(ArtifactChannels, TemperatureUnitsFollowTheSelection) {
  const CTemperature temperature;
  // Temperature unit 0 is Celsius and 1 is Fahrenheit; an unknown unit such as 2 gives an empty
  // text rather than falling back to one of them.
  const CUnitSelection celsius{0, 0}, fahrenheit{0, 1}, other{0, 2};
  for (int choice : {0, 4, 12}) {
    EXPECT_EQ(temperature.GetUnitsText(&fahrenheit, choice), "\xB0" "F");
    EXPECT_EQ(temperature.GetUnitsText(&celsius, choice), "\xB0" "C");
    EXPECT_EQ(temperature.GetUnitsText(&other, choice), "");
  }
  EXPECT_EQ(temperature.GetNameWithUnitLabel(std::make_shared<CFahrenheit>(), nullptr), "Temperature [\xB0" "F]");
  EXPECT_EQ(temperature.GetNameWithUnitLabel(std::make_shared<CCelsius>(), nullptr), "Temperature [\xB0" "C]");
  const CTemperatureUncorrected uncorrected;
  // The casts give both pointers one common type, which the braced list needs.
  // CTemperatureUncorrected is checked beside CTemperature because it has to keep the same limits.
  for (const ::CDataArtifacts* t : {static_cast<const ::CDataArtifacts*>(&temperature),
                                    static_cast<const ::CDataArtifacts*>(&uncorrected)}) {
    // The limits are compared with the number as given. If 200 were first converted from Celsius
    // to Fahrenheit it would be 392 and fall outside, but it is written unchanged under either
    // selection.
    EXPECT_EQ(t->FormatValue(200, &fahrenheit, 0, 4), "200.0");
    EXPECT_EQ(t->FormatValue(-200, &fahrenheit, 0, 4), "-200.0");
    EXPECT_EQ(t->FormatValue(200.5, &fahrenheit, 0, 4), "//");
    EXPECT_EQ(t->FormatValue(-200.5, &celsius, 0, 4), "//");
  }
}

TEST(ArtifactChannels, SeaWaterChannels) {
  const CSoundVelocity soundVelocity;
  const CUnitSelection units{2, 1};
  // Sound velocity has fixed units text: the selected distance unit does not turn up in it. Only
  // the conversion passed to GetNameWithUnitLabel, as on the next line, changes the unit shown.
  EXPECT_EQ(soundVelocity.GetNameWithUnits(&units, 13), "Sound Velocity [m/s]");
  EXPECT_EQ(soundVelocity.GetNameWithUnitLabel(std::make_shared<CFeetPerSecond>(), nullptr), "Sound Velocity [ft/s]");
  EXPECT_EQ(soundVelocity.FormatValue(-1, nullptr, 0, 4), "//");
  // The minimum of the density is 1, not 0, so a small positive number is already missing.
  EXPECT_EQ(CDensity().FormatValue(0.5, nullptr, 0, 4), "//");
  EXPECT_EQ(CSalinity().FormatValue(120, nullptr, 0, 4), "120.0");
  EXPECT_EQ(CConductivity().GetUnitsText(nullptr, 0), "mS/cm");
}

TEST(ArtifactChannels, SignalChannels) {
  const CInputPower power;
  EXPECT_EQ(power.GetNameWithUnits(nullptr, 0), "Input Power []");
  EXPECT_EQ(power.GetNameWithUnitLabel(power.CreateConversion(), nullptr), "Input Power [dBFS]");
  ::CDataArtifacts::ConversionList conversions;
  power.SetUpConversions(conversions);
  ASSERT_EQ(conversions.size(), 1u);
  const auto later = power.CreateConversion();
  // Each call makes its own conversion object, so the addresses differ while name and label are
  // the same. Compare conversions by content, not by pointer.
  EXPECT_NE(conversions.front().get(), later.get());
  EXPECT_EQ(Described(conversions.front()), Described(later));
  EXPECT_EQ(power.FormatValue(100.5, nullptr, 0, 4), "//");

  const CFrequency frequency;
  // A negative frequency is accepted down to and including -1000.
  EXPECT_EQ(frequency.FormatValue(-1000, nullptr, 0, 4), "-1000.0");
  EXPECT_EQ(frequency.FormatValue(-1001, nullptr, 0, 4), "//");
  EXPECT_EQ(CDeceleration().GetNameWithUnitLabel(CDeceleration().CreateConversion(), nullptr), "Deceleration [g]");
}

TEST(ArtifactChannels, XCPChannels) {
  const CXCPVelocityNorthSouth northSouth;
  const CUnitSelection units{1, 1};
  EXPECT_EQ(northSouth.GetNameWithUnits(&units, 12), "Velocity North/South (XCP) [cm/s]");
  EXPECT_EQ(northSouth.GetNameWithUnitLabel(std::make_shared<CFeetPerSecond>(), nullptr),
            "Velocity North/South (XCP) [ft/s]");
  ::CDataArtifacts::ConversionList conversions;
  northSouth.SetUpConversions(conversions);
  northSouth.SetUpConversions(conversions);
  // Six speeds from each of the two calls, appended to the same list.
  EXPECT_EQ(conversions.size(), 12u);
  // Id 26 belongs to the "cm/s" conversion, which leads the list for XCP velocities.
  EXPECT_EQ(conversions.front()->GetId(), 26);

  const CXCPFallrate fallrate;
  // Without a conversion the label caption drops the brackets, while the units caption on the next
  // line keeps them empty.
  EXPECT_EQ(fallrate.GetNameWithUnitLabel(fallrate.CreateConversion(), nullptr), "Fallrate (XCP)");
  EXPECT_EQ(fallrate.GetNameWithUnits(nullptr, 0), "Fallrate (XCP) []");
  // All four limits are 0: a fall rate of 0 is written, every other one is missing.
  struct FallrateCase {
    // The cases include 1e-9 to show that the comparison with the limits has no tolerance: the
    // smallest step away from 0 is already missing.
    double value;
    int choice;
    const char* text;
  };
  const FallrateCase fallrates[] = {
      {0.0, 18, "0.00"}, {6.5, 18, "//"}, {-6.5, 4, "//"}, {1e-9, 15, "//"}, {-9999999.0, 4, "//"},
  };
  for (const auto& c : fallrates) EXPECT_EQ(fallrate.FormatValue(c.value, nullptr, 0, c.choice), c.text) << c.value;

  const CXCPRealComponentEtoH real;
  EXPECT_EQ(real.GetNameWithUnitLabel(real.CreateConversion(), nullptr), "Real Component (XCP)");
  const CXCPChannelPowerEField channelPower;
  EXPECT_EQ(channelPower.GetNameWithUnitLabel(channelPower.CreateConversion(), nullptr),
            "Channel Power E-Field (XCP) [dBFS]");
  EXPECT_EQ(CXCPFrequencyHField().GetNameWithUnits(nullptr, 0), "Frequency H-Field (XCP) [Hertz]");
  EXPECT_EQ(CXCPFrequencyTemperature().FormatValue(99.9, nullptr, 0, 4), "//");
  EXPECT_EQ(CXCPFrequencyTemperature().FormatValue(600.5, nullptr, 0, 4), "//");
  EXPECT_EQ(CXCPPhaseAngle().FormatValue(-180.5, nullptr, 0, 4), "//");
  EXPECT_EQ(CXCPPhaseAngle().FormatValue(180, nullptr, 0, 4), "180.0");

  // The clone is kept in a variable because the reference below must not outlive it. The temporary
  // it was copied from is gone after this statement, so the clone has to stand on its own.
  const auto smoothClone = CXCPPhaseAngleSmooth().Clone();
  const auto& smooth = *smoothClone;
  EXPECT_EQ(typeid(smooth), typeid(CXCPPhaseAngleSmooth));
  EXPECT_EQ(smoothClone->GetDataId(), 4032);
  EXPECT_EQ(CXCPVelocityError().Clone()->GetDataId(), 4003);
}

TEST(ArtifactChannels, SmoothSeriesAnswerLikeTheirPlainChannel) {
  for (const auto& row : kRows) {
    // Only the smooth series, 4020 to 4033, have a plain partner; the other rows are skipped.
    if (row.id < 4020 || row.id > 4033) continue;
    SCOPED_TRACE(row.id);
    const auto smooth = row.make();
    // The partners lie 14 ids lower, so 4020 goes with 4006 and 4033 with 4019. The factory makes
    // all the plain ids in that span, although it makes none of the smooth ones.
    const auto plain = CreateArtifact(row.id - 14);
    ASSERT_TRUE(plain);
    std::string name = plain->GetName();
    // Turns "Phase Angle (XCP)" into "Phase Angle Smooth (XCP)". The plain name must contain "
    // (XCP)": without it rfind returns npos and insert throws std::out_of_range.
    name.insert(name.rfind(" (XCP)"), " Smooth");
    EXPECT_EQ(smooth->GetName(), name);
    EXPECT_EQ(smooth->AbsoluteMinimum(), plain->AbsoluteMinimum());
    EXPECT_EQ(smooth->AbsoluteMaximum(), plain->AbsoluteMaximum());
    EXPECT_EQ(smooth->DefaultMinimum(), plain->DefaultMinimum());
    EXPECT_EQ(smooth->DefaultMaximum(), plain->DefaultMaximum());
    EXPECT_EQ(smooth->IsXCPVelocityChannel(), plain->IsXCPVelocityChannel());
    EXPECT_EQ(smooth->GetUnitsText(nullptr, 0), plain->GetUnitsText(nullptr, 0));
    EXPECT_TRUE(dynamic_cast<const ::CDataArtifacts*>(smooth.get()));
  }
}

}  // namespace

}  // namespace artifacts_channels_test
