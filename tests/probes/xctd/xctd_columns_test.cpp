// The record column template over XCTD records: every column, key search with its 2 s tolerance,
// interpolation, key bounds, cursor and clones.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "probes/xctd/probe_xctdtsk_configuration.h"
#include "probes/xctd/probe_xctdtsk_record_wrappers.h"

namespace xctd_columns_test {

using namespace VerudUvizez::XCTDTSK::Wrappers;

namespace {

// Records at frames 0, 5, 10, ... (0.2 s apart), each with a distinct value in every field.
std::vector<CXCTDTSKRecord> Records(int n) {
  // Frame 5 * i stands for 0.2 * i seconds, so 25 frames make one second; record 3 has frame 15
  // and time 0.6 s. The tests below derive their expected keys from this spacing.
  CXCTDTSK01ProbeConfiguration c;
  std::vector<CXCTDTSKRecord> records;
  for (int i = 0; i < n; ++i) {
    CXCTDTSKRecord r;
    r.SetFromValues(5 * i, 0, 10.0 + i, 2.0 + i, 30.0 + i, 33.0 + 0.01 * i, 1500.0 + i, 1025.0 + i, c);
    records.push_back(r);
  }
  return records;
}

TEST(XCTDColumns, EveryDataIdReadsItsField) {
  struct Case {
    int id;
    // Pointing at the record's own getter lets the loop compare each column with its source field,
    // so no expected numbers are repeated here. Ids 3 and 5 both read the depth.
    double (CXCTDTSKRecord::*field)() const;
  };
  const Case cases[] = {
      {0, &CXCTDTSKRecord::GetAcquisitionTime},
      {1, &CXCTDTSKRecord::GetDropTime},
      {3, &CXCTDTSKRecord::GetDepth},
      {5, &CXCTDTSKRecord::GetDepth},
      {9, &CXCTDTSKRecord::GetTemperature},
      {10, &CXCTDTSKRecord::GetConductivity},
      {11, &CXCTDTSKRecord::GetSoundVelocity},
      {12, &CXCTDTSKRecord::GetSalinity},
      {13, &CXCTDTSKRecord::GetDensity},
      {15, &CXCTDTSKRecord::GetTemperatureNoiseReduced},
      {16, &CXCTDTSKRecord::GetTemperatureAveraged},
      {17, &CXCTDTSKRecord::GetConductivityAveraged},
      {19, &CXCTDTSKRecord::GetConductivityNoiseReduced},
      {23, &CXCTDTSKRecord::GetSoundVelocityAveraged},
      {24, &CXCTDTSKRecord::GetSalinityAveraged},
      {25, &CXCTDTSKRecord::GetDensityAveraged},
  };
  auto records = Records(4);
  // The missing marker must pass through a column unchanged. The exact comparison below works for
  // it because the marker equals itself, which a NaN would not.
  records[2] = CXCTDTSKRecord();  // every field missing
  for (const Case& k : cases) {
    // The caller owns the column that NewColumn returns, and likewise the result of Clone, hence
    // the unique_ptr around both.
    std::unique_ptr<CDataWrapper> w(NewColumn(k.id, records));
    ASSERT_TRUE(w) << k.id;
    EXPECT_EQ(w->GetDataId(), k.id);
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(w->GetValueAt(i), (records[i].*k.field)()) << k.id << " " << i;
    std::unique_ptr<CDataWrapper> clone(w->Clone());
    EXPECT_EQ(clone->GetDataId(), k.id);
    EXPECT_TRUE(clone->IsAtEnd());
  }
  // An id without a column gives a null pointer, so callers have to check before use.
  EXPECT_EQ(NewColumn(4, records), nullptr);
  EXPECT_EQ(NewColumn(20, records), nullptr);
}

TEST(XCTDColumns, KeySearchInterpolatesWithinTheTolerance) {
  auto records = Records(10);  // keys 0.0, 0.2, ... 1.8 s
  CTemperature w(records);
  struct Case {
    double key, value;
  };
  const double missing = InvalidValue;
  // Key 0.1 lies halfway between 0.0 and 0.2 s, so the value is 2.0 + 0.5 * (3.0 - 2.0) = 2.5.
  // Keys -0.1 and 1.81 lie close to the first and last records, yet both give missing.
  const Case cases[] = {
      {-0.1, missing}, {0.0, 2.0}, {0.1, 2.5}, {0.2, 3.0}, {1.8, 11.0}, {1.81, missing}, {missing, missing},
  };
  for (const Case& k : cases) {
    const double v = w.GetValueAtTime(&k.key);
    if (k.value == missing) {
      EXPECT_EQ(v, missing) << k.key;
    } else {
      EXPECT_NEAR(v, k.value, 1e-12) << k.key;
    }
  }
  // Records starting later: a key 1.5 s before the first record gives it unchanged, 2.5 s before nothing.
  std::vector<CXCTDTSKRecord> late;
  CXCTDTSK01ProbeConfiguration c;
  for (int i = 0; i < 3; ++i) {
    CXCTDTSKRecord r;
    // Frame 250 is 10.0 s, so the keys are 10.0, 10.2 and 10.4 s with temperatures 5, 6 and 7.
    r.SetFromValues(250 + 5 * i, 0, 10, 5.0 + i, 30, 33, 1500, 1025, c);
    late.push_back(r);
  }
  CTemperature lw(late);
  const double before15 = 8.5, before25 = 7.5;
  EXPECT_EQ(lw.GetValueAtTime(&before15), 5.0);
  EXPECT_EQ(lw.GetValueAtTime(&before25), InvalidValue);
  EXPECT_EQ(lw.GetIndexAtTime(&before15), 0u);
  // A missing neighbour makes interpolation missing.
  late[0] = CXCTDTSKRecord();
  // The column was built before this change and still sees it, so it refers to the caller's vector
  // and holds no copy. The vector must outlive the column.
  late[0].SetFromValues(250, 0, 10, InvalidValue, 30, 33, 1500, 1025, c);
  // Halfway between the missing value at 10.0 s and 6.0 at 10.2 s; the valid neighbour is not used
  // alone.
  const double between = 10.1;
  EXPECT_EQ(lw.GetValueAtTime(&between), InvalidValue);
  EXPECT_TRUE(lw.IsWithinGap(1.0, 2.0));
  // A difference of exactly 2.0 is already outside the gap.
  EXPECT_FALSE(lw.IsWithinGap(1.0, 3.0));
  EXPECT_FALSE(lw.IsWithinGap(1.0, std::nan("")));
}

TEST(XCTDColumns, BoundsCursorExtremesAndEmptyLists) {
  std::vector<CXCTDTSKRecord> empty;
  CSalinity e(empty);
  const double key = 1.0;
  EXPECT_TRUE(e.IsAtEnd());
  EXPECT_EQ(e.GetValueAtTime(&key), InvalidValue);
  EXPECT_EQ(e.GetMaximum(), InvalidValue);
  EXPECT_EQ(e.GetLastValue(), InvalidValue);
  // With no records, a window bound is refused.
  EXPECT_FALSE(e.SetWindowStart(&key));

  auto records = Records(10);
  CDropTime w(records);
  EXPECT_EQ(w.MapValueToTime(20.0), 20.0);
  const double lower = 12.5, upper = 0.4, below = 0.3;
  // The bound is accepted although it lies far beyond the last record at 1.8 s. Mapped times then
  // count from it: 20.0 - 12.5 = 7.5.
  EXPECT_TRUE(w.SetWindowStart(&lower));
  EXPECT_EQ(w.MapValueToTime(20.0), 7.5);
  EXPECT_FALSE(w.SetWindowEnd(&below));  // below the lower bound
  // The refused call leaves the window end at its earlier value.
  EXPECT_EQ(w.GetWindowEnd(), 0.0);
  std::unique_ptr<CDataWrapper> clone(w.Clone());
  EXPECT_EQ(clone->GetWindowStart(), 12.5);

  CTemperature t(records);
  EXPECT_EQ(t.GetIndex(), 0u);
  EXPECT_EQ(t.GetMaximum(), 11.0);
  EXPECT_EQ(t.GetMinimum(), 2.0);
  // 3.81 s is just over 2 s past the last record.
  const double past = 1.8 + 2.0 + 0.01;
  t.MoveToTime(&past);
  EXPECT_TRUE(t.IsAtEnd());
  // The window end of 0.4 s falls on index 2, and the cursor steps below depend on it, so a
  // refusal stops the test.
  ASSERT_TRUE(t.SetWindowEnd(&upper));
  t.MoveToTime(&upper);
  EXPECT_EQ(t.GetIndex(), 2u);
  EXPECT_TRUE(t.IsAtWindowEnd());
  // A key that is no number finds the first record, which becomes the end position.
  const double noNumber = std::nan("");
  t.MoveToTime(&noNumber);
  EXPECT_EQ(t.GetIndex(), 0u);
  EXPECT_TRUE(t.IsAtWindowEnd());
  const double zero = 0.0;
  t.MoveToTime(&zero);
  EXPECT_TRUE(t.IsAtEnd());
  EXPECT_FALSE(t.IsAtWindowEnd());
  // Depth columns find the time of a depth by interpolation.
  CDepth d(records);
  const double last = 1.8;
  ASSERT_TRUE(d.SetWindowEnd(&last));
  // Depth 10.5 lies midway between 10.0 at 0.0 s and 11.0 at 0.2 s, which gives 0.1 s.
  EXPECT_NEAR(d.MapValueToTime(10.5), 0.1, 1e-12);
}

}  // namespace

}  // namespace xctd_columns_test
