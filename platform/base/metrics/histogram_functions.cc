/*
 * Counts samples by histogram name and bucket in one process-wide map, which recording and
 * snapshots both reach under its mutex.
 */
#include "base/metrics/histogram_functions.h"

#include <mutex>

#include "base/no_destructor.h"

namespace base {

namespace {

struct Histograms {
  std::mutex lock;
  std::map<std::string, std::map<int, int>> samples;
};

Histograms& GetHistograms() {
  static NoDestructor<Histograms> histograms;
  return *histograms;
}

}  // namespace

void UmaHistogramExactLinear(std::string_view name,
                             int sample,
                             int exclusive_max) {
  // With an exclusive_max of 5, samples -1 and 7 both count in bucket 5, while 4 keeps its own.
  if (sample < 0 || sample >= exclusive_max) {
    sample = exclusive_max;
  }
  Histograms& histograms = GetHistograms();
  std::lock_guard<std::mutex> guard(histograms.lock);
  ++histograms.samples[std::string(name)][sample];
}

namespace internal {

std::map<std::string, std::map<int, int>> SnapshotHistograms() {
  Histograms& histograms = GetHistograms();
  std::lock_guard<std::mutex> guard(histograms.lock);
  // The copy is complete before the guard unlocks.
  return histograms.samples;
}

}  // namespace internal

}  // namespace base
