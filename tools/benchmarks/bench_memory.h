// The memory conditions the drop benchmarks time a path and its bare program on, and the page faults of
// one drop.
#pragma once
#include <algorithm>
#include <cstdint>

#include <malloc.h>
#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace bench {

// Fresh memory: every block of records is mapped anew and given back when freed, as in the first drop of a
// program. Warm memory: the heap keeps freed pages for the next drop.
inline void UseFreshMemory(bool fresh) {
  mallopt(M_MMAP_THRESHOLD, fresh ? 128 * 1024 : 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, fresh ? 128 * 1024 : 1024 * 1024 * 1024);
}

inline long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// Reports the page faults per drop (per iteration) from its construction to its end as faults_per_drop.
struct FaultCounter {
  benchmark::State& state;
  long start = PageFaults();
  explicit FaultCounter(benchmark::State& state) : state(state) {}
  ~FaultCounter() {
    state.counters["faults_per_drop"] =
        static_cast<double>(PageFaults() - start) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  }
};

}  // namespace bench
