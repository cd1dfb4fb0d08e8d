// Reads the histogram samples recorded since it was made.
#ifndef BASE_TEST_METRICS_HISTOGRAM_TESTER_H_
#define BASE_TEST_METRICS_HISTOGRAM_TESTER_H_

#include <map>
#include <string>
#include <string_view>

#include "base/metrics/histogram_functions.h"

namespace base {

// Takes a snapshot of all histograms when constructed and answers each query with the difference
// between a fresh snapshot and that one. Samples recorded earlier in the same process therefore do
// not count, and a later call sees the samples added in between.
class HistogramTester {
 public:
  HistogramTester() : start_(internal::SnapshotHistograms()) {}

  int GetBucketCount(std::string_view name, int sample) const {
    // A bucket that held 3 samples at construction and holds 5 now gives 2.
    return Count(internal::SnapshotHistograms(), name, sample) -
           Count(start_, name, sample);
  }
  int GetTotalCount(std::string_view name) const {
    return Total(internal::SnapshotHistograms(), name) - Total(start_, name);
  }

 private:
  using Samples = std::map<std::string, std::map<int, int>>;
  static int Count(const Samples& samples, std::string_view name, int sample) {
    auto it = samples.find(std::string(name));
    if (it == samples.end()) {
      // A histogram missing from a snapshot counts as 0, so one first recorded after construction
      // needs no special case.
      return 0;
    }
    auto bucket = it->second.find(sample);
    return bucket == it->second.end() ? 0 : bucket->second;
  }
  static int Total(const Samples& samples, std::string_view name) {
    auto it = samples.find(std::string(name));
    int total = 0;
    if (it != samples.end()) {
      for (const auto& [bucket, count] : it->second) {
        total += count;
      }
    }
    return total;
  }

  const Samples start_;
};

}  // namespace base

#endif  // BASE_TEST_METRICS_HISTOGRAM_TESTER_H_
