/*
 * Pins down the stock displays: which profiles a default graph gets, what the type list offers,
 * and which type ids, file extensions and data ids are known. Except in the last test, a
 * CTestDataSetManager is built first and its address goes to CVerudUvizezDisplayFactory, which
 * gives access to a graph generator factory and a tabulator factory. Displays come either from the
 * display factory by type id or from builder and creator functions called directly. Graphs are
 * flattened into plain P records, so that expected and actual profiles can be compared field by
 * field.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/tables/datatabulator.h"
#include "displays/veruduvizez_display_factory.h"
#include "displays/display_manager.h"
#include "framework/screen_registry.h"

namespace {

// name, horizontal id, vertical id, horizontal position, vertical position, scale lines, slot 0, slot 1.
struct P {
  // An empty name in an expected record means that the name is not compared.
  std::string name;
  int h, v, hp, vp;
  bool lines;
  TColor slot0;
  TColor slot1;  // -1: not checked
};

// Flattens the profiles in iteration order, so index i of the result is the i-th profile of the
// graph. The values are copied out, so a result taken earlier stays usable after a builder
// replaces the profiles.
std::vector<P> Profiles(CGraphGeneratorDisplay& display) {
  std::vector<P> result;
  for (auto it = display.ProfilesBegin(); it != display.ProfilesEnd(); ++it) {
    CProfileConfiguration& c = (*it)->GetConfiguration();
    // The braces fill P in the order of its fields. The ids and positions are all int, so a swap
    // here would still compile and show up only as failed comparisons.
    result.push_back({c.GetName(), c.GetHorizontalDataId(), c.GetVerticalDataId(), c.GetHorizontalAxisPosition(),
                      c.GetVerticalAxisPosition(), c.GetDisplayHorizontalScaleLines(),
                      c.GetFlightColors().GetEntry(0).GetColor(), c.GetFlightColors().GetEntry(1).GetColor()});
  }
  return result;
}

}  // namespace

TEST(DefaultGraphs, ArrangementsOfTheTenGraphs) {
  CTestDataSetManager manager;
  CVerudUvizezDisplayFactory factory(&manager);
  // The lambda runs at once and returns a filled palette. Expected colours are read from the
  // palette code itself, so only the literal colours in the table depend on fixed numbers.
  auto standard = [] {
    CFlightColors c;
    c.SetStandardPalette();
    return c;
  }();
  auto light = [] {
    CFlightColors c;
    c.SetLightPalette();
    return c;
  }();
  const TColor s0 = standard.GetEntry(0).GetColor(), s1 = standard.GetEntry(1).GetColor();
  const TColor l0 = light.GetEntry(0).GetColor(), l1 = light.GetEntry(1).GetColor();
  // The two palettes have to differ in slot 1, or a profile given the wrong palette would still
  // pass the slot 1 checks.
  ASSERT_NE(s1, l1);
  // Each case lists a type id and its profiles in order. For 3001 the second profile has
  // horizontal id 10 and vertical id 3 at axis positions 1 and 2, no scale lines and the light
  // palette. In 3006 the first two profiles have their own slot 0 but keep the palette's slot 1,
  // while the third has one colour in both. The horizontal ids of 3009 are those of 3007 plus 2,
  // such as 4011 for 4009.
  struct Case {
    int kind;
    std::vector<P> profiles;
  } cases[] = {
      {3000, {{"Temperature vs. Depth", 9, 3, 0, 0, true, s0, s1}}},
      {3001, {{"Temperature vs. Depth", 9, 3, 0, 0, true, s0, s1}, {"Conductivity vs. Depth", 10, 3, 1, 2, false, l0, l1}}},
      {3003, {{"Salinity vs. Depth", 12, 3, 0, 0, true, s0, s1}}},
      {3005, {{"Sound Velocity vs. Depth", 11, 3, 0, 0, true, s0, s1}}},
      {3006, {{"", 4001, 3, 0, 0, true, 0xFF0000, s1}, {"", 4002, 3, 1, 2, false, 0x000080, l1},
              {"", 4003, 3, 6, 2, false, 0xFF00FF, 0xFF00FF}}},
      {3007, {{"Profile 1", 4009, 0, 4, 0, true, s0, s1}, {"Profile 2", 4023, 0, 5, 2, false, l0, l1},
              {"Profile 3", 4006, 0, 2, 1, true, s0, s1}, {"Profile 4", 4020, 0, 3, 2, false, l0, l1}}},
      {3009, {{"Profile 1", 4011, 0, 4, 0, true, s0, s1}, {"Profile 2", 4025, 0, 5, 2, false, l0, l1},
              {"Profile 3", 4008, 0, 2, 1, true, s0, s1}, {"Profile 4", 4022, 0, 3, 2, false, l0, l1}}},
  };
  for (const Case& c : cases) {
    // The cast gives null for a display that is not a graph as well as for no display at all, so
    // the check after it covers both before the pointer is used.
    auto display = std::dynamic_pointer_cast<CGraphGeneratorDisplay>(factory.CreateByTypeId(c.kind));
    ASSERT_TRUE(display) << c.kind;
    const std::vector<P> got = Profiles(*display);
    // This has to stop the test, because the loop below indexes c.profiles by the size of got.
    ASSERT_EQ(got.size(), c.profiles.size()) << c.kind;
    for (std::size_t i = 0; i < got.size(); ++i) {
      const P& want = c.profiles[i];
      SCOPED_TRACE(std::to_string(c.kind) + " profile " + std::to_string(i));
      if (!want.name.empty()) {
        EXPECT_EQ(got[i].name, want.name);
      }
      EXPECT_EQ(got[i].h, want.h);
      EXPECT_EQ(got[i].v, want.v);
      EXPECT_EQ(got[i].hp, want.hp);
      EXPECT_EQ(got[i].vp, want.vp);
      EXPECT_EQ(got[i].lines, want.lines);
      EXPECT_EQ(got[i].slot0, want.slot0);
      EXPECT_EQ(got[i].slot1, want.slot1);
    }
  }
}

// A builder with an id that is not graphable leaves the graph as it was; running one twice gives its
// profiles once; the probe drop view's two-quantity builder differs from 3001 only in slot 0.
TEST(DefaultGraphs, BuildersReplaceProfilesOrLeaveTheGraph) {
  CTestDataSetManager manager;
  CVerudUvizezDisplayFactory factory(&manager);
  CVerudUvizezGraphGeneratorFactory& graphs = factory.GetGraphGeneratorFactory();
  CGraphGeneratorDisplay display(&manager, &graphs);
  // Gives the graph four profiles to start from, so that the next call has something to leave
  // alone.
  graphs.BuildXCPVelocityTemperatureVsDepth(display);
  ASSERT_EQ(display.GetProfileCount(), 4u);
  // Data id 7 is not graphable, so the call must change nothing. A count of four cannot show that
  // by itself, since a graph rebuilt with four profiles would pass too; the fourth profile's
  // horizontal id 9 and black slot 0 tell the two apart.
  graphs.BuildFourProfilesVsDropTime(display, 4009, 4023, 4006, 7);
  EXPECT_EQ(display.GetProfileCount(), 4u);
  EXPECT_EQ(Profiles(display)[3].h, 9);
  EXPECT_EQ(Profiles(display)[3].slot0, 0x000000);
  graphs.BuildTemperatureConductivityVsDepth(display);
  // If the builder appended instead of replacing, this second call would leave four profiles and
  // not two.
  graphs.BuildTemperatureConductivityVsDepth(display);
  const std::vector<P> two = Profiles(display);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].slot0, 0x800000);
  EXPECT_EQ(two[1].slot0, 0x000080);
  // Goes from two profiles to one, so the old ones must go even when the new graph has fewer.
  graphs.BuildTemperatureVsDepthBlack(display);
  ASSERT_EQ(display.GetProfileCount(), 1u);
  EXPECT_EQ(Profiles(display)[0].slot1, 0x000000);
}

// Each default display's own name accessor and creator agree with the factory's type list and CreateByTypeId.
TEST(DefaultGraphs, EachDefaultDisplayHasItsOwnNameAndCreator) {
  CTestDataSetManager manager;
  CVerudUvizezDisplayFactory factory(&manager);
  CVerudUvizezGraphGeneratorFactory& graphs = factory.GetGraphGeneratorFactory();
  CVerudUvizezDataTabulatorFactory& tables = factory.GetTabulatorFactory();
  using Graph = std::shared_ptr<CDisplay> (*)(CVerudUvizezGraphGeneratorFactory&, CDataSetManager*);
  // Each row ties a type id to its own name function and creator, so one wired to the wrong id
  // fails in the loop. Graph creators take the manager by pointer and the table creators further
  // down take it by reference, hence the two function pointer types.
  const struct {
    int kind;
    std::string (*name)();
    Graph create;
  } graphCases[] = {
      {3000, &GetDefaultGraphicalTemperatureName, &CreateDefaultGraphicalTemperature},
      {3001, &GetDefaultGraphicalTemperatureConductivityName, &CreateDefaultGraphicalTemperatureConductivity},
      {3002, &GetDefaultGraphicalConductivityName, &CreateDefaultGraphicalConductivity},
      {3003, &GetDefaultGraphicalSalinityName, &CreateDefaultGraphicalSalinity},
      {3004, &GetDefaultGraphicalDensityName, &CreateDefaultGraphicalDensity},
      {3005, &GetDefaultGraphicalSoundVelocityName, &CreateDefaultGraphicalSoundVelocity},
      {3006, &GetDefaultGraphicalXCPVelocityName, &CreateDefaultGraphicalXCPVelocity},
      {3007, &GetDefaultGraphicalXCPTemperatureFrequencyPowerName, &CreateDefaultGraphicalXCPTemperatureFrequencyPower},
      {3008, &GetDefaultGraphicalXCPEFieldFrequencyPowerName, &CreateDefaultGraphicalXCPEFieldFrequencyPower},
      {3009, &GetDefaultGraphicalXCPHFieldFrequencyPowerName, &CreateDefaultGraphicalXCPHFieldFrequencyPower},
  };
  for (const auto& c : graphCases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(c.name(), GetDefaultGraphName(c.kind));
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // that the name starts with the prefix.
    EXPECT_EQ(c.name().rfind("Default Graphical ", 0), 0u);
    auto made = std::dynamic_pointer_cast<CGraphGeneratorDisplay>(c.create(graphs, &manager));
    auto byId = std::dynamic_pointer_cast<CGraphGeneratorDisplay>(factory.CreateByTypeId(c.kind));
    ASSERT_TRUE(made && byId);
    const std::vector<P> a = Profiles(*made), b = Profiles(*byId);
    // The loop indexes b up to the size of a, so unequal sizes have to end the test here.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].name, b[i].name);
      EXPECT_EQ(a[i].h, b[i].h);
      EXPECT_EQ(a[i].v, b[i].v);
    }
  }
  using Table = std::shared_ptr<CDisplay> (*)(CVerudUvizezDataTabulatorFactory&, CDataSetManager&);
  const struct {
    int kind;
    std::string (*name)();
    Table create;
  } tableCases[] = {
      {2000, &GetDefaultTabularTemperatureName, &CreateDefaultTabularTemperature},
      {2001, &GetDefaultTabularSoundVelocityName, &CreateDefaultTabularSoundVelocity},
      {2002, &GetDefaultTabularTemperatureConductivityName, &CreateDefaultTabularTemperatureConductivity},
      {2003, &GetDefaultTabularTemperatureConductivitySalinityDensityName,
       &CreateDefaultTabularTemperatureConductivitySalinityDensity},
      {2004, &GetDefaultTabularXCPVelocityName, &CreateDefaultTabularXCPVelocity},
      {2005, &GetDefaultTabularTemperatureXCPVelocityName, &CreateDefaultTabularTemperatureXCPVelocity},
      {2006, &GetDefaultTabularTemperatureXCPVelocityErrorRotationName,
       &CreateDefaultTabularTemperatureXCPVelocityErrorRotation},
  };
  for (const auto& c : tableCases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(c.name(), GetDefaultTableName(c.kind));
    EXPECT_EQ(c.name().rfind("Default Tabular ", 0), 0u);
    EXPECT_TRUE(c.create(tables, manager));
  }
}

// The factory builds its tabulator factory before its graph factory and destroys them the other way round:
// members are built in the order they are laid out.
TEST(DefaultGraphs, FactoryBuildsTheTabulatorFactoryFirst) {
  CTestDataSetManager manager;
  CVerudUvizezDisplayFactory factory(&manager);
  const void* tables = &factory.GetTabulatorFactory();
  const void* graphs = &factory.GetGraphGeneratorFactory();
  // std::less orders any two pointers consistently, which the built-in < does not promise for
  // unrelated objects.
  EXPECT_TRUE(std::less<const void*>()(tables, graphs));
}

namespace {
// Collects what GetTypes offers instead of showing a dialog. AddType appends, so the vector keeps
// the order of the calls, which the test checks by index; the other overrides give fixed answers.
struct TypeList : CNewElementDialog {
  std::vector<std::pair<std::string, int>> types;
  void AddType(const std::string& name, int kindId) override { types.emplace_back(name, kindId); }
  bool Execute() override { return false; }
  std::string GetName() const override { return ""; }
  int GetSelectedType() const override { return 9999999; }
};
}  // namespace

// The display factory: 17 types, graphs first; a display for each of their ids and for the two file
// extensions, nothing for any other; the default set replaces whatever the manager held, in its order.
TEST(DisplayFactory, TypesFilesAndTheDefaultSet) {
  CTestDataSetManager dataSets;
  CVerudUvizezDisplayFactory factory(&dataSets);
  TypeList dialog;
  factory.GetTypes(dialog);
  ASSERT_EQ(dialog.types.size(), 17u);
  for (int i = 0; i < 17; ++i) {
    // Maps the list position to the expected id: 0 to 9 give 3000 to 3009, and 10 to 16 give 2000
    // to 2006, so position 10 is the first table.
    const int kind = i < 10 ? 3000 + i : 2000 + (i - 10);
    EXPECT_EQ(dialog.types[i].second, kind);
    EXPECT_EQ(dialog.types[i].first, kind < 3000 ? GetDefaultTableName(kind) : GetDefaultGraphName(kind));
    EXPECT_TRUE(factory.CreateByTypeId(kind)) << kind;
  }
  EXPECT_EQ(dialog.types.front().first, "Default Graphical Temperature vs. Depth");
  EXPECT_EQ(dialog.types.back().first, "Default Tabular Temp.,VelocityNS/EW/Error,Rot. Freq.");
  // 1999, 2007, 2999 and 3010 lie just outside the two id ranges, where an off-by-one bound would
  // show.
  for (int kind : {0, 1999, 2007, 2999, 3010, -1}) EXPECT_FALSE(factory.CreateByTypeId(kind)) << kind;

  EXPECT_TRUE(std::dynamic_pointer_cast<CGraphGeneratorDisplay>(factory.CreateByFileType("/d/a.display_graphgen")));
  EXPECT_TRUE(std::dynamic_pointer_cast<CDataTabulatorDisplay>(factory.CreateByFileType("/d/a.display_datatab")));
  // The extension has to end the path: a further suffix after it, or the same text in a folder
  // name, does not count.
  for (const char* path : {"/d/a.cfg", "/d/a.display_datatab.bak", "/d/a", "/d.display_datatab/a"})
    EXPECT_FALSE(factory.CreateByFileType(path)) << path;
  EXPECT_EQ(&factory.GetGraphGeneratorFactory(), &factory.GetGraphGeneratorFactory());

  CSystemNavigator navigator;
  CDisplayManager manager(&navigator, &factory);
  // One name is outside the default set and one is also in it, so the test covers both a display
  // that must vanish and one whose name is used again.
  for (const char* name : {"Mine", "Graphical Temperature"}) {
    auto display = factory.CreateByTypeId(3003);
    display->SetName(name);
    manager.AddElement(display);
  }
  factory.ReplaceWithDefaultSet(manager);
  std::vector<std::string> names;
  for (auto it = manager.Begin(); it != manager.End(); ++it) names.push_back((*it)->GetName());
  std::sort(names.begin(), names.end());  // the manager keeps its own order
  EXPECT_EQ(names, (std::vector<std::string>{"Graphical Conductivity", "Graphical Sound Velocity",
                                             "Graphical Temperature", "Tabular Verud Uvizez Data"}));
  EXPECT_TRUE(std::dynamic_pointer_cast<CDataTabulatorDisplay>(manager.FindByName("Tabular Verud Uvizez Data")));
  EXPECT_TRUE(std::dynamic_pointer_cast<CGraphGeneratorDisplay>(manager.FindByName("Graphical Temperature")));
}

// The graphable data: one list of 63 for both uses, temperature across and drop time down for a new profile;
// the elements left out of it, and ids without any element, are found nowhere.
TEST(GraphGeneratorFactory, GraphableDataAndTheAxesOfANewProfile) {
  CVerudUvizezGraphGeneratorFactory graphs;
  auto& data = graphs.GetDataArtifacts();
  // Comparing addresses proves that both accessors return the same container, not just equal
  // contents.
  EXPECT_EQ(&data, &graphs.GetSelectableDataArtifacts());
  ASSERT_EQ(data.size(), 63u);
  // The copy makes entries reachable by index, while its shared pointers still refer to the
  // factory's own objects.
  std::vector<std::shared_ptr<CDataArtifacts>> entries(data.begin(), data.end());
  EXPECT_EQ(entries[0]->GetName(), "Drop Time");
  EXPECT_EQ(entries[7]->GetDataId(), 9);
  EXPECT_EQ(entries[7]->GetName(), "Temperature");
  EXPECT_EQ(entries[62]->GetDataId(), 4032);
  EXPECT_EQ(entries[62]->GetName(), "Phase Angle Smooth (XCP)");
  // Shared pointers compare by address, so the lookup must return the very object in the list. Two
  // entries with one id would fail here, since only one of them could be found.
  for (const auto& entry : entries) EXPECT_EQ(graphs.FindDataArtifact(entry->GetDataId()), entry);
  for (int id : {7, 4000, 4004, 8}) EXPECT_FALSE(graphs.FindDataArtifact(id)) << id;
  EXPECT_EQ(graphs.GetDefaultHorizontalDataId(), 9);
  EXPECT_EQ(graphs.GetDefaultVerticalDataId(), 0);
}
