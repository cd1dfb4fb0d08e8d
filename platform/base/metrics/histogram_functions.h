// Records samples of enumerated histograms in this process. The samples
// stay in memory (there is no upload here); tests read them through
// base::HistogramTester.
#ifndef BASE_METRICS_HISTOGRAM_FUNCTIONS_H_
#define BASE_METRICS_HISTOGRAM_FUNCTIONS_H_

#include <map>
#include <string>
#include <string_view>

namespace base {

// A sample of 0 <= sample < exclusive_max; anything else lands in the
// overflow bucket, exclusive_max.
void UmaHistogramExactLinear(std::string_view name,
                             int sample,
                             int exclusive_max);

// Enumerations with a kMaxValue.
template <typename T>
void UmaHistogramEnumeration(std::string_view name, T sample) {
  UmaHistogramExactLinear(name, static_cast<int>(sample),
                          static_cast<int>(T::kMaxValue) + 1);
}

namespace internal {
// The samples so far: histogram name -> bucket -> count.
std::map<std::string, std::map<int, int>> SnapshotHistograms();
}  // namespace internal

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_FUNCTIONS_H_
