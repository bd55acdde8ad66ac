#pragma once
#include <memory>
#include <string>
#include <vector>

#include "displays/display.h"
#include "displays/display_canvas.h"
#include "displays/graph/graphgenerator_factory.h"
#include "displays/tables/datatabulator_configuration.h"

class CGraphGeneratorDisplay;

// The application's graph factory: the data a graph may plot (temperature against acquisition time for a
// new profile) and the container of a graph's window.
class CVerudUvizezGraphGeneratorFactory : public CGraphGeneratorFactory {
 public:
  CVerudUvizezGraphGeneratorFactory();
  int GetDefaultHorizontalDataId() override;
  int GetDefaultVerticalDataId() override;
  ArtifactList& GetDataArtifacts() override { return artifacts; }
  ArtifactList& GetSelectableDataArtifacts() override { return artifacts; }
  CDisplayContainerView* CreateContainerFrame(CSystemElement& display, CDataSetManager& manager) override;

  // Graph builders: each replaces every profile of a graph by a fixed arrangement, or leaves the graph as it
  // was when one of its data ids is not graphable.
  void BuildProfileVsDepth(CGraphGeneratorDisplay& display, int dataId);
  void BuildTemperatureVsDepth(CGraphGeneratorDisplay& d) { BuildProfileVsDepth(d, 9); }
  void BuildTemperatureNoiseReducedVsDepth(CGraphGeneratorDisplay& d) { BuildProfileVsDepth(d, 15); }
  void BuildTemperatureAveragedVsDepth(CGraphGeneratorDisplay& d) { BuildProfileVsDepth(d, 16); }
  void BuildConductivityVsDepth(CGraphGeneratorDisplay& d) { BuildProfileVsDepth(d, 10); }
  void BuildConductivityNoiseReducedVsDepth(CGraphGeneratorDisplay& d) { BuildProfileVsDepth(d, 19); }
  void BuildConductivityAveragedVsDepth(CGraphGeneratorDisplay& d) { BuildProfileVsDepth(d, 17); }
  void BuildSoundVelocityVsDepth(CGraphGeneratorDisplay& d) { BuildProfileVsDepth(d, 11); }
  void BuildSoundVelocityNoiseReducedVsDepth(CGraphGeneratorDisplay& d) { BuildProfileVsDepth(d, 20); }
  void BuildSoundVelocityAveragedVsDepth(CGraphGeneratorDisplay& d) { BuildProfileVsDepth(d, 23); }
  void BuildSalinityVsDepth(CGraphGeneratorDisplay& d) { BuildProfileVsDepth(d, 12); }
  void BuildSalinityAveragedVsDepth(CGraphGeneratorDisplay& d) { BuildProfileVsDepth(d, 24); }
  void BuildDensityVsDepth(CGraphGeneratorDisplay& d) { BuildProfileVsDepth(d, 13); }
  void BuildDensityAveragedVsDepth(CGraphGeneratorDisplay& d) { BuildProfileVsDepth(d, 25); }
  void BuildDefaultTwoProfilesVsDepth(CGraphGeneratorDisplay& display, int firstId, int secondId);
  void BuildTwoProfilesVsDepth(CGraphGeneratorDisplay& display, int firstId, int secondId);
  void BuildTemperatureConductivityVsDepth(CGraphGeneratorDisplay& d) { BuildTwoProfilesVsDepth(d, 9, 10); }
  void BuildTemperatureConductivityNoiseReducedVsDepth(CGraphGeneratorDisplay& d) { BuildTwoProfilesVsDepth(d, 15, 19); }
  void BuildTemperatureConductivityAveragedVsDepth(CGraphGeneratorDisplay& d) { BuildTwoProfilesVsDepth(d, 16, 17); }
  void BuildFourProfilesVsDropTime(CGraphGeneratorDisplay& display, int a, int b, int c, int d);
  void BuildXCPVelocityVsDepth(CGraphGeneratorDisplay& display);
  void BuildXCPVelocityTemperatureVsDepth(CGraphGeneratorDisplay& display);
  void BuildTemperatureVsDepthBlack(CGraphGeneratorDisplay& display);

