/*
 * Holds the application's ready-made tables and graphs and the channels they can draw on. Constant
 * rows tie a type id to a name and its data ids; lookups by id serve the type list, the creation
 * by id and the one-line functions for single tables and graphs. A graph row leads through its
 * GraphBuild value to one of the Build methods, which describe their profiles as layouts and leave
 * it to Build to make them. Table rows are turned into columns by CreateDefaultTable.
 * CVerudUvizezDisplayFactory stands on top and picks between the two families.
 */
#include "displays/veruduvizez_display_factory.h"

#include <vector>

#include "dataset/artifacts_channels.h"
#include "dataset/artifacts_data_id.h"
#include "displays/graph/graphgenerator.h"
#include "displays/tables/datatabulator.h"
#include "foundation/paths.h"

namespace {

namespace VzChannel = VerudUvizez::Artifacts;
namespace DataId = VerudUvizez::DataId;

// Carries channel types and nothing else. Passing an empty value of it lets Append and Add deduce
// the types, so one list can fill different kinds of collections.
template <class... Channels>
struct ChannelList {};

// The 63 data a graph may plot and a table may show, in the order both offer them.
using GraphableChannels = ChannelList<
    VzChannel::CAcquisitionTime, VzChannel::CDropTime, VzChannel::CUTCTime, VzChannel::CDepth,
    VzChannel::CDepthIGOSS, VzChannel::CDepthCustom, VzChannel::CResistance, VzChannel::CTemperature,
    VzChannel::CTemperatureAveraged, VzChannel::CTemperatureNoiseReduced, VzChannel::CResistanceCal,
    VzChannel::CTemperatureCal, VzChannel::CTemperatureCalAveraged, VzChannel::CTemperatureCalNoiseReduced,
    VzChannel::CConductivity, VzChannel::CConductivityNoiseReduced, VzChannel::CConductivityAveraged,
    VzChannel::CSoundVelocity, VzChannel::CSoundVelocityNoiseReduced, VzChannel::CSoundVelocityAveraged,
    VzChannel::CSalinity, VzChannel::CSalinityNoiseReduced, VzChannel::CSalinityAveraged, VzChannel::CDensity,
    VzChannel::CDensityNoiseReduced, VzChannel::CDensityAveraged, VzChannel::CFrequency, VzChannel::CInputPower,
    VzChannel::CSignalPower, VzChannel::CVoltage, VzChannel::CDeceleration, VzChannel::CXCPVelocityNorthSouth,
    VzChannel::CXCPVelocityEastWest, VzChannel::CXCPVelocityError, VzChannel::CXCPRotation,
    VzChannel::CXCPFrequencyTemperature, VzChannel::CXCPFrequencyTemperatureSmooth, VzChannel::CXCPFrequencyEField,
    VzChannel::CXCPFrequencyEFieldSmooth, VzChannel::CXCPFrequencyHField, VzChannel::CXCPFrequencyHFieldSmooth,
    VzChannel::CXCPChannelPowerTemperature, VzChannel::CXCPChannelPowerTemperatureSmooth,
    VzChannel::CXCPChannelPowerEField, VzChannel::CXCPChannelPowerEFieldSmooth, VzChannel::CXCPChannelPowerHField,
    VzChannel::CXCPChannelPowerHFieldSmooth, VzChannel::CXCPMeasurementPowerEField,
    VzChannel::CXCPMeasurementPowerEFieldSmooth, VzChannel::CXCPMeasurementPowerHField,
    VzChannel::CXCPMeasurementPowerHFieldSmooth, VzChannel::CXCPCorrectionPower,
    VzChannel::CXCPCorrectionPowerSmooth, VzChannel::CXCPDeviationEField, VzChannel::CXCPDeviationEFieldSmooth,
    VzChannel::CXCPDeviationHField, VzChannel::CXCPDeviationHFieldSmooth, VzChannel::CXCPQuadratureComponentEtoH,
    VzChannel::CXCPQuadratureComponentEtoHSmooth, VzChannel::CXCPRealComponentEtoH,
    VzChannel::CXCPRealComponentEtoHSmooth, VzChannel::CXCPPhaseAngle, VzChannel::CXCPPhaseAngleSmooth>;

// The comma fold runs from left to right, so the artifacts enter the list in the order of the
// ChannelList, one new object for each type.
template <class... Channels>
void Append(ChannelList<Channels...>, CGraphGeneratorProfileFactory::ArtifactList& list) {
  (list.push_back(std::make_shared<Channels>()), ...);
}

// A data element the set already holds is not taken, and stays ours to delete.
void AddNew(CSetOfDataArtifacts& set, std::unique_ptr<CDataArtifacts> artifact) {
  // Kept for the comparison after Add. If the set already had an artifact with the same data id,
  // FindByDataId returns that earlier one, the pointers differ and the new object is freed at the
  // end of the function. Since artifact still owns it until then, reading its id is valid in both
  // cases.
  CDataArtifacts* const added = artifact.get();
  set.Add(added);
  // The set keeps what it took; one it refused is still ours to free.
  if (set.FindByDataId(added->GetDataId()) == added) artifact.release();
}

// Each channel goes through AddNew by itself, so a duplicate is skipped without stopping those
// after it.
template <class... Channels>
void Add(ChannelList<Channels...>, CSetOfDataArtifacts& set) {
  (AddNew(set, std::make_unique<Channels>()), ...);
}

// The default graphs by type id, and how each is built: one row serves each CreateDefaultGraphical… and its
// name accessor.
enum class GraphBuild { OneVsDepth, TwoVsDepth, XCPVelocity, FourVsTime };
// A new default graph needs a row here, and a new GraphBuild value only if its arrangement of axes
// is a new one; that value then also needs a case in CreateDefaultGraph.
struct GraphKind {
  int kindId;
  const char* typeName;
  GraphBuild build;
  // How many are used depends on build: one for OneVsDepth, two for TwoVsDepth, four for
  // FourVsTime and none for XCPVelocity, whose data ids are fixed in BuildXCPVelocityVsDepth. The
  // rest are zero and are not read.
  int ids[4];
};
// GetTypes offers the graphs in this order. For FourVsTime the order of the ids also settles the
// place: the first two go to the left bottom axes and the last two to the right ones, so row 3007
// puts 4009 and 4023 left, 4006 and 4020 right.
constexpr GraphKind kGraphKinds[] = {
    {3000, "Default Graphical Temperature vs. Depth", GraphBuild::OneVsDepth, {9}},
    {3001, "Default Graphical Temp., Cond. vs. Depth", GraphBuild::TwoVsDepth, {9, 10}},
    {3002, "Default Graphical Cond. vs. Depth", GraphBuild::OneVsDepth, {10}},
    {3003, "Default Graphical Salinity vs. Depth", GraphBuild::OneVsDepth, {12}},
    {3004, "Default Graphical Density vs. Depth", GraphBuild::OneVsDepth, {13}},
    {3005, "Default Graphical Sound Velocity vs. Depth", GraphBuild::OneVsDepth, {11}},
    {3006, "Default Graphical XCP Velocity vs. Depth", GraphBuild::XCPVelocity, {}},
    {3007, "Default Graphical XCP Temp. Frequency/Channel Power vs. Time", GraphBuild::FourVsTime,
     {4009, 4023, 4006, 4020}},
    {3008, "Default Graphical XCP E-Field Frequency/Channel Power vs. Time", GraphBuild::FourVsTime,
     {4010, 4024, 4007, 4021}},
    {3009, "Default Graphical XCP H-Field Frequency/Channel Power vs. Time", GraphBuild::FourVsTime,
     {4011, 4025, 4008, 4022}},
};

using Layout = CVerudUvizezGraphGeneratorFactory::ProfileLayout;
using PC = CProfileConfiguration;
// The vertical data of all graphs against depth, and the same id that opens the column list of
// each default table.
constexpr int kDepthId = 3;

// The default tables by type id: one row serves each CreateDefaultTabular… and its name accessor.
struct TableKind {
  int kindId;
  const char* typeName;
  // Shown from left to right in this order, since CreateDefaultTable adds them one after another.
  std::vector<int> columns;
};
// The vectors are filled at program start, unlike the constexpr graph rows, so the table functions
// must not be called from the static initialisers of other source files, which may run earlier.
const TableKind kTableKinds[] = {
    {2000, "Default Tabular Temperature", {3, 9}},
    {2001, "Default Tabular Sound Velocity", {3, 11}},
    {2002, "Default Tabular Temp.,Conductivity", {3, 9, 10}},
    {2003, "Default Tabular Temp.,Cond,Salinity,Density", {3, 9, 10, 12, 13, 11}},
    {2004, "Default Tabular VelocityNS,VelocityEW", {3, 4001, 4002}},
    {2005, "Default Tabular Temp.,VelocityNS/EW", {3, 9, 4001, 4002}},
    {2006, "Default Tabular Temp.,VelocityNS/EW/Error,Rot. Freq.", {3, 9, 4001, 4002, 4003, 4005}},
};

// Null for an id that is no table. CreateByTypeId relies on this to tell tables from graphs, so
// the ids of the two families must not overlap. The pointer leads into the constant rows and is
// not to be deleted.
const TableKind* FindTableKind(int kindId) {
  for (const TableKind& kind : kTableKinds)
    if (kind.kindId == kindId) return &kind;
  return nullptr;
}

// Pairs a type id with the name the display gets in the default set, which differs from the type
// name shown when choosing a new display.
struct DefaultDisplay {
  int kindId;
  const char* name;
};
// Added to the displays in this order. Each id must be found in kGraphKinds or kTableKinds; one
// that is not would be left out without a message.
constexpr DefaultDisplay kDefaultSet[] = {
    {3000, "Graphical Temperature"},
    {3002, "Graphical Conductivity"},
    {3005, "Graphical Sound Velocity"},
    {2003, "Tabular Verud Uvizez Data"},
};

// The drop list container of this application; the plain one when the table screens are not there.
CDisplayContainerView* CreateDropContainer(CSystemElement& display, CDataSetManager& manager) {
  // The factory interfaces hand over a CSystemElement, but the screens need a CDisplay; an element
  // of another kind gets no container.
  auto* asDisplay = dynamic_cast<CDisplay*>(&display);
  if (!asDisplay) return nullptr;
  if (CDataTabulatorScreens* tables = GetDataTabulatorScreens())
    return tables->CreateDropContainerFrame(*asDisplay, manager);
  // Null when neither kind of screens is registered, so callers must be ready for a display
  // without a container.
  CDisplayScreens* screens = GetDisplayScreens();
  return screens ? screens->CreateContainerFrame(*asDisplay, manager) : nullptr;
}

}  // namespace

