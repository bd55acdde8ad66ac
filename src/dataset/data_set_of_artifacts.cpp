/*
 * Keeps data ids unique by a linear search before each insertion, so an artifact handed in or
 * cloned from another set never replaces one already held under its id.
 */
#include "dataset/data_set_of_artifacts.h"

void CSetOfDataArtifacts::Add(CDataArtifacts* artifact) {
  if (!artifact || FindByDataId(artifact->GetDataId())) return;
  artifacts.emplace_back(artifact);
}

CDataArtifacts* CSetOfDataArtifacts::FindByDataId(int dataId) const {
  for (const auto& artifact : artifacts)
    if (artifact->GetDataId() == dataId) return artifact.get();
  return nullptr;
}

void CSetOfDataArtifacts::AddClonesFrom(const CSetOfDataArtifacts& other) {
  for (const auto& artifact : other.artifacts)
    if (!FindByDataId(artifact->GetDataId())) artifacts.push_back(artifact->Clone());
}
