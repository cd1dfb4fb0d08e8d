// Helpers shared by the benchmarks: the process's peak memory as a counter,
// and a main() that prints, after the usual table, the ratios of chosen
// pairs of benchmarks measured in the same process run.
#ifndef BENCH_BENCH_REPORT_H_
#define BENCH_BENCH_REPORT_H_

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "benchmark/benchmark.h"

namespace halvex_bench {

// The peak resident set size of the process so far, in bytes, as the
// counter "peak_rss". Benchmarks run in turn, so a figure covers the
// benchmarks before it too; run one alone (--benchmark_filter) to see its
// own.
inline void ReportPeakRss(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss"] = benchmark::Counter(
      static_cast<double>(usage.ru_maxrss) * 1024.0,
      benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

// "Halvex's benchmark / the reference benchmark", both by full name.
struct Ratio {
  std::string measured;
  std::string reference;
};

// The console table, recording each run's real time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter()
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred &&
          run.iterations > 0) {
        times_[run.benchmark_name()] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(reports);
  }

  void PrintRatios(const std::vector<Ratio>& ratios) const {
    bool header = false;
    for (const Ratio& ratio : ratios) {
      auto measured = times_.find(ratio.measured);
      auto reference = times_.find(ratio.reference);
      if (measured == times_.end() || reference == times_.end() ||
          reference->second <= 0) {
        continue;
      }
      if (!header) {
        std::printf("\nRatios (real time, this run):\n");
        header = true;
      }
      std::printf("  %-40s / %-40s = %6.2fx\n", ratio.measured.c_str(),
                  ratio.reference.c_str(),
                  measured->second / reference->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

// Runs the registered benchmarks and prints the ratios of those that ran.
inline int RunWithRatios(int argc,
                         char** argv,
                         const std::vector<Ratio>& ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(ratios);
  benchmark::Shutdown();
  return 0;
}

// Runs the registered benchmarks, unless an argument is `<write_flag><path>`:
// then only |write| runs, with that path (the comparison scripts' inputs),
// and the exit status says whether it succeeded.
inline int RunOrWrite(int argc,
                      char** argv,
                      std::string_view write_flag,
                      bool (*write)(const std::string& path)) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(write_flag)) {
      return write(std::string(arg.substr(write_flag.size()))) ? 0 : 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace halvex_bench

#endif  // BENCH_BENCH_REPORT_H_
