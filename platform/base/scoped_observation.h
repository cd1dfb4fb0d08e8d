// ScopedObservation observes one source and stops observing it when reset
// or destroyed:
//
//   base::ScopedObservation<Model, Model::Observer> observation_{this};
//   observation_.Observe(model);
#ifndef BASE_SCOPED_OBSERVATION_H_
#define BASE_SCOPED_OBSERVATION_H_

#include "base/logging.h"
#include "base/scoped_observation_traits.h"

namespace base {

template <class Source, class Observer>
class ScopedObservation {
 public:
  explicit ScopedObservation(Observer* observer) : observer_(observer) {
    CHECK(observer_);
  }
  ScopedObservation(const ScopedObservation&) = delete;
  ScopedObservation& operator=(const ScopedObservation&) = delete;
  ~ScopedObservation() { Reset(); }

  // Adds the observer to `source`. Not while already observing.
  void Observe(Source* source) {
    CHECK(source);
    CHECK(!source_) << "ScopedObservation already observes a source";
    source_ = source;
    Traits::AddObserver(source_, observer_);
  }

  // Removes the observer from its source, if any.
  void Reset() {
    if (source_) {
      Source* source = source_;
      source_ = nullptr;
      Traits::RemoveObserver(source, observer_);
    }
  }

  bool IsObserving() const { return source_ != nullptr; }
  bool IsObservingSource(const Source* source) const {
    CHECK(source);
    return source_ == source;
  }
  Source* GetSource() const { return source_; }

 private:
  using Traits = ScopedObservationTraits<Source, Observer>;

  Source* source_ = nullptr;
  Observer* const observer_;
};

}  // namespace base

#endif  // BASE_SCOPED_OBSERVATION_H_
