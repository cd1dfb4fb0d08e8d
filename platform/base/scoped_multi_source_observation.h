// ScopedMultiSourceObservation observes any number of sources and stops
// observing each when it is removed, or all of them when it is destroyed.
#ifndef BASE_SCOPED_MULTI_SOURCE_OBSERVATION_H_
#define BASE_SCOPED_MULTI_SOURCE_OBSERVATION_H_

#include <algorithm>
#include <vector>

#include "base/logging.h"
#include "base/scoped_observation_traits.h"

namespace base {

template <class Source, class Observer>
class ScopedMultiSourceObservation {
 public:
  explicit ScopedMultiSourceObservation(Observer* observer)
      : observer_(observer) {
    CHECK(observer_);
  }
  ScopedMultiSourceObservation(const ScopedMultiSourceObservation&) = delete;
  ScopedMultiSourceObservation& operator=(const ScopedMultiSourceObservation&) =
      delete;
  ~ScopedMultiSourceObservation() { RemoveAllObservations(); }

  // Not for a source already observed.
  void AddObservation(Source* source) {
    CHECK(!IsObservingSource(source));
    sources_.push_back(source);
    Traits::AddObserver(source, observer_);
  }
  // Only for a source observed.
  void RemoveObservation(Source* source) {
    auto it = std::find(sources_.begin(), sources_.end(), source);
    CHECK(it != sources_.end());
    sources_.erase(it);
    Traits::RemoveObserver(source, observer_);
  }
  void RemoveAllObservations() {
    std::vector<Source*> sources;
    sources.swap(sources_);
    for (Source* source : sources) {
      Traits::RemoveObserver(source, observer_);
    }
  }

  bool IsObservingSource(const Source* source) const {
    return std::find(sources_.begin(), sources_.end(), source) !=
           sources_.end();
  }
  size_t GetSourcesCount() const { return sources_.size(); }
  const std::vector<Source*>& sources() const { return sources_; }

 private:
  using Traits = ScopedObservationTraits<Source, Observer>;

  std::vector<Source*> sources_;
  Observer* const observer_;
};

}  // namespace base

#endif  // BASE_SCOPED_MULTI_SOURCE_OBSERVATION_H_
