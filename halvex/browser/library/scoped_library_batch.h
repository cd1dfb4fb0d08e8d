// Holds a batch of library changes open for a scope: however the scope is
// left, the batch ends, so that what changed inside is saved and announced
// once.
#ifndef HALVEX_BROWSER_LIBRARY_SCOPED_LIBRARY_BATCH_H_
#define HALVEX_BROWSER_LIBRARY_SCOPED_LIBRARY_BATCH_H_

#include "halvex/browser/library/library_model.h"

namespace halvex {

class ScopedLibraryBatch {
 public:
  // Nothing happens for a null library.
  explicit ScopedLibraryBatch(LibraryModel* library) : library_(library) {
    if (library_) {
      library_->BeginBatch();
    }
  }
  ScopedLibraryBatch(const ScopedLibraryBatch&) = delete;
  ScopedLibraryBatch& operator=(const ScopedLibraryBatch&) = delete;
  ~ScopedLibraryBatch() {
    if (library_) {
      library_->EndBatch();
    }
  }

 private:
  LibraryModel* const library_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_SCOPED_LIBRARY_BATCH_H_
