#pragma once
#include <memory>
#include <string>

#include "displays/display.h"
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

  // Replaces a graph's profiles by one of the data against depth, named after the data.
  void BuildProfileVsDepth(CGraphGeneratorDisplay& display, int dataId);

 private:
  ArtifactList artifacts;
};

// The application's table factory: the data a table may show (the graphable data), the five basis data
// (times and depths), the three offered row handlers with All Records first in use.
class CVerudUvizezDataTabulatorFactory : public CDataTabulatorFactory {
 public:
  explicit CVerudUvizezDataTabulatorFactory(CVerudUvizezGraphGeneratorFactory& graphs) : graphs(graphs) {}
  void GetDataColumnArtifacts(CSetOfDataArtifacts& set) override;
  void GetBasisColumnArtifacts(CSetOfDataArtifacts& set) override;
  void GetRowHandlers(std::list<std::shared_ptr<CRowHandler>>& handlers) override;
  int GetDefaultRowHandlerTypeId() override { return CRowHandlerForAllRecords::RowHandlerTypeId(); }
  CDisplayContainerView* CreateContainerFrame(CSystemElement& display, CDataSetManager& manager) override;

 private:
  CVerudUvizezGraphGeneratorFactory& graphs;
};

// The default tables: type names by id (2000 to 2006) and a creator of each, ready configured.
std::string GetDefaultTableName(int kindId);
std::shared_ptr<CDisplay> CreateDefaultTable(int kindId, CVerudUvizezDataTabulatorFactory& factory,
                                             CDataSetManager& manager);

// The application's display factory: every display it makes shows the data sets of one manager. The
// default set holds three graphs and one table.
class CVerudUvizezDisplayFactory : public CDisplayFactory {
 public:
  explicit CVerudUvizezDisplayFactory(CDataSetManager* manager) : manager(manager) {}

  void ReplaceWithDefaultSet(CSystemComponent<CDisplay>& displays) override;
  void GetTypes(CNewElementDialog& form) override;
  std::shared_ptr<CDisplay> CreateByTypeId(int kindId) override;
  std::shared_ptr<CDisplay> CreateByFileType(const std::string& path) override;

  CVerudUvizezGraphGeneratorFactory& GetGraphFactory() { return graphFactory; }
  CVerudUvizezDataTabulatorFactory& GetTabulatorFactory() { return tabulatorFactory; }

 private:
  CDataSetManager* manager;
  CVerudUvizezGraphGeneratorFactory graphFactory;
  CVerudUvizezDataTabulatorFactory tabulatorFactory{graphFactory};
};
