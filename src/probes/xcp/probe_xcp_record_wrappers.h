#pragma once
#include <deque>

#include "probes/probe_record_column.h"
#include "probes/xcp/probe_xcp_record.h"

namespace VerudUvizez::XCP::Wrappers {

// The XCP layer over the processing's queue: the record's acquisition time is the key.
using CXCP = VerudUvizez::Wrappers::CDataWrapper<CXCPRecord>;

// The XCP columns over the processing's records, keyed by acquisition time. The 43 columns differ only in
// the record value they read and their data element id, so they are one class driven by a table (the ids of
// the data artifacts; each smoothed id is its raw id + 14) rather than a class per column.
class CXCPColumn : public CXCP {
 public:
  using Value = double (*)(const CXCPRecord&);
  enum class Key { None, Depth, DropTime };

  CXCPColumn(const std::deque<CXCPRecord>& records, int dataId, Value value, Key key)
      : CXCP(records), dataId_(dataId), value_(value), key_(key) {}

  CDataWrapper* Clone() const override { return new CXCPColumn(*this); }
  int GetDataId() const override { return dataId_; }
  double GetRecordValue(const CXCPRecord& record) const override { return Read(value_(record)); }
  // Depth: the key at which the depth is reached; drop time: counted from the start key.
  double MapValueToTime(double value) const override;

 private:
  CXCPColumn(const CXCPColumn& other) = default;

  int dataId_;
  Value value_;
  Key key_;
};

// A new column of the given data element id over the records; null for an id no XCP column answers (id 5,
// depth by custom coefficients, gives the depth column).
CDataWrapper* NewColumn(int dataId, const std::deque<CXCPRecord>& records);

}  // namespace VerudUvizez::XCP::Wrappers
