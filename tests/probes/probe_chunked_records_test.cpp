// The chunked record store: elements made one by one or in runs across chunk boundaries stay where they were
// made, in order; copies and moves own their elements apart; clearing destroys what was made and no more
// (strings make ASan see a leak, a double destruction or an element never made).
#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "probes/probe_chunked_records.h"

namespace probe_chunked_records_test {

using Store = CChunkedRecords<std::string, 4>;

std::vector<std::string> Contents(const Store& store) { return {store.begin(), store.end()}; }

std::string Name(std::size_t i) { return "element number " + std::to_string(i) + " long enough to be allocated"; }

TEST(ChunkedRecords, RunsAndSingleAppendsMeetAcrossChunks) {
  struct Case {
    const char* what;
    std::vector<std::size_t> runs;  // 0: one emplace_back, else a run of that many wanted
    std::size_t made;               // of each run, at most this many are made
  };
  const Case cases[] = {
      {"single appends only", {0, 0, 0, 0, 0, 0}, 4},
      {"a run cut at the chunk's end", {0, 0, 0, 7, 7}, 4},
      {"runs made in part", {3, 3, 3}, 2},
      {"a run after a full chunk", {0, 0, 0, 0, 2, 0}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store store;
    std::vector<std::string> expected;
    std::vector<const std::string*> places;
    for (std::size_t wanted : c.runs) {
      if (wanted == 0) {
        expected.push_back(Name(expected.size()));
        places.push_back(&store.emplace_back(expected.back()));
        continue;
      }
      std::size_t room = 0;
      std::string* out = store.PrepareRun(wanted, room);
      ASSERT_GE(room, 1u);
      ASSERT_LE(room, wanted);
      ASSERT_LE(room, 4 - store.size() % 4);
      const std::size_t made = std::min(room, c.made);
      for (std::size_t k = 0; k < made; ++k) {
        expected.push_back(Name(expected.size()));
        places.push_back(::new (static_cast<void*>(out + k)) std::string(expected.back()));
      }
      store.CommitRun(made);
    }
    ASSERT_EQ(Contents(store), expected);
    for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(&store[i], places[i]) << "element " << i << " moved";
    EXPECT_EQ(store.back(), expected.back());
  }
}

TEST(ChunkedRecords, CopiesAndMovesOwnTheirElements) {
  Store store;
  for (std::size_t i = 0; i < 10; ++i) store.push_back(Name(i));
  const std::vector<std::string> ten = Contents(store);

  Store copy(store);
  copy[0] = "changed";
  EXPECT_EQ(Contents(store), ten);
  Store assigned;
  assigned.push_back("replaced");
  assigned = copy;
  EXPECT_EQ(Contents(assigned), Contents(copy));
  Store& same = assigned;
  assigned = same;  // assigning itself keeps it
  EXPECT_EQ(Contents(assigned), Contents(copy));

  Store moved(std::move(store));
  EXPECT_EQ(Contents(moved), ten);
  EXPECT_TRUE(store.empty());  // NOLINT: a moved-from store is empty
  copy = std::move(moved);
  EXPECT_EQ(Contents(copy), ten);

  copy.clear();
  EXPECT_TRUE(copy.empty());
  copy.push_back("again");
  EXPECT_EQ(Contents(copy), std::vector<std::string>{"again"});
}

}  // namespace probe_chunked_records_test
