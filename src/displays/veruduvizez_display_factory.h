#pragma once
#include <memory>
#include <string>

#include "displays/display.h"
#include "displays/graph/graphgenerator_factory.h"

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

// The application's display factory: every display it makes shows the data sets of one manager. The
// default displays and the table displays join it with the data tabulator.
class CVerudUvizezDisplayFactory : public CDisplayFactory {
 public:
  explicit CVerudUvizezDisplayFactory(CDataSetManager* manager) : manager(manager) {}

  void ReplaceWithDefaultSet(CSystemComponent<CDisplay>& displays) override;
  void GetTypes(CNewElementDialog& form) override;
  std::shared_ptr<CDisplay> CreateByTypeId(int kindId) override;
  std::shared_ptr<CDisplay> CreateByFileType(const std::string& path) override;

  CVerudUvizezGraphGeneratorFactory& GetGraphFactory() { return graphFactory; }

 private:
  CDataSetManager* manager;
  CVerudUvizezGraphGeneratorFactory graphFactory;
};