  // One profile of an arrangement.
  struct ProfileLayout {
    int horizontalId;
    int verticalId;
    const char* name;  // null: "<data name> vs. Depth"
    int horizontalPosition;
    int verticalPosition;
    bool scaleLines;
    enum Colours { Standard, Light, All } colours;
    bool setSlot0;
    TColor colour;  // slot 0, or every slot for All
  };
  void Build(CGraphGeneratorDisplay& display, const std::vector<ProfileLayout>& layouts);

 private:
  ArtifactList artifacts;
};

// The application's table factory: the data a table may show (the graphable data), the five basis data
// (times and depths), the three offered row handlers with All Records first in use.
class CVerudUvizezDataTabulatorFactory : public CDataTabulatorFactory {
 public:
  void GetDataColumnArtifacts(CSetOfDataArtifacts& set) override;
  void GetBasisColumnArtifacts(CSetOfDataArtifacts& set) override;
  void GetRowHandlers(std::list<std::shared_ptr<CRowHandler>>& handlers) override;
  int GetDefaultRowHandlerTypeId() override { return CRowHandlerForAllRecords::RowHandlerTypeId(); }
  CDisplayContainerView* CreateContainerFrame(CSystemElement& display, CDataSetManager& manager) override;
};

// The default tables: type names by id (2000 to 2006) and a creator of each, ready configured.
std::string GetDefaultTableName(int kindId);
std::shared_ptr<CDisplay> CreateDefaultTable(int kindId, CVerudUvizezDataTabulatorFactory& factory,
                                             CDataSetManager& manager);

// The default tables one by one (2000 to 2006): the type name and a creator of each; the table of kinds
// behind CreateDefaultTable serves them all.
std::string GetDefaultTabularTemperatureName();
std::string GetDefaultTabularSoundVelocityName();
std::string GetDefaultTabularTemperatureConductivityName();
std::string GetDefaultTabularTemperatureConductivitySalinityDensityName();
std::string GetDefaultTabularXCPVelocityName();
std::string GetDefaultTabularTemperatureXCPVelocityName();
std::string GetDefaultTabularTemperatureXCPVelocityErrorRotationName();
std::shared_ptr<CDisplay> CreateDefaultTabularTemperature(CVerudUvizezDataTabulatorFactory& factory,
                                                           CDataSetManager& manager);
std::shared_ptr<CDisplay> CreateDefaultTabularSoundVelocity(CVerudUvizezDataTabulatorFactory& factory,
                                                             CDataSetManager& manager);
std::shared_ptr<CDisplay> CreateDefaultTabularTemperatureConductivity(CVerudUvizezDataTabulatorFactory& factory,
                                                                       CDataSetManager& manager);
std::shared_ptr<CDisplay> CreateDefaultTabularTemperatureConductivitySalinityDensity(
    CVerudUvizezDataTabulatorFactory& factory, CDataSetManager& manager);
std::shared_ptr<CDisplay> CreateDefaultTabularXCPVelocity(CVerudUvizezDataTabulatorFactory& factory,
                                                           CDataSetManager& manager);
std::shared_ptr<CDisplay> CreateDefaultTabularTemperatureXCPVelocity(CVerudUvizezDataTabulatorFactory& factory,
                                                                      CDataSetManager& manager);
std::shared_ptr<CDisplay> CreateDefaultTabularTemperatureXCPVelocityErrorRotation(
    CVerudUvizezDataTabulatorFactory& factory, CDataSetManager& manager);

// The default graphs (3000 to 3009): the type name and a creator of each, and the three creators they
// share; each new graph carries the builder's profiles and nothing else.
std::string GetDefaultGraphName(int kindId);
// The default graph of that type id; null for another id.
std::shared_ptr<CDisplay> CreateDefaultGraph(int kindId, CVerudUvizezGraphGeneratorFactory& factory,
                                             CDataSetManager* manager);
std::shared_ptr<CDisplay> CreateProfileVsDepthGraph(CVerudUvizezGraphGeneratorFactory& factory,
                                                    CDataSetManager* manager, int dataId);
