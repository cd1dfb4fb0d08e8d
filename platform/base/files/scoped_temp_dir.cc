/*
 * Ties a directory's lifetime to an object. The path is the whole state: empty means that nothing
 * is held, and the creating calls set it once the directory exists. Moving and Take empty the
 * source, so one object at a time is responsible for the deletion.
 */
#include "base/files/scoped_temp_dir.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/logging.h"

namespace base {
namespace {

constexpr char kScopedDirPrefix[] = "scoped_dir";

}  // namespace

ScopedTempDir::ScopedTempDir() = default;

ScopedTempDir::ScopedTempDir(ScopedTempDir&& other) noexcept
    : path_(other.Take()) {}

ScopedTempDir& ScopedTempDir::operator=(ScopedTempDir&& other) {
  // Without this check a self-move would delete the directory the object is meant to keep.
  if (this != &other) {
    if (IsValid() && !Delete()) {
      LOG(WARNING) << "could not delete the temporary directory " << path_;
    }
    path_ = other.Take();
  }
  return *this;
}

ScopedTempDir::~ScopedTempDir() {
  if (IsValid() && !Delete()) {
    LOG(WARNING) << "could not delete the temporary directory " << path_;
  }
}

bool ScopedTempDir::CreateUniqueTempDir() {
  if (IsValid()) {
    return false;
  }
  FilePath path;
  if (!CreateNewTempDirectory(kScopedDirPrefix, &path)) {
    return false;
  }
  path_ = path;
  return true;
}

bool ScopedTempDir::CreateUniqueTempDirUnderPath(const FilePath& base_path) {
  if (IsValid()) {
    return false;
  }
  // A base_path made here is not owned: just the new directory inside it is deleted later.
  if (!CreateDirectory(base_path)) {
    return false;
  }
  FilePath path;
  if (!CreateTemporaryDirInDir(base_path, kScopedDirPrefix, &path)) {
    return false;
  }
  path_ = path;
  return true;
}

bool ScopedTempDir::Set(const FilePath& path) {
  if (IsValid() || path.empty()) {
    return false;
  }
  if (!DirectoryExists(path) && !CreateDirectory(path)) {
    return false;
  }
  path_ = path;
  return true;
}

bool ScopedTempDir::Delete() {
  if (!IsValid()) {
    return false;
  }
  const bool deleted = DeletePathRecursively(path_);
  // After a failure the path is kept, so the caller or the destructor can try again.
  if (deleted) {
    path_.clear();
  }
  return deleted;
}

FilePath ScopedTempDir::Take() {
  return std::exchange(path_, FilePath());
}

const FilePath& ScopedTempDir::GetPath() const {
  CHECK(IsValid()) << "ScopedTempDir holds no directory";
  return path_;
}

}  // namespace base
