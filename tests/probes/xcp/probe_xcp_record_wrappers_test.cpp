/*
 * Checks the columns that present a deque of XCP records as data series. NewColumn turns an id
 * into a column, or into null for an id it doesn't serve, and the column then answers by record
 * position or by a key in seconds, either finding one record or interpolating between two.
 */
#include "probes/xcp/probe_xcp_record_wrappers.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/invalid_value.h"
#include "probes/xcp/probe_xcp_configuration.h"

namespace {

using VerudUvizez::XCP::Wrappers::NewColumn;

// Times are in seconds and become drop indexes at ten records a second, so 1.0 s is stored as
// index 10.
std::deque<CXCPRecord> StoredRecords(const std::vector<std::pair<double, double>>& timeAndDepth) {
  CXCPProbeConfigurationSea config;
  std::deque<CXCPRecord> records;
  for (const auto& [time, depth] : timeAndDepth)
    records.emplace_back(static_cast<std::int32_t>(time * 10.0), depth, 10.0, 0.1, 0.2, 0.01, 15.0, config);
  return records;
}

TEST(XCPRecordWrappers, IdsAndWhatTheyRead) {
  const std::deque<CXCPRecord> records = StoredRecords({{1.0, 10.0}});
  const struct {
    int id;
    int reportedId;
    double value;
  } cases[] = {{0, 0, 1.0},     {3, 3, 10.0},    {5, 3, 10.0},       {9, 9, 10.0}, {4001, 4001, 0.1},
               {4002, 4002, 0.2}, {4003, 4003, 0.01}, {4005, 4005, 15.0}, {4136, 4136, -1.0},
               {16, 16, InvalidValue}, {4018, 4018, 0.0}};
  for (const auto& c : cases) {
    std::unique_ptr<CDataWrapper> column(NewColumn(c.id, records));
    ASSERT_TRUE(column) << c.id;
    EXPECT_EQ(column->GetDataId(), c.reportedId);
    EXPECT_EQ(column->GetValueAt(0), c.value) << c.id;
  }
  for (const int none : {4000, 4004, 2, 4134}) EXPECT_EQ(NewColumn(none, records), nullptr) << none;
}

TEST(XCPRecordWrappers, KeysWithinTheToleranceAndInterpolation) {
  const std::deque<CXCPRecord> records = StoredRecords({{10.0, 1.0}, {13.0, 3.0}});
  std::unique_ptr<CDataWrapper> depth(NewColumn(3, records));
  // A key looks ahead to the next record: 11.0 lies 2.0 s before 13.0 and finds it, 10.5 lies 2.5
  // s before it and finds none, though 10.0 is only 0.5 s behind.
  const struct {
    double key;
    unsigned index;
  } keys[] = {{9.0, 0}, {11.0, 1}, {10.5, depth->GetMissingIndex()}, {13.5, depth->GetMissingIndex()},
              {-1.0, depth->GetMissingIndex()}};
  for (const auto& k : keys) EXPECT_EQ(depth->GetIndexAtTime(&k.key), k.index) << k.key;
  const std::deque<CXCPRecord> two = StoredRecords({{1.0, 1.0}, {2.0, 3.0}});
  std::unique_ptr<CDataWrapper> d(NewColumn(3, two));
  // Halfway between 1.0 s and 2.0 s the depths 1 and 3 give 2; a key before the first record gets
  // that record's depth.
  for (const auto& [key, value] : {std::pair{1.5, 2.0}, {2.0, 3.0}, {0.5, 1.0}}) EXPECT_EQ(d->GetValueAtTime(&key), value);
  std::unique_ptr<CDataWrapper> clone(d->Clone());
  EXPECT_TRUE(clone->IsAtEnd());
  std::unique_ptr<CDataWrapper> dropTime(NewColumn(1, two));
  EXPECT_EQ(dropTime->MapValueToTime(5.0), 5.0);
}

}  // namespace
