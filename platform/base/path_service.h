// Well-known paths by key. Overrides come first, then the providers
// registered for the key's range (the latest registered first), then
// base's own provider. Results are not cached, so a provider that reads
// the environment or the command line sees their current values.
//
//   base::FilePath user_data;
//   if (base::PathService::Get(chrome::DIR_USER_DATA, &user_data)) { ... }
#ifndef BASE_PATH_SERVICE_H_
#define BASE_PATH_SERVICE_H_

#include "base/base_paths.h"
#include "base/files/file_path.h"

namespace base {

class PathService {
 public:
  // Answers |key| into |*result| and returns true, or returns false.
  using ProviderFunc = bool (*)(int key, FilePath* result);

  PathService() = delete;

  // False when no override or provider answers |key|.
  static bool Get(int key, FilePath* path);
  // The path of |key|, which must be known (checked).
  static FilePath CheckedGet(int key);

  // Makes |key| answer |path|: the directory is created when missing, and
  // a relative path is made absolute against the current directory. False,
  // with nothing changed, when either fails. DIR_CURRENT cannot be
  // overridden.
  static bool Override(int key, const FilePath& path);
  // The same; |is_absolute| skips making the path absolute, |create|
  // false skips creating the directory (a relative path must then exist).
  static bool OverrideAndCreateIfNeeded(int key,
                                        const FilePath& path,
                                        bool is_absolute,
                                        bool create);
  // Drops the override of |key|. True when there was one.
  static bool RemoveOverrideForTests(int key);
  // Whether |key| is overridden, and with what when |path| is not null.
  static bool IsOverriddenForTesting(int key, FilePath* path = nullptr);

  // Asks |provider| for keys in [key_start, key_end). Ranges of providers
  // must not overlap (checked); registering the same provider again for
  // the same range does nothing.
  static void RegisterProvider(ProviderFunc provider,
                               int key_start,
                               int key_end);
};

}  // namespace base

#endif  // BASE_PATH_SERVICE_H_
