#include "mac/foundation/ns_file_manager.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <string>

#include "base/base_paths.h"
#include "base/files/file_util.h"
#include "base/path_service.h"
#include "base/strings/string_number_conversions.h"

namespace {

// Names tried before giving up on a crowded Trash.
constexpr int kMaxNumberedNames = 10000;

// `name` with " <n>" before its extension ("a.txt" -> "a 2.txt"); a name
// starting with a dot keeps it as part of the stem.
std::string NumberedName(const std::string& name, int n) {
  const size_t dot = name.rfind('.');
  const bool has_extension = dot != std::string::npos && dot > 0;
  const std::string stem = has_extension ? name.substr(0, dot) : name;
  const std::string extension = has_extension ? name.substr(dot) : "";
  return stem + " " + base::NumberToString(n) + extension;
}

// Renames without ever replacing what is at `to`: EEXIST when it is taken.
bool RenameNoReplace(const base::FilePath& from, const base::FilePath& to) {
  return renameat2(AT_FDCWD, from.value().c_str(), AT_FDCWD, to.value().c_str(),
                   RENAME_NOREPLACE) == 0;
}

}  // namespace

// static
NSFileManager* NSFileManager::defaultManager() {
  static NSFileManager* const manager = new NSFileManager();
  return manager;
}

bool NSFileManager::trashItemAtPath(const base::FilePath& item,
                                    base::FilePath* resulting) const {
  base::FilePath home;
  if (item.empty() || !item.IsAbsolute() || item.ReferencesParent() ||
      !base::PathService::Get(base::DIR_HOME, &home) || home.empty()) {
    return false;
  }
  const base::FilePath path = item.StripTrailingSeparators();
  struct stat info;
  if (lstat(path.value().c_str(), &info) != 0) {
    return false;
  }
  const base::FilePath trash = home.Append(".Trash");
  if (path == trash || trash.IsParent(path) || path.IsParent(trash)) {
    return false;
  }
  if (!base::DirectoryExists(trash) && !base::CreateDirectory(trash)) {
    return false;
  }
  const std::string name = path.BaseName().value();
  for (int n = 1; n <= kMaxNumberedNames; ++n) {
    const base::FilePath target =
        trash.Append(n == 1 ? name : NumberedName(name, n));
    if (RenameNoReplace(path, target)) {
      if (resulting) {
        *resulting = target;
      }
      return true;
    }
    if (errno == EEXIST) {
      continue;
    }
    // Another file system: copied across under a name that is free now.
    if (errno == EXDEV && !base::PathExists(target) &&
        base::Move(path, target)) {
      if (resulting) {
        *resulting = target;
      }
      return true;
    }
    return false;
  }
  return false;
}
