/*
 * Checks which family each channel class belongs to, and that processed and calibrated forms
 * behave like their plain class. One table drives both tests: each row can create its object and,
 * where there is one, the object it should resemble. The first test tries each object against the
 * list of families and clones it. The second puts the same questions to both objects, with
 * conversions and formatters first reduced to texts and ids, because separately created objects
 * cannot be compared by pointer.
 */
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/artifacts_channels.h"

namespace artifacts_families_test {

namespace {

namespace A = VerudUvizez::Artifacts;
using Artifact = ::CDataArtifacts;
using Strings = std::vector<std::string>;

// Gives every class the same signature, so that its address fits in a row and each call yields a
// fresh object.
template <class T>
std::unique_ptr<Artifact> Make() {
  return std::make_unique<T>();
}

template <class T>
bool KindOf(const Artifact& artifact) {
  // The pointer form of dynamic_cast gives null on a mismatch instead of throwing. Classes derived
  // from T match too: a CDropTime is a kind of CAcquisitionTime.
  return dynamic_cast<const T*>(&artifact) != nullptr;
}

// The classes that other channel classes derive from, or that stand beside one (the calibrated forms).
struct Family {
  const char* name;
  bool (*is)(const Artifact&);
};
// The first test collects matches in this order, so a row naming several kinds would have to list
// them in the same order.
const Family kFamilies[] = {
    {"CAcquisitionTime", KindOf<A::CAcquisitionTime>}, {"CUTCTime", KindOf<A::CUTCTime>},
    {"CDepth", KindOf<A::CDepth>},                     {"CVoltage", KindOf<A::CVoltage>},
    {"CAtoDSample", KindOf<A::CAtoDSample>},           {"CResistance", KindOf<A::CResistance>},
    {"CResistanceCal", KindOf<A::CResistanceCal>},     {"CTemperature", KindOf<A::CTemperature>},
    {"CTemperatureCal", KindOf<A::CTemperatureCal>},   {"CConductivity", KindOf<A::CConductivity>},
    {"CSoundVelocity", KindOf<A::CSoundVelocity>},     {"CSalinity", KindOf<A::CSalinity>},
    {"CDensity", KindOf<A::CDensity>},
};

// One row a class: the classes of kFamilies it is a kind of (itself included), and the class whose
// answers it gives but for its id and name (nullptr where it stands alone).
struct Row {
  int id;
  // A factory rather than an object: a unique_ptr cannot be copied out of the braced list that
  // fills the table.
  std::unique_ptr<Artifact> (*make)();
  // The complete list, so an unexpected extra kind fails just as a missing one does.
  Strings kinds;
  // Independent of derivation. CResistanceCal answers like CResistance but is not a kind of it.
  std::unique_ptr<Artifact> (*like)();
};

// clang-format off
const std::vector<Row> kRows = {
  {0, Make<A::CAcquisitionTime>, {"CAcquisitionTime"}, nullptr},
  {1, Make<A::CDropTime>, {"CAcquisitionTime"}, Make<A::CAcquisitionTime>},
  {2, Make<A::CUTCTime>, {"CUTCTime"}, nullptr},
  {3, Make<A::CDepth>, {"CDepth"}, nullptr},
  {4, Make<A::CDepthIGOSS>, {"CDepth"}, Make<A::CDepth>},
  {5, Make<A::CDepthCustom>, {"CDepth"}, Make<A::CDepth>},
  {5011, Make<A::CVoltage>, {"CVoltage"}, nullptr},
  {7, Make<A::CAtoDSample>, {"CAtoDSample"}, nullptr},
  {6, Make<A::CResistance>, {"CResistance"}, nullptr},
  {32, Make<A::CResistanceCal>, {"CResistanceCal"}, Make<A::CResistance>},
  {9, Make<A::CTemperature>, {"CTemperature"}, nullptr},
  {16, Make<A::CTemperatureAveraged>, {"CTemperature"}, Make<A::CTemperature>},
  {15, Make<A::CTemperatureNoiseReduced>, {"CTemperature"}, Make<A::CTemperature>},
  {33, Make<A::CTemperatureCal>, {"CTemperatureCal"}, Make<A::CTemperature>},
  {34, Make<A::CTemperatureCalAveraged>, {"CTemperature"}, Make<A::CTemperature>},
  {35, Make<A::CTemperatureCalNoiseReduced>, {"CTemperature"}, Make<A::CTemperature>},
  {4000, Make<A::CTemperatureUncorrected>, {"CTemperature"}, Make<A::CTemperature>},
  {10, Make<A::CConductivity>, {"CConductivity"}, nullptr},
  {19, Make<A::CConductivityNoiseReduced>, {"CConductivity"}, Make<A::CConductivity>},
  {17, Make<A::CConductivityAveraged>, {"CConductivity"}, Make<A::CConductivity>},
  {11, Make<A::CSoundVelocity>, {"CSoundVelocity"}, nullptr},
  {20, Make<A::CSoundVelocityNoiseReduced>, {"CSoundVelocity"}, Make<A::CSoundVelocity>},
  {23, Make<A::CSoundVelocityAveraged>, {"CSoundVelocity"}, Make<A::CSoundVelocity>},
  {12, Make<A::CSalinity>, {"CSalinity"}, nullptr},
  {21, Make<A::CSalinityNoiseReduced>, {"CSalinity"}, Make<A::CSalinity>},
  {24, Make<A::CSalinityAveraged>, {"CSalinity"}, Make<A::CSalinity>},
  {13, Make<A::CDensity>, {"CDensity"}, nullptr},
  {22, Make<A::CDensityNoiseReduced>, {"CDensity"}, Make<A::CDensity>},
  {25, Make<A::CDensityAveraged>, {"CDensity"}, Make<A::CDensity>},
};
// clang-format on

TEST(ArtifactFamilies, EachClassIsAKindOfItsParentOnly) {
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.id);
    const auto artifact = row.make();
    EXPECT_EQ(artifact->GetDataId(), row.id);
    EXPECT_TRUE(KindOf<A::CDataArtifacts>(*artifact));
    Strings kinds;
    for (const auto& family : kFamilies) {
      if (family.is(*artifact)) kinds.push_back(family.name);
    }
    // CTemperatureCal must give only its own name. If it derived from CTemperature, the result
    // would be CTemperature followed by CTemperatureCal, and the row would fail.
    EXPECT_EQ(kinds, row.kinds);
    const auto clone = artifact->Clone();
    const Artifact& cloned = *clone;
    const Artifact& original = *artifact;
    // Both operands are references to the base, so typeid reports the dynamic types and a clone
    // cut down to its parent class is caught.
    EXPECT_EQ(typeid(cloned), typeid(original));
    EXPECT_EQ(clone->GetDataId(), row.id);
    EXPECT_EQ(clone->GetName(), artifact->GetName());
  }
}

