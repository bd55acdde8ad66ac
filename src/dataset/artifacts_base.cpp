/*
 * Supplies the answers a probe channel gives when its own class does not override them, so a
 * derived class needs code only where it differs.
 */
#include "dataset/artifacts_base.h"

#include "units/locator.h"


namespace VerudUvizez::Artifacts {

CDataArtifacts::~CDataArtifacts() = default;

void CDataArtifacts::Initialize() const {}

double CDataArtifacts::GetMissingValue() const {
  return MISSING_VALUE;
}

bool CDataArtifacts::IsMissing(const double& value) const {
  // The comparison is exact, so a missing value that was scaled or rounded on the way here may no
  // longer match.
  return value == MISSING_VALUE;
}

int CDataArtifacts::GetMissingIndex() const {
  return -1;
}

bool CDataArtifacts::IsMissingIndex(int index) const {
  return index == -1;
}

int CDataArtifacts::GetChannelCategory() const {
  return ChannelCategory::Other;
}

std::string CDataArtifacts::GetUnitsText(const CUnitSelection*, int) const {
  return {};
}

double CDataArtifacts::ParseValue(const std::string&) const {
  return GetMissingValue();
}

std::unique_ptr<CLocator> CDataArtifacts::CreateLocator(bool vertical) const {
  // The leading :: is needed: without it the name finds this member, 4 and 1 both turn into true,
  // and the call recurses without end.
  return ::CreateLocator(vertical ? 4 : 1);
}

}  // namespace VerudUvizez::Artifacts
