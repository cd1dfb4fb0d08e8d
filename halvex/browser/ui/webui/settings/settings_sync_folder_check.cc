/*
 * Finds the part of the path that is on disk, resolves it, puts the missing names back and
 * compares the result with the resolved user data path, so a link leading into user data is
 * refused too.
 */
#include "halvex/browser/ui/webui/settings/settings_sync_folder_check.h"

#include <string>
#include <vector>

#include "base/files/file_util.h"

namespace halvex {

base::FilePath CheckSyncFolderPath(const base::FilePath& folder,
                                   const base::FilePath& user_data) {
  if (folder.empty() || !folder.IsAbsolute() || folder.ReferencesParent()) {
    return base::FilePath();
  }
  // Up to the nearest ancestor that is there (a link counts, dangling or
  // not: resolving it decides).
  base::FilePath existing = folder.StripTrailingSeparators();
  std::vector<base::FilePath::StringType> missing;
  while (!base::PathExists(existing) && !base::IsLink(existing)) {
    const base::FilePath parent = existing.DirName();
    // The top is its own parent; stopping here keeps the loop finite.
    if (parent == existing) {
      return base::FilePath();
    }
    missing.push_back(existing.BaseName().value());
    existing = parent;
  }
  base::FilePath resolved = base::MakeAbsoluteFilePath(existing);
  if (resolved.empty()) {
    return base::FilePath();
  }
  // Names were collected leaf first: for /a/x/y with only /a there, missing is {y, x}, so going
  // backwards appends x, then y.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    resolved = resolved.Append(*it);
  }
  base::FilePath data = base::MakeAbsoluteFilePath(user_data);
  if (data.empty()) {
    data = user_data.StripTrailingSeparators();
  }
  if (data.empty() || resolved == data || data.IsParent(resolved)) {
    return base::FilePath();
  }
  return resolved;
}

}  // namespace halvex
