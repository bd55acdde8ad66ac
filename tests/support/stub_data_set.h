/*
 * Gives inert answers to CDataSet's virtual functions, so that a derived test class overrides only
 * what it exercises. Artifact and wrapper requests yield null, and a value counts as missing when
 * it equals exactly what the matching getter returns.
 */
#pragma once
#include <string>

#include "dataset/data_set.h"
#include "foundation/invalid_value.h"

// A data set without records or attributes; tests derive from it and answer what they need.
class CStubDataSet : public CDataSet {
 public:
  CStubDataSet() = default;
  explicit CStubDataSet(const std::string& name) { SetName(name); }
  CDataArtifacts* CreateArtifact(int) override { return nullptr; }
  CDataWrapper* NewDataWrapper(int) override { return nullptr; }
  CDataWrapper* GetDataWrapper(int) override { return nullptr; }
  bool IsMissing(const double* v) override { return *v == InvalidValue; }
  bool IsMissingIndex(int index) override { return index == kMissingIndex; }
  double GetMissingValue() override { return InvalidValue; }
  int GetMissingIndex() override { return kMissingIndex; }
  void GetOffsetsAndFactors(void*) override {}
  // The attribute getters write nothing: the caller's variable keeps its earlier value, so it must
  // be initialised before the call.
  void GetAttributeDouble(int, double*) override {}
  void GetAttributeString(int, std::string*) override {}
  void GetAttributeInt(int, int*) override {}
  void GetAttributeBool(int, bool*) override {}
  void GetIndexedAttributeString(int, int, std::string*) override {}
  void GetIndexedAttributeInt(int, int, int*) override {}
  void GetIndexedAttributeBool(int, int, bool*) override {}
};
