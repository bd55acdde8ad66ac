#pragma once
#include <memory>
#include <string>

#include "dataset/artifacts_data_id.h"
#include "dataset/artifacts_interface.h"

namespace VerudUvizez::Artifacts {

// The base of every ocean-probe channel: the program-wide missing value and index -1, category 9,
// no units text, no parsing, and vertical axes that grow downwards like depth.
class CDataArtifacts : public ::CDataArtifacts {
 public:
  ~CDataArtifacts() override;
  void Initialize() const override;
  double GetMissingValue() const override;
  bool IsMissing(const double& value) const override;
  int GetMissingIndex() const override;
  bool IsMissingIndex(int index) const override;
  int GetChannelCategory() const override;
  std::string GetUnitsText(const CUnitSelection* units, int formatChoice) const override;
  double ParseValue(const std::string& text) const override;
  std::unique_ptr<CLocator> CreateLocator(bool vertical) const override;
};

}  // namespace VerudUvizez::Artifacts
