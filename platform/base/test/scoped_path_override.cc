/*
 * Points a PathService key elsewhere for the object's lifetime. Each constructor calls
 * SaveOriginal() before it overrides, and the destructor removes the override and then sets the
 * earlier one again if there was one. Overrides of the same key must end in reverse order, as each
 * restores what it found.
 */
#include "base/test/scoped_path_override.h"

#include "base/logging.h"
#include "base/path_service.h"

namespace base {

ScopedPathOverride::ScopedPathOverride(int key) : key_(key) {
  SaveOriginal();
  CHECK(temp_dir_.CreateUniqueTempDir());
  CHECK(PathService::Override(key, temp_dir_.GetPath()));
}

ScopedPathOverride::ScopedPathOverride(int key, const FilePath& dir)
    : key_(key) {
  SaveOriginal();
  CHECK(PathService::Override(key, dir)) << "cannot override with " << dir;
}

ScopedPathOverride::ScopedPathOverride(int key,
                                       const FilePath& path,
                                       bool is_absolute,
                                       bool create)
    : key_(key) {
  SaveOriginal();
  CHECK(PathService::OverrideAndCreateIfNeeded(key, path, is_absolute, create))
      << "cannot override with " << path;
}

ScopedPathOverride::~ScopedPathOverride() {
  // Runs before temp_dir_ is destroyed, so this override is gone by the time its temporary
  // directory is deleted.
  PathService::RemoveOverrideForTests(key_);
  if (original_override_) {
    PathService::OverrideAndCreateIfNeeded(key_, *original_override_,
                                           /*is_absolute=*/true,
                                           /*create=*/false);
  }
}

void ScopedPathOverride::SaveOriginal() {
  FilePath original;
  // original_override_ stays empty when the key had no override, which tells the destructor to
  // leave it without one.
  if (PathService::IsOverriddenForTesting(key_, &original)) {
    original_override_ = original;
  }
}

}  // namespace base