std::shared_ptr<CDisplay> CreateDefaultTwoProfilesVsDepthGraph(CVerudUvizezGraphGeneratorFactory& factory,
                                                               CDataSetManager* manager, int firstId, int secondId);
std::shared_ptr<CDisplay> CreateFourProfilesVsDropTimeGraph(CVerudUvizezGraphGeneratorFactory& factory,
                                                            CDataSetManager* manager, int a, int b, int c, int d);
std::string GetDefaultGraphicalTemperatureName();
std::string GetDefaultGraphicalTemperatureConductivityName();
std::string GetDefaultGraphicalConductivityName();
std::string GetDefaultGraphicalSalinityName();
std::string GetDefaultGraphicalDensityName();
std::string GetDefaultGraphicalSoundVelocityName();
std::string GetDefaultGraphicalXCPVelocityName();
std::string GetDefaultGraphicalXCPTemperatureFrequencyPowerName();
std::string GetDefaultGraphicalXCPEFieldFrequencyPowerName();
std::string GetDefaultGraphicalXCPHFieldFrequencyPowerName();
std::shared_ptr<CDisplay> CreateDefaultGraphicalTemperature(CVerudUvizezGraphGeneratorFactory& factory,
                                                             CDataSetManager* manager);
std::shared_ptr<CDisplay> CreateDefaultGraphicalTemperatureConductivity(CVerudUvizezGraphGeneratorFactory& factory,
                                                                         CDataSetManager* manager);
std::shared_ptr<CDisplay> CreateDefaultGraphicalConductivity(CVerudUvizezGraphGeneratorFactory& factory,
                                                              CDataSetManager* manager);
std::shared_ptr<CDisplay> CreateDefaultGraphicalSalinity(CVerudUvizezGraphGeneratorFactory& factory,
                                                          CDataSetManager* manager);
std::shared_ptr<CDisplay> CreateDefaultGraphicalDensity(CVerudUvizezGraphGeneratorFactory& factory,
                                                         CDataSetManager* manager);
std::shared_ptr<CDisplay> CreateDefaultGraphicalSoundVelocity(CVerudUvizezGraphGeneratorFactory& factory,
                                                               CDataSetManager* manager);
std::shared_ptr<CDisplay> CreateDefaultGraphicalXCPVelocity(CVerudUvizezGraphGeneratorFactory& factory,
                                                             CDataSetManager* manager);
std::shared_ptr<CDisplay> CreateDefaultGraphicalXCPTemperatureFrequencyPower(CVerudUvizezGraphGeneratorFactory& factory,
                                                                              CDataSetManager* manager);
std::shared_ptr<CDisplay> CreateDefaultGraphicalXCPEFieldFrequencyPower(CVerudUvizezGraphGeneratorFactory& factory,
                                                                         CDataSetManager* manager);
std::shared_ptr<CDisplay> CreateDefaultGraphicalXCPHFieldFrequencyPower(CVerudUvizezGraphGeneratorFactory& factory,
                                                                         CDataSetManager* manager);

// The application's display factory: every display it makes shows the data sets of one manager. The
// default set holds three graphs and one table.
class CVerudUvizezDisplayFactory : public CDisplayFactory {
 public:
  explicit CVerudUvizezDisplayFactory(CDataSetManager* manager) : manager(manager) {}

  void ReplaceWithDefaultSet(CSystemComponent<CDisplay>& displays) override;
  void GetTypes(CNewElementDialog& form) override;
  std::shared_ptr<CDisplay> CreateByTypeId(int kindId) override;
  std::shared_ptr<CDisplay> CreateByFileType(const std::string& path) override;

  CVerudUvizezGraphGeneratorFactory& GetGraphGeneratorFactory() { return graphFactory; }
  CVerudUvizezDataTabulatorFactory& GetTabulatorFactory() { return tabulatorFactory; }

 private:
  CDataSetManager* manager;
  // The tabulator factory only keeps a reference to the graph factory, so it may be built first.
  CVerudUvizezDataTabulatorFactory tabulatorFactory;
  CVerudUvizezGraphGeneratorFactory graphFactory;
};