// The list is filled once for the factory's life, and each factory has artifacts of its own.
CVerudUvizezGraphGeneratorFactory::CVerudUvizezGraphGeneratorFactory() { Append(GraphableChannels{}, artifacts); }

int CVerudUvizezGraphGeneratorFactory::GetDefaultHorizontalDataId() { return VerudUvizez::DataId::Temperature; }

int CVerudUvizezGraphGeneratorFactory::GetDefaultVerticalDataId() { return VerudUvizez::DataId::AcquisitionTime; }

CDisplayContainerView* CVerudUvizezGraphGeneratorFactory::CreateContainerFrame(CSystemElement& display,
                                                                               CDataSetManager& manager) {
  return CreateDropContainer(display, manager);
}

void CVerudUvizezGraphGeneratorFactory::Build(CGraphGeneratorDisplay& display, const std::vector<ProfileLayout>& layouts) {
  // First pass: all the data are looked up before the display is touched, and found[i] belongs to
  // layouts[i].
  std::vector<std::shared_ptr<CDataArtifacts>> found;
  for (const ProfileLayout& layout : layouts) {
    auto artifact = FindDataArtifact(layout.horizontalId);
    // One unknown id, horizontal or vertical, gives up the whole build. As nothing has been
    // cleared yet, the display keeps the profiles it had instead of ending with some of the new
    // ones.
    if (!artifact || !FindDataArtifact(layout.verticalId)) return;
    found.push_back(artifact);
  }
  display.ClearProfiles();
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    const ProfileLayout& layout = layouts[i];
    auto profile = std::make_shared<CProfile>(this);
    CProfileConfiguration& c = profile->GetConfiguration();
    c.SetHorizontalAxisPosition(static_cast<PC::EHAxisLabelPosition>(layout.horizontalPosition));
    c.SetVerticalAxisPosition(static_cast<PC::EVAxisLabelPosition>(layout.verticalPosition));
    c.SetHorizontalData(layout.horizontalId);
    c.SetVerticalData(layout.verticalId);
    // The fallback name ends in "vs. Depth", so a layout may leave its name out only when its
    // vertical data is depth. The layouts against time bring their own names for this reason.
    c.SetName(layout.name ? std::string(layout.name) : found[i]->GetName() + " vs. Depth");
    // One flag governs both directions. Among profiles sharing a vertical axis only one sets it,
    // so the grid is not drawn once for each profile.
    c.SetDisplayHorizontalScaleLines(layout.scaleLines);
    c.SetDisplayVerticalScaleLines(layout.scaleLines);
    CFlightColors& colours = c.GetFlightColors();
    // With All, a single colour fills the palette and setSlot0 is not looked at.
    if (layout.colours == ProfileLayout::All) {
      colours.SetAll(layout.colour);
    } else {
      if (layout.colours == ProfileLayout::Standard)
        colours.SetStandardPalette();
      else
        colours.SetLightPalette();
      // Comes after the palette, which would otherwise overwrite the chosen colour; the other
      // slots keep the palette's colours.
      if (layout.setSlot0) colours.SetColor(0, layout.colour);
    }
    display.AddProfile(profile);
  }
}

