// Keeps one observer registered with a library model for a scope: the
// observation ends when it is reset or destroyed, so a handler that goes
// away never hears from the library again.
#ifndef HALVEX_BROWSER_LIBRARY_SCOPED_LIBRARY_OBSERVATION_H_
#define HALVEX_BROWSER_LIBRARY_SCOPED_LIBRARY_OBSERVATION_H_

#include "halvex/browser/library/library_model.h"

namespace halvex {

class ScopedLibraryObservation {
 public:
  ScopedLibraryObservation() = default;
  ScopedLibraryObservation(const ScopedLibraryObservation&) = delete;
  ScopedLibraryObservation& operator=(const ScopedLibraryObservation&) = delete;
  ~ScopedLibraryObservation() { Reset(); }

  // Registers `observer` with `model`, ending any earlier observation first.
  // A null model or observer leaves nothing registered.
  void Observe(LibraryModel* model, LibraryModel::Observer* observer) {
    Reset();
    if (!model || !observer) {
      return;
    }
    model_ = model;
    observer_ = observer;
    model_->AddObserver(observer_);
  }

  // Removes the observer from the model when one is registered, then
  // forgets both.
  void Reset() {
    if (!model_) {
      return;
    }
    LibraryModel* model = model_;
    LibraryModel::Observer* observer = observer_;
    model_ = nullptr;
    observer_ = nullptr;
    model->RemoveObserver(observer);
  }

  bool IsObserving() const { return model_ != nullptr; }
  LibraryModel* model() const { return model_; }

 private:
  LibraryModel* model_ = nullptr;
  LibraryModel::Observer* observer_ = nullptr;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_SCOPED_LIBRARY_OBSERVATION_H_
