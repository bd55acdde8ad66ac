/*
 * Checks at compile time and at run time how the channel description classes derive from one
 * another. The address of a member function carries the class that declares it, so a list of
 * owners can be built for a class and for its stated base and the two compared entry by entry. A
 * single table of rows holds the expected shape of each class, and both tests walk it: the first
 * compares owners without creating an object, the second creates objects and examines their
 * clones. The operation lists must all follow the order of the operation table, because they are
 * compared as sequences.
 */
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/artifacts_channels.h"

namespace artifacts_class_tree_test {

namespace {

namespace A = VerudUvizez::Artifacts;
using Strings = std::vector<std::string>;

// The class that declares a member function, read from the type of its address: an override declared
// in C itself gives C, an inherited one the class it was last declared in.
template <class M>
struct MemberOf;
// Matches const member functions only. An operation that is non-const or noexcept has another
// type, falls to the primary template, which has no body, and stops the build.
template <class R, class C, class... Args>
struct MemberOf<R (C::*)(Args...) const> {
  using Class = C;
};

// M is the address itself, so its type survives unconverted. For a class that inherits GetName,
// &C::GetName has the type of a pointer to a member of the declaring ancestor, not of C.
template <auto M>
std::type_index OwnerOf() {
  return typeid(typename MemberOf<decltype(M)>::Class);
}

// The name is a string literal, so keeping the bare pointer is fine. The tests copy it into a
// std::string, so names are compared by their text.
struct Operation {
  const char* name;
  std::type_index owner;
};

// Every operation of a description but the destructor, in the order of the operation table.
template <class C>
std::vector<Operation> Owners() {
  // Entry i means the same operation whatever C is, which lets the first test pair two of these
  // lists by index. Each name must be public and not overloaded in C, or its address could not be
  // taken as a template argument. The text and the address in an entry are matched by hand.
  return {
      {"GetDataId", OwnerOf<&C::GetDataId>()},
      {"IsXCPVelocityChannel", OwnerOf<&C::IsXCPVelocityChannel>()},
      {"SetUpFormatters", OwnerOf<&C::SetUpFormatters>()},
      {"SetUpConversions", OwnerOf<&C::SetUpConversions>()},
      {"CreateFormatter", OwnerOf<&C::CreateFormatter>()},
      {"CreateConversion", OwnerOf<&C::CreateConversion>()},
      {"Initialize", OwnerOf<&C::Initialize>()},
      {"AbsoluteMaximum", OwnerOf<&C::AbsoluteMaximum>()},
      {"AbsoluteMinimum", OwnerOf<&C::AbsoluteMinimum>()},
      {"DefaultMaximum", OwnerOf<&C::DefaultMaximum>()},
      {"DefaultMinimum", OwnerOf<&C::DefaultMinimum>()},
      {"Convert", OwnerOf<&C::Convert>()},
      {"GetMissingValue", OwnerOf<&C::GetMissingValue>()},
      {"IsMissing", OwnerOf<&C::IsMissing>()},
      {"GetMissingIndex", OwnerOf<&C::GetMissingIndex>()},
      {"IsMissingIndex", OwnerOf<&C::IsMissingIndex>()},
      {"GetName", OwnerOf<&C::GetName>()},
      {"GetUnitLabel", OwnerOf<&C::GetUnitLabel>()},
      {"GetNameWithUnitLabel", OwnerOf<&C::GetNameWithUnitLabel>()},
      {"GetNameWithUnits", OwnerOf<&C::GetNameWithUnits>()},
      {"GetMissingText", OwnerOf<&C::GetMissingText>()},
      {"Clone", OwnerOf<&C::Clone>()},
      {"GetChannelCategory", OwnerOf<&C::GetChannelCategory>()},
      {"FormatValue", OwnerOf<&C::FormatValue>()},
      {"GetUnitsText", OwnerOf<&C::GetUnitsText>()},
      {"ParseValue", OwnerOf<&C::ParseValue>()},
      {"NiceStep", OwnerOf<&C::NiceStep>()},
      {"GetTicks", OwnerOf<&C::GetTicks>()},
      {"CreateLocator", OwnerOf<&C::CreateLocator>()},
      {"GetLogarithmicTicks", OwnerOf<&C::GetLogarithmicTicks>()},
      {"GetLinearTicks", OwnerOf<&C::GetLinearTicks>()},
  };
}

// One class: where its operations and those of its direct base are declared, the operations it declares
// itself (in table order), its id, and whether a new object of it is one of its base.
struct Row {
  const char* name;
  // Compared both with the declaring classes and with the dynamic type of a clone.
  std::type_index self;
  // Plain function pointers let rows for unrelated classes share one type and keep Row copyable,
  // which a vector built from a braced list needs.
  std::vector<Operation> (*owners)();
  std::vector<Operation> (*baseOwners)();
  // Must be in table order: the same names in another order fail the comparison.
  Strings declared;
  bool abstract;
  int id;                                          // 0 for a group base
  bool (*madeIsOfBase)();                          // a new object, seen through its base
  std::unique_ptr<::CDataArtifacts> (*cloneOf)();  // the clone of a new object
};

// Builds the row for C. The list is taken by value and then moved, so a shared constant passed in
// by several rows is copied and stays intact. Leaving out the id gives 0, which the second test
// accepts for abstract classes only.
template <class C, class Base>
Row Class(const char* name, Strings declared, int id = 0) {
  // Rejects a wrong base when compiling, but is_base_of also accepts a distant ancestor. That Base
  // supplies whatever C does not declare is left to the first test.
  static_assert(std::is_base_of_v<Base, C> && std::is_base_of_v<A::CDataArtifacts, C>);
  Row row{name, typeid(C), Owners<C>, Owners<Base>, std::move(declared), std::is_abstract_v<C>, id, nullptr, nullptr};
  // The branch is discarded for an abstract C, so make_unique<C>() is not instantiated there. For
  // CPower both pointers therefore stay null and must not be called.
  if constexpr (!std::is_abstract_v<C>) {
    row.madeIsOfBase = [] {
      const std::unique_ptr<::CDataArtifacts> made = std::make_unique<C>();
      // The object is held through ::CDataArtifacts, so this is decided at run time from the real
      // object and gives null if it is not a Base.
      return dynamic_cast<const Base*>(made.get()) != nullptr;
    };
    // The temporary is destroyed as the lambda returns, so the test examines a clone whose source
    // no longer exists.
    row.cloneOf = [] { return C().Clone(); };
  }
  return row;
}

// For classes that differ from their parent in identity alone. These lists are defined above
// kClasses because objects at namespace scope are initialized in order of definition, and the
// table copies them.
const Strings kOwnChannel{"GetDataId", "GetName", "Clone"};
// Leaves out SetUpFormatters and CreateFormatter, so formatters have to come from the base.
const Strings kFixedUnitChannel{"GetDataId",       "IsXCPVelocityChannel", "SetUpConversions", "CreateConversion",
                                "AbsoluteMaximum", "AbsoluteMinimum",      "DefaultMaximum",   "DefaultMinimum",
                                "GetName",         "Clone",                "GetUnitsText"};
// Unlike the fixed unit list, this one declares the formatter operations too, while GetUnitsText
// is inherited.
const Strings kNothingOffered{"GetDataId",       "IsXCPVelocityChannel", "SetUpFormatters", "SetUpConversions",
                              "CreateFormatter", "CreateConversion",     "AbsoluteMaximum", "AbsoluteMinimum",
                              "DefaultMaximum",  "DefaultMinimum",       "GetName",         "Clone"};
// The identity operations plus the four limits. The conversions stay those of the parent, such as
// CPower or CFrequency.
const Strings kRangedChannel{"GetDataId",      "AbsoluteMaximum", "AbsoluteMinimum", "DefaultMaximum",
                             "DefaultMinimum", "GetName",         "Clone"};
// The ranged list with IsXCPVelocityChannel added, for classes that sit directly on
// CDataArtifacts.
const Strings kPlainNumbers{"GetDataId",      "IsXCPVelocityChannel", "AbsoluteMaximum", "AbsoluteMinimum",
                            "DefaultMaximum", "DefaultMinimum",       "GetName",         "Clone"};

// clang-format off
const std::vector<Row> kClasses = {
  // Frequency, power and deceleration
  Class<A::CFrequency, A::CDataArtifacts>("CFrequency", kFixedUnitChannel, 14),
  Class<A::CPower, A::CDataArtifacts>("CPower", {"IsXCPVelocityChannel", "SetUpConversions", "CreateConversion",
      "AbsoluteMaximum", "AbsoluteMinimum", "DefaultMaximum", "DefaultMinimum"}),
  Class<A::CInputPower, A::CPower>("CInputPower", kOwnChannel, 30),
  Class<A::CSignalPower, A::CPower>("CSignalPower", kOwnChannel, 31),
  Class<A::CDeceleration, A::CDataArtifacts>("CDeceleration", kFixedUnitChannel, 5010),
  // XCP velocities, rotation and fall rate
  Class<A::CXCPVelocity, A::CDataArtifacts>("CXCPVelocity", {"IsXCPVelocityChannel", "SetUpConversions",
      "CreateConversion", "AbsoluteMaximum", "AbsoluteMinimum", "DefaultMaximum", "DefaultMinimum", "GetUnitsText"}),
  Class<A::CXCPVelocityNorthSouth, A::CXCPVelocity>("CXCPVelocityNorthSouth", kOwnChannel, 4001),
  Class<A::CXCPVelocityEastWest, A::CXCPVelocity>("CXCPVelocityEastWest", kOwnChannel, 4002),
  Class<A::CXCPVelocityError, A::CXCPVelocity>("CXCPVelocityError", kOwnChannel, 4003),
  Class<A::CXCPRotation, A::CDataArtifacts>("CXCPRotation", kFixedUnitChannel, 4005),
  Class<A::CXCPFallrate, A::CDataArtifacts>("CXCPFallrate", kNothingOffered, 4004),
  // XCP channels and their smoothed series
  Class<A::CXCPChannelPowerTemperature, A::CPower>("CXCPChannelPowerTemperature", kOwnChannel, 4006),
  Class<A::CXCPChannelPowerTemperatureSmooth, A::CXCPChannelPowerTemperature>("CXCPChannelPowerTemperatureSmooth", kOwnChannel, 4020),
  Class<A::CXCPChannelPowerEField, A::CPower>("CXCPChannelPowerEField", kOwnChannel, 4007),
  Class<A::CXCPChannelPowerEFieldSmooth, A::CXCPChannelPowerEField>("CXCPChannelPowerEFieldSmooth", kOwnChannel, 4021),
  Class<A::CXCPChannelPowerHField, A::CPower>("CXCPChannelPowerHField", kOwnChannel, 4008),
  Class<A::CXCPChannelPowerHFieldSmooth, A::CXCPChannelPowerHField>("CXCPChannelPowerHFieldSmooth", kOwnChannel, 4022),
  Class<A::CXCPFrequencyTemperature, A::CFrequency>("CXCPFrequencyTemperature", kRangedChannel, 4009),
  Class<A::CXCPFrequencyTemperatureSmooth, A::CXCPFrequencyTemperature>("CXCPFrequencyTemperatureSmooth", kOwnChannel, 4023),
  Class<A::CXCPFrequencyEField, A::CFrequency>("CXCPFrequencyEField", kRangedChannel, 4010),
  Class<A::CXCPFrequencyEFieldSmooth, A::CXCPFrequencyEField>("CXCPFrequencyEFieldSmooth", kOwnChannel, 4024),
  Class<A::CXCPFrequencyHField, A::CFrequency>("CXCPFrequencyHField", kRangedChannel, 4011),
  Class<A::CXCPFrequencyHFieldSmooth, A::CXCPFrequencyHField>("CXCPFrequencyHFieldSmooth", kOwnChannel, 4025),
  Class<A::CXCPMeasurementPowerEField, A::CPower>("CXCPMeasurementPowerEField", kRangedChannel, 4012),
  Class<A::CXCPMeasurementPowerEFieldSmooth, A::CXCPMeasurementPowerEField>("CXCPMeasurementPowerEFieldSmooth", kOwnChannel, 4026),
  Class<A::CXCPMeasurementPowerHField, A::CPower>("CXCPMeasurementPowerHField", kRangedChannel, 4013),
  Class<A::CXCPMeasurementPowerHFieldSmooth, A::CXCPMeasurementPowerHField>("CXCPMeasurementPowerHFieldSmooth", kOwnChannel, 4027),
  Class<A::CXCPDeviationEField, A::CDataArtifacts>("CXCPDeviationEField", kPlainNumbers, 4014),
  Class<A::CXCPDeviationEFieldSmooth, A::CXCPDeviationEField>("CXCPDeviationEFieldSmooth", kOwnChannel, 4028),
  Class<A::CXCPDeviationHField, A::CDataArtifacts>("CXCPDeviationHField", kPlainNumbers, 4015),
  Class<A::CXCPDeviationHFieldSmooth, A::CXCPDeviationHField>("CXCPDeviationHFieldSmooth", kOwnChannel, 4029),
  Class<A::CXCPQuadratureComponentEtoH, A::CDataArtifacts>("CXCPQuadratureComponentEtoH", kNothingOffered, 4016),
  Class<A::CXCPQuadratureComponentEtoHSmooth, A::CXCPQuadratureComponentEtoH>("CXCPQuadratureComponentEtoHSmooth", kOwnChannel, 4030),
  Class<A::CXCPRealComponentEtoH, A::CDataArtifacts>("CXCPRealComponentEtoH", kNothingOffered, 4017),
  Class<A::CXCPRealComponentEtoHSmooth, A::CXCPRealComponentEtoH>("CXCPRealComponentEtoHSmooth", kOwnChannel, 4031),
  Class<A::CXCPPhaseAngle, A::CDataArtifacts>("CXCPPhaseAngle", kPlainNumbers, 4018),
  Class<A::CXCPPhaseAngleSmooth, A::CXCPPhaseAngle>("CXCPPhaseAngleSmooth", kOwnChannel, 4032),
  Class<A::CXCPCorrectionPower, A::CPower>("CXCPCorrectionPower", kRangedChannel, 4019),
  Class<A::CXCPCorrectionPowerSmooth, A::CXCPCorrectionPower>("CXCPCorrectionPowerSmooth", kOwnChannel, 4033),
};
// clang-format on

TEST(ArtifactClassTree, EachClassOverridesItsOwnOperationsAndInheritsTheRestFromItsBase) {
  for (const auto& row : kClasses) {
    SCOPED_TRACE(row.name);
    const auto owners = row.owners();
    const auto baseOwners = row.baseOwners();
    // The loop below indexes both lists with one counter, so a difference in length has to end the
    // test here.
    ASSERT_EQ(owners.size(), baseOwners.size());
    Strings declared;
    Strings notFromBase;
    for (std::size_t i = 0; i < owners.size(); ++i) {
      // Own declarations are sorted out first, since they differ from the base's owner as well.
      // For CSignalPower, GetName belongs to CSignalPower and is collected as declared, while
      // AbsoluteMaximum belongs to CPower in both lists and is collected nowhere.
      if (owners[i].owner == row.self) {
        declared.push_back(owners[i].name);
      } else if (owners[i].owner != baseOwners[i].owner) {
        // Reached when a third class declares the operation, for example one inserted between C
        // and the stated base.
        notFromBase.push_back(owners[i].name);
      }
    }
    EXPECT_EQ(declared, row.declared);
    // Nothing stands between a class and its base: what it does not declare is its base's.
    EXPECT_EQ(notFromBase, Strings{});
  }
}

TEST(ArtifactClassTree, ObjectsAreOfTheirBaseAndCloneIntoTheirOwnClass) {
  for (const auto& row : kClasses) {
    SCOPED_TRACE(row.name);
    // Holds in both directions: an abstract row must have id 0 and a concrete one must not.
    // CAcquisitionTime, whose real id is 0, could therefore not be listed in this table.
    EXPECT_EQ(row.abstract, row.id == 0);
    // The object checks need the two function pointers, which are null for abstract classes.
    if (row.abstract) continue;
    EXPECT_TRUE(row.madeIsOfBase());
    const auto clone = row.cloneOf();
    // The clone is dereferenced next, so a null result ends the whole test, including the rows
    // still to come.
    ASSERT_TRUE(clone);
    const auto& cloned = *clone;
    // typeid on a reference to a polymorphic object gives its dynamic type. A CXCPPhaseAngleSmooth
    // that cloned into a CXCPPhaseAngle would fail here, and below with id 4018 instead of 4032.
    EXPECT_EQ(std::type_index(typeid(cloned)), row.self);
    EXPECT_EQ(clone->GetDataId(), row.id);
    // Ties the name of the class to the lookup by id, so the two cannot drift apart unnoticed.
    EXPECT_EQ(clone->GetName(), A::DataElementName(row.id));
  }
}

}  // namespace

}  // namespace artifacts_class_tree_test