// The simplest layout: one profile with both axes shown, scale lines on and the standard palette.
// The closing false and 0 leave slot 0 as the palette has it.
void CVerudUvizezGraphGeneratorFactory::BuildProfileVsDepth(CGraphGeneratorDisplay& display, int dataId) {
  Build(display,
        {{dataId, kDepthId, nullptr, PC::hapBottom1Center, PC::vapLeft, true, Layout::Standard, false, 0}});
}

// The second profile has the same vertical data as the first and hides its own vertical axis. Its
// horizontal axis takes the second row at the bottom, and the light palette tells its curves from
// those of the first.
void CVerudUvizezGraphGeneratorFactory::BuildDefaultTwoProfilesVsDepth(CGraphGeneratorDisplay& display, int firstId,
                                                                       int secondId) {
  Build(display,
        {{firstId, kDepthId, nullptr, PC::hapBottom1Center, PC::vapLeft, true, Layout::Standard, false, 0},
         {secondId, kDepthId, nullptr, PC::hapBottom2Center, PC::vapHidden, false, Layout::Light, false, 0}});
}

// The same arrangement as BuildDefaultTwoProfilesVsDepth, but slot 0 of each palette is replaced:
// 0x800000 for the first profile and 0x000080 for the second. Colours from slot 1 on are the same
// in both methods.
void CVerudUvizezGraphGeneratorFactory::BuildTwoProfilesVsDepth(CGraphGeneratorDisplay& display, int firstId,
                                                                int secondId) {
  Build(display, {{firstId, kDepthId, nullptr, PC::hapBottom1Center, PC::vapLeft, true, Layout::Standard,
                   true, 0x800000},
                  {secondId, kDepthId, nullptr, PC::hapBottom2Center, PC::vapHidden, false, Layout::Light,
                   true, 0x000080}});
}

