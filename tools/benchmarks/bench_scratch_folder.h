#pragma once
// A benchmark program's own scratch folder under /tmp: made before the run, handed to `run` and removed after
// it, whatever the run left there. Numbers are written with the C locale, as the program's files are.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

namespace bench {

template <class Run>
int InScratchFolder(const char* name, Run&& run) {
  std::setlocale(LC_NUMERIC, "C");
  std::string pattern = std::string("/tmp/pelagon-bench-") + name + "-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const int status = run(pattern.c_str());
  std::error_code error;
  std::filesystem::remove_all(pattern, error);
  return status;
}

// Runs the benchmarks the command line asks for.
inline int RunBenchmarks(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
