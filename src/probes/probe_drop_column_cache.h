#pragma once
#include <map>
#include <memory>

#include "dataset/data_wrapper.h"

// The columns a drop has handed out through GetDataWrapper, one per data element id, kept for the drop's
// life: every display of one quantity reads the same column. GUI thread only.
class CProbeDropColumnCache {
 public:
  // The column kept for the id, made by make(id) on first use; null (and nothing kept) for an id the family
  // has no column for.
  template <class Make>
  CDataWrapper* Get(int dataId, Make&& make) {
    auto found = columns.find(dataId);
    if (found != columns.end()) return found->second.get();
    CDataWrapper* column = make(dataId);
    if (column != nullptr) columns.emplace(dataId, column);
    return column;
  }

 private:
  std::map<int, std::unique_ptr<CDataWrapper>> columns;
};