// Two pairs side by side: a and b have their horizontal axes at the bottom left, c and d at the
// bottom right. In each pair the first profile shows the vertical axis and the scale lines, and
// the second hides both.
void CVerudUvizezGraphGeneratorFactory::BuildFourProfilesVsDropTime(CGraphGeneratorDisplay& display, int a, int b,
                                                                    int c, int d) {
  // All four profiles take this as vertical data, so they run along the same quantity.
  const int time = VerudUvizez::DataId::AcquisitionTime;
  Build(display, {{a, time, "Profile 1", PC::hapBottom1Left, PC::vapLeft, true, Layout::Standard, false, 0},
                  {b, time, "Profile 2", PC::hapBottom2Left, PC::vapHidden, false, Layout::Light, false, 0},
                  {c, time, "Profile 3", PC::hapBottom1Right, PC::vapRight, true, Layout::Standard, false, 0},
                  {d, time, "Profile 4", PC::hapBottom2Right, PC::vapHidden, false, Layout::Light, false, 0}});
}

// Three horizontal scales over one depth axis: 4001 and 4002 stand below the plot and 4003 above
// it. Only the first profile shows the depth axis and scale lines. The third is drawn in one
// colour for all slots, while the other two fix slot 0 only.
void CVerudUvizezGraphGeneratorFactory::BuildXCPVelocityVsDepth(CGraphGeneratorDisplay& display) {
  Build(display,
        {{4001, kDepthId, nullptr, PC::hapBottom1Center, PC::vapLeft, true, Layout::Standard, true, 0xFF0000},
         {4002, kDepthId, nullptr, PC::hapBottom2Center, PC::vapHidden, false, Layout::Light, true, 0x000080},
         {4003, kDepthId, nullptr, PC::hapTop1Center, PC::vapHidden, false, Layout::All, false, 0xFF00FF}});
}

