/*
 * Resolves integer keys to paths. An override for the key wins; otherwise the registered provider
 * whose range holds the key is asked. Overrides and providers share one process-wide record, and
 * its mutex is held to read or change them but not while a provider runs.
 */
#include "base/path_service.h"

#include <map>
#include <mutex>
#include <vector>

#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/no_destructor.h"

namespace base {
namespace {

struct Provider {
  PathService::ProviderFunc func;
  // The range includes key_start and excludes key_end: with 10 and 20, key 19 is inside and 20 is
  // not.
  int key_start;
  int key_end;
};

struct PathData {
  std::mutex lock;
  std::map<int, FilePath> overrides;
  // The latest registered first; base's own provider is always last.
  std::vector<Provider> providers{{&PathProvider, PATH_START, PATH_END}};
};

PathData& GetPathData() {
  static NoDestructor<PathData> data;
  return *data;
}

}  // namespace

// static
bool PathService::Get(int key, FilePath* path) {
  CHECK(path);
  // PATH_START marks the start of base's own range and names no path, though the range test below
  // would accept it.
  if (key == PATH_START) {
    return false;
  }
  std::vector<Provider> providers;
  {
    PathData& data = GetPathData();
    std::lock_guard<std::mutex> guard(data.lock);
    auto it = data.overrides.find(key);
    if (it != data.overrides.end()) {
      *path = it->second;
      return true;
    }
    // The copy lets the lock go before a provider runs. A std::mutex is not recursive, so a
    // provider calling Get() under it would lock it twice.
    providers = data.providers;
  }
  // Providers run unlocked: they may ask for other keys.
  for (const Provider& provider : providers) {
    if (key < provider.key_start || key >= provider.key_end) {
      continue;
    }
    // Providers fill a local, so *path stays unchanged when the lookup fails.
    FilePath result;
    if (provider.func(key, &result)) {
      *path = result;
      return true;
    }
  }
  return false;
}

// static
FilePath PathService::CheckedGet(int key) {
  FilePath path;
  CHECK(Get(key, &path)) << "no path for key " << key;
  return path;
}

// static
bool PathService::Override(int key, const FilePath& path) {
  return OverrideAndCreateIfNeeded(key, path, /*is_absolute=*/false,
                                   /*create=*/true);
}

// static
bool PathService::OverrideAndCreateIfNeeded(int key,
                                            const FilePath& path,
                                            bool is_absolute,
                                            bool create) {
  if (key == DIR_CURRENT || key == PATH_START) {
    return false;  // The current directory is changed, not overridden.
  }
  FilePath file_path = path;
  if (create && !PathExists(file_path) && !CreateDirectory(file_path)) {
    return false;
  }
  if (!is_absolute) {
    file_path = MakeAbsoluteFilePath(file_path);
    if (file_path.empty()) {
      return false;
    }
  }
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> guard(data.lock);
  data.overrides[key] = file_path;
  return true;
}

// static
bool PathService::RemoveOverrideForTests(int key) {
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> guard(data.lock);
  return data.overrides.erase(key) > 0;
}

// static
bool PathService::IsOverriddenForTesting(int key, FilePath* path) {
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> guard(data.lock);
  auto it = data.overrides.find(key);
  if (it == data.overrides.end()) {
    return false;
  }
  // A null `path` asks only whether an override exists.
  if (path) {
    *path = it->second;
  }
  return true;
}

// static
void PathService::RegisterProvider(ProviderFunc provider,
                                   int key_start,
                                   int key_end) {
  CHECK(provider);
  CHECK_LT(key_start, key_end);
  PathData& data = GetPathData();
  // Held from the overlap check to the insertion, so two threads cannot both add overlapping
  // ranges.
  std::lock_guard<std::mutex> guard(data.lock);
  for (const Provider& existing : data.providers) {
    // Registering the same function and range again does nothing, instead of failing the overlap
    // CHECK below.
    if (existing.func == provider && existing.key_start == key_start &&
        existing.key_end == key_end) {
      return;
    }
    // Ranges may touch but not overlap: beside [10, 20), [20, 30) passes and [19, 25) fails.
    CHECK(key_end <= existing.key_start || key_start >= existing.key_end)
        << "path key range [" << key_start << ", " << key_end
        << ") overlaps a registered one";
  }
  data.providers.insert(data.providers.begin(), {provider, key_start, key_end});
}

}  // namespace base
