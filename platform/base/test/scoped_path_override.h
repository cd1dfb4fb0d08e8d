// Overrides a PathService key for the length of a test; the previous
// override, or its absence, comes back afterwards.
#ifndef BASE_TEST_SCOPED_PATH_OVERRIDE_H_
#define BASE_TEST_SCOPED_PATH_OVERRIDE_H_

#include <optional>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"

namespace base {

class ScopedPathOverride {
 public:
  // Points |key| at a new temporary directory, deleted afterwards.
  explicit ScopedPathOverride(int key);
  // Points |key| at |dir| (created when missing, made absolute).
  ScopedPathOverride(int key, const FilePath& dir);
  // As PathService::OverrideAndCreateIfNeeded.
  ScopedPathOverride(int key,
                     const FilePath& path,
                     bool is_absolute,
                     bool create);
  ScopedPathOverride(const ScopedPathOverride&) = delete;
  ScopedPathOverride& operator=(const ScopedPathOverride&) = delete;
  ~ScopedPathOverride();

 private:
  void SaveOriginal();

  const int key_;
  std::optional<FilePath> original_override_;
  ScopedTempDir temp_dir_;
};

namespace test {
using ::base::ScopedPathOverride;
}  // namespace test

}  // namespace base

#endif  // BASE_TEST_SCOPED_PATH_OVERRIDE_H_