// BuildXCPVelocityVsDepth with data 9 added. The added profile takes the first row at the top, so
// 4003 moves from hapTop1Center to hapTop2Center; both rows must stay different or the two scales
// would lie on each other.
void CVerudUvizezGraphGeneratorFactory::BuildXCPVelocityTemperatureVsDepth(CGraphGeneratorDisplay& display) {
  Build(display,
        {{4001, kDepthId, nullptr, PC::hapBottom1Center, PC::vapLeft, true, Layout::Standard, true, 0xFF0000},
         {4002, kDepthId, nullptr, PC::hapBottom2Center, PC::vapHidden, false, Layout::Light, true, 0x000080},
         {4003, kDepthId, nullptr, PC::hapTop2Center, PC::vapHidden, false, Layout::All, false, 0xFF00FF},
         {9, kDepthId, nullptr, PC::hapTop1Center, PC::vapHidden, false, Layout::All, false, 0x000000}});
}

// Differs from BuildProfileVsDepth for data 9 only in colour: each slot is set to 0x000000 in
// place of the standard palette.
void CVerudUvizezGraphGeneratorFactory::BuildTemperatureVsDepthBlack(CGraphGeneratorDisplay& display) {
  Build(display,
        {{9, kDepthId, nullptr, PC::hapBottom1Center, PC::vapLeft, true, Layout::All, false, 0x000000}});
}

// Tables draw on the same ChannelList as graphs, so a channel added there shows up in both.
void CVerudUvizezDataTabulatorFactory::GetDataColumnArtifacts(CSetOfDataArtifacts& set) {
  Add(GraphableChannels{}, set);
}

// The basis can be chosen from these five channels only, all of them times or depths. They pass
// through AddNew as well, so the set may already hold some of them.
void CVerudUvizezDataTabulatorFactory::GetBasisColumnArtifacts(CSetOfDataArtifacts& set) {
  Add(ChannelList<VzChannel::CAcquisitionTime, VzChannel::CDropTime, VzChannel::CDepth, VzChannel::CDepthIGOSS,
                  VzChannel::CDepthCustom>{},
      set);
}

// Appends to whatever the list holds, without clearing it; each call makes new handlers, so
// callers do not share their state.
void CVerudUvizezDataTabulatorFactory::GetRowHandlers(std::list<std::shared_ptr<CRowHandler>>& handlers) {
  handlers.push_back(std::make_shared<CRowHandlerForAllRecords>());
  handlers.push_back(std::make_shared<CRowHandlerForSpecificIntervals>());
  handlers.push_back(std::make_shared<CRowHandlerForUserDefinedIntervals>());
}

CDisplayContainerView* CVerudUvizezDataTabulatorFactory::CreateContainerFrame(CSystemElement& display,
                                                                              CDataSetManager& manager) {
  return CreateDropContainer(display, manager);
}

// An unknown id gives an empty name, not an error.
std::string GetDefaultTableName(int kindId) {
  const TableKind* kind = FindTableKind(kindId);
  return kind ? kind->typeName : "";
}

// Takes the manager by reference, unlike the graph functions, whose pointer may be null: a table
// cannot be made without one, and callers holding a pointer must test it first.
std::shared_ptr<CDisplay> CreateDefaultTable(int kindId, CVerudUvizezDataTabulatorFactory& factory,
                                             CDataSetManager& manager) {
  const TableKind* kind = FindTableKind(kindId);
  if (!kind) return nullptr;
  auto display = std::make_shared<CDataTabulatorDisplay>(manager, factory);
  CDataTabulatorConfiguration& configuration = display->GetConfiguration();
  configuration.SetBasisColumn(DataId::AcquisitionTime);
  // Removes columns the new configuration may start with, so that the row's own are the only ones.
  // For id 2002 the result is 3, 9, 10 in that order.
  configuration.ClearDataColumns();
  for (int id : kind->columns) configuration.AddDataColumn(id, 0);
  return display;
}

