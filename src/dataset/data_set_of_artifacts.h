#pragma once
#include <list>
#include <memory>

#include "dataset/artifacts_interface.h"

// The channel descriptions a table display works with: at most one per data id, owned by the set, in the
// order they were added. Copies hold clones, so two sets never share a description.
class CSetOfDataArtifacts {
 public:
  using List = std::list<std::unique_ptr<CDataArtifacts>>;

  CSetOfDataArtifacts() = default;
  CSetOfDataArtifacts(const CSetOfDataArtifacts& other) { AddClonesFrom(other); }
  CSetOfDataArtifacts& operator=(const CSetOfDataArtifacts&) = delete;

  // Takes ownership, unless the pointer is null or the set has that data id already: then the artifact stays
  // the caller's (FindByDataId tells which).
  void Add(CDataArtifacts* artifact);
  CDataArtifacts* FindByDataId(int dataId) const;
  void AddClonesFrom(const CSetOfDataArtifacts& other);

  List::const_iterator Begin() const { return artifacts.begin(); }
  List::const_iterator End() const { return artifacts.end(); }

 private:
  List artifacts;
};
