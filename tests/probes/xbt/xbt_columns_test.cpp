// The columns of an XBT drop: every quantity read back through the drop's wrappers, the column view's
// key search, window and cursor rules, and a message format reading a real drop through them.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "dataset/data_set_manager.h"
#include "framework/system_navigator.h"
#include "messaging/formats/pelagon_ascii_session.h"
#include "messaging/formats/pelagon_ascii_tx.h"
#include "probes/probe_drop_test_run.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "probes/xbt/probe_xbt_record_wrappers.h"
#include "probes/xbt/xbt_drop_run.h"
#include "support/session_bytes.h"

namespace xbt_columns_test {

namespace {

using namespace VerudUvizez::XBT::Wrappers;

// Compares the columns of an XBT drop with the records beneath them, then follows the same columns
// into transmitted text. CXBTDropRun supplies a processed drop with many rows, while ViewFixture
// supplies four rows whose answers can be worked out by hand. A column looks into a record
// container it does not copy, and carries its own cursor, stop and window times. Setting a window
// time does not place the cursor: RewindToWindowStart and then ApplyWindowEnd do that, in this
// order.
struct ColumnCase {
  int askedId;
  int reportedId;
  double (CXBTRecord::*field)() const;
};

// Id 20 is answered by column 11, so the reported id differs from the one asked for. Id 24 reads
// the same salinity as 12 but keeps its own number.
const ColumnCase kColumns[] = {
    {0, 0, &CXBTRecord::GetAcquisitionTime},
    {1, 1, &CXBTRecord::GetDropTime},
    {3, 3, &CXBTRecord::GetDepth},
    {4, 4, &CXBTRecord::GetDepthIGOSS},
    {5, 5, &CXBTRecord::GetDepthCustom},
    {6, 6, &CXBTRecord::GetResistance},
    {9, 9, &CXBTRecord::GetTemperature},
    {11, 11, &CXBTRecord::GetSoundVelocity},
    {12, 12, &CXBTRecord::GetSalinity},
    {13, 13, &CXBTRecord::GetDensity},
    {15, 15, &CXBTRecord::GetTemperatureNoiseReduced},
    {16, 16, &CXBTRecord::GetTemperatureAveraged},
    {20, 11, &CXBTRecord::GetSoundVelocity},
    {23, 23, &CXBTRecord::GetSoundVelocityAveraged},
    {24, 24, &CXBTRecord::GetSalinity},
    {25, 25, &CXBTRecord::GetDensityAveraged},
    {32, 32, &CXBTRecord::GetResistanceCal},
    {33, 33, &CXBTRecord::GetTemperatureCal},
    {34, 34, &CXBTRecord::GetTemperatureCalAveraged},
    {35, 35, &CXBTRecord::GetTemperatureCalNoiseReduced},
};

// Every column answers its own field of every record, keyed by acquisition time, new and kept alike, and
// follows records appended after it was made.
TEST(XBTColumns, EveryQuantityOfARealDropReadsBack) {
  xbt_test::CXBTDropRun run;
  auto drop = run.ProcessedDrop();
  const auto& records = drop->GetXBTProcessing().GetRecordContainer();
  ASSERT_GT(records.size(), 100u);
  // The launch index is cast to unsigned further down, where a negative one would become a huge
  // row number.
  ASSERT_GE(drop->GetXBTProcessing().GetLaunchIndex(), 0);
  for (const ColumnCase& c : kColumns) {
    SCOPED_TRACE(c.askedId);
    // A new wrapper belongs to the caller, hence the unique_ptr. GetDataWrapper hands out the
    // drop's own object, the same pointer on each call, so it is not deleted here.
    std::unique_ptr<CDataWrapper> fresh(drop->NewDataWrapper(c.askedId));
    CDataWrapper* kept = drop->GetDataWrapper(c.askedId);
    ASSERT_TRUE(fresh && kept);
    EXPECT_EQ(drop->GetDataWrapper(c.askedId), kept);
    std::unique_ptr<CDataWrapper> clone(kept->Clone());
    for (CDataWrapper* column : {fresh.get(), kept, clone.get()}) {
      EXPECT_EQ(column->GetDataId(), c.reportedId);
      ASSERT_EQ(column->GetRecordCount(), records.size());
      // Mismatches are counted so that a wrong column gives one failure instead of one for each
      // row. The count of valid values stops a column from passing merely because both sides are
      // missing everywhere.
      unsigned differing = 0, valid = 0;
      for (unsigned i = 0; i < records.size(); ++i) {
        const double expected = (records[i].*c.field)();
        if (column->GetValueAt(i) != expected || column->GetTimeAt(i) != records[i].GetAcquisitionTime())
          ++differing;
        if (expected != InvalidValue) ++valid;
      }
      EXPECT_EQ(differing, 0u);
      EXPECT_GT(valid, 0u);
    }
    // A walk over the whole sequence visits every record once, in order.
    fresh->Rewind();
    fresh->ClearWindowEnd();
    unsigned walked = 0;
    // The bound on walked ends the loop even if the stop is never reached, and the count check
    // below then fails.
    for (; !fresh->IsAtWindowEnd() && walked <= records.size(); fresh->MoveNext(), ++walked)
      EXPECT_EQ(fresh->GetIndex(), walked);
    EXPECT_EQ(walked, records.size());
  }
  // The two ids share one kept object, so moving the cursor through one moves it for the other.
  EXPECT_EQ(drop->GetDataWrapper(20), drop->GetDataWrapper(11));
  for (int id : {2, 7, 8, 10, 14, 17, 19, 21, 22, 26, 31, 36, 4000})
    EXPECT_EQ(drop->NewDataWrapper(id), nullptr) << id;

  // The kept columns read the processing's records in place.
  auto live = run.ProcessedDrop(false);
  CDataWrapper* temperature = live->GetDataWrapper(9);
  // The old count is also the index of the row that AddSample appends, which is why it serves as
  // the row number below.
  const auto before = temperature->GetRecordCount();
  live->GetXBTProcessing().AddSample(xbt_test::ResistanceFor(5.0));
  ASSERT_EQ(temperature->GetRecordCount(), before + 1);
  EXPECT_EQ(temperature->GetValueAt(before), live->GetXBTProcessing().GetRecordContainer().back().GetTemperature());

  // Depth back to time inside the window from the launch to the end.
  std::unique_ptr<CDataWrapper> depth(drop->NewDataWrapper(3));
  const double middleDepth = depth->GetValueAt(100);
  EXPECT_EQ(depth->MapValueToTime(middleDepth), depth->GetMissingValue());  // no window yet
  // The window runs from the launch row to row 180. Row 100 lies inside, so its depth maps back to
  // its time, while the depth of row 190 lies beyond the end and gives the missing value.
  double start = depth->GetTimeAt(static_cast<unsigned>(drop->GetXBTProcessing().GetLaunchIndex()));
  double end = depth->GetTimeAt(180);
  ASSERT_TRUE(depth->SetWindowStart(&start));
  ASSERT_TRUE(depth->SetWindowEnd(&end));
  EXPECT_NEAR(depth->MapValueToTime(middleDepth), depth->GetTimeAt(100), 1e-9);
  EXPECT_EQ(depth->MapValueToTime(depth->GetValueAt(190)), depth->GetMissingValue());
}

// Records at 1, 3, 5 and 10 s with temperatures 10, 20, missing and 40.
struct ViewFixture {
  xbt_test::CXBTDropRun run;
  CChunkedRecords<CXBTRecord> records;  // the processing's own container
  ViewFixture() {
    const double keys[] = {1.0, 3.0, 5.0, 10.0};
    const double values[] = {10.0, 20.0, InvalidValue, 40.0};
    for (int i = 0; i < 4; ++i) Append(keys[i], values[i]);
  }
  void Append(double key, double value) {
    // The key is turned into a sample index by rounding to the nearest: at 10 samples per second,
    // 3.0 s gives 30.5, cut to 30. Rows are appended in rising time, and only the temperature is
    // set on them.
    CXBTRecord r;
    r.SetAcquisitionIndex(static_cast<std::uint32_t>(key * run.t7->GetSampleRate() + 0.5), *run.t7);
    r.SetTemperature(value);
    records.push_back(r);
  }
};

TEST(XBTColumnView, KeySearchAndInterpolation) {
  ViewFixture f;
  CTemperature column(f.records);
  const double missing = column.GetMissingValue();
  const unsigned none = column.GetMissingIndex();
  struct Case {
    double key;
    unsigned index;
    double value;
  };
  // A tie goes to the later row: 2.0 is 1 s from rows 0 and 1 and finds row 1. A row exactly 2 s
  // away is still found, so 8.0 finds row 3, but 7.5 is 2.5 s from both neighbours and finds none.
  // Keys 8.0 and 9.0 have a row but no value, because row 2 before them is missing its
  // temperature. Past the last row nothing is found, even 1 s away.
  const Case cases[] = {
      {1.0, 0, 10.0},         {3.0, 1, 20.0},        {2.0, 1, 15.0},    // halfway between 10 and 20
      {0.0, 0, 10.0},         {-0.1, none, missing}, {0.5, 0, 10.0},    // before the first record
      {8.0, 3, missing},      {7.5, none, missing},  {11.0, none, missing},
      {4.0, 2, missing},      {9.0, 3, missing},     {InvalidValue, none, missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(column.GetIndexAtTime(&c.key), c.index);
    EXPECT_DOUBLE_EQ(column.GetValueAtTime(&c.key), c.value);
  }
  // The missing temperature in row 2 takes no part in either extreme.
  EXPECT_EQ(column.GetMaximum(), 40.0);
  EXPECT_EQ(column.GetMinimum(), 10.0);
  // Row 1 holds exactly 20.0, yet without a window the answer is the missing value.
  EXPECT_EQ(column.MapValueToTime(20.0), missing);
  EXPECT_EQ(column.GetTimeAt(2), 5.0);  // a missing value keeps its key

  CDropTime dropTime(f.records);
  // Drop time is mapped by arithmetic and not by a search: 35 s lies beyond the last record and is
  // still answered. With the window start at 10 s, the result is 35 - 10 = 25.
  EXPECT_EQ(dropTime.MapValueToTime(35.0), 35.0);
  const double ten = 10.0;
  ASSERT_TRUE(dropTime.SetWindowStart(&ten));
  EXPECT_EQ(dropTime.MapValueToTime(35.0), 25.0);

  // With no records, index and value queries give their missing markers, a window start is
  // refused, and a move by time leaves the cursor at the end.
  CChunkedRecords<CXBTRecord> empty;
  CTemperature nothing(empty);
  const double three = 3.0;
  EXPECT_EQ(nothing.GetIndex(), none);
  EXPECT_EQ(nothing.GetValue(), missing);
  EXPECT_FALSE(nothing.SetWindowStart(&three));
  EXPECT_EQ(nothing.GetMaximum(), missing);
  nothing.MoveToTime(&three);
  EXPECT_TRUE(nothing.IsAtEnd());
}

// Neighbouring records closer than the 2 s tolerance are joined: the graph asks this of every pair.
TEST(XBTColumnView, NeighboursWithinTheToleranceAreJoined) {
  ViewFixture f;
  CTemperature column(f.records);
  // The limit itself is outside: 3.0 to 4.9 is 1.9 s and joins, 3.0 to 5.0 is exactly 2 s and does
  // not. The key search above differs, as it accepts a row exactly 2 s away.
  const struct {
    double a, b;
    bool within;
  } gaps[] = {{3.0, 4.9, true}, {3.0, 5.0, false}, {5.0, 3.0, false}, {1.0, 1.1, true}, {10.0, 2.0, false}};
  for (const auto& g : gaps) EXPECT_EQ(column.IsWithinGap(g.a, g.b), g.within) << g.a << " " << g.b;
}

TEST(XBTColumnView, WindowsCursorAndClones) {
  ViewFixture f;
  CDepthCustom column(f.records);
  const double zero = 0.0, two = 2.0, three = 3.0, ten = 10.0;
  EXPECT_FALSE(column.SetWindowStart(&zero));
  ASSERT_TRUE(column.SetWindowStart(&three));
  EXPECT_FALSE(column.SetWindowEnd(&two));  // before the start
  // An end that was never accepted reads as 0.0, so the refused 2.0 left no trace.
  EXPECT_EQ(column.GetWindowEnd(), 0.0);
  ASSERT_TRUE(column.SetWindowEnd(&ten));

  column.RewindToWindowStart();
  EXPECT_EQ(column.GetIndex(), 1u);
  EXPECT_TRUE(column.IsAtWindowEnd());  // the search moved the stop too
  // Without this call the walk below would stop at once, because the stop still stands on row 1.
  // The row at the end key is itself not visited: the window from 3 to 10 s covers rows 1 and 2,
  // not row 3.
  column.ApplyWindowEnd();
  std::vector<unsigned> walked;
  for (; !column.IsAtWindowEnd() && walked.size() < 10; column.MoveNext()) walked.push_back(column.GetIndex());
  EXPECT_EQ(walked, (std::vector<unsigned>{1, 2}));

  // An end key behind the cursor pulls the cursor back.
  CDepthCustom back(f.records);
  // Row 99 is far past the four records, so the cursor has to come back to the row at 3 s.
  back.MoveTo(99);
  ASSERT_TRUE(back.SetWindowEnd(&three));
  back.ApplyWindowEnd();
  EXPECT_EQ(back.GetIndex(), 1u);

  // A view stops where the sequence ended when it was made, until told otherwise.
  CDepthCustom early(f.records);
  // The fifth row arrives after the view was made. Its stop stays at 4 while its record count is
  // already 5, so the walk ends before the true end. ClearWindowEnd moves the stop to 5.
  f.Append(12.0, 50.0);
  unsigned steps = 0;
  for (; !early.IsAtWindowEnd() && steps < 10; early.MoveNext()) ++steps;
  EXPECT_EQ(steps, 4u);
  EXPECT_FALSE(early.IsAtEnd());
  EXPECT_EQ(early.GetRecordCount(), 5u);
  early.Rewind();
  early.ClearWindowEnd();
  for (steps = 0; !early.IsAtWindowEnd() && steps < 10; early.MoveNext()) ++steps;
  EXPECT_EQ(steps, 5u);
  // The walk left the cursor at 5, one past the last row, so one step back lands on row 4.
  early.MovePrevious();
  EXPECT_EQ(early.GetIndex(), 4u);

  column.MoveTo(2);
  std::unique_ptr<CDataWrapper> clone(column.Clone());
  EXPECT_NE(dynamic_cast<CDepthCustom*>(clone.get()), nullptr);
  EXPECT_EQ(clone->GetDataId(), 5);
  // The cursor is not copied: the source stands on row 2, but the clone starts at the end and must
  // be rewound before a walk. The window times do carry over.
  EXPECT_TRUE(clone->IsAtEnd());
  EXPECT_EQ(clone->GetWindowStart(), 3.0);
  EXPECT_EQ(clone->GetWindowEnd(), 10.0);
}

// The ASCII transmission service writes the data lines of a real XBT drop, sample by sample and as
// inflection points.
TEST(XBTColumns, AsciiTransmissionWritesTheDropsDataLines) {
  for (bool inflection : {false, true}) {
    SCOPED_TRACE(inflection);
    // Each pass builds its own run, drop and service, so nothing set for the first format reaches
    // the second.
    xbt_test::CXBTDropRun run;
    CSystemNavigator navigator;
    CNavigableDataSetManager drops{&navigator};
    auto service = std::make_shared<CPelagonASCIITXMessaging>(&drops);
    service->SetName("ASCII");
    if (inflection) service->SetDataFormatInflectionPoints();
    auto drop = run.ProcessedDrop();
    drops.AddElement(drop);
    run.driver.ProcessPending();

    const std::string bytes = SessionBytes(*service, *drop);
    std::vector<std::string> data;
    // Cuts the bytes at CR LF. Lines that start with // or hold no comma are not data. A last line
    // without CR LF runs to the end of the bytes, and adding 2 then ends the loop.
    for (std::size_t at = 0; at < bytes.size();) {
      std::size_t end = bytes.find("\r\n", at);
      if (end == std::string::npos) end = bytes.size();
      std::string line = bytes.substr(at, end - at);
      if (!line.empty() && line.compare(0, 2, "//") != 0 && line.find(',') != std::string::npos)
        data.push_back(line);
      at = end + 2;
    }
    // Starting from -1 makes an attribute that was not filled in fail the checks below.
    int launch = -1, last = -1;
    drop->GetAttributeInt(ProfileAttributes::kLaunchIndex, &launch);
    drop->GetAttributeInt(ProfileAttributes::kLastDataIndex, &last);
    ASSERT_GE(launch, 0);
    ASSERT_GT(last, launch);
    if (inflection) {
      EXPECT_GE(data.size(), 2u);
    } else {
      // Both end rows are sent, hence the + 1: a launch at row 5 and a last row of 7 would give
      // three lines.
      EXPECT_EQ(data.size(), static_cast<std::size_t>(last - launch + 1));
    }
    ASSERT_FALSE(data.empty());
    // The commas around the number keep 5.12 from matching inside 15.12. In either format the
    // first data line must carry the launch row's temperature.
    char temperature[32];
    std::snprintf(temperature, sizeof temperature, ",%.2f,",
                  drop->GetDataWrapper(9)->GetValueAt(static_cast<unsigned>(launch)));
    EXPECT_NE(data.front().find(temperature), std::string::npos) << data.front();
    // The service was given a pointer to drops, so it is released while drops still exists.
    service.reset();
    run.driver.ProcessPending();
  }
}

}  // namespace

}  // namespace xbt_columns_test