void CVerudUvizezDisplayFactory::ReplaceWithDefaultSet(CSystemComponent<CDisplay>& displays) {
  // Begin() is asked again on each round, because removing an element changes the collection under
  // an iterator kept from before.
  while (displays.GetElementCount() > 0) {
    // A copy, since the element that owns the name goes away in the removal.
    const std::string name = (*displays.Begin())->GetName();
    // Without this break a display that cannot be removed would stay first and the loop would
    // never end. The default set is still added after it, beside whatever is left.
    if (!displays.RemoveWithFile(name)) break;
  }
  for (const DefaultDisplay& entry : kDefaultSet) {
    std::shared_ptr<CDisplay> display = CreateByTypeId(entry.kindId);
    // A type that cannot be made is passed over and the rest still come. Without a manager this
    // happens to the table 2003, and the set consists of the three graphs.
    if (!display) continue;
    // Named before it joins the collection, whose elements are removed by name.
    display->SetName(entry.name);
    displays.AddElement(display);
  }
}

// Graphs are offered before tables, each family in the order of its rows. The id given with each
// name is what CreateByTypeId expects back.
void CVerudUvizezDisplayFactory::GetTypes(CNewElementDialog& form) {
  for (const GraphKind& kind : kGraphKinds) form.AddType(kind.typeName, kind.kindId);
  for (const TableKind& kind : kTableKinds) form.AddType(kind.typeName, kind.kindId);
}

std::shared_ptr<CDisplay> CVerudUvizezDisplayFactory::CreateByTypeId(int kindId) {
  // A known table id without a manager gives null here and does not fall through to the graphs.
  if (FindTableKind(kindId)) return manager ? CreateDefaultTable(kindId, tabulatorFactory, *manager) : nullptr;
  return CreateDefaultGraph(kindId, graphFactory, manager);
}

// The extension alone decides the kind; the file is not opened here. The display comes back
// without profiles or columns set by this function, and null means the extension is not known or a
// table was asked for without a manager.
std::shared_ptr<CDisplay> CVerudUvizezDisplayFactory::CreateByFileType(const std::string& path) {
  if (::GetFileExtension(path) == CGraphGeneratorDisplay::FileExtension)
    return std::make_shared<CGraphGeneratorDisplay>(manager, &graphFactory);
  // The manager is tested first because it is dereferenced for the table; a graph takes the
  // pointer as it is, null included.
  if (manager && ::GetFileExtension(path) == CDataTabulatorDisplay::FileExtension)
    return std::make_shared<CDataTabulatorDisplay>(*manager, tabulatorFactory);
  return nullptr;
}

// ---- The default tables and graphs one by one


std::string GetDefaultTabularTemperatureName() { return GetDefaultTableName(2000); }
// Each name function is tied to a row by its number alone. If an id changes in kTableKinds, it
// must change here and in the matching Create function too, or the name comes back empty and the
// table as null.
std::string GetDefaultTabularSoundVelocityName() { return GetDefaultTableName(2001); }
std::string GetDefaultTabularTemperatureConductivityName() { return GetDefaultTableName(2002); }
std::string GetDefaultTabularTemperatureConductivitySalinityDensityName() { return GetDefaultTableName(2003); }
std::string GetDefaultTabularXCPVelocityName() { return GetDefaultTableName(2004); }
std::string GetDefaultTabularTemperatureXCPVelocityName() { return GetDefaultTableName(2005); }
std::string GetDefaultTabularTemperatureXCPVelocityErrorRotationName() { return GetDefaultTableName(2006); }

