/*
 * Checks a set that owns its channels, keeps at most one for each data id and walks them in the
 * order they were added. Copying the set clones the channels, so original and copy can be
 * destroyed independently.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dataset/artifacts_channels.h"
#include "dataset/data_set_of_artifacts.h"

namespace data_set_of_artifacts_test {

namespace {

std::vector<int> Ids(const CSetOfDataArtifacts& set) {
  std::vector<int> ids;
  for (auto it = set.Begin(); it != set.End(); ++it) ids.push_back((*it)->GetDataId());
  return ids;
}

TEST(SetOfDataArtifacts, OnePerDataIdInInsertionOrder) {
  CSetOfDataArtifacts set;
  EXPECT_EQ(set.FindByDataId(3), nullptr);
  set.Add(nullptr);
  EXPECT_TRUE(Ids(set).empty());
  auto depth = VerudUvizez::Artifacts::CreateArtifact(3);
  auto time = VerudUvizez::Artifacts::CreateArtifact(1);
  auto secondDepth = VerudUvizez::Artifacts::CreateArtifact(3);
  ASSERT_TRUE(depth && time && secondDepth);
  CDataArtifacts* depthRaw = depth.get();
  // An accepted pointer belongs to the set, hence release; a refused one stays with the caller,
  // hence get for the second depth channel.
  set.Add(depth.release());
  set.Add(time.release());
  set.Add(secondDepth.get());  // refused: still ours, freed by secondDepth
  EXPECT_EQ(Ids(set), (std::vector<int>{3, 1}));
  EXPECT_EQ(set.FindByDataId(3), depthRaw);
}

TEST(SetOfDataArtifacts, CopiesHoldClones) {
  // Declared outside the block so that it outlives the set it was copied from; shared channels
  // would be dangling by the last two checks.
  std::unique_ptr<CSetOfDataArtifacts> copy;
  {
    CSetOfDataArtifacts set;
    set.Add(VerudUvizez::Artifacts::CreateArtifact(9).release());
    set.Add(VerudUvizez::Artifacts::CreateArtifact(3).release());
    copy = std::make_unique<CSetOfDataArtifacts>(set);
    EXPECT_NE(copy->FindByDataId(9), set.FindByDataId(9));
    CSetOfDataArtifacts another(set);
    EXPECT_EQ(Ids(another), (std::vector<int>{9, 3}));
  }
  EXPECT_EQ(Ids(*copy), (std::vector<int>{9, 3}));
  EXPECT_EQ(copy->FindByDataId(9)->GetDataId(), 9);
}

}  // namespace

}  // namespace data_set_of_artifacts_test
