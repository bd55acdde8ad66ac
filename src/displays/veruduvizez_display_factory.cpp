#include "displays/veruduvizez_display_factory.h"

#include <vector>

#include "dataset/artifacts_channels.h"
#include "dataset/artifacts_data_id.h"
#include "displays/graph/graphgenerator.h"
#include "displays/tables/datatabulator.h"
#include "foundation/paths.h"

namespace {

namespace A = VerudUvizez::Artifacts;
namespace DataId = VerudUvizez::DataId;

template <class... Channels>
void Append(CGraphGeneratorProfileFactory::ArtifactList& list) {
  (list.push_back(std::make_shared<Channels>()), ...);
}

// The graph kinds made so far, with the data each plots against depth.
struct GraphKind {
  int kindId;
  const char* typeName;
  int dataId;
};
constexpr GraphKind kGraphKinds[] = {
    {3000, "Default Graphical Temperature vs. Depth", DataId::Temperature},
    {3002, "Default Graphical Cond. vs. Depth", DataId::Conductivity},
    {3003, "Default Graphical Salinity vs. Depth", DataId::Salinity},
    {3004, "Default Graphical Density vs. Depth", DataId::Density},
    {3005, "Default Graphical Sound Velocity vs. Depth", DataId::SoundVelocity},
};

struct TableKind {
  int kindId;
  const char* typeName;
  std::vector<int> columns;
};
const TableKind kTableKinds[] = {
    {2000, "Default Tabular Temperature", {3, 9}},
    {2001, "Default Tabular Sound Velocity", {3, 11}},
    {2002, "Default Tabular Temp.,Conductivity", {3, 9, 10}},
    {2003, "Default Tabular Temp.,Cond,Salinity,Density", {3, 9, 10, 12, 13, 11}},
    {2004, "Default Tabular VelocityNS,VelocityEW", {3, 4001, 4002}},
    {2005, "Default Tabular Temp.,VelocityNS/EW", {3, 9, 4001, 4002}},
    {2006, "Default Tabular Temp.,VelocityNS/EW/Error,Rot. Freq.", {3, 9, 4001, 4002, 4003, 4005}},
};

const TableKind* FindTableKind(int kindId) {
  for (const TableKind& kind : kTableKinds)
    if (kind.kindId == kindId) return &kind;
  return nullptr;
}

struct DefaultDisplay {
  int kindId;
  const char* name;
};
constexpr DefaultDisplay kDefaultSet[] = {
    {3000, "Graphical Temperature"},
    {3002, "Graphical Conductivity"},
    {3005, "Graphical Sound Velocity"},
    {2003, "Tabular Verud Uvizez Data"},
};

// The drop list container of this application; the plain one when the table screens are not there.
CDisplayContainerView* CreateDropContainer(CSystemElement& display, CDataSetManager& manager) {
  auto* asDisplay = dynamic_cast<CDisplay*>(&display);
  if (!asDisplay) return nullptr;
  if (CDataTabulatorScreens* tables = GetDataTabulatorScreens())
    return tables->CreateDropContainerFrame(*asDisplay, manager);
  CDisplayScreens* screens = GetDisplayScreens();
  return screens ? screens->CreateContainerFrame(*asDisplay, manager) : nullptr;
}

}  // namespace

CVerudUvizezGraphGeneratorFactory::CVerudUvizezGraphGeneratorFactory() {
  Append<A::CAcquisitionTime, A::CDropTime, A::CUTCTime, A::CDepth, A::CDepthIGOSS, A::CDepthCustom, A::CResistance,
         A::CTemperature, A::CTemperatureAveraged, A::CTemperatureNoiseReduced, A::CResistanceCal, A::CTemperatureCal,
         A::CTemperatureCalAveraged, A::CTemperatureCalNoiseReduced, A::CConductivity, A::CConductivityNoiseReduced,
         A::CConductivityAveraged, A::CSoundVelocity, A::CSoundVelocityNoiseReduced, A::CSoundVelocityAveraged,
         A::CSalinity, A::CSalinityNoiseReduced, A::CSalinityAveraged, A::CDensity, A::CDensityNoiseReduced,
         A::CDensityAveraged, A::CFrequency, A::CInputPower, A::CSignalPower, A::CVoltage, A::CDeceleration,
         A::CXCPVelocityNorthSouth, A::CXCPVelocityEastWest, A::CXCPVelocityError, A::CXCPRotation>(artifacts);
  Append<A::CXCPFrequencyTemperature, A::CXCPFrequencyTemperatureSmooth, A::CXCPFrequencyEField,
         A::CXCPFrequencyEFieldSmooth, A::CXCPFrequencyHField, A::CXCPFrequencyHFieldSmooth,
         A::CXCPChannelPowerTemperature, A::CXCPChannelPowerTemperatureSmooth, A::CXCPChannelPowerEField,
         A::CXCPChannelPowerEFieldSmooth, A::CXCPChannelPowerHField, A::CXCPChannelPowerHFieldSmooth,
         A::CXCPMeasurementPowerEField, A::CXCPMeasurementPowerEFieldSmooth, A::CXCPMeasurementPowerHField,
         A::CXCPMeasurementPowerHFieldSmooth, A::CXCPCorrectionPower, A::CXCPCorrectionPowerSmooth,
         A::CXCPDeviationEField, A::CXCPDeviationEFieldSmooth, A::CXCPDeviationHField, A::CXCPDeviationHFieldSmooth,
         A::CXCPQuadratureComponentEtoH, A::CXCPQuadratureComponentEtoHSmooth, A::CXCPRealComponentEtoH,
         A::CXCPRealComponentEtoHSmooth, A::CXCPPhaseAngle, A::CXCPPhaseAngleSmooth>(artifacts);
}