// The creators for single tables add nothing to the row: the same id through CreateByTypeId gives
// an equal table, only with that factory's own tabulator factory and manager.
std::shared_ptr<CDisplay> CreateDefaultTabularTemperature(CVerudUvizezDataTabulatorFactory& factory,
                                                           CDataSetManager& manager) {
  return CreateDefaultTable(2000, factory, manager);
}
std::shared_ptr<CDisplay> CreateDefaultTabularSoundVelocity(CVerudUvizezDataTabulatorFactory& factory,
                                                             CDataSetManager& manager) {
  return CreateDefaultTable(2001, factory, manager);
}
std::shared_ptr<CDisplay> CreateDefaultTabularTemperatureConductivity(CVerudUvizezDataTabulatorFactory& factory,
                                                                       CDataSetManager& manager) {
  return CreateDefaultTable(2002, factory, manager);
}
std::shared_ptr<CDisplay> CreateDefaultTabularTemperatureConductivitySalinityDensity(
    CVerudUvizezDataTabulatorFactory& factory, CDataSetManager& manager) {
  return CreateDefaultTable(2003, factory, manager);
}
std::shared_ptr<CDisplay> CreateDefaultTabularXCPVelocity(CVerudUvizezDataTabulatorFactory& factory,
                                                           CDataSetManager& manager) {
  return CreateDefaultTable(2004, factory, manager);
}
std::shared_ptr<CDisplay> CreateDefaultTabularTemperatureXCPVelocity(CVerudUvizezDataTabulatorFactory& factory,
                                                                      CDataSetManager& manager) {
  return CreateDefaultTable(2005, factory, manager);
}
std::shared_ptr<CDisplay> CreateDefaultTabularTemperatureXCPVelocityErrorRotation(
    CVerudUvizezDataTabulatorFactory& factory, CDataSetManager& manager) {
  return CreateDefaultTable(2006, factory, manager);
}

// Searches the graph rows only; a table id such as 2000 gives an empty name here.
std::string GetDefaultGraphName(int kindId) {
  for (const GraphKind& kind : kGraphKinds)
    if (kind.kindId == kindId) return kind.typeName;
  return "";
}

// The result is not null even for an unknown dataId: Build then returns early and the display
// comes back without the profile. The factory is passed on by address, both to the display and to
// its profiles.
std::shared_ptr<CDisplay> CreateProfileVsDepthGraph(CVerudUvizezGraphGeneratorFactory& factory,
                                                    CDataSetManager* manager, int dataId) {
  auto display = std::make_shared<CGraphGeneratorDisplay>(manager, &factory);
  factory.BuildProfileVsDepth(*display, dataId);
  return display;
}

// The order of the ids matters: the first gets the visible depth axis and the scale lines, the
// second the lower row of labels.
std::shared_ptr<CDisplay> CreateDefaultTwoProfilesVsDepthGraph(CVerudUvizezGraphGeneratorFactory& factory,
                                                               CDataSetManager* manager, int firstId, int secondId) {
  auto display = std::make_shared<CGraphGeneratorDisplay>(manager, &factory);
  factory.BuildDefaultTwoProfilesVsDepth(*display, firstId, secondId);
  return display;
}

// The ids are placed as in BuildFourProfilesVsDropTime: a and b left, c and d right. One unknown
// id among them leaves the display without all four profiles.
std::shared_ptr<CDisplay> CreateFourProfilesVsDropTimeGraph(CVerudUvizezGraphGeneratorFactory& factory,
                                                            CDataSetManager* manager, int a, int b, int c, int d) {
  auto display = std::make_shared<CGraphGeneratorDisplay>(manager, &factory);
  factory.BuildFourProfilesVsDropTime(*display, a, b, c, d);
  return display;
}

// The manager may be null and is handed on unchanged. An id in no row gives null, which
// ReplaceWithDefaultSet skips.
std::shared_ptr<CDisplay> CreateDefaultGraph(int kindId, CVerudUvizezGraphGeneratorFactory& factory,
                                             CDataSetManager* manager) {
  for (const GraphKind& kind : kGraphKinds) {
    if (kind.kindId != kindId) continue;
    // Points at the row's four entries; each case below reads only as many as its build fills.
    const int* id = kind.ids;
    // There is no default branch, so a GraphBuild value without a case leaves the switch, the
    // search goes on and the caller gets null.
    switch (kind.build) {
      case GraphBuild::OneVsDepth: return CreateProfileVsDepthGraph(factory, manager, id[0]);
      case GraphBuild::TwoVsDepth: return CreateDefaultTwoProfilesVsDepthGraph(factory, manager, id[0], id[1]);
      case GraphBuild::XCPVelocity: return CreateDefaultGraphicalXCPVelocity(factory, manager);
      case GraphBuild::FourVsTime:
        return CreateFourProfilesVsDropTimeGraph(factory, manager, id[0], id[1], id[2], id[3]);
    }
  }
  return nullptr;
}