// Lists the offered conversions as name|label in the order given, then the default one. Equal
// results therefore mean the same choices, the same order and the same default.
Strings ConversionTexts(const Artifact& artifact) {
  ::CDataArtifacts::ConversionList conversions;
  artifact.SetUpConversions(conversions);
  Strings texts;
  for (const auto& c : conversions) texts.push_back(c->GetName() + "|" + c->GetLabel());
  const auto chosen = artifact.CreateConversion();
  // The entry is added even when there is no default, so an artifact offering nothing gives one
  // text, "no default", and not an empty list.
  texts.push_back(chosen ? "default " + chosen->GetName() + "|" + chosen->GetLabel() : "no default");
  return texts;
}

// The last element is always the default formatter, or -1 for none. Offered ids 1 and 2 with
// default 2 would give 1, 2, 2.
std::vector<int> FormatterIds(const Artifact& artifact) {
  ::CDataArtifacts::FormatterList formatters;
  artifact.SetUpFormatters(formatters);
  std::vector<int> ids;
  for (const auto& f : formatters) ids.push_back(f->GetId());
  const auto chosen = artifact.CreateFormatter();
  ids.push_back(chosen ? chosen->GetId() : -1);
  return ids;
}

TEST(ArtifactFamilies, ProcessedAndCalibratedFormsAnswerLikeTheirPlainClass) {
  // Several selections, so that agreement under a single choice of units is not enough to pass.
  const CUnitSelection selections[] = {{0, 0}, {1, 1}, {4, 2}};
  for (const auto& row : kRows) {
    // A plain class has nothing to be compared with.
    if (!row.like) continue;
    SCOPED_TRACE(row.id);
    const auto artifact = row.make();
    const auto plain = row.like();
    // Id and name are the two answers that must differ. This also catches a row whose counterpart
    // is its own class, for which all the comparisons below would hold trivially.
    EXPECT_NE(artifact->GetDataId(), plain->GetDataId());
    EXPECT_NE(artifact->GetName(), plain->GetName());
    EXPECT_EQ(artifact->IsXCPVelocityChannel(), plain->IsXCPVelocityChannel());
    EXPECT_EQ(artifact->GetChannelCategory(), plain->GetChannelCategory());
    // The limits are compared exactly, without a tolerance, as both sides should return the very
    // same number.
    EXPECT_EQ(artifact->AbsoluteMinimum(), plain->AbsoluteMinimum());
    EXPECT_EQ(artifact->AbsoluteMaximum(), plain->AbsoluteMaximum());
    EXPECT_EQ(artifact->DefaultMinimum(), plain->DefaultMinimum());
    EXPECT_EQ(artifact->DefaultMaximum(), plain->DefaultMaximum());
    EXPECT_EQ(ConversionTexts(*artifact), ConversionTexts(*plain));
    EXPECT_EQ(FormatterIds(*artifact), FormatterIds(*plain));
    for (const auto& units : selections) {
      // With three selections, four choices and nine values, each row makes 12 comparisons of
      // units text and 108 of formatted values.
      for (int choice : {0, 4, 12, 15}) {
        EXPECT_EQ(artifact->GetUnitsText(&units, choice), plain->GetUnitsText(&units, choice));
        // Mixes negative, zero, fractional and large values with MISSING_VALUE, so that special
        // handling of a value has to agree as well.
        for (double value : {-1000.5, -200.0, 0.0, 12.3456, 200.5, 1500.25, 5000.0, -9999999.0,
                             MISSING_VALUE}) {
          EXPECT_EQ(artifact->FormatValue(value, &units, 0.5, choice),
                    plain->FormatValue(value, &units, 0.5, choice))
              << value << " in format " << choice;
        }
      }
    }
    // Both label calls get the plain class's conversion and formatter, so a difference can only
    // come from the artifacts themselves.
    const auto conversion = plain->CreateConversion();
    const auto formatter = plain->CreateFormatter();
    EXPECT_EQ(artifact->GetUnitLabel(conversion, formatter), plain->GetUnitLabel(conversion, formatter));
  }
}

}  // namespace

}  // namespace artifacts_families_test