int CVerudUvizezGraphGeneratorFactory::GetDefaultHorizontalDataId() { return VerudUvizez::DataId::Temperature; }

int CVerudUvizezGraphGeneratorFactory::GetDefaultVerticalDataId() { return VerudUvizez::DataId::AcquisitionTime; }

CDisplayContainerView* CVerudUvizezGraphGeneratorFactory::CreateContainerFrame(CSystemElement& display,
                                                                               CDataSetManager& manager) {
  return CreateDropContainer(display, manager);
}

void CVerudUvizezGraphGeneratorFactory::BuildProfileVsDepth(CGraphGeneratorDisplay& display, int dataId) {
  display.ClearProfiles();
  auto profile = std::make_shared<CProfile>(this);
  CProfileConfiguration& c = profile->GetConfiguration();
  c.SetHorizontalData(dataId);
  c.SetVerticalData(VerudUvizez::DataId::Depth);
  if (auto artifact = FindDataArtifact(dataId)) c.SetName(artifact->GetName() + " vs. Depth");
  display.AddProfile(profile);
}

void CVerudUvizezDataTabulatorFactory::GetDataColumnArtifacts(CSetOfDataArtifacts& set) {
  for (const auto& artifact : graphs.GetDataArtifacts())
    if (artifact) {
      std::unique_ptr<CDataArtifacts> copy = artifact->Clone();
      if (set.Add(copy.get())) copy.release();
    }
}

void CVerudUvizezDataTabulatorFactory::GetBasisColumnArtifacts(CSetOfDataArtifacts& set) {
  std::unique_ptr<CDataArtifacts> basis[] = {std::make_unique<A::CAcquisitionTime>(), std::make_unique<A::CDropTime>(),
                                             std::make_unique<A::CDepth>(), std::make_unique<A::CDepthIGOSS>(),
                                             std::make_unique<A::CDepthCustom>()};
  for (auto& artifact : basis)
    if (set.Add(artifact.get())) artifact.release();
}

void CVerudUvizezDataTabulatorFactory::GetRowHandlers(std::list<std::shared_ptr<CRowHandler>>& handlers) {
  handlers.push_back(std::make_shared<CRowHandlerForAllRecords>());
  handlers.push_back(std::make_shared<CRowHandlerForSpecificIntervals>());
  handlers.push_back(std::make_shared<CRowHandlerForUserDefinedIntervals>());
}

CDisplayContainerView* CVerudUvizezDataTabulatorFactory::CreateContainerFrame(CSystemElement& display,
                                                                              CDataSetManager& manager) {
  return CreateDropContainer(display, manager);
}

std::string GetDefaultTableName(int kindId) {
  const TableKind* kind = FindTableKind(kindId);
  return kind ? kind->typeName : "";
}

std::shared_ptr<CDisplay> CreateDefaultTable(int kindId, CVerudUvizezDataTabulatorFactory& factory,
                                             CDataSetManager& manager) {
  const TableKind* kind = FindTableKind(kindId);
  if (!kind) return nullptr;
  auto display = std::make_shared<CDataTabulatorDisplay>(manager, factory);
  CDataTabulatorConfiguration& configuration = display->GetConfiguration();
  configuration.SetBasisColumn(DataId::AcquisitionTime);
  configuration.ClearDataColumns();
  for (int id : kind->columns) configuration.AddDataColumn(id, 0);
  return display;
}

void CVerudUvizezDisplayFactory::ReplaceWithDefaultSet(CSystemComponent<CDisplay>& displays) {
  while (displays.GetElementCount() > 0) {
    const std::string name = (*displays.Begin())->GetName();
    if (!displays.RemoveWithFile(name)) break;
  }
  for (const DefaultDisplay& entry : kDefaultSet) {
    std::shared_ptr<CDisplay> display = CreateByTypeId(entry.kindId);
    if (!display) continue;
    display->SetName(entry.name);
    displays.AddElement(display);
  }
}

void CVerudUvizezDisplayFactory::GetTypes(CNewElementDialog& form) {
  for (const GraphKind& kind : kGraphKinds) form.AddType(kind.typeName, kind.kindId);
  for (const TableKind& kind : kTableKinds) form.AddType(kind.typeName, kind.kindId);
}

std::shared_ptr<CDisplay> CVerudUvizezDisplayFactory::CreateByTypeId(int kindId) {
  if (FindTableKind(kindId)) return manager ? CreateDefaultTable(kindId, tabulatorFactory, *manager) : nullptr;
  for (const GraphKind& kind : kGraphKinds) {
    if (kind.kindId != kindId) continue;
    auto display = std::make_shared<CGraphGeneratorDisplay>(manager, &graphFactory);
    graphFactory.BuildProfileVsDepth(*display, kind.dataId);
    return display;
  }
  return nullptr;
}

std::shared_ptr<CDisplay> CVerudUvizezDisplayFactory::CreateByFileType(const std::string& path) {
  if (::GetFileExtension(path) == CGraphGeneratorDisplay::FileExtension)
    return std::make_shared<CGraphGeneratorDisplay>(manager, &graphFactory);
  if (manager && ::GetFileExtension(path) == CDataTabulatorDisplay::FileExtension)
    return std::make_shared<CDataTabulatorDisplay>(*manager, tabulatorFactory);
  return nullptr;
}