// Builds the graph itself and must not go through CreateDefaultGraph(3006) as its neighbours do
// with their ids: CreateDefaultGraph calls this function for that row, and the two would call each
// other without end.
std::shared_ptr<CDisplay> CreateDefaultGraphicalXCPVelocity(CVerudUvizezGraphGeneratorFactory& factory,
                                                             CDataSetManager* manager) {
  auto display = std::make_shared<CGraphGeneratorDisplay>(manager, &factory);
  factory.BuildXCPVelocityVsDepth(*display);
  return display;
}

// As with the tables, these rest on the row numbers alone, and a number missing from kGraphKinds
// gives an empty name.
std::string GetDefaultGraphicalTemperatureName() { return GetDefaultGraphName(3000); }
std::string GetDefaultGraphicalTemperatureConductivityName() { return GetDefaultGraphName(3001); }
std::string GetDefaultGraphicalConductivityName() { return GetDefaultGraphName(3002); }
std::string GetDefaultGraphicalSalinityName() { return GetDefaultGraphName(3003); }
std::string GetDefaultGraphicalDensityName() { return GetDefaultGraphName(3004); }
std::string GetDefaultGraphicalSoundVelocityName() { return GetDefaultGraphName(3005); }
std::string GetDefaultGraphicalXCPVelocityName() { return GetDefaultGraphName(3006); }
std::string GetDefaultGraphicalXCPTemperatureFrequencyPowerName() { return GetDefaultGraphName(3007); }
std::string GetDefaultGraphicalXCPEFieldFrequencyPowerName() { return GetDefaultGraphName(3008); }
std::string GetDefaultGraphicalXCPHFieldFrequencyPowerName() { return GetDefaultGraphName(3009); }

// For id 3000 the path is CreateDefaultGraph, CreateProfileVsDepthGraph with data 9, then
// BuildProfileVsDepth, which sets 9 against kDepthId.
std::shared_ptr<CDisplay> CreateDefaultGraphicalTemperature(CVerudUvizezGraphGeneratorFactory& factory,
                                                             CDataSetManager* manager) {
  return CreateDefaultGraph(3000, factory, manager);
}
std::shared_ptr<CDisplay> CreateDefaultGraphicalTemperatureConductivity(CVerudUvizezGraphGeneratorFactory& factory,
                                                                         CDataSetManager* manager) {
  return CreateDefaultGraph(3001, factory, manager);
}
// Row 3002 holds the single id 10, the same data that is the second profile of row 3001; here it
// gets the visible depth axis and the standard palette.
std::shared_ptr<CDisplay> CreateDefaultGraphicalConductivity(CVerudUvizezGraphGeneratorFactory& factory,
                                                              CDataSetManager* manager) {
  return CreateDefaultGraph(3002, factory, manager);
}
std::shared_ptr<CDisplay> CreateDefaultGraphicalSalinity(CVerudUvizezGraphGeneratorFactory& factory,
                                                          CDataSetManager* manager) {
  return CreateDefaultGraph(3003, factory, manager);
}
std::shared_ptr<CDisplay> CreateDefaultGraphicalDensity(CVerudUvizezGraphGeneratorFactory& factory,
                                                         CDataSetManager* manager) {
  return CreateDefaultGraph(3004, factory, manager);
}
std::shared_ptr<CDisplay> CreateDefaultGraphicalSoundVelocity(CVerudUvizezGraphGeneratorFactory& factory,
                                                               CDataSetManager* manager) {
  return CreateDefaultGraph(3005, factory, manager);
}
// The numbers go from 3005 to 3007 because the creator for 3006 stands above by itself. This graph
// and the two after it share one arrangement and differ only in the four ids of their rows.
std::shared_ptr<CDisplay> CreateDefaultGraphicalXCPTemperatureFrequencyPower(CVerudUvizezGraphGeneratorFactory& factory,
                                                                              CDataSetManager* manager) {
  return CreateDefaultGraph(3007, factory, manager);
}
std::shared_ptr<CDisplay> CreateDefaultGraphicalXCPEFieldFrequencyPower(CVerudUvizezGraphGeneratorFactory& factory,
                                                                         CDataSetManager* manager) {
  return CreateDefaultGraph(3008, factory, manager);
}
std::shared_ptr<CDisplay> CreateDefaultGraphicalXCPHFieldFrequencyPower(CVerudUvizezGraphGeneratorFactory& factory,
                                                                         CDataSetManager* manager) {
  return CreateDefaultGraph(3009, factory, manager);
}
