#pragma once
#include <list>
#include <memory>

#include "dataset/artifacts_interface.h"

class CDataSetManager;
class CDisplayContainerView;
class CSystemElement;

// What a graph may plot and with which data a new profile starts.
class CGraphGeneratorProfileFactory {
 public:
  using ArtifactList = std::list<std::shared_ptr<CDataArtifacts>>;

  virtual ~CGraphGeneratorProfileFactory() = default;
  virtual int GetDefaultHorizontalDataId() = 0;
  virtual int GetDefaultVerticalDataId() = 0;
  // The data an axis can be set to by id.
  virtual ArtifactList& GetDataArtifacts() = 0;
  // The data the configuration frame offers, in its order.
  virtual ArtifactList& GetSelectableDataArtifacts() = 0;

  // The first artifact of that data id, shared with the list; empty when none has it.
  std::shared_ptr<CDataArtifacts> FindDataArtifact(int dataId) {
    for (const auto& artifact : GetDataArtifacts())
      if (artifact && artifact->GetDataId() == dataId) return artifact;
    return nullptr;
  }
  ArtifactList::iterator SelectableDataArtifactsBegin() { return GetSelectableDataArtifacts().begin(); }
  ArtifactList::iterator SelectableDataArtifactsEnd() { return GetSelectableDataArtifacts().end(); }
};

// The graph display's factory: also makes the container its window shows (without a view yet).
class CGraphGeneratorFactory : public CGraphGeneratorProfileFactory {
 public:
  virtual CDisplayContainerView* CreateContainerFrame(CSystemElement& display, CDataSetManager& manager) = 0;
};
