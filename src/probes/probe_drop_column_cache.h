#pragma once
#include <array>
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
    // The element ids are small: a column read per record is found without a search.
    const bool small = dataId >= 0 && dataId < kDirect;
    if (small && direct[dataId]) return direct[dataId].get();
    if (!small) {
      auto found = columns.find(dataId);
      if (found != columns.end()) return found->second.get();
    }
    CDataWrapper* column = make(dataId);
    if (column == nullptr) return nullptr;
    if (small)
      direct[dataId].reset(column);
    else
      columns.emplace(dataId, column);
    return column;
  }

 private:
  static constexpr int kDirect = 64;
  std::array<std::unique_ptr<CDataWrapper>, kDirect> direct;
  std::map<int, std::unique_ptr<CDataWrapper>> columns;
};
